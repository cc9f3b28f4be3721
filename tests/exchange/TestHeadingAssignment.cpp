// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/HeadingAssignment.h"
#include "store/FieldCatalogue.h"

#include <QTest>

// Each data row gives a file's heading row and expects the entries assigned to its columns, the
// columns named as unmatched, and the first column left unassigned, or 0 when none is.
class TestHeadingAssignment : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void assignment_data();
    void assignment();
};

void TestHeadingAssignment::initTestCase()
{
    // Fixed so that the message text compared below reads the same whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestHeadingAssignment::assignment_data()
{
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("unmatched");
    QTest::addColumn<int>("unassignedFrom"); // 0: every column that has a field got it

    // The heading the exporter writes is each default label in catalogue order, then Notes. Read
    // back, each column is assigned the entry it came from.
    QStringList exported;
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
        exported.append(FieldCatalogue::defaultLabel(n));
    exported.append(QStringLiteral("Notes"));
    QTest::newRow("the export's heading") << exported << exported << QStringList() << 0;
    QTest::newRow("in the file's order, case and blanks aside")
        << QStringList{" notes", "SERIES ", "Name"} << QStringList{"Notes", "Series", "Name"} << QStringList() << 0;
    // An unmatched column gets an Ignore_Field placeholder so the columns after it keep their
    // places. It is listed by its column number, counted from 1, and its heading.
    QTest::newRow("unknown column between known ones")
        << QStringList{"Name", "Colour", "Series"} << QStringList{"Name", "Ignore_Field01", "Series"}
        << QStringList{"Column 2: Colour"} << 0;
    // Past the last known column no placeholder is needed, and an empty heading is listed by its
    // number alone.
    QTest::newRow("unknown columns at the end need no entry")
        << QStringList{"Name", "Colour", ""} << QStringList{"Name"} << QStringList{"Column 2: Colour", "Column 3"} << 0;
    // Labels match without case, so "series" repeats Series and takes a placeholder, and the Notes
    // after it still gets its own entry.
    QTest::newRow("a label met again is left out")
        << QStringList{"Name", "Series", "series", "Notes"} << QStringList{"Name", "Series", "Ignore_Field01", "Notes"}
        << QStringList{"Column 3: series"} << 0;
    QTest::newRow("empty heading before a known one")
        << QStringList{"", "Name"} << QStringList{"Ignore_Field01", "Name"} << QStringList{"Column 1"} << 0;

    // The heading is Name, then X1 to X10. Placeholders are numbered with two digits, and each
    // listed column is one past its X number: X1 is "Column 2: X1" with Ignore_Field01.
    QStringList tenUnknown{QStringLiteral("Name")};
    QStringList tenIgnores{QStringLiteral("Name")};
    QStringList tenListed;
    for (int i = 1; i <= 10; ++i) {
        tenUnknown.append(QStringLiteral("X%1").arg(i));
        tenIgnores.append(QStringLiteral("Ignore_Field%1").arg(i, 2, 10, QLatin1Char('0')));
        tenListed.append(QStringLiteral("Column %1: X%2").arg(i + 1).arg(i));
    }
    QTest::newRow("ten left out: every Ignore_Field")
        << tenUnknown + QStringList{"Series"} << tenIgnores + QStringList{"Series"} << tenListed << 0;
    // X11 would need an eleventh placeholder. Entries stop after Name, Series at column 13 and
    // Notes go unassigned, and the message names column 13.
    QTest::newRow("eleven left out: the rest is not assigned")
        << tenUnknown + QStringList{"X11", "Series", "Notes"} << QStringList{"Name"}
        << tenListed + QStringList{"Column 12: X11"} << 13;
}

void TestHeadingAssignment::assignment()
{
    QFETCH(QStringList, headings);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, unmatched);
    QFETCH(int, unassignedFrom);

    // The catalogue is built from an empty list, yet the default labels still match, as the first
    // data row shows.
    const EntryCatalogue catalogue(QStringList(), EntryCatalogue::Use::Import);
    const HeadingAssignment assignment(catalogue, headings);
    QCOMPARE(assignment.entries(), entries);
    QCOMPARE(assignment.unmatched(), unmatched);
    QCOMPARE(assignment.complete(), unassignedFrom == 0);
    const QString message = assignment.message();
    // The message is empty exactly when nothing is unmatched and every column is assigned.
    // Otherwise it names each unmatched column and where assignment stops.
    QCOMPARE(message.isEmpty(), unmatched.isEmpty() && unassignedFrom == 0);
    for (const QString &column : unmatched)
        QVERIFY2(message.contains(column), qPrintable(message));
    if (unassignedFrom > 0)
        QVERIFY2(message.contains(QStringLiteral("from column %1 on").arg(unassignedFrom)), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestHeadingAssignment)
#include "TestHeadingAssignment.moc"
