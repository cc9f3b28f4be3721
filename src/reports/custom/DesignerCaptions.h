// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/custom/DataDictionary.h"
#include "reports/layout/ReportDefinition.h"

#include <QHash>
#include <QString>

// The names the designer shows: of bands, element kinds, and what an element stands for on the
// design page (its text, its column's label, its calculation).
namespace DesignerCaptions {

QString bandName(const ReportDefinition &definition, const ReportBand &band);
QString kindName(ReportElement::Kind kind);
QString aggregateName(ReportElement::Aggregate aggregate);
QString scopeName(ReportElement::Scope scope);
QString systemName(ReportElement::System variable);
// `labels` maps column names (lower case) to the collection's labels.
QString elementText(const ReportElement &element, const QHash<QString, QString> &labels);

// The element kinds of the palette, in the palette's order.
QList<ReportElement::Kind> paletteKinds();
// A data element bound to the column, as its type wants it shown (money right-aligned in the
// currency format, yes/no, memo wrapped and stretching).
ReportElement boundElement(const DictionaryField &field, const QRectF &box);

// A new element of the kind, sized for the design page, at the point (inches).
ReportElement newElement(ReportElement::Kind kind, const QPointF &at);

} // namespace DesignerCaptions
