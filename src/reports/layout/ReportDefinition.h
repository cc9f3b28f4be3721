// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/layout/ReportBand.h"
#include "reports/layout/ReportGroup.h"
#include "reports/layout/ReportPageSetup.h"

#include <QList>
#include <QString>

// A whole report as data: the job title, the page, the bands and how rows are grouped.
struct ReportDefinition
{
    QString title;
    ReportPageSetup page;
    QList<ReportBand> bands;
    // The group levels, outermost first.
    QList<ReportGroup> groups;
    // A single level of grouping by this column, used when `groups` is empty (the printed reports).
    QString groupColumn;

    bool operator==(const ReportDefinition &) const = default;

    // The levels the rows are grouped by: `groups`, or one level by `groupColumn`.
    QList<ReportGroup> groupLevels() const
    {
        if (!groups.isEmpty() || groupColumn.isEmpty())
            return groups;
        ReportGroup g;
        g.column = groupColumn;
        return {g};
    }

    // The first band of the kind (for group bands: of that level), or nullptr.
    const ReportBand *band(ReportBand::Kind kind, int group = 0) const
    {
        const bool grouped = kind == ReportBand::Kind::GroupHeader || kind == ReportBand::Kind::GroupFooter;
        for (const ReportBand &b : bands)
            if (b.kind == kind && (!grouped || b.group == group))
                return &b;
        return nullptr;
    }
};
