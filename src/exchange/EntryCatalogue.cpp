// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/EntryCatalogue.h"

#include "store/BorrowedQuery.h"
#include "store/FieldCatalogue.h"
#include "store/TDataModule1.h"

#include <QList>

EntryCatalogue::EntryCatalogue(const QStringList &labels, Use use)
{
    // Positions below FieldCount are data field numbers. A label list shorter than that is padded
    // with each field's default label, so an empty list gives every default.
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
        m_entries.append(n < labels.size() ? labels.at(n) : FieldCatalogue::defaultLabel(n));
    m_entries.append(QStringLiteral("Notes"));
    // An export catalogue ends with Notes; an import one adds the Ignore entries. The two-digit,
    // zero-padded number gives "Ignore_Field01" for i = 1 and "Ignore_Field10" for i = 10.
    if (use == Use::Import) {
        for (int i = 1; i <= IgnoreCount; ++i)
            m_entries.append(QStringLiteral("Ignore_Field%1").arg(i, 2, 10, QLatin1Char('0')));
    }
}

EntryCatalogue EntryCatalogue::load(TDataModule1 &dm, const QString &collection, Use use)
{
    QStringList labels;
    // Marks which data field numbers already took a label, so only the first row returned for a
    // number is used.
    QList<bool> seen(FieldCatalogue::FieldCount, false);
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
        labels.append(FieldCatalogue::defaultLabel(n));

    BorrowedQuery q(*dm.FieldSetupQuery);
    q->setSql({QStringLiteral("Select * From FieldSetup"), QStringLiteral("Where Collection = :CollectionName"),
               QStringLiteral("Order by DataFieldNumber")});
    q->prepare();
    q->setParamText(QStringLiteral("CollectionName"), collection);
    q->open();
    for (; !q->eof(); q->next()) {
        const qint64 n = q->fieldInt(QStringLiteral("DataFieldNumber"));
        // A row of an unknown number, or a second row of one number, is passed over: positions
        // must stay data field numbers.
        if (!FieldCatalogue::isField(int(n)) || seen[n])
            continue;
        seen[n] = true;
        labels[n] = q->fieldText(QStringLiteral("DataFieldLabel"));
    }
    q.giveBack();
    return EntryCatalogue(labels, use);
}

// Linear scan, so when two entries share a text in any letter case, the lower position wins.
int EntryCatalogue::find(const QString &text) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool EntryCatalogue::isIgnore(int position)
{
    // With FirstIgnorePosition 47 and IgnoreCount 10, positions 47 to 56 are true; 46 (Notes) and
    // 57 are false.
    return position >= FirstIgnorePosition && position < FirstIgnorePosition + IgnoreCount;
}
