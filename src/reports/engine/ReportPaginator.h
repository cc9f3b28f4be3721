// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/engine/ElementPlacement.h"
#include "reports/engine/LaidOutPage.h"
#include "reports/engine/ReportRow.h"
#include "reports/engine/ReportRowSource.h"
#include "reports/engine/ReportTotals.h"
#include "reports/expression/ReportExpression.h"
#include "reports/layout/ReportDefinition.h"
#include "store/Money.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QTime>
#include <deque>
#include <memory>
#include <optional>

// Lays a report out page by page while reading its rows forward once. Counts and totals are
// exact amounts kept while laying out, so every drawing of the pages shows the same numbers.
// The number of pages is not known while laying out: texts that show it hold
// PlacedElement::pageCountPlaceholder() until LaidOutPage::fillPageCount() or the drawing puts it in.
class ReportPaginator
{
public:
    struct Options
    {
        QLocale locale = Money::currencyLocale();
        QDate printDate = QDate::currentDate();
        // Picture boxes are filled at this many pixels per inch.
        int pictureDpi = 96;
        // What custom reports show besides their rows.
        QTime printTime = QTime::currentTime();
        QString reportName;
        QString collectionName;
        // Label -> column of the item table, for expressions that name fields by their labels
        // (compared without regard to letter case).
        QHash<QString, QString> fieldAliases;
    };

    ReportPaginator(ReportDefinition definition, std::unique_ptr<ReportRowSource> rows, Options options);
    ReportPaginator(ReportDefinition definition, std::unique_ptr<ReportRowSource> rows);
    ~ReportPaginator();

    const ReportDefinition &definition() const { return m_definition; }

    // The next page, or nothing once the last one has been given (or the rows failed: see error()).
    std::optional<LaidOutPage> nextPage();
    bool atEnd() const { return m_finished && m_ready.empty(); }
    QString error() const { return m_error; }
    // One text for each calculated value or variable whose expression cannot be read, in the
    // order of the bands: its cell shows "Error: " and the reason instead of a value.
    QStringList expressionErrors() const { return m_expressionProblems; }

    // The text an element shows for a row (empty row: none), as laid out.
    QString valueText(const ReportElement &element, const ReportRow &row) const;

    // Whether some element of the report shows the number of pages.
    static bool usesPageCount(const ReportDefinition &definition);

private:
    class ExpressionContext;

    using Frame = ElementPlacement::Frame;

    void step();
    const ReportRow *peek(size_t index);
    bool take(ReportRow *row);
    void processRow(const ReportRow &row);
    QString groupKey(const ReportRow &row, int level) const;
    int firstChangedLevel(const ReportRow &row, const ReportRow *next) const;
    void startGroup(int level, const ReportRow &row);
    qreal groupHeight(int level, const ReportRow &first);
    qreal measure(const ReportBand *band, const ReportRow &row, int level) const;
    void evaluateVariables(const ReportRow &row);

    void placeBand(const ReportBand *band, const ReportRow &row, int level);
    void placeInColumns(const ReportBand &band, const ReportRow &row, int level, const ReportTotals::Scope &pageBefore);
    void placeAtTop(const ReportBand *band, const ReportRow &row, int level);
    void breakPage(const ReportRow *countedRow, const ReportTotals::Scope &pageBefore);
    void closeColumns();
    void startPage();
    void finishPage();
    qreal bodyBottom() const;
    qreal freshTop() const;
    int scopeOf(const ReportElement &element, int level) const;

    QString elementText(const ReportElement &element, const ReportRow &row, int level) const;
    QVariant evaluate(const ReportElement &element, const ReportRow &row, QString *error) const;
    QString systemText(ReportElement::System variable) const;

    ReportDefinition m_definition;
    std::unique_ptr<ReportRowSource> m_rows;
    Options m_options;
    QHash<QString, QString> m_aliases; // lower-case label -> column
    QList<ReportGroup> m_groups;
    const ReportBand *m_title = nullptr;
    const ReportBand *m_pageHeader = nullptr;
    const ReportBand *m_columnHeader = nullptr;
    const ReportBand *m_pageFooter = nullptr;
    QList<const ReportBand *> m_groupHeaders; // by level
    QList<const ReportBand *> m_groupFooters;
    const ReportBand *m_detail = nullptr;
    const ReportBand *m_child = nullptr;
    const ReportBand *m_summary = nullptr;
    QHash<const ReportElement *, ReportExpression> m_expressions;
    QHash<const ReportElement *, QString> m_expressionErrors;
    QStringList m_expressionProblems;
    QList<const ReportElement *> m_variableElements;
    QHash<QString, QVariant> m_variables; // lower-case name -> value for the current row
    QHash<const ReportElement *, QString> m_variableErrors;
    QSet<const ReportBand *> m_pageDependent; // bands whose texts change with the page

    std::deque<LaidOutPage> m_ready;
    LaidOutPage m_page;
    bool m_pageOpen = false;
    bool m_pageHasBody = false;
    bool m_breakPending = false;
    qreal m_y = 0;
    int m_pageCount = 0;
    int m_column = 0; // the next column of the detail band's line (label sheets)
    qreal m_lineTop = 0;

    bool m_started = false;
    bool m_finished = false;
    bool m_sourceDone = false;
    std::deque<ReportRow> m_ahead;
    QString m_error;

    QStringList m_openKeys; // by level; the key of the group open at that level
    QList<bool> m_open;
    QList<ReportRow> m_headerRows; // the first row of each open group, for repeated headers
    ReportTotals m_totals;
    bool m_pageTotals = false; // some element counts or totals the page
    bool m_showsPageCount = false;
    ElementPlacement m_placement;
};
