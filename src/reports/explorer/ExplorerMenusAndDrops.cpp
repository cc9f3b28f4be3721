// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/explorer/ExplorerMenusAndDrops.h"

#include "reports/explorer/TReportExplorerForm.h"

#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTreeWidget>

// Adds the explorer's right-click menus and lets reports be dragged onto folders. The constructor
// gives both trees a custom context menu, makes the report list a drag source, and turns the
// folder tree's viewport into a drop target watched by this object's event filter.
// showContextMenu() picks its actions by place and by whether the list is active. handleDrop()
// accepts a drag only over a folder that the chosen report can go to, and on the drop it moves the
// report, or copies it when its id is negative.
ExplorerMenusAndDrops::ExplorerMenusAndDrops(TReportExplorerForm &form) : QObject(&form), m_form(form)
{
    for (QTreeWidget *view : {form.FolderTree, form.ReportList}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &at) { showContextMenu(view, at); });
    }
    form.ReportList->setDragEnabled(true);
    form.ReportList->setDragDropMode(QAbstractItemView::DragOnly);
    form.FolderTree->viewport()->setAcceptDrops(true);
    form.FolderTree->viewport()->installEventFilter(this);
}

void ExplorerMenusAndDrops::showContextMenu(QTreeWidget *view, const QPoint &at)
{
    // Right-clicking an item makes it current first, so the menu's commands act on the item under
    // the pointer; a click on empty space keeps the previous choice.
    if (QTreeWidgetItem *item = view->itemAt(at))
        view->setCurrentItem(item);
    // The list counts as active only for a click in the report list while a report is chosen;
    // setListActive() also refreshes which commands are enabled.
    m_form.setListActive(view == m_form.ReportList && m_form.currentReport().has_value());
    auto *menu = new QMenu(&m_form);
    // A new menu is made for each click and deletes itself when closed; m_menu is a QPointer, so
    // it turns null once the menu is gone.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (m_form.currentPlace() == ReportExplorer::RecycleBin) {
        menu->addActions({m_form.actRestore, m_form.actEmptyBin});
    } else if (m_form.listActive()) {
        menu->addAction(m_form.actOpenReport);
        menu->addActions({m_form.actPreview, m_form.actPrint, m_form.actExportPdf, m_form.actExportHtml,
                          m_form.actExportXhtml});
        menu->setDefaultAction(m_form.actPreview);
        menu->addSeparator();
        menu->addActions({m_form.actRename, m_form.actDelete});
        menu->addMenu(m_form.MoveMenu);
        menu->addMenu(m_form.CopyMenu);
    } else {
        menu->addActions({m_form.actNewFolder, m_form.actNewReport, m_form.actRename, m_form.actDelete});
        menu->addMenu(m_form.MoveMenu);
    }
    m_menu = menu;
    menu->popup(view->viewport()->mapToGlobal(at));
}

std::optional<qint64> ExplorerMenusAndDrops::dropFolderAt(const QPoint &at) const
{
    const QTreeWidgetItem *item = m_form.FolderTree->itemAt(at);
    // Nothing can be dropped while no report is chosen; the item's stored id must be All Folders
    // or a user folder.
    if (!item || !m_form.currentReport())
        return std::nullopt;
    const qint64 folder = item->data(0, Qt::UserRole).toLongLong();
    if (folder != ReportExplorer::AllFolders && !ReportExplorer::isUserFolder(folder))
        return std::nullopt;
    return folder;
}

bool ExplorerMenusAndDrops::handleDrop(QEvent *event)
{
    auto *drop = static_cast<QDropEvent *>(event);
    // Only the reports of this window's list are dropped here.
    const std::optional<qint64> folder =
        drop->mimeData()->hasFormat(QStringLiteral("application/x-qabstractitemmodeldatalist"))
            ? dropFolderAt(drop->position().toPoint())
            : std::nullopt;
    // Refusing still returns true, so the tree's own drop handling never sees these events.
    if (!folder) {
        drop->ignore();
        return true;
    }
    // Drag enter and drag move are accepted as well, so the pointer shows a copy action over a
    // folder that takes the report; only the Drop event moves or copies.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (event->type() == QEvent::Drop) {
        m_form.setListActive(true);
        // A report with a negative id is copied rather than moved.
        if (*m_form.currentReport() < 0)
            m_form.CopyClick(*folder);
        else
            m_form.MoveClick(*folder);
    }
    return true;
}

bool ExplorerMenusAndDrops::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form.FolderTree->viewport() &&
        (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop))
        return handleDrop(event);
    return QObject::eventFilter(watched, event);
}
