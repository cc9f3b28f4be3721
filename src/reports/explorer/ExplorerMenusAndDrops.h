// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <optional>

class QEvent;
class QMenu;
class QTreeWidget;
class TReportExplorerForm;

// The report explorer's mouse work: the right-click menus of the folder tree and the report list,
// and reports dragged from the list onto a folder (moved, or copied when they are built in).
class ExplorerMenusAndDrops : public QObject
{
    Q_OBJECT

public:
    explicit ExplorerMenusAndDrops(TReportExplorerForm &form);

    // The menu shown last, while it is open.
    QMenu *menu() const { return m_menu; }
    void showContextMenu(QTreeWidget *view, const QPoint &at);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The folder a report dropped at the point of the tree goes into, if it can go there.
    std::optional<qint64> dropFolderAt(const QPoint &at) const;
    bool handleDrop(QEvent *event);

    TReportExplorerForm &m_form;
    QPointer<QMenu> m_menu;
};
