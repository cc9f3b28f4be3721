// SPDX-License-Identifier: GPL-3.0-or-later
// What the elements of a band say: their texts, values, totals and expressions.
#include "reports/engine/ReportPaginator.h"

#include "reports/engine/ReportFont.h"
#include "reports/engine/ReportValueFormat.h"

#include <QRegularExpression>

namespace {

// A value that already holds Money is used as it is; any other value is read from its text, and
// text that Money::fromText cannot read becomes a default Money instead of failing.
Money toMoney(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    return Money::fromText(value.toString()).value_or(Money());
}

// Strings are trimmed and lower-cased first, so " Yes " and "TRUE" count as true while any other
// word, such as "on", is false; values that are not strings follow QVariant::toBool.
bool toBool(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        return text == u"true" || text == u"yes" || text == u"1";
    }
    return value.toBool();
}

// "{Column}" in a pattern becomes the text of that column of the row.
QString fillColumns(QString pattern, const ReportRow &row)
{
    // \w+ allows no spaces or punctuation, so "{Item Name}" is not a field and stays in the text
    // unchanged.
    static const QRegularExpression field(QStringLiteral("\\{(\\w+)\\}"));
    // Patterns without a brace are returned at once, without running the expression.
    if (!pattern.contains(u'{'))
        return pattern;
    QString result;
    qsizetype at = 0;
    // Copies the text between matches and puts each column's text in place of its braces. For
    // example, "No. {Id}: %1" with Id "42" becomes "No. 42: %1", and elementText then fills in the
    // %1.
    for (const QRegularExpressionMatch &m : field.globalMatch(pattern)) {
        result += pattern.mid(at, m.capturedStart() - at) + row.text(m.captured(1));
        at = m.capturedEnd();
    }
    // Adds the text after the last match, or the whole pattern when no brace pair matched.
    return result + pattern.mid(at);
}

} // namespace

// Fields by label or column name, then the report's variables.
class ReportPaginator::ExpressionContext : public ReportExpressionContext
{
public:
    // Holds references only, so it is built as a temporary inside evaluate and must not outlive
    // the paginator or the row.
    ExpressionContext(const ReportPaginator &paginator, const ReportRow &row)
        : m_paginator(paginator)
        , m_row(row)
    {
    }

    // A label is looked up lower-cased among the aliases; a name with no alias is used as a column
    // name exactly as written. Returns false when the row has no such column.
    bool field(const QString &name, QVariant *value) const override
    {
        const QString column = m_paginator.m_aliases.value(name.toLower(), name);
        if (!m_row.has(column))
            return false;
        *value = m_row.value(column);
        return true;
    }

    // The built-in names are tested first, without regard to case. A report variable called
    // "PageNumber" is therefore never reached, because the page number answers first.
    bool variable(const QString &name, QVariant *value) const override
    {
        const QString key = name.toLower();
        const Options &o = m_paginator.m_options;
        if (key == u"pagenumber")
            *value = m_paginator.m_page.number;
        else if (key == u"pagecount")
            *value = PlacedElement::pageCountPlaceholder();
        else if (key == u"printdate")
            *value = o.printDate;
        else if (key == u"printtime")
            *value = o.locale.toString(o.printTime, QLocale::ShortFormat);
        else if (key == u"reportname")
            *value = o.reportName;
        else if (key == u"collection" || key == u"collectionname")
            *value = o.collectionName;
        else if (m_paginator.m_variables.contains(key))
            *value = m_paginator.m_variables.value(key);
        else
            return false;
        return true;
    }

private:
    const ReportPaginator &m_paginator;
    const ReportRow &m_row;
};

// If an element's expression could not be read, its stored reason is given and an invalid value is
// returned without evaluating. Otherwise the element's stored expression runs against this row.
QVariant ReportPaginator::evaluate(const ReportElement &element, const ReportRow &row, QString *error) const
{
    if (const auto bad = m_expressionErrors.constFind(&element); bad != m_expressionErrors.cend()) {
        *error = *bad;
        return {};
    }
    return m_expressions.value(&element).evaluate(ExpressionContext(*this, row), error);
}

void ReportPaginator::evaluateVariables(const ReportRow &row)
{
    // Both maps are emptied for each row, so no value or error from the previous row carries over.
    // Because m_variables fills in list order, a variable can read the variables before it for
    // this row, but not the ones after it.
    m_variables.clear();
    m_variableErrors.clear();
    for (const ReportElement *e : std::as_const(m_variableElements)) {
        QString error;
        const QVariant value = evaluate(*e, row, &error);
        // A named variable is stored even when its evaluation failed, holding an invalid value.
        // Its error is kept separately for elementText.
        if (!error.isEmpty())
            m_variableErrors.insert(e, error);
        // Names are stored lower-case to match the lower-cased lookup in
        // ExpressionContext::variable. With duplicate names, the later element's value wins.
        if (!e->name.isEmpty())
            m_variables.insert(e->name.toLower(), value);
    }
}

// Page and report scopes are fixed. Group scope uses the band's level when it has one; otherwise
// it uses the innermost group (with 3 groups, scope 2), or the whole report when there are no
// groups.
int ReportPaginator::scopeOf(const ReportElement &element, int level) const
{
    switch (element.scope) {
    case ReportElement::Scope::Page:
        return ReportTotals::PageScope;
    case ReportElement::Scope::Report:
        return ReportTotals::ReportScope;
    case ReportElement::Scope::Group:
        break;
    }
    if (level >= 0)
        return level;
    return m_groups.isEmpty() ? ReportTotals::ReportScope : int(m_groups.size()) - 1;
}

// Dates and times use the locale's short format, and the page number comes from the page being
// laid out. For page 3, PageNofM gives "Page 3 of " followed by the placeholder.
QString ReportPaginator::systemText(ReportElement::System variable) const
{
    using S = ReportElement::System;
    switch (variable) {
    case S::PrintDate:
        return m_options.locale.toString(m_options.printDate, QLocale::ShortFormat);
    case S::PrintTime:
        return m_options.locale.toString(m_options.printTime, QLocale::ShortFormat);
    case S::PageNumber:
        return QString::number(m_page.number);
    case S::PageCount:
        return PlacedElement::pageCountPlaceholder();
    case S::PageNofM:
        return QStringLiteral("Page %1 of %2").arg(m_page.number).arg(PlacedElement::pageCountPlaceholder());
    case S::ReportName:
        return m_options.reportName;
    case S::CollectionName:
        return m_options.collectionName;
    }
    // Reached only for values outside the listed cases.
    return {};
}

QString ReportPaginator::valueText(const ReportElement &element, const ReportRow &row) const
{
    // A level of -1 makes group-scope totals refer to the innermost group (see scopeOf).
    return elementText(element, row, -1);
}

// Computes a value for the element's kind. When the element has text, that text is a pattern: its
// {Column} fields are filled from the row and each "%1" is replaced by the value. For example,
// "Total: %1" with a sum of 12.50 shows "Total: " followed by 12.50 in the locale's currency form.
QString ReportPaginator::elementText(const ReportElement &element, const ReportRow &row, int level) const
{
    using K = ReportElement::Kind;
    const QLocale &locale = m_options.locale;
    QString value;
    switch (element.kind) {
    case K::Text:
        // Plain text is returned as written and is never treated as a pattern.
        return element.text;
    case K::Field:
    case K::Memo:
    case K::RichText:
        if (element.format.kind == ReportDisplayFormat::Kind::AsIs)
            value = row.text(element.column);
        else
            value = ReportValueFormat::text(row.value(element.column), element.format, locale);
        // A second column is joined after a single space, for example a first name followed by a
        // last name.
        if (!element.column2.isEmpty())
            value += u' ' + row.text(element.column2);
        break;
    case K::MoneyField:
        value = toMoney(row.value(element.column)).toCurrencyString(locale);
        break;
    case K::YesNoField:
        value = toBool(row.value(element.column)) ? QStringLiteral("Yes") : QStringLiteral("No");
        break;
    case K::Count:
        // The number of rows counted so far in the element's scope.
        value = QString::number(m_totals.rows(scopeOf(element, level)));
        break;
    case K::Sum:
        value = m_totals.moneySum(element.column, scopeOf(element, level)).toCurrencyString(locale);
        break;
    case K::PrintDate:
        value = systemText(ReportElement::System::PrintDate);
        break;
    case K::PageNumber:
        value = QString::number(m_page.number);
        break;
    case K::SystemVariable:
        value = systemText(element.variable);
        break;
    case K::Calculation:
        value = ReportValueFormat::text(m_totals.value(element.aggregate, element.column, scopeOf(element, level)),
                                        element.format, locale);
        break;
    case K::Calculated:
    case K::Variable: {
        QString error;
        QVariant result;
        // A named variable shows the value evaluateVariables computed once for this row, along
        // with its recorded error. An unnamed variable has no stored value and is evaluated here.
        if (element.kind == K::Variable) {
            error = m_variableErrors.value(&element);
            result =
                element.name.isEmpty() ? evaluate(element, row, &error) : m_variables.value(element.name.toLower());
        } else {
            result = evaluate(element, row, &error);
        }
        // An error returns early, skipping the pattern, so the cell shows only "Error: " and the
        // reason.
        if (!error.isEmpty())
            return QStringLiteral("Error: ") + error;
        value = ReportValueFormat::text(result, element.format, locale);
        break;
    }
    case K::Picture:
    case K::Image:
    case K::Shape:
    case K::Line:
    case K::Region:
        // These kinds show no text; they are drawn from their own data.
        return {};
    }
    if (element.text.isEmpty())
        return value;
    QString pattern = fillColumns(element.text, row);
    return pattern.replace(QStringLiteral("%1"), value);
}
