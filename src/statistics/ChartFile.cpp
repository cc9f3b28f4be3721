// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics/ChartFile.h"

#include "common/OutputFile.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace ChartFile {

std::optional<Format> formatOf(const QString &path)
{
    // The suffix is taken after the last dot and lowered, so "chart.PNG" gives Png.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"png")
        return Format::Png;
    if (suffix == u"svg")
        return Format::Svg;
    if (suffix == u"pdf")
        return Format::Pdf;
    return std::nullopt;
}

QString fileFilter()
{
    // Each format is a description and a pattern separated by "|", in the order PNG, SVG, PDF.
    return QStringLiteral("PNG Pictures (*.png)|*.png|SVG Pictures (*.svg)|*.svg|PDF Documents (*.pdf)|*.pdf");
}

QImage image(const ChartFigure &figure, int scale)
{
    // The painter is scaled so that the figure's own coordinates still apply; scale 2 on 800 by
    // 500 gives a 1600 by 1000 image.
    QImage picture(figure.size().toSize() * scale, QImage::Format_ARGB32_Premultiplied);
    // Filling first gives the background to every pixel that the figure leaves unpainted.
    picture.fill(figure.background());
    QPainter painter(&picture);
    painter.scale(scale, scale);
    figure.paint(painter);
    return picture;
}

bool write(const ChartFigure &figure, Format format, QIODevice *device, QString *error)
{
    auto failed = [&]() {
        if (error)
            *error = device->errorString();
        return false;
    };
    switch (format) {
    case Format::Png:
        if (!image(figure).save(device, "PNG"))
            return failed();
        return true;
    case Format::Svg: {
        const QByteArray text = figure.svg();
        // A short write counts as a failure as well as an error.
        if (device->write(text) != text.size())
            return failed();
        return true;
    }
    case Format::Pdf: {
        QPdfWriter pdf(device);
        // At 72 dots per inch one figure pixel is one point, so the page given in points matches
        // the figure: 800 by 500 pixels make an 800 by 500 point page.
        pdf.setResolution(72);
        pdf.setPageSize(QPageSize(figure.size(), QPageSize::Point, QString(), QPageSize::ExactMatch));
        // Zero margins put the painter's origin at the page's corner.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(QStringLiteral("Statistics"));
        QPainter painter;
        if (!painter.begin(&pdf))
            return failed();
        figure.paint(painter);
        // end() finishes the PDF, so its failure is reported too.
        if (!painter.end())
            return failed();
        return true;
    }
    }
    // Reached only by a value outside the three formats.
    return false;
}

bool save(const ChartFigure &figure, const QString &path, const QString &databasePath, QString *error)
{
    // The suffix is checked first, so an unknown one never reaches OutputFile and leaves the file
    // untouched.
    const auto format = formatOf(path);
    if (!format) {
        if (error)
            *error = QStringLiteral("A chart is saved as PNG, SVG or PDF: give the file the suffix .png, .svg or "
                                    ".pdf.\nFile: %1")
                         .arg(path);
        return false;
    }
    // The lambda hands writeWhole's device and reason pointer on to write, so a device's error
    // text reaches writeWhole.
    return OutputFile::writeWhole(
        path, databasePath, [&](QIODevice *device, QString *reason) { return write(figure, *format, device, reason); },
        error);
}

} // namespace ChartFile
