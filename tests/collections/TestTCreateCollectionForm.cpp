// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingSelectorSink.h"
#include "RecordingStatusSink.h"
#include "collections/TCreateCollectionForm.h"
#include "common/TestDatabase.h"
#include "widgets/HelpContext.h"
#include "widgets/MessageBox.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>

class TestTCreateCollectionForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Fixes the default locale so any locale-dependent text is the same on every machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init();
    void cleanup();
    void opens();
    void createsFromDefaultSetup();
    void copiesSelectedCollection();
    void refusals_data();
    void refusals();
    void storeFailureWritesNothing();
    void closingClearsStatus();

private:
    int count(const QString &sql);
    QStringList listed(const TCreateCollectionForm &form);
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<RecordingStatusSink> status;
    std::unique_ptr<RecordingSelectorSink> selector;
};

void TestTCreateCollectionForm::init()
{
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->opened);
    // These two collections get 46 field setup rows each, 92 in all. The refusal tests check that
    // this total stays unchanged.
    db->addCollection(QStringLiteral("stamps"));
    db->addCollection(QStringLiteral("Figurines"));
    status = std::make_unique<RecordingStatusSink>();
    selector = std::make_unique<RecordingSelectorSink>();
    // The form's messages are recorded by MessageSeam and read back through asked(). cleanup
    // resets it so no test sees another test's messages.
    MessageSeam::answerWith({});
}

void TestTCreateCollectionForm::cleanup()
{
    // Torn down in the reverse order of creation in init.
    MessageSeam::reset();
    selector.reset();
    status.reset();
    db.reset();
}

int TestTCreateCollectionForm::count(const QString &sql)
{
    QSqlQuery q(db->dm().database());
    // qFatal stops the whole run, because QVERIFY cannot be used in a function that returns a
    // value.
    if (!q.exec(sql) || !q.next())
        qFatal("%s", qPrintable(sql));
    return q.value(0).toInt();
}

QStringList TestTCreateCollectionForm::listed(const TCreateCollectionForm &form)
{
    QStringList names;
    for (int i = 0; i < form.ListBox1->count(); ++i)
        names.append(form.ListBox1->item(i)->text());
    return names;
}

void TestTCreateCollectionForm::opens()
{
    TCreateCollectionForm form(nullptr, QStringLiteral("Figurines"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Create Collection Catalog"));
    QCOMPARE(helpContext(&form), 5006);
    QCOMPARE(form.statusTip(), QStringLiteral("Create a new Collection category"));
    // 30 characters as a reader counts them: 30 emoji fit, a 31st is dropped.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8F\xBA");
    form.Edit1->clear();
    // The four UTF-8 bytes form one character that takes two UTF-16 units. A limit counted in
    // UTF-16 units would stop at 15, so the limit counts whole characters.
    form.Edit1->insert(emoji.repeated(31));
    QCOMPARE(form.Edit1->text(), emoji.repeated(30));
    form.Edit1->clear();
    QCOMPARE(form.GroupBox1->title(), QStringLiteral(" Based on Template "));
    QVERIFY(form.RadioButton1->isChecked());
    QCOMPARE(listed(form), (QStringList{"Figurines", "stamps"}));
    // Building the form must leave the shared CollTypesTable closed.
    QVERIFY(!db->dm().CollTypesTable->isOpen());
}

void TestTCreateCollectionForm::createsFromDefaultSetup()
{
    TCreateCollectionForm form(nullptr, QString());
    // Apostrophes are removed from the typed name, so "Gr'ace's Plates" is stored as "Graces
    // Plates".
    form.Edit1->setText(QStringLiteral("Gr'ace's Plates"));
    form.Button1Click();
    QVERIFY(MessageSeam::asked().isEmpty());
    QCOMPARE(count("SELECT count(*) FROM CollectionType WHERE CollectionName = 'Graces Plates'"), 1);
    // A collection made without a template gets all 46 fields of the default setup, each visible.
    QCOMPARE(count("SELECT count(*) FROM FieldSetup WHERE Collection = 'Graces Plates' AND IsVisible = 1"), 46);
    // The new name appears in the list straight away, placed between the existing ones.
    QCOMPARE(listed(form), (QStringList{"Figurines", "Graces Plates", "stamps"}));
    QCOMPARE(selector->added, QStringList{"Graces Plates"});
    // After a successful create, the selector sink and the status sink record what the form
    // reports elsewhere.
    QCOMPARE(status->current, QStringLiteral("Added new Collection category for Graces Plates"));
    QVERIFY(form.Edit1->text().isEmpty());
    // No override cursor remains, so any busy cursor shown during the create was restored.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

    // The dialog stays open for the next one.
    form.Edit1->setText(QStringLiteral("Coins"));
    form.Button1Click();
    QCOMPARE(selector->added, (QStringList{"Graces Plates", "Coins"}));
}

void TestTCreateCollectionForm::copiesSelectedCollection()
{
    QSqlQuery q(db->dm().database());
    // Field 14 of Figurines gets its own label and is hidden, unlike the all-visible default
    // setup, so a copy can be told apart from a fresh default.
    QVERIFY(q.exec("UPDATE FieldSetup SET DataFieldLabel = 'Year Made', IsVisible = 0 "
                   "WHERE Collection = 'Figurines' AND DataFieldNumber = 14"));
    TCreateCollectionForm form(nullptr, QString());
    // RadioButton2 makes the form copy the collection selected in ListBox1. Row 0 is Figurines.
    form.RadioButton2->setChecked(true);
    form.ListBox1->setCurrentRow(0);
    form.Edit1->setText(QStringLiteral("Plates"));
    form.Button1Click();
    QVERIFY(MessageSeam::asked().isEmpty());
    // The new collection serves as a template at once.
    form.ListBox1->setCurrentRow(int(listed(form).indexOf("Plates")));
    form.Edit1->setText(QStringLiteral("Bowls"));
    form.Button1Click();
    QVERIFY(MessageSeam::asked().isEmpty());
    // Both the direct copy and the copy of a copy have all 46 rows and carry field 14's label and
    // hidden flag.
    for (const char *name : {"Plates", "Bowls"}) {
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM FieldSetup WHERE Collection = '%1'").arg(name)), 46);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM FieldSetup WHERE Collection = '%1' AND DataFieldNumber = "
                                      "14 AND DataFieldLabel = 'Year Made' AND IsVisible = 0")
                           .arg(name)),
                 1);
    }
}

void TestTCreateCollectionForm::refusals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("fromSelected");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("editAfter");
    const int info = int(MessageKind::Information);
    const int error = int(MessageKind::Error);
    // Empty text gets an information message, not an error.
    QTest::newRow("no name") << "" << false << info << "You must enter a Collection name!"
                             << "";
    // A name is typed but no template row is selected. The edit afterwards shows "Bobs", so
    // apostrophes are removed before the template check.
    QTest::newRow("no template chosen") << "Bob's" << true << info << "You must select a Collection from the list!"
                                        << "Bobs";
    // Names are compared ignoring case. The existing spelling appears in the message, and the
    // typed text stays in the edit.
    QTest::newRow("existing name in other case")
        << "FIGURINES" << false << error << "A Collection named Figurines already exists"
        << "FIGURINES";
    // Two apostrophes are not treated as an empty name: they get their own error, and the edit is
    // emptied.
    QTest::newRow("only apostrophes") << "''" << false << error << "nothing but apostrophes"
                                      << "";
}

void TestTCreateCollectionForm::refusals()
{
    QFETCH(QString, typed);
    QFETCH(bool, fromSelected);
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(QString, editAfter);
    TCreateCollectionForm form(nullptr, QString());
    form.RadioButton2->setChecked(fromSelected);
    form.Edit1->setText(typed);
    form.Button1Click();
    // Each refusal asks exactly one message and writes nothing. There are still 2 collections and
    // 92 = 2 × 46 field setup rows, no selector or status report, and an unchanged list.
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(int(MessageSeam::asked().first().kind), kind);
    QVERIFY2(MessageSeam::asked().first().text.contains(message), qPrintable(MessageSeam::asked().first().text));
    QCOMPARE(form.Edit1->text(), editAfter);
    QCOMPARE(count("SELECT count(*) FROM CollectionType"), 2);
    QCOMPARE(count("SELECT count(*) FROM FieldSetup"), 92);
    QVERIFY(selector->added.isEmpty());
    QVERIFY(status->shown.isEmpty());
    QCOMPARE(form.ListBox1->count(), 2);
}

void TestTCreateCollectionForm::storeFailureWritesNothing()
{
    QSqlQuery q(db->dm().database());
    // The trigger makes the insert of the collection row fail, as a full disk would.
    QVERIFY(q.exec("CREATE TRIGGER refuse BEFORE INSERT ON CollectionType BEGIN SELECT RAISE(ABORT, 'disk is full'); "
                   "END"));
    TCreateCollectionForm form(nullptr, QString());
    form.Edit1->setText(QStringLiteral("Plates"));
    form.Button1Click();
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Error);
    QVERIFY(MessageSeam::asked().first().text.contains(QStringLiteral("disk is full")));
    // Field setup still has 92 rows, so none of the new collection's setup rows were left behind.
    QCOMPARE(count("SELECT count(*) FROM FieldSetup"), 92);
    // The typed name stays so the user can try again, and the cursor is restored on failure too.
    QCOMPARE(form.Edit1->text(), QStringLiteral("Plates"));
    QVERIFY(selector->added.isEmpty());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestTCreateCollectionForm::closingClearsStatus()
{
    TCreateCollectionForm form(nullptr, QString());
    form.Edit1->setText(QStringLiteral("Plates"));
    form.Button1Click();
    // A successful create does not clear the status. Only closing through Button2 does, and
    // exactly once.
    QCOMPARE(status->clears, 0);
    form.Button2->click();
    QCOMPARE(status->clears, 1);
    QVERIFY(status->current.isEmpty());
}

QTEST_MAIN(TestTCreateCollectionForm)
#include "TestTCreateCollectionForm.moc"
