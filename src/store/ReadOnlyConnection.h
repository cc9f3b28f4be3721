#pragma once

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
        Reads,       // one statement that only reads
        Writes,      // a statement that would change something (data, schema, settings, other files)
        MoreThanOne, // more than one statement
        Invalid      // not a statement the database understands
    };

    explicit ReadOnlyConnection(const QString &databasePath);
    ~ReadOnlyConnection();
    ReadOnlyConnection(const ReadOnlyConnection &) = delete;
    ReadOnlyConnection &operator=(const ReadOnlyConnection &) = delete;

    // False, with the database's reason, when the file cannot be opened.
    bool open(QString *error);
    QSqlDatabase database() const;

    // Judges a statement without running it. For an invalid one `reason` has the database's text;
    // for one that reads, `columns` has the names of its result columns.
    Verdict examine(const QString &sql, QString *reason = nullptr, QStringList *columns = nullptr);

private:
    QString m_path;
    QString m_name;
    bool m_refused = false; // set by the guard when it turns down a part of a statement
};
