// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/TextGridModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

// Qt Test cases for TextGridModel: cell text with and without a leading row-number column, cutting
// long values to ShownLength characters with an ellipsis, staying consistent under
// QAbstractItemModelTester, and reading rows from a source only as they are asked for.
class TestTextGridModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void cells_data();
    void cells();
    void passesTheModelTester();
    void sourceReadsTheRowsShown();
};

void TestTextGridModel::initTestCase()
{
    // A fixed default locale keeps any locale-dependent text the model produces the same on every
    // machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestTextGridModel::cells_data()
{
    // When numbered is true, setRows puts a row-number column first, so the given values move one
    // column right and row 1, column 0 reads "2".
    QTest::addColumn<bool>("numbered");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    QTest::newRow("raw value") << false << 0 << 0 << "a";
    QTest::newRow("row number") << true << 1 << 0 << "2";
    QTest::newRow("value after the number") << true << 1 << 1 << "c";
    // Row 1 holds only "c", so column 2 lies past its values and reads as empty text.
    QTest::newRow("short row shows empty cells") << true << 1 << 2 << "";
    // Row 2 holds 5 * ShownLength 'x' characters; the cell shows the first ShownLength of them
    // followed by U+2026.
    QTest::newRow("long value cut short")
        << false << 2 << 0 << QString(TextGridModel::ShownLength, u'x') + QChar(0x2026);
    const QString emoji = QStringLiteral("😀");
    // Each emoji takes two UTF-16 units, so this row is 2 * ShownLength units long yet is shown
    // whole: the limit counts characters, not QString units.
    QTest::newRow("characters counted as shown") << false << 3 << 0 << emoji.repeated(TextGridModel::ShownLength);
    // With one emoji past the limit, the cut falls between emoji, never inside a surrogate pair.
    QTest::newRow("emoji cut whole") << false << 4 << 0 << emoji.repeated(TextGridModel::ShownLength) + QChar(0x2026);
    // Only five rows are set, so row 7 reads as empty text.
    QTest::newRow("outside") << false << 7 << 0 << "";
}

void TestTextGridModel::cells()
{
    QFETCH(bool, numbered);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);

    TextGridModel model;
    // The first heading is empty to sit above the row-number column; the others keep their leading
    // space, as the headerData check shows.
    model.setHeadings({QString(), QStringLiteral(" Name"), QStringLiteral(" Notes")});
    const QString emoji = QStringLiteral("😀");
    model.setRows({{"a", "b"},
                   {"c"},
                   {QString(5 * TextGridModel::ShownLength, u'x')},
                   {emoji.repeated(TextGridModel::ShownLength)},
                   {emoji.repeated(TextGridModel::ShownLength + 1)}},
                  numbered);
    QCOMPARE(model.cellText(row, column), text);
    // rows() still holds the full value, so cutting applies only to the text shown.
    QCOMPARE(model.rows().at(2).front().size(), 5 * TextGridModel::ShownLength);
    // The three headings give three columns in both modes, even though no row has more than two
    // values.
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral(" Name"));
}

void TestTextGridModel::passesTheModelTester()
{
    TextGridModel model;
    // The tester is attached before any change, so it checks every signal the later setRows and
    // setHeadings calls emit, and it fails this test on a broken rule.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows({{"a"}, {"b"}}, false);
    // With no headings set, these one-value rows give a single column.
    QCOMPARE(model.columnCount(), 1);
    model.setHeadings({QString(), QStringLiteral(" Name")});
    model.setRows({{"a"}, {"b"}, {"c"}}, true);
    QCOMPARE(model.rowCount(), 3);
    model.setRows({}, true);
    QCOMPARE(model.rowCount(), 0);
}

// Rows given by a source are read a block at a time as they are asked for, never all of them.
void TestTextGridModel::sourceReadsTheRowsShown()
{
    TextGridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setHeadings({QString(), QStringLiteral(" Name"), QStringLiteral(" Notes")});
    QList<int> read;
    // The source gives a row count and a callback that builds one row; the lambda records each row
    // index it is asked for.
    model.setSource(
        100000,
        [&read](int row) {
            read.append(row);
            return QStringList{QStringLiteral("Item %1").arg(row), QString(2 * TextGridModel::ShownLength, u'n')};
        },
        true);
    QCOMPARE(model.rowCount(), 100000);
    // Cleared after the count is checked, so only reads caused by the cellText calls below are
    // counted.
    read.clear();
    // Row numbers start at 1, so the last of 100000 rows shows "100000".
    QCOMPARE(model.cellText(99999, 0), QStringLiteral("100000"));
    QCOMPARE(model.cellText(99999, 1), QStringLiteral("Item 99999"));
    QCOMPARE(model.cellText(99998, 2), QString(TextGridModel::ShownLength, u'n') + QChar(0x2026));
    // Column 3 lies past the number column and the two source values, so it is empty.
    QCOMPARE(model.cellText(99999, 3), QString());
    QCOMPARE(model.cellText(50000, 1), QStringLiteral("Item 50000"));
    // Two far-apart places were read, and each read fetches at most a 128-row block, so at most
    // 256 callback calls happen; reading every row would break this.
    QVERIFY(read.size() <= 2 * 128);
    QVERIFY(read.contains(99999));
    QVERIFY(read.contains(50000));
    // Rows from a source are not kept in rows(), which stays empty.
    QVERIFY(model.rows().isEmpty());

    // setRows replaces the source, and the model then shows the given rows.
    model.setRows({{"a"}}, false);
    QCOMPARE(model.cellText(0, 0), QStringLiteral("a"));
}

QTEST_GUILESS_MAIN(TestTextGridModel)
#include "TestTextGridModel.moc"
