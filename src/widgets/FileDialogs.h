// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Every file and folder dialog of the program goes through these, so tests can answer them.
// Filters are written as pairs of description and pattern separated by vertical bars:
// "Comma Separated Files (*.csv)|*.csv". An empty result means the user cancelled.
QString ChooseOpenFile(QWidget *parent, const QString &caption, const QString &directory, const QString &filter);
QString ChooseSaveFile(QWidget *parent, const QString &caption, const QString &directory, const QString &filter,
                       const QString &defaultSuffix = QString(), const QString &fileName = QString());
QString ChooseFolder(QWidget *parent, const QString &caption, const QString &directory);
// The open-picture dialog, with a preview of the chosen picture.
QString ChooseOpenPicture(QWidget *parent, const QString &caption, const QString &directory, const QString &filter);

// The folder a dialog opens in: the given folder while it exists, else the user's home folder
// (a remembered folder may since have gone, and the default pictures folder may never have been made).
QString DialogStartFolder(const QString &directory);

// "Desc|*.a;*.b|Desc2|*.c" as Qt's "Desc (*.a *.b);;Desc2 (*.c)".
QString toQtFilter(const QString &filter);

namespace FileDialogSeam {
// While names are queued no dialog is shown: each call takes the next name ("" = cancel).
void setNextFileName(const QString &name);
void setNextFileNames(const QStringList &names);
// What the dialogs were asked, as "open|save|folder|picture: caption".
const QStringList &asked();
// The folders they would have opened in, one for each question.
const QStringList &askedFolders();
// The file names the save dialogs offered, one for each question ("" for the others).
const QStringList &askedFileNames();
void reset();
} // namespace FileDialogSeam
