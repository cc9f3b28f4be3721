// SPDX-License-Identifier: GPL-3.0-or-later
#include "collections/TDeleteCollectionForm.h"

#include "collections/CollectionDeleter.h"
#include "common/CollectionNames.h"
#include "common/SelectorSink.h"
#include "store/StoreError.h"
#include "store/TDataModule1.h"
#include "widgets/BusyCursor.h"
#include "widgets/HandlerGuard.h"
#include "widgets/HelpContext.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowPlacement.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// This character is set in the vertical header of the current row to mark it.
const QString RowIndicator = QStringLiteral("\u25B6");
}

// The second parameter is unnamed and unused.
TDeleteCollectionForm::TDeleteCollectionForm(QWidget *parent, const QString &)
    : QDialog(parent)
    , Label1(new QLabel(QStringLiteral("Select Collection"), this))
    , DBGrid1(new QTableWidget(0, 1, this))
    , Button1(new QPushButton(QStringLiteral("Delete"), this))
    , Button2(new QPushButton(QStringLiteral("Close"), this))
{
    CenterOnFirstShow(this);
    setWindowTitle(QStringLiteral("Delete Collection"));
    setStatusTip(QStringLiteral("Delete an existing collection"));
    setHelpContext(this, 5008);
    Label1->setBuddy(DBGrid1);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("CollectionName")});
    // With no edit triggers and single whole-row selection, the grid is used only to choose a
    // collection.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setShowGrid(true);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // The vertical header has a fixed section mode and stays at least 18 pixels wide, even though
    // its items are empty except on the current row.
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->setMinimumWidth(18);
    DBGrid1->setFixedSize(280, 220);
    Button2->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(DBGrid1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TDeleteCollectionForm::Button1Click));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Each change of current cell moves the marker to the new row.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, &TDeleteCollectionForm::markCurrentRow);
    FormCreate();
}

void TDeleteCollectionForm::FormCreate()
{
    // The first fill stands on row 0.
    fillGrid(0);
}

void TDeleteCollectionForm::fillGrid(int currentRow)
{
    QStringList names;
    try {
        // If loading fails the message is shown and names stays empty, so the grid ends up with no
        // rows.
        names = CollectionNames::load(*DataModule1);
    } catch (const StoreError &e) {
        ShowMessage(MessageKind::Error, e.text());
    }

    // Setting the row count to 0 first drops every old item before the new rows are created.
    DBGrid1->setRowCount(0);
    DBGrid1->setRowCount(int(names.size()));
    for (int row = 0; row < names.size(); ++row) {
        DBGrid1->setItem(row, 0, new QTableWidgetItem(names[row]));
        // Every row gets an empty header item, because markCurrentRow only sets text on items that
        // exist.
        DBGrid1->setVerticalHeaderItem(row, new QTableWidgetItem(QString()));
    }
    if (!names.isEmpty())
        DBGrid1->setCurrentCell(std::min(currentRow, int(names.size()) - 1), 0);
    // The marker is also set directly, independent of whether setCurrentCell emitted a change.
    markCurrentRow();
}

void TDeleteCollectionForm::markCurrentRow()
{
    // Every row's header is rewritten: the marker on the current row, empty text on all others.
    // Rows without a header item are skipped.
    for (int row = 0; row < DBGrid1->rowCount(); ++row)
        if (QTableWidgetItem *header = DBGrid1->verticalHeaderItem(row))
            header->setText(row == DBGrid1->currentRow() ? RowIndicator : QString());
}

QString TDeleteCollectionForm::currentCollection() const
{
    // With no current row, currentRow() is -1, item() returns null and the result is empty.
    const QTableWidgetItem *item = DBGrid1->item(DBGrid1->currentRow(), 0);
    return item ? item->text() : QString();
}

void TDeleteCollectionForm::Button1Click()
{
    const QString name = currentCollection();
    // An empty grid makes Delete do nothing.
    if (name.isEmpty())
        return;
    DeleteResult result;
    {
        BusyCursor busy;
        // The busy cursor lasts only for the delete call, so it is gone before any message.
        result = CollectionDeleter::remove(*DataModule1, name);
    }
    switch (result.outcome) {
    // For HasItems and Failed only the message is shown; the grid and the selector stay as they
    // were.
    case DeleteResult::Outcome::HasItems:
        ShowMessage(MessageKind::Warning, result.message);
        return;
    case DeleteResult::Outcome::Failed:
        ShowMessage(MessageKind::Error, result.message);
        return;
    case DeleteResult::Outcome::Deleted:
        break;
    }
    // The selector loses the name only after an actual delete.
    RemoveCollectionFromSelector(name);
    // The grid moves to the row that followed the deleted one.
    fillGrid(DBGrid1->currentRow());
}

bool TDeleteCollectionForm::FormCloseQuery()
{
    // This always returns true, so done() always closes.
    return true;
}

void TDeleteCollectionForm::done(int result)
{
    if (FormCloseQuery())
        QDialog::done(result);
}
