// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/TextOrder.h"

#include "store/Money.h"
#include "store/SqliteStatement.h"

#include <QCollator>
#include <QHash>
#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstring>
#include <vector>
#include <sqlite3.h>

namespace TextOrder {

namespace {

// A collator per thread (a collator is not safe to share), made for the locale in use when the
// thread first sorts.
QCollator &collator()
{
    thread_local QCollator instance = [] {
        QCollator c(Money::currencyLocale());
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        c.setIgnorePunctuation(false);
        return c;
    }();
    return instance;
}

int collate(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    // Texts equal byte for byte need no collator.
    if (lengthA == lengthB && std::memcmp(a, b, size_t(lengthA)) == 0)
        return 0;
    return compare(QString::fromUtf8(static_cast<const char *>(a), lengthA),
                   QString::fromUtf8(static_cast<const char *>(b), lengthB));
}

} // namespace

int compare(QStringView a, QStringView b)
{
    return collator().compare(a, b);
}

QCollatorSortKey sortKey(const QString &text)
{
    return collator().sortKey(text);
}

namespace {

constexpr qsizetype BlockChars = 32 * 1024; // the texts' store grows by blocks of this many characters
// A sort of at least this many rows hands the memory it freed back to the system.
constexpr size_t LargeSortRows = 10000;

size_t hashOf(QStringView text)
{
    return qHash(text, 0);
}

} // namespace

QStringView Sorter::keep(QStringView text)
{
    if (text.isEmpty())
        return {};
    if (text.size() > m_blockLeft) {
        if (text.size() > BlockChars / 4) {
            // A long text has a block of its own; the current block stays current.
            m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(text.size())));
            std::copy_n(text.utf16(), text.size(), m_blocks.back().get());
            return QStringView(m_blocks.back().get(), text.size());
        }
        m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(BlockChars)));
        m_free = m_blocks.back().get();
        m_blockLeft = BlockChars;
    }
    const QStringView kept(m_free, text.size());
    std::copy_n(text.utf16(), text.size(), m_free);
    m_free += text.size();
    m_blockLeft -= text.size();
    return kept;
}

void Sorter::rehash(size_t slots)
{
    m_slots.assign(slots, 0);
    const size_t mask = slots - 1;
    for (size_t i = 0; i < m_texts.size(); ++i) {
        size_t at = hashOf(m_texts[i]) & mask;
        while (m_slots[at] != 0)
            at = (at + 1) & mask;
        m_slots[at] = qint32(i + 1);
    }
}

void Sorter::add(qint64 key, QStringView text)
{
    // At most half the slots are taken, so a search ends at an empty one soon.
    if ((m_texts.size() + 1) * 2 > m_slots.size())
        rehash(std::max<size_t>(64, m_slots.size() * 2));
    const size_t mask = m_slots.size() - 1;
    size_t at = hashOf(text) & mask;
    for (; m_slots[at] != 0; at = (at + 1) & mask) {
        const qsizetype index = m_slots[at] - 1;
        if (m_texts[size_t(index)] == text) {
            m_rows.push_back({index, key});
            return;
        }
    }
    m_slots[at] = qint32(m_texts.size() + 1);
    m_rows.push_back({qsizetype(m_texts.size()), key});
    m_texts.push_back(keep(text));
}

QVector<qint64> Sorter::keys()
{
    m_slots = {};
    // Texts that sort together share a rank. A single text needs no collator (whose first use
    // loads the language's collation rules).
    std::vector<qsizetype> rank(m_texts.size(), 0);
    if (m_texts.size() > 1) {
        struct Text {
            QCollatorSortKey key;
            qsizetype index;
        };
        std::vector<Text> order;
        order.reserve(m_texts.size());
        for (size_t i = 0; i < m_texts.size(); ++i)
            order.push_back({sortKey(m_texts[i].toString()), qsizetype(i)});
        std::sort(order.begin(), order.end(),
                  [](const Text &a, const Text &b) { return a.key.compare(b.key) < 0; });
        for (size_t i = 0; i < order.size(); ++i)
            rank[size_t(order[i].index)] = i > 0 && order[i].key.compare(order[i - 1].key) == 0
                                               ? rank[size_t(order[i - 1].index)]
                                               : qsizetype(i);
    }
    m_texts = {};
    m_blocks.clear();
    m_free = nullptr;
    m_blockLeft = 0;
    std::vector<std::pair<qsizetype, qint64>> rows = std::move(m_rows);
    m_rows = {};
    for (auto &entry : rows)
        entry.first = rank[size_t(entry.first)];
    rank = {};
    std::sort(rows.begin(), rows.end());
    QVector<qint64> keys;
    keys.reserve(qsizetype(rows.size()));
    for (const auto &entry : rows)
        keys.append(entry.second);
#ifdef __GLIBC__
    if (rows.size() >= LargeSortRows) {
        // The texts, their sort keys and the table were many small blocks, now free, that the
        // allocator would otherwise keep: some 10 MB for a collection of 100,000 items.
        rows = {};
        malloc_trim(0);
    }
#endif
    return keys;
}

bool install(sqlite3 *db)
{
    return db && sqlite3_create_collation_v2(db, CollationName, SQLITE_UTF8, nullptr, collate, nullptr) == SQLITE_OK;
}

bool install(const QSqlDatabase &db)
{
    return install(SqliteStatement::handle(db));
}

} // namespace TextOrder
