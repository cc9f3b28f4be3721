// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ListFingerprints.h"

#include <QList>
#include <QTest>

class TestListFingerprints : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyRowIsFoundAfterGrowing();
    void sharedFingerprintsAreAllOffered();
    void refusesWhatItCannotHold_data();
    void refusesWhatItCannotHold();
};

namespace {

// The rows offered for a hash, in the order they are offered, none of them taken.
QList<qint64> offered(const ListFingerprints &table, quint64 hash)
{
    QList<qint64> rows;
    table.find(hash, [&](qint64 row) {
        rows.append(row);
        return false;
    });
    return rows;
}

quint64 spread(quint64 n)
{
    return n * 0x9E3779B97F4A7C15ULL;
}

} // namespace

void TestListFingerprints::everyRowIsFoundAfterGrowing()
{
    ListFingerprints table(1000000);
    constexpr int Rows = 50000;
    for (int i = 1; i <= Rows; ++i)
        QVERIFY(table.add(spread(quint64(i)), i));
    QCOMPARE(table.size(), Rows);
    for (int i = 1; i <= Rows; ++i)
        QVERIFY2(table.find(spread(quint64(i)), [i](qint64 row) { return row == i; }), qPrintable(QString::number(i)));
    // Growing by parts keeps the table near its rows: at most sixteen bytes a row.
    QVERIFY2(table.bytes() <= 16 * Rows, qPrintable(QString::number(table.bytes())));
    QVERIFY(!table.find(spread(Rows + 1), [](qint64) { return true; }));
}

// Texts whose hashes share a fingerprint, in one part or in several, are all offered, so that the
// caller's comparison decides; texts of another fingerprint are never offered.
void TestListFingerprints::sharedFingerprintsAreAllOffered()
{
    ListFingerprints table(100);
    const quint64 same = 0x0123456789ABCDEFULL;
    const quint64 otherPart = same ^ (quint64(1) << 63);
    QVERIFY(table.add(same, 7));
    QVERIFY(table.add(same, 9));
    QVERIFY(table.add(otherPart, 11));
    QVERIFY(table.add(same ^ 1, 13));
    QCOMPARE(offered(table, same), QList<qint64>({7, 9}));
    QCOMPARE(offered(table, otherPart), QList<qint64>({11}));
    QCOMPARE(offered(table, same ^ 1), QList<qint64>({13}));
    QVERIFY(table.find(same, [](qint64 row) { return row == 9; }));
}

void TestListFingerprints::refusesWhatItCannotHold_data()
{
    QTest::addColumn<qsizetype>("capacity");
    QTest::addColumn<qint64>("row");
    QTest::addColumn<bool>("taken");
    QTest::newRow("first row") << qsizetype(3) << qint64(1) << true;
    QTest::newRow("largest row") << qsizetype(3) << qint64(0xFFFFFFFEULL) << true;
    QTest::newRow("row 0") << qsizetype(3) << qint64(0) << false;
    QTest::newRow("negative") << qsizetype(3) << qint64(-5) << false;
    QTest::newRow("beyond 32 bits") << qsizetype(3) << qint64(0xFFFFFFFFULL) << false;
    QTest::newRow("table full") << qsizetype(2) << qint64(1) << false;
}

void TestListFingerprints::refusesWhatItCannotHold()
{
    QFETCH(qsizetype, capacity);
    QFETCH(qint64, row);
    QFETCH(bool, taken);
    ListFingerprints table(capacity);
    QVERIFY(table.add(spread(1), 5));
    QVERIFY(table.add(spread(2), 6));
    QCOMPARE(table.add(spread(3), row), taken);
    QCOMPARE(table.size(), taken ? 3 : 2);
    QCOMPARE(offered(table, spread(3)), taken ? QList<qint64>({row}) : QList<qint64>());
}

QTEST_APPLESS_MAIN(TestListFingerprints)
#include "TestListFingerprints.moc"
