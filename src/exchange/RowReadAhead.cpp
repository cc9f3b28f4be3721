// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/RowReadAhead.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Row
{
    int number = 0;
    QStringList values;
};
// Rows keep their texts' buffers from batch to batch: once the first batches have been read, a
// row's values are copied into buffers that already have room, without allocating.
struct Batch
{
    std::vector<Row> rows;
    int count = 0;

    void add(int number, const QStringList &values)
    {
        if (count == int(rows.size()))
            rows.emplace_back();
        Row &row = rows[size_t(count++)];
        row.number = number;
        row.values.resize(values.size());
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QString &value = values.at(i);
            if (value.isNull())
                row.values[i] = QString();
            else
                row.values[i].setUnicode(value.constData(), value.size());
        }
    }
};

// The batches between the reader and the caller.
class Handover
{
public:
    // Waits for room; false when the caller has stopped taking rows.
    bool put(Batch &&batch)
    {
        std::unique_lock lock(m_mutex);
        m_room.wait(lock, [this] { return m_stopped || int(m_batches.size()) < RowReadAhead::BatchesAhead; });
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
    bool take(Batch *batch)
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
    void giveBack(Batch &&batch)
    {
        batch.count = 0;
        const std::lock_guard lock(m_mutex);
        m_spare.push_back(std::move(batch));
    }
    Batch spare()
    {
        const std::lock_guard lock(m_mutex);
        if (m_spare.empty())
            return Batch();
        Batch batch = std::move(m_spare.back());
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
    std::deque<Batch> m_batches;
    std::vector<Batch> m_spare;
    std::atomic<bool> m_stopped = false;
    bool m_finished = false;
    std::exception_ptr m_failure;
};

} // namespace

void RowReadAhead::forEach(const ItemImporter::RowSource &source, const ItemImporter::RowVisitor &visit)
{
    Handover handover;
    std::thread reader([&] {
        std::exception_ptr failure;
        Batch batch;
        bool taking = true;
        try {
            source([&](int number, const QStringList &values) {
                batch.add(number, values);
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

    Batch batch;
    bool visiting = true;
    try {
        while (visiting && handover.take(&batch)) {
            for (int i = 0; i < batch.count && visiting; ++i) {
                const Row &row = batch.rows[size_t(i)];
                visiting = visit(row.number, row.values);
            }
            handover.giveBack(std::move(batch));
            batch = Batch();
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

ItemImporter::RowSource RowReadAhead::of(ItemImporter::RowSource source)
{
    return [source = std::move(source)](const ItemImporter::RowVisitor &visit) { forEach(source, visit); };
}
