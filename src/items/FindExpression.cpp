// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/FindExpression.h"

#include "collections/CollectionFilter.h"
#include "store/FieldCatalogue.h"
#include "store/FilterParser.h"
#include "store/MoneyParser.h"

namespace {

constexpr int DMeasureField = 16;
constexpr int WMeasureField = 18;

} // namespace

int FindExpression::fieldOfEntry(int position)
{
    Q_ASSERT(position >= 0 && position < EntryCount);
    // Fields 16 and 18 have no entry: positions 0 to 15 keep their number, 16 becomes field 17,
    // and 17 becomes 18 and then 19; position 43 is field 45.
    int field = position;
    if (field >= DMeasureField)
        ++field;
    if (field >= WMeasureField)
        ++field;
    return field;
}

FindExpression::ClauseKind FindExpression::clauseKind(int position)
{
    switch (FieldCatalogue::entryKind(fieldOfEntry(position))) {
    case FieldCatalogue::EntryKind::Money:
        return ClauseKind::Number;
    case FieldCatalogue::EntryKind::CheckBox:
        return ClauseKind::YesNo;
    default:
        return ClauseKind::Text;
    }
}

QStringList FindExpression::entryLabels(const QStringList &labels)
{
    QStringList entries;
    for (int position = 0; position < EntryCount; ++position)
        entries.append(labels.value(fieldOfEntry(position)));
    return entries;
}

std::optional<QString> FindExpression::build(const QString &collection, int position, const QString &text,
                                             QString *error)
{
    if (position < 0 || position >= EntryCount) {
        if (error)
            *error = QStringLiteral("Choose the field to search.");
        return std::nullopt;
    }
    const QString column = FieldCatalogue::column(fieldOfEntry(position));
    QString clause;
    switch (clauseKind(position)) {
    case ClauseKind::Text:
        // The typed text is quoted and given a trailing * for a prefix match.
        clause = column + QStringLiteral(" = ") + FilterParser::quoted(text + u'*');
        break;
    case ClauseKind::Number: {
        // An amount as users write it ("$1,234.50", "($5.25)") is looked for as its plain amount;
        // a plain number, and text that is no amount (the filter says why), go in as typed.
        const std::optional<Money> amount = MoneyParser().amount(text);
        // "$1,234.50" is an amount but not plain, so its plain form goes in; "12.5" is plain and
        // goes in as typed, as does text that is no amount at all.
        const bool plain = amount && Money::fromText(text);
        clause = column + QStringLiteral(" = ") + (amount && !plain ? amount->toPlainString() : text);
        break;
    }
    case ClauseKind::YesNo: {
        const QString word = text.toUpper();
        // The comparison is done on the uppercase text, so "true" and "False" pass and are written
        // as TRUE and FALSE.
        if (word != u"TRUE" && word != u"FALSE") {
            if (error)
                *error = QString::fromLatin1(NotTrueOrFalse);
            return std::nullopt;
        }
        clause = column + QStringLiteral(" = ") + word;
        break;
    }
    }
    const QString expression = CollectionFilter::of(collection) + QStringLiteral(" And ");
    return expression + u' ' + clause;
}
