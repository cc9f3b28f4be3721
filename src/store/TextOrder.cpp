// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/TextOrder.h"

#include "store/Money.h"
#include "store/SqliteStatement.h"

#include <QCollator>
#include <QHash>
#include <algorithm>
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

QVector<qint64> sorted(QVector<std::pair<qint64, QString>> rows)
{
    // Each different text is ranked once (a column such as a collection name repeats one text
    // for many rows); the rows then sort by rank and key.
    QHash<QString, qsizetype> rankOf;
    std::vector<QString> texts;
    std::vector<std::pair<qsizetype, qint64>> ranked; // (text, key), the text's rank once known
    ranked.reserve(size_t(rows.size()));
    for (auto &[id, text] : rows) {
        auto found = rankOf.constFind(text);
        if (found == rankOf.cend()) {
            found = rankOf.insert(text, qsizetype(texts.size()));
            texts.push_back(std::move(text));
        }
        ranked.push_back({*found, id});
    }
    rows = {};
    rankOf.clear();
    // Texts that sort together share a rank. A single text needs no collator (whose first use
    // loads the language's collation rules).
    std::vector<qsizetype> rank(texts.size(), 0);
    if (texts.size() > 1) {
        struct Text {
            QCollatorSortKey key;
            qsizetype index;
        };
        std::vector<Text> order;
        order.reserve(texts.size());
        for (size_t i = 0; i < texts.size(); ++i)
            order.push_back({sortKey(texts[i]), qsizetype(i)});
        std::sort(order.begin(), order.end(),
                  [](const Text &a, const Text &b) { return a.key.compare(b.key) < 0; });
        for (size_t i = 0; i < order.size(); ++i)
            rank[size_t(order[i].index)] = i > 0 && order[i].key.compare(order[i - 1].key) == 0
                                               ? rank[size_t(order[i - 1].index)]
                                               : qsizetype(i);
    }
    texts = {};
    for (auto &entry : ranked)
        entry.first = rank[size_t(entry.first)];
    std::sort(ranked.begin(), ranked.end());
    QVector<qint64> keys;
    keys.reserve(qsizetype(ranked.size()));
    for (const auto &entry : ranked)
        keys.append(entry.second);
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
