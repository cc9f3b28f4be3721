// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/TExporterForm.h"

#include "common/OutputGuard.h"
#include "common/StatusSink.h"
#include "exchange/FieldListPair.h"
#include "exchange/ItemExporter.h"
#include "store/StoreError.h"
#include "store/TDataModule1.h"
#include "widgets/BusyCursor.h"
#include "widgets/FileDialogs.h"
#include "widgets/HandlerGuard.h"
#include "widgets/HelpContext.h"
#include "widgets/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

TExporterForm::TExporterForm(QWidget *parent, const QString &collectionName)
    : QDialog(parent)
    , Label1(new QLabel(QStringLiteral("Available fields"), this))
    , ListBox1(new QListWidget(this))
    , Label2(new QLabel(QStringLiteral("Fields to export"), this))
    , ListBox2(new QListWidget(this))
    , Button1(new QPushButton(QStringLiteral(">>"), this))
    , Button2(new QPushButton(QStringLiteral("<<"), this))
    , SpeedButton1(new QToolButton(this))
    , SpeedButton2(new QToolButton(this))
    , Label3(new QLabel(QStringLiteral("&Filename"), this))
    , Edit1(new QLineEdit(this))
    , SpeedButton3(new QToolButton(this))
    , Button3(new QPushButton(QStringLiteral("Export"), this))
    , Button4(new QPushButton(QStringLiteral("Close"), this))
    , m_collection(collectionName)
    , m_catalogue(QStringList(), EntryCatalogue::Use::Export)
    , m_lists(new FieldListPair(ListBox1, ListBox2, this))
{
    // With a collection named Books, the title reads "Export Data From Books Collection".
    setWindowTitle(QStringLiteral("Export Data From ") + collectionName + QStringLiteral(" Collection"));
    setStatusTip(QStringLiteral("Export Collection"));
    setHelpContext(this, 6002);

    Label1->setBuddy(ListBox1);
    Label2->setBuddy(ListBox2);
    // The ampersand in "&Filename" makes Alt+F a shortcut, and the buddy sends that focus to the
    // read-only file field.
    Label3->setBuddy(Edit1);
    SpeedButton1->setArrowType(Qt::UpArrow);
    SpeedButton1->setToolTip(QStringLiteral("Move the selected field up"));
    SpeedButton2->setArrowType(Qt::DownArrow);
    SpeedButton2->setToolTip(QStringLiteral("Move the selected field down"));
    SpeedButton3->setText(QStringLiteral("..."));
    SpeedButton3->setToolTip(QStringLiteral("Choose the file to write"));
    // The file is chosen with the browse button; what is typed here would change nothing.
    Edit1->setReadOnly(true);
    // Export stays disabled until SpeedButton3Click accepts a file; Button3Click also returns at
    // once on an empty target.
    Button3->setEnabled(false);
    // Without auto-default a focused push button does not take the Enter key, so pressing Enter
    // neither starts an export nor moves fields.
    for (QPushButton *button : {Button1, Button2, Button3, Button4})
        button->setAutoDefault(false);
    ListBox1->setMinimumSize(180, 260);
    ListBox2->setMinimumSize(180, 260);

    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(Button1);
    moves->addWidget(Button2);
    moves->addStretch();
    auto *order = new QVBoxLayout;
    order->addStretch();
    order->addWidget(SpeedButton1);
    order->addWidget(SpeedButton2);
    order->addStretch();
    // Column 1 holds the >> and << buttons between the two lists, and column 3 the arrows that
    // reorder the chosen fields.
    auto *lists = new QGridLayout;
    lists->addWidget(Label1, 0, 0);
    lists->addWidget(Label2, 0, 2);
    lists->addWidget(ListBox1, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(ListBox2, 1, 2);
    lists->addLayout(order, 1, 3);
    auto *file = new QHBoxLayout;
    file->addWidget(Label3);
    // Stretch factor 1 gives the file field all the width that the label and the browse button
    // leave.
    file->addWidget(Edit1, 1);
    file->addWidget(SpeedButton3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button3);
    buttons->addWidget(Button4);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(file);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TExporterForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TExporterForm::Button2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TExporterForm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TExporterForm::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TExporterForm::SpeedButton3Click);
    connect(Button3, &QPushButton::clicked, this, Guarded(this, &TExporterForm::Button3Click));
    // Close goes through reject() to done(), which refuses while an export runs.
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    // Called last, once the lists that m_lists works on exist and are laid out.
    FormCreate();
}

TExporterForm::~TExporterForm() = default;

void TExporterForm::FormCreate()
{
    try {
        // When loading throws, the message is shown and m_catalogue keeps the catalogue built from
        // an empty label list in the constructor's list, and the line below still fills the lists
        // from it.
        m_catalogue = EntryCatalogue::load(*DataModule1, m_collection, EntryCatalogue::Use::Export);
    } catch (const StoreError &e) {
        ShowMessage(MessageKind::Error, e.text());
    }
    m_lists->fill(m_catalogue.entries(), {m_catalogue.nameLabel()});
}

void TExporterForm::Button1Click()
{
    m_lists->choose();
}

void TExporterForm::Button2Click()
{
    m_lists->giveBack();
}

void TExporterForm::SpeedButton1Click()
{
    m_lists->moveUp();
}

void TExporterForm::SpeedButton2Click()
{
    m_lists->moveDown();
}

bool TExporterForm::ListBoxDragOver(QObject *, QObject *source)
{
    // The list dragged onto is not looked at; only the source decides.
    return FieldListPair::acceptsDrag(source);
}

void TExporterForm::ListBoxDragDrop(QObject *, QObject *source)
{
    m_lists->drop(source);
}

void TExporterForm::SpeedButton3Click()
{
    const QString chosen = ChooseSaveFile(this, QStringLiteral("Export To"), QFileInfo(m_target).absolutePath(),
                                          QStringLiteral("Comma Separated Files (*.csv)|*.csv"), QStringLiteral("csv"));
    if (chosen.isEmpty())
        return;
    // A refused path leaves the earlier target, the file field and the Export button as they were.
    const QString refusal = OutputGuard(DataModule1->databasePath()).refusal(chosen);
    if (!refusal.isEmpty()) {
        ShowMessage(MessageKind::Error, refusal);
        return;
    }
    // Overwriting is confirmed here, when the file is chosen; Button3Click writes over it without
    // asking again.
    if (QFileInfo::exists(chosen)) {
        const QString path = QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath());
        if (ShowMessage(MessageKind::Confirmation, path + QStringLiteral(" already exists.  Overwrite?"),
                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    // Only a path that passed every check above replaces the target and enables Export.
    m_target = chosen;
    Edit1->setText(QDir::toNativeSeparators(chosen));
    Button3->setEnabled(true);
}

void TExporterForm::Button3Click()
{
    // m_exporting makes a second click, or any other call while a file is being written, return
    // without effect.
    if (m_exporting || m_target.isEmpty())
        return;
    m_exporting = true;
    Button3->setEnabled(false);
    // The guard turns the flag off and enables Export again on every exit, also when something
    // below throws.
    const auto finished = qScopeGuard([this] {
        m_exporting = false;
        Button3->setEnabled(true);
    });

    QList<ExportColumn> columns;
    // Columns follow the order of ListBox2; each pairs the chosen entry with what the catalogue
    // finds for it.
    for (const QString &entry : m_lists->chosenEntries())
        columns.append({entry, m_catalogue.find(entry)});

    ExportResult result;
    {
        // The inner scope drops the busy cursor and the exporter before the message box opens, so
        // the outcome is read under a normal cursor.
        BusyCursor busy;
        ItemExporter exporter(*DataModule1, m_collection);
        exporter.setColumns(columns);
        result = exporter.writeFile(m_target);
    }
    if (result.ok)
        ShowMessage(MessageKind::Information, QStringLiteral("Export complete!"));
    else
        ShowMessage(MessageKind::Error, result.error);
    // The status line is cleared whatever the outcome, after the message.
    ClearStatus();
}

void TExporterForm::done(int result)
{
    // Escape, the Close button and closing the window all end here through reject(); while an
    // export runs the dialog stays open.
    if (m_exporting)
        return;
    ClearStatus();
    QDialog::done(result);
}
