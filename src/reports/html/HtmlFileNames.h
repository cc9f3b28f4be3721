#pragma once

#include <QSet>
#include <QString>

// Gives each item's detail page a file name that is safe on common systems and unique in the
// folder, letter case ignored: characters no file name may hold (`/ \ : * ? " < > |` and
// control characters) become `_`, leading dots and trailing blanks and dots too, names of
// devices get a leading `_`, long names are cut, and a name already given gets " (2)", " (3)"...
// (Bell.HTM, Bell (2).HTM). So no page lands outside the folder or is written over.
class HtmlFileNames
{
public:
    static constexpr int MaxBaseLength = 100;

    // A file name that must not be given to a page (the index itself).
    void reserve(const QString &fileName);

    // The next page's file name for an item of this name, with the extension ".HTM".
    QString pageFor(const QString &itemName);

    // The safe form of a name, before uniqueness.
    static QString safeBase(const QString &name);

private:
    QSet<QString> m_used; // case-folded
};
