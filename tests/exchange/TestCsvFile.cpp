// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/CsvFile.h"
#include "exchange/CsvReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestCsvFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void load_data();
    void load();
};

void TestCsvFile::load_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // written to the file unless it is null
    QTest::addColumn<QString>("error");    // %1 the file's path; empty when it loads
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("UTF-8") << "in.csv" << QByteArray("\xEF\xBB\xBFName\r\nCaf\xC3\xA9\r\n") << QString()
                           << QStringList{"Name", "Café"};
    QTest::newRow("Latin-1") << "in.csv" << QByteArray("Caf\xE9\n") << QString() << QStringList{"Café"};
    QTest::newRow("empty") << "in.csv" << QByteArray("") << QString() << QStringList{};
    QTest::newRow("not there") << "none.csv" << QByteArray() << "Cannot open %1: No such file or directory"
                               << QStringList{};
    QTest::newRow("folder") << "." << QByteArray() << "Cannot read %1: it is a folder." << QStringList{};
    QTest::newRow("binary") << "in.csv" << QByteArray("Name\r\nA\0B", 9)
                            << "Cannot read %1: The file holds binary data (a NUL byte on line 2), not "
                               "comma-separated text."
                            << QStringList{};
    QTest::newRow("UTF-8 but for two bytes")
        << "in.csv" << QByteArray("Name\r\nZo\xC3\xAB\r\nZo\xEB\r\n\xC3\xA9\xC3\xA9,\xFF\r\n")
        << "Cannot read %1: The file is UTF-8 text but for 2 byte sequences that "
           "are not UTF-8, on lines 3 and 4."
        << QStringList{};
}

// A failed load leaves the reader empty, whatever it held before. Opened to be read a record at a
// time, the file gives the same messages and the same records.
void TestCsvFile::load()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(QStringList, lines);

    QTemporaryDir dir;
    const QString path = QDir::cleanPath(dir.filePath(name));
    if (!bytes.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const QString expected = error.isEmpty() ? QString() : error.arg(QDir::toNativeSeparators(path));
    CsvReader reader;
    reader.setText(QStringLiteral("Earlier,file\r\n"));
    QString message;
    QCOMPARE(CsvFile::load(path, &reader, &message), error.isEmpty());
    QCOMPARE(message, expected);
    QCOMPARE(reader.rawLines(), lines);

    reader.setText(QStringLiteral("Earlier,file\r\n"));
    message.clear();
    CsvFile file;
    QCOMPARE(file.open(path, &reader, &message), error.isEmpty());
    QCOMPARE(message, expected);
    QList<QStringList> records;
    for (const QString &line : lines)
        records.append({line});
    QCOMPARE(reader.readAll(), records);
}

QTEST_GUILESS_MAIN(TestCsvFile)
#include "TestCsvFile.moc"
