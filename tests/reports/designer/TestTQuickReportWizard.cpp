// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/GridColumnOrder.h"
#include "common/TestDatabase.h"
#include "reports/custom/CustomReportRun.h"
#include "reports/custom/DataDictionary.h"
#include "reports/custom/QuickReport.h"
#include "reports/designer/TQuickReportWizard.h"
#include "reports/engine/ReportPages.h"
#include "store/TDataModule1.h"
#include "store/Table.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// The quick-report wizard: it starts from the grid's visible columns and builds the layout the
// user's choices describe.
class TestTQuickReportWizard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void startsFromTheGridAndBuildsTheChoices();
    void refusesNoColumns();
    void blankReportToDrawFromScratch();
    void eachGroupOnANewPageByItsMnemonic();
    void defaultColumnsAreTold();

private:
    std::unique_ptr<TestDatabase> m_db;
    DataDictionary m_dictionary;
};

void TestTQuickReportWizard::init()
{
    // Message boxes go through MessageSeam, which records each one so that the tests can read them
    // back with asked().
    MessageSeam::answerWith({});
    m_db = std::make_unique<TestDatabase>();
    m_db->addCollection(QStringLiteral("Coins"));
    m_db->dm().LoadFieldLayout(QStringLiteral("Coins"));
    QString error;
    // The dictionary is built once per test and passed to every wizard here.
    QVERIFY2(DataDictionary::rebuild(m_db->dm(), QStringLiteral("Coins"), &m_dictionary, &error), qPrintable(error));
}

void TestTQuickReportWizard::cleanup()
{
    // Clears the recorded messages so that none carry over to the next test.
    MessageSeam::reset();
    m_db.reset();
}

void TestTQuickReportWizard::startsFromTheGridAndBuildsTheChoices()
{
    // The grid's visible columns, in grid order, including ID, which the wizard leaves out.
    TQuickReportWizard wizard(m_dictionary, {QStringLiteral("RetailPrice"), QStringLiteral("Name"), QStringLiteral("ID")},
                              QStringLiteral("Coins"));
    QCOMPARE(wizard.ColumnList->count(), 54); // every column a report may show, ID never
    // The grid's columns come first in grid order and are checked. Since ID is dropped, the third
    // item is a column the grid did not show, and it is unchecked.
    QCOMPARE(wizard.ColumnList->item(0)->data(Qt::UserRole).toString(), QStringLiteral("RetailPrice"));
    QCOMPARE(wizard.ColumnList->item(1)->data(Qt::UserRole).toString(), QStringLiteral("Name"));
    QCOMPARE(wizard.ColumnList->item(0)->checkState(), Qt::Checked);
    QCOMPARE(wizard.ColumnList->item(2)->checkState(), Qt::Unchecked);
    // Picture and notes columns are not offered for grouping or sorting.
    QCOMPARE(wizard.GroupBox->findText(QStringLiteral("Image1")), -1);
    QCOMPARE(wizard.SortBox->findText(QStringLiteral("Notes")), -1);

    // Name first, grouped by the collection, newest names first, only this collection.
    wizard.ColumnList->setCurrentRow(1);
    // Row 1 is Name. Moving it up by one puts it before RetailPrice.
    wizard.MoveClick(-1);
    wizard.GroupBox->setCurrentIndex(wizard.GroupBox->findData(QStringLiteral("Collection")));
    wizard.DescendingCheck->setChecked(true);
    wizard.NameEdit->setText(QStringLiteral("By Collection"));
    wizard.accept();

    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    const ReportLayout layout = wizard.layout();
    QCOMPARE(layout.name, QStringLiteral("By Collection"));
    // Collection is not checked as a column, but it is added after the chosen columns because the
    // grouping uses it.
    QCOMPARE(layout.query.columns(),
             (QStringList{QStringLiteral("Name"), QStringLiteral("RetailPrice"), QStringLiteral("Collection")}));
    // The group column sorts first, ascending. The descending box then applies to Name, the first
    // column.
    QCOMPARE(layout.query.sortKeys(),
             (QList<QuerySortKey>{{QStringLiteral("Collection"), false}, {QStringLiteral("Name"), true}}));
    QCOMPARE(layout.query.conditions().size(), 1);
    // A single condition limits the query to the Coins collection.
    QCOMPARE(layout.query.conditions().first().value, QStringLiteral("Coins"));
    QCOMPARE(layout.definition.groups.first().column, QStringLiteral("Collection"));
    QVERIFY(!layout.definition.groups.first().newPageBefore); // groups follow each other unless asked
    QVERIFY(MessageSeam::asked().isEmpty());
}

void TestTQuickReportWizard::refusesNoColumns()
{
    TQuickReportWizard wizard(m_dictionary, {QStringLiteral("Name")}, QStringLiteral("Coins"));
    // Unchecking the only column leaves nothing to show.
    wizard.ColumnList->item(0)->setCheckState(Qt::Unchecked);
    wizard.accept();
    // The dialog stays open, and the user is told once.
    QVERIFY(wizard.result() != QDialog::Accepted);
    QCOMPARE(MessageSeam::asked().size(), 1);
    QVERIFY(MessageSeam::asked().first().text.contains(QStringLiteral("at least one field")));
}

void TestTQuickReportWizard::blankReportToDrawFromScratch()
{
    TQuickReportWizard wizard(m_dictionary, {QStringLiteral("Name")}, QStringLiteral("Coins"));
    wizard.NameEdit->setText(QStringLiteral("From Scratch"));
    // The blank button accepts the dialog without a query.
    wizard.BlankBtn->click();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    const ReportLayout layout = wizard.layout();
    QCOMPARE(layout.name, QStringLiteral("From Scratch"));
    // The blank layout has three bands, with an empty detail band in the middle. It has no columns
    // but keeps the collection condition.
    QCOMPARE(layout.definition.bands.size(), 3);
    QCOMPARE(layout.definition.bands[1].kind, ReportBand::Kind::Detail);
    QVERIFY(layout.definition.bands[1].elements.isEmpty());
    QVERIFY(layout.query.columns().isEmpty());
    QCOMPARE(layout.query.conditions().size(), 1);
}

void TestTQuickReportWizard::eachGroupOnANewPageByItsMnemonic()
{
    m_db->addItem(QStringLiteral("Coins"), {{"Name", "Penny"}});
    m_db->addItem(QStringLiteral("Coins"), {{"Name", "Dime"}});
    TQuickReportWizard wizard(m_dictionary, {QStringLiteral("Name")}, QStringLiteral("Coins"));
    // The wizard is shown and made active so that Alt key mnemonics reach it.
    wizard.show();
    QApplication::setActiveWindow(&wizard);
    QSignalSpy toggled(wizard.GroupPageCheck, &QCheckBox::toggled);

    // Without a grouping there is nothing to put on new pages: the key does nothing.
    QVERIFY(!wizard.GroupPageCheck->isEnabled());
    // Alt+W while the box is disabled does not even press it.
    QTest::keyClick(&wizard, Qt::Key_W, Qt::AltModifier);
    QVERIFY(!wizard.GroupPageCheck->isDown());

    // Grouped by the name, which it is sorted by, with the keyboard: Alt+G, then down the list.
    QTest::keyClick(&wizard, Qt::Key_G, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), wizard.GroupBox);
    const int row = wizard.GroupBox->findData(QStringLiteral("Name"));
    // Name is below the first entry, so at least one Down press is needed.
    QVERIFY(row > 0);
    for (int i = 0; i < row; ++i)
        QTest::keyClick(wizard.GroupBox, Qt::Key_Down);
    QCOMPARE(wizard.GroupBox->currentData().toString(), QStringLiteral("Name"));
    QVERIFY(wizard.GroupPageCheck->isEnabled());

    // Alt+W presses the check box as a click would (the button shows pressed a moment first).
    QTest::keyClick(&wizard, Qt::Key_W, Qt::AltModifier);
    // The press takes a moment before it toggles, so the test waits for the signal.
    QVERIFY(toggled.wait());
    QVERIFY(wizard.GroupPageCheck->isChecked());
    QTest::mouseClick(wizard.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(wizard.result(), int(QDialog::Accepted));

    const ReportLayout layout = wizard.layout();
    QCOMPARE(layout.definition.groups.size(), 1);
    QVERIFY(layout.definition.groups.first().newPageBefore);
    // Printed: each name's group header at the top of a page of its own.
    QString error;
    std::unique_ptr<ReportPages> pages =
        CustomReportRun::pages(m_db->dm().databasePath(), m_dictionary, layout, QStringLiteral("Coins"), &error);
    QVERIFY2(pages, qPrintable(error));
    // Two names grouped with a new page before each group give two pages.
    QCOMPARE(pages->count(), 2);
    // Group headers read "alias: value", where the alias comes from the dictionary.
    const QString name = m_dictionary.byColumn(QStringLiteral("Name"))->alias;
    // Dime comes before Penny by name, so it has the first page to itself.
    QVERIFY(pages->page(0)->find(name + QStringLiteral(": Dime")));
    QVERIFY(!pages->page(0)->find(name + QStringLiteral(": Penny")));
    QVERIFY(pages->page(1)->find(name + QStringLiteral(": Penny")));
    QVERIFY(MessageSeam::asked().isEmpty());
}

void TestTQuickReportWizard::defaultColumnsAreTold()
{
    // The columns the grid shows for the collection, kept in a table that cannot be read.
    QVERIFY(m_db->dm().DataModule1Create().isEmpty());
    QSqlQuery drop(m_db->dm().database());
    QVERIFY2(drop.exec(QStringLiteral("DROP TABLE GridTable")), qPrintable(drop.lastError().text()));

    // Reading the columns still returns a list and shows one information message with only an OK
    // button.
    const QStringList columns = QuickReportFlow::visibleColumns(m_db->dm(), QStringLiteral("Coins"));
    QCOMPARE(MessageSeam::asked().size(), 1);
    const MessageSeam::Asked &told = MessageSeam::asked().first();
    QCOMPARE(told.kind, MessageKind::Information);
    QCOMPARE(told.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY2(told.text.startsWith(QStringLiteral("The columns the browse grid shows for Coins cannot be read (")),
             qPrintable(told.text));
    QVERIFY2(told.text.endsWith(QStringLiteral("); the wizard starts from the default columns.")),
             qPrintable(told.text));
    // What the wizard then starts from: the grid's default order.
    const QStringList defaults = QuickReport::visibleColumns(GridColumnOrder());
    QVERIFY(!defaults.isEmpty());
    QCOMPARE(columns, defaults);
    // The wizard starts from the fallback columns, with the first one checked.
    TQuickReportWizard wizard(m_dictionary, columns, QStringLiteral("Coins"));
    QCOMPARE(wizard.ColumnList->item(0)->data(Qt::UserRole).toString(), defaults.first());
    QCOMPARE(wizard.ColumnList->item(0)->checkState(), Qt::Checked);
}

QTEST_MAIN(TestTQuickReportWizard)
#include "TestTQuickReportWizard.moc"
