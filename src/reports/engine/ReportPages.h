#pragma once

#include "reports/engine/LaidOutPage.h"
#include "reports/engine/ReportPaginator.h"
#include "store/QueryStop.h"

#include <deque>
#include <functional>
#include <memory>

// The laid-out pages of one report, laid out as far as they are asked for, so the first page
// shows at once.
//
// Made from a paginator alone, every page laid out is kept (the rows cannot be read again).
// Made from a factory of paginators, only a window of the most recent pages is kept: a page
// before the window is laid out again from the first row by a new paginator, so memory does not
// grow with the page count. The factory's paginators must give the same pages (same rows, same
// print date) for the pages to be the same on screen, on paper and in a file.
//
// Stopping: the pages carry a QueryStop (one of their own, or the one they are made with, which
// the row sources of the factory's paginators should read under). cancel() may be called from any
// thread while another lays the pages out: the query running then is interrupted, no further page
// is laid out, and the pages end where they are with the stop's message as error(). A window that
// lays the pages out on a thread of its own cancels before it waits for that thread and lets the
// pages go. A time limit on the stop ends the laying out the same way once it has passed.
class ReportPages
{
public:
    using PaginatorFactory = std::function<std::unique_ptr<ReportPaginator>()>;
    static constexpr int DefaultWindow = 64;

    explicit ReportPages(std::unique_ptr<ReportPaginator> paginator, std::shared_ptr<QueryStop> stop = {});
    explicit ReportPages(PaginatorFactory factory, int window = DefaultWindow, std::shared_ptr<QueryStop> stop = {});

    // Stops the laying out, at once, from any thread (see above).
    void cancel() noexcept { m_stop->cancel(); }
    // Whether the pages ended because they were stopped (cancelled or out of time).
    bool stopped() const { return !m_stopError.isEmpty(); }
    const std::shared_ptr<QueryStop> &stop() const { return m_stop; }

    const ReportDefinition &definition() const { return m_paginator->definition(); }

    // The page (0-based), laying out the pages before it first; nullptr past the last page.
    // The pointer stays valid until the next call. Once the pages are complete, texts that show the
    // number of pages show it; before that they wait for it (see pageCount()).
    const LaidOutPage *page(int index);
    // Pages laid out so far (the highest count reached); all of them once complete().
    int available() const { return m_total >= 0 ? m_total : m_next; }
    bool complete() const { return m_total >= 0; }
    // Lays out the rest and gives the number of pages.
    int count();
    // Lays out up to `pages` more pages; true once all are laid out. For counting a little at a time.
    bool layOutMore(int pages);
    // The number of pages when complete(), else 0.
    int pageCount() const { return m_total >= 0 ? m_total : 0; }
    // Whether some page shows the number of pages, so it must be counted before pages are printed.
    bool usesPageCount() const { return ReportPaginator::usesPageCount(definition()); }
    QString error() const { return stopped() ? m_stopError : m_paginator->error(); }
    // What the report's expressions that cannot be read say, one text each (see ReportPaginator).
    QStringList expressionErrors() const { return m_paginator->expressionErrors(); }
    // Pages held in memory now.
    int held() const { return int(m_window.size()); }

private:
    bool advance();
    void restart();

    PaginatorFactory m_factory;
    std::shared_ptr<QueryStop> m_stop;
    QString m_stopError;
    std::unique_ptr<ReportPaginator> m_paginator;
    int m_limit = 0; // pages kept; 0 keeps every page
    std::deque<LaidOutPage> m_window;
    int m_first = 0; // index of the first page in the window
    int m_next = 0;  // index of the page the paginator gives next
    int m_total = -1;
};
