// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct SysConfigRecord;

// The options that came after the options row: the automatic backups. They are kept by name in a
// table of their own ("OptionValues": Name, Value), created the first time one is saved, so a
// database made before them opens as it is and reads their defaults; a value that cannot be read
// (missing, or out of range) also reads as its default.
namespace OptionValues {

constexpr int MinBackupKeep = 1;
constexpr int MaxBackupKeep = 999;
constexpr int MaxBackupIntervalHours = 24 * 366;

inline const QString TableName = QStringLiteral("OptionValues");
// The table's CREATE statement, as the database keeps it, and its columns.
QString tableStatement();
QStringList columns();

// Fills the backup members of the record. Throws StoreError.
void read(const QSqlDatabase &db, SysConfigRecord &options);
// Stores the backup members of the record, creating the table when missing. Call it inside the
// transaction that writes the options row. Throws StoreError.
void write(const QSqlDatabase &db, const SysConfigRecord &options);

} // namespace OptionValues
