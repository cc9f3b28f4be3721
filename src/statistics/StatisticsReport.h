// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/engine/ReportPages.h"
#include "statistics/StatisticsTotals.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// The statistics as a report of the program's engine, for its print preview: the title and the
// summary figures, the chart as a picture, then the table of every group under its headings,
// repeated on each page.
class StatisticsReport
{
public:
    QString title;
    QList<StatisticsText::Figure> figures;
    QImage chart;
    QStringList headings;
    QList<QStringList> rows;

    // The pages, laid out as far as they are viewed. The chart goes through a picture file that
    // lives as long as the pages; nothing when that file cannot be written (with the reason).
    std::unique_ptr<ReportPages> pages(QString *error) const;
    ReportDefinition definition(const QString &chartFile) const;
};
