// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingStatusSink.h"
#include "common/TestDatabase.h"
#include "reports/html/THTMLReportsForm.h"
#include "store/SysConfig.h"
#include "widgets/FileDialogs.h"
#include "widgets/HelpContext.h"
#include "widgets/MessageBox.h"
#include "widgets/ShellOpen.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Tests the HTML reports dialog against a test database. Message boxes, file dialogs and opening
// the browser go through seams that record what was asked.
class TestTHTMLReportsForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void opening();
    void save_data();
    void save();
    void cancelWritesNothing();
    void replacingAsksFirst();
    void withoutDisplay();
    void failureIsShown();
    void browserFailureIsShown();

private:
    // Paths inside the test database's own folder, so every file written is removed with it.
    QString path(const QString &name) const { return db->dir.filePath(name); }
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<RecordingStatusSink> status;
};

void TestTHTMLReportsForm::init()
{
    // init runs before every test with a fresh database. One item is named "<Cup>" so escaping and
    // file naming can be checked.
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->opened);
    db->addCollection(QStringLiteral("Mugs"));
    db->addItem(QStringLiteral("Mugs"), {{"Name", "Bell"}, {"Check1", "True"}});
    db->addItem(QStringLiteral("Mugs"), {{"Name", "<Cup>"}});
    // The global report title is expected in each page's title element.
    SysConfigRec.ReportTitle = QStringLiteral("My Finds");
    status = std::make_unique<RecordingStatusSink>();
    // Each test starts with no queued message answers, no queued file names and fresh recording of
    // browser openings.
    MessageSeam::answerWith({});
    FileDialogSeam::reset();
    ShellSeam::record();
}

void TestTHTMLReportsForm::cleanup()
{
    // cleanup resets every seam and then drops the status sink and the database, so no test's
    // state reaches the next.
    MessageSeam::reset();
    FileDialogSeam::reset();
    ShellSeam::reset();
    status.reset();
    db.reset();
}

void TestTHTMLReportsForm::opening()
{
    THTMLReportsForm form(nullptr, QStringLiteral("Mugs"));
    QCOMPARE(form.windowTitle(), QStringLiteral("HTML Reports"));
    QCOMPARE(form.statusTip(), QStringLiteral("Generate HTML formatted reports"));
    QCOMPARE(helpContext(&form), 4001);
    QCOMPARE(form.collectionName(), QStringLiteral("Mugs"));
    QCOMPARE(form.RadioButton1->text(), QStringLiteral("Single Table"));
    QCOMPARE(form.RadioButton2->text(), QStringLiteral("Alphabetical Tables"));
    QCOMPARE(form.RadioButton3->text(), QStringLiteral("Individual Pages"));
    QCOMPARE(form.CheckBox2->text(), QStringLiteral("Include Custom Fields"));
    QCOMPARE(form.CheckBox1->text(), QStringLiteral("Display after saving"));
    QCOMPARE(form.Button1->text(), QStringLiteral("Save"));
    QCOMPARE(form.Button2->text(), QStringLiteral("Close"));
    QVERIFY(form.RadioButton1->isChecked());
    QVERIFY(!form.CheckBox2->isChecked());
    QVERIFY(form.CheckBox1->isChecked());
    // layoutNumber follows the checked radio button: 0, 1 and 2 for the first, second and third.
    QCOMPARE(form.layoutNumber(), 0);
    form.RadioButton3->click();
    QCOMPARE(form.layoutNumber(), 2);
    form.RadioButton2->click();
    QCOMPARE(form.layoutNumber(), 1);
    form.RadioButton1->click();
    QCOMPARE(form.layoutNumber(), 0);
}

void TestTHTMLReportsForm::save_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("text");

    // Single table writes one file, and the first Save As offers an empty name. The name "<Cup>"
    // must appear escaped in its cell.
    QTest::newRow("single table") << 0 << ""
                                  << "mugs.htm" << QStringList{"mugs.htm"} << QByteArray("<TD>&lt;Cup&gt;</TD>");
    // Alphabetical tables write an index plus one page per first letter. "<Cup>" does not start
    // with a letter, so it lands in Other.HTM. Index lines end in CRLF.
    QTest::newRow("alphabetical tables") << 1 << "Collection Index.HTM"
                                         << "Collection Index.HTM"
                                         << QStringList{"B.HTM", "Collection Index.HTM", "Other.HTM"}
                                         << QByteArray("<A HREF=\"B.HTM\">B</A> \r\n");
    // Individual pages write an index plus one page per item. The angle brackets of "<Cup>" become
    // underscores in its file name, _Cup_.HTM.
    QTest::newRow("individual pages") << 2 << "Detail Index.HTM"
                                      << "Detail Index.HTM" << QStringList{"Bell.HTM", "Detail Index.HTM", "_Cup_.HTM"}
                                      << QByteArray("<A HREF=\"_Cup_.HTM\">&lt;Cup&gt;</A><br>\r\n");
}

void TestTHTMLReportsForm::save()
{
    QFETCH(int, layout);
    QFETCH(QString, offered);
    QFETCH(QString, file);
    QFETCH(QStringList, files);
    QFETCH(QByteArray, text);
    const QString folder = path(QStringLiteral("site"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath(file);

    THTMLReportsForm form(nullptr, QStringLiteral("Mugs"));
    form.setProductTitle(QStringLiteral("Curiodex/Vaultry Edition"));
    // The data row's layout number picks the matching radio button.
    QList<QRadioButton *>{form.RadioButton1, form.RadioButton2, form.RadioButton3}.at(layout)->click();
    form.CheckBox2->setChecked(true);
    FileDialogSeam::setNextFileName(target);
    form.Button1->click();

    // One Save As dialog and no message box are expected, since the target does not exist yet.
    QCOMPARE(FileDialogSeam::asked(), QStringList{"save: Save As"});
    QCOMPARE(FileDialogSeam::askedFileNames(), QStringList{offered});
    QCOMPARE(MessageSeam::asked().size(), 0);
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), files);
    QFile page(target);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QByteArray bytes = page.readAll();
    QVERIFY2(bytes.contains(text), bytes.constData());
    QVERIFY(bytes.contains("<title>My Finds</title>"));
    QVERIFY(bytes.contains("<hr><i>Produced By Curiodex/Vaultry Edition</i>\r\n"));
    QCOMPARE(ShellSeam::opened(), QList<QUrl>{QUrl::fromLocalFile(target)});
    // Both status steps are shown in order, and the last one stays up after the browser is
    // started.
    QCOMPARE(status->shown, (QStringList{"Generating Data. . .", "Starting Browser"}));
    QCOMPARE(status->current, QStringLiteral("Starting Browser"));
    // After saving, the wait cursor is gone and both collection tables are closed again.
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(!DataModule1->CollectionsQuery->isOpen());
    QVERIFY(!DataModule1->CollectionsTable->isOpen());

    // The dialog stays open; the next save offers the file of the last one for the single table.
    form.RadioButton1->click();
    // An empty file name cancels this second dialog, which is opened only to see what it offers.
    FileDialogSeam::setNextFileName(QString());
    form.Button1->click();
    // The second dialog offers the last file's name and folder.
    QCOMPARE(FileDialogSeam::askedFileNames().last(), file);
    QCOMPARE(FileDialogSeam::askedFolders().last(), folder);
    form.reject();
    // Closing the dialog clears the status line.
    QVERIFY(status->current.isEmpty());
}

void TestTHTMLReportsForm::cancelWritesNothing()
{
    THTMLReportsForm form(nullptr, QStringLiteral("Mugs"));
    FileDialogSeam::setNextFileName(QString());
    form.Button1->click();
    // Cancelling asks once and then writes no page, opens nothing and shows no status.
    QCOMPARE(FileDialogSeam::asked().size(), 1);
    QCOMPARE(QDir(db->dir.path()).entryList({"*.htm", "*.HTM"}, QDir::Files), QStringList());
    QVERIFY(ShellSeam::opened().isEmpty());
    QVERIFY(status->shown.isEmpty());
}

void TestTHTMLReportsForm::replacingAsksFirst()
{
    const QString target = path(QStringLiteral("old.htm"));
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("keep me");
    old.close();
    THTMLReportsForm form(nullptr, QStringLiteral("Mugs"));
    // The first answer, No, keeps the old file; the second, Yes, replaces it. The same file name
    // is queued for both dialogs.
    MessageSeam::answerWith({QMessageBox::No, QMessageBox::Yes});
    FileDialogSeam::setNextFileNames({target, target});
    form.Button1->click();
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().first().text, target + QStringLiteral(" already exists.  Overwrite?"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("keep me"));
    old.close();
    form.Button1->click();
    QVERIFY(old.open(QIODevice::ReadOnly));
    // The replaced file now holds a page starting with "<html>".
    QVERIFY(old.readAll().startsWith("<html>"));
}

void TestTHTMLReportsForm::withoutDisplay()
{
    THTMLReportsForm form(nullptr, QStringLiteral("Mugs"));
    // With display turned off, nothing is opened and the status is cleared after "Generating Data.
    // . .".
    form.CheckBox1->setChecked(false);
    FileDialogSeam::setNextFileName(path(QStringLiteral("mugs.htm")));
    form.Button1->click();
    QVERIFY(QFile::exists(path(QStringLiteral("mugs.htm"))));
    QVERIFY(ShellSeam::opened().isEmpty());
    QCOMPARE(status->shown, QStringList{"Generating Data. . ."});
    QVERIFY(status->current.isEmpty());
}

void TestTHTMLReportsForm::failureIsShown()
{
    THTMLReportsForm form(nullptr, QStringLiteral("Mugs"));
    // The folder does not exist, so writing fails: one error box is shown, the cursor is restored
    // and Save can be pressed again.
    FileDialogSeam::setNextFileName(path(QStringLiteral("no/such/folder/mugs.htm")));
    form.Button1->click();
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Error);
    QVERIFY2(MessageSeam::asked().first().text.startsWith(QStringLiteral("Cannot write ")),
             qPrintable(MessageSeam::asked().first().text));
    QVERIFY(ShellSeam::opened().isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(form.Button1->isEnabled());
}

void TestTHTMLReportsForm::browserFailureIsShown()
{
    // record(false) makes the recorded opening report failure; one opening is still expected, then
    // one error box.
    ShellSeam::record(false);
    THTMLReportsForm form(nullptr, QStringLiteral("Mugs"));
    FileDialogSeam::setNextFileName(path(QStringLiteral("mugs.htm")));
    form.Button1->click();
    QCOMPARE(ShellSeam::opened().size(), 1);
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Error);
    QVERIFY(!QGuiApplication::overrideCursor());
}

QTEST_MAIN(TestTHTMLReportsForm)
#include "TestTHTMLReportsForm.moc"
