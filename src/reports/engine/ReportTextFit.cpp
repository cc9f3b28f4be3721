// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/engine/ReportTextFit.h"

#include "reports/engine/ElementPlacement.h"
#include "reports/engine/ReportFont.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace {

QPaintDevice *device()
{
    return const_cast<QPaintDevice *>(&ReportFont::measuringDevice());
}

QFontMetricsF metricsOf(const ReportTextStyle &style)
{
    return QFontMetricsF(ReportFont::font(style), device());
}

// Whether the text fits without measuring it: few enough plain characters of the widest kind.
// Most values of a report are short; they are never measured.
bool surelyFits(const QString &text, const ReportTextStyle &style, qreal width)
{
    struct Widest
    {
        ReportTextStyle style;
        qreal advance = 0;
    };
    thread_local std::optional<Widest> widest;
    if (!widest || !(widest->style == style)) {
        const QFontMetricsF metrics = metricsOf(style);
        qreal advance = 0;
        for (char16_t c = 0x20; c < 0x7f; ++c)
            advance = std::max(advance, metrics.horizontalAdvance(QChar(c)));
        widest = Widest{style, advance};
    }
    if (text.size() * widest->advance > width)
        return false;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() >= 0x7f)
            return false;
    }
    return true;
}

ReportTextFit::Fitted fitWrapped(const QString &text, const ReportTextStyle &style, const QSizeF &box)
{
    const qreal dpi = ReportFont::MeasuringDpi;
    const QFont font = ReportFont::font(style);
    const QFontMetricsF metrics(font, device());
    const qreal width = box.width() * dpi;
    const int room = std::max(1, int(std::floor(box.height() * dpi / metrics.height() + 1e-6)));
    const QStringList lines = ReportTextFit::wrappedLines(text, font, width);
    // Whole words that fit the box's lines are left to the drawing's own word wrap.
    bool wordsFit = lines.size() <= room;
    if (wordsFit) {
        for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            if (metrics.horizontalAdvance(word) > width) {
                wordsFit = false;
                break;
            }
        }
    }
    if (wordsFit)
        return {text, style.pointSize};
    QStringList shown = lines.mid(0, room);
    if (lines.size() > room)
        shown.last() = ReportTextFit::elided(shown.last() + QStringLiteral(" ") + lines.at(room), metrics, width);
    return {shown.join(u'\n'), style.pointSize};
}

} // namespace

namespace ReportTextFit {

QStringList wrappedLines(const QString &text, const QFont &font, qreal width)
{
    // The same wrapping as a stretched text's lines, in time linear in the text's length.
    return ElementPlacement::wrap(text, font, width / ReportFont::MeasuringDpi);
}

QString elided(const QString &text, const QFontMetricsF &metrics, qreal width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    return metrics.elidedText(text, Qt::ElideRight, width);
}

Fitted fit(const QString &text, const ReportTextStyle &style, const QSizeF &box, bool wordWrap, bool shrink)
{
    const qreal width = box.width() * ReportFont::MeasuringDpi;
    if (text.isEmpty() || (!text.contains(u'\n') && surelyFits(text, style, width)))
        return {text, style.pointSize};
    if (wordWrap)
        return fitWrapped(text, style, box);
    QFontMetricsF metrics = metricsOf(style);
    const qreal advance = metrics.horizontalAdvance(text);
    if (advance <= width)
        return {text, style.pointSize};
    ReportTextStyle smaller = style;
    if (shrink && style.pointSize > MinimumPointSize) {
        // Widths grow with the size nearly in proportion: start there, then step down by half points.
        for (qreal size = std::floor(style.pointSize * width / advance * 2) / 2; size >= MinimumPointSize;
             size -= 0.5) {
            smaller.pointSize = std::min(size, style.pointSize - 0.5);
            if (metricsOf(smaller).horizontalAdvance(text) <= width)
                return {text, smaller.pointSize};
        }
        smaller.pointSize = MinimumPointSize;
        metrics = metricsOf(smaller);
    }
    return {metrics.elidedText(text, Qt::ElideRight, width), smaller.pointSize};
}

} // namespace ReportTextFit
