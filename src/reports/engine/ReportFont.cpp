// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/engine/ReportFont.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

namespace ReportFont {

QFont font(const ReportTextStyle &style)
{
    QFont f;
    // When the style's family is missing, Liberation Sans and then Arimo are tried.
    f.setFamilies({style.family, QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
    f.setPointSizeF(style.pointSize);
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    // With kerning off, a text's width does not depend on which characters stand next to each
    // other.
    f.setKerning(false);
    return f;
}

const QPaintDevice &measuringDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // 1200 dpi divided by 0.0254 metres per inch gives about 47244 dots per metre.
        const int dotsPerMeter = qRound(MeasuringDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

qreal lineHeight(const ReportTextStyle &style)
{
    static QHash<QString, qreal> cache;
    // The cache key holds family, size, bold and italic. Underline is left out.
    const QString key =
        QStringLiteral("%1/%2/%3/%4").arg(style.family).arg(style.pointSize).arg(style.bold).arg(style.italic);
    auto it = cache.constFind(key);
    if (it != cache.cend())
        return *it;
    const qreal height =
        QFontMetricsF(font(style), const_cast<QPaintDevice *>(&measuringDevice())).height() / MeasuringDpi;
    cache.insert(key, height);
    return height;
}

} // namespace ReportFont
