// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

struct BackupFileInfo;
class QPushButton;
class QTreeWidget;

// "Restore from Backup": lists the backups of the backups folder, newest first, with when they
// were written, their size and how many collections and items they hold (a damaged file says so
// instead). "Other File..." adds any file. Restoring asks first, checks the file, keeps the current
// data as a backup, puts the backup's data in place and has the program read its data again.
class TRestoreForm : public QDialog
{
    Q_OBJECT

public:
    enum Column { DateColumn, SizeColumn, CollectionsColumn, ItemsColumn };

    // keep: the number of copies kept in the folder when the current data is kept first.
    TRestoreForm(QWidget *parent, const QString &folder, int keep);

    // The file of the chosen row; "" when none is chosen.
    QString chosenFile() const;
    // Whether a backup was restored.
    bool restored() const { return m_restored; }

    QTreeWidget *BackupList;
    QPushButton *OtherFileButton;
    QPushButton *RestoreButton;
    QPushButton *CloseButton;

public Q_SLOTS:
    void FormCreate();
    void OtherFileButtonClick();
    void RestoreButtonClick();

private:
    void addRow(const BackupFileInfo &info, int at);
    void chosenChanged();

    QString m_folder;
    int m_keep;
    bool m_restored = false;
};

// Reads the program's data again after it was replaced: options, the main window's collections
// and chosen collection with its field layout, and the background picture.
void ReloadProgramData();
