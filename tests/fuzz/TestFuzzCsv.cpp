// SPDX-License-Identifier: GPL-3.0-or-later
#include "Mutator.h"
#include "common/TestDatabase.h"
#include "exchange/CsvImportRows.h"
#include "exchange/CsvReader.h"
#include "exchange/EntryCatalogue.h"
#include "exchange/ItemImporter.h"
#include "exchange/LabelMatcher.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

// Damaged and hostile comma-separated files, made by random changes of sound ones, read and
// imported: every one ends with the items written or a message, never with a crash or a hang, and
// the items the import says it wrote are exactly the ones added.
class TestFuzzCsv : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Opens the database, adds the collection, loads the seeds and builds the fallback columns
    // from the catalogue.
    void initTestCase();
    void mutatedFiles();

private:
    // Returns -1 when the count query fails, so a broken table cannot pass for an unchanged one.
    int itemCount();
    void importOnce(int iteration, const QByteArray &input);

    // One database serves every iteration; items pile up until mutatedFiles clears the table.
    std::unique_ptr<TestDatabase> db;
    // The sound inputs every mutation starts from.
    QList<QByteArray> seeds;
    // Heading-to-position columns of the sound files, used when a mutated heading cannot be
    // matched.
    QList<ImportColumn> fallbackColumns;
};

namespace {

const QString Mugs = QStringLiteral("Mugs");

// Pieces that matter to the reader and the value conversions.
const QList<QByteArray> &fragments()
{
    // Mutator::mutate splices one of these in at a random place in two of its eight kinds of
    // change.
    static const QList<QByteArray> pieces{"\"",
                                          "\"\"",
                                          ",",
                                          "\r\n",
                                          "\n",
                                          "\r",
                                          "\r\r\n",
                                          QByteArray(1, '\0'),
                                          "\xef\xbb\xbf",
                                          "\xc3\xa9",
                                          "\xe2\x82\xac",
                                          "\xf0\x9f\x98\x80",
                                          "\xc3",
                                          "\xe2\x82",
                                          "\xff\xfe",
                                          "\xed\xa0\x80",
                                          "$",
                                          "($5.25)",
                                          "-",
                                          "1e308",
                                          "99999999999999999999.9999",
                                          "0.00005",
                                          "True",
                                          "false",
                                          "YES",
                                          ",\"a,b\",",
                                          "\"\r\n\"",
                                          " \"x\" ",
                                          "'",
                                          "\t"};
    return pieces;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file gives empty bytes, which the check in initTestCase turns into a failure.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestFuzzCsv::initTestCase()
{
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->opened);
    // The collection has to exist before EntryCatalogue::load can find its entries.
    db->addCollection(Mugs);
    // Nothing here needs to survive a power cut; this keeps the many small imports quick.
    QSqlQuery(db->dm().database()).exec(QStringLiteral("PRAGMA synchronous = OFF"));

    // The first seed packs a quoted money value with a comma, a line break inside quotes, doubled
    // quotes, a bracketed negative amount, a blank line and non-ASCII UTF-8 bytes.
    const QByteArray own = "Name,Series,Retail Price,Purchase Date,Limited Edition,Ignore_Field01,Notes\r\n"
                           "Mug,Blue,\"$1,234.50\",2001,True,skip,\"two\r\nlines\"\r\n"
                           "Plate,,-5.25,,no,,\"a \"\"quoted\"\" word\"\r\n"
                           "\"Smith, John\",Red,($0.01),,,,\r\n"
                           "\r\n"
                           "Caf\xc3\xa9,\xe2\x82\xac,0,,FALSE,,\r\n";
    seeds = {own, readFile(QStringLiteral(CURIODEX_TEST_DATA "/csv/export.csv")),
             readFile(QStringLiteral(CURIODEX_TEST_DATA "/csv/latin1.csv"))};
    for (const QByteArray &seed : std::as_const(seeds))
        QVERIFY(!seed.isEmpty());

    const EntryCatalogue catalogue = EntryCatalogue::load(db->dm(), Mugs, EntryCatalogue::Use::Import);
    for (const char *label :
         {"Name", "Series", "Retail Price", "Purchase Date", "Limited Edition", "Ignore_Field01", "Notes"}) {
        // find gives a negative position for an unknown label; QVERIFY2 then stops the test and
        // names the label.
        const int position = catalogue.find(QString::fromLatin1(label));
        QVERIFY2(position >= 0, label);
        // Each column name is the catalogue entry with a leading space, the same form importOnce
        // builds for a matched heading.
        fallbackColumns.append({u' ' + catalogue.entry(position), position});
    }
}

int TestFuzzCsv::itemCount()
{
    QSqlQuery q(db->dm().database());
    return q.exec(QStringLiteral("SELECT count(*) FROM Collection")) && q.next() ? q.value(0).toInt() : -1;
}

void TestFuzzCsv::importOnce(int iteration, const QByteArray &input)
{
    // Each failure message carries this tag, so the failing input can be made again by setting
    // CURIODEX_FUZZ_FIRST to the iteration.
    const QByteArray where = "iteration " + QByteArray::number(iteration);
    CsvReader reader;
    // A refused input must come with a message; only a refusal for bad byte sequences is retried,
    // as Latin-1, and any other refusal ends this iteration.
    if (!reader.setData(input)) {
        QVERIFY2(!reader.errorString().isEmpty(), where.constData());
        if (!reader.refusedBadSequences())
            return;
        // UTF-8 with bad sequences is refused; read as Latin-1, as the user may choose, it goes on.
        reader.setEncodingChoice(CsvReader::EncodingChoice::Latin1);
        // The retry must succeed: reading as Latin-1 turns any byte sequence into text.
        QVERIFY2(reader.setData(input), where.constData());
    }
    const QList<QStringList> records = reader.readAll();
    // readAll must use up the whole input, agree with recordCount, and never give a record with no
    // fields.
    QVERIFY2(reader.atEnd(), where.constData());
    QCOMPARE(reader.recordCount(), records.size());
    for (const QStringList &record : records)
        QVERIFY2(!record.isEmpty(), where.constData());

    // The heading names the columns when it can; otherwise the columns of the sound files serve.
    const EntryCatalogue catalogue = EntryCatalogue::load(db->dm(), Mugs, EntryCatalogue::Use::Import);
    QList<ImportColumn> columns = fallbackColumns;
    if (!records.isEmpty()) {
        // Matched positions replace the fallback only when the heading yields some and one of them
        // is catalogue position 0.
        if (const std::optional<QList<int>> positions = LabelMatcher(catalogue).positions(records.front());
            positions && positions->contains(0)) {
            columns.clear();
            for (int position : *positions)
                columns.append({u' ' + catalogue.entry(position), position});
        }
    }

    const int before = itemCount();
    CsvImportRows rows(reader, 1, 0);
    ItemImporter importer(db->dm(), Mugs);
    importer.setColumns(columns);
    // The callback gives the end-in-quote message when the file ends inside an open quote, and
    // empty text otherwise.
    const ImportResult result = importer.checkAndWrite(rows.source(), [&rows] {
        return rows.endsInQuote() ? CsvImportRows::endsInQuoteMessage(QStringLiteral("fuzz.csv")) : QString();
    });
    // A failed import must say why, a successful one must have written every row read, and in
    // either case the table must grow by exactly the rows reported written.
    QVERIFY2(result.ok || !result.error.isEmpty(), where.constData());
    QVERIFY2(!result.ok || result.rowsWritten == rows.count(), where.constData());
    QCOMPARE(itemCount(), before + result.rowsWritten);
}

void TestFuzzCsv::mutatedFiles()
{
    // A fixed seed makes every run try the same inputs, so a failing iteration can be repeated.
    Mutator mutator(20261212);
    const int iterations = Mutator::iterations(2000);
    const int first = Mutator::firstIteration();
    for (int i = 0; i < iterations; ++i) {
        const QByteArray seed = mutator.pick(seeds);
        // About nine inputs in ten are mutated; the rest are the seeds as they are.
        const QByteArray input = mutator.chance(90) ? mutator.mutate(seed, fragments()) : seed;
        // The input is made before skipping, so the mutator's state at iteration first matches one
        // long run.
        if (i < first)
            continue;
        importOnce(i, input);
        // Stopping at the first failure keeps the report to one iteration.
        if (QTest::currentTestFailed())
            return;
        // The table is emptied every 64 iterations to keep imports quick; importOnce compares
        // counts against their value before each import, so clearing does not upset its check.
        if (i % 64 == 63)
            QSqlQuery(db->dm().database()).exec(QStringLiteral("DELETE FROM Collection"));
    }
}

QTEST_GUILESS_MAIN(TestFuzzCsv)
#include "TestFuzzCsv.moc"
