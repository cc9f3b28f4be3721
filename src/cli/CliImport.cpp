// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliImport.h"

#include "cli/CliProgress.h"
#include "exchange/CsvReader.h"
#include "exchange/LabelMatcher.h"

#include <atomic>

// The row reader made here skips nothing and serves only to fill the member; prepare() replaces it
// with the skips asked for, so run() is meant to follow a successful prepare().
CliImport::CliImport(TDataModule1 &dm, const QString &collection, CsvReader &reader, const QString &shownPath)
    : m_dm(dm)
    , m_collection(collection)
    , m_shownPath(shownPath)
    , m_catalogue(EntryCatalogue::load(dm, collection, EntryCatalogue::Use::Import))
    , m_rows(reader, 0, 0)
    , m_reader(reader)
{
}

bool CliImport::prepare(int skipFirst, int skipLast, bool hasLabels, const QStringList &labels)
{
    // Replaced as a whole so that the skip counts hold both for the heading read below and for
    // every reading run() makes later.
    m_rows = CsvImportRows(m_reader, skipFirst, skipLast);
    // With labels given, the first row is data; without them it is the heading, which run() passes
    // over as row 1.
    m_hasHeading = !hasLabels;
    if (hasLabels)
        return setColumns(labels, QStringLiteral("--fields"));

    QStringList heading;
    // The visitor keeps the values of the row it is handed and returns false, so the heading is
    // the first row left after the skips.
    m_rows.forEach([&heading](int, const QStringList &values) {
        heading = values;
        return false;
    });
    // An empty file, or one whose rows are all skipped, leaves the heading empty.
    if (heading.isEmpty()) {
        m_error = QStringLiteral("%1 has no heading line naming the fields of its columns.").arg(m_shownPath);
        return false;
    }
    return setColumns(heading, QStringLiteral("The heading of %1").arg(m_shownPath));
}

bool CliImport::setColumns(const QStringList &labels, const QString &source)
{
    // A single blank label counts as none; for example, an empty --fields read as one CSV record
    // gives one empty value.
    if (labels.isEmpty() || (labels.size() == 1 && labels.front().trimmed().isEmpty())) {
        m_error = QStringLiteral("%1 names no field.").arg(source);
        return false;
    }
    QString unknown;
    // On failure `unknown` holds the label that matched no field, so the message can quote it.
    const std::optional<QList<int>> positions = LabelMatcher(m_catalogue).positions(labels, &unknown);
    if (!positions) {
        m_error = QStringLiteral("%1 names a field \"%2\" that the collection %3 does not have.")
                      .arg(source, unknown, m_collection);
        return false;
    }
    m_columns.clear();
    for (int position : *positions)
        m_columns.append({u' ' + m_catalogue.entry(position), position});
    // Catalogue position 0 is the Name field, so a set of labels that all match is still refused
    // when none of them is Name.
    if (!positions->contains(0)) {
        m_error = QStringLiteral("%1 names no column for the Name field (labelled \"%2\"), which every item needs.")
                      .arg(source, m_catalogue.nameLabel());
        return false;
    }
    return true;
}

bool CliImport::run()
{
    int longRows = 0;
    const bool hasHeading = m_hasHeading;
    const qsizetype columnCount = m_columns.size();
    ItemImporter importer(m_dm, m_collection);
    importer.setColumns(m_columns);
    const qint64 size = m_reader.size();
    importer.setSourceBytes(size);
    // The rows are read on a thread of their own while they are written: how far the reading
    // stands is told to the writing through `percent`.
    std::atomic<int> percent = 0;
    // The importer may call this more than once; each call starts over, so the long-row count and
    // the alterations come from the latest reading only.
    auto source = [&](const ItemImporter::RowVisitor &visit) {
        longRows = 0;
        m_alterations = ImportAlterations();
        m_rows.forEach([&](int row, const QStringList &values) {
            // For example, 2,500 bytes read of 10,000 gives 25; a source of unknown or zero size
            // always shows 100.
            percent.store(size > 0 ? int(m_reader.bytesRead() * 100 / size) : 100, std::memory_order_relaxed);
            if (hasHeading && row == 1)
                return true;
            if (values.size() > columnCount)
                ++longRows;
            // With a heading, file row 2 becomes item row 1, so the numbers given to the importer
            // count data rows only.
            const int number = hasHeading ? row - 1 : row;
            importer.findAlterations(number, values, &m_alterations);
            return visit(number, values);
        });
    };

    CliProgress progress;
    importer.setProgress([&progress, &percent](ItemImporter::Pass, int row) {
        if (progress.due())
            progress.show(
                QStringLiteral("Importing row %1 (%2%)").arg(row).arg(percent.load(std::memory_order_relaxed)));
    });
    // One reading of the file checks and writes; a row that fails its check, or a quote left open
    // at the end, takes everything back.
    // What was altered is told before anything is written; --strict refuses it.
    bool told = false;
    // The check runs after the reading. A non-empty return stops the import with that text, and a
    // reading problem wins over the alterations.
    const ImportResult result = importer.checkAndWrite(source, [this, &told] {
        const QString problem = m_rows.readingProblem(m_shownPath);
        if (!problem.isEmpty())
            return problem;
        told = true;
        m_notes.append(m_alterations.summary());
        if (m_strict && !m_alterations.isEmpty())
            return QStringLiteral("%1 holds values the import would alter; with --strict nothing has been imported.")
                .arg(m_shownPath);
        return QString();
    });
    progress.finish();
    // When the check never got as far as the summary, any notes gathered before it are dropped.
    if (!told)
        m_notes.clear();
    if (longRows > 0)
        m_notes.append(QStringLiteral("%1 rows of %2 hold more values than there are columns; the values past the "
                                      "last column have been left out.")
                           .arg(longRows)
                           .arg(m_shownPath));
    // Taken even on failure, so the caller can see how far the writing got.
    m_rowsWritten = result.rowsWritten;
    if (!result.ok)
        m_error = result.error;
    return result.ok;
}

QStringList CliImport::takeNotes()
{
    QStringList notes;
    // The swap leaves m_notes empty, so the next call returns only newer notes.
    notes.swap(m_notes);
    return notes;
}
