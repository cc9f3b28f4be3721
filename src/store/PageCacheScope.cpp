#include "store/PageCacheScope.h"

#include "store/SqliteStatement.h"

namespace {

bool setCacheSize(const QSqlDatabase &db, qint64 size)
{
    SqliteStatement pragma(db, QStringLiteral("PRAGMA cache_size = %1").arg(size));
    pragma.step();
    return pragma.isValid() && !pragma.failed();
}

} // namespace

PageCacheScope::PageCacheScope(const QSqlDatabase &db, int kibibytes)
    : m_db(db)
{
    SqliteStatement current(db, QStringLiteral("PRAGMA cache_size"));
    if (!current.isValid() || !current.step())
        return;
    m_previous = current.integer(0);
    // A cache that cannot be resized is no reason to stop: the write goes on with the one it has.
    m_set = setCacheSize(db, -qint64(kibibytes));
}

PageCacheScope::~PageCacheScope()
{
    if (m_set)
        setCacheSize(m_db, m_previous);
}
