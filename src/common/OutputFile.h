// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

class QSaveFile;

// A file written whole or not at all. What is written goes to a temporary file beside the target,
// which takes the target's place only when commit() finds every byte written; until then, and
// after any failure, a file already there stays exactly as it was. A target that is the
// program's own database or one of its companion files is refused (OutputGuard).
//
// Writes are gathered and passed on in large pieces; a failure keeps the system's reason (a full
// disk says so) for errorString() and the messages.
class OutputFile : public QIODevice
{
    Q_OBJECT

public:
    OutputFile(const QString &path, const QString &databasePath);
    // Drops the temporary file unless commit() succeeded.
    ~OutputFile() override;

    // Opens for writing (the mode is always WriteOnly). False, with error(), when the target is
    // refused or the temporary file cannot be made.
    bool open(OpenMode mode = WriteOnly) override;
    bool isSequential() const override { return true; }
    // Puts the written file in the target's place. False, with error(), when any write failed or
    // the file cannot be put in place; the target is then untouched.
    bool commit();
    // Gives the written text up: the target stays as it was.
    void cancel();

    // Writes the file whole through `write`, which gives false with its reason when it fails.
    // False with the message for the user; the target is then untouched.
    static bool writeWhole(const QString &path, const QString &databasePath,
                           const std::function<bool(QIODevice *, QString *)> &write, QString *error);

    // Whether a write failed.
    bool writeFailed() const { return m_failed; }
    QString error() const { return m_error; }
    // The message for a failure while writing: the reason, and that the target was not changed.
    QString writeError(const QString &reason) const;
    // The same for a failure that has nothing to do with the file (reading the data, say).
    QString abandoned(const QString &reason) const;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 length) override;

private:
    bool passOn();

    QString m_path;
    QString m_databasePath;
    std::unique_ptr<QSaveFile> m_file;
    QByteArray m_pending;
    bool m_existed = false;
    bool m_failed = false;
    QString m_error;
};
