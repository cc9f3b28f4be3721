// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingStatusSink.h"
#include "app/IsolatedHome.h"
#include "common/TestDatabase.h"
#include "reports/custom/CustomReportRun.h"
#include "reports/custom/DataDictionary.h"
#include "reports/engine/ReportPages.h"
#include "reports/explorer/TReportExplorerForm.h"
#include "reports/preview/TReportPreviewForm.h"
#include "widgets/FileDialogs.h"
#include "widgets/MessageBox.h"
#include "widgets/PrintDialogs.h"

#include <QDir>
#include <QDropEvent>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QProgressDialog>
#include <QSqlQuery>
#include <QTimer>
#include <QTest>
#include <QTreeWidget>

// The report explorer: folders, the recycle bin, the read-only starter reports, and running a
// report to the preview, the printer and files.
class TestTReportExplorerForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before every test slot and cleanup after it, so each test gets a fresh
    // home, database and store.
    void init();
    void cleanup();

    void looks();
    void firstPlacedBelowTheMainToolBar();
    void foldersThroughTheWindow();
    void editedNameIsKept();
    void deletedFolderSendsReportsToTheBin_data();
    void deletedFolderSendsReportsToTheBin();
    void recycleBin();
    void starterReportsAreReadOnly_data();
    void starterReportsAreReadOnly();
    void starterCopyIsEditable();
    void moveToFolder();
    void dropReportOnFolder_data();
    void dropReportOnFolder();
    void commandsFollowTheChoice_data();
    void commandsFollowTheChoice();
    void commandsFollowClicksAndKeys_data();
    void commandsFollowClicksAndKeys();
    void previewOpensMaximisedAtFullSize();
    void exportReport_data();
    void exportReport();
    void print_data();
    void print();
    void cancelWhileLayingOutLeavesNoFile_data();
    void cancelWhileLayingOutLeavesNoFile();
    void reportThatCannotRunIsTold();
    void endlessQueryCanBeCancelled();

private:
    ReportLayout listLayout(const QString &name) const;
    qint64 saveReport(const QString &name, qint64 folder = ReportStore::TopLevel);
    std::unique_ptr<TReportExplorerForm> openForm();
    // Dereferences m_store, which exists only between init and cleanup.
    ReportStore &store() { return *m_store; }
    QStringList askedTexts() const;

    // Built in init and released in cleanup in reverse order: the store first, then the database
    // it works on, then the home.
    std::unique_ptr<IsolatedHome> m_home;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ReportStore> m_store;
    // Filled by CustomReportRun::prepare in init for the Coins collection and handed to every form
    // the tests open.
    DataDictionary m_dictionary;
};

namespace {
// Name of the single report returned by the starter provider given to both the store and the form,
// so it is what the starter folder lists.
const QString Starter = QStringLiteral("Item List");
// The one error text expected whenever a command would change a starter report or the starter
// folder.
const QString StarterText = QStringLiteral("The starter reports are built into Curiodex and cannot be changed; copy "
                                           "one into a folder of your own to change it.");
} // namespace

// A layout with one detail band, 0.25 high, that holds the Name field; the title follows the given
// name, so a preview's window title and an export's suggested file name both come from it.
ReportLayout TestTReportExplorerForm::listLayout(const QString &name) const
{
    ReportLayout layout;
    layout.name = name;
    layout.definition.title = name;
    ReportBand detail;
    detail.kind = ReportBand::Kind::Detail;
    detail.height = 0.25;
    detail.elements = {ReportElement::value(ReportElement::Kind::Field, QStringLiteral("Name"), 0, 0)};
    layout.definition.bands = {detail};
    return layout;
}

// Stores a list layout in the given folder and returns its id; on failure it warns with the
// store's reason and returns 0, so a later selectReport or count check is what fails.
qint64 TestTReportExplorerForm::saveReport(const QString &name, qint64 folder)
{
    QString error;
    const std::optional<qint64> id = store().save(folder, listLayout(name), &error);
    if (!id)
        qWarning("%s", qPrintable(error));
    return id.value_or(0);
}

// Opens an explorer on the Coins collection with the same one-report starter provider as the store
// in init, then loads it; a failed load only warns, leaving the test's own checks to fail.
std::unique_ptr<TReportExplorerForm> TestTReportExplorerForm::openForm()
{
    auto form = std::make_unique<TReportExplorerForm>(nullptr, m_db->dm(), m_dictionary, QStringLiteral("Coins"),
                                                      [this] { return QList<ReportLayout>{listLayout(Starter)}; });
    QString error;
    if (!form->load(&error))
        qWarning("%s", qPrintable(error));
    return form;
}

// The texts of the messages the form put up through the message seam, in the order they were
// asked, so a test can compare all of them as one list.
QStringList TestTReportExplorerForm::askedTexts() const
{
    QStringList texts;
    for (const MessageSeam::Asked &asked : MessageSeam::asked())
        texts.append(asked.text);
    return texts;
}

void TestTReportExplorerForm::init()
{
    m_home = std::make_unique<IsolatedHome>();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->opened);
    // An empty result from DataModule1Create is taken as success here.
    QVERIFY(m_db->dm().DataModule1Create().isEmpty());
    m_db->addCollection(QStringLiteral("Coins"));
    for (int i = 1; i <= 3; ++i)
        m_db->addItem(QStringLiteral("Coins"), {{QStringLiteral("Name"), QStringLiteral("Coin %1").arg(i)}});
    m_db->dm().LoadFieldLayout(QStringLiteral("Coins"));
    QString error;
    // The field layout is loaded first; prepare then fills m_dictionary, and on failure the
    // assertion shows its error text.
    QVERIFY2(CustomReportRun::prepare(m_db->dm(), QStringLiteral("Coins"), &m_dictionary, &error), qPrintable(error));
    m_store = std::make_unique<ReportStore>(m_db->dm(), [this] { return QList<ReportLayout>{listLayout(Starter)}; });
    // The message seam starts with an empty list of answers; tests that expect a question queue
    // Yes or No themselves.
    MessageSeam::answerWith({});
}

void TestTReportExplorerForm::cleanup()
{
    // Resetting the seams keeps queued answers, file names and print responders from one test from
    // reaching the next.
    MessageSeam::reset();
    FileDialogSeam::reset();
    PrintDialogSeam::reset();
    m_store.reset();
    m_db.reset();
    m_home.reset();
}

void TestTReportExplorerForm::looks()
{
    // One user folder with a subfolder, plus one report kept at the top, with no folder.
    const qint64 coins = *store().createFolder(ReportStore::TopLevel, QStringLiteral("Coins"), nullptr);
    store().createFolder(coins, QStringLiteral("Old"), nullptr);
    saveReport(QStringLiteral("At the top"));
    auto form = openForm();
    QCOMPARE(form->windowTitle(), QStringLiteral("Report Explorer"));
    // With no parent window the form opens at 20,20 at a size of 600 by 200.
    QCOMPARE(QRect(form->pos(), form->size()), QRect(20, 20, 600, 200));
    // Only two top-level items; the starter folder and the user's folders sit under "All Folders".
    QCOMPARE(form->FolderTree->topLevelItemCount(), 2);
    QTreeWidgetItem *all = form->FolderTree->topLevelItem(0);
    QCOMPARE(all->text(0), QStringLiteral("All Folders"));
    QCOMPARE(form->FolderTree->topLevelItem(1)->text(0), QStringLiteral("Recycle Bin"));
    QCOMPARE(all->childCount(), 2);
    QCOMPARE(all->child(0)->text(0), QStringLiteral("Starter Reports"));
    QCOMPARE(all->child(1)->text(0), QStringLiteral("Coins"));
    QCOMPARE(all->child(1)->child(0)->text(0), QStringLiteral("Old"));
    // "All Folders" is chosen first and shows the reports kept at the top.
    QCOMPARE(form->currentPlace(), ReportExplorer::AllFolders);
    QCOMPARE(form->listedReports(), QStringList{"At the top"});
    QStringList headings;
    for (int c = 0; c < 3; ++c)
        headings.append(form->ReportList->headerItem()->text(c));
    QCOMPARE(headings, (QStringList{"Name", "Size", "Modified"}));
    // The small one-band layout is listed with a size of "1 KB".
    QCOMPARE(form->ReportList->topLevelItem(0)->text(1), QStringLiteral("1 KB"));
    // New reports can be made from any folder, not in the recycle bin.
    QVERIFY(form->actNewReport->isEnabled());
    // selectPlace returns whether the place could be chosen; both calls here must succeed.
    QVERIFY(form->selectPlace(ReportExplorer::RecycleBin));
    QVERIFY(!form->actNewReport->isEnabled());
    QVERIFY(!form->actOpenReport->isEnabled());
    QVERIFY(form->selectPlace(ReportExplorer::AllFolders));
    QCOMPARE(form->actRename->shortcut(), QKeySequence(Qt::Key_F2));
    QCOMPARE(form->actDelete->shortcut(), QKeySequence(QKeySequence::Delete));
}

void TestTReportExplorerForm::firstPlacedBelowTheMainToolBar()
{
    QMainWindow main;
    QToolBar *bar = main.addToolBar(QStringLiteral("Main"));
    bar->addAction(QStringLiteral("Custom Reports"));
    main.setGeometry(0, 0, 800, 500);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // The tool bar is checked to overlap the form's default rectangle, because otherwise the
    // placement check below would prove nothing.
    const QRect covered(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    QVERIFY(covered.intersects(QRect(20, 20, 600, 200)));
    TReportExplorerForm form(&main, m_db->dm(), m_dictionary, QStringLiteral("Coins"));
    // The size stays; the tool bar stays in sight.
    QCOMPARE(form.size(), QSize(600, 200));
    // x stays at 20; QRect::bottom() is top + height - 1, so bottom() + 1 is the first row of
    // pixels under the bar. For example, a bar from y 0 with a height of 30 gives y 30.
    QCOMPARE(form.pos(), QPoint(20, covered.bottom() + 1));
}

void TestTReportExplorerForm::foldersThroughTheWindow()
{
    auto form = openForm();
    // "All Folders" is chosen when the form opens, so this folder goes at the top; choosing "All
    // Folders" again puts the second one beside it, and it gets the " (2)" name.
    form->NewFolderClick();
    form->selectPlace(ReportExplorer::AllFolders);
    form->NewFolderClick();
    const QList<ReportFolderNode> tree = store().folderTree(nullptr);
    // folderTree lists top-level folders here; the nested one made later does not add to this
    // count.
    QCOMPARE(tree.size(), 3); // the starter folder first
    QCOMPARE(tree.at(1).folder.name, QStringLiteral("New Folder"));
    QCOMPARE(tree.at(2).folder.name, QStringLiteral("New Folder (2)"));
    const qint64 first = tree.at(1).folder.id;
    QCOMPARE(form->currentPlace(), tree.at(2).folder.id); // the new folder is chosen

    // In the pair passed to rename, false names a folder by its id and true names a report, as in
    // starterCopyIsEditable.
    QVERIFY(form->rename({false, first}, QStringLiteral("Medals")));
    QCOMPARE(form->placeItem(first)->text(0), QStringLiteral("Medals"));
    QCOMPARE(form->currentPlace(), first);
    // A name taken there is refused with the store's reason, and nothing changes.
    QVERIFY(!form->rename({false, first}, QStringLiteral("new folder (2)")));
    QCOMPARE(askedTexts(), QStringList{"There is a folder named \"new folder (2)\" there already."});
    QCOMPARE(form->placeItem(first)->text(0), QStringLiteral("Medals"));

    // A folder inside the chosen one.
    form->selectPlace(first);
    form->NewFolderClick();
    QCOMPARE(form->placeItem(form->currentPlace())->parent(), form->placeItem(first));

    // One Yes is queued for the delete confirmation; a test with no queued answer gets no
    // confirmation.
    MessageSeam::answerWith({QMessageBox::Yes});
    form->selectPlace(first);
    form->actDelete->trigger();
    QCOMPARE(askedTexts().size(), 1);
    QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Confirmation);
    QVERIFY(!form->placeItem(first));
    // Two folders are left: the starter folder and "New Folder (2)"; the folder made inside Medals
    // went with it.
    QCOMPARE(store().folderTree(nullptr).size(), 2);
}

void TestTReportExplorerForm::editedNameIsKept()
{
    const qint64 id = saveReport(QStringLiteral("Coins by year"));
    auto form = openForm();
    QVERIFY(form->selectReport(id));
    // What the name editor leaves in the item is kept once the editor lets go.
    form->ReportList->currentItem()->setText(0, QStringLiteral("Coins by mint"));
    QCoreApplication::processEvents();
    QCOMPARE(store().reports(ReportStore::TopLevel, nullptr).first().name, QStringLiteral("Coins by mint"));
    QCOMPARE(form->listedReports(), QStringList{"Coins by mint"});
    QCOMPARE(form->currentReport(), std::optional<qint64>(id));
    // An empty name is refused and the list shows the stored name again.
    form->ReportList->currentItem()->setText(0, QString());
    QCoreApplication::processEvents();
    QCOMPARE(askedTexts(), QStringList{"A report needs a name."});
    QCOMPARE(form->listedReports(), QStringList{"Coins by mint"});
}

void TestTReportExplorerForm::deletedFolderSendsReportsToTheBin_data()
{
    QTest::addColumn<bool>("confirmed");
    // The question is put either way; only a Yes removes the folders.
    QTest::newRow("confirmed") << true;
    QTest::newRow("not confirmed") << false;
}

void TestTReportExplorerForm::deletedFolderSendsReportsToTheBin()
{
    QFETCH(bool, confirmed);
    const qint64 coins = *store().createFolder(ReportStore::TopLevel, QStringLiteral("Coins"), nullptr);
    const qint64 old = *store().createFolder(coins, QStringLiteral("Old"), nullptr);
    // One report sits directly in Coins and one in its subfolder, so the bin must take reports
    // from the whole subtree.
    saveReport(QStringLiteral("Gold"), coins);
    saveReport(QStringLiteral("Silver"), old);
    auto form = openForm();
    form->selectPlace(coins);
    MessageSeam::answerWith({confirmed ? QMessageBox::Yes : QMessageBox::No});
    form->DeleteClick();
    QCOMPARE(askedTexts(), QStringList{"Delete the folder \"Coins\" and the folders in it? Their reports go into "
                                       "the recycle bin."});
    QCOMPARE(form->placeItem(coins) != nullptr, !confirmed);
    QCOMPARE(store().recycleBin(nullptr).size(), confirmed ? 2 : 0);
    form->selectPlace(ReportExplorer::RecycleBin);
    // The bin lists both reports, in this order, when the delete is confirmed.
    QCOMPARE(form->listedReports(), confirmed ? QStringList({"Gold", "Silver"}) : QStringList());
}

void TestTReportExplorerForm::recycleBin()
{
    const qint64 coins = *store().createFolder(ReportStore::TopLevel, QStringLiteral("Coins"), nullptr);
    const qint64 gold = saveReport(QStringLiteral("Gold"), coins);
    saveReport(QStringLiteral("Silver"), coins);
    auto form = openForm();
    form->selectPlace(coins);
    QVERIFY(form->selectReport(gold));
    form->actDelete->trigger(); // no question: it can come back
    QCOMPARE(askedTexts(), QStringList());
    QCOMPARE(form->listedReports(), QStringList{"Silver"});

    form->selectPlace(ReportExplorer::RecycleBin);
    QCOMPARE(form->listedReports(), QStringList{"Gold"});
    // In the bin the third column shows the deletion time instead of "Modified".
    QCOMPARE(form->ReportList->headerItem()->text(2), QStringLiteral("Deleted"));
    QVERIFY(form->selectReport(gold));
    QVERIFY(form->actRestore->isEnabled());
    // A deleted report can only be restored or emptied out, so Delete is off for it.
    QVERIFY(!form->actDelete->isEnabled());
    form->RestoreClick();
    // Restoring takes Gold out of the bin, and it is listed again in Coins.
    QCOMPARE(form->listedReports(), QStringList());
    form->selectPlace(coins);
    QCOMPARE(form->listedReports(), (QStringList{"Gold", "Silver"}));

    // Emptying asks first; only a yes deletes for good.
    QVERIFY(form->selectReport(gold));
    // Gold goes back into the bin so that emptying the bin has something to remove.
    form->DeleteClick();
    form->selectPlace(ReportExplorer::RecycleBin);
    // Two answers are queued in order: No for the first EmptyBinClick, which keeps Gold, and Yes
    // for the second.
    MessageSeam::answerWith({QMessageBox::No, QMessageBox::Yes});
    form->EmptyBinClick();
    QCOMPARE(form->listedReports(), QStringList{"Gold"});
    form->EmptyBinClick();
    QCOMPARE(askedTexts(), QStringList(2, QStringLiteral("Delete the report in the recycle bin for good?")));
    QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Confirmation);
    QCOMPARE(form->listedReports(), QStringList());
    QVERIFY(!form->actEmptyBin->isEnabled());
    // The reports are rows of ItemTable; only Silver's row may remain, which shows that Gold's row
    // is gone for good.
    QSqlQuery rows(m_db->dm().database());
    QVERIFY(rows.exec(QStringLiteral("SELECT Name FROM ItemTable")));
    QVERIFY(rows.next());
    QCOMPARE(rows.value(0).toString(), QStringLiteral("Silver"));
    QVERIFY(!rows.next());
}

void TestTReportExplorerForm::starterReportsAreReadOnly_data()
{
    QTest::addColumn<QString>("command");
    // Three rows act on the starter report itself, and the last two act on the starter folder with
    // no report chosen.
    QTest::newRow("rename") << "rename";
    QTest::newRow("delete") << "delete";
    QTest::newRow("move") << "move";
    QTest::newRow("rename the folder") << "rename folder";
    QTest::newRow("delete the folder") << "delete folder";
}

void TestTReportExplorerForm::starterReportsAreReadOnly()
{
    QFETCH(QString, command);
    const qint64 mine = *store().createFolder(ReportStore::TopLevel, QStringLiteral("Mine"), nullptr);
    auto form = openForm();
    form->selectPlace(ReportExplorer::StarterFolder);
    QCOMPARE(form->listedReports(), QStringList{Starter});
    // Report commands first choose the starter report, whose id is -1; folder commands act on the
    // starter folder as the chosen place.
    if (!command.endsWith(QStringLiteral("folder")))
        QVERIFY(form->selectReport(-1));
    if (command.startsWith(QStringLiteral("rename")))
        form->RenameClick();
    else if (command.startsWith(QStringLiteral("delete")))
        form->DeleteClick();
    else
        form->MoveClick(mine);
    QCOMPARE(askedTexts(), QStringList{StarterText});
    QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Error);
    // Choosing the starter folder again shows the starter report unchanged and Mine still empty.
    form->selectPlace(ReportExplorer::StarterFolder);
    QCOMPARE(form->listedReports(), QStringList{Starter});
    QCOMPARE(store().reports(mine, nullptr).size(), 0);
}

void TestTReportExplorerForm::starterCopyIsEditable()
{
    const qint64 mine = *store().createFolder(ReportStore::TopLevel, QStringLiteral("Mine"), nullptr);
    auto form = openForm();
    form->selectPlace(ReportExplorer::StarterFolder);
    // The starter report has id -1; a copy is allowed, so the Copy menu is on.
    QVERIFY(form->selectReport(-1));
    QVERIFY(form->CopyMenu->isEnabled());
    form->CopyClick(mine);
    // The copy is shown where it went, chosen, and can be changed.
    QCOMPARE(form->currentPlace(), mine);
    QCOMPARE(form->listedReports(), QStringList{Starter});
    const std::optional<qint64> copy = form->currentReport();
    // The copy gets a positive store id, unlike the starter's -1, and its list item can be edited.
    QVERIFY(copy && *copy > 0);
    QVERIFY(form->ReportList->currentItem()->flags() & Qt::ItemIsEditable);
    QVERIFY(form->rename({true, *copy}, QStringLiteral("My list")));
    QCOMPARE(form->listedReports(), QStringList{"My list"});
    // Renaming the copy leaves the starter report's name as it was.
    form->selectPlace(ReportExplorer::StarterFolder);
    QCOMPARE(form->listedReports(), QStringList{Starter});
    QCOMPARE(askedTexts(), QStringList());
}

void TestTReportExplorerForm::moveToFolder()
{
    const qint64 coins = *store().createFolder(ReportStore::TopLevel, QStringLiteral("Coins"), nullptr);
    const qint64 old = *store().createFolder(coins, QStringLiteral("Old"), nullptr);
    const qint64 gold = saveReport(QStringLiteral("Gold"));
    auto form = openForm();
    QVERIFY(form->selectReport(gold));
    // The folders offered: the top and every folder of the user's by its path.
    Q_EMIT form->MoveMenu->aboutToShow();
    QStringList offered;
    for (QAction *a : form->MoveMenu->actions())
        offered.append(a->text());
    // Subfolders are offered by their path joined with "/"; the starter folder and the bin are not
    // offered.
    QCOMPARE(offered, (QStringList{"All Folders", "Coins", "Coins/Old"}));
    // The last action is "Coins/Old", so Gold leaves the top and lands in Old.
    form->MoveMenu->actions().last()->trigger();
    QCOMPARE(form->listedReports(), QStringList());
    QCOMPARE(store().reports(old, nullptr).size(), 1);

    // A folder is never offered to go into itself.
    form->selectPlace(coins);
    // With Coins chosen and no report chosen, the move applies to the folder; "Coins" and
    // "Coins/Old", which lies inside it, are both left out.
    Q_EMIT form->MoveMenu->aboutToShow();
    offered.clear();
    for (QAction *a : form->MoveMenu->actions())
        offered.append(a->text());
    QCOMPARE(offered, QStringList{"All Folders"});
    QCOMPARE(askedTexts(), QStringList());
}

void TestTReportExplorerForm::dropReportOnFolder_data()
{
    QTest::addColumn<qint64>("from");
    QTest::addColumn<QString>("onto");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("left"); // what the place dragged from lists afterwards
    // A report moved out of the top leaves the top empty, while a starter report dragged onto a
    // user folder is copied, so the starter folder still lists it.
    QTest::newRow("report moved") << ReportExplorer::AllFolders << "Coins" << true << QStringList();
    QTest::newRow("starter report copied") << ReportExplorer::StarterFolder << "Coins" << true << QStringList{Starter};
    // Drops on the starter folder or the bin are refused, and Gold stays at the top.
    QTest::newRow("not into the starter folder")
        << ReportExplorer::AllFolders << "Starter Reports" << false << QStringList{"Gold"};
    QTest::newRow("not into the recycle bin")
        << ReportExplorer::AllFolders << "Recycle Bin" << false << QStringList{"Gold"};
}

void TestTReportExplorerForm::dropReportOnFolder()
{
    QFETCH(qint64, from);
    QFETCH(QString, onto);
    QFETCH(bool, taken);
    QFETCH(QStringList, left);
    const qint64 coins = *store().createFolder(ReportStore::TopLevel, QStringLiteral("Coins"), nullptr);
    saveReport(QStringLiteral("Gold"));
    auto form = openForm();
    form->show(); // the tree lays out its rows
    QVERIFY(form->selectPlace(from));
    // The first listed row's id is kept in Qt::UserRole; in the starter folder it is -1.
    QVERIFY(form->selectReport(form->ReportList->topLevelItem(0)->data(0, Qt::UserRole).toLongLong()));
    const QList<QTreeWidgetItem *> found = form->FolderTree->findItems(onto, Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    // The drop point is the middle of the target folder's row, which exists only once the tree is
    // shown and laid out.
    const QPoint at = form->FolderTree->visualItemRect(found.first()).center();
    QMimeData dragged;
    // This is the MIME type that Qt item views use for their own drags; the payload is left empty,
    // and the report dragged is the one chosen above.
    dragged.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray());
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->FolderTree->viewport(), &enter);
    // Entering is accepted only over a folder that can take the report; the drop is sent either
    // way.
    QCOMPARE(enter.isAccepted(), taken);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->FolderTree->viewport(), &drop);
    // Coins gains exactly one report only when the drop was taken.
    QCOMPARE(store().reports(coins, nullptr).size(), taken ? 1 : 0);
    form->selectPlace(from);
    QCOMPARE(form->listedReports(), left);
    QCOMPARE(askedTexts(), QStringList());
    form->hide();
}

void TestTReportExplorerForm::commandsFollowTheChoice_data()
{
    QTest::addColumn<qint64>("place");
    QTest::addColumn<bool>("report");
    // Letters appear in the same order as the states list in the test, so the expected text is the
    // enabled letters in that order.
    QTest::addColumn<QString>("enabled"); // n new folder, r rename, d delete, m move, c copy, s restore, p run
    QTest::newRow("all folders") << ReportExplorer::AllFolders << false << "n";
    // qint64(1) is the Coins folder, whose id the test checks is 1.
    QTest::newRow("a folder") << qint64(1) << false << "nrdm";
    QTest::newRow("a report") << qint64(1) << true << "nrdmcp";
    // Rename, delete and move are on for the starter folder and its report, but are then refused
    // with StarterText, as starterReportsAreReadOnly checks.
    QTest::newRow("the starter folder") << ReportExplorer::StarterFolder << false << "rdm";
    QTest::newRow("a starter report") << ReportExplorer::StarterFolder << true << "rdmcp";
    QTest::newRow("the recycle bin") << ReportExplorer::RecycleBin << false << "";
    QTest::newRow("a deleted report") << ReportExplorer::RecycleBin << true << "s";
}

void TestTReportExplorerForm::commandsFollowTheChoice()
{
    QFETCH(qint64, place);
    QFETCH(bool, report);
    QFETCH(QString, enabled);
    // Asserting that the id is 1 is what lets the data rows name this folder as place 1.
    QCOMPARE(*store().createFolder(ReportStore::TopLevel, QStringLiteral("Coins"), nullptr), qint64(1));
    saveReport(QStringLiteral("Gold"), 1);
    const qint64 deleted = saveReport(QStringLiteral("Lead"), 1);
    // Lead goes into the bin, so the bin is never empty in any row and Empty Bin is on everywhere.
    store().deleteReport(deleted, nullptr);
    auto form = openForm();
    QVERIFY(form->selectPlace(place));
    if (report)
        QVERIFY(form->selectReport(form->ReportList->topLevelItem(0)->data(0, Qt::UserRole).toLongLong()));
    const QList<std::pair<QChar, bool>> states{
        {u'n', form->actNewFolder->isEnabled()}, {u'r', form->actRename->isEnabled()},
        {u'd', form->actDelete->isEnabled()},    {u'm', form->MoveMenu->isEnabled()},
        {u'c', form->CopyMenu->isEnabled()},     {u's', form->actRestore->isEnabled()},
        {u'p', form->actPreview->isEnabled()}};
    QString actual;
    for (const auto &[letter, on] : states)
        if (on)
            actual.append(letter);
    QCOMPARE(actual, enabled);
    // Print and the three exports are on exactly when Preview is.
    for (QAction *run : {form->actPrint, form->actExportPdf, form->actExportHtml, form->actExportXhtml})
        QCOMPARE(run->isEnabled(), enabled.contains(u'p'));
    QVERIFY(form->actEmptyBin->isEnabled()); // the bin holds "Lead" wherever one is
}

void TestTReportExplorerForm::commandsFollowClicksAndKeys_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("a starter report") << "Starter Reports";
    QTest::newRow("a report of the user's") << "Coins";
}

void TestTReportExplorerForm::commandsFollowClicksAndKeys()
{
    QFETCH(QString, folder);
    const qint64 coins = *store().createFolder(ReportStore::TopLevel, QStringLiteral("Coins"), nullptr);
    saveReport(QStringLiteral("Gold"), coins);
    auto form = openForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // The commands that run a report; they should switch on and off together.
    const QList<QAction *> running{form->actOpenReport, form->actPreview,    form->actPrint,
                                   form->actExportPdf,  form->actExportHtml, form->actExportXhtml};
    auto allEnabled = [&](bool on) {
        for (QAction *a : running)
            if (a->isEnabled() != on)
                return false;
        return true;
    };
    // A real mouse click in the middle of the item's row, on the viewport, where item views take
    // their clicks.
    auto click = [](QTreeWidget *view, QTreeWidgetItem *item, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(view->viewport(), button, {}, view->visualItemRect(item).center());
    };
    click(form->FolderTree,
          form->FolderTree->findItems(folder, Qt::MatchExactly | Qt::MatchRecursive).value(0));
    // Each folder holds one report: the starter report, or Gold.
    QCOMPARE(form->ReportList->topLevelItemCount(), 1);
    QVERIFY(allEnabled(false));

    // A left click on the report readies its commands, in the tool bar and the menus alike.
    click(form->ReportList, form->ReportList->topLevelItem(0));
    QVERIFY(allEnabled(true));
    // A click on the folder goes back to the folder's commands.
    click(form->FolderTree, form->FolderTree->currentItem());
    QVERIFY(allEnabled(false));
    // The keys choose the report too.
    form->ReportList->setFocus();
    // With the list focused, the Down key makes a report current without a mouse click.
    QTest::keyClick(form->ReportList, Qt::Key_Down);
    QVERIFY(form->currentReport().has_value());
    QVERIFY(allEnabled(true));

    form->hide();
}

void TestTReportExplorerForm::previewOpensMaximisedAtFullSize()
{
    auto form = openForm();
    form->selectPlace(ReportExplorer::StarterFolder);
    QVERIFY(form->selectReport(-1));
    // PreviewClick returns the preview it opened, or null when the report did not run, as the last
    // two tests check.
    TReportPreviewForm *preview = form->PreviewClick();
    QVERIFY(preview);
    QCOMPARE(form->preview(), preview);
    QVERIFY(preview->isVisible());
    QVERIFY(preview->windowState().testFlag(Qt::WindowMaximized));
    QCOMPARE(preview->zoom(), 100);
    QCOMPARE(preview->currentPage(), 0);
    QCOMPARE(preview->windowTitle(), Starter);
    QVERIFY(preview->webExportEnabled());
    // All three items of the Coins collection fit on the first page.
    for (const char *coin : {"Coin 1", "Coin 2", "Coin 3"})
        QVERIFY2(preview->pages().page(0)->find(QLatin1String(coin)), coin);
    preview->close(); // and it goes
    // close schedules deletion; delivering DeferredDelete destroys the preview, after which the
    // form's pointer to it is null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!form->preview());
}

void TestTReportExplorerForm::exportReport_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("caption");
    // The first row writes a real PDF file; the other three name the open database file as the
    // target and must be refused.
    QTest::addColumn<bool>("overDatabase");
    QTest::newRow("pdf") << int(ReportExport::Format::Pdf) << "Export as PDF" << false;
    QTest::newRow("pdf over the database") << int(ReportExport::Format::Pdf) << "Export as PDF" << true;
    QTest::newRow("html over the database") << int(ReportExport::Format::Html) << "Export as HTML" << true;
    QTest::newRow("xhtml over the database") << int(ReportExport::Format::Xhtml) << "Export as XHTML" << true;
}

void TestTReportExplorerForm::exportReport()
{
    QFETCH(int, format);
    QFETCH(QString, caption);
    QFETCH(bool, overDatabase);
    const qint64 id = saveReport(QStringLiteral("Coin list"));
    auto form = openForm();
    QVERIFY(form->selectReport(id));
    // The database bytes are read before the export so they can be compared afterwards.
    const QString database = m_db->dm().databasePath();
    QFile before(database);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray stored = before.readAll();
    before.close();
    const QString path = overDatabase ? database : m_db->dir.filePath(QStringLiteral("list.pdf"));
    // The next save dialog returns this path.
    FileDialogSeam::setNextFileName(path);
    form->ExportClick(ReportExport::Format(format));
    // Exactly one save dialog is asked, with the format's caption.
    QCOMPARE(FileDialogSeam::asked(), QStringList{"save: " + caption});
    // The suggested file name is the report name followed by the format's suffix, for example
    // "Coin list." plus the PDF suffix.
    QCOMPARE(FileDialogSeam::askedFileNames().first(),
             QStringLiteral("Coin list.") + ReportExport::suffix(ReportExport::Format(format)));
    // Writing over the open database gives one error message and leaves its bytes unchanged.
    if (overDatabase) {
        QCOMPARE(askedTexts().size(), 1);
        QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Error);
        QFile after(database);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), stored);
    } else {
        QCOMPARE(askedTexts(), QStringList());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A PDF file starts with the bytes "%PDF-".
        QCOMPARE(file.read(5), QByteArray("%PDF-"));
    }
}

void TestTReportExplorerForm::print_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::newRow("printed") << true;
    QTest::newRow("cancelled") << false;
}

void TestTReportExplorerForm::print()
{
    QFETCH(bool, chosen);
    const qint64 id = saveReport(QStringLiteral("Coin list"));
    auto form = openForm();
    QVERIFY(form->selectReport(id));
    const QString path = m_db->dir.filePath(QStringLiteral("printed.pdf"));
    // The responder makes the printer write a PDF to path, and returns chosen as the print
    // dialog's answer.
    PrintDialogSeam::setResponder([&](QPrinter *printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return chosen;
    });
    form->PrintClick();
    QCOMPARE(PrintDialogSeam::asked(), 1);
    // QFileInfo::size is 0 for a missing file, so a cancelled print leaves nothing, while a print
    // leaves more than 1000 bytes.
    QCOMPARE(QFileInfo(path).size() > 1000, chosen);
    QCOMPARE(askedTexts(), QStringList());
}

void TestTReportExplorerForm::cancelWhileLayingOutLeavesNoFile_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("pdf") << int(ReportExport::Format::Pdf);
    QTest::newRow("html") << int(ReportExport::Format::Html);
    // -1 means printing instead of exporting.
    QTest::newRow("print") << -1;
}

void TestTReportExplorerForm::cancelWhileLayingOutLeavesNoFile()
{
    QFETCH(int, format);
    // Enough rows that laying them out takes many turns of the event loop.
    QSqlQuery fill(m_db->dm().database());
    // 20000 more items are added, enough rows that laying them out runs over many pages.
    QVERIFY(fill.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                                     "INSERT INTO Collection (Collection, Name) SELECT 'Coins', 'Coin ' || i FROM n")));
    const qint64 id = saveReport(QStringLiteral("Coin list"));
    auto form = openForm();
    QVERIFY(form->selectReport(id));
    // The export path has no suffix; the check at the end matches "list*" so any suffix the form
    // adds is caught.
    const QString path = m_db->dir.filePath(format < 0 ? QStringLiteral("printed.pdf") : QStringLiteral("list"));
    QString label;
    // The first turn of the event loop while the pages are laid out presses Cancel.
    QTimer canceller;
    // A zero-interval timer fires on each turn of the event loop, so it sees the progress window
    // soon after it appears.
    canceller.setInterval(0);
    QObject::connect(&canceller, &QTimer::timeout, form.get(), [&] {
        const auto dialogs = form->findChildren<QProgressDialog *>();
        for (QProgressDialog *progress : dialogs)
            if (label.isEmpty() && progress->labelText().startsWith(QStringLiteral("Laying out"))) {
                label = progress->labelText();
                progress->cancel();
            }
    });
    canceller.start();
    if (format < 0) {
        PrintDialogSeam::setResponder([&](QPrinter *printer) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            return true;
        });
        form->PrintClick();
    } else {
        FileDialogSeam::setNextFileName(path);
        form->ExportClick(ReportExport::Format(format));
    }
    QVERIFY2(label.startsWith(QStringLiteral("Laying out page ")), qPrintable(label));
    // Layout has gone past page 1 when Cancel is pressed, so some pages existed and still no file
    // may remain.
    QVERIFY(label != QStringLiteral("Laying out page 1"));
    // A cancel puts up no message.
    QCOMPARE(askedTexts(), QStringList());
    // No file matching "list*" or "printed*" is left in the test directory.
    QCOMPARE(QDir(m_db->dir.path()).entryList({QStringLiteral("list*"), QStringLiteral("printed*")}), QStringList());
}

void TestTReportExplorerForm::reportThatCannotRunIsTold()
{
    ReportLayout layout = listLayout(QStringLiteral("Clean up"));
    // The report's query is a DELETE statement rather than a query that returns rows.
    layout.query.setAdvancedSql(QStringLiteral("DELETE FROM Collection"));
    const qint64 id = *store().save(ReportStore::TopLevel, layout, nullptr);
    auto form = openForm();
    QVERIFY(form->selectReport(id));
    // The preview is refused with one error message.
    QVERIFY(!form->PreviewClick());
    QCOMPARE(askedTexts().size(), 1);
    QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Error);
    QVERIFY(!form->preview());
    QSqlQuery count(m_db->dm().database());
    QVERIFY(count.exec(QStringLiteral("SELECT COUNT(*) FROM Collection")) && count.next());
    // The three items remain, so the statement was not carried out.
    QCOMPARE(count.value(0).toInt(), 3);
}

void TestTReportExplorerForm::endlessQueryCanBeCancelled()
{
    // The first row of this statement never comes; the windows go on turning meanwhile and Cancel
    // stops the statement.
    ReportLayout layout = listLayout(QStringLiteral("Endless"));
    layout.query.setAdvancedSql(QStringLiteral(
        "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT count(*) AS Name FROM r"));
    const qint64 id = *store().save(ReportStore::TopLevel, layout, nullptr);
    auto form = openForm();
    QVERIFY(form->selectReport(id));
    bool cancelled = false;
    // Once the progress window shows (the statement has run for a while by then), its Cancel
    // button is clicked.
    QTimer clicker;
    // Polling every 50 ms gives the statement time to run before the progress window shows.
    clicker.setInterval(50);
    QObject::connect(&clicker, &QTimer::timeout, form.get(), [&] {
        auto *progress = form->findChild<QProgressDialog *>();
        // The progress window's push button is its Cancel button; nothing is clicked until the
        // window is visible.
        auto *button = progress && progress->isVisible() ? progress->findChild<QPushButton *>() : nullptr;
        // The flag makes sure Cancel is clicked only once.
        if (button && !cancelled) {
            cancelled = true;
            QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    clicker.start();
    // PreviewClick returns only after the stop, with no preview.
    QVERIFY(!form->PreviewClick());
    QVERIFY(cancelled);
    QVERIFY(!form->preview());
    // Stopping the query gives only this message.
    QCOMPARE(askedTexts(), QStringList{QStringLiteral("The query was stopped.")});
}

// QTEST_MAIN creates the application and runs every private slot, wrapping each one in init and
// cleanup.
QTEST_MAIN(TestTReportExplorerForm)
#include "TestTReportExplorerForm.moc"
