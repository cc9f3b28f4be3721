// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/CsvFile.h"
#include "exchange/CsvImportRows.h"
#include "exchange/CsvReader.h"
#include "exchange/CsvRecordIndex.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The index gives, read back from the file line by line and record by record, exactly what the
// reader gives holding the whole text: the lines a viewer shows, the records, and the rows an
// import takes.
class TestCsvRecordIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameAsTheWholeText_data();
    void sameAsTheWholeText();
};

void TestCsvRecordIndex::sameAsTheWholeText_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("CR LF, heading") << QByteArray("Name,Notes\r\nMug,x\r\nPlate,y\r\n");
    QTest::newRow("no line end at the end") << QByteArray("a,b\r\nc,d");
    QTest::newRow("LF and lone CR") << QByteArray("a\nb\rc\r\nd\n");
    QTest::newRow("values over several lines")
        << QByteArray("Name,Notes\r\n\"Smith, John\",\"one\r\ntwo\nthree\rfour\"\r\nNext,\"\r\n\"\r\nLast,z\r\n");
    QTest::newRow("blank lines") << QByteArray("\r\n\r\na\r\n\r\n  \r\nb\r\n\r\n");
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFName\r\nCaf\xC3\xA9\r\n");
    QTest::newRow("Latin-1") << QByteArray("Name\r\nCaf\xE9\r\n\"\xE9\r\n\xE9\"\r\n");
    QTest::newRow("open quote at the end") << QByteArray("a,b\r\nc,\"open\r\nrest\r\nof it\r\n");
    QTest::newRow("quote inside a plain value") << QByteArray("5\" tall,x\r\ny,\"a\"\"b\r\nc\"\r\n");
    QTest::newRow("empty file") << QByteArray();
}

void TestCsvRecordIndex::sameAsTheWholeText()
{
    QFETCH(QByteArray, bytes);
    // QTemporaryDir deletes the directory and the file in it when it leaves scope, so each data
    // row writes its own file and leaves nothing behind.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.csv"));
    QFile file(path);
    // The file is closed before CsvFile opens it, so every byte is flushed and both readers see
    // the same content.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    // The whole reader holds all the bytes in memory and is the reference that the index must
    // match.
    CsvReader whole;
    QVERIFY(whole.setData(bytes));
    CsvReader streamed;
    CsvFile source;
    QString error;
    // open sets up the streamed reader, and build then reads the file through that same reader, so
    // open has to come first.
    QVERIFY2(source.open(path, &streamed, &error), qPrintable(error));
    CsvRecordIndex index;
    QVERIFY2(index.build(path, streamed, &error), qPrintable(error));

    const QStringList lines = whole.rawLines();
    // Counts are compared before contents, so a missing or extra line fails here and not as an
    // out-of-range lookup in the loop.
    QCOMPARE(index.lines().lineCount(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(index.lines().line(i), lines.at(i));

    const QList<QStringList> records = whole.readAll();
    QCOMPARE(index.recordCount(), records.size());
    for (int k = 0; k < records.size(); ++k)
        QCOMPARE(index.record(k), records.at(k));

    // The four skip pairs are none, a heading, a last row, and two rows at each end. On the short
    // inputs and the empty file, the last pair skips more rows than there are, and the two sides
    // must still agree.
    for (const auto &[skipFirst, skipLast] : {std::pair{0, 0}, {1, 0}, {0, 1}, {2, 2}}) {
        QList<QStringList> expected;
        CsvImportRows importRows(whole, skipFirst, skipLast);
        // Returning true asks for the next row, so every row the import would take is collected.
        importRows.forEach([&expected](int, const QStringList &values) {
            expected.append(values);
            return true;
        });
        QList<QStringList> shown;
        // rows() gives record numbers, not values, so each is read back through record() before it
        // is compared.
        for (const qint32 k : index.rows(skipFirst, skipLast))
            shown.append(index.record(k));
        QCOMPARE(shown, expected);
        // Both sides must also agree on whether the file ends inside an open quote, as in the
        // "open quote at the end" row.
        QCOMPARE(index.endsInQuote(skipFirst, skipLast), importRows.endsInQuote());
    }
}

QTEST_GUILESS_MAIN(TestCsvRecordIndex)
#include "TestCsvRecordIndex.moc"
