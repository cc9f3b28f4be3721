// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestDatabase.h"
#include "reports/custom/DataDictionary.h"
#include "reports/designer/TQuickReportWizard.h"
#include "store/TDataModule1.h"
#include "store/Table.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QLineEdit>
#include <QListWidget>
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

private:
    std::unique_ptr<TestDatabase> m_db;
    DataDictionary m_dictionary;
};

void TestTQuickReportWizard::init()
{
    MessageSeam::answerWith({});
    m_db = std::make_unique<TestDatabase>();
    m_db->addCollection(QStringLiteral("Coins"));
    m_db->dm().LoadFieldLayout(QStringLiteral("Coins"));
    QString error;
    QVERIFY2(DataDictionary::rebuild(m_db->dm(), QStringLiteral("Coins"), &m_dictionary, &error), qPrintable(error));
}

void TestTQuickReportWizard::cleanup()
{
    MessageSeam::reset();
    m_db.reset();
}

void TestTQuickReportWizard::startsFromTheGridAndBuildsTheChoices()
{
    TQuickReportWizard wizard(m_dictionary, {QStringLiteral("RetailPrice"), QStringLiteral("Name"), QStringLiteral("ID")},
                              QStringLiteral("Coins"));
    QCOMPARE(wizard.ColumnList->count(), 54); // every column a report may show, ID never
    QCOMPARE(wizard.ColumnList->item(0)->data(Qt::UserRole).toString(), QStringLiteral("RetailPrice"));
    QCOMPARE(wizard.ColumnList->item(1)->data(Qt::UserRole).toString(), QStringLiteral("Name"));
    QCOMPARE(wizard.ColumnList->item(0)->checkState(), Qt::Checked);
    QCOMPARE(wizard.ColumnList->item(2)->checkState(), Qt::Unchecked);
    QCOMPARE(wizard.GroupBox->findText(QStringLiteral("Image1")), -1);
    QCOMPARE(wizard.SortBox->findText(QStringLiteral("Notes")), -1);

    // Name first, grouped by the collection, newest names first, only this collection.
    wizard.ColumnList->setCurrentRow(1);
    wizard.MoveClick(-1);
    wizard.GroupBox->setCurrentIndex(wizard.GroupBox->findData(QStringLiteral("Collection")));
    wizard.DescendingCheck->setChecked(true);
    wizard.NameEdit->setText(QStringLiteral("By Collection"));
    wizard.accept();

    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    const ReportLayout layout = wizard.layout();
    QCOMPARE(layout.name, QStringLiteral("By Collection"));
    QCOMPARE(layout.query.columns(),
             (QStringList{QStringLiteral("Name"), QStringLiteral("RetailPrice"), QStringLiteral("Collection")}));
    QCOMPARE(layout.query.sortKeys(),
             (QList<QuerySortKey>{{QStringLiteral("Collection"), false}, {QStringLiteral("Name"), true}}));
    QCOMPARE(layout.query.conditions().size(), 1);
    QCOMPARE(layout.query.conditions().first().value, QStringLiteral("Coins"));
    QCOMPARE(layout.definition.groups.first().column, QStringLiteral("Collection"));
    QVERIFY(!layout.definition.groups.first().newPageBefore); // groups follow each other unless asked
    QVERIFY(MessageSeam::asked().isEmpty());
}

void TestTQuickReportWizard::refusesNoColumns()
{
    TQuickReportWizard wizard(m_dictionary, {QStringLiteral("Name")}, QStringLiteral("Coins"));
    wizard.ColumnList->item(0)->setCheckState(Qt::Unchecked);
    wizard.accept();
    QVERIFY(wizard.result() != QDialog::Accepted);
    QCOMPARE(MessageSeam::asked().size(), 1);
    QVERIFY(MessageSeam::asked().first().text.contains(QStringLiteral("at least one field")));
}

void TestTQuickReportWizard::blankReportToDrawFromScratch()
{
    TQuickReportWizard wizard(m_dictionary, {QStringLiteral("Name")}, QStringLiteral("Coins"));
    wizard.NameEdit->setText(QStringLiteral("From Scratch"));
    wizard.BlankBtn->click();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    const ReportLayout layout = wizard.layout();
    QCOMPARE(layout.name, QStringLiteral("From Scratch"));
    QCOMPARE(layout.definition.bands.size(), 3);
    QCOMPARE(layout.definition.bands[1].kind, ReportBand::Kind::Detail);
    QVERIFY(layout.definition.bands[1].elements.isEmpty());
    QVERIFY(layout.query.columns().isEmpty());
    QCOMPARE(layout.query.conditions().size(), 1);
}

QTEST_MAIN(TestTQuickReportWizard)
#include "TestTQuickReportWizard.moc"
