// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExchangeFixture.h"
#include "RecordingStatusSink.h"
#include "collections/ListValues.h"
#include "exchange/CsvImportRows.h"
#include "exchange/CsvReader.h"
#include "exchange/ItemImporter.h"
#include "exchange/LearnedListValues.h"
#include "store/ScopedTransaction.h"
#include "store/SqliteStatement.h"

#include <QBuffer>
#include <QSqlQuery>
#include <QTest>
#include <sqlite3.h>

using namespace ExchangeFixture;

// Each test imports rows into the Mugs collection of a fresh TestDatabase through ItemImporter. It
// then checks the ImportResult, the items stored, the list values learned into the Lists table and
// the status shown.
class TestItemImporter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void targetRules_data();
    void targetRules();
    void unfedTargetsGetEmptyValues();
    void skippedColumns_data();
    void skippedColumns();
    void shortAndLongRows();
    void failedCheckWritesNothing_data();
    void failedCheckWritesNothing();
    void listValuesLearned();
    void listValuesComparedAsTheyCome_data();
    void listValuesComparedAsTheyCome();
    void learningPastTheFingerprints_data();
    void learningPastTheFingerprints();
    void refusedListValue_data();
    void refusedListValue();
    void statusEveryTenthRow();
    void oneInsertPerItem();
    void storeFailureKeepsRowsBefore();
    void refusedRowIsReported_data();
    void refusedRowIsReported();
    void checkAndWriteTakesEverythingBack_data();
    void checkAndWriteTakesEverythingBack();
    void needsNameColumn();
    void streamedFile_data();
    void streamedFile();
};

namespace {

// The collection the rows are imported into.
const QString Mugs = QStringLiteral("Mugs");

// Holds a database with Mugs added and the import catalogue loaded for it. import() builds the
// columns for the given labels and runs one importer over the rows, and listValues() reads back
// what was learned.
struct Fixture
{
    Fixture()
    {
        db.addCollection(Mugs);
        // Loaded once the collection exists, replacing the empty catalogue the member starts with.
        catalogue = EntryCatalogue::load(db.dm(), Mugs, EntryCatalogue::Use::Import);
    }

    ImportResult import(const QStringList &labels, const QList<QStringList> &rows)
    {
        // Each call makes a new importer, so nothing carries over from an earlier call but what
        // the database holds.
        ItemImporter importer(db.dm(), Mugs);
        importer.setColumns(columns(catalogue, labels));
        return importer.run(rowsOf(rows));
    }

    QStringList listValues(const QString &collection = Mugs)
    {
        QStringList values;
        QSqlQuery q(db.dm().database());
        // "Values" is quoted because VALUES is an SQL keyword. Rows come in rowid order, as the
        // expected lists are written, each as field number, a colon and the value.
        q.prepare(QStringLiteral("SELECT DataFieldNumber, \"Values\" FROM Lists WHERE Collection = ? ORDER BY rowid"));
        q.addBindValue(collection);
        q.exec();
        while (q.next())
            values.append(q.value(0).toString() + u':' + q.value(1).toString());
        return values;
    }

    TestDatabase db;
    EntryCatalogue catalogue{QStringList(), EntryCatalogue::Use::Import};
};

} // namespace

void TestItemImporter::initTestCase()
{
    // Currency text such as "$1,234.50" is read in the US English format.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestItemImporter::targetRules_data()
{
    // Each row feeds one value through a label and names the database column and the text it must
    // be stored as.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");

    const QString fortyFive(45, u'n');
    // Name is cut to 40 letters.
    QTest::newRow("name cut to 40") << "Name" << fortyFive << "Name" << fortyFive.left(40);
    const QString letterPair = QString(40, u'a') + QStringLiteral("😀");
    // Forty a's and an emoji make 41 letters, so the cut drops the emoji whole rather than half of
    // its surrogate pair.
    QTest::newRow("cut never splits a letter") << "Name" << letterPair << "Name" << QString(40, u'a');
    // Characters count as a reader sees them, not as UTF-16 units.
    const QString twentyEmoji = QStringLiteral("😀").repeated(20);
    QTest::newRow("20 emoji in a field of 30") << "Series" << twentyEmoji << "Series" << twentyEmoji;
    const QString accented = QStringLiteral("e\u0301").repeated(35);
    // Thirty-five e's, each with a combining accent, are 70 units. Cut to 30 letters, they keep 60
    // units.
    QTest::newRow("accented letters cut to 30") << "Text1" << accented << "Text1" << accented.left(60);
    QTest::newRow("name keeps blanks") << "Name"
                                       << "  Mug "
                                       << "Name"
                                       << "  Mug ";
    QTest::newRow("list field cut to 30") << "Series" << QString(35, u's') << "Series" << QString(30, u's');
    QTest::newRow("text cut to 30") << "Text1" << QString(31, u't') << "Text1" << QString(30, u't');
    // A date is stored as the text given, unread.
    QTest::newRow("date is text") << "Purchase Date"
                                  << "12/31/2023"
                                  << "PurchaseDate"
                                  << "12/31/2023";
    // The DMeasurement label feeds the DMeasure column, cut to 3.
    QTest::newRow("measure cut to 3") << "DMeasurement"
                                      << "Inches"
                                      << "DMeasure"
                                      << "Inc";
    // Amounts are stored as plain text with at least two places: "$1,234.50" as 1234.50 and "-5"
    // as -5.00.
    QTest::newRow("money currency text") << "Retail Price"
                                         << "$1,234.50"
                                         << "RetailPrice"
                                         << "1234.50";
    QTest::newRow("money keeps minus") << "Retail Price"
                                       << "-5"
                                       << "RetailPrice"
                                       << "-5.00";
    QTest::newRow("money negative currency") << "Money1"
                                             << "-$1,234.56"
                                             << "Money1"
                                             << "-1234.56";
    QTest::newRow("money parentheses") << "Money2"
                                       << "($5.25)"
                                       << "Money2"
                                       << "-5.25";
    QTest::newRow("money tiny") << "Insured Value"
                                << "0.0001"
                                << "InsuredValue"
                                << "0.0001";
    // Text that reads as no amount, empty text included, is stored as 0.00.
    QTest::newRow("money two points") << "Money3"
                                      << "1.2.3"
                                      << "Money3"
                                      << "0.00";
    QTest::newRow("money letters") << "Current Value"
                                   << "abc"
                                   << "CurrentValue"
                                   << "0.00";
    QTest::newRow("money empty") << "Purchase Price"
                                 << ""
                                 << "PurchasePrice"
                                 << "0.00";
    // Yes/no fields store True or False. "10" counts as yes, while "x" and empty text count as no.
    QTest::newRow("yes") << "Limited Edition"
                         << "yes"
                         << "LimitedEdition"
                         << "True";
    QTest::newRow("True") << "Checkbox1"
                          << "True"
                          << "Check1"
                          << "True";
    QTest::newRow("1") << "Checkbox2"
                       << "1"
                       << "Check2"
                       << "True";
    QTest::newRow("10") << "Checkbox3"
                        << "10"
                        << "Check3"
                        << "True";
    QTest::newRow("no") << "Limited Edition"
                        << "no"
                        << "LimitedEdition"
                        << "False";
    QTest::newRow("x") << "Limited Edition"
                       << "x"
                       << "LimitedEdition"
                       << "False";
    QTest::newRow("empty yes/no") << "Limited Edition"
                                  << ""
                                  << "LimitedEdition"
                                  << "False";
    // "Mug, Yes": the blank after the comma is no part of the answer.
    QTest::newRow("blank before yes") << "Limited Edition"
                                      << " yes"
                                      << "LimitedEdition"
                                      << "True";
    QTest::newRow("blanks around true") << "Checkbox1"
                                        << "\t True  "
                                        << "Check1"
                                        << "True";
    QTest::newRow("blank before no") << "Limited Edition"
                                     << " no"
                                     << "LimitedEdition"
                                     << "False";
    // Notes keep line breaks, commas, quotes and 5000 more letters whole, with no cut.
    const QString notes = QStringLiteral("Line one,\r\nline \"two\"\nline three ") + QString(5000, u'x');
    QTest::newRow("notes whole") << "Notes" << notes << "Notes" << notes;
    // Labels match without case.
    QTest::newRow("label in other case") << "retail PRICE"
                                         << "7.25"
                                         << "RetailPrice"
                                         << "7.25";
}

void TestItemImporter::targetRules()
{
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(QString, column);
    QFETCH(QString, stored);

    Fixture f;
    const bool nameOnly = column == u"Name";
    // Any label other than Name comes after a Name column fed "Mug", since no import goes ahead
    // without a name.
    const QStringList labels = nameOnly ? QStringList{label} : QStringList{QStringLiteral("Name"), label};
    const QStringList row = nameOnly ? QStringList{value} : QStringList{QStringLiteral("Mug"), value};
    const ImportResult result = f.import(labels, {row});
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.rowsWritten, 1);
    const QList<QVariantMap> items = ExchangeFixture::items(f.db.dm(), Mugs);
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.front().value(column).toString(), stored);
}

// Only Name is fed, yet every other column must hold a value of its kind. That is the collection's
// name, 0.00 for amounts, False for yes/no fields, empty text elsewhere, and no image.
void TestItemImporter::unfedTargetsGetEmptyValues()
{
    Fixture f;
    QVERIFY(f.import({QStringLiteral("Name")}, {{QStringLiteral("Mug")}}).ok);
    const QVariantMap item = items(f.db.dm(), Mugs).value(0);
    for (const QString &column : itemColumns()) {
        QString expected;
        if (column == u"Name")
            expected = QStringLiteral("Mug");
        else if (column == u"Collection")
            expected = Mugs;
        else if (FieldCatalogue::isMoneyColumn(column))
            expected = QStringLiteral("0.00");
        else if (FieldCatalogue::isLogicalColumn(column))
            expected = QStringLiteral("False");
        QCOMPARE(item.value(column).toString(), expected);
    }
    QCOMPARE(count(f.db.dm(), QStringLiteral("SELECT count(*) FROM Collection WHERE Image1 IS NOT NULL")), 0);
}

void TestItemImporter::skippedColumns_data()
{
    // The rows cover placeholders, a label no entry has, and a label whose blanks stop it
    // matching.
    QTest::addColumn<QString>("label");
    QTest::newRow("Ignore_Field01") << "Ignore_Field01";
    QTest::newRow("Ignore_Field10") << "Ignore_Field10";
    QTest::newRow("no such entry") << "Colour";
    QTest::newRow("label with blanks at its ends") << " Series ";
}

// A skipped column feeds nothing, and the columns after it still feed their own fields.
void TestItemImporter::skippedColumns()
{
    QFETCH(QString, label);
    Fixture f;
    // A field whose label has blanks at its ends matches no entry once the heading is trimmed.
    QSqlQuery q(f.db.dm().database());
    q.exec(QStringLiteral("UPDATE FieldSetup SET DataFieldLabel = ' Series ' WHERE DataFieldNumber = 1"));
    // The catalogue is loaded again so that the new label of field 1 counts.
    f.catalogue = EntryCatalogue::load(f.db.dm(), Mugs, EntryCatalogue::Use::Import);

    ItemImporter importer(f.db.dm(), Mugs);
    // Each heading carries a leading blank, as after a comma. The lookup is given the trimmed
    // text, so Name and Text1 still find their entries.
    importer.setColumns({{QStringLiteral(" Name"), 0},
                         {u' ' + label, f.catalogue.find((u' ' + label).trimmed())},
                         {QStringLiteral(" Text1"), f.catalogue.find(QStringLiteral("Text1"))}});
    QVERIFY(importer.run(rowsOf({{QStringLiteral("Mug"), QStringLiteral("Skipped"), QStringLiteral("Kept")}})).ok);
    const QVariantMap item = items(f.db.dm(), Mugs).value(0);
    QCOMPARE(item.value(QStringLiteral("Text1")).toString(), QStringLiteral("Kept"));
    // No column of the item holds the skipped column's value.
    for (const QString &column : itemColumns())
        QVERIFY2(item.value(column).toString() != u"Skipped", qPrintable(column));
}

// A short row leaves the fields it does not reach empty, and a long row's extra values are
// dropped.
void TestItemImporter::shortAndLongRows()
{
    Fixture f;
    const ImportResult result = f.import({QStringLiteral("Name"), QStringLiteral("Series"), QStringLiteral("Text1")},
                                         {{QStringLiteral("Short")}, {"Long", "S", "T", "extra", "more"}});
    QVERIFY(result.ok);
    const QList<QVariantMap> items = ExchangeFixture::items(f.db.dm(), Mugs);
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0].value(QStringLiteral("Series")).toString(), QString());
    QCOMPARE(items[1].value(QStringLiteral("Series")).toString(), QStringLiteral("S"));
    QCOMPARE(items[1].value(QStringLiteral("Text1")).toString(), QStringLiteral("T"));
}

void TestItemImporter::failedCheckWritesNothing_data()
{
    // Every row is checked before any is written, so a fault in any row leaves the collection and
    // the lists untouched.
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("message");

    // Columns: Retail Price, Series, Name.
    QTest::newRow("empty name in row 3") << QList<QStringList>{{"1", "New", "A"},
                                                               {"2", "New", "B"},
                                                               {"3", "New", ""},
                                                               {"4", "New", "D"}}
                                         << "Missing  Name in Row 3";
    QTest::newRow("row too short for the name")
        << QList<QStringList>{{"1", "New", "A"}, {"2", "New"}} << "Missing  Name in Row 2";
    // Twenty nines make an amount too large to hold.
    QTest::newRow("amount too large") << QList<QStringList>{{"1", "New", "A"}, {"99999999999999999999", "New", "B"}}
                                      << "Conversion Error in Row 2, Column  Retail Price";
}

void TestItemImporter::failedCheckWritesNothing()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, message);

    Fixture f;
    RecordingStatusSink status;
    const ImportResult result =
        f.import({QStringLiteral("Retail Price"), QStringLiteral("Series"), QStringLiteral("Name")}, rows);
    QVERIFY(!result.ok);
    QVERIFY(result.rowMessage);
    QCOMPARE(result.error, message);
    QCOMPARE(result.rowsWritten, 0);
    QCOMPARE(count(f.db.dm(), QStringLiteral("SELECT count(*) FROM Collection")), 0);
    QVERIFY(f.listValues().isEmpty());
    // The status stops at the check, showing no row was imported.
    QCOMPARE(status.current, QStringLiteral("Validating data"));
}

void TestItemImporter::listValuesLearned()
{
    Fixture f;
    f.db.addCollection(QStringLiteral("Plates"));
    // Green is already in field 13, the Color field, of Mugs. Blue is only in field 1 of Plates.
    ListValues::LearnListValue(f.db.dm(), Mugs, 13, QStringLiteral("Green"));
    ListValues::LearnListValue(f.db.dm(), QStringLiteral("Plates"), 1, QStringLiteral("Blue"));

    // Row by row: Blue is new to Mugs and green is known; blue is known and Red is new; "Blue " is
    // new, RED is known and 35 v's are new in field 32 and cut; in D the empty Series is skipped
    // and the rest is known.
    const ImportResult result =
        f.import({QStringLiteral("Name"), QStringLiteral("Series"), QStringLiteral("Color"), QStringLiteral("List5")},
                 {{"A", "Blue", "green", ""},
                  {"B", "blue", "Red", ""},
                  {"C", "Blue ", "RED", QString(35, u'v')},
                  {"D", "", "Red", QString(35, u'v')}});
    QVERIFY2(result.ok, qPrintable(result.error));
    // Known values in any case are not learned again, nor empty ones; a trailing blank makes a new
    // value; another collection's lists do not count; values are cut to 30 like the field.
    QCOMPARE(f.listValues(), QStringList({"13:Green", "1:Blue", "13:Red", "1:Blue ", "32:" + QString(30, u'v')}));
    QCOMPARE(f.listValues(QStringLiteral("Plates")), QStringList({"1:Blue"}));

    // Importing the same rows again learns nothing more.
    QVERIFY(f.import({QStringLiteral("Name"), QStringLiteral("Series")}, {{"E", "BLUE"}}).ok);
    // The count stays at the five values learned above.
    QCOMPARE(f.listValues().size(), 5);
}

void TestItemImporter::listValuesComparedAsTheyCome_data()
{
    QTest::addColumn<QStringList>("stored"); // the list before the import
    QTest::addColumn<QStringList>("values"); // of the Series column, one per row
    QTest::addColumn<QStringList>("learned");

    // Values learned by earlier rows count, so a and b match the A and B learned in rows 1 and 2.
    QTest::newRow("met again after others")
        << QStringList() << QStringList{"A", "B", "a", "b", "A"} << QStringList{"1:A", "1:B"};
    // Case is folded beyond a to z: ÉMILE and émile match Émile, and øRE matches Øre.
    QTest::newRow("letters beyond a to z")
        << QStringList() << QStringList{"Émile", "ÉMILE", "émile", "Øre", "øRE"} << QStringList{"1:Émile", "1:Øre"};
    QTest::newRow("stored before in another case")
        << QStringList{"Blue"} << QStringList{"BLUE", "Red", "blue", "RED"} << QStringList{"1:Blue", "1:Red"};

    // A list that grows beyond what the import holds in memory is compared as exactly: values held
    // before it grew, values stored before the import and values met after it grew.
    QStringList values, learned{"1:v5", "1:Émile"};
    values.append(QStringLiteral("ÉMILE"));
    for (int i = 0; i < LearnedListValues::HeldValues + 500; ++i) {
        values.append(QStringLiteral("V%1").arg(i));
        if (i != 5)
            learned.append(QStringLiteral("1:V%1").arg(i));
    }
    values += {"v10", "émile", "V5", "v2400", "Émile", "New"};
    learned.append(QStringLiteral("1:New"));
    QTest::newRow("more values than are held in memory") << QStringList{"v5", "Émile"} << values << learned;
}

// Each value is compared with the list as it stands when its row is read: values learned by
// earlier rows count, letter case aside, and nothing of the comparison outlives the import.
void TestItemImporter::listValuesComparedAsTheyCome()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, values);
    QFETCH(QStringList, learned);
    Fixture f;
    // These values are stored into field 1 before the import.
    for (const QString &value : stored)
        ListValues::LearnListValue(f.db.dm(), Mugs, 1, value);
    QList<QStringList> rows;
    for (int i = 0; i < values.size(); ++i)
        rows.append({QStringLiteral("Item %1").arg(i), values.at(i)});
    const ImportResult result = f.import({QStringLiteral("Name"), QStringLiteral("Series")}, rows);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(f.listValues(), learned);
    // No temp table is left once the import ends.
    QCOMPARE(count(f.db.dm(), QStringLiteral("SELECT count(*) FROM temp.sqlite_master WHERE type = 'table'")), 0);
}

void TestItemImporter::learningPastTheFingerprints_data()
{
    QTest::addColumn<qsizetype>("fingerprinted"); // how many values the learning finds by fingerprints
    QTest::addColumn<bool>("rowsOutOfOrder");     // a trigger adds rows of its own to the list table
    QTest::newRow("by fingerprints") << LearnedListValues::FingerprintedValues << false;
    // Only five values are found by fingerprints, so the rest are looked for past them.
    QTest::newRow("past a few fingerprints") << qsizetype(5) << false;
    // The trigger below puts another collection's rows between Mugs rows, so the rowids of Mugs
    // values do not run one after another.
    QTest::newRow("rows out of order") << LearnedListValues::FingerprintedValues << true;
}

// A list that grows beyond what is held in memory is compared as exactly, whether its values are
// found by fingerprints, past them in a table, or without the numbers of their rows: values held
// before it grew, values stored before, values met after, two values of one field in one row.
void TestItemImporter::learningPastTheFingerprints()
{
    QFETCH(qsizetype, fingerprinted);
    QFETCH(bool, rowsOutOfOrder);
    Fixture f;
    TDataModule1 &dm = f.db.dm();
    ListValues::LearnListValue(dm, Mugs, 1, QStringLiteral("v5"));
    ListValues::LearnListValue(dm, Mugs, 1, QStringLiteral("Émile"));
    if (rowsOutOfOrder) {
        QSqlQuery q(dm.database());
        // Each Mugs insert also adds a row for Other, which listValues leaves out.
        QVERIFY(q.exec(QStringLiteral("CREATE TEMP TRIGGER Extra AFTER INSERT ON Lists WHEN NEW.Collection = 'Mugs' "
                                      "BEGIN INSERT INTO Lists VALUES ('Other', NEW.DataFieldNumber, 'x'); END")));
    }
    QStringList learned{"1:v5", "1:Émile"};
    QList<QStringList> rows; // each row's Series and Color
    // Each row's Series is new except V5, which matches the stored v5. The Color values repeat
    // every 50 rows, so only the first 50 are learned, in row order alongside the Series values.
    for (int i = 0; i < LearnedListValues::HeldValues + 600; ++i) {
        const QString series = QStringLiteral("V%1").arg(i);
        const QString colour = QStringLiteral("c%1").arg(i % 50);
        rows.append({series, colour});
        if (i != 5)
            learned.append(QStringLiteral("1:") + series);
        if (i < 50)
            learned.append(QStringLiteral("13:") + colour);
    }
    // Five values met before in another case, then C7, which matches the c7 of row 8. New comes
    // last and is new to both fields.
    for (const char *again : {"v10", "émile", "V5", "v2400", "Émile"})
        rows.append({QString::fromUtf8(again), QStringLiteral("C7")});
    rows.append(QStringList{"New", "New"});
    learned += {"1:New", "13:New"};

    {
        ScopedTransaction transaction(dm.database());
        LearnedListValues learning(dm, Mugs, fingerprinted);
        // Each value is worked out as the import's reading thread does, values met before known.
        LearnedListValues::Met met;
        LearnedListValues::Value value;
        // Fills value, records it in met for the current row, then lets learning compare it and
        // keep it if it is new. Any error names the column " Series".
        const auto learn = [&](int dataFieldNumber, const QString &text, int row, QString *error) {
            value.set(dataFieldNumber, text);
            met.note(dataFieldNumber, value);
            return learning.learn(dataFieldNumber, value, row, QStringLiteral(" Series"), error);
        };
        QString error;
        for (int row = 0; row < rows.size(); ++row) {
            const QStringList &values = rows.at(row);
            QVERIFY2(learn(1, values.at(0), row + 1, &error), qPrintable(error));
            QVERIFY2(learn(13, values.at(1), row + 1, &error), qPrintable(error));
            // Each row's values are added once both of its fields are learned.
            QVERIFY2(learning.add(&error), qPrintable(error));
        }
        // A second value of a field in one row is compared with the first.
        QVERIFY(learn(1, QStringLiteral("Twice"), 1, &error));
        QVERIFY(learn(1, QStringLiteral("TWICE"), 1, &error));
        QVERIFY(learning.add(&error));
        learned.append(QStringLiteral("1:Twice"));
        // learnedCount counts only the values learned here, not the two stored before.
        QCOMPARE(learning.learnedCount(), learned.size() - 2);
        transaction.commit();
    }
    QCOMPARE(f.listValues(), learned);
    // The learning leaves no temp table behind.
    QCOMPARE(count(dm, QStringLiteral("SELECT count(*) FROM temp.sqlite_master WHERE type = 'table'")), 0);
}

void TestItemImporter::refusedListValue_data()
{
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("learned");
    // Row 2's Bad is refused, so only row 1's item and its S1 stay.
    QTest::newRow("one list column") << QStringList{"Name", "Series"}
                                     << QList<QStringList>{{"A", "S1"}, {"B", "Bad"}, {"C", "S3"}}
                                     << "Conversion Error in Row 2, Column  Series" << QStringList{"1:S1"};
    // The values of a row before the refused one are kept, as the rows before it are.
    QTest::newRow("second list column of a row")
        << QStringList{"Name", "Series", "Color"}
        << QList<QStringList>{{"A", "S1", "C1"}, {"B", "S2", "Bad"}, {"C", "S3", "C3"}}
        << "Conversion Error in Row 2, Column  Color" << QStringList{"1:S1", "13:C1", "1:S2"};
}

// A list value the database refuses stops the import at its row, named as a conversion error with
// the database's reason; the rows before it stay.
void TestItemImporter::refusedListValue()
{
    QFETCH(QStringList, labels);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, message);
    QFETCH(QStringList, learned);
    Fixture f;
    QSqlQuery q(f.db.dm().database());
    // The trigger refuses any list value Bad with its own reason, which the message must carry.
    QVERIFY(q.exec(QStringLiteral("CREATE TEMP TRIGGER Refuse BEFORE INSERT ON Lists WHEN NEW.\"Values\" = 'Bad' "
                                  "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")));
    const ImportResult result = f.import(labels, rows);
    QVERIFY(!result.ok);
    QVERIFY(result.rowMessage);
    // Only row 1 is written. The message is the row's conversion error, a blank line, the
    // database's reason, a blank line, and the count of rows added.
    QCOMPARE(result.rowsWritten, 1);
    QVERIFY2(result.error.startsWith(message + QStringLiteral("\n\n")), qPrintable(result.error));
    QVERIFY2(result.error.contains(QStringLiteral("refused by the test")), qPrintable(result.error));
    QVERIFY2(result.error.endsWith(QStringLiteral("\n\n1 rows have been added.")), qPrintable(result.error));
    QCOMPARE(items(f.db.dm(), Mugs).size(), 1);
    QCOMPARE(f.listValues(), learned);
}

void TestItemImporter::statusEveryTenthRow()
{
    Fixture f;
    RecordingStatusSink status;
    QList<QStringList> rows;
    for (int i = 1; i <= 25; ++i)
        rows.append({QStringLiteral("Item %1").arg(i)});
    QVERIFY(f.import({QStringLiteral("Name")}, rows).ok);
    // Validating data shows once, then every tenth row, so 25 rows show 10 and 20 only.
    QCOMPARE(status.shown, QStringList({"Validating data", "Importing row 10", "Importing row 20"}));
}

// Each row becomes one new item with an identity of its own; no placeholder row is ever stored.
void TestItemImporter::oneInsertPerItem()
{
    Fixture f;
    f.db.addItem(Mugs, {{QStringLiteral("Name"), QStringLiteral("Existing")}});
    QSqlQuery q(f.db.dm().database());
    // Seen records every inserted item through the trigger. NoUpdates fails any update, so an item
    // written by an insert and later changed would stop the import.
    q.exec(QStringLiteral("CREATE TEMP TABLE Seen (Name TEXT, Collection TEXT)"));
    q.exec(QStringLiteral("CREATE TEMP TRIGGER Watch AFTER INSERT ON Collection BEGIN "
                          "INSERT INTO Seen VALUES (NEW.Name, NEW.Collection); END"));
    q.exec(QStringLiteral("CREATE TEMP TRIGGER NoUpdates BEFORE UPDATE ON Collection BEGIN "
                          "SELECT RAISE(ABORT, 'an item was changed after its insert'); END"));

    const ImportResult result = f.import({QStringLiteral("Name")}, {{"One"}, {"Two"}, {"Three"}});
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(count(f.db.dm(), QStringLiteral("SELECT count(*) FROM Seen")), 3);
    QCOMPARE(count(f.db.dm(), QStringLiteral("SELECT count(*) FROM Seen WHERE Collection <> 'Mugs'")), 0);
    // The existing item and the three new ones each have an ID of their own.
    QCOMPARE(count(f.db.dm(), QStringLiteral("SELECT count(DISTINCT ID) FROM Collection")), 4);
}

void TestItemImporter::storeFailureKeepsRowsBefore()
{
    Fixture f;
    QSqlQuery q(f.db.dm().database());
    // The trigger refuses the item named Boom, which is row 4.
    QVERIFY(q.exec(QStringLiteral("CREATE TEMP TRIGGER Refuse BEFORE INSERT ON Collection WHEN NEW.Name = 'Boom' "
                                  "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")));
    const ImportResult result = f.import({QStringLiteral("Name"), QStringLiteral("Series")},
                                         {{"A", "S1"}, {"B", "S2"}, {"C", "S3"}, {"Boom", "S4"}, {"E", "S5"}});
    QVERIFY(!result.ok);
    // A refused store is no check of the row, so rowMessage is false.
    QVERIFY(!result.rowMessage);
    QCOMPARE(result.rowsWritten, 3);
    QVERIFY2(result.error.startsWith(QStringLiteral("Row 4 could not be added to the collection: ")),
             qPrintable(result.error));
    QVERIFY(result.error.contains(QStringLiteral("refused by the test")));
    QCOMPARE(items(f.db.dm(), Mugs).size(), 3);
    // Values are learned while a row is read, before it is written.
    QCOMPARE(f.listValues(), QStringList({"1:S1", "1:S2", "1:S3", "1:S4"}));
}

void TestItemImporter::refusedRowIsReported_data()
{
    QTest::addColumn<bool>("oneReading"); // checkAndWrite, as the command line imports, rather than run
    QTest::addColumn<bool>("full");       // the database is full, rather than a value too large for it
    QTest::addColumn<QString>("reason");
    QTest::newRow("value too large") << false << false << "string or blob too big";
    QTest::newRow("value too large, one reading") << true << false << "string or blob too big";
    QTest::newRow("database full") << false << true << "database or disk is full";
    QTest::newRow("database full, one reading") << true << true << "database or disk is full";
}

// A row the database refuses stops the import with the database's reason, and the message says
// exactly how many rows stayed.
void TestItemImporter::refusedRowIsReported()
{
    QFETCH(bool, oneReading);
    QFETCH(bool, full);
    QFETCH(QString, reason);
    Fixture f;
    QSqlDatabase database = f.db.dm().database();
    // Capping max_page_count at the pages there now leaves the database no room to grow.
    // Otherwise, SQLite's length limit of 5000 on the connection refuses row 3's note of 100000
    // letters.
    if (full) {
        QSqlQuery q(database);
        QVERIFY(q.exec(QStringLiteral("PRAGMA page_count")) && q.next());
        QVERIFY(q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(q.value(0).toInt())));
    } else {
        sqlite3_limit(SqliteStatement::handle(database), SQLITE_LIMIT_LENGTH, 5000);
    }
    const QList<QStringList> rows{{"A", "a"}, {"B", "b"}, {"C", QString(100000, u'c')}, {"D", "d"}};
    ItemImporter importer(f.db.dm(), Mugs);
    importer.setColumns(columns(f.catalogue, {QStringLiteral("Name"), QStringLiteral("Notes")}));
    const ImportResult result =
        oneReading ? importer.checkAndWrite(rowsOf(rows), [] { return QString(); }) : importer.run(rowsOf(rows));
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
    QVERIFY2(result.error.contains(QStringLiteral("Row 3 could not be added")), qPrintable(result.error));
    // The items left are exactly the ones the result counts.
    QCOMPARE(items(f.db.dm(), Mugs).size(), result.rowsWritten);
    // Under a full database the count may be below 2, so only the bound is checked. Under the
    // length limit, both rows before row 3 stay.
    QVERIFY(result.rowsWritten <= 2);
    // The message ends with the count of rows added, or says no row was added.
    if (result.rowsWritten > 0)
        QVERIFY2(result.error.endsWith(QStringLiteral("\n\n%1 rows have been added.").arg(result.rowsWritten)),
                 qPrintable(result.error));
    else
        QVERIFY2(result.error.endsWith(QStringLiteral("No row has been added.")), qPrintable(result.error));
    if (!full)
        QCOMPARE(result.rowsWritten, 2);
}

void TestItemImporter::checkAndWriteTakesEverythingBack_data()
{
    // Each row gives the rows, the last check's answer and the message expected, where an empty
    // message means the import succeeds.
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("lastCheck");
    QTest::addColumn<QString>("message");

    const QList<QStringList> good{{"A", "1.50"}, {"B", "2"}, {"C", "$3.00"}};
    QTest::newRow("all good") << good << ""
                              << "";
    QTest::newRow("missing name in the last row") << QList<QStringList>{{"A", "1"}, {"B", "2"}, {"", "3"}} << ""
                                                  << "Missing  Name in Row 3";
    QTest::newRow("amount too large") << QList<QStringList>{{"A", "1"}, {"B", "123456789012345678901"}} << ""
                                      << "Conversion Error in Row 2, Column  Retail Price";
    // The rows are good, but the last check fails afterwards, and that alone undoes the whole
    // import.
    QTest::newRow("refused after the last row") << good << "The file is cut short."
                                                << "The file is cut short.";
}

void TestItemImporter::checkAndWriteTakesEverythingBack()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, lastCheck);
    QFETCH(QString, message);

    Fixture f;
    ItemImporter importer(f.db.dm(), Mugs);
    QList<ImportColumn> cols =
        columns(f.catalogue, {QStringLiteral("Name"), QStringLiteral("Retail Price"), QStringLiteral("Series")});
    importer.setColumns(cols);
    // Rows are padded to Name and Retail Price, then given the Series value Learned, so a finished
    // import learns exactly one list value.
    QList<QStringList> withLists = rows;
    for (QStringList &row : withLists) {
        while (row.size() < 2)
            row.append(QString());
        row.append(QStringLiteral("Learned"));
    }
    const ImportResult result = importer.checkAndWrite(rowsOf(withLists), [&lastCheck] { return lastCheck; });
    QCOMPARE(result.ok, message.isEmpty());
    QCOMPARE(result.error, message);
    // checkAndWrite keeps every row or none, list values included.
    const int expected = message.isEmpty() ? int(rows.size()) : 0;
    QCOMPARE(result.rowsWritten, expected);
    QCOMPARE(items(f.db.dm(), Mugs).size(), expected);
    QCOMPARE(f.listValues().size(), message.isEmpty() ? 1 : 0);
}

void TestItemImporter::needsNameColumn()
{
    // Without a Name column the import is refused before any row, and not as a row message.
    Fixture f;
    const ImportResult result = f.import({QStringLiteral("Series")}, {{QStringLiteral("S")}});
    QVERIFY(!result.ok);
    QVERIFY(!result.rowMessage);
    QVERIFY(result.error.contains(QStringLiteral("Name field")));
    QCOMPARE(count(f.db.dm(), QStringLiteral("SELECT count(*) FROM Collection")), 0);
}

void TestItemImporter::streamedFile_data()
{
    QTest::addColumn<int>("badRow"); // whose name is missing; 0 for none
    QTest::addColumn<bool>("openQuote");
    QTest::addColumn<QString>("message");

    QTest::newRow("every row good") << 0 << false << "";
    QTest::newRow("a name missing in the middle") << 300 << false << "Missing  Name in Row 300";
    // A file ending inside quotes gives the rows' own message for in.csv.
    QTest::newRow("a quote left open at the end") << 0 << true << CsvImportRows::endsInQuoteMessage("in.csv");
}

// A file many times its reader's buffer, read a record at a time and checked as it is written:
// the items the rows read whole give, or, when a row fails or the file ends badly, nothing at all.
void TestItemImporter::streamedFile()
{
    QFETCH(int, badRow);
    QFETCH(bool, openQuote);
    QFETCH(QString, message);

    QString text;
    // Builds 600 records, each with a quoted note holding a line break and doubled quotes, so
    // records cross lines and the buffer of 256. Series takes 7 values, from i % 7.
    for (int i = 1; i <= 600; ++i)
        text += (i == badRow ? QString() : QStringLiteral("Item %1").arg(i)) +
                QStringLiteral(",Series %1,\"Notes of\r\nitem %2, \"\"quoted\"\"\"\r\n").arg(i % 7).arg(i);
    // Adds a last record whose quote never closes.
    if (openQuote)
        text += QStringLiteral("Last,S,\"never closed\r\n");
    const QStringList labels{QStringLiteral("Name"), QStringLiteral("Series"), QStringLiteral("Notes")};

    Fixture f;
    QBuffer buffer;
    buffer.setData(text.toUtf8());
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    CsvReader reader;
    QVERIFY(reader.stream(&buffer, 256));
    CsvImportRows rows(reader, 0, 0);
    ItemImporter importer(f.db.dm(), Mugs);
    importer.setColumns(columns(f.catalogue, labels));
    // After the rows, the last check asks the rows for any reading problem, naming the file
    // in.csv.
    const ImportResult result =
        importer.checkAndWrite(rows.source(), [&rows] { return rows.readingProblem(QStringLiteral("in.csv")); });
    QCOMPARE(result.error, message);
    QCOMPARE(result.ok, message.isEmpty());
    // Any failure, whether in the middle of the file or at its end, leaves no item and no list
    // value.
    if (!result.ok) {
        QCOMPARE(count(f.db.dm(), QStringLiteral("SELECT count(*) FROM Collection")), 0);
        QVERIFY(f.listValues().isEmpty());
        return;
    }
    QCOMPARE(result.rowsWritten, 600);

    // The same text, read whole into Plates, gives the items expected. With Collection set to
    // Mugs, they must match the streamed ones.
    const QString plates = QStringLiteral("Plates");
    f.db.addCollection(plates);
    CsvReader whole;
    whole.setText(text);
    CsvImportRows wholeRows(whole, 0, 0);
    ItemImporter wholeImporter(f.db.dm(), plates);
    wholeImporter.setColumns(columns(f.catalogue, labels));
    QVERIFY(wholeImporter.run(wholeRows.source()).ok);
    QList<QVariantMap> streamed = items(f.db.dm(), Mugs);
    QList<QVariantMap> expected = items(f.db.dm(), plates);
    for (QVariantMap &item : expected)
        item.insert(QStringLiteral("Collection"), Mugs);
    QCOMPARE(streamed, expected);
    // Series 0 to 6 are the only list values learned for Mugs; what the Plates run learned is not
    // counted.
    QCOMPARE(f.listValues().size(), 7);
}

QTEST_GUILESS_MAIN(TestItemImporter)
#include "TestItemImporter.moc"
