// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestDatabase.h"
#include "reports/custom/DataDictionary.h"

#include <QTest>

// The data dictionary as read back from the table list and field list the data module rebuilds.
class TestDataDictionary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flags_data();
    void flags();
    void lookups();
    void rebuiltForAnotherCollection();
    void missingLists();
};

namespace {
// Loads the collection's field layout into the data module before rebuilding, since the rebuild
// reads it from there. A failed rebuild is only warned about, so the caller gets an empty
// dictionary and fails on its own checks.
DataDictionary dictionaryOf(TestDatabase &db, const QString &collection)
{
    db.dm().LoadFieldLayout(collection);
    DataDictionary dictionary;
    QString error;
    if (!DataDictionary::rebuild(db.dm(), collection, &dictionary, &error))
        qWarning("%s", qPrintable(error));
    return dictionary;
}
} // namespace

// Each row names a column, the alias it should have, its dictionary type and its three flags.
// Fields that have a catalogue label take FieldCatalogue::defaultLabel of their number as alias.
// ID, Image6 and Notes keep their column names, and Collection becomes "Collection Name".
void TestDataDictionary::flags_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("selectable");
    QTest::addColumn<bool>("searchable");
    QTest::addColumn<bool>("sortable");

    using T = DictionaryField::Type;
    // ID is an auto-increment field that cannot be selected, searched or sorted, which is why it
    // is missing from the selectable list and the alias map in lookups.
    QTest::newRow("ID") << "ID"
                        << "ID" << int(T::AutoInc) << false << false << false;
    QTest::newRow("Name") << "Name" << FieldCatalogue::defaultLabel(0) << int(T::Text) << true << true << true;
    QTest::newRow("Collection") << "Collection"
                                << "Collection Name" << int(T::Text) << true << true << true;
    QTest::newRow("money") << "RetailPrice" << FieldCatalogue::defaultLabel(3) << int(T::Money) << true << true << true;
    QTest::newRow("logical") << "Check3" << FieldCatalogue::defaultLabel(45) << int(T::Logical) << true << true << true;
    // Date1 comes out as Text, not a date type; its label number is looked up by column name
    // rather than written out.
    QTest::newRow("text-held date") << "Date1" << FieldCatalogue::defaultLabel(FieldCatalogue::numberOfColumn("Date1"))
                                    << int(T::Text) << true << true << true;
    // A picture field can be selected and searched but not sorted; the Notes memo below can only
    // be selected.
    QTest::newRow("picture") << "Image6"
                             << "Image6" << int(T::Text) << true << true << false;
    QTest::newRow("Notes") << "Notes"
                           << "Notes" << int(T::Memo) << true << false << false;
}

void TestDataDictionary::flags()
{
    QFETCH(QString, column);
    QFETCH(QString, alias);
    QFETCH(int, type);
    QFETCH(bool, selectable);
    QFETCH(bool, searchable);
    QFETCH(bool, sortable);
    TestDatabase db;
    db.addCollection(QStringLiteral("Coins"));
    const DataDictionary dictionary = dictionaryOf(db, QStringLiteral("Coins"));
    // A Coins dictionary holds 55 fields, and every column in the table must be found by byColumn.
    QCOMPARE(dictionary.fields().size(), 55);
    const DictionaryField *f = dictionary.byColumn(column);
    QVERIFY(f);
    QCOMPARE(f->alias, alias);
    QCOMPARE(int(f->type), type);
    QCOMPARE(f->selectable, selectable);
    QCOMPARE(f->searchable, searchable);
    QCOMPARE(f->sortable, sortable);
}

// byAlias and byColumn ignore case, as "collection name" and "retailprice" show. find matches the
// upper-cased alias of field 3 and returns null for an unknown name. 54 selectable fields are the
// 55 minus ID.
void TestDataDictionary::lookups()
{
    TestDatabase db;
    db.addCollection(QStringLiteral("Coins"));
    const DataDictionary dictionary = dictionaryOf(db, QStringLiteral("Coins"));
    QCOMPARE(dictionary.tableName(), QStringLiteral("Collection.DB"));
    QCOMPARE(dictionary.tableAlias(), QStringLiteral("Coins"));
    QCOMPARE(dictionary.byAlias(QStringLiteral("collection name"))->column, QStringLiteral("Collection"));
    QCOMPARE(dictionary.byColumn(QStringLiteral("retailprice"))->column, QStringLiteral("RetailPrice"));
    QCOMPARE(dictionary.find(FieldCatalogue::defaultLabel(3).toUpper())->column, QStringLiteral("RetailPrice"));
    QVERIFY(!dictionary.find(QStringLiteral("Nothing")));
    QCOMPARE(dictionary.selectableFields().size(), 54);
    const QHash<QString, QString> aliases = dictionary.aliasMap();
    QCOMPARE(aliases.value(QStringLiteral("Collection Name")), QStringLiteral("Collection"));
    QVERIFY(!aliases.contains(QStringLiteral("ID")));
}

// Coins is built first, and only the Stamps label of field 3 is changed, so a Stamps dictionary
// that shows "Face Value" must have been read afresh rather than kept from Coins.
void TestDataDictionary::rebuiltForAnotherCollection()
{
    TestDatabase db;
    db.addCollection(QStringLiteral("Coins"));
    db.addCollection(QStringLiteral("Stamps"));
    dictionaryOf(db, QStringLiteral("Coins"));
    QSqlQuery relabel(db.dm().database());
    QVERIFY(relabel.exec(QStringLiteral("UPDATE FieldSetup SET DataFieldLabel = 'Face Value' "
                                        "WHERE Collection = 'Stamps' AND DataFieldNumber = 3")));
    const DataDictionary dictionary = dictionaryOf(db, QStringLiteral("Stamps"));
    QCOMPARE(dictionary.tableAlias(), QStringLiteral("Stamps"));
    QCOMPARE(dictionary.fields().size(), 55);
    QCOMPARE(dictionary.byAlias(QStringLiteral("face value"))->column, QStringLiteral("RetailPrice"));
    QSqlQuery count(db.dm().database());
    // After two rebuilds the table list holds one row, so a rebuild replaces the table entry
    // instead of adding another.
    QVERIFY(count.exec(QStringLiteral("SELECT count(*) FROM TableTable")) && count.next());
    QCOMPARE(count.value(0).toInt(), 1);
}

// A database with no collection and no rebuild has no lists to read: load fails with a message
// naming the report fields and leaves the dictionary empty.
void TestDataDictionary::missingLists()
{
    TestDatabase db;
    DataDictionary dictionary;
    QString error;
    QVERIFY(!DataDictionary::load(db.dm().database(), &dictionary, &error));
    QVERIFY2(error.startsWith(QStringLiteral("The report fields cannot be read")), qPrintable(error));
    QVERIFY(dictionary.fields().isEmpty());
}

// GUI-less main, since nothing here needs widgets or fonts.
QTEST_GUILESS_MAIN(TestDataDictionary)
#include "TestDataDictionary.moc"
