// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/engine/ReportPages.h"

ReportPages::ReportPages(std::unique_ptr<ReportPaginator> paginator, int held, std::shared_ptr<QueryStop> stop)
    : m_stop(stop ? std::move(stop) : std::make_shared<QueryStop>())
    , m_paginator(std::move(paginator))
    , m_file(std::make_unique<ReportPageFile>())
    , m_limit(std::max(held, 1))
{
}

ReportPages::ReportPages(PaginatorFactory factory, int held, std::shared_ptr<QueryStop> stop)
    : ReportPages(factory(), held, std::move(stop))
{
    m_factory = std::move(factory);
}

void ReportPages::refresh()
{
    if (!m_factory)
        return;
    m_held.clear();
    m_paginator.reset(); // its reading of the rows ends before the next begins
    m_paginator = m_factory();
    m_file = std::make_unique<ReportPageFile>();
    m_complete = false;
}

QString ReportPages::error() const
{
    if (stopped())
        return m_stopError;
    return m_file->error().isEmpty() ? m_paginator->error() : m_file->error();
}

bool ReportPages::advance()
{
    if (m_complete)
        return false;
    std::optional<LaidOutPage> next;
    if (!m_stop->stopped())
        next = m_paginator->nextPage();
    if (m_stop->stopped()) {
        // A page laid out while the stop came is not kept: its rows may have been cut short.
        m_stopError = m_stop->message();
        m_complete = true;
        return false;
    }
    if (!next || !m_file->append(*next)) {
        // A page file that fails ends the pages where it failed; error() tells why.
        m_complete = true;
        return false;
    }
    hold(m_file->count() - 1, std::move(*next));
    return true;
}

LaidOutPage &ReportPages::hold(int index, LaidOutPage page)
{
    m_held.emplace_back(index, std::move(page));
    while (int(m_held.size()) > m_limit)
        m_held.pop_front();
    return m_held.back().second;
}

const LaidOutPage *ReportPages::page(int index)
{
    if (index < 0)
        return nullptr;
    while (index >= m_file->count())
        if (!advance())
            return nullptr;
    LaidOutPage *found = nullptr;
    for (auto it = m_held.begin(); it != m_held.end(); ++it)
        if (it->first == index) {
            // The most recently used goes last, so it is the last to go.
            std::pair<int, LaidOutPage> used = std::move(*it);
            m_held.erase(it);
            m_held.push_back(std::move(used));
            found = &m_held.back().second;
            break;
        }
    if (!found) {
        std::optional<LaidOutPage> stored = m_file->read(index);
        if (!stored)
            return nullptr;
        found = &hold(index, std::move(*stored));
    }
    if (m_complete)
        found->fillPageCount(m_file->count());
    return found;
}

bool ReportPages::layOutMore(int pages, const StopCheck &stop)
{
    for (int i = 0; i < pages && !m_complete; ++i) {
        if (stop && stop())
            break;
        advance();
    }
    return m_complete;
}

int ReportPages::count()
{
    while (advance())
        ;
    return m_file->count();
}
