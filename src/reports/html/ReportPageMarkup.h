// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/engine/LaidOutPage.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The markup of one laid-out page as a web page: every element absolutely placed in inches as it
// lies on the paper, texts escaped, pictures referring to files beside the page.
namespace ReportPageMarkup {

struct Frame
{
    bool xhtml = false; // well-formed XML with the XHTML 1.0 doctype, empty elements self-closed
    QString title;
    QSizeF pageSize;      // inches
    QString previousFile; // file name of the page before, "" on the first
    QString nextFile;     // file name of the page after, "" on the last
    QStringList pictures; // file names of the page's pictures, in the order they are placed
    int pageCount = 0;    // for texts that show the number of pages
};

// The page as UTF-8 text.
QByteArray page(const LaidOutPage &page, const Frame &frame);

} // namespace ReportPageMarkup
