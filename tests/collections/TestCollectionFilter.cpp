// SPDX-License-Identifier: GPL-3.0-or-later
#include "collections/CollectionDeleter.h"
#include "collections/CollectionFilter.h"
#include "collections/ListValues.h"
#include "common/TestDatabase.h"
#include "exchange/ItemExporter.h"
#include "items/BrowseModel.h"
#include "items/FindExpression.h"
#include "items/ItemFields.h"
#include "items/TAddEditForm.h"
#include "items/TBrowseForm.h"
#include "widgets/MessageBox.h"

#include <QBuffer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

// Every path that selects one collection's rows through a filter, for names that hold single
// quotes (a database written by another tool may have them), beside a collection whose name
// reads the same without them.
class TestCollectionFilter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void filterText_data();
    void filterText();
    void everyPathFindsTheCollection_data();
    void everyPathFindsTheCollection();

private:
    // Binds the collection name as a parameter, so the test's own checks never depend on quoting
    // names into SQL text.
    int count(const QString &sql, const QString &collection);
    std::unique_ptr<TestDatabase> db;
};

void TestCollectionFilter::init()
{
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->opened);
    QVERIFY(db->dm().DataModule1Create().isEmpty());
    // Message boxes go through MessageSeam for the test. This lets the edit step check later that
    // none was raised, and cleanup resets it.
    MessageSeam::answerWith({});
}

void TestCollectionFilter::cleanup()
{
    MessageSeam::reset();
    db.reset();
}

int TestCollectionFilter::count(const QString &sql, const QString &collection)
{
    QSqlQuery q(db->dm().database());
    q.prepare(sql);
    q.addBindValue(collection);
    if (!q.exec() || !q.next())
        qFatal("%s", qPrintable(sql));
    return q.value(0).toInt();
}

void TestCollectionFilter::filterText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    // Each single quote inside the name is doubled, and the result is wrapped in quotes.
    QTest::newRow("plain") << "Dolls"
                           << "Collection = 'Dolls'";
    QTest::newRow("apostrophe") << "O'Brien's Mugs"
                                << "Collection = 'O''Brien''s Mugs'";
    // The single quote becomes two, and the two wrapping quotes bring the total to four.
    QTest::newRow("only a quote") << "'"
                                  << "Collection = ''''";
    QTest::newRow("empty") << ""
                           << "Collection = ''";
}

void TestCollectionFilter::filterText()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QCOMPARE(CollectionFilter::of(name), filter);
}

void TestCollectionFilter::everyPathFindsTheCollection_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("lookalike"); // the same name without its quotes
    QTest::newRow("inside") << "O'Brien's Mugs"
                            << "OBriens Mugs";
    QTest::newRow("at the end") << "Mugs'"
                                << "Mugs";
    QTest::newRow("two together") << "Mugs''Jugs"
                                  << "MugsJugs";
    // If this name were pasted in without doubling, the filter would read Collection = 'x' or Name
    // = 'y' and match other rows.
    QTest::newRow("filter-like") << "x' or Name = 'y"
                                 << "x or Name = y";
}

void TestCollectionFilter::everyPathFindsTheCollection()
{
    QFETCH(QString, name);
    QFETCH(QString, lookalike);
    TDataModule1 &dm = db->dm();
    // Both collections get two items and a learned value for field 13. A path that lost the quotes
    // would then see the look-alike's rows instead of, or beside, its own.
    for (const QString &collection : {name, lookalike}) {
        db->addCollection(collection);
        db->addItem(collection, {{"Name", collection + QStringLiteral(" jug")}});
        db->addItem(collection, {{"Name", collection + QStringLiteral(" mug")}});
        ListValues::LearnListValue(dm, collection, 13, collection + QStringLiteral(" blue"));
    }
    dm.LoadFieldLayout(name);
    const QStringList own{name + QStringLiteral(" jug"), name + QStringLiteral(" mug")};

    // Edit: the item form steps through the collection's own items.
    {
        TAddEditForm form(nullptr, name, ItemFormMode::Edit);
        // The title shows two items, not four, so the look-alike's items are not counted.
        QCOMPARE(form.windowTitle(), QStringLiteral("Edit %1 Collection (2 Items)").arg(name));
        QCOMPARE(form.fields().textEdit(0)->text(), own[0]);
        QCOMPARE(form.fields().listValues(13), QStringList{name + QStringLiteral(" blue")});
        // Renaming the first item and pressing the first button writes the change, which the bound
        // count below finds under the name plus " cup".
        form.fields().textEdit(0)->setText(name + QStringLiteral(" cup"));
        form.Button1Click();
        form.reject();
    }
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Collection WHERE Name = ? || ' cup'"), name), 1);
    QVERIFY(MessageSeam::asked().isEmpty());

    // Browse: the grid lists the collection's items.
    {
        TBrowseForm form(nullptr, QString(), name);
        // Two rows: only this collection's items reach the grid.
        QCOMPARE(form.model()->rowCount(), 2);
        QCOMPARE(form.windowTitle(), QStringLiteral("Browse %1 Collection (2 Items)").arg(name));
        form.reject();
    }

    // Find: a search by name finds the item in this collection only.
    {
        QString error;
        // On failure, error receives the reason, which is printed with the failed check.
        const std::optional<QString> expression = FindExpression::build(name, 0, name, &error);
        QVERIFY2(expression, qPrintable(error));
        TBrowseForm form(nullptr, *expression, name);
        QCOMPARE(form.model()->rowCount(), 2);
        form.reject();
    }

    // Export: the collection's items, and no other.
    {
        ItemExporter exporter(dm, name);
        exporter.setColumns({{QStringLiteral("Name"), 0}});
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        const ExportResult result = exporter.write(&buffer);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.rowsWritten, 2);
        // The look-alike's items must not appear anywhere in the exported text.
        QVERIFY(!QString::fromUtf8(buffer.data()).contains(lookalike + QStringLiteral(" jug")));
    }

    // Delete: refused while it has items, then done, leaving the look-alike whole.
    DeleteResult refused = CollectionDeleter::remove(dm, name);
    QCOMPARE(refused.outcome, DeleteResult::Outcome::HasItems);
    QSqlQuery clear(dm.database());
    // The items are cleared through a bound parameter, so this step cannot hit the look-alike
    // either.
    clear.prepare(QStringLiteral("DELETE FROM Collection WHERE Collection = ?"));
    clear.addBindValue(name);
    QVERIFY(clear.exec());
    const DeleteResult deleted = CollectionDeleter::remove(dm, name);
    QVERIFY2(deleted.outcome == DeleteResult::Outcome::Deleted, qPrintable(deleted.message));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM CollectionType WHERE CollectionName = ?"), name), 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM FieldSetup WHERE Collection = ?"), name), 0);
    // The look-alike keeps its collection row, its 46 field rows and both of its items.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM CollectionType WHERE CollectionName = ?"), lookalike), 1);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM FieldSetup WHERE Collection = ?"), lookalike), 46);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Collection WHERE Collection = ?"), lookalike), 2);
}

// QTEST_MAIN is used rather than the GUI-less form, because the test opens real forms.
QTEST_MAIN(TestCollectionFilter)
#include "TestCollectionFilter.moc"
