// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/custom/DesignerCaptions.h"

namespace DesignerCaptions {

using Kind = ReportElement::Kind;

// A group band names its group's column when band.group indexes a level of groupLevels(). An index
// out of range, or an empty column, gives the plain name. For example, level 1 breaking on "Year"
// gives "Group Header: Year".
QString bandName(const ReportDefinition &definition, const ReportBand &band)
{
    auto grouped = [&](const QString &what) {
        const QList<ReportGroup> levels = definition.groupLevels();
        const QString column = band.group >= 0 && band.group < levels.size() ? levels[band.group].column : QString();
        return column.isEmpty() ? what : QStringLiteral("%1: %2").arg(what, column);
    };
    switch (band.kind) {
    case ReportBand::Kind::Title: return QStringLiteral("Title");
    case ReportBand::Kind::PageHeader: return QStringLiteral("Page Header");
    case ReportBand::Kind::ColumnHeader: return QStringLiteral("Column Header");
    case ReportBand::Kind::GroupHeader: return grouped(QStringLiteral("Group Header"));
    case ReportBand::Kind::Detail:
        // Only more than one column is named: 3 gives "Detail (3 columns)", while 1 or 0 gives
        // "Detail".
        return band.columns > 1 ? QStringLiteral("Detail (%1 columns)").arg(band.columns) : QStringLiteral("Detail");
    case ReportBand::Kind::DetailChild: return QStringLiteral("Detail Child");
    case ReportBand::Kind::GroupFooter: return grouped(QStringLiteral("Group Footer"));
    case ReportBand::Kind::Summary: return QStringLiteral("Summary");
    case ReportBand::Kind::PageFooter: return QStringLiteral("Page Footer");
    }
    // Reached only for a value outside the listed kinds, which gets an empty name; the other name
    // functions below end the same way.
    return {};
}

// Field, MoneyField and YesNoField all read as Data Text and differ only by the suffix in
// parentheses.
QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Text: return QStringLiteral("Label");
    case Kind::Calculated: return QStringLiteral("Calculated Value");
    case Kind::Image: return QStringLiteral("Image");
    case Kind::Shape: return QStringLiteral("Shape");
    case Kind::Line: return QStringLiteral("Line");
    case Kind::Field: return QStringLiteral("Data Text");
    case Kind::MoneyField: return QStringLiteral("Data Text (money)");
    case Kind::YesNoField: return QStringLiteral("Data Text (yes/no)");
    case Kind::Memo: return QStringLiteral("Data Memo");
    case Kind::RichText: return QStringLiteral("Data Rich Text");
    case Kind::Calculation: return QStringLiteral("Data Calculation");
    case Kind::Count: return QStringLiteral("Count");
    case Kind::Sum: return QStringLiteral("Total");
    case Kind::Picture: return QStringLiteral("Data Image");
    case Kind::Region: return QStringLiteral("Region");
    case Kind::SystemVariable: return QStringLiteral("System Variable");
    case Kind::PrintDate: return QStringLiteral("Print Date");
    case Kind::PageNumber: return QStringLiteral("Page Number");
    case Kind::Variable: return QStringLiteral("Variable");
    }
    return {};
}

QString aggregateName(ReportElement::Aggregate aggregate)
{
    switch (aggregate) {
    case ReportElement::Aggregate::Sum: return QStringLiteral("Sum");
    case ReportElement::Aggregate::Count: return QStringLiteral("Count");
    case ReportElement::Aggregate::Minimum: return QStringLiteral("Minimum");
    case ReportElement::Aggregate::Maximum: return QStringLiteral("Maximum");
    case ReportElement::Aggregate::Average: return QStringLiteral("Average");
    }
    return {};
}

QString scopeName(ReportElement::Scope scope)
{
    switch (scope) {
    case ReportElement::Scope::Group: return QStringLiteral("Group");
    case ReportElement::Scope::Page: return QStringLiteral("Page");
    case ReportElement::Scope::Report: return QStringLiteral("Report");
    }
    return {};
}

QString systemName(ReportElement::System variable)
{
    switch (variable) {
    case ReportElement::System::PrintDate: return QStringLiteral("Print Date");
    case ReportElement::System::PrintTime: return QStringLiteral("Print Time");
    case ReportElement::System::PageNumber: return QStringLiteral("Page Number");
    case ReportElement::System::PageCount: return QStringLiteral("Page Count");
    case ReportElement::System::PageNofM: return QStringLiteral("Page N of M");
    case ReportElement::System::ReportName: return QStringLiteral("Report Name");
    case ReportElement::System::CollectionName: return QStringLiteral("Collection Name");
    }
    return {};
}

QString elementText(const ReportElement &e, const QHash<QString, QString> &labels)
{
    // `labels` is keyed in lower case, so the column is lowered for the lookup, and a column
    // without a label shows its own name. For example, with {"price": "Sale Price"}, column
    // "Price" shows "[Sale Price]" and column "Cost" shows "[Cost]".
    auto label = [&](const QString &column) { return labels.value(column.toLower(), column); };
    switch (e.kind) {
    case Kind::Text: return e.text;
    case Kind::Field:
    case Kind::MoneyField:
    case Kind::YesNoField:
    case Kind::Memo:
    case Kind::RichText:
    case Kind::Picture: return QStringLiteral("[%1]").arg(label(e.column));
    // A Count calculation leaves its column out, as "Count()". The others show the aggregate's
    // name and the column's label, for example "Average(Sale Price)".
    case Kind::Calculation:
        return QStringLiteral("%1(%2)").arg(aggregateName(e.aggregate),
                                            e.aggregate == ReportElement::Aggregate::Count ? QString() : label(e.column));
    case Kind::Count: return QStringLiteral("Count()");
    case Kind::Sum: return QStringLiteral("Sum(%1)").arg(label(e.column));
    case Kind::Calculated: return QStringLiteral("= %1").arg(e.expression);
    case Kind::Variable: return QStringLiteral("%1 = %2").arg(e.name, e.expression);
    case Kind::SystemVariable: return QStringLiteral("<%1>").arg(systemName(e.variable));
    case Kind::PrintDate: return QStringLiteral("<Print Date>");
    case Kind::PageNumber: return QStringLiteral("<Page Number>");
    case Kind::Image: return e.fileName.isEmpty() ? QStringLiteral("(image)") : e.fileName;
    // Shapes, lines and regions give an empty text.
    case Kind::Shape:
    case Kind::Line:
    case Kind::Region: return {};
    }
    return {};
}

// Six kinds are left off the palette: MoneyField, YesNoField, Count, Sum, PrintDate and
// PageNumber. boundElement still produces the first two from a field's type.
QList<Kind> paletteKinds()
{
    return {Kind::Text,     Kind::Calculated,  Kind::Image,  Kind::Shape,          Kind::Line,
            Kind::Field,    Kind::Memo,        Kind::RichText, Kind::Calculation,  Kind::Picture,
            Kind::Region,   Kind::SystemVariable, Kind::Variable};
}

// Only the box and the column come from the arguments, and the field's type picks the kind. Text,
// AutoInc and any other type fall to a plain Field.
ReportElement boundElement(const DictionaryField &field, const QRectF &box)
{
    ReportElement e;
    e.box = box;
    e.column = field.column;
    switch (field.type) {
    case DictionaryField::Type::Money:
        e.kind = Kind::MoneyField;
        e.alignment = Qt::AlignRight;
        e.format.kind = ReportDisplayFormat::Kind::Money;
        break;
    case DictionaryField::Type::Logical: e.kind = Kind::YesNoField; break;
    case DictionaryField::Type::Memo:
        e.kind = Kind::Memo;
        e.wordWrap = true;
        e.stretch = true;
        break;
    default: e.kind = Kind::Field; break;
    }
    return e;
}

ReportElement newElement(Kind kind, const QPointF &at)
{
    ReportElement e;
    e.kind = kind;
    // Every new element starts 1.25 by 0.2 inches with its top-left at the point. The cases below
    // change the size only where the kind needs more room; for example, a line becomes 2 by 0.05.
    e.box = QRectF(at, QSizeF(1.25, 0.2));
    switch (kind) {
    case Kind::Text: e.text = QStringLiteral("Label"); break;
    // Kinds that show text get a starting text, so a new label, calculated value or variable is
    // not blank on the design page.
    case Kind::Calculated: e.expression = QStringLiteral("1 + 1"); break;
    case Kind::Variable:
        e.name = QStringLiteral("Variable1");
        e.expression = QStringLiteral("0");
        break;
    case Kind::Image:
    case Kind::Picture: e.box.setSize(QSizeF(1, 1)); break;
    case Kind::Shape: e.box.setSize(QSizeF(1, 0.5)); break;
    case Kind::Line:
        e.shape.kind = ReportShape::Kind::HorizontalLine;
        e.box.setSize(QSizeF(2, 0.05));
        break;
    case Kind::Memo:
    case Kind::RichText:
        e.box.setSize(QSizeF(3, 0.4));
        e.wordWrap = true;
        e.stretch = true;
        break;
    case Kind::Region:
        e.box.setSize(QSizeF(2, 0.75));
        e.border.sides = ReportBorder::AllSides;
        break;
    // A new system variable shows the print date until the user picks another.
    case Kind::SystemVariable: e.variable = ReportElement::System::PrintDate; break;
    default: break;
    }
    return e;
}

} // namespace DesignerCaptions
