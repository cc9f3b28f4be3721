// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TRestoreForm.h"

#include "app/TMainMenuForm.h"
#include "common/BackupCatalogue.h"
#include "common/DatabaseRestore.h"
#include "common/OutputGuard.h"
#include "store/SysConfig.h"
#include "store/TDataModule1.h"
#include "widgets/BackgroundWork.h"
#include "widgets/BusyCursor.h"
#include "widgets/FileDialogs.h"
#include "widgets/HandlerGuard.h"
#include "widgets/MessageBox.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Backup times are shown in one fixed form, whatever the locale.
QString Shown(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
} // namespace

// The folder is the one listed, and the keep count is handed to the restore.
TRestoreForm::TRestoreForm(QWidget *parent, const QString &folder, int keep)
    : QDialog(parent)
    , BackupList(new QTreeWidget(this))
    , OtherFileButton(new QPushButton(QStringLiteral("Other File..."), this))
    , RestoreButton(new QPushButton(QStringLiteral("Restore"), this))
    , CloseButton(new QPushButton(QStringLiteral("Close"), this))
    , m_folder(folder)
    , m_keep(keep)
{
    setWindowTitle(QStringLiteral("Restore from Backup"));
    setStatusTip(QStringLiteral("Restore the data from a backup"));
    BackupList->setHeaderLabels(
        {QStringLiteral("Date"), QStringLiteral("Size"), QStringLiteral("Collections"), QStringLiteral("Items")});
    BackupList->setRootIsDecorated(false);
    BackupList->setUniformRowHeights(true);
    BackupList->setMinimumWidth(520);
    BackupList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Restore stays disabled until chosenChanged finds a current row with a path.
    RestoreButton->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(OtherFileButton);
    buttons->addStretch();
    buttons->addWidget(RestoreButton);
    buttons->addWidget(CloseButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Backups in %1").arg(QDir::toNativeSeparators(folder)), this));
    layout->addWidget(BackupList);
    layout->addLayout(buttons);

    // A double-click restores the row exactly as the Restore button does, including the
    // confirmation.
    connect(BackupList, &QTreeWidget::currentItemChanged, this, &TRestoreForm::chosenChanged);
    connect(BackupList, &QTreeWidget::itemDoubleClicked, this, Guarded(this, &TRestoreForm::RestoreButtonClick));
    connect(OtherFileButton, &QPushButton::clicked, this, Guarded(this, &TRestoreForm::OtherFileButtonClick));
    connect(RestoreButton, &QPushButton::clicked, this, Guarded(this, &TRestoreForm::RestoreButtonClick));
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

// Rows keep the order that BackupCatalogue::list gives, each one appended at the end. The first
// row is made current, which enables Restore.
void TRestoreForm::FormCreate()
{
    BusyCursor busy;
    BackupList->clear();
    const QList<BackupFileInfo> backups = BackupCatalogue::list(m_folder);
    for (const BackupFileInfo &info : backups)
        addRow(info, BackupList->topLevelItemCount());
    if (BackupList->topLevelItemCount() > 0)
        BackupList->setCurrentItem(BackupList->topLevelItem(0));
}

void TRestoreForm::addRow(const BackupFileInfo &info, int at)
{
    const QLocale locale;
    auto *row = new QTreeWidgetItem;
    row->setText(DateColumn, Shown(info.written));
    row->setText(SizeColumn, locale.formattedDataSize(info.size));
    // For a backup that cannot be read, its problem text fills the Collections column and the
    // Items column stays empty.
    if (info.isReadable()) {
        row->setText(CollectionsColumn, locale.toString(info.collections));
        row->setText(ItemsColumn, locale.toString(info.items));
    } else {
        row->setText(CollectionsColumn, info.problem);
    }
    for (int column : {SizeColumn, CollectionsColumn, ItemsColumn})
        row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    // The file path is kept in the user role of the date column, and chosenFile and
    // OtherFileButtonClick read it back from there.
    row->setData(DateColumn, Qt::UserRole, info.path);
    row->setToolTip(DateColumn, QDir::toNativeSeparators(info.path));
    BackupList->insertTopLevelItem(at, row);
}

QString TRestoreForm::chosenFile() const
{
    const QTreeWidgetItem *row = BackupList->currentItem();
    // With no current row the result is empty, which keeps Restore disabled and makes
    // RestoreButtonClick return.
    return row ? row->data(DateColumn, Qt::UserRole).toString() : QString();
}

void TRestoreForm::chosenChanged()
{
    RestoreButton->setEnabled(!chosenFile().isEmpty());
}

void TRestoreForm::OtherFileButtonClick()
{
    // The filter lists pairs of label and pattern separated by "|" for ChooseOpenFile.
    const QString path = ChooseOpenFile(this, QStringLiteral("Restore from Backup"), m_folder,
                                        QStringLiteral("Curiodex Databases (*.db)|*.db|All Files (*)|*"));
    if (path.isEmpty())
        return;
    // Paths are compared in their resolved form, so a file already listed under another spelling
    // selects its existing row instead of getting a second one.
    const QString chosen = OutputGuard::resolved(path);
    for (int i = 0; i < BackupList->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = BackupList->topLevelItem(i);
        if (OutputGuard::resolved(row->data(DateColumn, Qt::UserRole).toString()) == chosen) {
            BackupList->setCurrentItem(row);
            return;
        }
    }
    {
        BusyCursor busy;
        // A file not yet listed is described and inserted at the top, with a busy cursor only
        // while it is read, and then made current.
        addRow(BackupCatalogue::describe(path), 0);
    }
    BackupList->setCurrentItem(BackupList->topLevelItem(0));
}

void TRestoreForm::RestoreButtonClick()
{
    const QString path = chosenFile();
    // With no chosen file or no data module, nothing happens and no question is asked.
    if (path.isEmpty() || !DataModule1)
        return;
    const QString shown = QDir::toNativeSeparators(path);
    if (ShowMessage(MessageKind::Confirmation,
                    QStringLiteral("Replace the current data with the backup %1?\n\nThe current data is kept as a "
                                   "backup first.")
                        .arg(shown),
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    QString error, kept;
    // The check, the copy of the data as it is and the copy of the backup run off the window's
    // thread, with their progress shown; the data is replaced in one step once its copy is whole.
    DatabaseRestore restore(*DataModule1);
    restore.setBackupsFolder(m_folder);
    // RunInBackground gives back the lambda's result. The error and kept strings are captured by
    // reference and filled by restore.restore for the messages below.
    bool done = RunInBackground(this, QStringLiteral("Restoring %1...").arg(shown), [&](const WorkProgress &progress) {
        restore.setProgress(progress);
        return restore.restore(path, m_keep, &error, &kept);
    });
    if (done) {
        BusyCursor busy;
        // m_restored is set as soon as the data has been replaced, even if reopening it then
        // fails.
        m_restored = true;
        // The data is in place now; reading it again is all that is left.
        if (!DataModule1->reopen(&error))
            done = false;
        else
            ReloadProgramData();
    }
    // A failed restore and a failed reopen both end here and show the error text that was filled
    // in.
    if (!done) {
        ShowMessage(MessageKind::Error, error);
        return;
    }
    ShowMessage(MessageKind::Information, QStringLiteral("The backup %1 was restored.\n\nThe data as it was before is "
                                                         "kept in %2.")
                                              .arg(shown, QDir::toNativeSeparators(kept)));
    // The dialog is accepted only after a restore that fully succeeded.
    accept();
}

// LoadOptions runs first, because reloadCollections and showBackgroundPicture read the options it
// loads. Without the main window, only the field layout of the default collection is loaded.
void ReloadProgramData()
{
    if (!DataModule1)
        return;
    DataModule1->LoadOptions();
    if (MainMenuForm) {
        MainMenuForm->reloadCollections();
        MainMenuForm->showBackgroundPicture();
    } else {
        DataModule1->LoadFieldLayout(SysConfigRec.DefaultCollection);
    }
}
