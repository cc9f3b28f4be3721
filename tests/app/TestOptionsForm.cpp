// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingStatusSink.h"
#include "ShellFixture.h"
#include "app/BackgroundView.h"
#include "app/CollectionSelector.h"
#include "app/TMainMenuForm.h"
#include "app/TOptionsForm.h"
#include "common/PictureFileFilter.h"
#include "widgets/FileDialogs.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

// Exercises the user options dialog against a fixture database, so the form's widgets, the stored
// Options row, the in-memory SysConfigRec and the main window can all be checked after a save.
// Each test either assigns SysConfigRec or saves and loads options before building a TOptionsForm,
// because the form takes its starting values from that record when it is constructed. Tests then
// drive the edits, buttons and SaveButtonClick and read results back through storedOptions. File
// and message dialogs are answered through seams rather than shown. Cleanup fails any test that
// leaves a message question recorded.
class TestOptionsForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void showsTheOptions();
    void defaultCollectionListSortsAsPeopleRead();
    void emptyPicturesFolderShowsDefault();
    void saveWritesTheRow();
    void saveRefreshesMainWindow_data();
    void saveRefreshesMainWindow();
    void switchingToScaledRedraws();
    void closeWithoutSaveChangesNothing();
    void pictureButton_data();
    void pictureButton();
    void pictureFilter();
    void reportTitleIsLimited();
    void backupOptions();
    void backupFolderButton();
    void relativeBackupFolderIsRefused();
};

namespace {
// Centered is false here, so the stretched radio must be the checked one. DefaultCollection names
// Stamps, a collection the fixtures in these tests create.
SysConfigRecord SomeOptions()
{
    SysConfigRecord options;
    options.BackgroundPicture = QStringLiteral("/pictures/wall.jpg");
    options.Centered = false;
    options.PicturesDirectory = QStringLiteral("/pictures/");
    options.ReportTitle = QStringLiteral("My Things");
    options.DefaultCollection = QStringLiteral("Stamps");
    options.AutoClear = true;
    options.HTabs = true;
    return options;
}
} // namespace

void TestOptionsForm::initTestCase()
{
    // A fixed locale keeps locale-aware ordering the same on every machine, such as the collection
    // order checked in defaultCollectionListSortsAsPeopleRead.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Message boxes are answered by the seam instead of being shown, with an empty answer list for
    // the whole run.
    MessageSeam::answerWith({});
}

void TestOptionsForm::cleanup()
{
    FileDialogSeam::reset();
    // Every test must end with no message question recorded, so an unexpected warning fails the
    // test here.
    QCOMPARE(MessageSeam::asked().size(), 0);
}

void TestOptionsForm::showsTheOptions()
{
    ShellFixture db({"Stamps", "Coins"});
    SysConfigRec = SomeOptions();
    TOptionsForm form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Set User Options"));
    QCOMPARE(form.Edit1->text(), QStringLiteral("/pictures/wall.jpg"));
    QCOMPARE(form.Edit2->text(), QStringLiteral("My Things"));
    QCOMPARE(form.Edit3->text(), QStringLiteral("/pictures/"));
    QVERIFY(form.rbStretched->isChecked());
    QVERIFY(!form.rbCentered->isChecked());
    QVERIFY(form.CheckBox1->isChecked());
    // The fixture creates Stamps before Coins, but the list comes back sorted.
    QCOMPARE(form.OvcComboBox1->collections(), QStringList({"Coins", "Stamps"}));
    QCOMPARE(form.OvcComboBox1->selectedCollection(), QStringLiteral("Stamps"));
    // The list shows at most seven entries before it scrolls.
    QCOMPARE(form.OvcComboBox1->maxVisibleItems(), 7);

    // A default that names no existing collection leaves nothing selected (index -1) rather than
    // falling back to the first entry.
    SysConfigRec.DefaultCollection = QStringLiteral("Toys");
    TOptionsForm unknownDefault;
    QCOMPARE(unknownDefault.OvcComboBox1->currentIndex(), -1);
}

void TestOptionsForm::defaultCollectionListSortsAsPeopleRead()
{
    ShellFixture db({"Zoe's Toys", QString::fromUtf8("Émile's Bottles"), "Eagles", "coins"});
    SysConfigRec = SysConfigRecord();
    TOptionsForm form;
    // Ordering ignores case and accents: "coins" comes before "Eagles", and "Émile's Bottles"
    // falls between "Eagles" and "Zoe's Toys". A plain code-point comparison would put both
    // capitalised names before "coins" and "Émile's" last.
    QCOMPARE(form.OvcComboBox1->collections(),
             QStringList({"coins", "Eagles", QString::fromUtf8("Émile's Bottles"), "Zoe's Toys"}));
}

void TestOptionsForm::emptyPicturesFolderShowsDefault()
{
    ShellFixture db;
    db.saveOptions(SysConfigRecord());
    // Loads the stored empty record into SysConfigRec, since the form reads from that record.
    db.dm().LoadOptions();
    TOptionsForm form;
    QCOMPARE(form.Edit3->text(), defaultPicturesDirectory());
    form.SaveButtonClick();
    // The shown default is what gets saved, so an empty pictures folder does not survive a round
    // trip through the dialog.
    QCOMPARE(db.storedOptions().PicturesDirectory, defaultPicturesDirectory());
}

void TestOptionsForm::saveWritesTheRow()
{
    ShellFixture db({"Coins", "Stamps"});
    {
        QSqlQuery q(db.dm().database());
        // HTabs is set directly in the table because the dialog has no control for it. The check
        // further down then shows that saving leaves the column as it was, rather than writing the
        // new-database value.
        QVERIFY(q.exec(QStringLiteral("UPDATE Options SET HTabs = 0")));
    }
    db.dm().LoadOptions();
    RecordingStatusSink status;
    TOptionsForm form;
    // The form is shown so that the visibility check after saving shows the dialog stayed open.
    form.show();
    form.Edit1->setText(QStringLiteral("/pictures/new.png"));
    form.Edit2->setText(QStringLiteral("Collector's Report"));
    form.Edit3->setText(QStringLiteral("/elsewhere/"));
    form.rbStretched->setChecked(true);
    form.CheckBox1->setChecked(true);
    form.OvcComboBox1->selectCollection(QStringLiteral("Stamps"));
    form.SaveButtonClick();

    const SysConfigRecord stored = db.storedOptions();
    QCOMPARE(stored.BackgroundPicture, QStringLiteral("/pictures/new.png"));
    QCOMPARE(stored.ReportTitle, QStringLiteral("Collector's Report"));
    QCOMPARE(stored.PicturesDirectory, QStringLiteral("/elsewhere/"));
    QCOMPARE(stored.Centered, false);
    QCOMPARE(stored.AutoClear, true);
    QCOMPARE(stored.DefaultCollection, QStringLiteral("Stamps"));
    QCOMPARE(stored.HTabs, false); // not the dialog's to change
    // The record in memory is loaded again.
    QCOMPARE(SysConfigRec.ReportTitle, QStringLiteral("Collector's Report"));
    QCOMPARE(status.shown, QStringList{"Updated user options"});
    QVERIFY(form.isVisible()); // the dialog stays open after saving
    // Saving closes the options table again afterwards.
    QVERIFY(!db.dm().OptionsTable->isOpen());
}

void TestOptionsForm::saveRefreshesMainWindow_data()
{
    QTest::addColumn<QString>("chosenBefore");
    QTest::addColumn<QString>("defaultCollection");
    QTest::addColumn<QString>("selectedAfter");
    // layoutAfter is the expected label of FieldLayout's first entry, which tells which
    // collection's layout is loaded.
    QTest::addColumn<QString>("layoutAfter");
    QTest::newRow("jumps to the default") << "Coins"
                                          << "Stamps"
                                          << "Stamps"
                                          << "Stamps name";
    QTest::newRow("same default, other choice") << "Stamps"
                                                << "Coins"
                                                << "Coins"
                                                << "Coins name";
    // No default: the selector shows none; the layout of the previous choice stays loaded.
    QTest::newRow("no default") << "Coins"
                                << ""
                                << ""
                                << "Coins name";
}

void TestOptionsForm::saveRefreshesMainWindow()
{
    QFETCH(QString, chosenBefore);
    QFETCH(QString, defaultCollection);
    QFETCH(QString, selectedAfter);
    QFETCH(QString, layoutAfter);
    ShellFixture db({"Coins", "Stamps"});
    db.saveOptions(SysConfigRecord());
    TMainMenuForm main;
    // The main window is activated before a collection is selected in it.
    main.FormActivate();
    main.selectCollection(chosenBefore);
    // Loads the layout of chosenBefore, so the "no default" row can show that this layout is still
    // loaded after saving.
    main.reloadFieldLayout();

    // The form's parent is the main window, and that is how saving reaches the selector, the
    // layout and StatusPanel3.
    TOptionsForm form(&main);
    form.OvcComboBox1->selectCollection(defaultCollection);
    form.SaveButtonClick();
    QCOMPARE(db.storedOptions().DefaultCollection, defaultCollection);
    QCOMPARE(main.selectedCollection(), selectedAfter);
    QCOMPARE(FieldLayout[0].Label, layoutAfter);
    QCOMPARE(main.StatusPanel3->text(), QStringLiteral("Updated user options"));
    form.CloseButton->click();
    // Closing the dialog clears the status text it set on the main window.
    QCOMPARE(main.StatusPanel3->text(), QString());
}

void TestOptionsForm::switchingToScaledRedraws()
{
    ShellFixture db;
    SysConfigRecord options;
    options.BackgroundPicture = QStringLiteral(CURIODEX_TEST_DATA "/pictures/tall-green.png");
    options.Centered = true;
    db.saveOptions(options);
    TMainMenuForm main;
    main.FormActivate();
    QVERIFY(!main.Image1->isBlank());
    // The saved picture is drawn centred before the dialog is opened.
    QVERIFY(main.Image1->isCentered());

    TOptionsForm form(&main);
    form.rbStretched->setChecked(true);
    // Only the stretched setting changes, and the same picture is redrawn scaled.
    form.SaveButtonClick();
    QVERIFY(!main.Image1->isBlank());
    QVERIFY(!main.Image1->isCentered());

    // A picture path that cannot be loaded blanks the background rather than keeping the previous
    // picture.
    form.Edit1->setText(QStringLiteral(CURIODEX_TEST_DATA "/pictures/gone.png"));
    form.SaveButtonClick();
    QVERIFY(main.Image1->isBlank());
}

void TestOptionsForm::closeWithoutSaveChangesNothing()
{
    ShellFixture db({"Coins"});
    db.saveOptions(SomeOptions());
    db.dm().LoadOptions();
    RecordingStatusSink status;
    TOptionsForm form;
    form.show();
    form.Edit2->setText(QStringLiteral("Changed"));
    form.rbCentered->setChecked(true);
    form.CloseButton->click();
    QVERIFY(!form.isVisible());
    const SysConfigRecord stored = db.storedOptions();
    QCOMPARE(stored.ReportTitle, QStringLiteral("My Things"));
    QCOMPARE(stored.Centered, false);
    // Closing clears the status display exactly once, and the changed title and centring are never
    // written.
    QCOMPARE(status.clears, 1);
}

void TestOptionsForm::pictureButton_data()
{
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("shown");
    QTest::newRow("picked") << "/pictures/cabinet.png"
                            << "/pictures/cabinet.png";
    // An empty name is the seam's cancelled dialog, so Edit1 keeps the picture from SomeOptions.
    QTest::newRow("cancelled") << ""
                               << "/pictures/wall.jpg";
}

void TestOptionsForm::pictureButton()
{
    QFETCH(QString, picked);
    QFETCH(QString, shown);
    ShellFixture db;
    SysConfigRec = SomeOptions();
    TOptionsForm form;
    FileDialogSeam::setNextFileName(picked);
    form.SpeedButton1Click();
    // The seam records each dialog's kind and title in the order they were asked.
    QCOMPARE(FileDialogSeam::asked(), QStringList{"picture: Background Picture"});
    QCOMPARE(form.Edit1->text(), shown);
}

void TestOptionsForm::pictureFilter()
{
    // The filter is converted to Qt's form, where entries are joined by ";;".
    const QString qtFilter = toQtFilter(PictureFileFilter());
    const QStringList filters = qtFilter.split(QStringLiteral(";;"));
    // Only what can be read: no reader here decodes metafiles, so a background chosen so would be blank.
    QVERIFY(!CanReadPictureSuffix(QStringLiteral("emf")) && !CanReadPictureSuffix(QStringLiteral("wmf")));
    QCOMPARE(filters.size(), 7);
    // The combined entry comes first, so the dialog opens showing every readable kind.
    QCOMPARE(filters.first(), QStringLiteral("All (*.jpg *.jpeg *.bmp *.ico *.png *.gif)"));
    QVERIFY(filters.contains(QStringLiteral("PNG Images (*.png)")));
    QVERIFY(filters.contains(QStringLiteral("GIF Images (*.gif)")));
    QVERIFY(filters.contains(QStringLiteral("JPEG Image File (*.jpeg)")));
}

void TestOptionsForm::reportTitleIsLimited()
{
    ShellFixture db;
    SysConfigRec = SysConfigRecord();
    TOptionsForm form;
    form.show();
    QTest::keyClicks(form.Edit2, QString(30, u'x'));
    // Typing 30 characters leaves 25, so the title limit applies to keyboard input.
    QCOMPARE(form.Edit2->text().size(), 25);
}

void TestOptionsForm::backupOptions()
{
    ShellFixture db;
    SysConfigRec = SysConfigRecord();
    TOptionsForm form;
    // A new database: on, beside the data, ten copies, a day apart.
    QVERIFY(form.BackupCheckBox->isChecked());
    QCOMPARE(form.BackupFolderEdit->text(), QString());
    // With no folder set, the placeholder shows a Backups folder beside the database, using the
    // platform's separators.
    QCOMPARE(form.BackupFolderEdit->placeholderText(),
             QDir::toNativeSeparators(QDir(db.dir.path()).filePath(QStringLiteral("Backups"))));
    QCOMPARE(form.BackupKeepSpin->value(), 10);
    QCOMPARE(form.BackupKeepSpin->minimum(), 1);
    QCOMPARE(form.BackupKeepSpin->maximum(), 999);
    QCOMPARE(form.BackupIntervalSpin->value(), 24);

    form.BackupCheckBox->setChecked(false);
    form.BackupFolderEdit->setText(QStringLiteral("/mnt/safe"));
    form.BackupKeepSpin->setValue(30);
    // Zero hours is accepted by the interval spin box and stored as zero.
    form.BackupIntervalSpin->setValue(0);
    form.SaveButtonClick();
    const SysConfigRecord stored = db.storedOptions();
    QCOMPARE(stored.AutoBackup, false);
    QCOMPARE(stored.BackupFolder, QStringLiteral("/mnt/safe"));
    QCOMPARE(stored.BackupKeep, 30);
    QCOMPARE(stored.BackupIntervalHours, 0);
    // Saving also updates the in-memory record, not just the table.
    QCOMPARE(SysConfigRec.BackupKeep, 30);

    // A second form built after the save reads the saved backup values back.
    TOptionsForm again;
    QVERIFY(!again.BackupCheckBox->isChecked());
    QCOMPARE(again.BackupFolderEdit->text(), QStringLiteral("/mnt/safe"));
    QCOMPARE(again.BackupKeepSpin->value(), 30);
    QCOMPARE(again.BackupIntervalSpin->value(), 0);
}

void TestOptionsForm::backupFolderButton()
{
    ShellFixture db;
    SysConfigRec = SysConfigRecord();
    TOptionsForm form;
    // Two answers are queued: a folder for the first click and an empty name, meaning cancelled,
    // for the second.
    FileDialogSeam::setNextFileNames({QStringLiteral("/mnt/safe"), QString()});
    form.BackupFolderButton->click();
    QCOMPARE(form.BackupFolderEdit->text(), QStringLiteral("/mnt/safe"));
    form.BackupFolderButton->click(); // cancelled
    QCOMPARE(form.BackupFolderEdit->text(), QStringLiteral("/mnt/safe"));
    // Both clicks asked for a folder with the same title, even though the second was cancelled.
    QCOMPARE(FileDialogSeam::asked(), (QStringList{"folder: Backups Folder", "folder: Backups Folder"}));
}

void TestOptionsForm::relativeBackupFolderIsRefused()
{
    ShellFixture db;
    db.saveOptions(SomeOptions());
    db.dm().LoadOptions();
    TOptionsForm form;
    form.Edit2->setText(QStringLiteral("Changed"));
    // A relative folder name is refused.
    form.BackupFolderEdit->setText(QStringLiteral("backups"));
    MessageSeam::answerWith({});
    form.SaveButtonClick();
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Warning);
    QVERIFY(MessageSeam::asked().first().text.contains(QStringLiteral("full path")));
    // Called again after the checks because cleanup requires the recorded question list to be
    // empty.
    MessageSeam::answerWith({});
    const SysConfigRecord stored = db.storedOptions();
    // The changed title was not written either, so refusing the folder stops the whole save, not
    // just the backup fields.
    QCOMPARE(stored.ReportTitle, QStringLiteral("My Things"));
    QCOMPARE(stored.BackupFolder, QString());
}

QTEST_MAIN(TestOptionsForm)
#include "TestOptionsForm.moc"
