// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainMenuBuilder.h"

#include "app/CollectionSelector.h"
#include "app/HelpViewer.h"
#include "app/TMainMenuForm.h"
#include "widgets/DeferredIcon.h"
#include "widgets/HandlerGuard.h"
#include "widgets/Hints.h"

#include <QMenuBar>
#include <QToolBar>

namespace {

using Member = QAction *TMainMenuForm::*;
using Handler = void (TMainMenuForm::*)();

// Each icon name is turned into a path in the :/icons resource folder, so "add" becomes
// ":/icons/add.svg", and that path is handed to DeferredIcon.
QIcon Icon(const char *name)
{
    return DeferredIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}

// Adds menus, commands and tool buttons to one form and keeps no state but the form reference.
// Every action it makes is parented to the form, so the form owns it, and each command is also
// written into the form member named by a pointer-to-member, which is how toolButton finds it
// again.
class Builder
{
public:
    explicit Builder(TMainMenuForm &form)
        : m_form(form)
    {
    }

    // Menus appear on the bar in the order this is called. The status tip is put on the menu's own
    // action, the one the bar shows, so it appears while the menu title is hovered.
    QMenu *menu(const QString &title, const QString &hint)
    {
        QMenu *menu = m_form.menuBar()->addMenu(title);
        menu->menuAction()->setStatusTip(LongHint(hint));
        return menu;
    }

    // Makes one menu command and returns it so a caller can adjust it further. A null icon leaves
    // the command with text only, and an empty objectName is set as it is.
    QAction *command(QMenu *menu, Member member, const QString &caption, const QString &hint, Handler handler,
                     const char *icon = nullptr, const QString &objectName = QString())
    {
        // Parented to the form rather than the menu, so the form owns the action.
        auto *action = new QAction(caption, &m_form);
        action->setObjectName(objectName);
        action->setStatusTip(LongHint(hint));
        if (icon)
            action->setIcon(Icon(icon));
        // The form is the connection's context, so the connection ends with the form. The handler
        // is wrapped by Guarded before it is connected, and tool buttons reach it only through
        // this connection.
        QObject::connect(action, &QAction::triggered, &m_form, Guarded(&m_form, handler));
        menu->addAction(action);
        // Storing the action in the form's member is what lets toolButton, and the rest of the
        // form, find the command later.
        m_form.*member = action;
        return action;
    }

    // A tool button for a menu command: its own hint and icon, the command's handler and the
    // command's enabled state.
    void toolButton(Member member, const QString &hint, const char *icon, const QString &objectName)
    {
        // Reads the command stored by command(), so the matching menu command must already exist;
        // this is why build runs BuildMenus before BuildToolBar.
        QAction *command = m_form.*member;
        auto *action = new QAction(Icon(icon), ShortHint(hint), &m_form);
        action->setObjectName(objectName);
        action->setToolTip(ShortHint(hint));
        action->setStatusTip(LongHint(hint));
        // enabledChanged reports only later changes, so the current state is copied once here;
        // from then on the connection below keeps the button in step, so disabling the Add command
        // also greys out its tool button.
        action->setEnabled(command->isEnabled());
        // The button triggers the command instead of connecting the handler a second time, so the
        // handler runs through the one guarded connection made in command().
        QObject::connect(action, &QAction::triggered, command, &QAction::trigger);
        QObject::connect(command, &QAction::enabledChanged, action, &QAction::setEnabled);
        // ToolBar1 must already exist; BuildToolBar creates it before its first call here.
        m_form.ToolBar1->addAction(action);
    }

private:
    // A reference, so the builder must not outlive the form; build keeps it local for this reason.
    TMainMenuForm &m_form;
};

// Builds the four menus in bar order: File, Report, Tools and Help. Items and separators appear in
// call order, and every command made here is stored in its form member for BuildToolBar.
void BuildMenus(Builder &b)
{
    using F = TMainMenuForm;
    // Menu hints have nothing before the '|', while the tool button hints in BuildToolBar put a
    // short word there; the whole text is passed to LongHint and ShortHint.
    QMenu *file = b.menu(QStringLiteral("&File"), QStringLiteral("|Contains File Related Commands"));
    b.command(file, &F::actAddItem, QStringLiteral("&Add Item"), QStringLiteral("|Add a new item to a collection"),
              &F::AddItem1Click, "add", QStringLiteral("AddItem1"));
    b.command(file, &F::actOpenCollection, QStringLiteral("&Edit Collection"),
              QStringLiteral("|Open an existing collection"), &F::OpenCollection1Click, "open",
              QStringLiteral("OpenCollection1"));
    b.command(file, &F::actBrowseCollection, QStringLiteral("&Browse Collection"),
              QStringLiteral("|Browse through a collection"), &F::BrowseCollection1Click, "browse",
              QStringLiteral("BrowseCollection1"));
    b.command(file, &F::actFindItem, QStringLiteral("&Find Items"), QStringLiteral("|Find items in a collection"),
              &F::FindItem1Click, "find", QStringLiteral("FindItem1"));
    file->addSeparator();
    // Commands given a null icon, like this one, show text only, and none of them gets a tool
    // button.
    b.command(file, &F::actBackUpNow, QStringLiteral("Back &Up Now..."),
              QStringLiteral("|Write a copy of all your collections to a backup file"), &F::BackUpNow1Click, nullptr,
              QStringLiteral("BackUpNow1"));
    b.command(file, &F::actRestoreFromBackup, QStringLiteral("&Restore from Backup..."),
              QStringLiteral("|Replace all your collections with those of a backup"), &F::RestoreFromBackup1Click,
              nullptr, QStringLiteral("RestoreFromBackup1"));
    file->addSeparator();
    b.command(file, &F::actExit, QStringLiteral("E&xit"), QStringLiteral("|Exit Curiodex/Vaultry Edition"),
              &F::Exit1Click, "exit", QStringLiteral("Exit1"));

    QMenu *report = b.menu(QStringLiteral("&Report"), QStringLiteral("|Contains Collection Reports"));
    b.command(report, &F::actBasicItemValue, QStringLiteral("&Basic Item Value"),
              QStringLiteral("|Print a basic value list of all items in a collection"), &F::BasicItemValue1Click,
              nullptr, QStringLiteral("BasicItemValue1"));
    b.command(report, &F::actBriefItemList, QStringLiteral("Brief Item &Value"),
              QStringLiteral("|Print a brief list of the value of items in a single collection"),
              &F::BriefItemList1Click, nullptr, QStringLiteral("BriefItemList1"));
    b.command(report, &F::actDetailedItemList, QStringLiteral("&Detailed Item List"),
              QStringLiteral("|Print a detailed list of all items in a collection"), &F::DetailedItemList1Click,
              nullptr, QStringLiteral("DetailedItemList1"));
    b.command(report, &F::actHTMLReports, QStringLiteral("&HTML Reports..."),
              QStringLiteral("|Generate HTML files of your collection"), &F::HTMLReports1Click, nullptr,
              QStringLiteral("HTMLReports1"));
    report->addSeparator();
    b.command(report, &F::actCollectionValueBasic, QStringLiteral("&Collection Value Basic"),
              QStringLiteral("|Print a summary of the value of all items in all collections"),
              &F::CollectionValueBasic1Click, nullptr, QStringLiteral("CollectionValueBasic1"));
    b.command(report, &F::actCollectionValueSummary, QStringLiteral("Collection Value &Summary"),
              QStringLiteral("|Print a summary of the value of all items in each collection"),
              &F::CollectionValueSummary1Click, nullptr, QStringLiteral("CollectionValueSummary1"));
    b.command(report, &F::actCollectionValueDetails, QStringLiteral("C&ollection Value Details"),
              QStringLiteral("|Print the details of the value of all items in all collections"),
              &F::CollectionValueDetails1Click, nullptr, QStringLiteral("CollectionValueDetails1"));
    report->addSeparator();
    b.command(report, &F::actReportBuilder, QStringLiteral("&Custom &Reports..."),
              QStringLiteral("|Design and print custom reports"), &F::ReportBuilder1Click, "reports",
              QStringLiteral("ReportBuilder1"));
    b.command(report, &F::actStatistics, QStringLiteral("S&tatistics..."),
              QStringLiteral("|Count and value the items of a collection by any field or year"), &F::Statistics1Click,
              "statistics", QStringLiteral("Statistics1"));

    QMenu *tools = b.menu(QStringLiteral("&Tools"), QStringLiteral("|Contains Configuration Related Commands"));
    b.command(tools, &F::actCreateEditCollection, QStringLiteral("&Create Collection"),
              QStringLiteral("|Create new collection types"), &F::CreateEditCollection1Click, "newcollection",
              QStringLiteral("CreateEditCollection1"));
    b.command(tools, &F::actDeleteCollection, QStringLiteral("&Delete Collection"),
              QStringLiteral("|Delete unused collections"), &F::DeleteCollection1Click, nullptr,
              QStringLiteral("DeleteCollection1"));
    tools->addSeparator();
    b.command(tools, &F::actEditFieldNamesPositions, QStringLiteral("&Edit Field Names/Positions"),
              QStringLiteral("|Change Collection field names and positions"), &F::EditFieldNamesPositions1Click,
              "editcollection", QStringLiteral("EditFieldNamesPositions1"));
    tools->addSeparator();
    b.command(tools, &F::actDeleteListItems, QStringLiteral("Delete &List Items"),
              QStringLiteral("|Delete unused items from list fields"), &F::DeleteListItems1Click, nullptr,
              QStringLiteral("DeleteListItems1"));
    tools->addSeparator();
    // Import and Export carry icons in the menu, yet no tool button is made for either.
    b.command(tools, &F::actImportCollection, QStringLiteral("&Import Collection"),
              QStringLiteral("|Import data from comma separated files"), &F::ImportCollection1Click, "import",
              QStringLiteral("ImportCollection1"));
    b.command(tools, &F::actExportCollection, QStringLiteral("E&xport Collection"),
              QStringLiteral("|Export data to comma separated files"), &F::ExportCollection1Click, "export",
              QStringLiteral("ExportCollection1"));
    tools->addSeparator();
    b.command(tools, &F::actEnvironmentOptions, QStringLiteral("Environment &Options"),
              QStringLiteral("|Edit program environment options"), &F::EnvironmentOptions1Click, nullptr,
              QStringLiteral("EnvironmentOptions1"));
    b.command(tools, &F::actPassword, QStringLiteral("&Password"), QStringLiteral("|Set or change password"),
              &F::Password1Click, "password", QStringLiteral("Password1"));
    tools->addSeparator();
    b.command(tools, &F::actEBay, QStringLiteral("e&Bay"), QStringLiteral("|Go to eBay's homepage"), &F::eBay1Click,
              nullptr, QStringLiteral("eBay1"));

    QMenu *help = b.menu(QStringLiteral("&Help"), QStringLiteral("|Contains Help Related Commands"));
    b.command(help, &F::actContents, QStringLiteral("&Contents"), QStringLiteral("|Display the Help contents"),
              &F::Contents1Click, "help", QStringLiteral("Contents1"));
    help->addSeparator();
    b.command(help, &F::actTutorial, QStringLiteral("&Tutorial"), QStringLiteral("|Curiodex/Vaultry Edition tutorial"),
              &F::Tutorial1Click, nullptr, QStringLiteral("Tutorial1"));
    b.command(help, &F::actFAQ, QStringLiteral("&FAQ"), QStringLiteral("|Frequently asked questions"), &F::FAQ1Click,
              nullptr, QStringLiteral("FAQ1"));
    help->addSeparator();
    b.command(help, &F::actUpdateInfo, QStringLiteral("&Update Info"), QStringLiteral("|Check for new version"),
              &F::UpdateInfo1Click, nullptr, QStringLiteral("UpdateInfo1"));
    // The returned action is kept only for the help context set below; every other command is
    // reached through its form member.
    QAction *about =
        b.command(help, &F::actAbout, QStringLiteral("&About"), QStringLiteral("|About Curiodex/Vaultry Edition"),
                  &F::About1Click, nullptr, QStringLiteral("About1"));
    // Sets help context 5003 on the About action through HelpViewer; the number is passed on as it
    // stands.
    HelpViewer::setActionHelpContext(about, 5003);
}

// Builds the one fixed tool bar. Every button copies a command that is already stored, so the
// menus must be built first, and OvcComboBox1 must already have been made on the form.
void BuildToolBar(TMainMenuForm &form, Builder &b)
{
    using F = TMainMenuForm;
    form.ToolBar1 = form.addToolBar(QStringLiteral("Tool Bar"));
    form.ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // With moving and floating turned off, and the toggle action disabled below, the bar cannot be
    // moved, torn off or hidden from the window's context menu.
    form.ToolBar1->setMovable(false);
    form.ToolBar1->setFloatable(false);
    form.ToolBar1->setIconSize(QSize(16, 16));
    form.ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    form.ToolBar1->toggleViewAction()->setEnabled(false);

    b.toolButton(&F::actExit, QStringLiteral("Exit|Exit Curiodex/Vaultry Edition"), "exit", QStringLiteral("tbExit"));
    form.ToolBar1->addSeparator();
    // The combo box sits as a widget between the Exit button and the item commands; addWidget
    // makes the tool bar its parent.
    form.ToolBar1->addWidget(form.OvcComboBox1);
    form.ToolBar1->addSeparator();
    b.toolButton(&F::actAddItem, QStringLiteral("Add|Add a new item to a Collection"), "add", QStringLiteral("tbAdd"));
    b.toolButton(&F::actOpenCollection, QStringLiteral("Open|Open an existing Collection"), "open",
                 QStringLiteral("tbOpen"));
    b.toolButton(&F::actBrowseCollection, QStringLiteral("Browse|Browse through a Collection"), "browse",
                 QStringLiteral("tbBrowse"));
    b.toolButton(&F::actFindItem, QStringLiteral("Find|Find items in a Collection"), "find", QStringLiteral("tbFind"));
    form.ToolBar1->addSeparator();
    b.toolButton(&F::actReportBuilder, QStringLiteral("Custom Reports|Design and print custom reports"), "reports",
                 QStringLiteral("tbCustomReports"));
    b.toolButton(&F::actStatistics,
                 QStringLiteral("Statistics|Count and value the items of a collection by any field or year"),
                 "statistics", QStringLiteral("tbStatistics"));
    form.ToolBar1->addSeparator();
    b.toolButton(&F::actCreateEditCollection, QStringLiteral("Create Collection|Create a new Collection"),
                 "newcollection", QStringLiteral("tbCreateCollection"));
    b.toolButton(&F::actEditFieldNamesPositions, QStringLiteral("Edit Collection|Edit an existing Collections setup"),
                 "editcollection", QStringLiteral("tbEditCollection"));
    b.toolButton(&F::actPassword, QStringLiteral("Password|Set or change password"), "password",
                 QStringLiteral("tbPassword"));
    form.ToolBar1->addSeparator();
    // The Help button ends the bar, after the last separator.
    b.toolButton(&F::actContents, QStringLiteral("Help|Display the Help contents"), "help", QStringLiteral("tbHelp"));
}

} // namespace

// The order is required: BuildMenus stores each command in the form, and BuildToolBar creates
// ToolBar1 and then reads those members. The Builder lives only for this call, so its reference
// never outlives the form.
void MainMenuBuilder::build(TMainMenuForm &form)
{
    Builder builder(form);
    BuildMenus(builder);
    BuildToolBar(form, builder);
}
