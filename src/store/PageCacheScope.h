// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>

// Gives the database connection a page cache of its own size, and no memory map of the file, for
// the length of a bulk read or write (an import, an export), and puts back the sizes it had when
// it goes out of scope. A bulk pass fills whatever cache it has and touches every page of a map,
// and both count in the program's memory, so the cache size chosen is what its memory grows by.
class PageCacheScope
{
public:
    // Enough for one pass through a table, which reads each page once: a larger cache would only
    // keep pages it never reads again.
    static constexpr int OnePassKiB = 2048;

    PageCacheScope(const QSqlDatabase &db, int kibibytes);
    ~PageCacheScope();
    PageCacheScope(const PageCacheScope &) = delete;
    PageCacheScope &operator=(const PageCacheScope &) = delete;

private:
    QSqlDatabase m_db;
    qint64 m_previous = 0; // as the pragma gives it: pages, or KiB when negative
    qint64 m_previousMap = 0;
    bool m_set = false;
    bool m_mapSet = false;
};
