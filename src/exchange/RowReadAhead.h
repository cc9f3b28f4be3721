// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/ItemImporter.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// Reads the rows of a source on a thread of its own while the caller handles the rows read
// before, so that reading a file and writing its rows share two processors. The rows come to the
// visitor on the calling thread, in order; the reader stays at most a few batches of rows ahead,
// so the memory this takes does not grow with the file. The source, and the preparing of rows,
// must not touch what the visitor touches: they run on the other thread.
namespace RowReadAhead {

constexpr int BatchRows = 128;
constexpr int BatchesAhead = 2;

// Hands every row of the source, worked out on the reading thread by `prepare` into a Prepared,
// to the visitor, with the row after it when that has been read already (else null), to look
// ahead at; until the visitor returns false or the rows end. A Prepared is used again for later
// rows: its buffers are kept. The reading has ended when this returns. An exception the source
// throws is thrown here, after the rows read before it.
template<typename Prepared, typename Prepare, typename Visit>
void forEachPrepared(const ItemImporter::RowSource &source, Prepare &&prepare, Visit &&visit);

namespace Detail {

// Rows keep their buffers from batch to batch: once the first batches have been read, a row is
// worked out into buffers that already have room, without allocating.
template<typename Prepared>
struct Batch
{
    std::vector<Prepared> rows;
    int count = 0;

    Prepared &next()
    {
        if (count == int(rows.size()))
            rows.emplace_back();
        return rows[size_t(count++)];
    }
};

// The batches between the reader and the caller.
template<typename Prepared>
class Handover
{
public:
    // Waits for room; false when the caller has stopped taking rows.
    bool put(Batch<Prepared> &&batch)
    {
        std::unique_lock lock(m_mutex);
        m_room.wait(lock, [this] { return m_stopped || int(m_batches.size()) < BatchesAhead; });
        if (m_stopped)
            return false;
        m_batches.push_back(std::move(batch));
        m_ready.notify_one();
        return true;
    }
    void finish(std::exception_ptr failure)
    {
        const std::lock_guard lock(m_mutex);
        m_finished = true;
        m_failure = failure;
        m_ready.notify_one();
    }
    // Waits for the next batch; false when the reader has finished and every batch has been taken.
    bool take(Batch<Prepared> *batch)
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return m_finished || !m_batches.empty(); });
        if (m_batches.empty())
            return false;
        *batch = std::move(m_batches.front());
        m_batches.pop_front();
        m_room.notify_one();
        return true;
    }
    // A batch the caller has visited, for the reader to fill again.
    void giveBack(Batch<Prepared> &&batch)
    {
        batch.count = 0;
        const std::lock_guard lock(m_mutex);
        m_spare.push_back(std::move(batch));
    }
    Batch<Prepared> spare()
    {
        const std::lock_guard lock(m_mutex);
        if (m_spare.empty())
            return {};
        Batch<Prepared> batch = std::move(m_spare.back());
        m_spare.pop_back();
        return batch;
    }
    void stop()
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_batches.clear();
        m_room.notify_one();
    }
    // Read at every row, without the lock; it only ever turns true.
    bool stopped() const { return m_stopped.load(std::memory_order_relaxed); }
    std::exception_ptr failure()
    {
        const std::lock_guard lock(m_mutex);
        return m_failure;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_room;
    std::condition_variable m_ready;
    std::deque<Batch<Prepared>> m_batches;
    std::vector<Batch<Prepared>> m_spare;
    std::atomic<bool> m_stopped = false;
    bool m_finished = false;
    std::exception_ptr m_failure;
};

} // namespace Detail

template<typename Prepared, typename Prepare, typename Visit>
void forEachPrepared(const ItemImporter::RowSource &source, Prepare &&prepare, Visit &&visit)
{
    Detail::Handover<Prepared> handover;
    std::thread reader([&] {
        std::exception_ptr failure;
        Detail::Batch<Prepared> batch;
        bool taking = true;
        try {
            source([&](int number, const QStringList &values) {
                prepare(number, values, batch.next());
                if (batch.count < BatchRows)
                    return !handover.stopped();
                taking = handover.put(std::move(batch));
                batch = handover.spare();
                return taking;
            });
        } catch (...) {
            failure = std::current_exception();
        }
        // The rows read before the end, or before a failure, are handed over first.
        if (taking && batch.count > 0)
            handover.put(std::move(batch));
        handover.finish(failure);
    });

    Detail::Batch<Prepared> batch;
    bool visiting = true;
    try {
        while (visiting && handover.take(&batch)) {
            for (int i = 0; i < batch.count && visiting; ++i)
                visiting = visit(batch.rows[size_t(i)], i + 1 < batch.count ? &batch.rows[size_t(i + 1)] : nullptr);
            handover.giveBack(std::move(batch));
            batch = {};
        }
    } catch (...) {
        handover.stop();
        reader.join();
        throw;
    }
    handover.stop();
    reader.join();
    if (const std::exception_ptr failure = handover.failure())
        std::rethrow_exception(failure);
}

} // namespace RowReadAhead
