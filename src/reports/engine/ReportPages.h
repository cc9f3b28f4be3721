// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/engine/LaidOutPage.h"
#include "reports/engine/ReportPageFile.h"
#include "reports/engine/ReportPaginator.h"
#include "store/QueryStop.h"

#include <deque>
#include <functional>
#include <memory>

// The laid-out pages of one report: laid out once, in one reading of the rows, as far as they are
// asked for, so the first page shows at once. Every page laid out goes into a page file (a
// temporary file that goes with the pages); only a few recently used pages are held in memory, and
// a page asked for again is read back from the file, never laid out again. The preview, printing,
// the PDF and web page files and the page count all read these same pages, so they agree with each
// other and with what was shown, whatever happens to the rows meanwhile.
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
    // Whether to stop laying out (checked between pages).
    using StopCheck = std::function<bool()>;
    static constexpr int DefaultHeld = 8;

    explicit ReportPages(std::unique_ptr<ReportPaginator> paginator, int held = DefaultHeld,
                         std::shared_ptr<QueryStop> stop = {});
    // The factory is called for the one paginator, and again only for refresh().
    explicit ReportPages(PaginatorFactory factory, int held = DefaultHeld, std::shared_ptr<QueryStop> stop = {});

    // Stops the laying out, at once, from any thread (see above).
    void cancel() noexcept { m_stop->cancel(); }
    // Whether the pages ended because they were stopped (cancelled or out of time).
    bool stopped() const { return !m_stopError.isEmpty(); }
    const std::shared_ptr<QueryStop> &stop() const { return m_stop; }

    const ReportDefinition &definition() const { return m_paginator->definition(); }

    // The page (0-based), laying out the pages before it first; nullptr past the last page (or
    // when the page file fails: see error()). The pointer stays valid until the next call. Once
    // the pages are complete, texts that show the number of pages show it; before that they wait
    // for it (see pageCount()).
    const LaidOutPage *page(int index);
    // Pages laid out so far; all of them once complete().
    int available() const { return m_file->count(); }
    bool complete() const { return m_complete; }
    // Lays out the rest and gives the number of pages.
    int count();
    // Lays out up to `pages` more pages, stopping early when `stop` says so; true once all are laid out.
    bool layOutMore(int pages, const StopCheck &stop = {});
    // The number of pages when complete(), else 0.
    int pageCount() const { return m_complete ? m_file->count() : 0; }
    // Whether some page shows the number of pages, so it must be counted before pages are printed.
    bool usesPageCount() const { return ReportPaginator::usesPageCount(definition()); }
    // Why the rows or the page file failed, or the stop's message; empty when all is well.
    QString error() const;
    // What the report's expressions that cannot be read say, one text each (see ReportPaginator).
    QStringList expressionErrors() const { return m_paginator->expressionErrors(); }
    // Pages held in memory now.
    int held() const { return int(m_held.size()); }
    // The page file (how large it is, where it lies).
    const ReportPageFile &file() const { return *m_file; }

    // Whether the report can be laid out afresh (made from a factory of paginators).
    bool canRefresh() const { return bool(m_factory); }
    // Drops every page and starts again from a new reading of the rows.
    void refresh();

private:
    bool advance();
    LaidOutPage &hold(int index, LaidOutPage page);

    PaginatorFactory m_factory;
    std::shared_ptr<QueryStop> m_stop;
    QString m_stopError;
    std::unique_ptr<ReportPaginator> m_paginator;
    std::unique_ptr<ReportPageFile> m_file;
    int m_limit = DefaultHeld;
    // Recently used pages with their indexes, the most recent last.
    std::deque<std::pair<int, LaidOutPage>> m_held;
    bool m_complete = false;
};
