// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/engine/LaidOutPage.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

class QTemporaryFile;

// Laid-out pages kept in a temporary file in a compact binary form, so that a report of any length
// holds no more of its pages in memory than the one being read. Pages are added in order and read
// back by their index; where each page starts is kept in a second file, so nothing in memory grows
// with the number of pages. A picture that recurs (the same fitted bitmap on many pages) is written
// once. Both files are removed when the store goes.
class ReportPageFile
{
public:
    ReportPageFile();
    ~ReportPageFile();
    ReportPageFile(const ReportPageFile &) = delete;
    ReportPageFile &operator=(const ReportPageFile &) = delete;

    // Adds the page after the last. False, with error(), when the file cannot be written.
    bool append(const LaidOutPage &page);
    // The page at `index` (0-based) as it was added; nothing past the last page or when the file
    // cannot be read (error()).
    std::optional<LaidOutPage> read(int index);
    int count() const { return m_count; }
    QString error() const { return m_error; }
    // The bytes the pages take on disk.
    qint64 size() const { return m_end; }
    // Where the pages are stored (empty until the first page is added).
    QString fileName() const;

private:
    bool open();
    bool fail(const QString &reason);
    qint64 writePicture(const QImage &picture);
    QImage readPicture(qint64 offset);

    std::unique_ptr<QTemporaryFile> m_data;
    std::unique_ptr<QTemporaryFile> m_index;
    qint64 m_end = 0;
    int m_count = 0;
    // Recent pictures by their content, to where they were written; bounded.
    QHash<QByteArray, qint64> m_pictures;
    QString m_error;
};
