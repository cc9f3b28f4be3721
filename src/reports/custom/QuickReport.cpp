// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/custom/QuickReport.h"

#include "common/GridColumnOrder.h"
#include "reports/custom/DesignerCaptions.h"
#include "reports/custom/DataDictionary.h"
#include "reports/engine/ReportFont.h"
#include "reports/layout/ReportParts.h"
#include "store/FieldCatalogue.h"
#include "store/FieldLayout.h"
#include "store/Money.h"
#include "store/Schema.h"

#include <QFontMetricsF>
#include <QSqlQuery>

namespace {

using Kind = ReportElement::Kind;

// Sizes in inches, like every box here: LineHeight is one row's height, and Gap is both the space
// kept after each column and the offset of each row from its band's top.
constexpr qreal LineHeight = 0.22;
constexpr qreal Gap = 0.06;

constexpr qreal Padding = 0.08;      // inches beside a column's widest text
constexpr qreal LeastTextWidth = 0.6; // a text column given up for room keeps this much
// A memo column asks for at least this width, since sampleWidest never samples memo text and so
// gives it no widest string.
constexpr qreal MemoWidth = 3.0;

// The width of the text in the style, in inches.
qreal textWidth(const QString &text, const ReportTextStyle &style)
{
    // horizontalAdvance is in the measuring device's pixels, so dividing by its dots per inch
    // gives inches; for example, 150 pixels at 100 dpi is 1.5 inches.
    const QFontMetricsF metrics(ReportFont::font(style), &ReportFont::measuringDevice());
    return metrics.horizontalAdvance(text) / ReportFont::MeasuringDpi;
}

// What each column needs: its bold label and its widest text.
qreal neededWidth(const DictionaryField &f, const QString &widest)
{
    // The label is measured bold because build draws column header labels bold.
    ReportTextStyle bold;
    bold.bold = true;
    qreal need = textWidth(f.alias, bold);
    if (f.type == DictionaryField::Type::Memo)
        need = qMax(need, MemoWidth);
    else if (f.type == DictionaryField::Type::Money)
        need = qMax(need, textWidth(widest, bold)); // its total is bold
    else
        need = qMax(need, textWidth(widest, ReportTextStyle()));
    // Padding goes on top of the larger of the label and the text; build then adds Gap to the
    // result.
    return need + Padding;
}

// Widths that fit the page: as needed when they fit; otherwise the text and memo columns share what
// the others leave, by what they need, each keeping a little.
QList<qreal> fitWidths(const QList<const DictionaryField *> &fields, const QList<qreal> &needed, qreal room)
{
    // Scales only the text and memo columns, in proportion to their need. For example, a room of
    // 7.5 with fixed columns needing 3 and two text columns needing 3 each gives total 9, flexible
    // 6 and left 4.5, so each text column gets 3 × 4.5 / 6 = 2.25. The LeastTextWidth floor can
    // still leave the sum above room.
    QList<qreal> widths = needed;
    qreal total = 0;
    qreal flexible = 0;
    for (int i = 0; i < fields.size(); ++i) {
        total += needed[i];
        if (fields[i]->type == DictionaryField::Type::Text || fields[i]->type == DictionaryField::Type::Memo)
            flexible += needed[i];
    }
    // With no text or memo column there is nothing to shrink, so the needed widths come back
    // unchanged even when they exceed room.
    if (total <= room || flexible <= 0)
        return widths;
    // Room left after the fixed columns, clamped at zero so the floor of LeastTextWidth then
    // decides each flexible width.
    const qreal left = qMax(0.0, room - (total - flexible));
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i]->type == DictionaryField::Type::Text || fields[i]->type == DictionaryField::Type::Memo)
            widths[i] = qMax(LeastTextWidth, needed[i] * left / flexible);
    return widths;
}

// The name, the report and the data every wizard layout starts from: the page's margins, and the
// items of the chosen collection when one is chosen.
bool start(const QuickReportChoices &choices, ReportLayout *layout, QString *error)
{
    // Only the trimmed name is checked and kept, and error may be null; layout is written through
    // without a check, so it must be valid.
    if (choices.name.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("Give the report a name.");
        return false;
    }
    // A fresh layout, so nothing from *layout survives: the report title is the name and the
    // margins come from pageMargins.
    ReportLayout result;
    result.name = choices.name.trimmed();
    result.definition.title = result.name;
    result.definition.page.margins = QuickReport::pageMargins();
    *layout = result;
    return true;
}

bool limitToCollection(const DataDictionary &dictionary, const QuickReportChoices &choices, ReportLayout *layout,
                       QString *error)
{
    // An empty collection adds no condition and succeeds; otherwise a Collection Equal condition
    // is joined with And, and any failure of addCondition passes its error back.
    return choices.collection.isEmpty() ||
           layout->query.addCondition(dictionary,
                                      {QueryCondition::Join::And, QStringLiteral("Collection"),
                                       QueryCondition::Operator::Equal, choices.collection},
                                      error);
}

} // namespace

namespace QuickReport {

// Walks grid columns 1 to ColumnCount in turn. It skips columns with no field (negative), fields
// marked not visible and catalogue columns already taken, so each column appears once, in grid
// order.
QStringList visibleColumns(const GridColumnOrder &order)
{
    QStringList columns;
    for (int column = 1; column <= GridColumnOrder::ColumnCount; ++column) {
        const int field = order.fieldInColumn(column);
        if (field >= 0 && FieldLayout[size_t(field)].IsVisible && !columns.contains(FieldCatalogue::column(field)))
            columns.append(FieldCatalogue::column(field));
    }
    return columns;
}

QMarginsF pageMargins()
{
    // Half an inch on every side.
    return QMarginsF(0.5, 0.5, 0.5, 0.5);
}

// For each usable column, keeps the text that measures widest in the plain style over at most
// sampleRows items, keyed by the dictionary's column name. Unknown, memo and auto-increment
// columns are skipped, and an empty hash comes back when none remain.
QHash<QString, QString> sampleWidest(const QSqlDatabase &db, const DataDictionary &dictionary,
                                     const QStringList &columns, const QString &collection, int sampleRows)
{
    QHash<QString, QString> widest;
    QStringList quoted;
    QList<const DictionaryField *> fields;
    for (const QString &column : columns) {
        const DictionaryField *f = dictionary.find(column);
        if (!f || f->type == DictionaryField::Type::Memo || f->type == DictionaryField::Type::AutoInc)
            continue;
        fields.append(f);
        quoted.append(Schema::quoted(f->column));
    }
    if (fields.isEmpty())
        return widest;
    const QString table = Schema::quoted(Schema::collection().name);
    // Used by both queries. The collection is bound as a parameter and matched without regard to
    // case.
    const QString where = collection.isEmpty() ? QString() : QStringLiteral(" WHERE Collection = :collection COLLATE NOCASE");
    QSqlQuery rows(db);
    // The first arg fills %1 to %3 (an empty where leaves nothing there), and the second fills %4
    // with the row limit.
    rows.prepare(QStringLiteral("SELECT %1 FROM %2%3 LIMIT %4")
                     .arg(quoted.join(QStringLiteral(", ")), table, where)
                     .arg(sampleRows));
    if (!collection.isEmpty())
        rows.bindValue(QStringLiteral(":collection"), collection);
    // widths runs parallel to fields. offer replaces an entry only when text is strictly wider, so
    // the first of equal widths wins, and a column whose texts all measure 0 gets no entry.
    QList<qreal> widths(fields.size(), 0);
    ReportTextStyle plain;
    auto offer = [&](int i, const QString &text) {
        const qreal w = textWidth(text, plain);
        if (w > widths[i]) {
            widths[i] = w;
            widest.insert(fields[i]->column, text);
        }
    };
    // When the query fails, only the money totals below are offered. Values are read by position,
    // which matches the SELECT's column order.
    if (rows.exec()) {
        while (rows.next()) {
            for (int i = 0; i < fields.size(); ++i) {
                if (fields[i]->type == DictionaryField::Type::Money)
                    offer(i, Money::fromUnits(rows.value(i).toLongLong()).toCurrencyString());
                else
                    offer(i, rows.value(i).toString());
            }
        }
    }
    // A money column's total over every item is the widest text it prints.
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i]->type != DictionaryField::Type::Money)
            continue;
        QSqlQuery sum(db);
        // SQLite's TOTAL yields 0.0 rather than null for no rows, and IFNULL counts null amounts
        // as 0.
        sum.prepare(QStringLiteral("SELECT TOTAL(ABS(IFNULL(%1, 0))) FROM %2%3").arg(quoted[i], table, where));
        if (!collection.isEmpty())
            sum.bindValue(QStringLiteral(":collection"), collection);
        if (sum.exec() && sum.next()) {
            // The total of the magnitudes bounds the total, whatever the signs.
            const qint64 units = qint64(qMin(sum.value(0).toDouble(), 9.0e17));
            // The leading minus makes room for a negative total of the same size.
            offer(i, u'-' + Money::fromUnits(units).toCurrencyString());
        }
    }
    return widest;
}

// A layout with no columns: a page header with the name as a 14-point title across the content
// width, an empty detail band, and a footer showing page N of M. It fails only on a blank name or
// a failed collection condition.
bool blank(const DataDictionary &dictionary, const QuickReportChoices &choices, ReportLayout *layout, QString *error)
{
    ReportLayout result;
    if (!start(choices, &result, error) || !limitToCollection(dictionary, choices, &result, error))
        return false;
    const qreal width = result.definition.page.contentWidth();
    ReportBand header = ReportParts::band(ReportBand::Kind::PageHeader, 0.5);
    ReportElement title = ReportParts::label(result.name, QRectF(0, 0.05, width, 0.3), true);
    title.style.pointSize = 14;
    header.elements.append(title);
    ReportBand footer = ReportParts::band(ReportBand::Kind::PageFooter, 0.4);
    footer.elements.append(ReportParts::system(ReportElement::System::PageNofM, QRectF(0, 0.1, width, 0.2), Qt::AlignHCenter, 8));
    result.definition.bands = {header, ReportParts::band(ReportBand::Kind::Detail, 0.3), footer};
    *layout = result;
    return true;
}

// Steps run in order: the name, the chosen columns, the group (its sort key added before the
// chosen keys so it sorts first), the chosen sort keys, the collection, the widths, then the
// bands. The bands go in as page header, column header, optional group header, detail, optional
// group footer, summary and page footer.
bool build(const DataDictionary &dictionary, const QuickReportChoices &choices, ReportLayout *layout,
           QString *error)
{
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    ReportLayout result;
    if (!start(choices, &result, error))
        return false;
    if (choices.columns.isEmpty())
        return fail(QStringLiteral("Choose at least one field for the report."));

    // The data: the chosen columns (and the group's), the collection, the group first in the order.
    QList<const DictionaryField *> fields;
    for (const QString &column : choices.columns) {
        if (!result.query.addColumn(dictionary, column, error))
            return false;
        fields.append(dictionary.find(column));
    }
    const DictionaryField *group = nullptr;
    if (!choices.groupColumn.isEmpty()) {
        group = dictionary.find(choices.groupColumn);
        if (!group || !group->sortable)
            return fail(QStringLiteral("The report cannot be grouped by %1.").arg(choices.groupColumn));
        // The group column is added only when the query does not already read it, compared
        // case-insensitively.
        if (!result.query.columns().contains(group->column, Qt::CaseInsensitive) &&
            !result.query.addColumn(dictionary, group->column, error))
            return false;
        if (!result.query.addSortKey(dictionary, {group->column, false}, error))
            return false;
        ReportGroup level;
        level.column = group->column;
        level.repeatHeaderOnNewPage = true;
        level.newPageBefore = choices.groupOnNewPage;
        result.definition.groups.append(level);
    }
    for (const QuerySortKey &key : choices.sortKeys)
        if (!result.query.addSortKey(dictionary, key, error))
            return false;
    if (!limitToCollection(dictionary, choices, &result, error))
        return false;

    // Each column as wide as its label and its widest text, as far as the page allows.
    const qreal width = result.definition.page.contentWidth();
    QList<qreal> needed;
    for (const DictionaryField *f : fields)
        needed.append(neededWidth(*f, choices.widest.value(f->column)) + Gap);
    const QList<qreal> widths = fitWidths(fields, needed, width);
    QList<QRectF> cells;
    qreal x = 0;
    for (qreal w : widths) {
        // Each cell starts at x, 0.2 high at y = Gap, with Gap trimmed from its right; widths 1.0
        // and 2.0 give cells at x 0 (0.94 wide) and x 1.0 (1.94 wide). The 0.1 floor keeps a cell
        // from going empty or negative when w is at most Gap.
        cells.append(QRectF(x, Gap, qMax(0.1, w - Gap), LineHeight - 0.02));
        x += w;
    }

    ReportBand header = ReportParts::band(ReportBand::Kind::PageHeader, 0.55);
    // The title takes the left 70% of the width and the print date the right 30%, right aligned.
    ReportElement title = ReportParts::label(result.name, QRectF(0, 0.05, width * 0.7, 0.3), true);
    title.style.pointSize = 14;
    header.elements.append(title);
    header.elements.append(ReportParts::system(ReportElement::System::PrintDate, QRectF(width * 0.7, 0.1, width * 0.3, 0.2),
                                  Qt::AlignRight, 8));
    result.definition.bands.append(header);

    // 0.34 high. The labels share the detail cells, bold with a bottom rule, and money labels are
    // right aligned.
    ReportBand columnHeader = ReportParts::band(ReportBand::Kind::ColumnHeader, LineHeight + Gap * 2);
    for (int i = 0; i < fields.size(); ++i) {
        ReportElement l = ReportParts::label(fields[i]->alias, cells[i], true);
        l.border.sides = ReportBorder::Bottom;
        if (fields[i]->type == DictionaryField::Type::Money)
            l.alignment = Qt::AlignRight;
        columnHeader.elements.append(l);
    }
    result.definition.bands.append(columnHeader);

    if (group) {
        ReportBand groupHeader = ReportParts::band(ReportBand::Kind::GroupHeader, LineHeight + Gap * 2);
        ReportElement caption = DesignerCaptions::boundElement(*group, QRectF(0, Gap, width, LineHeight));
        caption.kind = Kind::Field;
        // The caption is a Field element spanning the content width, bold, and its text is the
        // group's alias followed by ": %1".
        caption.text = group->alias + QStringLiteral(": %1");
        caption.style.bold = true;
        groupHeader.elements.append(caption);
        result.definition.bands.append(groupHeader);
    }

    // 0.28 high, holding one bound element per chosen column in its cell.
    ReportBand detail = ReportParts::band(ReportBand::Kind::Detail, LineHeight + Gap);
    for (int i = 0; i < fields.size(); ++i)
        detail.elements.append(DesignerCaptions::boundElement(*fields[i], cells[i]));
    result.definition.bands.append(detail);

    // The band is LineHeight + 3 × Gap, then grows by one LineHeight, giving 0.62. The bold
    // caption sits in the first cell's width, a top-ruled total sits under each money column when
    // moneyTotals is set, and an 8-point item count sits below the caption at y = 0.28.
    auto totalsBand = [&](ReportBand::Kind kind, ReportElement::Scope scope, const QString &caption) {
        ReportBand b = ReportParts::band(kind, LineHeight + Gap * 3);
        ReportElement c = ReportParts::label(caption, QRectF(0, Gap, cells.first().width(), LineHeight), true);
        b.elements.append(c);
        for (int i = 0; i < fields.size(); ++i) {
            if (fields[i]->type != DictionaryField::Type::Money || !choices.moneyTotals)
                continue;
            ReportElement t = ReportParts::total(fields[i]->column, scope, cells[i]);
            t.border.sides = ReportBorder::Top;
            b.elements.append(t);
        }
        ReportElement count;
        count.kind = Kind::Calculation;
        count.aggregate = ReportElement::Aggregate::Count;
        count.scope = scope;
        count.text = QStringLiteral("Items: %1");
        count.box = QRectF(0, Gap + LineHeight, cells.first().width(), LineHeight);
        count.style.pointSize = 8;
        b.elements.append(count);
        b.height += LineHeight;
        return b;
    };
    // The group footer totals are scoped to the group and come only with a group; the summary
    // always comes, scoped to the whole report.
    if (group)
        result.definition.bands.append(
            totalsBand(ReportBand::Kind::GroupFooter, ReportElement::Scope::Group, QStringLiteral("Total")));
    result.definition.bands.append(
        totalsBand(ReportBand::Kind::Summary, ReportElement::Scope::Report, QStringLiteral("Grand Total")));

    ReportBand footer = ReportParts::band(ReportBand::Kind::PageFooter, 0.4);
    footer.elements.append(ReportParts::system(ReportElement::System::PageNofM, QRectF(0, 0.1, width, 0.2), Qt::AlignHCenter, 8));
    result.definition.bands.append(footer);

    *layout = result;
    return true;
}

} // namespace QuickReport
