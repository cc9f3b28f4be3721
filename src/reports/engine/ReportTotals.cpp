// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/engine/ReportTotals.h"

#include "reports/expression/ReportExpressionValue.h"

#include <optional>

namespace {

// Keeps running aggregates per column for each group level, for the report and for the page. add()
// reads each named column from the row once and hands the same values to addTo() for every group
// level and the report; addToPage() does the same for the page alone. addTo() skips empty values
// and counts the rest. It adds each value to a money total and, unless the column is money-only,
// also to an exact number total and to the smallest and largest values, ordered by
// compareValues(). value() then answers Count, Sum, Average, Minimum or Maximum from one scope's
// Column.
bool isMoney(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<Money>();
}

Money asMoney(const QVariant &value)
{
    if (isMoney(value))
        return value.value<Money>();
    // A text that does not read as an amount adds a default-constructed Money to the money total
    // instead of failing.
    return Money::fromText(value.toString()).value_or(Money());
}

std::optional<ReportExpressionNumber> asNumber(const QVariant &value)
{
    if (isMoney(value))
        return ReportExpressionNumber::fromMoney(value.value<Money>());
    const ReportExpressionValue v = ReportExpressionValue::fromVariant(value);
    if (v.kind() == ReportExpressionValue::Number)
        return v.number();
    if (v.kind() != ReportExpressionValue::Text)
        return std::nullopt;
    QString text = v.text().trimmed();
    // The leading minus is taken off before reading and put back after, so "-12.5" is read as 12.5
    // and then negated; a text that does not read gives no number.
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    std::optional<ReportExpressionNumber> n = ReportExpressionNumber::fromText(text);
    return n && negative ? n->negated() : n;
}

// Amounts with amounts, numbers with numbers, dates with dates, anything else as texts without
// regard to letter case.
int compareValues(const QVariant &a, const QVariant &b)
{
    if (isMoney(a) && isMoney(b)) {
        const Money x = a.value<Money>(), y = b.value<Money>();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // Two values that both read as numbers, amounts included, compare by value, so "9" sorts
    // before "10" rather than after it as texts would.
    const std::optional<ReportExpressionNumber> x = asNumber(a), y = asNumber(b);
    if (x && y)
        return x->compare(*y);
    const std::optional<QDate> d = ReportExpressionValue::readDate(a.toString());
    const std::optional<QDate> e = ReportExpressionValue::readDate(b.toString());
    // Dates are compared only when both texts read as valid dates; any other mix falls to the
    // case-insensitive text order.
    if (d && e && d->isValid() && e->isValid())
        return *d < *e ? -1 : (*e < *d ? 1 : 0);
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

} // namespace

ReportTotals::ReportTotals(QStringList columns, int groupLevels, const QStringList &moneyOnly)
    : m_columns(std::move(columns))
{
    // m_moneyOnly runs parallel to m_columns: entry i tells whether column i keeps only its money
    // total.
    for (const QString &column : std::as_const(m_columns))
        m_moneyOnly.append(moneyOnly.contains(column));
    m_report = emptyScope();
    m_page = emptyScope();
    // A negative level count gives no group scopes at all.
    m_groups.fill(emptyScope(), std::max(groupLevels, 0));
}

ReportTotals::Scope ReportTotals::emptyScope() const
{
    Scope s;
    s.columns.resize(m_columns.size());
    return s;
}

void ReportTotals::addTo(Scope &scope, const ReportRow &, const QVector<QVariant> &values) const
{
    ++scope.rows;
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        // Invalid, null and blank-text values are skipped and do not raise the count; a Money
        // value is never taken as blank.
        if (!value.isValid() || value.isNull() || (!isMoney(value) && value.toString().trimmed().isEmpty()))
            continue;
        Column &c = scope.columns[i];
        ++c.count;
        c.moneySum += asMoney(value);
        // Once any value was Money, Sum and Average answer with the money total.
        c.money = c.money || isMoney(value);
        if (m_moneyOnly.at(i))
            continue;
        // A single value that does not read as a number clears numeric for good, so Sum and
        // Average then fall back to the money total.
        if (const std::optional<ReportExpressionNumber> n = asNumber(value))
            c.numberSum = c.numberSum.plus(*n);
        else
            c.numeric = false;
        // The first kept value seeds both smallest and largest; later ones replace them only when
        // strictly smaller or larger, so on a tie the earlier value stays.
        if (!c.smallest.isValid() || compareValues(value, c.smallest) < 0)
            c.smallest = value;
        if (!c.largest.isValid() || compareValues(value, c.largest) > 0)
            c.largest = value;
    }
}

void ReportTotals::add(const ReportRow &row)
{
    QVector<QVariant> values;
    values.reserve(m_columns.size());
    for (const QString &name : m_columns)
        values.append(row.value(name));
    // Every group level receives the row, not only the innermost; each level keeps adding until
    // resetGroup() clears it.
    for (Scope &group : m_groups)
        addTo(group, row, values);
    addTo(m_report, row, values);
}

void ReportTotals::addToPage(const ReportRow &row)
{
    QVector<QVariant> values;
    values.reserve(m_columns.size());
    for (const QString &name : m_columns)
        values.append(row.value(name));
    addTo(m_page, row, values);
}

void ReportTotals::resetGroup(int level)
{
    if (level >= 0 && level < m_groups.size())
        m_groups[level] = emptyScope();
}

void ReportTotals::resetPage()
{
    m_page = emptyScope();
}

// PageScope and group levels in range pick their own scope; ReportScope and every other value fall
// through to the report.
const ReportTotals::Scope &ReportTotals::at(int scope) const
{
    if (scope == PageScope)
        return m_page;
    if (scope >= 0 && scope < m_groups.size())
        return m_groups.at(scope);
    return m_report;
}

const ReportTotals::Column *ReportTotals::column(const QString &name, int scope) const
{
    // An unknown column name gives a null Column, which value() turns into an empty value and
    // moneySum() into a default Money.
    const qsizetype i = m_columns.indexOf(name);
    return i < 0 ? nullptr : &at(scope).columns.at(i);
}

Money ReportTotals::moneySum(const QString &name, int scope) const
{
    const Column *c = column(name, scope);
    return c ? c->moneySum : Money();
}

QVariant ReportTotals::value(ReportElement::Aggregate aggregate, const QString &name, int scope) const
{
    using A = ReportElement::Aggregate;
    // Without a column name only Count answers, with the scope's row count, which includes rows
    // whose values were all blank.
    if (name.isEmpty())
        return aggregate == A::Count ? QVariant(rows(scope)) : QVariant();
    const Column *c = column(name, scope);
    if (!c)
        return {};
    switch (aggregate) {
    case A::Count:
        return QVariant(c->count);
    case A::Sum:
        if (c->money || !c->numeric)
            return QVariant::fromValue(c->moneySum);
        return c->numberSum.toVariant();
    case A::Average:
        if (c->count == 0)
            return {};
        if (c->money || !c->numeric) {
            // The money average comes from the count's divide() on the money total; a division
            // that fails gives an empty value.
            const std::optional<Money> average = ReportExpressionNumber::fromInteger(c->count).divide(c->moneySum);
            return average ? QVariant::fromValue(*average) : QVariant();
        }
        return c->numberSum.dividedBy(ReportExpressionNumber::fromInteger(c->count)).toVariant();
    case A::Minimum:
        return c->smallest;
    case A::Maximum:
        return c->largest;
    }
    return {};
}
