// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/explorer/TReportExplorerForm.h"

#include "reports/explorer/ExplorerMenusAndDrops.h"
#include "reports/preview/ReportOutput.h"
#include "reports/engine/ReportPages.h"
#include "reports/designer/TQuickReportWizard.h"
#include "reports/preview/TReportPreviewForm.h"
#include "widgets/BusyCursor.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Runs the report explorer window: a folder tree next to a list of the reports in the chosen
// place, with commands to create, rename, delete, move, copy, restore, preview, print and export.
// fillTree() and fillList() rebuild the views from the ReportExplorer model under signal blockers,
// and every item stores its place or report id under IdRole. m_listActive decides whether target()
// means the chosen report or the current place, and updateCommands() enables each action from that
// target. Focus, selection and setListActive() keep m_listActive current. Each command calls the
// model, refills the views, and shows any failure through told().
constexpr int IdRole = Qt::UserRole;

QIcon placeIcon(qint64 place)
{
    // The recycle bin and All Folders get their own icons; every other place gets the plain folder
    // icon.
    QStyle *style = QApplication::style();
    if (place == ReportExplorer::RecycleBin)
        return style->standardIcon(QStyle::SP_TrashIcon);
    if (place == ReportExplorer::AllFolders)
        return style->standardIcon(QStyle::SP_DirHomeIcon);
    return style->standardIcon(QStyle::SP_DirIcon);
}
} // namespace

TReportExplorerForm::TReportExplorerForm(QWidget *parent, TDataModule1 &dm, const DataDictionary &dictionary,
                                         const QString &collectionName, ReportStore::StarterProvider starters)
    : QDialog(parent)
    , FolderTree(new QTreeWidget(this))
    , ReportList(new QTreeWidget(this))
    , m_explorer(dm, dictionary, collectionName, std::move(starters))
{
    setWindowTitle(QStringLiteral("Report Explorer"));
    setSizeGripEnabled(true);
    // The actions must exist before the tool bar, the menus and ExplorerMenusAndDrops refer to
    // them.
    buildCommands();

    FolderTree->setHeaderHidden(true);
    // Editing starts only from the edit key or an editItem() call, not from clicks, and only on
    // items flagged editable.
    FolderTree->setEditTriggers(QAbstractItemView::EditKeyPressed);
    ReportList->setRootIsDecorated(false);
    ReportList->setColumnCount(3);
    ReportList->setEditTriggers(QAbstractItemView::EditKeyPressed);
    ReportList->header()->setStretchLastSection(false);
    ReportList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ReportList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    ReportList->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // The form watches focus on both views to switch the target between report and folder; see
    // eventFilter().
    for (QTreeWidget *view : {FolderTree, ReportList})
        view->installEventFilter(this);
    // Made after both views are set up, since it installs its filter on the folder tree's viewport
    // and reads the form's actions; the form is its parent.
    m_mouse = new ExplorerMenusAndDrops(*this);

    auto *split = new QSplitter(this);
    split->addWidget(FolderTree);
    split->addWidget(ReportList);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    split->setSizes({220, 380});
    split->setChildrenCollapsible(false);

    auto *bar = new QToolBar(this);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addActions({actNewFolder, actDelete});
    bar->addSeparator();
    bar->addActions({actPreview, actPrint});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // buildMenus() finds this bar again through layout()->menuBar(), so it has to be set before
    // that call.
    layout->setMenuBar(new QMenuBar(this));
    layout->addWidget(bar);
    layout->addWidget(split, 1);
    buildMenus();

    // A null current item is ignored. Choosing a folder hands the commands back to the folder and
    // refills the list with no report chosen.
    connect(FolderTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (!current)
            return;
        m_listActive = false;
        fillList(std::nullopt);
    });
    // The commands follow the chosen report however it was chosen: a click, the keys, or a call.
    // A click makes the item current before it selects it, so the selection is what counts.
    connect(ReportList, &QTreeWidget::itemSelectionChanged, this, [this] {
        m_listActive = currentReport().has_value();
        updateCommands();
    });
    // Activating a report previews it, just as the Preview command does.
    connect(ReportList, &QTreeWidget::itemActivated, this, [this] { PreviewClick(); });
    for (QTreeWidget *view : {FolderTree, ReportList})
        connect(view, &QTreeWidget::itemChanged, this, &TReportExplorerForm::itemEdited);

    // The first place leaves the main window's tool bar in sight.
    RememberPlacement(this, QStringLiteral("ReportExplorer"), BelowToolBars(parent, QRect(20, 20, 600, 200)));
}

TReportExplorerForm::~TReportExplorerForm() = default;

TReportPreviewForm *TReportExplorerForm::preview() const
{
    return m_preview;
}

void TReportExplorerForm::buildCommands()
{
    QStyle *style = QApplication::style();
    // Each action is added to the dialog with a WidgetWithChildrenShortcut context, so its key
    // works while focus is anywhere in this window.
    auto command = [this](const QString &text, auto handler, const QKeySequence &key = {}) {
        auto *action = new QAction(text, this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
        return action;
    };
    actNewFolder = command(QStringLiteral("New &Folder"), [this] { NewFolderClick(); });
    actNewFolder->setIcon(style->standardIcon(QStyle::SP_FileDialogNewFolder));
    // Reports are made through the quick-report wizard and changed in the designer.
    actNewReport = command(
        QStringLiteral("&New Report..."), [this] { NewReportClick(); }, QKeySequence(QKeySequence::New));
    actOpenReport = command(
        QStringLiteral("&Open Report..."), [this] { OpenReportClick(); }, QKeySequence(QKeySequence::Open));
    actRename = command(
        QStringLiteral("&Rename"), [this] { RenameClick(); }, QKeySequence(Qt::Key_F2));
    actDelete = command(
        QStringLiteral("&Delete"), [this] { DeleteClick(); }, QKeySequence(QKeySequence::Delete));
    actDelete->setIcon(style->standardIcon(QStyle::SP_TrashIcon));
    actRestore = command(QStringLiteral("Re&store"), [this] { RestoreClick(); });
    actEmptyBin = command(QStringLiteral("&Empty Recycle Bin"), [this] { EmptyBinClick(); });
    actPreview = command(QStringLiteral("Pre&view"), [this] { PreviewClick(); });
    actPreview->setIcon(style->standardIcon(QStyle::SP_FileDialogContentsView));
    actPrint = command(
        QStringLiteral("&Print..."), [this] { PrintClick(); }, QKeySequence(QKeySequence::Print));
    actExportPdf = command(ReportExport::caption(ReportExport::Format::Pdf) + QStringLiteral("..."),
                           [this] { ExportClick(ReportExport::Format::Pdf); });
    actExportHtml = command(ReportExport::caption(ReportExport::Format::Html) + QStringLiteral("..."),
                            [this] { ExportClick(ReportExport::Format::Html); });
    actExportXhtml = command(ReportExport::caption(ReportExport::Format::Xhtml) + QStringLiteral("..."),
                             [this] { ExportClick(ReportExport::Format::Xhtml); });
    actClose = command(QStringLiteral("&Close"), [this] { reject(); });

    MoveMenu = new QMenu(QStringLiteral("&Move to Folder"), this);
    CopyMenu = new QMenu(QStringLiteral("&Copy to Folder"), this);
    // The destination menus are rebuilt each time they open, from the destinations of the target
    // at that moment.
    connect(MoveMenu, &QMenu::aboutToShow, this, [this] { fillDestinations(MoveMenu, false); });
    connect(CopyMenu, &QMenu::aboutToShow, this, [this] { fillDestinations(CopyMenu, true); });
}

void TReportExplorerForm::buildMenus()
{
    QMenuBar *bar = qobject_cast<QMenuBar *>(layout()->menuBar());
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->addActions({actNewFolder, actNewReport, actOpenReport});
    file->addSeparator();
    file->addActions({actPreview, actPrint, actExportPdf, actExportHtml, actExportXhtml});
    file->addSeparator();
    file->addAction(actClose);
    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->addActions({actRename, actDelete});
    edit->addMenu(MoveMenu);
    edit->addMenu(CopyMenu);
    edit->addSeparator();
    edit->addActions({actRestore, actEmptyBin});
}

bool TReportExplorerForm::load(QString *error)
{
    QList<ReportExplorer::Place> places;
    // The places are read once to learn whether the store can be read at all, and the error goes
    // to the caller; fillTree() then reads them again to display them.
    if (!m_explorer.tree(&places, error))
        return false;
    fillTree(ReportExplorer::AllFolders);
    return true;
}

void TReportExplorerForm::fillTree(qint64 place)
{
    QList<ReportExplorer::Place> places;
    QString error;
    if (!m_explorer.tree(&places, &error))
        ShowMessage(MessageKind::Error, error);
    // Expanded ids are noted before the clear so a refill keeps open the branches the user opened;
    // the very first fill opens only All Folders.
    QSet<qint64> expanded;
    for (QTreeWidgetItemIterator it(FolderTree); *it; ++it)
        if ((*it)->isExpanded())
            expanded.insert((*it)->data(0, IdRole).toLongLong());
    const bool first = FolderTree->topLevelItemCount() == 0;
    {
        // The blocker keeps currentItemChanged and itemChanged quiet while items are built, so the
        // list is refilled once, through selectPlace().
        const QSignalBlocker blocker(FolderTree);
        FolderTree->clear();
        // Held in a std::function so the lambda can call itself for each child place.
        std::function<void(QTreeWidgetItem *, const ReportExplorer::Place &)> add =
            [&](QTreeWidgetItem *item, const ReportExplorer::Place &p) {
                item->setText(0, p.name);
                item->setData(0, IdRole, p.id);
                item->setIcon(0, placeIcon(p.id));
                // Only user folders can be renamed in place.
                if (ReportExplorer::isUserFolder(p.id))
                    item->setFlags(item->flags() | Qt::ItemIsEditable);
                for (const ReportExplorer::Place &child : p.children)
                    add(new QTreeWidgetItem(item), child);
                item->setExpanded(first ? p.id == ReportExplorer::AllFolders : expanded.contains(p.id));
            };
        for (const ReportExplorer::Place &p : places)
            add(new QTreeWidgetItem(FolderTree), p);
    }
    // A place that no longer exists falls back to All Folders.
    if (!selectPlace(place))
        selectPlace(ReportExplorer::AllFolders);
}

void TReportExplorerForm::fillList(std::optional<qint64> report)
{
    const qint64 place = currentPlace();
    QString error;
    const QList<StoredReport> reports = m_explorer.reportsIn(place, &error);
    // reportsIn() signals failure through the error text; an empty list with no error is simply an
    // empty place.
    if (!error.isEmpty())
        ShowMessage(MessageKind::Error, error);
    const bool bin = place == ReportExplorer::RecycleBin;
    {
        const QSignalBlocker blocker(ReportList);
        ReportList->clear();
        // The third column is headed Deleted in the recycle bin and Modified elsewhere, matching
        // the time shown on each row.
        ReportList->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"),
                                     bin ? QStringLiteral("Deleted") : QStringLiteral("Modified")});
        const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
        for (const StoredReport &r : reports) {
            auto *item = new QTreeWidgetItem(ReportList);
            item->setText(0, r.name);
            item->setIcon(0, icon);
            item->setText(1, ReportExplorer::sizeText(r.size));
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            item->setText(2, ReportExplorer::timeText(bin ? r.deleted : r.modified));
            item->setData(0, IdRole, r.id);
            // Built-in reports and reports in the recycle bin cannot be renamed in place.
            if (!r.starter && !bin)
                item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
    }
    // With no report to reselect, or one that is no longer listed, the commands go back to the
    // folder.
    if (!report || !selectReport(*report))
        m_listActive = false;
    updateCommands();
}

qint64 TReportExplorerForm::currentPlace() const
{
    const QTreeWidgetItem *item = FolderTree->currentItem();
    return item ? item->data(0, IdRole).toLongLong() : ReportExplorer::AllFolders;
}

std::optional<qint64> TReportExplorerForm::currentReport() const
{
    const QTreeWidgetItem *item = ReportList->currentItem();
    // The item must be both current and selected; a current item without a selection does not
    // count as chosen.
    if (!item || !item->isSelected())
        return std::nullopt;
    return item->data(0, IdRole).toLongLong();
}

QTreeWidgetItem *TReportExplorerForm::placeItem(qint64 place) const
{
    // The first item with the id wins, searching the whole tree depth first.
    for (QTreeWidgetItemIterator it(FolderTree); *it; ++it)
        if ((*it)->data(0, IdRole).toLongLong() == place)
            return *it;
    return nullptr;
}

bool TReportExplorerForm::selectPlace(qint64 place)
{
    QTreeWidgetItem *item = placeItem(place);
    if (!item)
        return false;
    // Every ancestor is expanded so the chosen place is in sight.
    for (QTreeWidgetItem *above = item->parent(); above; above = above->parent())
        above->setExpanded(true);
    // Making the already current item current again emits no change signal, so the list is
    // refilled here directly to get the same result.
    if (FolderTree->currentItem() == item) {
        m_listActive = false;
        fillList(std::nullopt);
    } else {
        FolderTree->setCurrentItem(item);
    }
    return true;
}

bool TReportExplorerForm::selectReport(qint64 reportId)
{
    for (int i = 0; i < ReportList->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = ReportList->topLevelItem(i);
        if (item->data(0, IdRole).toLongLong() == reportId) {
            // setCurrentItem() also selects the item, which fires itemSelectionChanged;
            // m_listActive and the commands are still set here for the case where the selection
            // did not change.
            ReportList->setCurrentItem(item);
            m_listActive = true;
            updateCommands();
            return true;
        }
    }
    return false;
}

QStringList TReportExplorerForm::listedReports() const
{
    QStringList names;
    for (int i = 0; i < ReportList->topLevelItemCount(); ++i)
        names.append(ReportList->topLevelItem(i)->text(0));
    return names;
}

ReportExplorer::Target TReportExplorerForm::target() const
{
    // The chosen report counts only while the list is active; otherwise, or with no report chosen,
    // the target is the current place.
    if (m_listActive)
        if (const std::optional<qint64> report = currentReport())
            return {true, *report};
    return {false, currentPlace()};
}

void TReportExplorerForm::updateCommands()
{
    const ReportExplorer::Target t = target();
    const qint64 place = currentPlace();
    actNewFolder->setEnabled(ReportExplorer::canCreateFolderIn(place));
    const bool change = ReportExplorer::canChange(t, place);
    actRename->setEnabled(change);
    actDelete->setEnabled(change);
    MoveMenu->setEnabled(change);
    CopyMenu->setEnabled(ReportExplorer::canCopy(t, place));
    actRestore->setEnabled(ReportExplorer::canRestore(t, place));
    // Enabled exactly when the model has a non-empty question to ask, the same test
    // EmptyBinClick() makes.
    actEmptyBin->setEnabled(!m_explorer.emptyBinQuestion().isEmpty());
    const bool run = ReportExplorer::canRun(t, place);
    actNewReport->setEnabled(place != ReportExplorer::RecycleBin);
    // Opening needs a chosen report even when the target allows running.
    actOpenReport->setEnabled(run && currentReport().has_value());
    for (QAction *a : {actPreview, actPrint, actExportPdf, actExportHtml, actExportXhtml})
        a->setEnabled(run);
}

// Shows the error when ok is false and passes ok through, so callers can test and report in one
// step.
bool TReportExplorerForm::told(bool ok, const QString &error)
{
    if (!ok)
        ShowMessage(MessageKind::Error, error);
    return ok;
}

void TReportExplorerForm::NewReportClick()
{
    const qint64 place = currentPlace();
    // New reports go into the current user folder, or to the top level from All Folders, the
    // recycle bin or any other place.
    const qint64 folder = ReportExplorer::isUserFolder(place) ? place : ReportStore::TopLevel;
    if (QuickReportFlow::newReport(this, m_explorer.dataModule(), m_explorer.dictionary(), m_explorer.collectionName(),
                                   folder))
        fillTree(place);
}

void TReportExplorerForm::OpenReportClick()
{
    const std::optional<qint64> report = currentReport();
    if (!report)
        return;
    const qint64 place = currentPlace();
    const qint64 saveTo = ReportExplorer::isUserFolder(place) ? place : ReportStore::TopLevel;
    QuickReportFlow::openReport(this, m_explorer.dataModule(), m_explorer.dictionary(), m_explorer.collectionName(),
                                *report, saveTo);
    // The tree and list are refilled whatever the designer did, since openReport() returns nothing
    // to tell.
    fillTree(place);
    // Back from the designer, the report stays chosen and its commands ready.
    selectReport(*report);
}

void TReportExplorerForm::NewFolderClick()
{
    QString error;
    const std::optional<qint64> id = m_explorer.createFolder(currentPlace(), &error);
    if (!told(id.has_value(), error))
        return;
    // fillTree() selects the new folder by its id; the editor is opened only while the window is
    // shown.
    fillTree(*id);
    // The new folder waits for its name.
    if (QTreeWidgetItem *item = placeItem(*id); item && isVisible())
        FolderTree->editItem(item);
}

void TReportExplorerForm::RenameClick()
{
    const ReportExplorer::Target t = target();
    if (!ReportExplorer::canChange(t, currentPlace()))
        return;
    if (t.report) {
        QTreeWidgetItem *item = ReportList->currentItem();
        // A report that is not editable falls through to rename() with an empty name.
        if (item->flags() & Qt::ItemIsEditable) {
            ReportList->editItem(item, 0);
            return;
        }
    } else if (QTreeWidgetItem *item = FolderTree->currentItem(); item && (item->flags() & Qt::ItemIsEditable)) {
        FolderTree->editItem(item);
        return;
    }
    // Built in: the store says why it cannot be renamed.
    rename(t, QString());
}

bool TReportExplorerForm::rename(const ReportExplorer::Target &t, const QString &name)
{
    QString error;
    const bool renamed = m_explorer.rename(t, name, &error);
    // The views are refilled even when the rename failed, so an edited item shows its stored name
    // again.
    if (t.report)
        fillList(t.id);
    else
        fillTree(t.id);
    return told(renamed, error);
}

void TReportExplorerForm::itemEdited(QTreeWidgetItem *item)
{
    const bool report = item->treeWidget() == ReportList;
    // The id and the new text are copied now because the refill in rename() deletes this item.
    const ReportExplorer::Target t{report, item->data(0, IdRole).toLongLong()};
    const QString name = item->text(0);
    // The views are filled again once the editor has let go of the item.
    QMetaObject::invokeMethod(
        this, [this, t, name] { rename(t, name); }, Qt::QueuedConnection);
}

void TReportExplorerForm::DeleteClick()
{
    const ReportExplorer::Target t = target();
    if (!ReportExplorer::canChange(t, currentPlace()))
        return;
    // An empty question means no confirmation is needed; any answer but Yes cancels.
    const QString question = m_explorer.deleteQuestion(t);
    if (!question.isEmpty() &&
        ShowMessage(MessageKind::Confirmation, question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    QString error;
    const bool removed = m_explorer.remove(t, &error);
    // A removed folder is gone from the tree, so the tree is refilled from All Folders; removing a
    // report, or any failure, refills only the list.
    if (removed && !t.report)
        fillTree(ReportExplorer::AllFolders);
    else
        fillList(std::nullopt);
    told(removed, error);
}

void TReportExplorerForm::MoveClick(qint64 folder)
{
    const ReportExplorer::Target t = target();
    QString error;
    // Only a successful move refills a view; a moved folder stays chosen through its id.
    const bool moved = m_explorer.move(t, folder, &error);
    if (moved && !t.report)
        fillTree(t.id);
    else if (moved)
        fillList(std::nullopt);
    told(moved, error);
}

void TReportExplorerForm::CopyClick(qint64 folder)
{
    const ReportExplorer::Target t = target();
    // Only reports can be copied; a folder target does nothing.
    if (!t.report)
        return;
    QString error;
    const std::optional<qint64> copied = m_explorer.copy(t.id, folder, &error);
    if (!told(copied.has_value(), error))
        return;
    // Show the copy where it went, ready to be renamed.
    selectPlace(folder);
    selectReport(*copied);
}

void TReportExplorerForm::fillDestinations(QMenu *menu, bool copying)
{
    menu->clear();
    const ReportExplorer::Target t = target();
    for (const auto &[folder, path] : m_explorer.destinations(t)) {
        QAction *action = menu->addAction(path);
        const qint64 id = folder;
        // The action reads target() when it is triggered, not when the menu was filled.
        connect(action, &QAction::triggered, this, [this, id, copying] {
            if (copying)
                CopyClick(id);
            else
                MoveClick(id);
        });
    }
}

void TReportExplorerForm::RestoreClick()
{
    const ReportExplorer::Target t = target();
    if (!ReportExplorer::canRestore(t, currentPlace()))
        return;
    QString error;
    const bool restored = m_explorer.restore(t.id, &error);
    // The list is refilled whether or not the restore worked, and then any error is shown.
    fillList(std::nullopt);
    told(restored, error);
}

void TReportExplorerForm::EmptyBinClick()
{
    const QString question = m_explorer.emptyBinQuestion();
    // An empty question returns without asking, and so does any answer but Yes.
    if (question.isEmpty() ||
        ShowMessage(MessageKind::Confirmation, question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    QString error;
    const bool emptied = m_explorer.emptyBin(&error);
    fillList(std::nullopt);
    told(emptied, error);
}

std::unique_ptr<ReportPages> TReportExplorerForm::runCurrent()
{
    const ReportExplorer::Target t = target();
    if (!ReportExplorer::canRun(t, currentPlace()))
        return nullptr;
    QString error;
    std::unique_ptr<ReportPages> pages;
    {
        // The busy cursor covers only the building of the pages and is gone before any error
        // message appears.
        BusyCursor busy;
        pages = m_explorer.pages(t.id, &error);
    }
    told(pages != nullptr, error);
    // If the first page cannot be laid out, the pages are dropped and nothing is previewed,
    // printed or exported.
    if (pages && !ReportOutput::layOutFirstPage(this, *pages))
        return nullptr;
    return pages;
}

TReportPreviewForm *TReportExplorerForm::PreviewClick()
{
    // The window title is the current list item's text, or empty when no item is current.
    const QString name = ReportList->currentItem() ? ReportList->currentItem()->text(0) : QString();
    std::unique_ptr<ReportPages> pages = runCurrent();
    if (!pages)
        return nullptr;
    auto *preview = new TReportPreviewForm(std::move(pages), this);
    // The preview deletes itself when closed; m_preview holds the one opened last, for preview().
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(name);
    preview->enableWebExport();
    preview->setZoom(100);
    // Where no window manager maximises it, it still fills the screen.
    if (const QScreen *screen = this->screen())
        preview->setGeometry(screen->availableGeometry());
    preview->showMaximized();
    m_preview = preview;
    return preview;
}

void TReportExplorerForm::PrintClick()
{
    if (std::unique_ptr<ReportPages> pages = runCurrent())
        ReportOutput::print(this, *pages);
}

void TReportExplorerForm::ExportClick(ReportExport::Format format)
{
    const QString name = ReportList->currentItem() ? ReportList->currentItem()->text(0) : QString();
    // The report's list name goes to the export along with the database path.
    if (std::unique_ptr<ReportPages> pages = runCurrent())
        ReportOutput::exportTo(this, *pages, format, name, m_explorer.databasePath());
}

void TReportExplorerForm::setListActive(bool list)
{
    m_listActive = list;
    updateCommands();
}

bool TReportExplorerForm::eventFilter(QObject *watched, QEvent *event)
{    // The commands work on what was last taken up: the chosen report, or the chosen folder.
    if (event->type() == QEvent::FocusIn) {
        // Focus on the list makes the report the target only when one is chosen; focus on the tree
        // always makes it the folder, and focus anywhere else changes nothing.
        const bool list = watched == ReportList && currentReport().has_value();
        if (list != m_listActive && (watched == ReportList || watched == FolderTree)) {
            m_listActive = list;
            updateCommands();
        }
    }
    return QDialog::eventFilter(watched, event);
}
