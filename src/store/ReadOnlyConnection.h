// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A connection of its own to a database file that can only read it: the file is opened read-only,
// the connection refuses to write, and statements that do anything but read are refused when they
// are prepared. It is closed and removed when it goes.
class ReadOnlyConnection
{
public:
    enum class Verdict {
        Reads,         // one statement that only reads
        Writes,        // a statement that would change something (data, schema, settings, other files)
        MoreThanOne,   // more than one statement
        Invalid,       // not a statement the database understands
        CallsFunction, // it calls a function that reading does not need (reason: its name)
        ReadsSettings  // it reads the database's settings, a pragma (reason: which)
    };

    // What the guard of the connection saw of the statement being prepared.
    struct Guard
    {
        Verdict refusal = Verdict::Reads; // Reads: nothing turned down
        QString name;                     // the function or pragma turned down
        bool inSelect = false;
        bool tableFunction = false;           // a table-valued function is being set up
        const QSet<QString> *tables = nullptr; // the schema's tables and views, in lower case
    };

    explicit ReadOnlyConnection(const QString &databasePath);
    ~ReadOnlyConnection();
    ReadOnlyConnection(const ReadOnlyConnection &) = delete;
    ReadOnlyConnection &operator=(const ReadOnlyConnection &) = delete;

    // False, with the database's reason, when the file cannot be opened.
    bool open(QString *error);
    QSqlDatabase database() const;

    // Judges a statement without running it. For an invalid one `reason` has the database's text,
    // for a refused function or pragma its name; for one that reads, `columns` has the names of its
    // result columns. Statements may call only the functions of reading: SQLite's own scalar
    // functions for text and numbers and its aggregate, window and date functions.
    Verdict examine(const QString &sql, QString *reason = nullptr, QStringList *columns = nullptr);

private:
    QString m_path;
    QString m_name;
    Guard m_guard; // filled by the guard while a statement is prepared
    QSet<QString> m_tables;
};
