// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingSelectorSink.h"
#include "collections/TDeleteCollectionForm.h"
#include "common/TestDatabase.h"
#include "widgets/HelpContext.h"
#include "widgets/MessageBox.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

class TestTDeleteCollectionForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Fixes the default locale so any locale-dependent text is the same on every machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init();
    void cleanup();
    void opensOnFirstRow();
    void deletesCurrentCollection_data();
    void deletesCurrentCollection();
    void refusesCollectionWithItems();
    void storeFailureDeletesNothing();
    void emptyGridDoesNothing();

private:
    int count(const QString &sql);
    QStringList shown(const TDeleteCollectionForm &form);
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<RecordingSelectorSink> selector;
};

void TestTDeleteCollectionForm::init()
{
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->opened);
    // Three collections with 46 setup rows each give 138 rows in all. The grid lists them as
    // Coins, Plates, stamps.
    for (const char *name : {"Plates", "Coins", "stamps"})
        db->addCollection(QString::fromLatin1(name));
    selector = std::make_unique<RecordingSelectorSink>();
    // Messages go to MessageSeam, and the tests read them back with asked().
    MessageSeam::answerWith({});
}

void TestTDeleteCollectionForm::cleanup()
{
    MessageSeam::reset();
    selector.reset();
    db.reset();
}

int TestTDeleteCollectionForm::count(const QString &sql)
{
    QSqlQuery q(db->dm().database());
    // qFatal ends the run, since QVERIFY cannot be used in a function returning int.
    if (!q.exec(sql) || !q.next())
        qFatal("%s", qPrintable(sql));
    return q.value(0).toInt();
}

QStringList TestTDeleteCollectionForm::shown(const TDeleteCollectionForm &form)
{
    QStringList names;
    for (int row = 0; row < form.DBGrid1->rowCount(); ++row)
        names.append(form.DBGrid1->item(row, 0)->text());
    return names;
}

void TestTDeleteCollectionForm::opensOnFirstRow()
{
    // Although "stamps" is passed to the constructor, the grid opens on its first row, Coins.
    TDeleteCollectionForm form(nullptr, QStringLiteral("stamps"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Delete Collection"));
    QCOMPARE(helpContext(&form), 5008);
    QCOMPARE(form.statusTip(), QStringLiteral("Delete an existing collection"));
    QCOMPARE(form.DBGrid1->horizontalHeaderItem(0)->text(), QStringLiteral("CollectionName"));
    QCOMPARE(shown(form), (QStringList{"Coins", "Plates", "stamps"}));
    QCOMPARE(form.currentCollection(), QStringLiteral("Coins"));
    // The grid is read-only, so deleting goes through Button1 only.
    QCOMPARE(form.DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TestTDeleteCollectionForm::deletesCurrentCollection_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("currentAfter");
    // Deleting the first of Coins, Plates and stamps leaves the grid on Plates.
    QTest::newRow("first") << 0 << "Coins"
                           << "Plates";
    QTest::newRow("middle: the grid moves to the next row") << 1 << "Plates"
                                                            << "stamps";
    QTest::newRow("last: the grid stands on the new last row") << 2 << "stamps"
                                                               << "Plates";
}

void TestTDeleteCollectionForm::deletesCurrentCollection()
{
    QFETCH(int, row);
    QFETCH(QString, deleted);
    QFETCH(QString, currentAfter);
    TDeleteCollectionForm form(nullptr, QString());
    // Button1Click deletes the collection of the current grid row.
    form.DBGrid1->setCurrentCell(row, 0);
    form.Button1Click();
    QVERIFY(MessageSeam::asked().isEmpty());
    // Both the collection row and its setup rows go, while the other two collections keep their 92
    // = 2 × 46 rows.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM CollectionType WHERE CollectionName = '%1'").arg(deleted)), 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM FieldSetup WHERE Collection = '%1'").arg(deleted)), 0);
    QCOMPARE(count("SELECT count(*) FROM FieldSetup"), 92);
    // Only the deleted name reaches the selector sink.
    QCOMPARE(selector->removed, QStringList{deleted});
    QVERIFY(!shown(form).contains(deleted));
    QCOMPARE(form.currentCollection(), currentAfter);
    // No override cursor is left after the delete.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestTDeleteCollectionForm::refusesCollectionWithItems()
{
    // The item's collection is written "PLATES". The refusal for Plates therefore shows that items
    // are matched ignoring letter case.
    db->addItem(QStringLiteral("PLATES"), {{"Name", "Willow plate"}});
    TDeleteCollectionForm form(nullptr, QString());
    // Row 1 is Plates.
    form.DBGrid1->setCurrentCell(1, 0);
    form.Button1Click();
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Warning);
    QCOMPARE(MessageSeam::asked().first().text,
             QStringLiteral("Cannot delete Plates\n\nThe collection contains items"));
    // The warning offers only an OK button.
    QCOMPARE(MessageSeam::asked().first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // Nothing is deleted: there are still 3 collections and 3 × 46 = 138 setup rows.
    QCOMPARE(count("SELECT count(*) FROM CollectionType"), 3);
    QCOMPARE(count("SELECT count(*) FROM FieldSetup"), 3 * 46);
    QVERIFY(selector->removed.isEmpty());
    QCOMPARE(shown(form).size(), 3);
}

void TestTDeleteCollectionForm::storeFailureDeletesNothing()
{
    QSqlQuery q(db->dm().database());
    // The trigger makes any delete of setup rows fail.
    QVERIFY(q.exec("CREATE TRIGGER refuse BEFORE DELETE ON FieldSetup BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    TDeleteCollectionForm form(nullptr, QString());
    // With no row chosen, the click acts on the first row, Coins.
    form.Button1Click();
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Error);
    QVERIFY(MessageSeam::asked().first().text.contains(QStringLiteral("disk is full")));
    // The collection count is still 3 even though the failure came from FieldSetup, so deleting
    // from both tables is all or nothing.
    QCOMPARE(count("SELECT count(*) FROM CollectionType"), 3);
    QCOMPARE(count("SELECT count(*) FROM FieldSetup"), 3 * 46);
    QVERIFY(selector->removed.isEmpty());
    // The grid stays on Coins after the failure.
    QCOMPARE(form.currentCollection(), QStringLiteral("Coins"));
}

void TestTDeleteCollectionForm::emptyGridDoesNothing()
{
    TDeleteCollectionForm form(nullptr, QString());
    // Each click deletes the current row and the grid moves to a remaining one, so three clicks
    // empty it.
    for (int i = 0; i < 3; ++i)
        form.Button1Click();
    QCOMPARE(form.DBGrid1->rowCount(), 0);
    QCOMPARE(selector->removed.size(), 3);
    // With no rows left, the click neither asks anything nor reports a removal.
    form.Button1Click();
    QVERIFY(MessageSeam::asked().isEmpty());
    QCOMPARE(selector->removed.size(), 3);
    form.Button2->click();
    // Closing through Button2 leaves CollTypesTable closed.
    QVERIFY(!db->dm().CollTypesTable->isOpen());
}

QTEST_MAIN(TestTDeleteCollectionForm)
#include "TestTDeleteCollectionForm.moc"
