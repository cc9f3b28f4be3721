// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TOptionsForm.h"

#include "app/CollectionSelector.h"
#include "app/OptionsStore.h"
#include "app/TMainMenuForm.h"
#include "common/AutomaticBackup.h"
#include "common/CollectionNames.h"
#include "common/PictureFileFilter.h"
#include "common/StatusSink.h"
#include "store/OptionValues.h"
#include "store/SysConfig.h"
#include "store/TDataModule1.h"
#include "widgets/FileDialogs.h"
#include "widgets/HandlerGuard.h"
#include "widgets/MessageBox.h"
#include "widgets/VisibleLengthValidator.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TOptionsForm::TOptionsForm(QWidget *parent)
    : QDialog(parent)
    , Edit1(new QLineEdit(this))
    , SpeedButton1(new QToolButton(this))
    , rbCentered(new QRadioButton(QStringLiteral("Centered"), this))
    , rbStretched(new QRadioButton(QStringLiteral("Scaled"), this))
    , Edit3(new QLineEdit(this))
    , Edit2(new QLineEdit(this))
    , OvcComboBox1(new CollectionSelector(7, this))
    , CheckBox1(new QCheckBox(QStringLiteral("Auto-Clear Fields"), this))
    , BackupCheckBox(new QCheckBox(QStringLiteral("Back up automatically when closing after changes"), this))
    , BackupFolderEdit(new QLineEdit(this))
    , BackupFolderButton(new QToolButton(this))
    , BackupKeepSpin(new QSpinBox(this))
    , BackupIntervalSpin(new QSpinBox(this))
    , SaveButton(new QPushButton(QStringLiteral("Save"), this))
    , CloseButton(new QPushButton(QStringLiteral("Close"), this))
{
    setWindowTitle(QStringLiteral("Set User Options"));
    setStatusTip(QStringLiteral("Set user options"));
    // Edit1 and Edit2 are capped at MaxPictureNameLength (192) and MaxReportTitleLength (25) by
    // the visible-length validator, so longer text is refused as it is typed.
    VisibleLengthValidator::limit(Edit1, MaxPictureNameLength);
    VisibleLengthValidator::limit(Edit2, MaxReportTitleLength);
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Choose a picture file"));
    Edit1->setMinimumWidth(320);

    auto *fileLabel = new QLabel(QStringLiteral("Filename"), this);
    auto *folderLabel = new QLabel(QStringLiteral("Default Picture Directory"), this);
    auto *titleLabel = new QLabel(QStringLiteral("Report Title"), this);
    auto *collectionLabel = new QLabel(QStringLiteral("Default Collection"), this);
    // One label column inside and outside the group.
    int labelWidth = 0;
    // The widest of the four labels sets one label width, so the fields inside the group box and
    // the fields below it start at the same x position.
    for (QLabel *label : {fileLabel, folderLabel, titleLabel, collectionLabel})
        labelWidth = qMax(labelWidth, label->sizeHint().width());
    // fileLabel sits inside the group box, whose layout adds its own left margin. Subtracting that
    // margin lines its field up with the outer ones: with a widest label of 150 and a margin of 9,
    // fileLabel gets 141.
    fileLabel->setMinimumWidth(labelWidth - style()->pixelMetric(QStyle::PM_LayoutLeftMargin));
    for (QLabel *label : {folderLabel, titleLabel, collectionLabel})
        label->setMinimumWidth(labelWidth);

    auto *group = new QGroupBox(QStringLiteral(" Background Image "), this);
    auto *file = new QHBoxLayout;
    file->addWidget(Edit1);
    file->addWidget(SpeedButton1);
    auto *placing = new QHBoxLayout;
    placing->addWidget(rbCentered);
    placing->addWidget(rbStretched);
    placing->addStretch();
    auto *groupLayout = new QFormLayout(group);
    groupLayout->addRow(fileLabel, file);
    groupLayout->addRow(QString(), placing);

    auto *fields = new QFormLayout;
    fields->addRow(folderLabel, Edit3);
    fields->addRow(titleLabel, Edit2);
    fields->addRow(collectionLabel, OvcComboBox1);
    fields->addRow(QString(), CheckBox1);

    BackupFolderButton->setText(QStringLiteral("..."));
    BackupFolderButton->setToolTip(QStringLiteral("Choose the backups folder"));
    // The keep count is held between the bounds of OptionValues, so the spin box cannot offer a
    // count that the options do not allow.
    BackupKeepSpin->setRange(OptionValues::MinBackupKeep, OptionValues::MaxBackupKeep);
    BackupIntervalSpin->setRange(0, OptionValues::MaxBackupIntervalHours);
    BackupIntervalSpin->setSuffix(QStringLiteral(" hours"));
    // At the minimum value, 0, the interval box shows "every close" instead of "0 hours".
    BackupIntervalSpin->setSpecialValueText(QStringLiteral("every close"));
    auto *backups = new QGroupBox(QStringLiteral(" Backups "), this);
    auto *backupFolder = new QHBoxLayout;
    backupFolder->addWidget(BackupFolderEdit);
    backupFolder->addWidget(BackupFolderButton);
    auto *backupLayout = new QFormLayout(backups);
    backupLayout->addRow(BackupCheckBox);
    backupLayout->addRow(QStringLiteral("Folder"), backupFolder);
    backupLayout->addRow(QStringLiteral("Copies to Keep"), BackupKeepSpin);
    backupLayout->addRow(QStringLiteral("At Most Every"), BackupIntervalSpin);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveButton);
    buttons->addWidget(CloseButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(fields);
    layout->addWidget(backups);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog always take the size hint of its layout, so the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(SpeedButton1, &QToolButton::clicked, this, &TOptionsForm::SpeedButton1Click);
    connect(BackupFolderButton, &QToolButton::clicked, this, &TOptionsForm::BackupFolderButtonClick);
    // Save goes through Guarded. Close rejects the dialog, which passes through the overridden
    // done() and so clears the status.
    connect(SaveButton, &QPushButton::clicked, this, Guarded(this, &TOptionsForm::SaveButtonClick));
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    // FormCreate runs last, because it fills widgets that all exist only at this point.
    FormCreate();
}

void TOptionsForm::FormCreate()
{
    // Without the data module the selector stays empty, so the selectCollection call below finds
    // no entry and selects none.
    if (DataModule1)
        OvcComboBox1->setCollections(CollectionNames::load(*DataModule1));
    Edit1->setText(SysConfigRec.BackgroundPicture);
    Edit2->setText(SysConfigRec.ReportTitle);
    Edit3->setText(SysConfigRec.PicturesDirectory);
    // The two radio buttons are set from the one Centered flag, so exactly one of them starts
    // checked.
    rbCentered->setChecked(SysConfigRec.Centered);
    rbStretched->setChecked(!SysConfigRec.Centered);
    CheckBox1->setChecked(SysConfigRec.AutoClear);
    OvcComboBox1->selectCollection(SysConfigRec.DefaultCollection);
    BackupCheckBox->setChecked(SysConfigRec.AutoBackup);
    BackupFolderEdit->setText(SysConfigRec.BackupFolder);
    // The placeholder shows the folder that AutomaticBackup gives for default options. This is
    // what an empty folder field stands for, and BackupFolderButtonClick starts browsing there.
    if (DataModule1)
        BackupFolderEdit->setPlaceholderText(
            QDir::toNativeSeparators(AutomaticBackup::folderFor(*DataModule1, SysConfigRecord())));
    BackupKeepSpin->setValue(SysConfigRec.BackupKeep);
    BackupIntervalSpin->setValue(SysConfigRec.BackupIntervalHours);
}

void TOptionsForm::SpeedButton1Click()
{
    // The browser opens in the folder of the current picture if one is named, else in the picture
    // directory typed below. For example, "C:/pics/a.jpg" opens in "C:/pics".
    const QString folder = Edit1->text().isEmpty() ? Edit3->text() : QFileInfo(Edit1->text()).absolutePath();
    const QString name = ChooseOpenPicture(this, QStringLiteral("Background Picture"), folder, PictureFileFilter());
    if (!name.isEmpty())
        Edit1->setText(name);
}

void TOptionsForm::BackupFolderButtonClick()
{
    // Browsing starts from the typed folder, or from the placeholder's default folder when the
    // field is empty.
    const QString shown =
        BackupFolderEdit->text().isEmpty() ? BackupFolderEdit->placeholderText() : BackupFolderEdit->text();
    const QString folder = ChooseFolder(this, QStringLiteral("Backups Folder"), shown);
    // An empty result means the chooser was cancelled, and the field keeps its text.
    if (!folder.isEmpty())
        BackupFolderEdit->setText(QDir::toNativeSeparators(folder));
}

void TOptionsForm::SaveButtonClick()
{
    // Without the data module nothing can be stored, so Save silently does nothing.
    if (!DataModule1)
        return;
    const QString backupFolder = BackupFolderEdit->text().trimmed();
    // An empty folder is allowed and means the default folder; a relative path is refused. This
    // check runs before anything is written, so a refusal leaves the stored options unchanged.
    if (!backupFolder.isEmpty() && QDir::isRelativePath(backupFolder)) {
        ShowMessage(MessageKind::Warning,
                    QStringLiteral("Please give the backups folder as a full path, or leave it empty for the "
                                   "Backups folder beside your data."));
        BackupFolderEdit->setFocus();
        return;
    }
    // The edit starts from a copy of the options in force, so any option this form does not show
    // keeps its value when saved.
    SysConfigRecord options = SysConfigRec;
    options.BackgroundPicture = Edit1->text();
    options.ReportTitle = Edit2->text();
    options.Centered = rbCentered->isChecked();
    options.PicturesDirectory = Edit3->text();
    options.AutoClear = CheckBox1->isChecked();
    options.DefaultCollection = OvcComboBox1->selectedCollection();
    options.AutoBackup = BackupCheckBox->isChecked();
    options.BackupFolder = backupFolder;
    options.BackupKeep = BackupKeepSpin->value();
    options.BackupIntervalHours = BackupIntervalSpin->value();
    // The order matters. The options are saved, LoadOptions reads them back into SysConfigRec, and
    // only then do the main window's selector and background follow the new values. The dialog
    // stays open after saving.
    OptionsStore::save(*DataModule1, options);
    ShowStatus(QStringLiteral("Updated user options"));
    DataModule1->LoadOptions();
    SelectDefaultCollection();
    ShowBackgroundPicture();
}

void TOptionsForm::FormClose()
{
    ClearStatus();
}

// Every way of closing (Close, Escape, the window's close button) ends in done(), so the status
// text is always cleared.
void TOptionsForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}
