#include "reports/engine/ReportPages.h"

ReportPages::ReportPages(std::unique_ptr<ReportPaginator> paginator, std::shared_ptr<QueryStop> stop)
    : m_stop(stop ? std::move(stop) : std::make_shared<QueryStop>())
    , m_paginator(std::move(paginator))
{
}

ReportPages::ReportPages(PaginatorFactory factory, int window, std::shared_ptr<QueryStop> stop)
    : m_factory(std::move(factory))
    , m_stop(stop ? std::move(stop) : std::make_shared<QueryStop>())
    , m_paginator(m_factory())
    , m_limit(std::max(window, 1))
{
}

bool ReportPages::advance()
{
    std::optional<LaidOutPage> next;
    if (!m_stop->stopped())
        next = m_paginator->nextPage();
    if (!next || m_stop->stopped()) {
        // A page laid out while the stop came is not kept: its rows may have been cut short.
        if (m_stop->stopped())
            m_stopError = m_stop->message();
        m_total = m_next;
        return false;
    }
    m_window.push_back(std::move(*next));
    ++m_next;
    if (m_limit > 0 && int(m_window.size()) > m_limit) {
        m_window.pop_front();
        ++m_first;
    }
    return true;
}

void ReportPages::restart()
{
    m_paginator = m_factory();
    m_window.clear();
    m_first = 0;
    m_next = 0;
}

const LaidOutPage *ReportPages::page(int index)
{
    if (index < 0 || (m_total >= 0 && index >= m_total))
        return nullptr;
    if (index < m_first && m_factory)
        restart();
    while (index >= m_next) {
        if (!advance())
            return nullptr;
    }
    LaidOutPage &page = m_window.at(index - m_first);
    if (m_total >= 0)
        page.fillPageCount(m_total);
    return &page;
}

bool ReportPages::layOutMore(int pages)
{
    for (int i = 0; i < pages && m_total < 0; ++i)
        advance();
    return m_total >= 0;
}

int ReportPages::count()
{
    while (m_total < 0 && advance())
        ;
    return m_total;
}
