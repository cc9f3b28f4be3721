// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/CsvWriter.h"
#include "store/FieldCatalogue.h"
#include "store/Money.h"
#include "store/ScopedTransaction.h"
#include "store/TDataModule1.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

// The comma-separated files and data folders the exchange benchmarks import and export.
namespace BenchCsvFiles {

inline const QString Collection = QStringLiteral("Bench");

inline QString pick(QRandomGenerator &random, const QStringList &choices)
{
    return choices.at(random.bounded(int(choices.size())));
}

// Values like a collector's: names and texts, a few dozen values per list field, amounts in the
// currency format (some above a thousand, so quoted, some negative), dates, yes/no, and notes that
// now and then hold commas, quotes and a line break.
inline QStringList itemValues(QRandomGenerator &random, int i, const QStringList &listChoices)
{
    QStringList values;
    values.append(QStringLiteral("Item %1 %2").arg(i).arg(pick(random, {"Mug", "Plate", "Figure, large", "Toy car"})));
    for (int n = 1; n < FieldCatalogue::FieldCount; ++n) {
        switch (FieldCatalogue::entryKind(n)) {
        case FieldCatalogue::EntryKind::Money: {
            const qint64 cents = qint64(random.bounded(250000)) - (random.bounded(20) == 0 ? 100000 : 0);
            values.append(Money::fromUnits(cents * 100).toCurrencyString());
            break;
        }
        case FieldCatalogue::EntryKind::CheckBox:
            values.append(random.bounded(2) ? QStringLiteral("True") : QStringLiteral("False"));
            break;
        case FieldCatalogue::EntryKind::DropDown:
            values.append(listChoices.at(random.bounded(int(listChoices.size()))) + QString::number(n));
            break;
        case FieldCatalogue::EntryKind::Measure:
            values.append(pick(random, FieldCatalogue::measureChoices(n)));
            break;
        case FieldCatalogue::EntryKind::Text:
            if (n == 8 || n == 9 || n >= 40)
                values.append(QStringLiteral("%1/%2/20%3")
                                  .arg(random.bounded(1, 13))
                                  .arg(random.bounded(1, 29))
                                  .arg(random.bounded(10, 25)));
            else
                values.append(QStringLiteral("%1 %2").arg(FieldCatalogue::column(n)).arg(random.bounded(100000)));
        }
    }
    QString notes = QStringLiteral("Bought at the fair, boxed; item %1").arg(i);
    if (random.bounded(10) == 0)
        notes += QStringLiteral("\r\nSigned \"J. Doe\" on the base.");
    values.append(notes);
    return values;
}

// A file of `count` items of 47 columns (the 46 fields and the notes, as the export writes them)
// under a heading line of the default labels. The reason when it cannot be written.
inline QString makeFile(const QString &path, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    CsvWriter writer(&file);
    QStringList heading;
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
        heading.append(FieldCatalogue::defaultLabel(n));
    heading.append(QStringLiteral("Notes"));
    writer.writeRecord(heading);
    QRandomGenerator random(7);
    QStringList listChoices;
    for (int i = 0; i < 40; ++i)
        listChoices.append(QStringLiteral("Choice %1 of ").arg(i));
    for (int i = 1; i <= count; ++i)
        writer.writeRecord(itemValues(random, i, listChoices));
    return writer.flush() ? QString() : writer.errorString();
}

// A data folder with an empty collection of the default field setup.
inline bool makeCollection(const QString &folder, QString *error)
{
    TDataModule1 dm(folder);
    if (!dm.open(error))
        return false;
    ScopedTransaction transaction(dm.database());
    dm.CollTypesTable->open();
    dm.CollTypesTable->insertRecord({Collection});
    dm.CollTypesTable->close();
    Table &setup = *dm.FieldSetupTable;
    setup.open();
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
        setup.insertRecord({QVariant(), Collection, n, FieldCatalogue::defaultLabel(n), FieldCatalogue::defaultLeft(n),
                            FieldCatalogue::defaultTop(n), true});
    setup.close();
    transaction.commit();
    return true;
}

// The standard benchmark file of `items` items from the shared generator, its list fields as
// `lists` says ("unique" or "few"; empty: the generator's default). Says why when it fails.
inline bool generate(const QString &generator, int items, const QString &file, const QString &lists = QString())
{
    QStringList arguments{QString::number(items), file};
    if (!lists.isEmpty())
        arguments += {QStringLiteral("--lists"), lists};
    const int status = QProcess::execute(generator, arguments);
    if (status != 0)
        std::fprintf(stderr, "%s could not write %s\n", qPrintable(generator), qPrintable(file));
    return status == 0;
}

// A data folder whose collection holds the standard file's items, imported by curiodex-cli.
inline bool makeImportedCollection(const QString &generator, const QString &cli, int items, const QString &lists,
                                   const QString &file, const QString &folder)
{
    QString error;
    if (!generate(generator, items, file, lists))
        return false;
    if (!makeCollection(folder, &error) ||
        QProcess::execute(cli, {QStringLiteral("--data-dir"), folder, QStringLiteral("import"), Collection, file}) != 0) {
        std::fprintf(stderr, "could not make the collection of %d items: %s\n", items, qPrintable(error));
        return false;
    }
    return true;
}

// The sqlite3 shell's path; "" (and a message) when it or curiodex-cli at `cli` is missing.
inline QString findShell(const QString &cli)
{
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (!sqlite.isEmpty() && QFileInfo(cli).isExecutable())
        return sqlite;
    std::fprintf(stderr, "Needs the sqlite3 shell and %s.\n", qPrintable(cli));
    return {};
}

// With `keep`, the folder stays after the run and its name is printed.
inline void keepFolder(QTemporaryDir &dir, bool keep)
{
    dir.setAutoRemove(!keep);
    if (keep)
        std::printf("files in %s\n", qPrintable(dir.path()));
}

} // namespace BenchCsvFiles
