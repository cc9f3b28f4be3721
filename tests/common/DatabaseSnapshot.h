// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

// The whole content of a database as sorted lines of text: every schema entry, and every row of
// every table with each value's type kept apart (NULL, integer, text, bytes), so that two
// snapshots are equal only when nothing stored was added, lost or changed.
namespace DatabaseSnapshot {

inline QString valueText(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    if (value.typeId() == QMetaType::QByteArray)
        return QStringLiteral("x'") + QString::fromLatin1(value.toByteArray().toHex()) + u'\'';
    return QString::fromLatin1(value.typeName()) + u':' + value.toString();
}

// The rows a query gives, one line each, headed by the label.
inline QStringList rows(const QSqlDatabase &db, const QString &select, const QString &label)
{
    QStringList lines;
    QSqlQuery q(db);
    q.exec(select);
    while (q.next()) {
        QString line = label;
        for (int i = 0; i < q.record().count(); ++i)
            line += u'|' + valueText(q.value(i));
        lines.append(line);
    }
    return lines;
}

inline QStringList of(const QSqlDatabase &db)
{
    QStringList lines;
    QStringList tables;
    QSqlQuery schema(db);
    schema.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    while (schema.next()) {
        lines.append(QStringLiteral("schema|%1|%2|%3")
                         .arg(schema.value(0).toString(), schema.value(1).toString(), schema.value(2).toString()));
        if (schema.value(0).toString() == u"table" && !schema.value(1).toString().startsWith(u"sqlite_"))
            tables.append(schema.value(1).toString());
    }
    for (const QString &table : tables)
        lines += rows(db, QStringLiteral("SELECT * FROM \"%1\"").arg(table), table);
    lines.sort();
    return lines;
}

} // namespace DatabaseSnapshot
