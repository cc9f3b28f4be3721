// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellFixture.h"
#include "app/CollectionSelector.h"
#include "app/TMainMenuForm.h"
#include "app/TRestoreForm.h"
#include "common/DamagedCopy.h"
#include "common/DatabaseBackup.h"
#include "widgets/FileDialogs.h"
#include "widgets/MessageBox.h"

#include <QPushButton>
#include <QTreeWidget>

// The restore window: its list of backups, and restoring through it with the program still running.
class TestRestoreForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void listsBackupsNewestFirst();
    void otherFileJoinsTheList();
    void refusedOrDeclinedChangesNothing_data();
    void refusedOrDeclinedChangesNothing();
    void restoresWithoutRestart();
};

namespace {

// A fixed time for the first backup, so listed dates and backup names can be compared exactly;
// later backups are whole days after it.
const QDateTime Monday(QDate(2026, 11, 30), QTime(20, 5, 0));

// Coins (one item) in a backup of Monday; then Stamps and a second coin are added to the data.
class RestoreFixture : public ShellFixture
{
public:
    // The backup is taken after the first coin but before Stamps and the second coin, so restoring
    // it visibly removes both.
    RestoreFixture()
        : ShellFixture({QStringLiteral("Coins")})
    {
        addItem(QStringLiteral("Coins"), {{QStringLiteral("Name"), QStringLiteral("Penny")}});
        QString error;
        // The backup's path is kept for tests that damage it.
        backup = DatabaseBackup(dm()).toFolder(10, &error, Monday);
        addLabelledCollection(QStringLiteral("Stamps"));
        addItem(QStringLiteral("Coins"), {{QStringLiteral("Name"), QStringLiteral("Dime")}});
        // The later additions are marked as not the user's changes, so changedSinceOpen starts out
        // false.
        dm().markUnchanged();
    }

    // The backup folder as DatabaseBackup derives it from the fixture's data folder.
    QString folder() const { return DatabaseBackup::folderOf(dir.path()); }

    int itemCount()
    {
        QSqlQuery q(dm().database());
        // Gives -1 when the count query fails, so a failure never equals a real count.
        return q.exec(QStringLiteral("SELECT count(*) FROM Collection")) && q.next() ? q.value(0).toInt() : -1;
    }

    QString backup;
};

// One "date|collections|items" string per list row, in list order, so a whole list can be compared
// at once.
QStringList RowTexts(const QTreeWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = list->topLevelItem(i);
        rows.append(QStringList{row->text(TRestoreForm::DateColumn), row->text(TRestoreForm::CollectionsColumn),
                                row->text(TRestoreForm::ItemsColumn)}
                        .join(u'|'));
    }
    return rows;
}

} // namespace

void TestRestoreForm::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    MessageSeam::answerWith({});
}

void TestRestoreForm::cleanup()
{
    FileDialogSeam::reset();
    MessageSeam::answerWith({});
}

void TestRestoreForm::listsBackupsNewestFirst()
{
    RestoreFixture db;
    QString error;
    // A second backup, one day later, holds both collections and both coins.
    QVERIFY(!DatabaseBackup(db.dm()).toFolder(10, &error, Monday.addDays(1)).isEmpty());
    DamagedCopy::fill(db.dm(), QStringLiteral("Coins"));
    // A damaged copy, named as a backup two days later.
    QVERIFY(DamagedCopy::damagedCopy(db.dm(), QDir(db.folder()).filePath(DatabaseBackup::nameFor(Monday.addDays(2)))));
    TRestoreForm form(nullptr, db.folder(), 10);
    // Newest first; the damaged copy shows "damaged" and an empty item count.
    QCOMPARE(RowTexts(form.BackupList),
             (QStringList{"2026-12-02 20:05:00|damaged|", "2026-12-01 20:05:00|2|2", "2026-11-30 20:05:00|1|1"}));
    // The newest row is chosen from the start, and Restore stays enabled even for a damaged file,
    // because the refusal comes only on restoring.
    QCOMPARE(form.chosenFile(), QDir(db.folder()).filePath(DatabaseBackup::nameFor(Monday.addDays(2))));
    QVERIFY(form.RestoreButton->isEnabled());
    QVERIFY(!form.BackupList->topLevelItem(1)->text(TRestoreForm::SizeColumn).isEmpty());

    // A folder that does not exist gives an empty list and a disabled Restore button.
    TRestoreForm empty(nullptr, db.dir.filePath(QStringLiteral("none")), 10);
    QCOMPARE(empty.BackupList->topLevelItemCount(), 0);
    QVERIFY(!empty.RestoreButton->isEnabled());
}

void TestRestoreForm::otherFileJoinsTheList()
{
    RestoreFixture db;
    QTemporaryDir elsewhere;
    const QString other = elsewhere.filePath(QStringLiteral("old.db"));
    // A sound copy of the current data, with its two coins, placed outside the backup folder.
    QVERIFY(DamagedCopy::soundCopy(db.dm(), other));
    TRestoreForm form(nullptr, db.folder(), 10);
    // Three answers in turn: the file, the same file again, then a cancel.
    FileDialogSeam::setNextFileNames({other, other, QString()});
    for (int i = 0; i < 3; ++i) // the same file twice, then cancelled
        form.OtherFileButton->click();
    // One backup plus the other file: choosing it a second time adds no row, and the cancel adds
    // nothing.
    QCOMPARE(form.BackupList->topLevelItemCount(), 2);
    QCOMPARE(form.chosenFile(), other);
    // The added file goes to the top and shows the two coins of the data it was copied from.
    QCOMPARE(form.BackupList->topLevelItem(0)->text(TRestoreForm::ItemsColumn), QStringLiteral("2"));
    // The file dialog opens in the backup folder.
    QCOMPARE(FileDialogSeam::askedFolders().first(), db.folder());
}

void TestRestoreForm::refusedOrDeclinedChangesNothing_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("told");
    // A damaged backup is confirmed with Yes and then refused with an error.
    QTest::newRow("damaged backup") << true << QMessageBox::Yes << "cannot be restored, nothing was replaced";
    QTest::newRow("not confirmed") << false << QMessageBox::No << "";
}

void TestRestoreForm::refusedOrDeclinedChangesNothing()
{
    QFETCH(bool, damaged);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, told);
    RestoreFixture db;
    if (damaged) {
        DamagedCopy::fill(db.dm(), QStringLiteral("Coins"));
        // The fixture's only backup is overwritten with a damaged copy.
        QVERIFY(DamagedCopy::damagedCopy(db.dm(), db.backup));
    }
    const int items = db.itemCount();
    TMainMenuForm main;
    main.FormActivate();
    TRestoreForm form(&main, db.folder(), 10);
    MessageSeam::answerWith({answer});
    form.RestoreButton->click();
    // In both rows the first message asks for confirmation.
    QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Confirmation);
    QCOMPARE(MessageSeam::asked().size(), told.isEmpty() ? 1 : 2);
    if (!told.isEmpty()) {
        QCOMPARE(MessageSeam::asked().last().kind, MessageKind::Error);
        QVERIFY2(MessageSeam::asked().last().text.contains(told), qPrintable(MessageSeam::asked().last().text));
    }
    QVERIFY(!form.restored());
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QCOMPARE(db.itemCount(), items);
    // The main window still lists both collections.
    QCOMPARE(main.OvcComboBox1->collections(), (QStringList{"Coins", "Stamps"}));
    QCOMPARE(DatabaseBackup::backupsIn(db.folder()).size(), 1); // nothing kept: nothing was replaced
}

void TestRestoreForm::restoresWithoutRestart()
{
    RestoreFixture db;
    db.saveOptions(SysConfigRecord()); // the options change after the backup: the restored ones count
    TMainMenuForm main;
    main.FormActivate();
    // Stamps is selected and its layout loaded, so the restore has to switch both.
    main.selectCollection(QStringLiteral("Stamps"));
    main.reloadFieldLayout();
    QCOMPARE(FieldLayout[0].Label, QStringLiteral("Stamps name"));
    TRestoreForm form(&main, db.folder(), 10);
    MessageSeam::answerWith({QMessageBox::Yes});
    // Yes answers the confirmation; a second message then reports the outcome.
    form.RestoreButton->click();

    QCOMPARE(MessageSeam::asked().size(), 2);
    QCOMPARE(MessageSeam::asked().last().kind, MessageKind::Information);
    QVERIFY(form.restored());
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // The restored data holds only Coins, so the main window's list and its selection follow it
    // and the field layout reloads from Coins.
    QCOMPARE(main.OvcComboBox1->collections(), QStringList{"Coins"});
    QCOMPARE(main.selectedCollection(), QStringLiteral("Coins"));
    QCOMPARE(FieldLayout[0].Label, QStringLiteral("Coins name"));
    // Only the Penny from the backup remains.
    QCOMPARE(db.itemCount(), 1);
    // The shared tables read the restored data.
    Table &items = *db.dm().CollectionsTable;
    items.open();
    QCOMPARE(items.recordCount(), 1);
    QCOMPARE(items.fieldText(QStringLiteral("Name")), QStringLiteral("Penny"));
    items.close();
    // The data as it was is kept beside the backup, and it is not a change of the user's.
    const QStringList kept = DatabaseBackup::backupsIn(db.folder());
    // The backup plus a copy of the data as it was before restoring; the final message names that
    // copy.
    QCOMPARE(kept.size(), 2);
    QVERIFY(MessageSeam::asked().last().text.contains(QDir::toNativeSeparators(kept.last())));
    QVERIFY(!db.dm().changedSinceOpen());
}

QTEST_MAIN(TestRestoreForm)
#include "TestRestoreForm.moc"
