// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/TextOrder.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {

// Adds each (key, text) pair to a fresh Sorter in the order given and returns the keys it hands
// back. An empty list gives an empty vector, as sortedRanksRepeatedTexts checks.
QVector<qint64> sorted(const QVector<std::pair<qint64, QString>> &rows)
{
    TextOrder::Sorter sorter;
    for (const auto &[key, text] : rows)
        sorter.add(key, text);
    return sorter.keys();
}

} // namespace

class TestTextOrder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Pins the default QLocale to US English before any case runs, so the expected orders below
    // are checked against one fixed locale rather than the machine's.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void compare_data();
    void compare();
    void sortedRanksRepeatedTexts();
    void sorterAgreesWithCompare();
    void sqlCollationAgrees();
};

void TestTextOrder::compare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected"); // -1, 0 or 1
    // The expected column is the sign of compare(a, b). Here the base letters decide first:
    // "abaco" and "abacus" first differ at the fifth letter, and 'o' < 'u', so the accent on the
    // first letter does not matter.
    QTest::newRow("accent with its letter") << "Ábaco" << "abacus" << -1;
    QTest::newRow("accent before zebra") << "Ábaco" << "zebra" << -1;
    QTest::newRow("umlaut by base letters") << "Äpfel" << "apple" << -1;
    QTest::newRow("case ignored") << "bell" << "BELL" << 0;
    QTest::newRow("digits before letters") << "10 pins" << "anchor" << -1;
    QTest::newRow("empty first") << "" << "a" << -1;
    QTest::newRow("prefix first") << "Bell" << "Bells" << -1;
    // The base letters are equal here, so only the accents are left to decide, and the plain text
    // comes first.
    QTest::newRow("accents after plain when all else is equal") << "resume" << "résumé" << -1;
}

void TestTextOrder::compare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    // compare only promises a sign, so any negative or positive result is folded to -1 or 1. The
    // three checks cover the given order, the swapped order (which must flip the sign) and the
    // sort keys, which must order the texts the same way compare does.
    const auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    QCOMPARE(sign(TextOrder::compare(a, b)), expected);
    QCOMPARE(sign(TextOrder::compare(b, a)), -expected);
    QCOMPARE(sign(TextOrder::sortKey(a).compare(TextOrder::sortKey(b))), expected);
}

void TestTextOrder::sortedRanksRepeatedTexts()
{
    // Worked order: "" (7) comes first, then "a" (5) before "Á" (2) because the accent only counts
    // once the letters tie. "b", "B" and "b" compare equal, so their keys break the tie in
    // ascending order: 1, 3, 9.
    const QVector<qint64> keys = sorted({{9, "b"}, {3, "B"}, {5, "a"}, {1, "b"}, {7, ""}, {2, "Á"}});
    QCOMPARE(keys, (QVector<qint64>{7, 5, 2, 1, 3, 9}));
    QVERIFY(sorted({}).isEmpty());
}

void TestTextOrder::sorterAgreesWithCompare()
{
    // Enough texts to fill several blocks of the sorter's store and to grow its table many times,
    // with repeats, case and accent variants, empty texts and texts longer than a block's share.
    const QStringList stems{"Ábaco", "abaco", "zebra", "Zoë", "10 pins", "apple", "Äpfel", "", "_x"};
    QVector<std::pair<qint64, QString>> rows;
    // With i % 3 != 0, i % 2500 is appended, so the same texts come back several times. When i %
    // 1000 == 7, the text becomes 9000 or 9001 'm's followed by a stem. 7919 shares no factor with
    // 6000, so (i * 7919) % 6000 gives each key 0..5999 exactly once, in scrambled order; for
    // example, i = 1 gives 1919.
    for (int i = 0; i < 6000; ++i) {
        QString text = stems[i % stems.size()];
        if (i % 3 != 0)
            text += QString::number(i % 2500);
        if (i % 1000 == 7)
            text = QString(9000 + i % 2, QLatin1Char('m')) + stems[i % stems.size()];
        rows.append({qint64((i * 7919) % 6000), text});
    }
    QVector<std::pair<qint64, QString>> expected = rows;
    // This reference order is what the Sorter must reproduce: order by compare, and break ties by
    // ascending key.
    std::sort(expected.begin(), expected.end(), [](const auto &a, const auto &b) {
        const int order = TextOrder::compare(a.second, b.second);
        return order != 0 ? order < 0 : a.first < b.first;
    });
    QVector<qint64> keys;
    for (const auto &row : expected)
        keys.append(row.first);

    TextOrder::Sorter sorter;
    for (const auto &[key, text] : rows)
        sorter.add(key, text);
    QCOMPARE(sorter.keys(), keys);
    // keys() empties the sorter, so a second call returns nothing. The sorter can still be filled
    // again afterwards.
    QVERIFY(sorter.keys().isEmpty()); // taken, not kept
    sorter.add(1, u"again");
    QCOMPARE(sorter.keys(), QVector<qint64>{1});
}

void TestTextOrder::sqlCollationAgrees()
{
    const QStringList names{"zebra", "Ábaco", "abacus", "10 pins", "Äpfel", "apple", "ZEBRA", "", "_x", "Zoë"};
    QVector<std::pair<qint64, QString>> rows;
    {
        // The connection gets its own name so it can be removed once the block ends. The
        // ":memory:" database leaves no file behind.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("order"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        // install must run on this connection before any statement names COLLATE LOCALE.
        QVERIFY(TextOrder::install(db));
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)")));
        for (int i = 0; i < names.size(); ++i) {
            q.prepare(QStringLiteral("INSERT INTO t VALUES (?, ?)"));
            q.addBindValue(i + 1);
            q.addBindValue(names[i]);
            QVERIFY(q.exec());
            rows.append({i + 1, names[i]});
        }
        // The ", id" tie-break matches the Sorter's ascending-key tie order, so "zebra" (id 1) and
        // "ZEBRA" (id 7), which compare equal, come out as 1 then 7 from both.
        QVERIFY(q.exec(QStringLiteral("SELECT id FROM t ORDER BY name COLLATE LOCALE, id")));
        QVector<qint64> bySql;
        while (q.next())
            bySql.append(q.value(0).toLongLong());
        QCOMPARE(bySql, sorted(rows));
        // Ids are list positions plus one, so id 8 is names[7].
        QCOMPARE(bySql.first(), 8); // the empty text
        // Without the collation registered, a statement that names it fails rather than sorting otherwise.
        q.finish();
        db.close();
        // Closing and reopening the database gives a new SQLite connection, and that connection
        // has not had install called on it.
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery plain(db);
        QVERIFY(!plain.exec(QStringLiteral("SELECT 'a' < 'b' COLLATE LOCALE")));
    }
    // This runs after the block so that no QSqlDatabase or QSqlQuery still refers to the
    // connection. Qt warns when removing a connection that is still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("order"));
}

QTEST_GUILESS_MAIN(TestTextOrder)
#include "TestTextOrder.moc"
