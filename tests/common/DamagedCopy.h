// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/DatabaseBackup.h"
#include "store/ScopedTransaction.h"
#include "store/TDataModule1.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

// Standalone database files for the tests of checks and restore: a sound copy of the data
// module's database, and a copy with pages overwritten.
namespace DamagedCopy {

// Adds enough items to the collection that the items fill many pages.
inline void fill(TDataModule1 &dm, const QString &collection, int count = 300)
{
    ScopedTransaction transaction(dm.database());
    QSqlQuery q(dm.database());
    q.prepare(QStringLiteral("INSERT INTO Collection (Name, Collection, Notes) VALUES (?, ?, ?)"));
    for (int i = 0; i < count; ++i) {
        q.addBindValue(QStringLiteral("Item %1").arg(i));
        q.addBindValue(collection);
        q.addBindValue(QString(200, QChar(u'a' + i % 26)));
        q.exec();
    }
    transaction.commit();
}

inline bool soundCopy(TDataModule1 &dm, const QString &path)
{
    QString error;
    return DatabaseBackup(dm).toFile(path, &error);
}

// Runs statements, each ending a line, on a database file on a connection of its own.
inline bool alter(const QString &path, const QString &statements)
{
    bool done = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("alter"));
        db.setDatabaseName(path);
        done = db.open();
        QSqlQuery q(db);
        for (const QString &statement : statements.split(u'\n'))
            if (done && !q.exec(statement)) {
                qWarning("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
                done = false;
            }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("alter"));
    return done;
}

// A copy whose pages after the first few are overwritten.
inline bool damagedCopy(TDataModule1 &dm, const QString &path)
{
    if (!soundCopy(dm, path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || file.size() < 16 * 4096)
        return false;
    file.seek(4 * 4096 + 100);
    file.write(QByteArray(8 * 4096, '\x5a'));
    return true;
}

} // namespace DamagedCopy
