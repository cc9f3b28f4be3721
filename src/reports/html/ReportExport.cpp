// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/html/ReportExport.h"

#include "reports/html/ReportPagesHtml.h"
#include "reports/engine/ReportPdfWriter.h"

namespace ReportExport {

QString caption(Format format)
{
    // Xhtml breaks to the return after the switch, and that return also serves any value outside
    // the enumeration.
    switch (format) {
    case Format::Pdf:
        return QStringLiteral("Export as PDF");
    case Format::Html:
        return QStringLiteral("Export as HTML");
    case Format::Xhtml:
        break;
    }
    return QStringLiteral("Export as XHTML");
}

QString filter(Format format)
{
    switch (format) {
    case Format::Pdf:
        return QStringLiteral("PDF Files (*.pdf)|*.pdf");
    case Format::Html:
        return QStringLiteral("HTML Files (*.html;*.htm)|*.html;*.htm");
    case Format::Xhtml:
        break;
    }
    return QStringLiteral("XHTML Files (*.xhtml)|*.xhtml");
}

QString suffix(Format format)
{
    switch (format) {
    case Format::Pdf:
        return QStringLiteral("pdf");
    case Format::Html:
        return QStringLiteral("html");
    case Format::Xhtml:
        break;
    }
    return QStringLiteral("xhtml");
}

bool write(ReportPages &pages, Format format, const QString &path, const QString &databasePath, QString *error)
{
    // PDF goes to its own writer. HTML and XHTML share the page writer and differ only in the
    // flavour passed.
    if (format == Format::Pdf)
        return ReportPdfWriter::writeFile(pages, path, databasePath, error);
    // Any format other than Pdf and Html reaches here as Xhtml.
    return ReportPagesHtml::write(
        pages, path, format == Format::Html ? ReportPagesHtml::Flavour::Html : ReportPagesHtml::Flavour::Xhtml,
        databasePath, error);
}

} // namespace ReportExport
