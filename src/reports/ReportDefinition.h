#pragma once

#include "reports/ReportBand.h"
#include "reports/ReportPageSetup.h"

#include <QList>
#include <QString>

// A whole report as data: the job title, the page, the bands and the column that groups rows.
struct ReportDefinition
{
    QString title;
    ReportPageSetup page;
    QList<ReportBand> bands;
    // Rows with the same text in this column form one group (exact comparison); empty: no groups.
    QString groupColumn;

    const ReportBand *band(ReportBand::Kind kind) const
    {
        for (const ReportBand &b : bands)
            if (b.kind == kind)
                return &b;
        return nullptr;
    }
};
