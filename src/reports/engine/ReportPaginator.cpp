// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/engine/ReportPaginator.h"

#include "reports/engine/ReportFont.h"

#include <algorithm>
#include <functional>

namespace {

// This tolerance is added to every bottom comparison, so rounding in sums of band heights cannot
// push a band that exactly fits onto the next page.
constexpr qreal Slack = 1e-9;

// Visits in pre-order: each element comes before its children, down to any depth.
void forEachElement(const QList<ReportElement> &elements, const std::function<void(const ReportElement &)> &visit)
{
    for (const ReportElement &e : elements) {
        visit(e);
        forEachElement(e.children, visit);
    }
}

// True for elements whose text can differ with the page they land on. placeBand() lays a band
// holding one out again after a page break. Counts, sums and calculations count only when their
// scope is the page.
bool dependsOnPage(const ReportElement &e)
{
    using K = ReportElement::Kind;
    switch (e.kind) {
    case K::PageNumber:
    case K::SystemVariable:
    case K::Calculated:
    case K::Variable:
        return true;
    case K::Count:
    case K::Sum:
    case K::Calculation:
        return e.scope == ReportElement::Scope::Page;
    default:
        return false;
    }
}

} // namespace

ReportPaginator::ReportPaginator(ReportDefinition definition, std::unique_ptr<ReportRowSource> rows)
    : ReportPaginator(std::move(definition), std::move(rows), Options())
{
}

ReportPaginator::ReportPaginator(ReportDefinition definition, std::unique_ptr<ReportRowSource> rows, Options options)
    : m_definition(std::move(definition))
    , m_rows(std::move(rows))
    , m_options(std::move(options))
    , m_placement(
          [this](const ReportElement &e, const ReportRow &row, int level) { return elementText(e, row, level); },
          m_options.pictureDpi, usesPageCount(m_definition))
{
    // band() returns pointers into this list, and element addresses are used as keys below. The
    // list is therefore made unshared here, before any of those pointers are taken.
    m_definition.bands.detach();
    for (auto it = m_options.fieldAliases.cbegin(); it != m_options.fieldAliases.cend(); ++it)
        m_aliases.insert(it.key().toLower(), it.value());
    using K = ReportBand::Kind;
    m_title = m_definition.band(K::Title);
    m_pageHeader = m_definition.band(K::PageHeader);
    m_columnHeader = m_definition.band(K::ColumnHeader);
    m_pageFooter = m_definition.band(K::PageFooter);
    m_detail = m_definition.band(K::Detail);
    m_child = m_definition.band(K::DetailChild);
    m_summary = m_definition.band(K::Summary);
    // Each group level, with 0 the outermost, gets its header and footer band (either may be
    // null), the key it was opened with, an open flag, and the row that opened it.
    m_groups = m_definition.groupLevels();
    for (int level = 0; level < m_groups.size(); ++level) {
        m_groupHeaders.append(m_definition.band(K::GroupHeader, level));
        m_groupFooters.append(m_definition.band(K::GroupFooter, level));
    }
    m_openKeys.resize(m_groups.size());
    m_open.fill(false, m_groups.size());
    m_headerRows.resize(m_groups.size());

    // Only const access from here on: the band and element pointers must not be detached from.
    QStringList totalled;
    QStringList fullyTotalled;
    for (const ReportBand &band : std::as_const(m_definition.bands)) {
        forEachElement(band.elements, [&](const ReportElement &e) {
            using E = ReportElement::Kind;
            // For example, a Sum over price and a Calculation over qty give totalled = [price,
            // qty] and fullyTotalled = [qty], so moneyOnly below is [price].
            if ((e.kind == E::Sum || e.kind == E::Calculation) && !e.column.isEmpty() && !totalled.contains(e.column))
                totalled.append(e.column);
            if (e.kind == E::Calculation && !fullyTotalled.contains(e.column))
                fullyTotalled.append(e.column);
            // Any page-scoped total turns on the bookkeeping in placeBand() and breakPage() that
            // moves a row's amounts to the next page when the row moves there.
            if ((e.kind == E::Sum || e.kind == E::Count || e.kind == E::Calculation) &&
                e.scope == ReportElement::Scope::Page)
                m_pageTotals = true;
            if (e.kind == E::Calculated || e.kind == E::Variable) {
                QString error;
                // Expressions and their errors are keyed by the element's address, which stays
                // valid because the bands are not detached again.
                m_expressions.insert(&e, ReportExpression::parse(e.expression, &error));
                if (!error.isEmpty()) {
                    m_expressionErrors.insert(&e, error);
                    const QString what =
                        e.name.isEmpty()
                            ? QStringLiteral("The expression \"%1\"").arg(e.expression.simplified())
                            : QStringLiteral("The expression \"%1\" of %2").arg(e.expression.simplified(), e.name);
                    m_expressionProblems.append(what + QStringLiteral(" cannot be read: ") + error);
                }
                if (e.kind == E::Variable)
                    m_variableElements.append(&e);
            }
            // A band is marked if any element in it, at any depth, depends on the page.
            if (dependsOnPage(e))
                m_pageDependent.insert(&band);
        });
    }
    QStringList moneyOnly;
    for (const QString &column : std::as_const(totalled))
        if (!fullyTotalled.contains(column))
            moneyOnly.append(column);
    m_totals = ReportTotals(totalled, int(m_groups.size()), moneyOnly);
    m_showsPageCount = usesPageCount(m_definition);
}

ReportPaginator::~ReportPaginator() = default;

// Static, so a definition can be checked without a paginator. Any Calculated or Variable
// expression that contains "pagecount" in any case counts as using the page count.
bool ReportPaginator::usesPageCount(const ReportDefinition &definition)
{
    bool uses = false;
    for (const ReportBand &band : definition.bands)
        forEachElement(band.elements, [&](const ReportElement &e) {
            using S = ReportElement::System;
            if (e.kind == ReportElement::Kind::SystemVariable &&
                (e.variable == S::PageCount || e.variable == S::PageNofM))
                uses = true;
            if ((e.kind == ReportElement::Kind::Calculated || e.kind == ReportElement::Kind::Variable) &&
                e.expression.contains(QLatin1String("pagecount"), Qt::CaseInsensitive))
                uses = true;
        });
    return uses;
}

std::optional<LaidOutPage> ReportPaginator::nextPage()
{
    // One step() can finish no page (a row that fits on the open page) or several (a tall band
    // spilling over), so it loops until a page is queued or the rows are done; extra pages wait in
    // m_ready.
    while (m_ready.empty() && !m_finished)
        step();
    if (m_ready.empty())
        return std::nullopt;
    LaidOutPage page = std::move(m_ready.front());
    m_ready.pop_front();
    return page;
}

// Reads rows from the source into m_ahead only as far as `index`; index 0 is the next row not yet
// taken. Once the source ends, m_sourceDone stops further calls to next(), and indexes past the
// end give nullptr.
const ReportRow *ReportPaginator::peek(size_t index)
{
    while (m_ahead.size() <= index && !m_sourceDone) {
        ReportRow row;
        if (m_rows && m_rows->next(&row))
            m_ahead.push_back(std::move(row));
        else
            m_sourceDone = true;
    }
    return index < m_ahead.size() ? &m_ahead.at(index) : nullptr;
}

bool ReportPaginator::take(ReportRow *row)
{
    if (!peek(0))
        return false;
    *row = std::move(m_ahead.front());
    m_ahead.pop_front();
    return true;
}

void ReportPaginator::step()
{
    m_started = true;
    ReportRow row;
    // Each call handles one row. When no row is left, the report is closed below, and this happens
    // only once because nextPage() stops stepping when m_finished is set.
    if (take(&row)) {
        processRow(row);
        return;
    }
    if (m_rows && !m_rows->error().isEmpty())
        m_error = m_rows->error();
    placeBand(m_summary, ReportRow(), -1);
    // With no rows and no printed summary, no page would be open here; starting one means even an
    // empty report yields one page.
    if (!m_pageOpen)
        startPage();
    finishPage();
    m_finished = true;
}

QString ReportPaginator::groupKey(const ReportRow &row, int level) const
{
    return row.text(m_groups.at(level).column);
}

// Returns the outermost level whose key differs between row and next. A null next (no more rows)
// returns 0, which closes every group; equal keys on all levels return the level count, which
// closes none. With two levels, keys (A,x) then (A,y) give 1.
int ReportPaginator::firstChangedLevel(const ReportRow &row, const ReportRow *next) const
{
    for (int level = 0; level < m_groups.size(); ++level)
        if (!next || groupKey(*next, level) != groupKey(row, level))
            return level;
    return int(m_groups.size());
}

void ReportPaginator::processRow(const ReportRow &row)
{
    const int levels = int(m_groups.size());
    evaluateVariables(row);
    // Finds the outermost level that is not open with this row's key, then starts that level and
    // every inner one, since a new outer group begins its inner groups afresh.
    for (int level = 0; level < levels; ++level) {
        if (m_open.at(level) && m_openKeys.at(level) == groupKey(row, level))
            continue;
        for (int start = level; start < levels; ++start)
            startGroup(start, row);
        break;
    }
    m_totals.add(row);
    placeBand(m_detail, row, levels - 1);
    placeBand(m_child, row, levels - 1);
    // Looking one row ahead shows which groups end with this row, so their footers are placed now,
    // innermost first.
    const ReportRow *next = peek(0);
    const int ending = firstChangedLevel(row, next);
    for (int level = levels - 1; level >= ending; --level) {
        placeBand(m_groupFooters.at(level), row, level);
        m_open[level] = false;
        // The break is asked for only when more rows follow, so a last group marked to break after
        // does not push the summary onto a page of its own.
        if (m_groups.at(level).newPageAfter && next)
            m_breakPending = true;
    }
}

void ReportPaginator::startGroup(int level, const ReportRow &row)
{
    const ReportGroup &group = m_groups.at(level);
    m_openKeys[level] = groupKey(row, level);
    m_totals.resetGroup(level);
    // A break on a page with no body yet would leave that page empty, so both checks below require
    // one.
    const bool pageInUse = m_pageOpen && m_pageHasBody;
    if (group.newPageBefore && pageInUse)
        m_breakPending = true;
    // Breaks only when the whole group, measured by reading ahead, overflows this page yet fits on
    // a fresh one; a group taller than a page starts where it is.
    if (group.keepTogether && pageInUse && !m_breakPending) {
        const qreal height = groupHeight(level, row);
        if (m_y + height > bodyBottom() + Slack && freshTop() + height <= bodyBottom() + Slack)
            m_breakPending = true;
    }
    placeBand(m_groupHeaders.at(level), row, level);
    m_open[level] = true;
    m_headerRows[level] = row;
}

qreal ReportPaginator::measure(const ReportBand *band, const ReportRow &row, int level) const
{
    // Lays the band out into a list that is thrown away, at x = 0. A multi-column detail band
    // shares a line, so its height is spread over the columns: a 30-point detail in 3 columns
    // counts as 10.
    if (!band || !band->printed)
        return 0;
    QList<PlacedElement> placed;
    qreal height = band->height;
    m_placement.addElements(*band, row, Frame{0, m_definition.page.contentWidth(), level}, &placed, &height);
    if (band == m_detail && band->columns > 1)
        height /= band->columns;
    return height;
}

// The height of the group that starts with `first`, reading ahead to its last row; reading stops
// once the group is taller than a page, since it cannot be kept on one then.
qreal ReportPaginator::groupHeight(int level, const ReportRow &first)
{
    const int levels = int(m_groups.size());
    // The room on a page after the first, from below its headers to above its footer.
    const qreal limit = bodyBottom() - freshTop();
    qreal height = 0;
    for (int l = level; l < levels; ++l)
        height += measure(m_groupHeaders.at(l), first, l);
    const ReportRow *previous = &first;
    for (size_t i = 0;; ++i) {
        height += measure(m_detail, *previous, levels - 1) + measure(m_child, *previous, levels - 1);
        // Returning as soon as the group exceeds a page stops a very large group from being read
        // ahead into memory in full.
        if (height > limit)
            return height;
        // `first` has already been taken, so peek(0) is the row after it, and peek(i) is always
        // the row after previous.
        const ReportRow *next = peek(i);
        const int changed = firstChangedLevel(*previous, next);
        // A change at this level or an outer one means the measured group ends with previous.
        if (changed <= level)
            break;
        // Inner groups that close and reopen inside the measured group add their footers and
        // headers.
        for (int l = levels - 1; l >= changed; --l)
            height += measure(m_groupFooters.at(l), *previous, l);
        for (int l = changed; l < levels; ++l)
            height += measure(m_groupHeaders.at(l), *next, l);
        previous = next;
    }
    for (int l = levels - 1; l >= level; --l)
        height += measure(m_groupFooters.at(l), *previous, l);
    return height;
}

qreal ReportPaginator::bodyBottom() const
{
    // The footer's fixed height is kept free at the bottom of every page, whether or not the
    // footer prints.
    const qreal footer = m_pageFooter ? m_pageFooter->height : 0;
    return m_definition.page.pageSize().height() - m_definition.page.margins.bottom() - footer;
}

// Where the body of a page after the first begins.
qreal ReportPaginator::freshTop() const
{
    qreal top = m_definition.page.margins.top();
    for (const ReportBand *band : {m_pageHeader, m_columnHeader})
        if (band && band->printed)
            top += band->height;
    return top;
}

void ReportPaginator::startPage()
{
    m_page = LaidOutPage();
    // Page numbers start at 1. The title goes on the first page only, below the page header, and
    // open groups marked for it repeat their headers with the row that opened them.
    m_page.number = ++m_pageCount;
    m_pageOpen = true;
    m_pageHasBody = false;
    m_column = 0;
    m_y = m_definition.page.margins.top();
    m_totals.resetPage();
    placeAtTop(m_pageHeader, ReportRow(), -1);
    if (m_pageCount == 1)
        placeAtTop(m_title, ReportRow(), -1);
    placeAtTop(m_columnHeader, ReportRow(), -1);
    for (int level = 0; level < m_groups.size(); ++level)
        if (m_open.at(level) && m_groups.at(level).repeatHeaderOnNewPage)
            placeAtTop(m_groupHeaders.at(level), m_headerRows.at(level), level);
}

// Bands that open a page go where the page's top has reached, without breaking it.
void ReportPaginator::placeAtTop(const ReportBand *band, const ReportRow &row, int level)
{
    if (!band || !band->printed)
        return;
    QList<PlacedElement> placed;
    qreal height = band->height;
    m_placement.addElements(
        *band, row, Frame{m_definition.page.margins.left(), m_definition.page.contentWidth(), level}, &placed, &height);
    for (PlacedElement &e : placed) {
        e.box.translate(0, m_y);
        m_page.elements.append(std::move(e));
    }
    // The page header always advances by its set height, even when its content grew; other bands
    // advance by the height they were laid out to.
    m_y += band->kind == ReportBand::Kind::PageHeader ? band->height : height;
}

void ReportPaginator::finishPage()
{
    if (!m_pageOpen)
        return;
    closeColumns();
    if (m_pageFooter && m_pageFooter->printed) {
        QList<PlacedElement> placed;
        qreal height = m_pageFooter->height;
        m_placement.addElements(*m_pageFooter, ReportRow(),
                                Frame{m_definition.page.margins.left(), m_definition.page.contentWidth(), -1}, &placed,
                                &height);
        for (PlacedElement &e : placed) {
            // The footer sits at bodyBottom(), in the space reserved for it.
            e.box.translate(0, bodyBottom());
            m_page.elements.append(std::move(e));
        }
    }
    // The page is flagged when any element on it waits for the page count, so ReportPages can fill
    // that count in later.
    for (const PlacedElement &e : std::as_const(m_page.elements))
        if (e.hasPageCount)
            m_page.hasPageCount = true;
    m_ready.push_back(std::move(m_page));
    m_page = LaidOutPage();
    m_pageOpen = false;
}

// A new page for a band that does not fit; the row being placed counts on the new page, not the old.
void ReportPaginator::breakPage(const ReportRow *countedRow, const ReportTotals::Scope &pageBefore)
{
    // Without page-scoped totals there is nothing to move, so the row is ignored.
    countedRow = m_pageTotals ? countedRow : nullptr;
    // The closing page's totals are set back to what they were before this row, and the row is
    // then added to the new page. So a detail row of 50 that moves down is totalled on the new
    // page only.
    if (countedRow)
        m_totals.setPage(pageBefore);
    finishPage();
    startPage();
    if (countedRow)
        m_totals.addToPage(*countedRow);
}

void ReportPaginator::closeColumns()
{
    m_column = 0;
}

void ReportPaginator::placeBand(const ReportBand *band, const ReportRow &row, int level)
{
    if (!band)
        return;
    const bool detail = band == m_detail;
    if (band->printed) {
        // No break is asked for while a detail band is part way through a line of columns.
        if (band->newPageBefore && m_pageOpen && m_pageHasBody && !(detail && m_column > 0))
            m_breakPending = true;
        // A pending break is taken only when a printed band arrives, so a break asked for with
        // nothing printed after it leaves no empty page.
        if (m_breakPending) {
            finishPage();
            m_breakPending = false;
        }
        if (!m_pageOpen)
            startPage();
    }
    ReportTotals::Scope pageBefore;
    // pageBefore records the page totals before this row so breakPage() can take the row off a
    // page it no longer lands on.
    if (detail && m_pageTotals) {
        pageBefore = m_totals.page();
        m_totals.addToPage(row);
    }
    if (band->printed) {
        if (detail && band->columns > 1) {
            placeInColumns(*band, row, level, pageBefore);
        } else {
            closeColumns();
            const Frame frame{m_definition.page.margins.left(), m_definition.page.contentWidth(), level};
            QList<PlacedElement> placed;
            qreal height = band->height;
            m_placement.addElements(*band, row, frame, &placed, &height);
            // A band that does not fit goes to the next page, unless it would not fit there either.
            if (band->keepTogether && m_y + height > bodyBottom() + Slack && m_pageHasBody &&
                freshTop() + height <= bodyBottom() + Slack) {
                breakPage(detail ? &row : nullptr, pageBefore);
                // Page-dependent bands are laid out again so page numbers and page totals show the
                // values of the new page.
                if (m_pageDependent.contains(band)) {
                    placed.clear();
                    height = band->height;
                    m_placement.addElements(*band, row, frame, &placed, &height);
                }
            }
            // Elements in the order they go down the band; what does not fit goes on to the next pages.
            std::stable_sort(placed.begin(), placed.end(),
                             [](const PlacedElement &a, const PlacedElement &b) { return a.box.top() < b.box.top(); });
            // For example, with the band at y 700, a body bottom of 780 and an element from 60 to
            // 100 in the band: 700 + 100 > 780, so a page starts. bandTop becomes the new top, say
            // 100, offset becomes 60, and the element lands at 100.
            qreal bandTop = m_y;
            qreal offset = 0;
            for (PlacedElement &e : placed) {
                // An element at the band's own top never breaks, so an element taller than a whole
                // page is placed rather than breaking pages without end.
                if (bandTop + e.box.bottom() - offset > bodyBottom() + Slack && e.box.top() - offset > Slack) {
                    finishPage();
                    startPage();
                    bandTop = m_y;
                    offset = e.box.top();
                }
                e.box.translate(0, bandTop - offset);
                m_page.elements.append(std::move(e));
            }
            // Later bands continue below what is left of this band on the last page it reached.
            m_y = bandTop + height - offset;
        }
        m_pageHasBody = true;
    }
    // Once any page exists, a band asks for the next page even when it does not print.
    if (band->newPageAfter && (m_pageOpen || m_pageCount > 0))
        m_breakPending = true;
}

// Label sheets: the detail band in columns, a line of the page filled from left to right.
void ReportPaginator::placeInColumns(const ReportBand &band, const ReportRow &row, int level,
                                     const ReportTotals::Scope &pageBefore)
{
    const int columns = band.columns;
    const qreal spacing = std::max<qreal>(band.columnSpacing, 0);
    // With no set width, the columns share the content width: 500 points, 3 columns and spacing 10
    // give (500 - 20) / 3 = 160, so column 2 starts at the left margin plus 2 × 170.
    const qreal width =
        band.columnWidth > 0
            ? band.columnWidth
            : std::max<qreal>((m_definition.page.contentWidth() - (columns - 1) * spacing) / columns, 0.01);
    if (m_column >= columns)
        m_column = 0;
    const auto layOut = [&](QList<PlacedElement> *placed, qreal *height) {
        const Frame frame{m_definition.page.margins.left() + m_column * (width + spacing), width, level};
        *height = band.height;
        m_placement.addElements(band, row, frame, placed, height);
    };
    QList<PlacedElement> placed;
    qreal height = 0;
    layOut(&placed, &height);
    // Only the first label in a line checks whether it fits; later labels share that line's top.
    if (m_column == 0) {
        if (m_y + height > bodyBottom() + Slack && m_pageHasBody) {
            breakPage(&row, pageBefore);
            placed.clear();
            layOut(&placed, &height);
        }
        m_lineTop = m_y;
    }
    for (PlacedElement &e : placed) {
        e.box.translate(0, m_lineTop);
        m_page.elements.append(std::move(e));
    }
    // The line ends below its tallest label.
    m_y = std::max(m_y, m_lineTop + height);
    if (++m_column >= columns)
        m_column = 0;
}
