// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingStatusSink.h"
#include "ShellFixture.h"
#include "app/BackgroundView.h"
#include "app/CollectionSelector.h"
#include "app/HelpViewer.h"
#include "app/HelpWindow.h"
#include "app/ProgramValues.h"
#include "app/TMainMenuForm.h"
#include "app/TUpdateForm.h"
#include "collections/TCreateCollectionForm.h"
#include "common/DatabaseBackup.h"
#include "common/SelectorSink.h"
#include "common/StatusSink.h"
#include "reports/explorer/TReportExplorerForm.h"
#include "store/FieldCatalogue.h"
#include "widgets/FileDialogs.h"
#include "widgets/HelpContext.h"
#include "widgets/MessageBox.h"
#include "widgets/ModalRun.h"
#include "widgets/ShellOpen.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStatusBar>
#include <QToolBar>

// Each test builds a ShellFixture database before the form, since the form reads collections and
// options from it. Most tests call FormActivate() to do what activation does when the form is
// shown.
class TestMainMenuForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void looks();
    void collectionCommandsNeedACollection();
    void failedCommandIsShown();
    void menusInOrder();
    void toolBarInOrder();
    void toolButtonFollowsItsCommand();
    void commandsAreEnabled();
    void customReports_data();
    void customReports();
    void statusPanels();
    void hintsGoToFirstPanel();
    void sinksFollowTheWindow();

    void firstActivation_data();
    void firstActivation();
    void activationRunsOnce();
    void readyOnceShown();
    void choosingReloadsLayout();
    void addedCollectionKeepsSelection();
    void createdCollectionChosenWhenNoneIs_data();
    void createdCollectionChosenWhenNoneIs();
    void removingChosenCollectionChoosesAgain();
    void reloadCollectionsKeepsChoice();
    void backgroundPicture_data();
    void backgroundPicture();

    void helpCommands_data();
    void helpCommands();
    void helpWindowsCloseWithMainWindow();
    void eBayOpensThroughShell();
    void anotherStartBringsWindowForward();

    void backUpNow_data();
    void backUpNow();
    void restoreWaitsForReportWindows();
    void closingBacksUpChangedData_data();
    void closingBacksUpChangedData();
};

namespace {
// Builds a path under the test data's pictures folder, e.g. Picture("garbage.png") gives
// CURIODEX_TEST_DATA "/pictures/garbage.png".
QString Picture(const char *name)
{
    return QStringLiteral(CURIODEX_TEST_DATA "/pictures/") + QLatin1String(name);
}

// Only these three option fields are set; every other field keeps SysConfigRecord's default.
SysConfigRecord Options(const QString &defaultCollection, const QString &picture = QString(), bool centered = true)
{
    SysConfigRecord options;
    options.DefaultCollection = defaultCollection;
    options.BackgroundPicture = picture;
    options.Centered = centered;
    return options;
}
} // namespace

// Arms the message seam once for the whole run. Tests that expect messages call answerWith({})
// again at their end, which clears what was recorded.
void TestMainMenuForm::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    MessageSeam::answerWith({});
}

// Fails any test that leaves a recorded message behind, so a message box no test expected does not
// go unnoticed.
void TestMainMenuForm::cleanup()
{
    ShellSeam::reset();
    QCOMPARE(MessageSeam::asked().size(), 0);
}

// Expects the help context 1000 that the help viewer tests use as the main window's topic.
void TestMainMenuForm::looks()
{
    ShellFixture db;
    TMainMenuForm form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Curiodex/Vaultry Edition"));
    QCOMPARE(helpContext(&form), 1000);
    QVERIFY(form.windowState().testFlag(Qt::WindowMaximized));
    QCOMPARE(form.OvcComboBox1->maxVisibleItems(), 14);
    QVERIFY(!form.OvcComboBox1->isEditable());
    QCOMPARE(form.OvcComboBox1->toolTip(), QStringLiteral("Select Collection"));
    QCOMPARE(form.OvcComboBox1->statusTip(), QStringLiteral("Select Collection to use"));
}

// Each menu is written as "text statusTip", its items as "  text statusTip", and separators as "
// -". Every menu bar entry is expected to carry a menu.
void TestMainMenuForm::menusInOrder()
{
    ShellFixture db;
    TMainMenuForm form;
    QStringList actual;
    for (QAction *menuAction : form.menuBar()->actions()) {
        actual.append(menuAction->text() + u' ' + menuAction->statusTip());
        for (QAction *item : menuAction->menu()->actions())
            actual.append(item->isSeparator() ? QStringLiteral("  -")
                                              : QStringLiteral("  %1 %2").arg(item->text(), item->statusTip()));
    }
    const QStringList expected{
        "&File Contains File Related Commands",
        "  &Add Item Add a new item to a collection",
        "  &Edit Collection Open an existing collection",
        "  &Browse Collection Browse through a collection",
        "  &Find Items Find items in a collection",
        "  -",
        "  Back &Up Now... Write a copy of all your collections to a backup file",
        "  &Restore from Backup... Replace all your collections with those of a backup",
        "  -",
        "  E&xit Exit Curiodex/Vaultry Edition",
        "&Report Contains Collection Reports",
        "  &Basic Item Value Print a basic value list of all items in a collection",
        "  Brief Item &Value Print a brief list of the value of items in a single collection",
        "  &Detailed Item List Print a detailed list of all items in a collection",
        "  &HTML Reports... Generate HTML files of your collection",
        "  -",
        "  &Collection Value Basic Print a summary of the value of all items in all collections",
        "  Collection Value &Summary Print a summary of the value of all items in each collection",
        "  C&ollection Value Details Print the details of the value of all items in all collections",
        "  -",
        "  &Custom &Reports... Design and print custom reports",
        "  S&tatistics... Count and value the items of a collection by any field or year",
        "&Tools Contains Configuration Related Commands",
        "  &Create Collection Create new collection types",
        "  &Delete Collection Delete unused collections",
        "  -",
        "  &Edit Field Names/Positions Change Collection field names and positions",
        "  -",
        "  Delete &List Items Delete unused items from list fields",
        "  -",
        "  &Import Collection Import data from comma separated files",
        "  E&xport Collection Export data to comma separated files",
        "  -",
        "  Environment &Options Edit program environment options",
        "  &Password Set or change password",
        "  -",
        "  e&Bay Go to eBay's homepage",
        "&Help Contains Help Related Commands",
        "  &Contents Display the Help contents",
        "  -",
        "  &Tutorial Curiodex/Vaultry Edition tutorial",
        "  &FAQ Frequently asked questions",
        "  -",
        "  &Update Info Check for new version",
        "  &About About Curiodex/Vaultry Edition",
    };
    QCOMPARE(actual, expected);
    // The About item is reached through its own help context rather than the contents page.
    QCOMPARE(HelpViewer::actionHelpContext(form.actAbout), 5003);
}

// Separators become "-" and the collection combo becomes "selector". Every other button becomes
// "toolTip|statusTip" and must draw a non-null 16x16 icon.
void TestMainMenuForm::toolBarInOrder()
{
    ShellFixture db;
    TMainMenuForm form;
    QStringList actual;
    for (QAction *a : form.ToolBar1->actions()) {
        if (a->isSeparator())
            actual.append(QStringLiteral("-"));
        else if (form.ToolBar1->widgetForAction(a) == form.OvcComboBox1)
            actual.append(QStringLiteral("selector"));
        else {
            actual.append(a->toolTip() + u'|' + a->statusTip());
            QVERIFY2(!a->icon().pixmap(16, 16).isNull(), qPrintable(a->toolTip()));
        }
    }
    const QStringList expected{
        "Exit|Exit Curiodex/Vaultry Edition",
        "-",
        "selector",
        "-",
        "Add|Add a new item to a Collection",
        "Open|Open an existing Collection",
        "Browse|Browse through a Collection",
        "Find|Find items in a Collection",
        "-",
        "Custom Reports|Design and print custom reports",
        "Statistics|Count and value the items of a collection by any field or year",
        "-",
        "Create Collection|Create a new Collection",
        "Edit Collection|Edit an existing Collections setup",
        "Password|Set or change password",
        "-",
        "Help|Display the Help contents",
    };
    QCOMPARE(actual, expected);
    QCOMPARE(form.ToolBar1->iconSize(), QSize(16, 16));
}

// With an empty selector, each command that needs a collection shows exactly this one sentence.
// Re-arming the seam on each pass keeps asked() at one message per command.
void TestMainMenuForm::collectionCommandsNeedACollection()
{
    ShellFixture db; // no collections: the selector is empty
    TMainMenuForm form;
    for (QAction *command : {form.actAddItem, form.actOpenCollection, form.actBrowseCollection, form.actFindItem,
                             form.actEditFieldNamesPositions, form.actDeleteListItems, form.actImportCollection,
                             form.actExportCollection, form.actHTMLReports}) {
        MessageSeam::answerWith({});
        command->trigger(); // tells the user instead of opening a window
        QCOMPARE(MessageSeam::asked().size(), 1);
        QCOMPARE(MessageSeam::asked().first().text,
                 QStringLiteral("Please choose a collection in the selector first."));
    }
    MessageSeam::answerWith({});
}

// Renaming the Lists table and dropping GridTable makes each window fail while it is built. Each
// command must show one non-empty Error.
void TestMainMenuForm::failedCommandIsShown()
{
    ShellFixture db({"Coins"});
    TMainMenuForm form;
    form.FormActivate();
    QSqlQuery q(db.dm().database());
    QVERIFY(q.exec(QStringLiteral("ALTER TABLE Lists RENAME TO ListsGone")));
    QVERIFY(q.exec(QStringLiteral("DROP TABLE IF EXISTS GridTable")));
    // Each window fails while it is made: the failure is shown and the main window goes on.
    for (QAction *command : {form.actAddItem, form.actOpenCollection, form.actBrowseCollection}) {
        MessageSeam::answerWith({});
        command->trigger();
        QCOMPARE(MessageSeam::asked().size(), 1);
        QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Error);
        QVERIFY2(!MessageSeam::asked().first().text.isEmpty(), qPrintable(command->text()));
        // After a failure, the collection's item table must be closed and unfiltered, so the
        // failed window leaves no half-set state behind.
        const Table &items = *db.dm().CollectionsTable;
        QVERIFY(!items.isOpen());
        QCOMPARE(items.filter(), QString());
    }
    MessageSeam::answerWith({});
}

// tbAdd follows actAddItem's enabled state both ways, and triggering it triggers actAddItem
// exactly once.
void TestMainMenuForm::toolButtonFollowsItsCommand()
{
    ShellFixture db;
    TMainMenuForm form;
    auto *tbAdd = form.findChild<QAction *>(QStringLiteral("tbAdd"));
    QVERIFY(tbAdd);
    QVERIFY(tbAdd->isEnabled());
    form.actAddItem->setEnabled(false);
    QVERIFY(!tbAdd->isEnabled());
    form.actAddItem->setEnabled(true);
    QVERIFY(tbAdd->isEnabled());
    QSignalSpy triggered(form.actAddItem, &QAction::triggered);
    MessageSeam::answerWith({}); // no collection chosen: the command only tells the user
    tbAdd->trigger();
    QCOMPARE(triggered.count(), 1);
    MessageSeam::answerWith({});
}

void TestMainMenuForm::commandsAreEnabled()
{
    ShellFixture db;
    TMainMenuForm form;
    const QList<QAction *> ready{form.actReportBuilder,
                                 form.actHTMLReports,
                                 form.actBasicItemValue,
                                 form.actBriefItemList,
                                 form.actDetailedItemList,
                                 form.actCollectionValueBasic,
                                 form.actCollectionValueSummary,
                                 form.actCollectionValueDetails,
                                 form.actExit,
                                 form.actEnvironmentOptions,
                                 form.actPassword,
                                 form.actEBay,
                                 form.actContents,
                                 form.actTutorial,
                                 form.actFAQ,
                                 form.actUpdateInfo,
                                 form.actAbout,
                                 form.actAddItem,
                                 form.actOpenCollection,
                                 form.actCreateEditCollection,
                                 form.actDeleteCollection,
                                 form.actEditFieldNamesPositions,
                                 form.actDeleteListItems,
                                 form.actBrowseCollection,
                                 form.actFindItem,
                                 form.actImportCollection,
                                 form.actExportCollection,
                                 form.actHTMLReports};
    for (QAction *a : ready)
        QVERIFY2(a->isEnabled(), qPrintable(a->text()));
}

// Breakage holds SQL statements run before the command, split on ';'. Replacing a table with a
// view, or a table with the wrong columns, makes the named step fail.
void TestMainMenuForm::customReports_data()
{
    QTest::addColumn<QString>("breakage"); // statements run before the command
    QTest::addColumn<QString>("told");     // the error shown; "" when the explorer runs
    QTest::newRow("explorer runs") << ""
                                   << "";
    QTest::newRow("table list cannot be rebuilt")
        << "DROP TABLE IF EXISTS TableTable; CREATE VIEW TableTable AS SELECT 1 AS TableName"
        << "Error initializing Table table";
    QTest::newRow("field list cannot be rebuilt")
        << "DROP TABLE IF EXISTS FieldTable; CREATE VIEW FieldTable AS SELECT 1 AS FieldName"
        << "Error initializing Field table";
    QTest::newRow("folders cannot be read") << "DROP TABLE IF EXISTS FolderTable; CREATE TABLE FolderTable (Other TEXT)"
                                            << "Error: ";
}

// Both collections exist, and Stamps is chosen so the explorer's collection can be checked.
void TestMainMenuForm::customReports()
{
    QFETCH(QString, breakage);
    QFETCH(QString, told);
    ShellFixture db({"Coins", "Stamps"});
    QVERIFY(db.dm().DataModule1Create().isEmpty());
    QSqlQuery q(db.dm().database());
    for (const QString &statement : breakage.split(u';', Qt::SkipEmptyParts))
        QVERIFY2(q.exec(statement), qPrintable(statement));
    TMainMenuForm form;
    form.FormActivate();
    form.selectCollection(QStringLiteral("Stamps"));
    RecordingStatusSink status;
    QStringList ran; // the modal windows run, with the status text while each ran
    // Stands in for running each modal dialog. It records "title|status text at that moment", plus
    // the explorer's collection name, and closes the dialog as rejected.
    ModalSeam::setHandler([&](QDialog &dialog) {
        ran.append(dialog.windowTitle() + u'|' + status.current);
        if (auto *explorer = qobject_cast<TReportExplorerForm *>(&dialog))
            ran.append(explorer->explorer().collectionName());
        return int(QDialog::Rejected);
    });
    MessageSeam::answerWith({});
    form.actReportBuilder->trigger();
    ModalSeam::reset();
    if (told.isEmpty()) {
        // The explorer ran once, for Stamps. The status panel is already empty while it runs,
        // after showing only "Initializing...".
        QCOMPARE(ran, (QStringList{"Report Explorer|", "Stamps"}));
        QCOMPARE(status.shown, QStringList{"Initializing..."});
        QCOMPARE(MessageSeam::asked().size(), 0);
        // The table list names the item table under the chosen collection alone.
        QVERIFY(q.exec(QStringLiteral("SELECT TableAlias FROM TableTable")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Stamps"));
        QVERIFY(!q.next());
    } else {
        // On a failure no modal window runs, exactly one Error is shown, and the status text is
        // cleared.
        QCOMPARE(ran, QStringList());
        QCOMPARE(MessageSeam::asked().size(), 1);
        QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Error);
        // An expected text ending in a space is a prefix, e.g. "Error: " followed by whatever the
        // database driver reports.
        if (told.endsWith(u' '))
            QVERIFY2(MessageSeam::asked().first().text.startsWith(told), qPrintable(MessageSeam::asked().first().text));
        else
            QCOMPARE(MessageSeam::asked().first().text, told);
        QCOMPARE(status.current, QString());
    }
    // The busy cursor must be gone in every row, whether or not the explorer ran.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    MessageSeam::answerWith({});
}

// ShowStatus and ClearStatus are free functions. They reach the third panel because the form is
// the current status sink; the first two panels keep fixed text.
void TestMainMenuForm::statusPanels()
{
    ShellFixture db;
    TMainMenuForm form;
    QCOMPARE(form.StatusPanel1->text(), QStringLiteral("Curiodex"));
    QCOMPARE(form.StatusPanel2->text(), QStringLiteral("F1=Help"));
    QCOMPARE(form.StatusPanel3->text(), QString());
    ShowStatus(QStringLiteral("Importing record 3"));
    QCOMPARE(form.StatusPanel3->text(), QStringLiteral("Importing record 3"));
    ClearStatus();
    QCOMPARE(form.StatusPanel3->text(), QString());
}

// The form must be shown so the toolbar button widget exists to receive enter and leave events.
void TestMainMenuForm::hintsGoToFirstPanel()
{
    ShellFixture db;
    TMainMenuForm form;
    form.show();
    auto *tbFind = form.findChild<QAction *>(QStringLiteral("tbFind"));
    QWidget *button = form.ToolBar1->widgetForAction(tbFind);
    // Entering the button puts its action's status tip in the first panel, and leaving clears it.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(button, &enter);
    QCOMPARE(form.StatusPanel1->text(), QStringLiteral("Find items in a Collection"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    QCOMPARE(form.StatusPanel1->text(), QString());

    // Hints of other windows show there too.
    TUpdateForm update(&form);
    QCoreApplication::sendEvent(&update, &enter);
    QCOMPARE(form.StatusPanel1->text(), QStringLiteral("Get update information"));
}

// While alive, the form is the status sink, the selector sink and MainMenuForm. Once destroyed,
// all three must be null again.
void TestMainMenuForm::sinksFollowTheWindow()
{
    ShellFixture db;
    {
        TMainMenuForm form;
        QCOMPARE(statusSink(), static_cast<StatusSink *>(&form));
        QCOMPARE(selectorSink(), static_cast<SelectorSink *>(&form));
        QCOMPARE(MainMenuForm, &form);
    }
    QCOMPARE(statusSink(), nullptr);
    QCOMPARE(selectorSink(), nullptr);
    QCOMPARE(MainMenuForm, nullptr);
}

// Sorting ignores case, so with an empty option "coins" comes before "Dolls" and "Stamps". An
// option naming an absent collection selects nothing.
void TestMainMenuForm::firstActivation_data()
{
    QTest::addColumn<QStringList>("collections");
    QTest::addColumn<QString>("defaultCollection");
    QTest::addColumn<QString>("selected");
    const QStringList three{"Stamps", "coins", "Dolls"};
    QTest::newRow("empty option takes the alphabetically first") << three << ""
                                                                 << "coins";
    QTest::newRow("option names a collection") << three << "Stamps"
                                               << "Stamps";
    QTest::newRow("option names no collection") << three << "Toys"
                                                << "";
    QTest::newRow("no collections at all") << QStringList() << ""
                                           << "";
}

// SysConfigRec and ProductTitle are cleared first, so the comparisons prove FormActivate loads
// them itself rather than relying on earlier tests.
void TestMainMenuForm::firstActivation()
{
    QFETCH(QStringList, collections);
    QFETCH(QString, defaultCollection);
    QFETCH(QString, selected);
    ShellFixture db(collections);
    db.saveOptions(Options(defaultCollection));
    SysConfigRec = SysConfigRecord();
    ProductTitle.clear();
    TMainMenuForm form;
    form.FormActivate();

    QCOMPARE(SysConfigRec.DefaultCollection, defaultCollection);
    // Expected order, e.g. {"Stamps", "coins", "Dolls"} becomes {"coins", "Dolls", "Stamps"}.
    QStringList sorted = collections;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QCOMPARE(form.OvcComboBox1->collections(), sorted);
    QCOMPARE(form.selectedCollection(), selected);
    // The field layout follows the chosen collection, and stays empty when none is chosen.
    QCOMPARE(FieldLayout[0].Label, selected.isEmpty() ? QString() : ShellFixture::labelOf(selected));
    QCOMPARE(ProductTitle, QStringLiteral("Curiodex/Vaultry Edition"));
    QVERIFY(form.Image1->isBlank());
    // Activation must leave the collection-types table closed.
    QVERIFY(!db.dm().CollTypesTable->isOpen());
}

// A second FormActivate is ignored: the combo keeps 2 entries and Coins stays chosen, even with a
// new collection and a new default in the database.
void TestMainMenuForm::activationRunsOnce()
{
    ShellFixture db({"Coins", "Stamps"});
    TMainMenuForm form;
    form.FormActivate();
    QCOMPARE(form.selectedCollection(), QStringLiteral("Coins"));
    db.addLabelledCollection(QStringLiteral("Autographs"));
    db.saveOptions(Options(QStringLiteral("Stamps")));
    form.FormActivate();
    QCOMPARE(form.OvcComboBox1->count(), 2);
    QCOMPARE(form.selectedCollection(), QStringLiteral("Coins"));
}

// Showing the form and running pending events is enough to load collections and the field layout,
// without an explicit FormActivate.
void TestMainMenuForm::readyOnceShown()
{
    // Even where no window manager makes it active.
    ShellFixture db({"Coins", "Stamps"});
    TMainMenuForm form;
    form.show();
    QCoreApplication::processEvents();
    QCOMPARE(form.selectedCollection(), QStringLiteral("Coins"));
    QCOMPARE(FieldLayout[0].Label, QStringLiteral("Coins name"));
}

// Pressing S in the combo jumps to Stamps, and choosing a collection reloads the field layout for
// it.
void TestMainMenuForm::choosingReloadsLayout()
{
    ShellFixture db({"Coins", "Stamps"});
    TMainMenuForm form;
    form.FormActivate();
    QCOMPARE(FieldLayout[0].Label, QStringLiteral("Coins name"));
    QTest::keyClick(form.OvcComboBox1, Qt::Key_S);
    QCOMPARE(form.selectedCollection(), QStringLiteral("Stamps"));
    QCOMPARE(FieldLayout[0].Label, QStringLiteral("Stamps name"));
}

// An added collection is slotted in sorted order (Dolls between Coins and Stamps) without changing
// the current choice.
void TestMainMenuForm::addedCollectionKeepsSelection()
{
    ShellFixture db({"Coins", "Stamps"});
    TMainMenuForm form;
    form.FormActivate();
    form.selectCollection(QStringLiteral("Stamps"));
    AddCollectionToSelector(QStringLiteral("Dolls"));
    QCOMPARE(form.OvcComboBox1->collections(), QStringList({"Coins", "Dolls", "Stamps"}));
    QCOMPARE(form.selectedCollection(), QStringLiteral("Stamps"));
}

// The rows cover three cases: nothing exists yet, the default option names a missing collection,
// and a collection is already chosen, in which case it stays.
void TestMainMenuForm::createdCollectionChosenWhenNoneIs_data()
{
    QTest::addColumn<QStringList>("collections");
    QTest::addColumn<QString>("defaultCollection");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("first start: the first collection") << QStringList() << ""
                                                       << ""
                                                       << "Coins";
    QTest::newRow("option names a gone collection") << QStringList{"Stamps"} << "Toys"
                                                    << ""
                                                    << "Coins";
    QTest::newRow("one is chosen: it stays") << QStringList{"Stamps"} << ""
                                             << "Stamps"
                                             << "Stamps";
}

// Creating "Coins" from the create dialog selects it only if nothing was chosen before.
void TestMainMenuForm::createdCollectionChosenWhenNoneIs()
{
    QFETCH(QStringList, collections);
    QFETCH(QString, defaultCollection);
    QFETCH(QString, before);
    QFETCH(QString, chosen);
    ShellFixture db(collections);
    db.saveOptions(Options(defaultCollection));
    TMainMenuForm form;
    form.FormActivate();
    QCOMPARE(form.selectedCollection(), before);

    TCreateCollectionForm create(&form, form.selectedCollection());
    create.Edit1->setText(QStringLiteral("Coins"));
    QTest::mouseClick(create.Button1, Qt::LeftButton);

    QCOMPARE(form.selectedCollection(), chosen);
    // A newly created collection has the catalogue's default first label. Existing collections
    // carry the fixture's own label.
    const QString label =
        chosen == QLatin1String("Coins") ? FieldCatalogue::defaultLabel(0) : ShellFixture::labelOf(chosen);
    QCOMPARE(FieldLayout[0].Label, label);
    QVERIFY(!form.OvcComboBox1->currentText().isEmpty());
}

// Removing the chosen Stamps moves the choice to the first remaining collection, Coins, and
// reloads its layout. Removing Dolls, which is not chosen, leaves Coins as it is.
void TestMainMenuForm::removingChosenCollectionChoosesAgain()
{
    ShellFixture db({"Coins", "Dolls", "Stamps"});
    TMainMenuForm form;
    form.FormActivate();
    QTest::keyClick(form.OvcComboBox1, Qt::Key_S);
    RemoveCollectionFromSelector(QStringLiteral("Stamps"));
    QCOMPARE(form.OvcComboBox1->collections(), QStringList({"Coins", "Dolls"}));
    QCOMPARE(form.selectedCollection(), QStringLiteral("Coins"));
    QCOMPARE(FieldLayout[0].Label, QStringLiteral("Coins name"));

    RemoveCollectionFromSelector(QStringLiteral("Dolls"));
    QCOMPARE(form.selectedCollection(), QStringLiteral("Coins"));
}

// Reloading picks up Autographs in sorted order and keeps Stamps chosen, with its layout.
void TestMainMenuForm::reloadCollectionsKeepsChoice()
{
    ShellFixture db({"Coins", "Stamps"});
    TMainMenuForm form;
    form.FormActivate();
    form.selectCollection(QStringLiteral("Stamps"));
    db.addLabelledCollection(QStringLiteral("Autographs"));
    form.reloadCollections();
    QCOMPARE(form.OvcComboBox1->collections(), QStringList({"Autographs", "Coins", "Stamps"}));
    QCOMPARE(form.selectedCollection(), QStringLiteral("Stamps"));
    QCOMPARE(FieldLayout[0].Label, QStringLiteral("Stamps name"));
}

// A missing file or a file that is not a picture leaves the background blank, whichever display
// mode is set.
void TestMainMenuForm::backgroundPicture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("centered");
    QTest::addColumn<bool>("blank");
    QTest::newRow("none") << QString() << true << true;
    QTest::newRow("missing file, centred") << Picture("no-such-picture.jpg") << true << true;
    QTest::newRow("missing file, scaled") << Picture("no-such-picture.jpg") << false << true;
    QTest::newRow("damaged file") << Picture("garbage.png") << false << true;
    QTest::newRow("picture, centred") << Picture("tall-green.png") << true << false;
    QTest::newRow("picture, scaled") << Picture("wide-red.jpg") << false << false;
}

// Centering is checked only when a picture is actually shown.
void TestMainMenuForm::backgroundPicture()
{
    QFETCH(QString, file);
    QFETCH(bool, centered);
    QFETCH(bool, blank);
    ShellFixture db;
    db.saveOptions(Options(QString(), file, centered));
    TMainMenuForm form;
    form.FormActivate();
    QCOMPARE(form.Image1->isBlank(), blank);
    if (!blank)
        QCOMPARE(form.Image1->isCentered(), centered);
}

// Commands are looked up by object name; the contents command opens context 0.
void TestMainMenuForm::helpCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("context");
    QTest::newRow("contents") << "Contents1" << 0;
    QTest::newRow("tutorial") << "Tutorial1" << 5001;
    QTest::newRow("questions") << "FAQ1" << 5002;
}

// The help window is parented to the form, which shows the form installs itself as the help
// viewer's owner.
void TestMainMenuForm::helpCommands()
{
    QFETCH(QString, command);
    QFETCH(int, context);
    ShellFixture db;
    TMainMenuForm form;
    auto *action = form.findChild<QAction *>(command);
    QVERIFY(action);
    action->trigger();
    HelpWindow *help = HelpViewer::currentWindow();
    QVERIFY(help);
    QCOMPARE(help->currentContext(), context);
    QCOMPARE(help->parentWidget(), &form);
}

// Closing the form alone must delete its help window. A help window opened afterwards goes when
// the form is destroyed.
void TestMainMenuForm::helpWindowsCloseWithMainWindow()
{
    ShellFixture db;
    auto form = std::make_unique<TMainMenuForm>();
    form->show();
    form->Tutorial1Click();
    QPointer<HelpWindow> help = HelpViewer::currentWindow();
    QVERIFY(help && help->isVisible());
    form->close();
    QVERIFY(!help);
    form->FAQ1Click();
    help = HelpViewer::currentWindow();
    QVERIFY(help);
    form.reset();
    QVERIFY(!help);
}

// The command opens exactly one URL through the shell seam: EbayHomePage().
void TestMainMenuForm::eBayOpensThroughShell()
{
    ShellFixture db;
    TMainMenuForm form;
    ShellSeam::record();
    form.actEBay->trigger();
    QCOMPARE(ShellSeam::opened(), QList<QUrl>{EbayHomePage()});
}

// From minimized, the form must end up visible and maximized, and emit shownForAnotherStart once.
void TestMainMenuForm::anotherStartBringsWindowForward()
{
    ShellFixture db;
    TMainMenuForm form;
    form.showMinimized();
    QSignalSpy shown(&form, &TMainMenuForm::shownForAnotherStart);
    form.showForAnotherStart();
    QVERIFY(form.isVisible());
    QVERIFY(form.isMaximized());
    QVERIFY(!form.isMinimized());
    QCOMPARE(shown.count(), 1);
}

// The chosen path is relative to the fixture folder, and "" means the save dialog was cancelled.
// Kind -1 means no message is expected. Choosing the live database file must give an Error naming
// it.
void TestMainMenuForm::backUpNow_data()
{
    QTest::addColumn<QString>("chosen"); // under the data folder; "" cancels
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("told");
    QTest::newRow("written") << "copies/mine.db" << int(MessageKind::Information) << "Your data was backed up to ";
    QTest::newRow("cancelled") << "" << -1 << "";
    QTest::newRow("over the database") << "Curiodex.db" << int(MessageKind::Error) << "Curiodex.db";
}

void TestMainMenuForm::backUpNow()
{
    QFETCH(QString, chosen);
    QFETCH(int, kind);
    QFETCH(QString, told);
    ShellFixture db({"Coins"});
    const QString path = chosen.isEmpty() ? QString() : db.dir.filePath(chosen);
    // Makes the folder, so "copies/mine.db" has somewhere to go.
    QDir().mkpath(db.dir.filePath(QStringLiteral("copies")));
    // Captures the database bytes before the form opens, to prove no row alters the live file, not
    // even a backup aimed at the file itself.
    const QByteArray databaseBefore = [&] {
        QFile file(db.dm().databasePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    TMainMenuForm form;
    form.FormActivate();
    MessageSeam::answerWith({});
    FileDialogSeam::setNextFileName(path);
    form.actBackUpNow->trigger();
    // The save dialog is expected once, with this title, opened in the backup folder derived from
    // the data folder, and offering a default name with the program's prefix.
    const QString folder = DatabaseBackup::folderOf(db.dir.path());
    QCOMPARE(FileDialogSeam::asked(), QStringList{"save: Back Up Now"});
    QCOMPARE(FileDialogSeam::askedFolders(), QStringList{folder});
    QVERIFY(FileDialogSeam::askedFileNames().first().startsWith(QStringLiteral("Curiodex ")));
    QCOMPARE(MessageSeam::asked().size(), kind < 0 ? 0 : 1);
    if (kind >= 0) {
        QCOMPARE(int(MessageSeam::asked().first().kind), kind);
        QVERIFY2(MessageSeam::asked().first().text.contains(told), qPrintable(MessageSeam::asked().first().text));
    }
    // A successful backup writes a non-empty file, and the message names its full path.
    if (kind == int(MessageKind::Information)) {
        QVERIFY(QFileInfo(path).size() > 0);
        QVERIFY(MessageSeam::asked().first().text.contains(path));
    }
    QFile database(db.dm().databasePath());
    QVERIFY(database.open(QIODevice::ReadOnly));
    QCOMPARE(database.readAll(), databaseBefore);
    FileDialogSeam::reset();
    MessageSeam::answerWith({});
}

void TestMainMenuForm::restoreWaitsForReportWindows()
{
    ShellFixture db({"Coins"});
    TMainMenuForm form;
    form.reportWindows().show(ReportWindows::CollectionValueBasic, [] {
        auto *preview = new QWidget;
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->setWindowTitle(QStringLiteral("Collection Value Basic"));
        return preview;
    });
    MessageSeam::answerWith({});
    form.actRestoreFromBackup->trigger(); // told, and no restore window is made
    QCOMPARE(MessageSeam::asked().size(), 1);
    // The refusal lists each open report window's title after a line break.
    QCOMPARE(MessageSeam::asked().first().text,
             QStringLiteral("Please close these windows before restoring a backup:\nCollection Value Basic"));
    // Closes the preview; WA_DeleteOnClose deletes it, so nothing outlives the test.
    form.reportWindows().form(ReportWindows::CollectionValueBasic)->close();
    MessageSeam::answerWith({});
}

// The "folder cannot be made" row puts the backup folder under a regular file, so creating it
// fails. That gives one warning and no copy.
void TestMainMenuForm::closingBacksUpChangedData_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("folderUsable");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("warnings");
    QTest::newRow("changed") << true << true << 1 << 0;
    QTest::newRow("unchanged") << false << true << 0 << 0;
    QTest::newRow("folder cannot be made") << true << false << 0 << 1;
}

// A changed database is backed up once on exit. An unchanged one is not. Exit closes the window
// whatever happens to the backup.
void TestMainMenuForm::closingBacksUpChangedData()
{
    QFETCH(bool, changed);
    QFETCH(bool, folderUsable);
    QFETCH(int, copies);
    QFETCH(int, warnings);
    ShellFixture db({"Coins"});
    SysConfigRecord options;
    // Creates an empty regular file named "blocker"; "blocker/kept" then cannot be created as a
    // folder.
    const QString blocker = db.dir.filePath(QStringLiteral("blocker"));
    QFile(blocker).open(QIODevice::WriteOnly);
    options.BackupFolder = folderUsable ? db.dir.filePath(QStringLiteral("kept")) : blocker + QStringLiteral("/kept");
    db.saveOptions(options);
    if (!changed)
        db.dm().markUnchanged();
    TMainMenuForm form;
    form.show();
    form.FormActivate();
    MessageSeam::answerWith({});
    form.actExit->trigger();
    QVERIFY(!form.isVisible()); // closes whatever becomes of the backup
    QCOMPARE(MessageSeam::asked().size(), warnings);
    if (warnings)
        QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Warning);
    QCOMPARE(DatabaseBackup::backupsIn(options.BackupFolder).size(), copies);
    // No "*.partial" file may be left in the data folder, whether the backup succeeded, was
    // skipped or failed.
    QCOMPARE(QDir(db.dir.path()).entryList({QStringLiteral("*.partial")}, QDir::Files | QDir::NoDotAndDotDot),
             QStringList());
    MessageSeam::answerWith({});
}

QTEST_MAIN(TestMainMenuForm)
#include "TestMainMenuForm.moc"
