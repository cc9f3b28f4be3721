// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestDatabase.h"
#include "exchange/EntryCatalogue.h"

#include <QSqlQuery>
#include <QTest>

class TestEntryCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void entriesByPosition_data();
    void entriesByPosition();
    void labelsFromTheFieldSetup();
    void find_data();
    void find();
};

void TestEntryCatalogue::initTestCase()
{
    // The default locale is pinned so that the results don't depend on the machine that runs the
    // test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestEntryCatalogue::entriesByPosition_data()
{
    QTest::addColumn<EntryCatalogue::Use>("use");
    QTest::addColumn<int>("size");
    // Import has ten more entries than export: the ignore entries at positions 47 to 56.
    QTest::newRow("export") << EntryCatalogue::Use::Export << 47;
    QTest::newRow("import") << EntryCatalogue::Use::Import << 57;
}

void TestEntryCatalogue::entriesByPosition()
{
    QFETCH(EntryCatalogue::Use, use);
    QFETCH(int, size);

    TestDatabase db;
    db.addCollection(QStringLiteral("Mugs"));
    const EntryCatalogue catalogue = EntryCatalogue::load(db.dm(), QStringLiteral("Mugs"), use);
    QCOMPARE(catalogue.size(), size);
    // With the field setup untouched, every data field position carries its default label.
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
        QCOMPARE(catalogue.entry(n), FieldCatalogue::defaultLabel(n));
    // Position 46 is Notes for both uses, so the ignore entries start right after it.
    QCOMPARE(catalogue.entry(46), QStringLiteral("Notes"));
    if (use == EntryCatalogue::Use::Import) {
        QCOMPARE(catalogue.entry(47), QStringLiteral("Ignore_Field01"));
        QCOMPARE(catalogue.entry(56), QStringLiteral("Ignore_Field10"));
    }
    QCOMPARE(catalogue.nameLabel(), QStringLiteral("Name"));
    // isTarget and isIgnore are static and judge a position alone. 46 is a target, while 47 and -1
    // are not. Both ends of the ignore range 47..56 are checked, and 57 falls outside it.
    QVERIFY(EntryCatalogue::isTarget(46) && !EntryCatalogue::isTarget(47) && !EntryCatalogue::isTarget(-1));
    QVERIFY(EntryCatalogue::isIgnore(47) && EntryCatalogue::isIgnore(56) && !EntryCatalogue::isIgnore(57));
}

// Positions stay data field numbers whatever the rows hold: renamed labels, a missing row, a row
// of a number out of range, a second row of one number.
void TestEntryCatalogue::labelsFromTheFieldSetup()
{
    TestDatabase db;
    db.addCollection(QStringLiteral("Mugs"));
    db.addCollection(QStringLiteral("Plates"));
    QSqlQuery q(db.dm().database());
    // Each statement breaks the field setup in a different way: a renamed label in Mugs, a rename
    // in the other collection, a deleted row, a row for number 99, and a second row for number 7.
    q.exec(QStringLiteral(
        "UPDATE FieldSetup SET DataFieldLabel = 'Maker' WHERE DataFieldNumber = 2 AND Collection = 'Mugs'"));
    q.exec(QStringLiteral(
        "UPDATE FieldSetup SET DataFieldLabel = 'Plate name' WHERE DataFieldNumber = 0 AND Collection = 'Plates'"));
    q.exec(QStringLiteral("DELETE FROM FieldSetup WHERE DataFieldNumber = 5 AND Collection = 'Mugs'"));
    q.exec(QStringLiteral(
        "INSERT INTO FieldSetup (Collection, DataFieldNumber, DataFieldLabel) VALUES ('Mugs', 99, 'Stray')"));
    q.exec(QStringLiteral(
        "INSERT INTO FieldSetup (Collection, DataFieldNumber, DataFieldLabel) VALUES ('Mugs', 7, 'Second')"));

    // The collection is named in lower case while it was added as "Mugs". Entry 2 must still be
    // "Maker", so the lookup has to ignore case.
    const EntryCatalogue catalogue = EntryCatalogue::load(db.dm(), QStringLiteral("mugs"), EntryCatalogue::Use::Import);
    QCOMPARE(catalogue.size(), 57);
    // Plates renamed field 0, but Mugs keeps "Name", so rows of another collection must not leak
    // in.
    QCOMPARE(catalogue.entry(0), QStringLiteral("Name"));
    QCOMPARE(catalogue.entry(2), QStringLiteral("Maker"));
    // The row for 5 was deleted, so the default label fills that position.
    QCOMPARE(catalogue.entry(5), FieldCatalogue::defaultLabel(5));
    // The added second row for 7 must not replace the label: the position keeps its default.
    QCOMPARE(catalogue.entry(7), FieldCatalogue::defaultLabel(7));
    // The row for 99 is out of range and contributes no entry anywhere.
    QVERIFY(!catalogue.entries().contains(QStringLiteral("Stray")));
    // Loading must leave the data module's FieldSetupQuery with an empty sql() list.
    QCOMPARE(db.dm().FieldSetupQuery->sql(), QStringList());
}

void TestEntryCatalogue::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");

    // find compares without regard to case and covers the ignore entries too. Blanks are part of
    // the text, so a leading space finds nothing. Anything unmatched gives -1.
    QTest::newRow("label") << "Retail Price" << 3;
    QTest::newRow("other case") << "RETAIL price" << 3;
    QTest::newRow("notes") << "notes" << 46;
    QTest::newRow("ignore entry") << "ignore_field03" << 49;
    QTest::newRow("first of two equal labels") << "Twin" << 21;
    QTest::newRow("blanks count") << " Retail Price" << -1;
    QTest::newRow("unknown") << "Colour" << -1;
}

void TestEntryCatalogue::find()
{
    QFETCH(QString, text);
    QFETCH(int, position);

    // The labels are built by hand so that two labels differing only in case can be planted at 21
    // and 22, where find must return the first.
    QStringList labels;
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
        labels.append(FieldCatalogue::defaultLabel(n));
    labels[21] = QStringLiteral("Twin");
    labels[22] = QStringLiteral("twin");
    const EntryCatalogue catalogue(labels, EntryCatalogue::Use::Import);
    QCOMPARE(catalogue.find(text), position);
}

QTEST_GUILESS_MAIN(TestEntryCatalogue)
#include "TestEntryCatalogue.moc"
