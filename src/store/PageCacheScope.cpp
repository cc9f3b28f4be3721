// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/PageCacheScope.h"

#include "store/SqliteStatement.h"

namespace {

bool setPragma(const QSqlDatabase &db, const char *name, qint64 value)
{
    SqliteStatement pragma(db, QStringLiteral("PRAGMA %1 = %2").arg(QLatin1StringView(name)).arg(value));
    pragma.step();
    return pragma.isValid() && !pragma.failed();
}

bool readPragma(const QSqlDatabase &db, const char *name, qint64 *value)
{
    const QVariant read = SqliteStatement::firstValue(db, QStringLiteral("PRAGMA %1").arg(QLatin1StringView(name)));
    if (!read.isValid())
        return false;
    *value = read.toLongLong();
    return true;
}

} // namespace

PageCacheScope::PageCacheScope(const QSqlDatabase &db, int kibibytes)
    : m_db(db)
{
    // A cache or map that cannot be resized is no reason to stop: the pass goes on with the one it has.
    if (readPragma(db, "cache_size", &m_previous))
        m_set = setPragma(db, "cache_size", -qint64(kibibytes));
    if (readPragma(db, "mmap_size", &m_previousMap) && m_previousMap != 0)
        m_mapSet = setPragma(db, "mmap_size", 0);
}

PageCacheScope::~PageCacheScope()
{
    if (m_set)
        setPragma(m_db, "cache_size", m_previous);
    if (m_mapSet)
        setPragma(m_db, "mmap_size", m_previousMap);
}
