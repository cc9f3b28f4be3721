// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BarePdf.h"
#include "reports/layout/ReportPageSetup.h"
#include "store/TDataModule1.h"

#include <QSqlQuery>

// What the engine's PDF is measured against: the summary value list of the collection, the same
// texts at the same places, drawn straight onto a PDF writer with no report engine. Gives the pages.
inline int bareSummaryPdf(TDataModule1 &dm, const QString &collection, const QString &path)
{
    BarePdf pdf(path, ReportPageSetup().pageLayout());
    const qreal lefts[] = {0.5, 2.74, 3.99, 5.49, 6.82};
    int pages = 1;
    qreal y = 1.01;
    auto frame = [&] {
        pdf.regular();
        pdf.pen(Qt::black);
        pdf.text(QStringLiteral("Bench"), 0.5, 0.17);
        pdf.text(QStringLiteral("Page %1").arg(pages), 7.5, 10.58);
        pdf.bold();
        pdf.text(QStringLiteral("Name"), 0.5, 0.67);
    };
    frame();
    QSqlQuery q(dm.database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("Select Name, RetailPrice, PurchasePrice, CurrentValue, InsuredValue From Collection "
                             "Where Collection = ? Order By Name"));
    q.addBindValue(collection);
    q.exec();
    while (q.next()) {
        if (y + 1.0 / 6.0 > 10.5) {
            pdf.newPage();
            ++pages;
            y = 1.01;
            frame();
        }
        pdf.regular();
        pdf.pen(Qt::black);
        pdf.text(q.value(0).toString(), lefts[0], y);
        pdf.pen(Qt::blue);
        for (int c = 1; c <= 4; ++c)
            pdf.text(pdf.money(q.value(c).toLongLong()), lefts[c], y);
        y += 1.0 / 6.0;
    }
    return pages;
}
