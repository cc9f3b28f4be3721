// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSet>
#include <QString>

// Gives each item's detail page a file name that is safe on common systems and unique in the
// folder, letter case ignored: characters no file name may hold (`/ \ : * ? " < > |` and
// control characters) become `_`, leading dots and trailing blanks and dots too, names of
// devices get a leading `_`, long names are cut (to 100 characters, and so that the whole file
// name fits in 255 bytes in the file system's encoding), and a name already given gets " (2)", " (3)"...
// (Bell.HTM, Bell (2).HTM). So no page lands outside the folder or is written over.
class HtmlFileNames
{
public:
    static constexpr int MaxBaseLength = 100;
    // The longest file name the common file systems take, counted in bytes of its encoding.
    static constexpr int MaxFileNameBytes = 255;

    // A file name that must not be given to a page (the index itself).
    void reserve(const QString &fileName);

    // The next page's file name for an item of this name, with the extension ".HTM".
    QString pageFor(const QString &itemName);

    // The safe form of a name, before uniqueness.
    static QString safeBase(const QString &name);

private:
    QSet<QString> m_used; // case-folded
};
