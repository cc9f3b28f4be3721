// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/engine/ReportFont.h"
#include "reports/layout/ReportPageSetup.h"
#include "store/Money.h"
#include "store/TDataModule1.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>

// What the engine's PDF is measured against: the summary value list of the collection, the same
// texts at the same places, drawn straight onto a PDF writer with no report engine. Gives the pages.
inline int bareSummaryPdf(TDataModule1 &dm, const QString &collection, const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QPdfWriter writer(&file);
    writer.setPageLayout(ReportPageSetup().pageLayout());
    writer.setResolution(1200);
    QPainter painter(&writer);
    const qreal dpi = 1200;
    const QFont regular = ReportFont::font(ReportTextStyle());
    ReportTextStyle boldStyle;
    boldStyle.bold = true;
    const QFont bold = ReportFont::font(boldStyle);
    const QLocale locale = Money::currencyLocale();
    const qreal lefts[] = {0.5, 2.74, 3.99, 5.49, 6.82};
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine;
    auto text = [&](const QString &t, qreal left, qreal top) {
        painter.drawText(QRectF(left * dpi, top * dpi, 2 * dpi, 0.2 * dpi), flags, t);
    };
    int pages = 1;
    qreal y = 1.01;
    auto frame = [&] {
        painter.setFont(regular);
        painter.setPen(Qt::black);
        text(QStringLiteral("Bench"), 0.5, 0.17);
        text(QStringLiteral("Page %1").arg(pages), 7.5, 10.58);
        painter.setFont(bold);
        text(QStringLiteral("Name"), 0.5, 0.67);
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
            writer.newPage();
            ++pages;
            y = 1.01;
            frame();
        }
        painter.setFont(regular);
        painter.setPen(Qt::black);
        text(q.value(0).toString(), lefts[0], y);
        painter.setPen(Qt::blue);
        for (int c = 1; c <= 4; ++c)
            text(Money::fromUnits(q.value(c).toLongLong()).toCurrencyString(locale), lefts[c], y);
        y += 1.0 / 6.0;
    }
    painter.end();
    return pages;
}
