// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The user's environment options, held for the whole run; filled by LoadOptions.
struct SysConfigRecord
{
    QString BackgroundPicture;
    bool Centered = false;
    QString PicturesDirectory;
    QString ReportTitle;
    QString DefaultCollection;
    bool AutoClear = false;
    bool HTabs = false;
    // Automatic backups when the program closes after a change (stored in OptionValues).
    bool AutoBackup = true;
    QString BackupFolder; // empty: the backups folder beside the database
    int BackupKeep = 10;
    int BackupIntervalHours = 24; // the least time between two automatic backups; 0: every close
};

extern SysConfigRecord SysConfigRec;

// The folder offered for pictures when the options name none: the user's pictures folder.
QString defaultPicturesDirectory();
