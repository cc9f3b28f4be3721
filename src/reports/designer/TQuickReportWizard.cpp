// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/designer/TQuickReportWizard.h"

#include "reports/custom/CustomReportRun.h"
#include "reports/custom/QuickReport.h"
#include "reports/custom/ReportStore.h"
#include "reports/custom/StarterReports.h"
#include "reports/designer/TReportDesignerForm.h"
#include "common/GridColumnOrder.h"
#include "store/StoreError.h"
#include "store/TDataModule1.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// ColumnList->count() already includes the item just created, so rows 0 to 5 pass the test and at
// most six columns start chosen.
constexpr int FirstChosen = 6;
} // namespace

TQuickReportWizard::TQuickReportWizard(const DataDictionary &dictionary, const QStringList &visibleColumns,
                                       const QString &collectionName, QWidget *parent)
    : QDialog(parent), m_dictionary(dictionary), m_collection(collectionName)
{
    setWindowTitle(QStringLiteral("Quick Report"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // The default name is cut to the store's maximum length, e.g. a long collection name plus "
    // List" is shortened to fit.
    NameEdit = new QLineEdit(QStringLiteral("%1 List").arg(collectionName).left(ReportStore::MaxNameLength));
    ColumnList = new QListWidget;
    UpBtn = new QPushButton(QStringLiteral("Move &Up"));
    DownBtn = new QPushButton(QStringLiteral("Move &Down"));
    GroupBox = new QComboBox;
    GroupPageCheck = new QCheckBox(QStringLiteral("Each group on a ne&w page"));
    GroupPageCheck->setEnabled(false);
    TotalsCheck = new QCheckBox(QStringLiteral("&Totals of the money columns"));
    TotalsCheck->setChecked(true);
    SortBox = new QComboBox;
    DescendingCheck = new QCheckBox(QStringLiteral("D&escending"));
    OnlyCollectionCheck = new QCheckBox(QStringLiteral("&Only the items of %1").arg(collectionName));
    // Without a collection there is nothing to restrict to, so the box starts off and cannot be
    // turned on.
    OnlyCollectionCheck->setChecked(!collectionName.isEmpty());
    OnlyCollectionCheck->setEnabled(!collectionName.isEmpty());

    // The grid's visible columns first, in its order and chosen; then the others, not chosen.
    QStringList order;
    // A visible column absent from the dictionary or not selectable is dropped; the dictionary's
    // spelling is kept so the later case-insensitive checks match.
    for (const QString &column : visibleColumns)
        if (const DictionaryField *f = m_dictionary.byColumn(column); f && f->selectable)
            order.append(f->column);
    // Fields not already listed are appended in dictionary order, so each selectable field appears
    // once.
    for (const DictionaryField &f : m_dictionary.selectableFields())
        if (!order.contains(f.column, Qt::CaseInsensitive))
            order.append(f.column);
    for (const QString &column : order) {
        const DictionaryField *f = m_dictionary.byColumn(column);
        auto *item = new QListWidgetItem(f->alias, ColumnList);
        item->setData(Qt::UserRole, f->column);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The first of the visible columns are chosen, as many as a page shows well.
        const bool chosen = visibleColumns.contains(column, Qt::CaseInsensitive) && ColumnList->count() <= FirstChosen;
        item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    }
    ColumnList->setCurrentRow(0);

    // An empty string as item data stands for no grouping and no sort, which choices() tests for.
    GroupBox->addItem(QStringLiteral("(none)"), QString());
    SortBox->addItem(QStringLiteral("(as stored)"), QString());
    for (const DictionaryField &f : m_dictionary.selectableFields()) {
        if (!f.sortable)
            continue;
        GroupBox->addItem(f.alias, f.column);
        SortBox->addItem(f.alias, f.column);
    }
    // Starts sorted by the Name column when one is sortable; findData returns -1 otherwise and
    // qMax falls back to "(as stored)".
    SortBox->setCurrentIndex(qMax(0, SortBox->findData(QStringLiteral("Name"))));

    auto *moves = new QVBoxLayout;
    moves->addWidget(UpBtn);
    moves->addWidget(DownBtn);
    moves->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addWidget(ColumnList);
    columns->addLayout(moves);
    auto *sort = new QHBoxLayout;
    sort->addWidget(SortBox, 1);
    sort->addWidget(DescendingCheck);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Name:"), NameEdit);
    auto *fieldsLabel = new QLabel(QStringLiteral("&Fields:"));
    fieldsLabel->setBuddy(ColumnList);
    form->addRow(fieldsLabel, columns);
    form->addRow(QStringLiteral("&Group by:"), GroupBox);
    form->addRow(QString(), GroupPageCheck);
    form->addRow(QString(), TotalsCheck);
    auto *sortLabel = new QLabel(QStringLiteral("&Sort by:"));
    sortLabel->setBuddy(SortBox);
    form->addRow(sortLabel, sort);
    form->addRow(QString(), OnlyCollectionCheck);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    BlankBtn = buttons->addButton(QStringLiteral("&Blank Report"), QDialogButtonBox::ActionRole);
    BlankBtn->setToolTip(QStringLiteral("Start from an empty page with only the name and the page number"));
    connect(BlankBtn, &QPushButton::clicked, this, &TQuickReportWizard::BlankClick);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(420, 460);

    // Grouping on a new page only means something once a group column is chosen.
    connect(GroupBox, &QComboBox::currentIndexChanged, this,
            [this] { GroupPageCheck->setEnabled(!GroupBox->currentData().toString().isEmpty()); });
    connect(UpBtn, &QPushButton::clicked, this, [this] { MoveClick(-1); });
    connect(DownBtn, &QPushButton::clicked, this, [this] { MoveClick(1); });
    connect(buttons, &QDialogButtonBox::accepted, this, &TQuickReportWizard::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TQuickReportWizard::reject);
}

void TQuickReportWizard::MoveClick(int step)
{
    const int row = ColumnList->currentRow();
    const int to = row + step;
    // Nothing happens with no current row or when the item is already at the top or bottom.
    if (row < 0 || to < 0 || to >= ColumnList->count())
        return;
    // The same item is taken out and put back, so its check state and stored column travel with
    // it.
    QListWidgetItem *item = ColumnList->takeItem(row);
    ColumnList->insertItem(to, item);
    ColumnList->setCurrentRow(to);
}

QuickReportChoices TQuickReportWizard::choices() const
{
    QuickReportChoices choices;
    choices.name = NameEdit->text();
    // Checked columns are collected in list order, which is the order the user arranged.
    for (int i = 0; i < ColumnList->count(); ++i)
        if (ColumnList->item(i)->checkState() == Qt::Checked)
            choices.columns.append(ColumnList->item(i)->data(Qt::UserRole).toString());
    choices.groupColumn = GroupBox->currentData().toString();
    // The new-page option counts only while grouping is chosen, even if the box was left checked.
    choices.groupOnNewPage = !choices.groupColumn.isEmpty() && GroupPageCheck->isChecked();
    choices.moneyTotals = TotalsCheck->isChecked();
    // Grouped by the column it is sorted by: the groups already come in its order.
    if (const QString sort = SortBox->currentData().toString();
        !sort.isEmpty() && sort.compare(choices.groupColumn, Qt::CaseInsensitive) != 0)
        choices.sortKeys.append({sort, DescendingCheck->isChecked()});
    if (OnlyCollectionCheck->isChecked())
        choices.collection = m_collection;
    // Without a sampler no widths are measured and the widest values stay unset.
    if (m_sampler)
        choices.widest = m_sampler(choices.columns, choices.collection);
    return choices;
}

void TQuickReportWizard::BlankClick()
{
    QString error;
    ReportLayout built;
    // On failure the message is shown and the dialog stays open with the user's choices.
    if (!QuickReport::blank(m_dictionary, choices(), &built, &error)) {
        ShowMessage(MessageKind::Error, error);
        return;
    }
    m_layout = built;
    // The base accept is called directly so the overridden accept below, which builds a full
    // report, is not run.
    QDialog::accept();
}

void TQuickReportWizard::accept()
{
    QString error;
    ReportLayout built;
    // The dialog closes only after a layout was built; otherwise the error is shown and the user
    // can change the choices.
    if (!QuickReport::build(m_dictionary, choices(), &built, &error)) {
        ShowMessage(MessageKind::Error, error);
        return;
    }
    m_layout = built;
    QDialog::accept();
}

namespace QuickReportFlow {

namespace {

bool design(QWidget *parent, TDataModule1 &dm, ReportStore &store, const DataDictionary &dictionary,
            const QString &collectionName, const ReportLayout &layout, qint64 folderId, qint64 reportId)
{
    TReportDesignerForm::Context context;
    context.store = &store;
    context.folderId = folderId;
    context.reportId = reportId;
    // A report id of 0 marks the layout as not yet stored.
    context.unsaved = reportId == 0;
    context.dictionary = dictionary;
    context.databasePath = dm.databasePath();
    context.collectionName = collectionName;
    TReportDesignerForm designer(layout, context, parent);
    designer.exec();
    // The designer's id is positive only once the report has been saved, so closing without saving
    // returns false.
    return designer.reportId() > 0;
}

} // namespace

QStringList visibleColumns(TDataModule1 &dm, const QString &collectionName)
{
    try {
        // A store failure while reading the grid's column order is reported as information and the
        // wizard falls back to the default column order.
        return QuickReport::visibleColumns(GridColumnOrder::read(*dm.GridTable, collectionName));
    } catch (const StoreError &e) {
        ShowMessage(MessageKind::Information,
                    QStringLiteral("The columns the browse grid shows for %1 cannot be read (%2); the wizard starts "
                                   "from the default columns.")
                        .arg(collectionName, e.text()));
        return QuickReport::visibleColumns(GridColumnOrder());
    }
}

bool newReport(QWidget *parent, TDataModule1 &dm, const DataDictionary &dictionary, const QString &collectionName,
               qint64 folderId)
{
    TQuickReportWizard wizard(dictionary, visibleColumns(dm, collectionName), collectionName, parent);
    // The sampler holds references to dm and dictionary, which live as long as this function and
    // so outlast the wizard.
    wizard.setSampler([&dm, &dictionary](const QStringList &columns, const QString &collection) {
        return QuickReport::sampleWidest(dm.database(), dictionary, columns, collection);
    });
    if (wizard.exec() != QDialog::Accepted)
        return false;
    // The store is opened only after the wizard is accepted, so cancelling touches nothing.
    ReportStore store(dm, StarterReports::layouts);
    return design(parent, dm, store, dictionary, collectionName, wizard.layout(), folderId, 0);
}

void newReportFor(QWidget *parent, TDataModule1 &dm, const QString &collectionName)
{
    DataDictionary dictionary;
    QString error;
    // The dictionary for the collection is prepared first; if that fails nothing else opens.
    if (!CustomReportRun::prepare(dm, collectionName, &dictionary, &error)) {
        ShowMessage(MessageKind::Error, error);
        return;
    }
    newReport(parent, dm, dictionary, collectionName, ReportStore::TopLevel);
}

bool openReport(QWidget *parent, TDataModule1 &dm, const DataDictionary &dictionary, const QString &collectionName,
                qint64 reportId, qint64 saveTo)
{
    ReportStore store(dm, StarterReports::layouts);
    ReportLayout layout;
    QString error;
    if (!store.load(reportId, &layout, &error)) {
        ShowMessage(MessageKind::Error, error);
        return false;
    }
    // A negative id is loaded but designed as a new unsaved report that saves into the saveTo
    // folder.
    if (reportId < 0)
        return design(parent, dm, store, dictionary, collectionName, layout, saveTo, 0);
    QList<StoredReport> found = store.findByName(layout.name, &error);
    qint64 folder = ReportStore::TopLevel;
    // The stored folder is found by matching the id among reports of the same name; with no match
    // the report is treated as top level.
    for (const StoredReport &r : found)
        if (r.id == reportId)
            folder = r.folderId;
    return design(parent, dm, store, dictionary, collectionName, layout, folder, reportId);
}

} // namespace QuickReportFlow
