// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExchangeFixture.h"
#include "RecordingStatusSink.h"
#include "common/FailDevice.h"
#include "common/FileSizeLimit.h"
#include "exchange/ItemExporter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTest>

using namespace ExchangeFixture;

// Each test fills a fresh TestDatabase and exports one collection's items as CSV through
// ItemExporter. It then checks the bytes, the ExportResult and what stays on disk or in the
// database.
class TestItemExporter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void writtenBytes_data();
    void writtenBytes();
    void collectionWithoutItems();
    void onlyTheCollectionsItemsInTableOrder();
    void statusEveryTenthItem();
    void everyFieldByDefault();
    void writeFailureKeepsLinesBefore();
    void unknownEntryRefused();
    void fileWrittenWhole();
    void failedFileKeepsTheOldFile();
    void databaseNeverWritten_data();
    void databaseNeverWritten();
};

namespace {

// The collection every test exports.
const QString Mugs = QStringLiteral("Mugs");

// Looks up each label in the collection's export catalogue for its position and writes the items
// in those columns to a memory buffer, returning the bytes. The columns keep the labels' order,
// and the result is copied out only when asked for.
QByteArray exportBytes(TestDatabase &db, const QStringList &labels, ExportResult *result = nullptr)
{
    const EntryCatalogue catalogue = EntryCatalogue::load(db.dm(), Mugs, EntryCatalogue::Use::Export);
    QList<ExportColumn> columns;
    for (const QString &label : labels)
        columns.append({label, catalogue.find(label)});
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ItemExporter exporter(db.dm(), Mugs);
    exporter.setColumns(columns);
    const ExportResult r = exporter.write(&buffer);
    if (result)
        *result = r;
    return buffer.data();
}

} // namespace

void TestItemExporter::initTestCase()
{
    // Amounts are written in the US English currency format, which the expected bytes spell out.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestItemExporter::writtenBytes_data()
{
    // Each row gives the labels to export, the items as maps from column to stored text, and the
    // exact bytes expected, with lines ending in CR LF.
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<QVariantMap>>("items");
    QTest::addColumn<QByteArray>("expected");

    // An amount with a comma is quoted and a negative one goes in parentheses. An item with no
    // values writes $0.00 for each amount and False for Limited Edition.
    const QStringList money{"Name", "Retail Price", "Purchase Price", "Money1", "Limited Edition"};
    QTest::newRow("amounts in the currency format")
        << money
        << QList<QVariantMap>{{{"Name", "Mug"},
                               {"RetailPrice", "1234.5"},
                               {"PurchasePrice", "12.5"},
                               {"Money1", "-5.25"},
                               {"LimitedEdition", "True"}},
                              {{"Name", "Plate"}}}
        << QByteArray("Name,Retail Price,Purchase Price,Money1,Limited Edition\r\n"
                      "Mug,\"$1,234.50\",$12.50,($5.25),True\r\n"
                      "Plate,$0.00,$0.00,$0.00,False\r\n");
    // Amounts with places past the cent, or too large for the currency format, are written plain.
    // For example, 10000000000000 becomes 10000000000000.00.
    QTest::newRow("amounts with parts of a cent or too large, plain")
        << QStringList{"Name", "Money1", "Money2", "Money3"}
        << QList<QVariantMap>{{{"Name", "Odd"},
                               {"Money1", "0.0001"},
                               {"Money2", "-1234.5678"},
                               {"Money3", "10000000000000"}}}
        << QByteArray("Name,Money1,Money2,Money3\r\nOdd,0.0001,-1234.5678,10000000000000.00\r\n");
    // Values with a comma or a quote are quoted, with their quotes doubled. Values of blanks, or
    // with blanks around them, stay unquoted in the middle of a line.
    QTest::newRow("quoting")
        << QStringList{"Name", "Series", "Text1", "Text2"}
        << QList<QVariantMap>{{{"Name", "Smith, John"}, {"Series", "5\" tall"}, {"Text1", "  "}, {"Text2", " b "}}}
        << QByteArray("Name,Series,Text1,Text2\r\n\"Smith, John\",\"5\"\" tall\",  , b \r\n");
    // The last value of a line is quoted when it is only blanks.
    QTest::newRow("blank last value quoted")
        << QStringList{"Name", "Text1"} << QList<QVariantMap>{{{"Name", "Mug"}, {"Text1", "  "}}}
        << QByteArray("Name,Text1\r\nMug,\"  \"\r\n");
    QTest::newRow("only the name") << QStringList{"Name"}
                                   << QList<QVariantMap>{{{"Name", "Mug"}}, {{"Name", "Smith, John"}}}
                                   << QByteArray("Name\r\nMug\r\n\"Smith, John\"\r\n");
    // A line break inside a value is kept in quotes. The columns come in the labels' order, so
    // Notes comes before Name.
    QTest::newRow("notes over two lines")
        << QStringList{"Notes", "Name"} << QList<QVariantMap>{{{"Name", "Mug"}, {"Notes", "First\r\nSecond"}}}
        << QByteArray("Notes,Name\r\n\"First\r\nSecond\",Mug\r\n");
    // The literal is split after \xA9 because a following e would be read as one more hex digit of
    // that escape.
    QTest::newRow("letters beyond ASCII in UTF-8")
        << QStringList{"Name"} << QList<QVariantMap>{{{"Name", "Crème brûlée 😀"}}}
        << QByteArray("Name\r\nCr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                      "e \xF0\x9F\x98\x80\r\n");
}

void TestItemExporter::writtenBytes()
{
    QFETCH(QStringList, labels);
    QFETCH(QList<QVariantMap>, items);
    QFETCH(QByteArray, expected);

    TestDatabase db;
    db.addCollection(Mugs);
    for (const QVariantMap &item : items)
        db.addItem(Mugs, item);
    ExportResult result;
    QCOMPARE(exportBytes(db, labels, &result), expected);
    QVERIFY(result.ok);
    // Every item makes one row, so the count matches the items added.
    QCOMPARE(result.rowsWritten, items.size());
}

void TestItemExporter::collectionWithoutItems()
{
    TestDatabase db;
    db.addCollection(Mugs);
    QSqlQuery q(db.dm().database());
    // Renames field 21 so that one label holds a comma. The catalogue loaded in exportBytes picks
    // up the new label.
    q.exec(QStringLiteral("UPDATE FieldSetup SET DataFieldLabel = 'Size, cm' WHERE DataFieldNumber = 21"));
    RecordingStatusSink status;
    ExportResult result;
    // A label with a comma is quoted, so the heading keeps one field per entry.
    QCOMPARE(exportBytes(db, {QStringLiteral("Name"), QStringLiteral("Size, cm")}, &result),
             QByteArray("Name,\"Size, cm\"\r\n"));
    QVERIFY(result.ok);
    QCOMPARE(result.rowsWritten, 0);
    // The status still names row 0 when there are no items.
    QCOMPARE(status.current, QStringLiteral("Exporting row 0"));
}

void TestItemExporter::onlyTheCollectionsItemsInTableOrder()
{
    TestDatabase db;
    db.addCollection(Mugs);
    db.addCollection(QStringLiteral("Plates"));
    db.addItem(Mugs, {{QStringLiteral("Name"), QStringLiteral("Zebra")}});
    db.addItem(QStringLiteral("Plates"), {{QStringLiteral("Name"), QStringLiteral("Plate")}});
    db.addItem(QStringLiteral("mugs"), {{QStringLiteral("Name"), QStringLiteral("Apple")}});
    db.addItem(Mugs, {{QStringLiteral("Name"), QStringLiteral("Mango")}});
    // Items come in the order they were added, not sorted by name. The item added under "mugs"
    // belongs to Mugs, so collection names match without case, and the Plates item is left out.
    QCOMPARE(exportBytes(db, {QStringLiteral("Name")}), QByteArray("Name\r\nZebra\r\nApple\r\nMango\r\n"));
}

void TestItemExporter::statusEveryTenthItem()
{
    TestDatabase db;
    db.addCollection(Mugs);
    for (int i = 1; i <= 25; ++i)
        db.addItem(Mugs, {{QStringLiteral("Name"), QStringLiteral("Item %1").arg(i)}});
    RecordingStatusSink status;
    ExportResult result;
    exportBytes(db, {QStringLiteral("Name")}, &result);
    QCOMPARE(result.rowsWritten, 25);
    // The status changes every tenth row and once more for the last, so 25 rows show 10, 20 and
    // 25.
    QCOMPARE(status.shown, QStringList({"Exporting row 10", "Exporting row 20", "Exporting row 25"}));
}

void TestItemExporter::everyFieldByDefault()
{
    TestDatabase db;
    db.addCollection(Mugs);
    const EntryCatalogue catalogue = EntryCatalogue::load(db.dm(), Mugs, EntryCatalogue::Use::Export);
    // allColumns gives one column per catalogue entry, 47 here. Each sits at the position of its
    // index, is headed by that entry, and Notes comes last.
    const QList<ExportColumn> columns = ItemExporter::allColumns(catalogue.entries());
    QCOMPARE(columns.size(), 47);
    for (int i = 0; i < columns.size(); ++i) {
        QCOMPARE(columns.at(i).position, i);
        QCOMPARE(columns.at(i).heading, catalogue.entry(i));
    }
    QCOMPARE(columns.back().heading, QStringLiteral("Notes"));
}

void TestItemExporter::writeFailureKeepsLinesBefore()
{
    TestDatabase db;
    db.addCollection(Mugs);
    for (int i = 1; i <= 50; ++i)
        db.addItem(Mugs, {{QStringLiteral("Name"), QStringLiteral("Item %1").arg(i)}});
    // The whole export, for comparing with the bytes written before the failure.
    const QByteArray whole = exportBytes(db, {QStringLiteral("Name")});

    // The device takes 100 bytes and then fails with the error the result reports. Those 100 bytes
    // match the start of the whole export, and fewer than 50 rows count as written.
    FailDevice device(100);
    device.open(QIODevice::WriteOnly);
    ItemExporter exporter(db.dm(), Mugs);
    exporter.setColumns({{QStringLiteral("Name"), 0}});
    const ExportResult result = exporter.write(&device);
    QVERIFY(!result.ok);
    QCOMPARE(result.error, QStringLiteral("No space left on device"));
    QVERIFY(result.rowsWritten < 50);
    QCOMPARE(device.data(), whole.left(100));
}

void TestItemExporter::unknownEntryRefused()
{
    TestDatabase db;
    db.addCollection(Mugs);
    ItemExporter exporter(db.dm(), Mugs);
    // Position 47 is one past the last of the 47 entries. The export is refused with a message
    // naming the entry, and no byte is written.
    exporter.setColumns({{QStringLiteral("Name"), 0}, {QStringLiteral("Ignore_Field01"), 47}});
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const ExportResult result = exporter.write(&buffer);
    QVERIFY(!result.ok);
    QVERIFY(result.error.contains(QStringLiteral("Ignore_Field01")));
    QVERIFY(buffer.data().isEmpty());

    // An empty column list is refused the same way, again writing nothing.
    exporter.setColumns({});
    QVERIFY(!exporter.write(&buffer).ok);
    QVERIFY(buffer.data().isEmpty());
}

void TestItemExporter::fileWrittenWhole()
{
    TestDatabase db;
    db.addCollection(Mugs);
    db.addItem(Mugs, {{QStringLiteral("Name"), QStringLiteral("Smith, John")}});
    const QString path = db.dir.filePath(QStringLiteral("mugs.csv"));
    ItemExporter exporter(db.dm(), Mugs);
    exporter.setColumns({{QStringLiteral("Name"), 0}});
    const ExportResult result = exporter.writeFile(path);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.rowsWritten, 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // writeFile puts the same bytes in the file as a write to a buffer.
    QCOMPARE(file.readAll(), exportBytes(db, {QStringLiteral("Name")}));
}

// The disk fills up while the items are written: the file there before is untouched, no item is
// said to be written, and the message says why.
void TestItemExporter::failedFileKeepsTheOldFile()
{
    TestDatabase db;
    db.addCollection(Mugs);
    {
        // The 200 inserts run in one transaction. Each note of 500 letters alone makes the items
        // far larger than the 16 KiB limit set below.
        ScopedTransaction transaction(db.dm().database());
        for (int i = 1; i <= 200; ++i)
            db.addItem(Mugs, {{QStringLiteral("Name"), QStringLiteral("Item %1").arg(i)},
                              {QStringLiteral("Notes"), QString(500, u'n')}});
        transaction.commit();
    }
    const QString path = db.dir.filePath(QStringLiteral("mugs.csv"));
    const QByteArray old = "Name\r\nThe export of last week\r\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    ItemExporter exporter(db.dm(), Mugs);
    exporter.setColumns({{QStringLiteral("Name"), 0}, {QStringLiteral("Notes"), EntryCatalogue::NotesPosition}});
    ExportResult result;
    {
        // The limit holds only while this scope lasts, and checking active makes sure it took
        // effect.
        FileSizeLimit limit(16 * 1024);
        QVERIFY(limit.active);
        result = exporter.writeFile(path);
    }
    QVERIFY(!result.ok);
    // No row counts as written, since the new file never takes the old one's place.
    QCOMPARE(result.rowsWritten, 0);
    QVERIFY2(
        result.error.startsWith(QStringLiteral("Cannot write %1: File too large.").arg(QDir::toNativeSeparators(path))),
        qPrintable(result.error));
    // The message names the file in native separators, gives the system's reason, and ends saying
    // the old file is unchanged.
    QVERIFY2(result.error.endsWith(QStringLiteral("has been left as it was.")), qPrintable(result.error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    // Only mugs.csv is there, hidden files included, so no other file starting with mugs is left
    // beside it.
    QCOMPARE(QDir(db.dir.path()).entryList({QStringLiteral("mugs*")}, QDir::Files | QDir::Hidden),
             QStringList({"mugs.csv"}));
}

void TestItemExporter::databaseNeverWritten_data()
{
    // Each name reaches the program's database file or a file beside it, one of them through
    // sub/.., whose folder is made below.
    QTest::addColumn<QString>("name");
    QTest::newRow("database") << "Curiodex.db";
    QTest::newRow("spelled with ..") << "sub/../Curiodex.db";
    QTest::newRow("WAL file") << "Curiodex.db-wal";
    QTest::newRow("journal") << "Curiodex.db-journal";
}

void TestItemExporter::databaseNeverWritten()
{
    QFETCH(QString, name);
    TestDatabase db;
    db.addCollection(Mugs);
    db.addItem(Mugs, {{QStringLiteral("Name"), QStringLiteral("Kept")}});
    QVERIFY(QDir(db.dir.path()).mkdir(QStringLiteral("sub")));
    const QString target = db.dir.filePath(name);
    // Whether the target existed, and its size, are noted so the check can show that the refused
    // write left it as it was.
    const bool existed = QFile::exists(target);
    const qint64 size = QFileInfo(target).size();

    ItemExporter exporter(db.dm(), Mugs);
    exporter.setColumns({{QStringLiteral("Name"), 0}});
    const ExportResult result = exporter.writeFile(target);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(QStringLiteral("program's own database")), qPrintable(result.error));
    QCOMPARE(QFile::exists(target), existed);
    QCOMPARE(QFileInfo(target).size(), size);
    // The item added before is still in the database.
    QCOMPARE(count(db.dm(), QStringLiteral("SELECT count(*) FROM Collection WHERE Name = 'Kept'")), 1);
}

QTEST_GUILESS_MAIN(TestItemExporter)
#include "TestItemExporter.moc"
