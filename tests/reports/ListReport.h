// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/ListRowSource.h"
#include "reports/engine/ReportPaginator.h"

#include <memory>

// A long list for driving pagination: one line per row ("Row 1", "Row 2", ...), 38 lines a page,
// "Page N" in the footer ("Page N of M" with `ofCount`). `read` counts the rows taken.
inline std::unique_ptr<ReportPaginator> listPaginator(int rows, int *read = nullptr, bool ofCount = false)
{
    ReportDefinition d;
    d.title = QStringLiteral("Long List");
    ReportBand detail;
    detail.kind = ReportBand::Kind::Detail;
    detail.height = 0.25;
    detail.elements = {ReportElement::value(ReportElement::Kind::Field, QStringLiteral("Name"), 0, 0)};
    ReportBand footer;
    footer.kind = ReportBand::Kind::PageFooter;
    footer.height = 1.5;
    footer.elements = {
        ReportElement::value(ReportElement::Kind::PageNumber, {}, 0, 0).withPattern(QStringLiteral("Page %1"))};
    if (ofCount) {
        footer.elements.first().kind = ReportElement::Kind::SystemVariable;
        footer.elements.first().variable = ReportElement::System::PageNofM;
        footer.elements.first().text.clear();
    }
    d.bands = {detail, footer};
    QList<QVariantList> list;
    for (int i = 0; i < rows; ++i)
        list.append({QStringLiteral("Row %1").arg(i + 1)});
    return std::make_unique<ReportPaginator>(
        d, std::make_unique<ListRowSource>(QStringList{QStringLiteral("Name")}, list, read));
}
