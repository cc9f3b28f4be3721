// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/RowReadAhead.h"

#include <QTest>
#include <atomic>
#include <stdexcept>

class TestRowReadAhead : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsComeInOrder_data();
    void rowsComeInOrder();
    void stoppingStopsTheReading();
    void failuresReachTheCaller();
};

namespace {

// Rows worked out as the reading thread copies them; the copies keep their buffers.
struct Row
{
    int number = 0;
    QStringList values;
};

void copy(int number, const QStringList &values, Row &row)
{
    row.number = number;
    row.values.resize(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        row.values[i] = values.at(i).isNull() ? QString() : QString(values.at(i).constData(), values.at(i).size());
}

// A source of `rows` rows whose values name their row; the lengths vary, so buffers are reused
// for longer and shorter texts, and every seventh value is the null text.
ItemImporter::RowSource counting(int rows, std::atomic<int> *read = nullptr)
{
    return [rows, read](const ItemImporter::RowVisitor &visit) {
        QStringList values;
        for (int row = 1; row <= rows; ++row) {
            values = {QString::number(row), QString(row % 37, u'x'), row % 7 == 0 ? QString() : QStringLiteral("v")};
            if (read)
                ++*read;
            if (!visit(row, values))
                return;
        }
    };
}

} // namespace

void TestRowReadAhead::rowsComeInOrder_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("none") << 0;
    QTest::newRow("fewer than a batch") << 5;
    QTest::newRow("one batch") << RowReadAhead::BatchRows;
    QTest::newRow("many batches") << RowReadAhead::BatchRows * 20 + 3;
}

void TestRowReadAhead::rowsComeInOrder()
{
    QFETCH(int, rows);
    int seen = 0;
    int nextShown = 0;
    RowReadAhead::forEachPrepared<Row>(counting(rows), copy, [&](const Row &r, const Row *next) {
        ++seen;
        const int row = r.number;
        const QStringList &values = r.values;
        if (row != seen || values.size() != 3 || values.at(0) != QString::number(row) ||
            values.at(1) != QString(row % 37, u'x') || values.at(2).isNull() != (row % 7 == 0))
            qFatal("row %d came as row %d: %s", seen, row, qPrintable(values.join(u',')));
        // The row after it, when it has been read already, is the next one.
        if (next && next->number != row + 1)
            qFatal("row %d came with row %d after it", row, next->number);
        nextShown += next ? 1 : 0;
        return true;
    });
    QCOMPARE(seen, rows);
    QVERIFY(nextShown >= rows - rows / RowReadAhead::BatchRows - 1);
}

// A visitor that stops has the reading stop a few batches on at most, and the call returns.
void TestRowReadAhead::stoppingStopsTheReading()
{
    std::atomic<int> read = 0;
    int seen = 0;
    RowReadAhead::forEachPrepared<Row>(counting(1000000, &read), copy, [&](const Row &row, const Row *) {
        seen = row.number;
        return seen < 300;
    });
    QCOMPARE(seen, 300);
    QVERIFY2(read <= 300 + (RowReadAhead::BatchesAhead + 2) * RowReadAhead::BatchRows,
             qPrintable(QString::number(read)));
}

// What the source or the visitor throws comes to the caller, and the reading has ended by then.
void TestRowReadAhead::failuresReachTheCaller()
{
    const ItemImporter::RowSource failing = [](const ItemImporter::RowVisitor &visit) {
        for (int row = 1; row <= 500; ++row)
            visit(row, {QStringLiteral("a")});
        throw std::runtime_error("the source failed");
    };
    int seen = 0;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             RowReadAhead::forEachPrepared<Row>(failing, copy, [&](const Row &, const Row *) {
                                 ++seen;
                                 return true;
                             }));
    QCOMPARE(seen, 500);

    QVERIFY_THROWS_EXCEPTION(std::runtime_error, RowReadAhead::forEachPrepared<Row>(
                                                     counting(100000), copy, [](const Row &row, const Row *) -> bool {
                                                         if (row.number == 200)
                                                             throw std::runtime_error("the visitor failed");
                                                         return true;
                                                     }));
}

QTEST_APPLESS_MAIN(TestRowReadAhead)
#include "TestRowReadAhead.moc"
