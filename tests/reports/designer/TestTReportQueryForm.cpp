// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestDatabase.h"
#include "reports/custom/DataDictionary.h"
#include "reports/designer/TReportQueryForm.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QTextCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

// The designer's query tools: what they offer under the dictionary's flags, the query the choices
// make, and statements of the user's own that would change data.
class TestTReportQueryForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void offersOnlyWhatTheFlagsAllow();
    void storedQueryComesBackUnchanged();
    void choicesMakeTheQuery();
    void ownStatement_data();
    void ownStatement();
    void trialRun_data();
    void trialRun();
    void sqlPageStartsFromTheChoices();
    void dataPageShowsTheFirstRows();
    void labelsTakeTheFocusToTheirLists_data();
    void labelsTakeTheFocusToTheirLists();

private:
    // Gives the item texts of a combo box in their order; a cell that holds no combo box, or none
    // at all, gives an empty list, so a count check fails instead of the test crashing.
    static QStringList boxTexts(QWidget *cell);
    // Counts the rows of the Collection table straight from the database, giving -1 when the count
    // query yields no row, so a failed read is not mistaken for an empty table.
    int itemCount();

    // Made afresh in init and dropped in cleanup, so each test starts from a database holding only
    // the one Penny item.
    std::unique_ptr<TestDatabase> m_db;
    // Rebuilt in init from the Coins field layout; every form in these tests is built over it.
    DataDictionary m_dictionary;
};

// Prepares one collection with one item (Penny at 0.01) and a dictionary over its columns; the
// layout is loaded before the rebuild because the dictionary is made from it.
void TestTReportQueryForm::init()
{
    // Clears queued answers and recorded messages so one test's message boxes are not counted in
    // the next.
    MessageSeam::reset();
    m_db = std::make_unique<TestDatabase>();
    m_db->addCollection(QStringLiteral("Coins"));
    m_db->addItem(QStringLiteral("Coins"), {{"Name", "Penny"}, {"RetailPrice", "0.01"}});
    m_db->dm().LoadFieldLayout(QStringLiteral("Coins"));
    QString error;
    // A failed rebuild stops the test here with the dictionary's error text.
    QVERIFY2(DataDictionary::rebuild(m_db->dm(), QStringLiteral("Coins"), &m_dictionary, &error), qPrintable(error));
}

// Resets the message seam after the test as well, then releases the database.
void TestTReportQueryForm::cleanup()
{
    MessageSeam::reset();
    m_db.reset();
}

QStringList TestTReportQueryForm::boxTexts(QWidget *cell)
{
    QStringList texts;
    // qobject_cast gives null for any other widget, and the loop condition then ends the loop at
    // once.
    auto *box = qobject_cast<QComboBox *>(cell);
    for (int i = 0; box && i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

int TestTReportQueryForm::itemCount()
{
    QSqlQuery q(m_db->dm().database());
    q.exec(QStringLiteral("SELECT COUNT(*) FROM Collection"));
    // Returns -1 when no result row comes back, which no real count can be.
    return q.next() ? q.value(0).toInt() : -1;
}

// Each grid's first row holds a combo box of the columns the dictionary lets that tool use; the
// form's choice lists must match what the widgets show, in the same order.
void TestTReportQueryForm::offersOnlyWhatTheFlagsAllow()
{
    TReportQueryForm form(m_dictionary, ReportQuery(), m_db->dm().databasePath());
    QStringList available;
    for (int i = 0; i < form.AvailableList->count(); ++i)
        available.append(form.AvailableList->item(i)->text());
    // Adding a condition and a sort key makes row 0 in each grid, whose column box is read below;
    // in the condition grid the column box is cell 1, in the sort grid cell 0.
    form.AddConditionClick();
    form.AddSortClick();
    const QStringList conditionBox = boxTexts(form.ConditionGrid->cellWidget(0, 1));
    const QStringList sortBox = boxTexts(form.SortGrid->cellWidget(0, 0));

    // 55 columns: ID is offered nowhere; Notes can be shown only; pictures shown and searched, not sorted.
    QCOMPARE(available.size(), 54);
    QVERIFY(!available.contains(QStringLiteral("ID")));
    QVERIFY(available.contains(QStringLiteral("Notes")));
    QVERIFY(available.contains(QStringLiteral("Collection Name")));
    // 55 less ID and Notes gives 53.
    QCOMPARE(conditionBox.size(), 53);
    QVERIFY(!conditionBox.contains(QStringLiteral("ID")));
    QVERIFY(!conditionBox.contains(QStringLiteral("Notes")));
    QVERIFY(conditionBox.contains(QStringLiteral("Image1")));
    // Six more columns than for conditions are refused for sorting, 53 - 6 = 47, Image1 and Image6
    // among them.
    QCOMPARE(sortBox.size(), 47);
    for (const char *refused : {"ID", "Notes", "Image1", "Image6"})
        QVERIFY2(!sortBox.contains(QLatin1String(refused)), refused);
    QCOMPARE(form.fieldChoices(), available);
    QCOMPARE(form.conditionChoices(), conditionBox);
    QCOMPARE(form.sortChoices(), sortBox);
}

// A query with a show-only column, two conditions joined by And and Or, and a sort key must
// survive a form opened and accepted without edits, and accepting must raise no message.
void TestTReportQueryForm::storedQueryComesBackUnchanged()
{
    ReportQuery query;
    QString error;
    QVERIFY(query.addColumn(m_dictionary, QStringLiteral("Notes"), &error));
    QVERIFY(query.addColumn(m_dictionary, QStringLiteral("Name"), &error));
    QVERIFY(query.addCondition(m_dictionary,
                               {QueryCondition::Join::And, QStringLiteral("Collection"),
                                QueryCondition::Operator::Equal, QStringLiteral("Coins")},
                               &error));
    QVERIFY(query.addCondition(m_dictionary,
                               {QueryCondition::Join::Or, QStringLiteral("Name"),
                                QueryCondition::Operator::IsEmpty, QString()},
                               &error));
    QVERIFY(query.addSortKey(m_dictionary, {QStringLiteral("Name"), true}, &error));

    TReportQueryForm form(m_dictionary, query, m_db->dm().databasePath());
    // Chosen columns leave the available list: 54 offered less the 2 chosen gives 52.
    QCOMPARE(form.ChosenList->count(), 2);
    QCOMPARE(form.AvailableList->count(), 52);
    form.accept();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(form.query(), query);
    QVERIFY(MessageSeam::asked().isEmpty());
}

// Builds a query through the widgets as a user would and checks the ReportQuery the form gives
// back.
void TestTReportQueryForm::choicesMakeTheQuery()
{
    TReportQueryForm form(m_dictionary, ReportQuery(), m_db->dm().databasePath());
    form.show();
    // Name is the first column offered; add it by key, then the next one, and move it up.
    form.AvailableList->setFocus();
    form.AvailableList->setCurrentRow(0);
    // Return on the current row adds that column, as the button does; AddFieldClick then adds the
    // next offered column, Collection, and moving it up one puts it ahead of Name.
    QTest::keyClick(form.AvailableList, Qt::Key_Return);
    form.AddFieldClick();
    form.MoveFieldClick(-1);

    form.AddConditionClick();
    auto *column = qobject_cast<QComboBox *>(form.ConditionGrid->cellWidget(0, 1));
    // The column box holds column names as item data, so it is searched by data, while operators
    // are found by their shown text.
    column->setCurrentIndex(column->findData(QStringLiteral("RetailPrice")));
    auto *op = qobject_cast<QComboBox *>(form.ConditionGrid->cellWidget(0, 2));
    op->setCurrentIndex(op->findText(QStringLiteral(">")));
    qobject_cast<QLineEdit *>(form.ConditionGrid->cellWidget(0, 3))->setText(QStringLiteral("1.50"));
    form.AddSortClick();
    // The sort column is left at its first entry, Name; choosing index 1 in cell 1 yields the true
    // flag seen in the sort key below.
    qobject_cast<QComboBox *>(form.SortGrid->cellWidget(0, 1))->setCurrentIndex(1);
    form.accept();

    QCOMPARE(form.result(), int(QDialog::Accepted));
    const ReportQuery q = form.query();
    QCOMPARE(q.columns(), (QStringList{QStringLiteral("Collection"), QStringLiteral("Name")}));
    QCOMPARE(q.conditions().size(), 1);
    QCOMPARE(q.conditions().first().column, QStringLiteral("RetailPrice"));
    QCOMPARE(q.conditions().first().op, QueryCondition::Operator::Greater);
    QCOMPARE(q.conditions().first().value, QStringLiteral("1.50"));
    QCOMPARE(q.sortKeys(), (QList<QuerySortKey>{{QStringLiteral("Name"), true}}));
    // Nothing was typed on the SQL page, so the query stays built from the choices.
    QVERIFY(!q.usesAdvancedSql());
}

// Each row gives a statement typed by the user, whether accepting keeps it, and a part of the
// message expected when it is refused.
void TestTReportQueryForm::ownStatement_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");
    QTest::newRow("reads") << "select Name, RetailPrice from Collection" << true << QString();
    QTest::newRow("delete") << "delete from Collection" << false << "can only read data";
    QTest::newRow("drop") << "drop table Collection" << false << "can only read data";
    QTest::newRow("two statements") << "select 1; delete from Collection" << false << "only be one statement";
    QTest::newRow("nonsense") << "selec Name frm Collection" << false << "cannot be used";
}

// On refusal, exactly one message is shown and the form's query falls back to no statement of its
// own; in every row the table still has its one item, so a refused delete or drop never ran.
void TestTReportQueryForm::ownStatement()
{
    QFETCH(QString, sql);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    // Queues the Ok answer for the single message box a refused statement raises.
    MessageSeam::answerWith({QMessageBox::Ok});
    TReportQueryForm form(m_dictionary, ReportQuery(), m_db->dm().databasePath());
    form.SqlEdit->setPlainText(sql);
    form.accept();

    QCOMPARE(form.result() == QDialog::Accepted, accepted);
    QCOMPARE(itemCount(), 1);
    if (accepted) {
        QCOMPARE(form.query().advancedSql(), sql);
        QVERIFY(MessageSeam::asked().isEmpty());
    } else {
        QCOMPARE(MessageSeam::asked().size(), 1);
        QVERIFY2(MessageSeam::asked().first().text.contains(message), qPrintable(MessageSeam::asked().first().text));
        QVERIFY(!form.query().usesAdvancedSql());
    }
}

// Each row's message is a prefix of what the check reports; for the endless query with rows the
// count reached varies, so only the part before it is fixed.
void TestTReportQueryForm::trialRun_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    QTest::newRow("reads") << "select Name from Collection"
                           << "The statement can be used. It gives these columns: Name\nIt gives 1 row now.";
    QTest::newRow("endless, with rows") << "with recursive r(n) as (select 1 union all select n + 1 from r) "
                                           "select n from r"
                                        << "The query was stopped after 0.05 seconds. It had given";
    QTest::newRow("endless, without rows") << "with recursive r(n) as (select 1 union all select n + 1 from r) "
                                              "select n from r where n < 0"
                                           << "The query was stopped after 0.05 seconds. It had given 0 rows";
    QTest::newRow("function") << "select fts3_tokenizer('simple')"
                              << "A report's statement may call only the functions that reading needs; "
                                 "fts3_tokenizer is not one of them.";
}

// CheckSqlClick runs the statement as a trial and reports the outcome in one message; the item
// count stays 1 because the trial only reads.
void TestTReportQueryForm::trialRun()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    MessageSeam::answerWith({QMessageBox::Ok});
    TReportQueryForm form(m_dictionary, ReportQuery(), m_db->dm().databasePath());
    // With a 50 ms limit the stopped endless queries are reported as stopped after 0.05 seconds.
    form.setTrialLimit(std::chrono::milliseconds(50));
    form.SqlEdit->setPlainText(sql);
    form.CheckSqlClick();
    QCOMPARE(MessageSeam::asked().size(), 1);
    QVERIFY2(MessageSeam::asked().front().text.startsWith(message), qPrintable(MessageSeam::asked().front().text));
    QCOMPARE(itemCount(), 1);
}

namespace {
// Clicks the tab whose text matches, like a user, so the form's page-change handling runs; a name
// with no tab clicks nothing, and tabRect needs the form shown to give a real place.
void clickTab(TReportQueryForm &form, const QString &name)
{
    QTabBar *bar = form.Pages->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i) == name)
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
}
} // namespace

// The SQL page is filled from the current choices, and whether the report keeps those choices or
// its own statement depends on whether the text was changed.
void TestTReportQueryForm::sqlPageStartsFromTheChoices()
{
    ReportQuery start;
    QString error;
    QVERIFY(start.addColumn(m_dictionary, QStringLiteral("Name"), &error));
    QVERIFY(start.addCondition(m_dictionary, {QueryCondition::Join::And, QStringLiteral("Name"),
                                              QueryCondition::Operator::Equal, QStringLiteral("O'Neil")},
                               &error));
    TReportQueryForm form(m_dictionary, start, m_db->dm().databasePath());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    clickTab(form, QStringLiteral("SQL"));
    const QString sql = form.SqlEdit->toPlainText();
    QVERIFY2(sql.startsWith(QStringLiteral("SELECT \"Name\" FROM \"Collection\" WHERE")), qPrintable(sql));
    // The quote inside O'Neil is doubled in the generated literal.
    QVERIFY2(sql.contains(QStringLiteral("'O''Neil'")), qPrintable(sql));
    // The item columns by label and name; the report store's tables are never offered.
    QStringList offered;
    for (int i = 0; i < form.SqlColumns->topLevelItemCount(); ++i)
        offered.append(form.SqlColumns->topLevelItem(i)->text(1));
    QCOMPARE(offered.size(), 54);
    QVERIFY(offered.contains(QStringLiteral("RetailPrice")));
    for (const char *table : {"ItemTable", "FolderTable", "ID"})
        QVERIFY(!offered.contains(QLatin1String(table)));
    // Left as it was written in, the report keeps its choices.
    QTest::mouseClick(form.Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(!form.query().usesAdvancedSql());
    QCOMPARE(form.query(), start);

    // Changed, it is the report's own statement.
    TReportQueryForm again(m_dictionary, start, m_db->dm().databasePath());
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    clickTab(again, QStringLiteral("SQL"));
    again.SqlEdit->moveCursor(QTextCursor::End);
    QTest::keyClicks(again.SqlEdit, QStringLiteral(" LIMIT 5"));
    again.accept();
    QVERIFY(again.query().usesAdvancedSql());
    QVERIFY(again.query().advancedSql().endsWith(QStringLiteral("LIMIT 5")));
}

// Adds 120 items to the first one, 121 in all, to check that the Data page shows at most 100 rows,
// heads them with the dictionary's labels and shows values formatted.
void TestTReportQueryForm::dataPageShowsTheFirstRows()
{
    for (int i = 0; i < 120; ++i)
        m_db->addItem(QStringLiteral("Coins"), {{"Name", QStringLiteral("Coin %1").arg(i)}, {"RetailPrice", "2"}});
    ReportQuery start;
    QString error;
    QVERIFY(start.addColumn(m_dictionary, QStringLiteral("Name"), &error));
    QVERIFY(start.addColumn(m_dictionary, QStringLiteral("RetailPrice"), &error));
    TReportQueryForm form(m_dictionary, start, m_db->dm().databasePath());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    clickTab(form, QStringLiteral("Data"));
    QCOMPARE(form.DataGrid->rowCount(), 100);
    QCOMPARE(form.DataGrid->horizontalHeaderItem(1)->text(), m_dictionary.byColumn(QStringLiteral("RetailPrice"))->alias);
    QCOMPARE(form.DataGrid->item(0, 0)->text(), QStringLiteral("Penny"));
    // The stored 0.01 is shown as a money value, not as raw text.
    QCOMPARE(form.DataGrid->item(0, 1)->text(), QStringLiteral("$0.01"));
    QCOMPARE(itemCount(), 121); // it only read
}

// Each row gives a letter pressed with Alt and whether the chosen list, rather than the available
// one, should take the focus.
void TestTReportQueryForm::labelsTakeTheFocusToTheirLists_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("Alt+V") << int(Qt::Key_V) << false;
    QTest::newRow("Alt+F") << int(Qt::Key_F) << true;
}

// The key travels as an int through the data table and is cast back to Qt::Key for the key press.
void TestTReportQueryForm::labelsTakeTheFocusToTheirLists()
{
    QFETCH(int, key);
    QFETCH(bool, chosen);
    TReportQueryForm form(m_dictionary, ReportQuery(), m_db->dm().databasePath());
    form.show();
    // Alt shortcuts reach the form only while it is the active window, so the test waits for that
    // before pressing keys.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The mnemonic is underlined, not shown as an ampersand: the label has its list as its buddy.
    QCOMPARE(form.AvailableLabel->buddy(), form.AvailableList);
    QCOMPARE(form.ChosenLabel->buddy(), form.ChosenList);
    // Focus starts on a button, so the check below shows the shortcut moved it.
    form.AddFieldBtn->setFocus(); // somewhere else first
    QTest::keyClick(&form, Qt::Key(key), Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), chosen ? static_cast<QWidget *>(form.ChosenList) : form.AvailableList);
}

// Makes the QApplication the widgets need and runs every slot, with init and cleanup around each.
QTEST_MAIN(TestTReportQueryForm)
#include "TestTReportQueryForm.moc"
