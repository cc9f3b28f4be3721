// SPDX-License-Identifier: GPL-3.0-or-later
#include "collections/TCreateCollectionForm.h"

#include "collections/CollectionCreator.h"
#include "common/CollectionNames.h"
#include "common/SelectorSink.h"
#include "common/StatusSink.h"
#include "common/TextHelpers.h"
#include "store/StoreError.h"
#include "store/TDataModule1.h"
#include "widgets/BusyCursor.h"
#include "widgets/HandlerGuard.h"
#include "widgets/HelpContext.h"
#include "widgets/MessageBox.h"
#include "widgets/VisibleLengthValidator.h"
#include "widgets/WindowPlacement.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The second parameter is unnamed and unused. The radio buttons and the list are created as
// children of GroupBox1, so the group's layout arranges them.
TCreateCollectionForm::TCreateCollectionForm(QWidget *parent, const QString &)
    : QDialog(parent)
    , Label1(new QLabel(QStringLiteral("Collection Name"), this))
    , Edit1(new QLineEdit(this))
    , GroupBox1(new QGroupBox(QStringLiteral(" Based on Template "), this))
    , RadioButton1(new QRadioButton(QStringLiteral("Default"), GroupBox1))
    , RadioButton2(new QRadioButton(QStringLiteral("Selected Collection"), GroupBox1))
    , ListBox1(new QListWidget(GroupBox1))
    , Button1(new QPushButton(QStringLiteral("Create"), this))
    , Button2(new QPushButton(QStringLiteral("Close"), this))
{
    CenterOnFirstShow(this);
    setWindowTitle(QStringLiteral("Create Collection Catalog"));
    setStatusTip(QStringLiteral("Create a new Collection category"));
    setHelpContext(this, 5006);
    Label1->setBuddy(Edit1);
    // The name field is limited to MaxNameLength (30) visible characters.
    VisibleLengthValidator::limit(Edit1, MaxNameLength);
    // Default is preselected, so the list selection matters only when RadioButton2 is checked.
    RadioButton1->setChecked(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Create is the default button, so Enter in the name field runs Button1Click. Close has
    // autoDefault off and never takes Enter.
    Button1->setDefault(true);
    Button1->setAutoDefault(true);
    Button2->setAutoDefault(false);

    auto *group = new QVBoxLayout(GroupBox1);
    group->addWidget(RadioButton1);
    group->addWidget(RadioButton2);
    group->addWidget(ListBox1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    ListBox1->setFixedSize(260, 160);
    // The fixed list size and SetFixedSize make the dialog keep the size of its layout, so it
    // cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The Create handler is connected through Guarded rather than directly.
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TCreateCollectionForm::Button1Click));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // The list is filled before focus goes to the name field.
    FormCreate();
    Edit1->setFocus();
}

void TCreateCollectionForm::FormCreate()
{
    ListBox1->clear();
    try {
        // On a store error the message is shown, the list stays empty and the dialog still opens.
        ListBox1->addItems(CollectionNames::load(*DataModule1));
    } catch (const StoreError &e) {
        ShowMessage(MessageKind::Error, e.text());
    }
}

void TCreateCollectionForm::addToList(const QString &name)
{
    QStringList names;
    for (int row = 0; row < ListBox1->count(); ++row)
        names.append(ListBox1->item(row)->text());
    // The new name is inserted at the index that CollectionNames::insertionIndex gives for the
    // names currently shown.
    ListBox1->insertItem(CollectionNames::insertionIndex(names, name), name);
}

void TCreateCollectionForm::Button1Click()
{
    const QString typed = Edit1->text();
    // Only a completely empty text is stopped here; a name of blanks goes on to the creator.
    if (typed.isEmpty()) {
        ShowMessage(MessageKind::Information, QStringLiteral("You must enter a Collection name!"));
        Edit1->setFocus();
        return;
    }
    Edit1->setText(StripSingleQuotes(typed));

    QString basedOn;
    // With Default checked, basedOn stays empty.
    if (RadioButton2->isChecked()) {
        const QList<QListWidgetItem *> selected = ListBox1->selectedItems();
        if (selected.isEmpty()) {
            ShowMessage(MessageKind::Information, QStringLiteral("You must select a Collection from the list!"));
            return;
        }
        basedOn = selected.first()->text();
    }

    CreateResult result;
    {
        // The busy cursor lasts only for the create call, so it is gone before any message box
        // appears.
        BusyCursor busy;
        result = CollectionCreator::create(*DataModule1, typed, basedOn);
    }
    // On failure the typed name stays in the field so it can be corrected.
    if (!result.ok) {
        ShowMessage(MessageKind::Error, result.error);
        Edit1->setFocus();
        return;
    }
    // result.name, not the typed text, goes into the list, the selector and the status line.
    addToList(result.name);
    AddCollectionToSelector(result.name);
    ShowStatus(QStringLiteral("Added new Collection category for ") + result.name);
    // The field is cleared and the dialog stays open for the next collection.
    Edit1->clear();
    Edit1->setFocus();
}

void TCreateCollectionForm::FormClose()
{
    ClearStatus();
}

void TCreateCollectionForm::done(int result)
{
    // Accept, reject, Close and Escape all end in done(), so the status line is cleared on every
    // way of closing.
    FormClose();
    QDialog::done(result);
}
