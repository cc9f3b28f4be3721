// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

// Paper, orientation and margins of a report; margins in inches.
struct ReportPageSetup
{
    QPageSize::PageSizeId paper = QPageSize::Letter;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // Left and right margins of half an inch each, none at top and bottom (QMarginsF takes left,
    // top, right, bottom).
    QMarginsF margins{0.5, 0, 0.5, 0};

    bool operator==(const ReportPageSetup &) const = default;

    QSizeF pageSize() const
    {
        const QSizeF size = QPageSize(paper).size(QPageSize::Inch);
        // Landscape swaps the sides: Letter, 8.5 by 11 inches upright, becomes 11 by 8.5.
        return orientation == QPageLayout::Portrait ? size : size.transposed();
    }
    // For Letter upright with the default margins: 8.5 - 0.5 - 0.5 = 7.5 inches.
    qreal contentWidth() const { return pageSize().width() - margins.left() - margins.right(); }
    QPageLayout pageLayout() const
    {
        // The layout carries zero margins, not the setup's `margins`.
        return QPageLayout(QPageSize(paper), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
    }
};
