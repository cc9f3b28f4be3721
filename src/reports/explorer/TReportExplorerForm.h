// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/custom/ReportExplorer.h"
#include "reports/html/ReportExport.h"

#include <QDialog>
#include <QPointer>
#include <optional>

class ExplorerMenusAndDrops;
class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TDataModule1;
class TReportPreviewForm;

// The report explorer: the folder tree on the left ("All Folders" with "Starter Reports" and the
// user's folders, then "Recycle Bin"), the reports of the chosen place on the right, and the
// commands on them from the menus, the tool bar, the context menus and the keys. Reports run for
// the collection the window was opened for. Modal; the work is done by ReportExplorer.
class TReportExplorerForm : public QDialog
{
    Q_OBJECT

public:
    TReportExplorerForm(QWidget *parent, TDataModule1 &dm, const DataDictionary &dictionary,
                        const QString &collectionName, ReportStore::StarterProvider starters = {});
    ~TReportExplorerForm() override;

    // Reads the folders and shows them. False with the store's reason when they cannot be read:
    // the window cannot run then.
    bool load(QString *error);

    ReportExplorer &explorer() { return m_explorer; }
    qint64 currentPlace() const;
    std::optional<qint64> currentReport() const;
    bool selectPlace(qint64 place);
    bool selectReport(qint64 reportId);
    QTreeWidgetItem *placeItem(qint64 place) const;
    // The names the list shows, in order.
    QStringList listedReports() const;
    // The preview opened last, while it is open.
    TReportPreviewForm *preview() const;

    void NewFolderClick();
    // The quick-report wizard, then the designer; a report saved there goes into the chosen folder.
    void NewReportClick();
    // The chosen report in the designer (a built-in one as a new report).
    void OpenReportClick();
    // Starts editing the name of the chosen report or folder; the edited name is kept by rename().
    void RenameClick();
    bool rename(const ReportExplorer::Target &target, const QString &name);
    void DeleteClick();
    void MoveClick(qint64 folder);
    void CopyClick(qint64 folder);
    void RestoreClick();
    void EmptyBinClick();
    TReportPreviewForm *PreviewClick();
    void PrintClick();
    void ExportClick(ReportExport::Format format);

    // Whether the commands work on the chosen report (true) or the chosen folder.
    bool listActive() const { return m_listActive; }
    void setListActive(bool list);
    // The right-click menus and dropping reports onto folders.
    ExplorerMenusAndDrops *mouse() const { return m_mouse; }

    QTreeWidget *FolderTree;
    QTreeWidget *ReportList;
    QMenu *MoveMenu;
    QMenu *CopyMenu;
    QAction *actNewFolder;
    QAction *actNewReport;
    QAction *actOpenReport;
    QAction *actRename;
    QAction *actDelete;
    QAction *actRestore;
    QAction *actEmptyBin;
    QAction *actPreview;
    QAction *actPrint;
    QAction *actExportPdf;
    QAction *actExportHtml;
    QAction *actExportXhtml;
    QAction *actClose;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildCommands();
    void buildMenus();
    void fillTree(qint64 place);
    void fillList(std::optional<qint64> report);
    void updateCommands();
    ReportExplorer::Target target() const;
    void fillDestinations(QMenu *menu, bool copying);
    void itemEdited(QTreeWidgetItem *item);
    std::unique_ptr<ReportPages> runCurrent();
    // Shows the error when the command failed; gives `ok`.
    bool told(bool ok, const QString &error);

    ReportExplorer m_explorer;
    bool m_listActive = false; // commands work on the chosen report rather than the folder
    QPointer<TReportPreviewForm> m_preview;
    ExplorerMenusAndDrops *m_mouse = nullptr;
};
