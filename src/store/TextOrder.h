// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCollatorSortKey>
#include <QString>
#include <QStringView>
#include <QVector>
#include <utility>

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

// The keys sorted by their texts (rising), keys breaking ties.
QVector<qint64> sorted(QVector<std::pair<qint64, QString>> rows);

// Registers the collation on a connection; false when SQLite refuses it.
bool install(sqlite3 *db);
bool install(const QSqlDatabase &db);

} // namespace TextOrder
