// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExchangeFixture.h"
#include "common/TextHelpers.h"
#include "exchange/CsvImportRows.h"
#include "exchange/CsvReader.h"
#include "exchange/ItemExporter.h"
#include "exchange/LabelMatcher.h"
#include "store/MoneyParser.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

using namespace ExchangeFixture;

// Export, then import into an empty collection, gives back every item with every field and its
// notes, whatever the values hold; the file is read the same by CSV readers that are not ours.
class TestExportImportRoundTrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void everyValueComesBack_data();
    void everyValueComesBack();
};

namespace {

using Records = QList<QStringList>;

// These are the two collections: items are written from Source, and the export is imported into
// Copy.
const QString Source = QStringLiteral("Source");
const QString Copy = QStringLiteral("Copy");

// Each piece stresses the CSV or money handling: commas, single and doubled quotes, blanks, a tab,
// a backslash, non-ASCII text, a character outside the Basic Multilingual Plane, and text that
// looks like an amount or a check box value.
const QStringList Pieces = {
    QStringLiteral("a"),    QStringLiteral("Mug"),  QStringLiteral("Zoë"),   QStringLiteral("straße"),
    QStringLiteral("中文"), QStringLiteral("😀"),    QStringLiteral(" "),     QStringLiteral("  "),
    QStringLiteral("\t"),   QStringLiteral(","),    QStringLiteral(", "),    QStringLiteral("\""),
    QStringLiteral("\"\""), QStringLiteral("'"),    QStringLiteral("-5.25"), QStringLiteral("$1,234.50"),
    QStringLiteral("True"), QStringLiteral("x=1;"), QStringLiteral("\\"),    QStringLiteral("ß"),
};
// Line breaks of all three kinds go only into notes, where text() is called with lineBreaks set.
const QStringList LineBreaks = {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")};

// Pieces up to the field's length, so the value fits as the item form would have taken it.
QString text(QRandomGenerator &random, int most, bool lineBreaks = false)
{
    QString value;
    // From zero to five pieces, so empty values are generated too.
    const int count = random.bounded(6);
    for (int i = 0; i < count; ++i) {
        // With lineBreaks set, about one piece in four is a line break.
        const QString piece = lineBreaks && random.bounded(4) == 0 ? LineBreaks.at(random.bounded(3))
                                                                   : Pieces.at(random.bounded(int(Pieces.size())));
        // Sizes count UTF-16 units, so the emoji counts as two. For example, with most = 3 and
        // value "a", "Mug" would reach 4, so the loop stops and returns "a".
        if (value.size() + piece.size() > most)
            break;
        value += piece;
    }
    return value;
}

// Case 2 goes up to 922336 × 10^12 + 9999 units, and its random remainder also fills the low
// digits. The default branch covers cases 4 and 5, a third of the draws.
QString amount(QRandomGenerator &random)
{
    switch (random.bounded(6)) {
    case 0:
        return QStringLiteral("0");
    case 1: // tiny
        return Money::fromUnits(random.bounded(1, 100) * (random.bounded(2) ? 1 : -1)).toPlainString();
    case 2: // large
        return Money::fromUnits(qint64(random.bounded(1, 922337)) * Q_INT64_C(1000000000000) + random.bounded(10000))
            .toPlainString();
    case 3: // whole cents, either sign
        return Money::fromUnits(qint64(random.bounded(-99999999, 99999999)) * 100).toPlainString();
    default: // anything with four decimals
        return Money::fromUnits(qint64(random.bounded(-999999999, 999999999)) * 7).toPlainString();
    }
}

QVariantMap randomItem(QRandomGenerator &random)
{
    QVariantMap item;
    QString name = text(random, 40);
    // text() can return an empty string, so a numbered fallback gives every item a nonempty name.
    if (name.isEmpty())
        name = QStringLiteral("Item %1").arg(random.bounded(1000));
    item.insert(QStringLiteral("Name"), name);
    // The loop starts at 1 because the name was inserted above. Each other field gets a value of
    // its entry kind, sized by its maximum length.
    for (int n = 1; n < FieldCatalogue::FieldCount; ++n) {
        const QString column = FieldCatalogue::column(n);
        switch (FieldCatalogue::entryKind(n)) {
        case FieldCatalogue::EntryKind::Money:
            item.insert(column, amount(random));
            break;
        case FieldCatalogue::EntryKind::CheckBox:
            item.insert(column, random.bounded(2) ? QStringLiteral("True") : QStringLiteral("False"));
            break;
        default:
            item.insert(column, text(random, FieldCatalogue::maxLength(n)));
        }
    }
    // Two runs of up to 400 units each, both with line breaks, so notes can hold every line break
    // kind and also run longer than one call allows.
    item.insert(QStringLiteral("Notes"), text(random, 400, true) + text(random, 400, true));
    return item;
}

// A reader of RFC 4180 written for this test alone: quoted values with doubled quotes and line
// breaks, records ended by CR LF.
Records readRfc4180(const QString &text)
{
    // A final record not followed by CR LF is never appended. The record count check therefore
    // also requires the export to end every record, the last one included, with CR LF.
    Records records;
    QStringList record;
    QString value;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes, a doubled quote stands for one quote character, and a single quote
            // closes the value.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                value += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                value += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            record.append(value);
            value.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            record.append(value);
            records.append(record);
            record.clear();
            value.clear();
            ++i;
        } else {
            value += c;
        }
    }
    return records;
}

// The same file read by Python's csv module, when Python is there.
std::optional<Records> readWithPython(const QByteArray &bytes)
{
    // A missing python3 means no second reader, not a failure.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(python, {QStringLiteral("-c"),
                           QStringLiteral("import csv, io, json, sys\n"
                                          "text = io.TextIOWrapper(sys.stdin.buffer, encoding='utf-8', newline='')\n"
                                          "json.dump(list(csv.reader(text)), sys.stdout)\n")});
    if (!process.waitForStarted())
        return std::nullopt;
    process.write(bytes);
    process.closeWriteChannel();
    // A failure comes back as a one-value record holding the error text. That makes the comparison
    // fail and show the message, instead of being skipped like a missing Python.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return Records{{QStringLiteral("python failed: ") + QString::fromUtf8(process.readAllStandardError())}};
    Records records;
    for (const QJsonValue &record : QJsonDocument::fromJson(process.readAllStandardOutput()).array()) {
        QStringList values;
        for (const QJsonValue &value : record.toArray())
            values.append(value.toString());
        records.append(values);
    }
    return records;
}

// The labels hold a comma, quotes and a non-ASCII letter, so the heading line needs quoting. They
// are set in both collections so that the import can match the heading to Copy's labels.
void giveLabels(TDataModule1 &dm, const QString &collection)
{
    QSqlQuery q(dm.database());
    q.prepare(QStringLiteral("UPDATE FieldSetup SET DataFieldLabel = ? WHERE Collection = ? AND DataFieldNumber = ?"));
    for (const auto &[n, label] :
         {std::pair{21, QStringLiteral("Size, cm")}, std::pair{22, QStringLiteral("Say \"hi\"")},
          std::pair{23, QStringLiteral("Crème")}}) {
        q.addBindValue(label);
        q.addBindValue(collection);
        q.addBindValue(n);
        q.exec();
    }
}

} // namespace

void TestExportImportRoundTrip::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestExportImportRoundTrip::everyValueComesBack_data()
{
    QTest::addColumn<bool>("onePass");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("checking pass, then writing pass") << false << 11u;
    QTest::newRow("checked while written") << true << 12u;
}

void TestExportImportRoundTrip::everyValueComesBack()
{
    QFETCH(bool, onePass);
    QFETCH(quint32, seed);

    TestDatabase db;
    db.addCollection(Source);
    db.addCollection(Copy);
    giveLabels(db.dm(), Source);
    giveLabels(db.dm(), Copy);
    QRandomGenerator random(seed);
    QList<QVariantMap> originals;
    {
        // The 300 inserts run in one transaction, committed before it leaves scope.
        ScopedTransaction transaction(db.dm().database());
        for (int i = 0; i < 300; ++i) {
            originals.append(randomItem(random));
            db.addItem(Source, originals.back());
        }
        transaction.commit();
    }

    // Out...
    const EntryCatalogue exportCatalogue = EntryCatalogue::load(db.dm(), Source, EntryCatalogue::Use::Export);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ItemExporter exporter(db.dm(), Source);
    exporter.setColumns(ItemExporter::allColumns(exportCatalogue.entries()));
    const ExportResult exported = exporter.write(&buffer);
    QVERIFY2(exported.ok, qPrintable(exported.error));
    QCOMPARE(exported.rowsWritten, originals.size());

    // ...read by readers that are not ours...
    const QList<QVariantMap> stored = items(db.dm(), Source);
    // The first expected record is the heading, the export entries themselves. Data values follow
    // in the order of the item columns without Collection, which the comparison takes as the
    // export's column order.
    Records expected{exportCatalogue.entries()};
    QStringList columns = itemColumns();
    columns.removeAll(QStringLiteral("Collection"));
    for (const QVariantMap &item : stored) {
        QStringList values;
        for (const QString &column : columns)
            values.append(item.value(column).toString());
        expected.append(values);
    }
    // QCOMPARE inside the lambda returns from the lambda alone, which is why currentTestFailed()
    // is checked after each call.
    auto sameAsStored = [&](const Records &records) {
        QCOMPARE(records.size(), expected.size());
        QCOMPARE(records.front(), expected.front());
        for (int r = 1; r < records.size(); ++r) {
            QCOMPARE(records.at(r).size(), columns.size());
            for (int k = 0; k < columns.size(); ++k) {
                const QString &written = records.at(r).at(k);
                const QString &value = expected.at(r).at(k);
                if (!FieldCatalogue::isMoneyColumn(columns.at(k))) {
                    QCOMPARE(written, value);
                    continue;
                }
                // Money as the currency text of the amount or, where that would lose a part, plain.
                const Money money = Money::fromText(value).value();
                QVERIFY2(written == money.toCurrencyString() || written == money.toPlainString(), qPrintable(written));
                QCOMPARE(MoneyParser().amount(written), std::optional<Money>(money));
            }
        }
    };
    sameAsStored(readRfc4180(QString::fromUtf8(buffer.data())));
    if (QTest::currentTestFailed())
        return;
    if (const std::optional<Records> python = readWithPython(buffer.data()))
        sameAsStored(*python);
    else
        qInfo("python3 is not at hand: the file was read by the test's own reader only");
    if (QTest::currentTestFailed())
        return;

    // ...and back in, by the heading line.
    CsvReader reader;
    QVERIFY(reader.setData(buffer.data()));
    CsvImportRows rows(reader, 0, 0);
    QStringList heading;
    // Returning false after the first row collects only the heading.
    rows.forEach([&heading](int, const QStringList &values) {
        heading = values;
        return false;
    });
    const EntryCatalogue importCatalogue = EntryCatalogue::load(db.dm(), Copy, EntryCatalogue::Use::Import);
    // Every heading text must map to a catalogue position, or the import below can't be set up.
    const std::optional<QList<int>> positions = LabelMatcher(importCatalogue).positions(heading);
    QVERIFY(positions);
    QList<ImportColumn> importColumns;
    for (int position : *positions)
        importColumns.append({u' ' + importCatalogue.entry(position), position});
    // One row is skipped, so the heading is not imported as an item.
    CsvImportRows dataRows(reader, 1, 0);
    ItemImporter importer(db.dm(), Copy);
    importer.setColumns(importColumns);
    // The data rows choose between the two import paths: checkAndWrite checks rows as they are
    // written, while run makes a checking pass and then a writing pass.
    const ImportResult imported = onePass ? importer.checkAndWrite(dataRows.source()) : importer.run(dataRows.source());
    QVERIFY2(imported.ok, qPrintable(imported.error));
    QCOMPARE(imported.rowsWritten, originals.size());

    const QList<QVariantMap> copies = items(db.dm(), Copy);
    QCOMPARE(copies.size(), stored.size());
    // Copies and stored items are matched by index, which relies on items() returning both
    // collections in insertion order.
    for (int i = 0; i < copies.size(); ++i) {
        for (const QString &column : columns)
            QCOMPARE(copies.at(i).value(column).toString(), stored.at(i).value(column).toString());
        // What was stored is what was generated.
        for (const QString &column : columns) {
            const QString original = originals.at(i).value(column).toString();
            const QString copy = copies.at(i).value(column).toString();
            // Money is compared as amounts, because the stored text may differ from the generated
            // text in form while holding the same value.
            if (FieldCatalogue::isMoneyColumn(column))
                QCOMPARE(Money::fromText(copy), Money::fromText(original));
            else
                QCOMPARE(copy, original);
        }
    }
}

QTEST_GUILESS_MAIN(TestExportImportRoundTrip)
#include "TestExportImportRoundTrip.moc"
