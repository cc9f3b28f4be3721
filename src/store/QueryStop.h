// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <atomic>
#include <chrono>

struct sqlite3;

// Stops the reading of a query from outside: at once when cancelled, or once a time limit has
// passed. A connection watched by it interrupts its running statement within a few thousand steps
// of the database's engine; readers of rows also ask it before each row.
//
// cancel() may be called from any thread, and from a signal handler, while another thread reads.
class QueryStop
{
public:
    enum class Reason { None, Cancelled, TimedOut };

    QueryStop() = default;
    QueryStop(const QueryStop &) = delete;
    QueryStop &operator=(const QueryStop &) = delete;

    void cancel() noexcept { m_cancelled.store(true, std::memory_order_relaxed); }
    // The reading may go on for this long from now; 0 or less: no limit.
    void setTimeLimit(std::chrono::milliseconds limit);
    std::chrono::milliseconds timeLimit() const { return std::chrono::milliseconds(m_limit.load()); }

    // Why the reading has to stop now, if it has to.
    Reason reason() const noexcept;
    bool stopped() const noexcept { return reason() != Reason::None; }
    // The text for the user once stopped: "The query was stopped." or, on the time limit, "The query
    // was stopped after N seconds." (with the fraction when under 10 seconds).
    QString message() const;

    // Has the connection's statements interrupted once the stop says so; nullptr stops watching.
    // The stop must outlive the watching.
    static void watch(sqlite3 *db, const QueryStop *stop);

private:
    std::atomic<bool> m_cancelled{false};
    std::atomic<long long> m_deadline{0}; // steady clock, nanoseconds; 0: none
    std::atomic<long long> m_limit{0};    // milliseconds
};
