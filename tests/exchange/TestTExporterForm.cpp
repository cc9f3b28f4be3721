// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingStatusSink.h"
#include "common/FileSizeLimit.h"
#include "common/TestDatabase.h"
#include "exchange/TExporterForm.h"
#include "widgets/FileDialogs.h"
#include "widgets/HelpContext.h"
#include "widgets/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

// Each test gets a fresh TestDatabase with a Mugs collection and two items from init. Message
// boxes and file dialogs go through MessageSeam and FileDialogSeam, so the form's questions are
// answered by script and recorded for the checks.
class TestTExporterForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void opening();
    void labelsDifferingInCaseOnlyOnce();
    void choosingTheFile_data();
    void choosingTheFile();
    void exportWritesTheChosenFields();
    void exportAgainWithoutQuestion();
    void exportFailure();
    void failedExportKeepsTheOldFile();
    void databaseRefused_data();
    void databaseRefused();
    void databaseRefusedWhenExporting();

private:
    // Resolves a bare file name inside the directory of the test database that init builds for the
    // current test.
    QString path(const QString &name) const { return db->dir.filePath(name); }
    // Returns the whole file. The result of open is not checked, so a file that cannot be opened
    // reads as an empty array.
    QByteArray read(const QString &name) const;
    // Gives the item texts in display order, so comparisons check order as well as content.
    QStringList texts(const QListWidget *list) const;

    std::unique_ptr<TestDatabase> db;
    // Collects the form's status messages: shown keeps each one in turn, current holds the latest,
    // and clears counts how often it was emptied.
    std::unique_ptr<RecordingStatusSink> status;
};

void TestTExporterForm::initTestCase()
{
    // A fixed US English locale keeps formatted money such as "$1,234.50" the same in every run.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestTExporterForm::init()
{
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->opened);
    db->addCollection(QStringLiteral("Mugs"));
    QSqlQuery q(db->dm().database());
    // Hides field 45 so that opening() can check that hidden fields are still offered for export.
    q.exec(QStringLiteral("UPDATE FieldSetup SET IsVisible = 0 WHERE DataFieldNumber = 45"));
    // The first item has a comma in its name and a price. The second has a double quote in its
    // name and a CR LF inside Notes. Together they cover each CSV quoting case checked in
    // exportWritesTheChosenFields.
    db->addItem(QStringLiteral("Mugs"), {{"Name", "Smith, John"}, {"RetailPrice", "1234.5"}, {"Check1", "True"}});
    db->addItem(QStringLiteral("Mugs"), {{"Name", "5\" Mug"}, {"Notes", "One\r\nTwo"}});
    status = std::make_unique<RecordingStatusSink>();
    // Starts each test with no scripted answers; tests that expect a question script their own
    // answer.
    MessageSeam::answerWith({});
    FileDialogSeam::reset();
}

void TestTExporterForm::cleanup()
{
    MessageSeam::reset();
    FileDialogSeam::reset();
    status.reset();
    // Drops the database last, after the seams and the sink that tests read.
    db.reset();
}

QByteArray TestTExporterForm::read(const QString &name) const
{
    QFile file(path(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QStringList TestTExporterForm::texts(const QListWidget *list) const
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result.append(list->item(i)->text());
    return result;
}

void TestTExporterForm::opening()
{
    TExporterForm form(nullptr, QStringLiteral("Mugs"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Export Data From Mugs Collection"));
    QCOMPARE(form.statusTip(), QStringLiteral("Export Collection"));
    QCOMPARE(helpContext(&form), 6002);
    // 47 is the number of fields the form offers for export in this test database.
    QCOMPARE(form.catalogue().size(), 47);
    QStringList expected = form.catalogue().entries();
    // The expected order is the catalogue sorted without regard to case. ListBox1 must show that
    // order, not the order of the catalogue.
    std::sort(expected.begin(), expected.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QCOMPARE(texts(form.ListBox1), expected); // hidden fields and Notes included
    QVERIFY(texts(form.ListBox1).contains(QStringLiteral("Checkbox3")));
    // Before any user action, only Name is in the chosen list.
    QCOMPARE(texts(form.ListBox2), QStringList({"Name"}));
    // With no target file, Export stays disabled.
    QVERIFY(!form.Button3->isEnabled());
    QVERIFY(form.targetFile().isEmpty());
}

void TestTExporterForm::labelsDifferingInCaseOnlyOnce()
{
    QSqlQuery q(db->dm().database());
    // Gives two fields labels that differ only in case. The available list must hold "Colour"
    // exactly once and no "COLOUR" entry.
    q.exec(QStringLiteral("UPDATE FieldSetup SET DataFieldLabel = 'Colour' WHERE DataFieldNumber = 21"));
    q.exec(QStringLiteral("UPDATE FieldSetup SET DataFieldLabel = 'COLOUR' WHERE DataFieldNumber = 22"));
    TExporterForm form(nullptr, QStringLiteral("Mugs"));
    QCOMPARE(texts(form.ListBox1).count(QStringLiteral("Colour")), 1);
    QVERIFY(!texts(form.ListBox1).contains(QStringLiteral("COLOUR")));
}

void TestTExporterForm::choosingTheFile_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("accepted");

    // In the "new file" row the scripted NoButton is never used, because no overwrite question is
    // asked.
    QTest::newRow("new file") << false << QMessageBox::NoButton << true;
    QTest::newRow("existing file, overwrite") << true << QMessageBox::Yes << true;
    QTest::newRow("existing file, keep") << true << QMessageBox::No << false;
}

void TestTExporterForm::choosingTheFile()
{
    QFETCH(bool, exists);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, accepted);

    const QString file = path(QStringLiteral("out.csv"));
    if (exists) {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write("old");
    }
    // This answer is given to the overwrite question when the file already exists.
    MessageSeam::answerWith({answer});
    TExporterForm form(nullptr, QStringLiteral("Mugs"));
    FileDialogSeam::setNextFileName(file);
    // Opens the save dialog through the seam, which records it with a "save: " prefix. The form
    // asks to overwrite only when the file is already there.
    form.SpeedButton3Click();
    QCOMPARE(FileDialogSeam::asked().size(), 1);
    QVERIFY(FileDialogSeam::asked().front().startsWith(QStringLiteral("save: ")));
    if (exists) {
        QCOMPARE(MessageSeam::asked().size(), 1);
        QCOMPARE(MessageSeam::asked().front().kind, MessageKind::Confirmation);
        QCOMPARE(MessageSeam::asked().front().buttons, QMessageBox::Yes | QMessageBox::No);
        // The question shows the path with native separators, and two spaces come before
        // "Overwrite?".
        QCOMPARE(MessageSeam::asked().front().text,
                 QDir::toNativeSeparators(file) + QStringLiteral(" already exists.  Overwrite?"));
    } else {
        QVERIFY(MessageSeam::asked().isEmpty());
    }
    QCOMPARE(form.targetFile(), accepted ? file : QString());
    // The edit box shows native separators, while targetFile keeps the path as it came from the
    // dialog.
    QCOMPARE(form.Edit1->text(), accepted ? QDir::toNativeSeparators(file) : QString());
    QCOMPARE(form.Button3->isEnabled(), accepted);
    // Choosing a file writes nothing: even after "Yes", the old contents stay until an export
    // runs.
    if (exists)
        QCOMPARE(read(QStringLiteral("out.csv")), QByteArray("old"));

    // Cancelling the dialog, or declining, keeps the earlier choice.
    FileDialogSeam::setNextFileName(QString());
    // An empty name from the dialog counts as a cancel and must leave the earlier target in place.
    form.SpeedButton3Click();
    QCOMPARE(form.targetFile(), accepted ? file : QString());
}

void TestTExporterForm::exportWritesTheChosenFields()
{
    TExporterForm form(nullptr, QStringLiteral("Mugs"));
    // Retail Price, Notes and Checkbox1 are moved after Name in that order. SpeedButton2 on row 0
    // then moves Name down one place, which gives Retail Price, Name, Notes, Checkbox1.
    form.ListBox1->setCurrentItem(form.ListBox1->findItems(QStringLiteral("Retail Price"), Qt::MatchExactly).front());
    form.Button1Click();
    form.ListBox1->setCurrentItem(form.ListBox1->findItems(QStringLiteral("Notes"), Qt::MatchExactly).front());
    form.Button1Click();
    form.ListBox1->setCurrentItem(form.ListBox1->findItems(QStringLiteral("Checkbox1"), Qt::MatchExactly).front());
    form.Button1Click();
    form.ListBox2->setCurrentRow(0);
    form.SpeedButton2Click(); // Name after Retail Price
    FileDialogSeam::setNextFileName(path(QStringLiteral("mugs.csv")));
    form.SpeedButton3Click();

    form.Button3Click();
    // Lines end in CR LF. A value is quoted when it holds a comma, a quote or a line break, and
    // inner quotes are doubled. Money is written as "$1,234.50". A missing price becomes $0.00 and
    // an unset checkbox becomes False. The CR LF in Notes is kept inside its quotes.
    QCOMPARE(read(QStringLiteral("mugs.csv")), QByteArray("Retail Price,Name,Notes,Checkbox1\r\n"
                                                          "\"$1,234.50\",\"Smith, John\",,True\r\n"
                                                          "$0.00,\"5\"\" Mug\",\"One\r\nTwo\",False\r\n"));
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().front().kind, MessageKind::Information);
    QCOMPARE(MessageSeam::asked().front().text, QStringLiteral("Export complete!"));
    // With two items, the last progress message is "Exporting row 2", and the status is empty once
    // the export ends.
    QCOMPARE(status->shown.last(), QStringLiteral("Exporting row 2"));
    QVERIFY(status->current.isEmpty());
    QVERIFY(form.Button3->isEnabled());
}

void TestTExporterForm::exportAgainWithoutQuestion()
{
    TExporterForm form(nullptr, QStringLiteral("Mugs"));
    FileDialogSeam::setNextFileName(path(QStringLiteral("mugs.csv")));
    form.SpeedButton3Click();
    // The first export of a new file asks nothing, and the second export into the same chosen file
    // asks nothing either. That is why the only two messages are the two "Export complete!"
    // notices.
    form.Button3Click();
    const QByteArray first = read(QStringLiteral("mugs.csv"));
    QCOMPARE(first, QByteArray("Name\r\n\"Smith, John\"\r\n\"5\"\" Mug\"\r\n"));
    db->addItem(QStringLiteral("Mugs"), {{"Name", "Third"}});
    form.Button3Click();
    // The item added between the exports shows up as a last row, and everything before it is
    // unchanged.
    QCOMPARE(read(QStringLiteral("mugs.csv")), first + "Third\r\n");
    QCOMPARE(MessageSeam::asked().size(), 2);
    QCOMPARE(MessageSeam::asked().back().text, QStringLiteral("Export complete!"));
}

void TestTExporterForm::exportFailure()
{
    TExporterForm form(nullptr, QStringLiteral("Mugs"));
    // A path inside a folder that does not exist is still accepted when chosen. The failure is
    // reported only when the export runs.
    FileDialogSeam::setNextFileName(path(QStringLiteral("missing/folder/mugs.csv")));
    form.SpeedButton3Click();
    QVERIFY(form.Button3->isEnabled());
    form.Button3Click();
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().front().kind, MessageKind::Error);
    QVERIFY2(MessageSeam::asked().front().text.startsWith(QStringLiteral("Cannot write ")),
             qPrintable(MessageSeam::asked().front().text));
    QVERIFY(status->current.isEmpty());
    // The status must have been cleared at least once and must end empty after the error.
    QVERIFY(status->clears > 0);
}

// The disk fills up during the export: the file chosen keeps what it held, and the message says why.
void TestTExporterForm::failedExportKeepsTheOldFile()
{
    {
        // Adds 200 items, each with 500 characters in Notes, in one transaction. Their Notes alone
        // come to 200 × 500 = 100,000 bytes, far past the 16 × 1024 = 16,384 byte limit below.
        ScopedTransaction transaction(db->dm().database());
        for (int i = 1; i <= 200; ++i)
            db->addItem(QStringLiteral("Mugs"),
                        {{"Name", QStringLiteral("Mug %1").arg(i)}, {"Notes", QString(500, u'n')}});
        transaction.commit();
    }
    const QByteArray old = "Name\r\nLast week's mug\r\n";
    {
        QFile file(path(QStringLiteral("mugs.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    // "Yes" answers the overwrite question for the existing mugs.csv. The second recorded message
    // must be the error.
    MessageSeam::answerWith({QMessageBox::Yes});
    TExporterForm form(nullptr, QStringLiteral("Mugs"));
    form.ListBox1->setCurrentItem(form.ListBox1->findItems(QStringLiteral("Notes"), Qt::MatchExactly).front());
    form.Button1Click();
    FileDialogSeam::setNextFileName(path(QStringLiteral("mugs.csv")));
    form.SpeedButton3Click();
    QCOMPARE(form.targetFile(), path(QStringLiteral("mugs.csv")));
    {
        // While this scope lasts, files may not grow past 16,384 bytes. Checking active makes sure
        // the limit really applies, so the failure the test expects can happen.
        FileSizeLimit limit(16 * 1024);
        QVERIFY(limit.active);
        // Clicking with the mouse goes through the button's signal, not straight to the slot.
        QTest::mouseClick(form.Button3, Qt::LeftButton);
    }
    QCOMPARE(MessageSeam::asked().size(), 2);
    const MessageSeam::Asked &shown = MessageSeam::asked().back();
    QCOMPARE(shown.kind, MessageKind::Error);
    QVERIFY2(shown.text.contains(QStringLiteral("File too large")), qPrintable(shown.text));
    QVERIFY2(shown.text.endsWith(QStringLiteral("has been left as it was.")), qPrintable(shown.text));
    QCOMPARE(read(QStringLiteral("mugs.csv")), old);
    // mugs.csv must be the only file starting with "mugs", hidden files included. Whatever the
    // failed export wrote along the way must not be left next to it.
    QCOMPARE(QDir(db->dir.path()).entryList({QStringLiteral("mugs*")}, QDir::Files | QDir::Hidden),
             QStringList({"mugs.csv"}));
    QVERIFY(status->current.isEmpty());
    QVERIFY(form.Button3->isEnabled());

    // With room again the same choice writes the file.
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    QCOMPARE(MessageSeam::asked().back().text, QStringLiteral("Export complete!"));
    QVERIFY(read(QStringLiteral("mugs.csv")).startsWith("Name,Notes\r\n\"Smith, John\",\r\n"));
}

void TestTExporterForm::databaseRefused_data()
{
    QTest::addColumn<QString>("name");
    // Each row names the database file in another way: directly, through a "..", as its WAL
    // companion, or as a symbolic link with a .csv name.
    QTest::newRow("database") << "Curiodex.db";
    QTest::newRow("through ..") << "sub/../Curiodex.db";
    QTest::newRow("WAL file") << "Curiodex.db-wal";
    QTest::newRow("link to the database") << "link.csv";
}

// The database, however it is named, is refused when chosen, before any question to overwrite it.
void TestTExporterForm::databaseRefused()
{
    QFETCH(QString, name);
    // The sub folder must exist for "sub/../Curiodex.db" to resolve.
    QVERIFY(QDir(db->dir.path()).mkdir(QStringLiteral("sub")));
    // The link is made in every row, though only the last row chooses it.
    QVERIFY(QFile::link(db->dm().databasePath(), path(QStringLiteral("link.csv"))));
    // The database bytes are saved so the test can show that nothing changed them.
    const QByteArray database = read(QStringLiteral("Curiodex.db"));
    // "Yes" is scripted so that an overwrite question, if one came first, would be accepted. The
    // test requires that the single message is the refusal.
    MessageSeam::answerWith({QMessageBox::Yes});
    TExporterForm form(nullptr, QStringLiteral("Mugs"));
    FileDialogSeam::setNextFileName(path(name));
    form.SpeedButton3Click();
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().front().kind, MessageKind::Error);
    QVERIFY2(MessageSeam::asked().front().text.contains(QStringLiteral("program's own database")),
             qPrintable(MessageSeam::asked().front().text));
    QVERIFY(form.targetFile().isEmpty());
    QVERIFY(!form.Button3->isEnabled());
    QCOMPARE(read(QStringLiteral("Curiodex.db")), database);
}

// A file chosen before and replaced afterwards by a link to the database is refused on export.
void TestTExporterForm::databaseRefusedWhenExporting()
{
    TExporterForm form(nullptr, QStringLiteral("Mugs"));
    FileDialogSeam::setNextFileName(path(QStringLiteral("out.csv")));
    // out.csv does not exist yet because choosing writes nothing. That lets QFile::link create the
    // link under that name afterwards.
    form.SpeedButton3Click();
    QVERIFY(form.Button3->isEnabled());
    QVERIFY(QFile::link(db->dm().databasePath(), path(QStringLiteral("out.csv"))));
    const QByteArray database = read(QStringLiteral("Curiodex.db"));
    // Export must notice the link to the database even though the name passed the check when it
    // was chosen.
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().front().kind, MessageKind::Error);
    QVERIFY2(MessageSeam::asked().front().text.contains(QStringLiteral("program's own database")),
             qPrintable(MessageSeam::asked().front().text));
    QCOMPARE(read(QStringLiteral("Curiodex.db")), database);
    // After the refused export, the database must still accept a new item.
    QCOMPARE(db->addItem(QStringLiteral("Mugs"), {{"Name", "Still works"}}) > 0, true);
}

QTEST_MAIN(TestTExporterForm)
#include "TestTExporterForm.moc"
