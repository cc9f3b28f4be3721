#include "reports/custom/QuickReport.h"

#include "common/GridColumnOrder.h"
#include "reports/custom/DesignerCaptions.h"
#include "reports/custom/DataDictionary.h"
#include "store/FieldCatalogue.h"
#include "store/FieldLayout.h"

namespace {

using Kind = ReportElement::Kind;

constexpr qreal LineHeight = 0.22;
constexpr qreal Gap = 0.06;

qreal weight(DictionaryField::Type type)
{
    switch (type) {
    case DictionaryField::Type::Memo: return 3.0;
    case DictionaryField::Type::Money: return 1.2;
    case DictionaryField::Type::Logical: return 0.7;
    default: return 2.0;
    }
}

ReportElement label(const QString &text, const QRectF &box, bool bold = true)
{
    ReportElement e = ReportElement::fixed(text, box.left(), box.top(), bold);
    e.box = box;
    return e;
}

ReportElement total(const QString &column, ReportElement::Scope scope, const QRectF &box)
{
    ReportElement e;
    e.kind = Kind::Calculation;
    e.aggregate = ReportElement::Aggregate::Sum;
    e.column = column;
    e.scope = scope;
    e.box = box;
    e.alignment = Qt::AlignRight;
    e.format.kind = ReportDisplayFormat::Kind::Money;
    e.style.bold = true;
    return e;
}

ReportElement system(ReportElement::System variable, const QRectF &box, Qt::Alignment alignment)
{
    ReportElement e;
    e.kind = Kind::SystemVariable;
    e.variable = variable;
    e.box = box;
    e.alignment = alignment;
    e.style.pointSize = 8;
    return e;
}

ReportBand band(ReportBand::Kind kind, qreal height)
{
    ReportBand b;
    b.kind = kind;
    b.height = height;
    return b;
}

} // namespace

namespace QuickReport {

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

bool blank(const DataDictionary &dictionary, const QuickReportChoices &choices, ReportLayout *layout, QString *error)
{
    if (choices.name.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("Give the report a name.");
        return false;
    }
    ReportLayout result;
    result.name = choices.name.trimmed();
    result.definition.title = result.name;
    if (!choices.collection.isEmpty() &&
        !result.query.addCondition(
            dictionary, {QueryCondition::Join::And, QStringLiteral("Collection"), QueryCondition::Operator::Equal,
                         choices.collection},
            error))
        return false;
    const qreal width = result.definition.page.contentWidth();
    ReportBand header = band(ReportBand::Kind::PageHeader, 0.5);
    ReportElement title = label(result.name, QRectF(0, 0.05, width, 0.3));
    title.style.pointSize = 14;
    header.elements.append(title);
    ReportBand footer = band(ReportBand::Kind::PageFooter, 0.4);
    footer.elements.append(system(ReportElement::System::PageNofM, QRectF(0, 0.1, width, 0.2), Qt::AlignHCenter));
    result.definition.bands = {header, band(ReportBand::Kind::Detail, 0.3), footer};
    *layout = result;
    return true;
}

bool build(const DataDictionary &dictionary, const QuickReportChoices &choices, ReportLayout *layout,
           QString *error)
{
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (choices.name.trimmed().isEmpty())
        return fail(QStringLiteral("Give the report a name."));
    if (choices.columns.isEmpty())
        return fail(QStringLiteral("Choose at least one field for the report."));

    ReportLayout result;
    result.name = choices.name.trimmed();
    result.definition.title = result.name;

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
        if (!result.query.columns().contains(group->column, Qt::CaseInsensitive) &&
            !result.query.addColumn(dictionary, group->column, error))
            return false;
        if (!result.query.addSortKey(dictionary, {group->column, false}, error))
            return false;
        ReportGroup level;
        level.column = group->column;
        level.keepTogether = true;
        level.repeatHeaderOnNewPage = true;
        result.definition.groups.append(level);
    }
    for (const QuerySortKey &key : choices.sortKeys)
        if (!result.query.addSortKey(dictionary, key, error))
            return false;
    if (!choices.collection.isEmpty() &&
        !result.query.addCondition(
            dictionary, {QueryCondition::Join::And, QStringLiteral("Collection"), QueryCondition::Operator::Equal,
                         choices.collection},
            error))
        return false;

    // Columns share the page's width by what they hold.
    const qreal width = result.definition.page.contentWidth();
    qreal weights = 0;
    for (const DictionaryField *f : fields)
        weights += weight(f->type);
    QList<QRectF> cells;
    qreal x = 0;
    for (const DictionaryField *f : fields) {
        const qreal w = width * weight(f->type) / weights;
        cells.append(QRectF(x, Gap, qMax(0.1, w - Gap), LineHeight - 0.02));
        x += w;
    }

    ReportBand header = band(ReportBand::Kind::PageHeader, 0.55);
    ReportElement title = label(result.name, QRectF(0, 0.05, width * 0.7, 0.3));
    title.style.pointSize = 14;
    header.elements.append(title);
    header.elements.append(system(ReportElement::System::PrintDate, QRectF(width * 0.7, 0.1, width * 0.3, 0.2),
                                  Qt::AlignRight));
    result.definition.bands.append(header);

    ReportBand columnHeader = band(ReportBand::Kind::ColumnHeader, LineHeight + Gap * 2);
    for (int i = 0; i < fields.size(); ++i) {
        ReportElement l = label(fields[i]->alias, cells[i]);
        l.border.sides = ReportBorder::Bottom;
        if (fields[i]->type == DictionaryField::Type::Money)
            l.alignment = Qt::AlignRight;
        columnHeader.elements.append(l);
    }
    result.definition.bands.append(columnHeader);

    if (group) {
        ReportBand groupHeader = band(ReportBand::Kind::GroupHeader, LineHeight + Gap * 2);
        ReportElement caption = DesignerCaptions::boundElement(*group, QRectF(0, Gap, width, LineHeight));
        caption.kind = Kind::Field;
        caption.text = group->alias + QStringLiteral(": %1");
        caption.style.bold = true;
        groupHeader.elements.append(caption);
        result.definition.bands.append(groupHeader);
    }

    ReportBand detail = band(ReportBand::Kind::Detail, LineHeight + Gap);
    for (int i = 0; i < fields.size(); ++i)
        detail.elements.append(DesignerCaptions::boundElement(*fields[i], cells[i]));
    result.definition.bands.append(detail);

    auto totalsBand = [&](ReportBand::Kind kind, ReportElement::Scope scope, const QString &caption) {
        ReportBand b = band(kind, LineHeight + Gap * 3);
        ReportElement c = label(caption, QRectF(0, Gap, cells.first().width(), LineHeight));
        b.elements.append(c);
        for (int i = 0; i < fields.size(); ++i) {
            if (fields[i]->type != DictionaryField::Type::Money || !choices.moneyTotals)
                continue;
            ReportElement t = total(fields[i]->column, scope, cells[i]);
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
    if (group)
        result.definition.bands.append(
            totalsBand(ReportBand::Kind::GroupFooter, ReportElement::Scope::Group, QStringLiteral("Total")));
    result.definition.bands.append(
        totalsBand(ReportBand::Kind::Summary, ReportElement::Scope::Report, QStringLiteral("Grand Total")));

    ReportBand footer = band(ReportBand::Kind::PageFooter, 0.4);
    footer.elements.append(system(ReportElement::System::PageNofM, QRectF(0, 0.1, width, 0.2), Qt::AlignHCenter));
    result.definition.bands.append(footer);

    *layout = result;
    return true;
}

} // namespace QuickReport
