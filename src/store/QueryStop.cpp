// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/QueryStop.h"

#include <QLocale>
#include <sqlite3.h>

namespace {
// Steps of the database's engine between two looks at the stop: a few microseconds of work.
constexpr int StepsBetweenLooks = 1000;

// The steady clock is used, so a change to the wall clock does not move a deadline.
long long now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// SQLite interrupts the running statement when its progress handler returns nonzero.
int interruptWhenStopped(void *stop)
{
    return static_cast<const QueryStop *>(stop)->stopped() ? 1 : 0;
}
} // namespace

// The deadline is fixed from the moment of the call. For example, 1500 ms gives now +
// 1,500,000,000 ns. A limit of 0 or less clears both the deadline and the limit.
void QueryStop::setTimeLimit(std::chrono::milliseconds limit)
{
    m_limit.store(limit.count() > 0 ? limit.count() : 0);
    m_deadline.store(limit.count() > 0 ? now() + std::chrono::nanoseconds(limit).count() : 0);
}

QueryStop::Reason QueryStop::reason() const noexcept
{
    if (m_cancelled.load(std::memory_order_relaxed))
        return Reason::Cancelled;
    const long long deadline = m_deadline.load(std::memory_order_relaxed);
    if (deadline != 0 && now() >= deadline)
        return Reason::TimedOut;
    return Reason::None;
}

// Below 10 seconds two significant digits are shown, so 1500 ms reads "1.5"; from 10 seconds up,
// whole limits such as 12000 ms read "12".
QString QueryStop::message() const
{
    if (reason() != Reason::TimedOut)
        return QStringLiteral("The query was stopped.");
    const double seconds = double(m_limit.load()) / 1000.0;
    return QStringLiteral("The query was stopped after %1 seconds.")
        .arg(QLocale::c().toString(seconds, 'g', seconds < 10 ? 2 : 15));
}

// The const_cast only serves the C API's void pointer; the handler just reads the stop. Passing
// nullptr removes the handler.
void QueryStop::watch(sqlite3 *db, const QueryStop *stop)
{
    if (!db)
        return;
    if (stop)
        sqlite3_progress_handler(db, StepsBetweenLooks, interruptWhenStopped, const_cast<QueryStop *>(stop));
    else
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
}
