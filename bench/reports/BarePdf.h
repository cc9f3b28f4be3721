// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/engine/ReportFont.h"
#include "store/Money.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

// What the report engine's PDF files are measured against: texts drawn straight onto a PDF writer
// at places given in inches, in the reports' own fonts, with no report engine in between.
class BarePdf
{
public:
    static constexpr qreal Dpi = 1200;

    BarePdf(const QString &path, const QPageLayout &layout)
        : m_file(path)
    {
        m_file.open(QIODevice::WriteOnly);
        m_writer = std::make_unique<QPdfWriter>(&m_file);
        m_writer->setPageLayout(layout);
        m_writer->setResolution(int(Dpi));
        m_painter.begin(m_writer.get());
        ReportTextStyle bold;
        bold.bold = true;
        m_regular = ReportFont::font(ReportTextStyle());
        m_bold = ReportFont::font(bold);
    }
    ~BarePdf() { m_painter.end(); }

    void regular() { m_painter.setFont(m_regular); }
    void bold() { m_painter.setFont(m_bold); }
    void pen(const QColor &color) { m_painter.setPen(color); }
    // One line of text in a box `width` inches wide, a fifth of an inch high.
    void text(const QString &t, qreal left, qreal top, qreal width = 2, Qt::Alignment align = Qt::AlignLeft)
    {
        m_painter.drawText(QRectF(left * Dpi, top * Dpi, width * Dpi, 0.2 * Dpi),
                           int(align) | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, t);
    }
    void line(qreal x1, qreal y1, qreal x2, qreal y2)
    {
        m_painter.drawLine(QPointF(x1 * Dpi, y1 * Dpi), QPointF(x2 * Dpi, y2 * Dpi));
    }
    void newPage() { m_writer->newPage(); }
    // An amount in the currency format the reports use.
    QString money(qint64 units) const { return Money::fromUnits(units).toCurrencyString(m_locale); }

private:
    QFile m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    QFont m_regular;
    QFont m_bold;
    const QLocale m_locale = Money::currencyLocale();
};
