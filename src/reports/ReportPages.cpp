/*
 * Keeps every page the paginator has given, in order. page() pulls further pages only as far as
 * the asked index, and count() pulls all of them.
 */
#include "reports/ReportPages.h"

ReportPages::ReportPages(std::unique_ptr<ReportPaginator> paginator)
    : m_paginator(std::move(paginator))
{
}

const LaidOutPage *ReportPages::page(int index)
{
    if (index < 0)
        return nullptr;
    // Each pass takes one more page; if the paginator runs dry first, the caller gets nullptr.
    while (index >= m_pages.size()) {
        std::optional<LaidOutPage> next = m_paginator->nextPage();
        if (!next)
            return nullptr;
        m_pages.append(std::move(*next));
    }
    return &m_pages.at(index);
}

int ReportPages::count()
{
    // Asks for the page just past the cached ones until none comes.
    while (page(available()))
        ;
    return available();
}
