#pragma once

#include "reports/LaidOutPage.h"
#include "reports/ReportPaginator.h"

#include <QList>
#include <memory>

// The laid-out pages of one report, laid out as far as they are asked for and then kept, so
// the first page shows at once and printing after previewing gives the very same pages.
class ReportPages
{
public:
    explicit ReportPages(std::unique_ptr<ReportPaginator> paginator);

    const ReportDefinition &definition() const { return m_paginator->definition(); }

    // The page (0-based), laying out the pages before it first; nullptr past the last page.
    const LaidOutPage *page(int index);
    // Pages laid out so far; all of them once complete().
    int available() const { return int(m_pages.size()); }
    bool complete() const { return m_paginator->atEnd(); }
    // Lays out the rest and gives the number of pages.
    int count();
    QString error() const { return m_paginator->error(); }

private:
    std::unique_ptr<ReportPaginator> m_paginator;
    QList<LaidOutPage> m_pages;
};
