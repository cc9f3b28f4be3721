#pragma once

#include <QSqlDatabase>

// Gives the database connection a page cache of its own size for the length of a bulk write
// (an import), and puts back the size it had when it goes out of scope. A bulk write fills
// whatever cache it has, so the size chosen is what its memory grows by.
class PageCacheScope
{
public:
    PageCacheScope(const QSqlDatabase &db, int kibibytes);
    ~PageCacheScope();
    PageCacheScope(const PageCacheScope &) = delete;
    PageCacheScope &operator=(const PageCacheScope &) = delete;

private:
    QSqlDatabase m_db;
    qint64 m_previous = 0; // as the pragma gives it: pages, or KiB when negative
    bool m_set = false;
};
