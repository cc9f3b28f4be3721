// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExchangeFixture.h"
#include "RecordingStatusSink.h"
#include "collections/ListValues.h"
#include "exchange/TImporterForm.h"
#include "exchange/TextGridModel.h"
#include "widgets/FileDialogs.h"
#include "widgets/HelpContext.h"
#include "widgets/MessageBox.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using namespace ExchangeFixture;

// The form under test is a three-page wizard: SelectFile, AssignFields and VerifyFields. Button1
// goes back, Button2 goes forward and Button3 finishes. Each test starts from an empty Mugs
// collection, and seams script the file dialog and message boxes.
class TestTImporterForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void opening();
    void pagesAndButtons();
    void rawLines();
    void verifyTable_data();
    void verifyTable();
    void nothingToDo();
    void importComplete();
    void failedCheckWritesNothing();
    void unreadableFiles_data();
    void unreadableFiles();
    void failedChoiceDropsTheFileReadBefore();
    void typedFileName();
    void gridsShowWholeValues();
    void openQuoteAtTheEnd();
    void encodingAndAlteredValues();
    void fileGoneBeforeFinish();
    void movedDownWhenFirstActive();
    void assignFromHeading();

private:
    // Writes the bytes into the test database's directory without checking the result, and returns
    // the full path.
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("in.csv"));
    // Scripts the dialog's answer and then presses the browse button, which is how the form reads
    // a file.
    void chooseFile(TImporterForm &form, const QString &file);
    // Selects each label in the available list and presses Button5 to move it to the chosen list.
    // A label that is not found selects no item.
    void choose(TImporterForm &form, const QStringList &labels);
    QStringList texts(const QListWidget *list) const;
    // Collects the verify grid cell by cell. Column 0 holds the 1-based row number and the rest
    // hold the values.
    QList<QStringList> shownRows(const TImporterForm &form) const;

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<RecordingStatusSink> status;
};

void TestTImporterForm::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestTImporterForm::init()
{
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->opened);
    db->addCollection(QStringLiteral("Mugs"));
    status = std::make_unique<RecordingStatusSink>();
    MessageSeam::answerWith({});
    FileDialogSeam::reset();
}

void TestTImporterForm::cleanup()
{
    MessageSeam::reset();
    FileDialogSeam::reset();
    status.reset();
    db.reset();
}

QString TestTImporterForm::write(const QByteArray &bytes, const QString &name)
{
    const QString path = db->dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

void TestTImporterForm::chooseFile(TImporterForm &form, const QString &file)
{
    FileDialogSeam::setNextFileName(file);
    form.SpeedButton1Click();
}

void TestTImporterForm::choose(TImporterForm &form, const QStringList &labels)
{
    for (const QString &label : labels) {
        form.ListBox1->setCurrentItem(form.ListBox1->findItems(label, Qt::MatchExactly).value(0));
        form.Button5Click();
    }
}

QStringList TestTImporterForm::texts(const QListWidget *list) const
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result.append(list->item(i)->text());
    return result;
}

QList<QStringList> TestTImporterForm::shownRows(const TImporterForm &form) const
{
    QList<QStringList> rows;
    const TextGridModel &model = form.verifyRows();
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model.columnCount(); ++c)
            row.append(model.cellText(r, c));
        rows.append(row);
    }
    return rows;
}

void TestTImporterForm::opening()
{
    TImporterForm form(nullptr, QStringLiteral("Mugs"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Import Data Into Mugs Collection"));
    QCOMPARE(form.statusTip(), QStringLiteral("Import collection"));
    QCOMPARE(helpContext(&form), 6001);
    // 57 is the number of fields the form offers for import, Ignore_Field placeholders included,
    // and the available list shows every one of them.
    QCOMPARE(form.catalogue().size(), 57);
    QCOMPARE(form.ListBox1->count(), 57);
    QVERIFY(texts(form.ListBox1).contains(QStringLiteral("Ignore_Field10")));
    QVERIFY(texts(form.ListBox1).contains(QStringLiteral("Notes")));
    QCOMPARE(texts(form.ListBox2), QStringList({"Name"}));
    // No lines are skipped at the start by default. Lines skipped at the end are capped at 999.
    QCOMPARE(form.SpinEdit1->value(), 0);
    QCOMPARE(form.SpinEdit2->maximum(), 999);
}

void TestTImporterForm::pagesAndButtons()
{
    TImporterForm form(nullptr, QStringLiteral("Mugs"));
    // The button states in the order Back, Next, Finish.
    auto states = [&form] {
        return QList<bool>{form.Button1->isEnabled(), form.Button2->isEnabled(), form.Button3->isEnabled()};
    };
    QCOMPARE(form.page(), TImporterForm::SelectFile);
    QCOMPARE(states(), QList<bool>({false, false, false}));
    FileDialogSeam::setNextFileName(QString());
    // A cancelled dialog reads no file and so enables nothing.
    form.SpeedButton1Click(); // cancelled
    QCOMPARE(states(), QList<bool>({false, false, false}));
    chooseFile(form, write("Name\r\nMug\r\n"));
    // After a file is read, only Next is enabled.
    QCOMPARE(states(), QList<bool>({false, true, false}));
    form.Button2Click();
    QCOMPARE(form.page(), TImporterForm::AssignFields);
    QCOMPARE(form.PageTitle->text(), QStringLiteral("Assign Fields"));
    QCOMPARE(states(), QList<bool>({true, true, false}));
    form.Button2Click();
    QCOMPARE(form.page(), TImporterForm::VerifyFields);
    // On the last page Next is disabled and Finish is enabled; the extra Next click below stays on
    // this page.
    QCOMPARE(states(), QList<bool>({true, false, true}));
    form.Button2Click();
    QCOMPARE(form.page(), TImporterForm::VerifyFields);
    form.Button1Click();
    form.Button1Click();
    QCOMPARE(form.page(), TImporterForm::SelectFile);
    // Going back to the first page keeps the file read, so Next stays enabled.
    QCOMPARE(states(), QList<bool>({false, true, false}));
}

void TestTImporterForm::rawLines()
{
    TImporterForm form(nullptr, QStringLiteral("Mugs"));
    // The file has a heading, then a record whose quoted Notes spans a bare LF, then a
    // 5000-character line.
    const QString file = write("Name,Notes\r\nMug,\"one\r\ntwo\"\n" + QByteArray(5000, 'x') + "\r\n");
    chooseFile(form, file);
    QCOMPARE(form.Edit1->text(), QDir::toNativeSeparators(file));
    const TextGridModel &lines = form.rawLines();
    // The raw grid shows physical lines, not records. The quoted value splits over rows 1 and 2,
    // which makes 4 rows in one column.
    QCOMPARE(lines.rowCount(), 4);
    QCOMPARE(lines.columnCount(), 1);
    QCOMPARE(lines.cellText(1, 0), QStringLiteral("Mug,\"one"));
    QCOMPARE(lines.cellText(2, 0), QStringLiteral("two\""));
    // The long line is cut to ShownLength + 1 characters.
    QCOMPARE(lines.cellText(3, 0).size(), TextGridModel::ShownLength + 1);

    // A name put in the box reads nothing by itself; another choice replaces the lines.
    form.Edit1->setText(write("Other\r\n", QStringLiteral("other.csv")));
    QCOMPARE(form.rawLines().rowCount(), 4);
    chooseFile(form, db->dir.filePath(QStringLiteral("other.csv")));
    QCOMPARE(form.rawLines().rowCount(), 1);
}

void TestTImporterForm::verifyTable_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("skipFirst");
    QTest::addColumn<int>("skipLast");
    QTest::addColumn<QList<QStringList>>("rows");

    const QByteArray exported = "Name,Retail Price,Notes\r\n\"Smith, John\",\"$1,234.50\",\"a\r\nb\"\r\n\r\n"
                                "  \r\nPlate,,x,extra\r\nShort\r\n";
    // Blank and space-only lines are dropped, and so is the extra value. The short row is padded
    // with empty strings. The 4 records are numbered from 1.
    QTest::newRow("heading as a row") << exported << 0 << 0
                                      << QList<QStringList>{{"1", "Name", "Retail Price", "Notes"},
                                                            {"2", "Smith, John", "$1,234.50", "a\r\nb"},
                                                            {"3", "Plate", "", "x"},
                                                            {"4", "Short", "", ""}};
    // The skip counts apply to the 4 remaining records: 1 from the start and 1 from the end leave
    // rows 2 and 3, numbered again from 1.
    QTest::newRow("heading left out") << exported << 1 << 1
                                      << QList<QStringList>{{"1", "Smith, John", "$1,234.50", "a\r\nb"},
                                                            {"2", "Plate", "", "x"}};
    // Skipping 3 + 3 = 6 of the 4 records leaves an empty grid.
    QTest::newRow("everything left out") << exported << 3 << 3 << QList<QStringList>{};
}

void TestTImporterForm::verifyTable()
{
    QFETCH(QByteArray, file);
    QFETCH(int, skipFirst);
    QFETCH(int, skipLast);
    QFETCH(QList<QStringList>, rows);

    TImporterForm form(nullptr, QStringLiteral("Mugs"));
    chooseFile(form, write(file));
    form.Button2Click();
    choose(form, {QStringLiteral("Retail Price"), QStringLiteral("Notes")});
    form.SpinEdit1->setValue(skipFirst);
    form.SpinEdit2->setValue(skipLast);
    form.Button2Click();
    const TextGridModel &model = form.verifyRows();
    // One number column and the three chosen fields. Field headers start with a space, and the
    // number column has no header.
    QCOMPARE(model.columnCount(), 4);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString());
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral(" Name"));
    QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral(" Notes"));
    QCOMPARE(shownRows(form), rows);
}

void TestTImporterForm::nothingToDo()
{
    TImporterForm form(nullptr, QStringLiteral("Mugs"));
    // Skipping 2 of 5 lines at the start and 3 at the end leaves 0 rows. Finish then reports
    // "Nothing to do!" without ever showing a status.
    chooseFile(form, write("a\r\nb\r\nc\r\nd\r\ne\r\n"));
    form.Button2Click();
    form.SpinEdit1->setValue(2);
    form.SpinEdit2->setValue(3);
    form.Button2Click();
    form.Button3Click();
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().front().text, QStringLiteral("Nothing to do!"));
    QVERIFY(status->shown.isEmpty());
}

void TestTImporterForm::importComplete()
{
    // Field 1 already holds the learnt value "Blue" before the import sees "blue" and "Red".
    ListValues::LearnListValue(db->dm(), QStringLiteral("Mugs"), 1, QStringLiteral("Blue"));
    TImporterForm form(nullptr, QStringLiteral("Mugs"));
    chooseFile(form, write("Name,Series,Money\r\nMug,blue,\"$1,234.50\"\r\nPlate,Red,(5.25)\r\n"));
    form.Button2Click();
    choose(form, {QStringLiteral("Series"), QStringLiteral("Retail Price")});
    // Skips the heading line, so the two data rows are imported.
    form.SpinEdit1->setValue(1);
    form.Button2Click();
    form.Button3Click();
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().front().kind, MessageKind::Information);
    QCOMPARE(MessageSeam::asked().front().text, QStringLiteral("Import Complete!"));
    QVERIFY(!form.Button3->isEnabled());
    QCOMPARE(status->shown.front(), QStringLiteral("Validating data"));
    QVERIFY(status->current.isEmpty());
    const QList<QVariantMap> imported = items(db->dm(), QStringLiteral("Mugs"));
    QCOMPARE(imported.size(), 2);
    QCOMPARE(imported.at(0).value(QStringLiteral("RetailPrice")).toString(), QStringLiteral("1234.50"));
    // Commas and the dollar sign are removed from "$1,234.50", and "(5.25)" in brackets is read as
    // negative.
    QCOMPARE(imported.at(1).value(QStringLiteral("RetailPrice")).toString(), QStringLiteral("-5.25"));
    QCOMPARE(count(db->dm(), QStringLiteral("SELECT count(*) FROM Lists WHERE DataFieldNumber = 1")), 2);

    // Back and forward again: Finish imports the rows once more.
    form.Button1Click();
    form.Button2Click();
    QVERIFY(form.Button3->isEnabled());
    form.Button3Click();
    QCOMPARE(items(db->dm(), QStringLiteral("Mugs")).size(), 4);
    // The second import leaves the list count at 2, so values already learnt are not added again.
    QCOMPARE(count(db->dm(), QStringLiteral("SELECT count(*) FROM Lists WHERE DataFieldNumber = 1")), 2);
}

void TestTImporterForm::failedCheckWritesNothing()
{
    TImporterForm form(nullptr, QStringLiteral("Mugs"));
    // The blank line is dropped, so ",y" becomes row 2 with an empty Name. The check finds it
    // before anything is written, and row 1 is not imported either.
    chooseFile(form, write("A,x\r\n\r\n,y\r\nC,z\r\n"));
    form.Button2Click();
    form.Button2Click();
    form.Button3Click();
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().front().kind, MessageKind::Information);
    // The message has two spaces before "Name", as the form words it.
    QCOMPARE(MessageSeam::asked().front().text, QStringLiteral("Missing  Name in Row 2"));
    QCOMPARE(items(db->dm(), QStringLiteral("Mugs")).size(), 0);
    QVERIFY(form.Button3->isEnabled());
    // "Validating data" stays in the status after the failed check until the dialog is rejected.
    QCOMPARE(status->current, QStringLiteral("Validating data"));
    form.reject();
    QVERIFY(status->current.isEmpty());
}

void TestTImporterForm::unreadableFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // Nine bytes: a heading followed by control bytes, one of them NUL.
    QTest::newRow("binary") << QByteArray("Name\r\n\0\1\2", 9) << "binary data";
    // Empty bytes mean no file is written, so none.csv is missing.
    QTest::newRow("not there") << QByteArray() << "Cannot open ";
}

void TestTImporterForm::unreadableFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    TImporterForm form(nullptr, QStringLiteral("Mugs"));
    chooseFile(form, write("Good\r\n", QStringLiteral("good.csv")));
    QCOMPARE(form.rawLines().rowCount(), 1);
    const QString file = bytes.isEmpty() ? db->dir.filePath(QStringLiteral("none.csv")) : write(bytes);
    TImporterForm fresh(nullptr, QStringLiteral("Mugs"));
    // Both a form that has already read good.csv and a fresh one must report the same error.
    for (TImporterForm *f : {&form, &fresh}) {
        // Clears the record before each choice, so exactly one message is expected per form.
        MessageSeam::answerWith({});
        chooseFile(*f, file);
        QCOMPARE(MessageSeam::asked().size(), 1);
        QCOMPARE(MessageSeam::asked().front().kind, MessageKind::Error);
        QVERIFY2(MessageSeam::asked().front().text.contains(message), qPrintable(MessageSeam::asked().front().text));
    }
    // A failed choice drops the lines read before and enables nothing.
    for (TImporterForm *f : {&form, &fresh}) {
        QCOMPARE(f->rawLines().rowCount(), 0);
        QVERIFY(!f->Button2->isEnabled());
    }
}

// The lines of the file read before must not be imported under the name of one that failed.
void TestTImporterForm::failedChoiceDropsTheFileReadBefore()
{
    TImporterForm form(nullptr, QStringLiteral("Mugs"));
    form.show();
    chooseFile(form, write("Old mug\r\nOld plate\r\n", QStringLiteral("old.csv")));
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(form.page(), TImporterForm::AssignFields);
    // The form has already moved past the first page with old.csv before the bad choice.
    QTest::mouseClick(form.Button1, Qt::LeftButton);

    const QString broken = write(QByteArray("Name\r\n\0", 7), QStringLiteral("new.csv"));
    chooseFile(form, broken);
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().front().kind, MessageKind::Error);
    // The box shows the failed name, but no lines remain and Next is disabled. Without that,
    // Finish would import old.csv under the new name.
    QCOMPARE(form.Edit1->text(), QDir::toNativeSeparators(broken));
    QCOMPARE(form.rawLines().rowCount(), 0);
    QVERIFY(!form.Button2->isEnabled());
    // A click on the disabled Next must leave the form on the first page.
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(form.page(), TImporterForm::SelectFile);

    // A good choice afterwards works as ever.
    chooseFile(form, write("New mug\r\n", QStringLiteral("good.csv")));
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    QCOMPARE(MessageSeam::asked().back().text, QStringLiteral("Import Complete!"));
    // Only the row of good.csv is imported, none from old.csv.
    QCOMPARE(items(db->dm(), QStringLiteral("Mugs")).size(), 1);
    QCOMPARE(items(db->dm(), QStringLiteral("Mugs")).front().value(QStringLiteral("Name")).toString(),
             QStringLiteral("New mug"));
}

// Raw lines one text line high; verify columns as wide as their widest value, never narrower
// than the least width (five X for the numbers, twice the label for the values).
// A name typed into the box is read on Return or Next, and the file imported is always the one the
// box names: typing another name over a chosen file never imports the file chosen before.
void TestTImporterForm::typedFileName()
{
    TImporterForm form(nullptr, QStringLiteral("Mugs"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString first = write("Typed mug\r\nTyped plate\r\n", QStringLiteral("typed.csv"));
    QTest::keyClicks(form.Edit1, QDir::toNativeSeparators(first));
    // Typing a name enables Next at once but reads nothing until Return or Next.
    QVERIFY(form.Button2->isEnabled());
    QCOMPARE(form.rawLines().rowCount(), 0);
    QTest::keyClick(form.Edit1, Qt::Key_Return);
    // Return reads the typed file and stays on the first page.
    QCOMPARE(form.page(), TImporterForm::SelectFile);
    QCOMPARE(form.rawLines().rowCount(), 2);
    QVERIFY(form.Button2->isEnabled());

    // Another name typed over it: Next reads that file before it moves on.
    const QString second = write("Other mug\r\n", QStringLiteral("other.csv"));
    form.Edit1->selectAll();
    QTest::keyClicks(form.Edit1, QDir::toNativeSeparators(second));
    // Next reads the newly typed other.csv before it moves on, so its single line replaces the two
    // read before.
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(form.page(), TImporterForm::AssignFields);
    QCOMPARE(form.rawLines().rowCount(), 1);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    QCOMPARE(MessageSeam::asked().back().text, QStringLiteral("Import Complete!"));
    QCOMPARE(items(db->dm(), QStringLiteral("Mugs")).size(), 1);
    QCOMPARE(items(db->dm(), QStringLiteral("Mugs")).front().value(QStringLiteral("Name")).toString(),
             QStringLiteral("Other mug"));

    // A typed name that cannot be read is said, and Next stays on the first page, disabled.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    form.Edit1->selectAll();
    QTest::keyClicks(form.Edit1, QDir::toNativeSeparators(db->dir.filePath(QStringLiteral("none.csv"))));
    // Stores the count so the check below sees only the message caused by this Next.
    const qsizetype asked = MessageSeam::asked().size();
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(MessageSeam::asked().size(), asked + 1);
    QCOMPARE(MessageSeam::asked().back().kind, MessageKind::Error);
    QCOMPARE(form.page(), TImporterForm::SelectFile);
    QCOMPARE(form.rawLines().rowCount(), 0);
    QVERIFY(!form.Button2->isEnabled());

    // An emptied box enables nothing.
    form.Edit1->selectAll();
    // Deleting the whole name disables Next again.
    QTest::keyClick(form.Edit1, Qt::Key_Delete);
    QVERIFY(!form.Button2->isEnabled());
}

void TestTImporterForm::gridsShowWholeValues()
{
    TImporterForm form(nullptr, QStringLiteral("Mugs"));
    QByteArray file;
    // The commas are not quoted, so each line splits into four values: "Penny Black", " Great
    // Britain 1840", "Blue n" and "1".
    for (int i = 1; i <= 12; ++i)
        file += "Penny Black, Great Britain 1840,Blue " + QByteArray::number(i) + ",1\r\n";
    chooseFile(form, write(file));
    form.show();
    const QFontMetrics rawMetrics(form.StringGrid1->font());
    // A raw row must be no taller than one text line of the grid's font plus 8 pixels.
    QVERIFY2(form.StringGrid1->rowHeight(0) <= rawMetrics.height() + 8,
             qPrintable(QString::number(form.StringGrid1->rowHeight(0))));
    form.Button2Click();
    // The four values map to Name, Ignore_Field01, Series and Retail Price, which makes column 4
    // the Retail Price column.
    choose(form, {QStringLiteral("Ignore_Field01"), QStringLiteral("Series"), QStringLiteral("Retail Price")});
    form.Button2Click();

    const QFontMetrics metrics(form.StringGrid2->font());
    const TextGridModel &model = form.verifyRows();
    QCOMPARE(model.cellText(0, 1), QStringLiteral("Penny Black"));
    for (int c = 0; c < model.columnCount(); ++c) {
        int widest = metrics.horizontalAdvance(model.headerData(c, Qt::Horizontal).toString());
        for (int r = 0; r < model.rowCount(); ++r)
            widest = qMax(widest, metrics.horizontalAdvance(model.cellText(r, c)));
        // Each column must be wider than its header and than every value shown in it.
        QVERIFY2(form.StringGrid2->columnWidth(c) > widest, qPrintable(QString::number(c)));
    }
    QVERIFY(form.StringGrid2->columnWidth(0) >= metrics.horizontalAdvance(QStringLiteral("XXXXX")));
    QVERIFY(form.StringGrid2->columnWidth(4) >= 2 * metrics.horizontalAdvance(QStringLiteral("Retail Price")));
}

void TestTImporterForm::openQuoteAtTheEnd()
{
    TImporterForm form(nullptr, QStringLiteral("Mugs"));
    chooseFile(form, write("A\r\n\"B\r\nC\r\n"));
    form.Button2Click();
    form.Button2Click();
    QCOMPARE(shownRows(form), QList<QStringList>({{"1", "A"}, {"2", "B\r\nC"}}));
    form.Button3Click();
    QCOMPARE(MessageSeam::asked().size(), 1);
    // Finish refuses the unclosed quote and names it, and nothing is written.
    QVERIFY(MessageSeam::asked().front().text.contains(QStringLiteral("quoted value")));
    QCOMPARE(items(db->dm(), QStringLiteral("Mugs")).size(), 0);

    // Leaving the broken last line out imports the rest.
    MessageSeam::answerWith({});
    form.Button1Click();
    // Leaving out the last record drops the broken value, and row 1 imports on its own.
    form.SpinEdit2->setValue(1);
    form.Button2Click();
    form.Button3Click();
    QCOMPARE(MessageSeam::asked().front().text, QStringLiteral("Import Complete!"));
    QCOMPARE(items(db->dm(), QStringLiteral("Mugs")).size(), 1);
}

// A file that is UTF-8 but for one byte is refused with its line; read as the user says, its values
// are checked, and the verify page says what the import alters before anything is written.
void TestTImporterForm::encodingAndAlteredValues()
{
    TImporterForm form(nullptr, QStringLiteral("Mugs"));
    chooseFile(form, write("Name,Money\r\n\xC3\x98rsted,1\r\nB\xD8rsted,abc\r\n\xC3\x85\r\n"));
    QCOMPARE(MessageSeam::asked().size(), 1);
    QVERIFY2(MessageSeam::asked().front().text.contains(
                 QStringLiteral("a byte sequence that is not UTF-8, on line 3.\n\nCorrect those lines, or choose "
                                "Latin-1 under Encoding")),
             qPrintable(MessageSeam::asked().front().text));
    QVERIFY(!form.Button2->isEnabled());

    form.EncodingBox->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand, as a user's
    // pick would emit it. The file is read again and no new message appears.
    Q_EMIT form.EncodingBox->activated(2);
    QCOMPARE(MessageSeam::asked().size(), 1);
    QVERIFY(form.Button2->isEnabled());
    // The note stays empty because the encoding was chosen, not guessed.
    QVERIFY(form.EncodingNote->text().isEmpty()); // the user chose it
    form.Button2Click();
    choose(form, {QStringLiteral("Retail Price")});
    form.SpinEdit1->setValue(1);
    form.Button2Click();
    // After the heading is skipped, "abc" under Retail Price is row 2 and becomes 0.00. The last
    // line has only one value, so it is row 3 with fewer values than columns. Both are reported
    // before Finish writes anything.
    QCOMPARE(form.VerifyNote->text(),
             QStringLiteral("1 money value is no amount and was read as 0.00 (row 2).\n1 row has fewer values than "
                            "there are columns; its last fields keep their defaults (row 3)."));
    QCOMPARE(items(db->dm(), QStringLiteral("Mugs")).size(), 0);
    form.Button3Click();
    QCOMPARE(MessageSeam::asked().back().text, QStringLiteral("Import Complete!"));
    // The second item's name matches the same bytes read as Latin-1.
    QCOMPARE(items(db->dm(), QStringLiteral("Mugs")).at(1).value(QStringLiteral("Name")).toString(),
             QString::fromLatin1("B\xD8rsted"));

    // Text that is not UTF-8 at all is read as Latin-1, and the first page says so.
    form.Button1Click();
    form.Button1Click();
    // Entry 0 puts the encoding back to a guess. The file is then read as Latin-1, and the note
    // says so.
    form.EncodingBox->setCurrentIndex(0);
    chooseFile(form, write("Name\r\nCaf\xE9\r\n", QStringLiteral("latin.csv")));
    QCOMPARE(form.EncodingNote->text(), QStringLiteral("The file is not UTF-8 text; it is read as Latin-1."));
}

// Finish reads the chosen file again: when it has gone since, that is said and nothing is written.
void TestTImporterForm::fileGoneBeforeFinish()
{
    TImporterForm form(nullptr, QStringLiteral("Mugs"));
    const QString path = write("A\r\nB\r\n");
    chooseFile(form, path);
    form.Button2Click();
    form.Button2Click();
    // The file is removed after the verify page is reached, so only the read that Finish makes
    // again can fail.
    QVERIFY(QFile::remove(path));
    form.Button3Click();
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().front().kind, MessageKind::Error);
    QVERIFY2(MessageSeam::asked().front().text.startsWith(QStringLiteral("Cannot open ")),
             qPrintable(MessageSeam::asked().front().text));
    QCOMPARE(items(db->dm(), QStringLiteral("Mugs")).size(), 0);
    // Finish and Button4 stay enabled after the error.
    QVERIFY(form.Button3->isEnabled());
    QVERIFY(form.Button4->isEnabled());
}

void TestTImporterForm::movedDownWhenFirstActive()
{
    TImporterForm form(nullptr, QStringLiteral("Mugs"));
    // The first activation places the frame 25 pixels below the centre of the screen's available
    // area.
    form.FormActivate();
    QVERIFY(form.screen());
    QCOMPARE(form.frameGeometry().translated(0, -25).center(), form.screen()->availableGeometry().center());
    const QPoint placed = form.pos();
    form.move(placed.x(), placed.y() - 25);
    // Later activations leave the position alone: the form moved by the test stays where it was
    // put.
    form.FormActivate();
    QCOMPARE(form.pos(), QPoint(placed.x(), placed.y() - 25));
}

// A first line that names the columns assigns them with one click, in the file's order, and is
// left out; the columns no field takes are named, and the rest of the file imports by them.
void TestTImporterForm::assignFromHeading()
{
    TImporterForm form(nullptr, QStringLiteral("Mugs"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The heading line names five columns in mixed case: Series, Colour, NAME, Notes and Shelf.
    chooseFile(form, write("Series,Colour,NAME,Notes,Shelf\r\nRed,green,Mug,\"two\r\nlines\",A1\r\n"
                           "Blue,red,Plate,,B2\r\n"));
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(form.page(), TImporterForm::AssignFields);
    // Button7 assigns fields from the heading in the file's order. NAME matches Name despite the
    // case. Colour matches no field and takes the Ignore_Field01 placeholder. The last column,
    // Shelf, gets no entry in the chosen list.
    QTest::mouseClick(form.Button7, Qt::LeftButton);

    QCOMPARE(texts(form.ListBox2), QStringList({"Series", "Ignore_Field01", "Name", "Notes"}));
    QVERIFY(!texts(form.ListBox1).contains(QStringLiteral("Series")));
    QVERIFY(!texts(form.ListBox1).contains(QStringLiteral("Ignore_Field01")));
    QVERIFY(texts(form.ListBox1).contains(QStringLiteral("Name")));
    // The heading line is skipped by setting the start skip to 1.
    QCOMPARE(form.SpinEdit1->value(), 1);
    QCOMPARE(MessageSeam::asked().size(), 1);
    const QString message = MessageSeam::asked().front().text;
    // A single message lists the unmatched columns by their 1-based positions, 2 and 5.
    QVERIFY2(message.contains(QStringLiteral("Column 2: Colour\nColumn 5: Shelf")), qPrintable(message));

    // An assigned field goes back to the available list as any chosen one does.
    form.ListBox2->setCurrentRow(0);
    // Button6 returns Series to the available list, and a second Button7 click restores the same
    // assignment.
    QTest::mouseClick(form.Button6, Qt::LeftButton);
    QVERIFY(texts(form.ListBox1).contains(QStringLiteral("Series")));
    QTest::mouseClick(form.Button7, Qt::LeftButton);
    QCOMPARE(texts(form.ListBox2), QStringList({"Series", "Ignore_Field01", "Name", "Notes"}));

    QTest::mouseClick(form.Button2, Qt::LeftButton);
    // The verify rows hold the first four values. Colour's values sit under Ignore_Field01, and
    // Shelf's values are not shown.
    QCOMPARE(shownRows(form),
             QList<QStringList>({{"1", "Red", "green", "Mug", "two\r\nlines"}, {"2", "Blue", "red", "Plate", ""}}));
    MessageSeam::answerWith({});
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    QCOMPARE(MessageSeam::asked().back().text, QStringLiteral("Import Complete!"));
    const QList<QVariantMap> imported = items(db->dm(), QStringLiteral("Mugs"));
    QCOMPARE(imported.size(), 2);
    QCOMPARE(imported.at(0).value(QStringLiteral("Name")).toString(), QStringLiteral("Mug"));
    QCOMPARE(imported.at(0).value(QStringLiteral("Series")).toString(), QStringLiteral("Red"));
    // The quoted line break in Notes is imported unchanged.
    QCOMPARE(imported.at(0).value(QStringLiteral("Notes")).toString(), QStringLiteral("two\r\nlines"));
    QCOMPARE(imported.at(1).value(QStringLiteral("Name")).toString(), QStringLiteral("Plate"));
}

QTEST_MAIN(TestTImporterForm)
#include "TestTImporterForm.moc"
