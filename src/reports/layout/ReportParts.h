// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/layout/ReportBand.h"

#include <QList>
#include <QRectF>

// The elements and bands the program's own layouts are built from (the starter reports, the quick
// report): boxes in inches from the band's top left.
namespace ReportParts {

// A fixed text.
ReportElement label(const QString &text, const QRectF &box, bool bold = false, Qt::Alignment alignment = Qt::AlignLeft);
// The value of a column, shown as the kind shows it.
ReportElement field(ReportElement::Kind kind, const QString &column, const QRectF &box,
                    Qt::Alignment alignment = Qt::AlignLeft);
// A system variable (page number, print date, ...).
ReportElement system(ReportElement::System variable, const QRectF &box, Qt::Alignment alignment, qreal pointSize = 10);
// The exact total of a money column over the scope, bold, in the currency format, aligned right.
ReportElement total(const QString &column, ReportElement::Scope scope, const QRectF &box);
// A thin line across the band at `top`.
ReportElement rule(qreal top, qreal width);
ReportBand band(ReportBand::Kind kind, qreal height, QList<ReportElement> elements = {});

} // namespace ReportParts
