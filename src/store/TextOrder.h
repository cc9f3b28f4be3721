// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCollatorSortKey>
#include <QString>
#include <QStringView>
#include <QVector>
#include <memory>
#include <utility>
#include <vector>

class QSqlDatabase;
struct sqlite3;

// The one order in which the program sorts texts: the browse grid, the item form's navigator and
// the reports all use it, so they agree. Texts sort as a reader of the user's language expects
// (accented letters with their base letter, digits before letters, letter case ignored), by the
// collation rules of the currency locale. SQL reaches it as the collation named below, which every
// connection of the program registers; no index or view is ever built on it, so the database
// stays readable by tools that lack it.
namespace TextOrder {

inline constexpr char CollationName[] = "LOCALE";

// Below zero when a sorts before b, zero when they sort together, above zero otherwise.
int compare(QStringView a, QStringView b);
// A key whose byte order is the order of compare(): fast to compare many times.
QCollatorSortKey sortKey(const QString &text);

// Gathers keys with their texts, as a query steps through its rows, and gives the keys sorted by
// their texts (rising), keys breaking ties. Each different text is kept once, packed into large
// blocks, and ranked once: sorting a whole collection takes a fraction of the memory that a string
// per row would, and a column that repeats a few texts costs a few sort keys.
class Sorter
{
public:
    Sorter() = default;
    Sorter(const Sorter &) = delete;
    Sorter &operator=(const Sorter &) = delete;

    void add(qint64 key, QStringView text);
    // The keys in order; the sorter is empty afterwards.
    QVector<qint64> keys();

private:
    QStringView keep(QStringView text);
    void rehash(size_t slots);

    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    char16_t *m_free = nullptr; // where the current block's unused part starts
    qsizetype m_blockLeft = 0;
    std::vector<QStringView> m_texts;              // the different texts, in the blocks
    std::vector<qint32> m_slots;                   // open addressing: a text's index + 1, or 0
    std::vector<std::pair<qsizetype, qint64>> m_rows; // (the text's index, later its rank; the key)
};

// Registers the collation on a connection; false when SQLite refuses it.
bool install(sqlite3 *db);
bool install(const QSqlDatabase &db);

} // namespace TextOrder
