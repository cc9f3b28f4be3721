// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/layout/ReportElement.h"
#include "reports/expression/ReportExpressionNumber.h"
#include "reports/engine/ReportRow.h"
#include "store/Money.h"

#include <QStringList>
#include <QVariant>
#include <QVector>

// The running counts, totals, smallest, largest and average values of a report's columns, kept per
// group level, for the page and for the whole report. Amounts of money add up exactly; other
// numbers add up as exact decimals.
class ReportTotals
{
public:
    static constexpr int ReportScope = -1;
    static constexpr int PageScope = -2;

    struct Column
    {
        qint64 count = 0;    // values that are not empty
        bool money = false;  // some value was an amount of money
        bool numeric = true; // every value read as a number or an amount
        Money moneySum;      // the values read as amounts (texts such as "12.50" too)
        ReportExpressionNumber numberSum;
        QVariant smallest, largest;
    };
    struct Scope
    {
        qint64 rows = 0;
        QVector<Column> columns;
    };

    ReportTotals() = default;
    // `moneyOnly`: the columns (of `columns`) of which only the money total is asked for.
    ReportTotals(QStringList columns, int groupLevels, const QStringList &moneyOnly = {});

    // The row counts for every group level and the report; the page is counted apart (addToPage).
    void add(const ReportRow &row);
    void addToPage(const ReportRow &row);
    void resetGroup(int level);
    void resetPage();
    const Scope &page() const { return m_page; }
    void setPage(Scope page) { m_page = std::move(page); }

    // `scope` is a group level, ReportScope or PageScope (a level out of range counts as the report).
    qint64 rows(int scope) const { return at(scope).rows; }
    // The money total of a column, every value read as an amount.
    Money moneySum(const QString &column, int scope) const;
    // An empty column counts the rows. Averages, smallest and largest values of no values are empty;
    // a total is an amount when the column held amounts.
    QVariant value(ReportElement::Aggregate aggregate, const QString &column, int scope) const;

private:
    const Scope &at(int scope) const;
    const Column *column(const QString &name, int scope) const;
    void addTo(Scope &scope, const ReportRow &row, const QVector<QVariant> &values) const;
    Scope emptyScope() const;

    QStringList m_columns;
    QVector<bool> m_moneyOnly; // by the place of the column
    QVector<Scope> m_groups;
    Scope m_report;
    Scope m_page;
};
