// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/EntryCatalogue.h"

#include <QString>
#include <QStringList>

// The entries that take a file's columns when its first line names them, as the export writes
// it: each column whose heading is a label of the catalogue (as LabelMatcher reads labels) gets
// that entry, in the file's order; a column before the last assigned one that no label names,
// or whose label an earlier column took, gets the next Ignore_Field entry, so that the columns
// after it still land on their fields. Columns after the last assigned one need no entry.
class HeadingAssignment
{
public:
    HeadingAssignment(const EntryCatalogue &catalogue, const QStringList &headings);

    // The entries for the columns, in the file's order.
    const QStringList &entries() const { return m_entries; }
    // The headings of the columns left out, each as "Column n" with its text when it has one.
    const QStringList &unmatched() const { return m_unmatched; }
    // Whether every column that has a field got it: false when more columns had to be left out
    // before an assigned one than there are Ignore_Field entries; that column and those after it
    // are then not assigned (nor listed as unmatched).
    bool complete() const { return m_complete; }
    // What to tell the user about the columns left out; "" when every column was assigned.
    QString message() const;

private:
    QStringList m_entries;
    QStringList m_unmatched;
    bool m_complete = true;
    int m_unassignedFrom = -1; // the first column without an entry when !m_complete
};
