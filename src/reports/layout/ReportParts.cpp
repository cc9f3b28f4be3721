// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/layout/ReportParts.h"

namespace ReportParts {

ReportElement label(const QString &text, const QRectF &box, bool bold, Qt::Alignment alignment)
{
    // fixed() gives a box of zero size at the corner; the whole box replaces it, so a width or
    // height passed here counts.
    ReportElement e = ReportElement::fixed(text, box.left(), box.top(), bold);
    e.box = box;
    e.alignment = alignment;
    return e;
}

ReportElement field(ReportElement::Kind kind, const QString &column, const QRectF &box, Qt::Alignment alignment)
{
    // As in label(): the given box replaces the zero-sized one that value() sets.
    ReportElement e = ReportElement::value(kind, column, box.left(), box.top());
    e.box = box;
    e.alignment = alignment;
    return e;
}

ReportElement system(ReportElement::System variable, const QRectF &box, Qt::Alignment alignment, qreal pointSize)
{
    // Only kind, variable, box, alignment and point size are set; every other field keeps its
    // default.
    ReportElement e;
    e.kind = ReportElement::Kind::SystemVariable;
    e.variable = variable;
    e.box = box;
    e.alignment = alignment;
    e.style.pointSize = pointSize;
    return e;
}

ReportElement total(const QString &column, ReportElement::Scope scope, const QRectF &box)
{
    // Built as a Calculation on `column`, so the aggregate below is worked out over that column
    // within `scope`.
    ReportElement e = field(ReportElement::Kind::Calculation, column, box, Qt::AlignRight);
    e.aggregate = ReportElement::Aggregate::Sum;
    e.scope = scope;
    e.format.kind = ReportDisplayFormat::Kind::Money;
    e.style.bold = true;
    return e;
}

ReportElement rule(qreal top, qreal width)
{
    ReportElement e;
    e.kind = ReportElement::Kind::Line;
    e.shape.kind = ReportShape::Kind::HorizontalLine;
    // Height 0 with the line kind draws along the box's top edge, from the band's left edge across
    // `width` inches.
    e.box = QRectF(0, top, width, 0);
    return e;
}

ReportBand band(ReportBand::Kind kind, qreal height, QList<ReportElement> elements)
{
    ReportBand b;
    b.kind = kind;
    b.height = height;
    // The list is taken by value and moved in, so a caller passing a temporary copies nothing.
    b.elements = std::move(elements);
    return b;
}

} // namespace ReportParts
