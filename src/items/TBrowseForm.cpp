// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/TBrowseForm.h"

#include "collections/CollectionFilter.h"
#include "items/BrowseModel.h"
#include "items/BrowseRowReader.h"
#include "items/GridColumnWidths.h"
#include "items/TAddEditForm.h"
#include "store/FieldLayout.h"
#include "store/Money.h"
#include "store/PageCacheScope.h"
#include "store/StoreError.h"
#include "store/TDataModule1.h"
#include "widgets/BusyCursor.h"
#include "widgets/HandlerGuard.h"
#include "widgets/HelpContext.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowPlacement.h"

#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>

namespace {

// One handler in a function-local static is shared by every browse window; the button's visibility
// is read in createControls, so set it before the window is built.
TBrowseForm::QuickReportHandler &quickReportHandler()
{
    static TBrowseForm::QuickReportHandler handler;
    return handler;
}

constexpr int Margin = 8;
constexpr int GridWidth = 705;
constexpr int GridHeight = 353;
// A full slice holds 4000 rows; a shorter one ends the measuring.
constexpr int MeasuredPerSlice = 4000;  // rows measured for the column widths between two events

Table &items()
{
    return *DataModule1->CollectionsTable;
}

QStringList fieldLabels()
{
    QStringList labels;
    for (const FieldLayoutEntry &entry : FieldLayout)
        labels.append(entry.Label);
    return labels;
}

} // namespace

TBrowseForm::TBrowseForm(QWidget *parent, const QString &filterExpression, const QString &collectionName)
    : QDialog(parent)
    , m_collection(collectionName)
    , m_model(new BrowseModel(this))
    , m_measureTimer(new QTimer(this))
{
    // A single-shot 0 ms timer runs each further slice once pending events have run;
    // measureColumns starts it again while rows remain.
    m_measureTimer->setSingleShot(true);
    m_measureTimer->setInterval(0);
    connect(m_measureTimer, &QTimer::timeout, this, [this] {
        // A slice that cannot be read ends the measuring; the columns keep the widths found.
        try {
            measureColumns();
        } catch (const StoreError &e) {
            // Setting m_measuredAll makes any later measureColumns return at once.
            m_measuredAll = true;
            qWarning("The browse grid stopped measuring its columns: %s", qPrintable(e.text()));
        }
    });
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    setFont(font);
    setFixedSize(ClientWidth, ClientHeight);
    setSizeGripEnabled(false);
    setStatusTip(QStringLiteral("Browse through items in a collection"));
    setHelpContext(this, 3001);
    createControls();
    // Text widths are measured in the grid's own font.
    m_widths = std::make_unique<GridColumnWidths>(StringGrid1->font());

    BusyCursor wait;
    // When opening fails the guard gives the table back as the half-made window goes.
    m_items.emplace(items());
    openItems(filterExpression);
    setCaption();
    LoadGridLayout();
    // Rows come from the filter the table actually uses, which is the collection's own filter when
    // no expression was given.
    fillRows(items().filter());
}

TBrowseForm::~TBrowseForm()
{
    // A window freed without being closed still gives the item table back, while there is one.
    if (m_items && !DataModule1)
        m_items->release();
}

TAddEditForm *TBrowseForm::itemForm() const
{
    return m_itemForm;
}

void TBrowseForm::createControls()
{
    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(Margin, Margin, GridWidth, GridHeight);
    StringGrid1->setModel(m_model);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setShowGrid(true);
    StringGrid1->setWordWrap(false);
    StringGrid1->setTextElideMode(Qt::ElideNone);
    StringGrid1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(RowHeight);
    QHeaderView *header = StringGrid1->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setHighlightSections(false);
    header->setMinimumSectionSize(1);
    header->setTextElideMode(Qt::ElideNone);
    // The key column is hidden here and given width 0 in LoadGridLayout.
    StringGrid1->setColumnHidden(BrowseModel::KeyColumn, true);
    // Both viewports are filtered so that a right-button release on a cell or a heading can sort.
    StringGrid1->viewport()->installEventFilter(this);
    header->viewport()->installEventFilter(this);
    connect(StringGrid1, &QAbstractItemView::doubleClicked, this, Guarded(this, &TBrowseForm::StringGrid1DblClick));

    // Padding is the larger of the cell and heading margins plus 1: with a focus-frame margin of 1
    // and a header margin of 4, cellMargin is 4, headingMargin 8 and the padding 9.
    const int cellMargin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, StringGrid1) + 1);
    const int headingMargin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    m_padding = std::max(cellMargin, headingMargin) + 1;

    GroupBox1 = new QGroupBox(QStringLiteral(" Right click on column heading sorts "), this);
    GroupBox1->setGeometry(Margin, Margin + GridHeight + 4, 290, 45);
    RadioButton1 = new QRadioButton(QStringLiteral("&Ascending"), GroupBox1);
    RadioButton1->setGeometry(12, 20, 110, 18);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("&Descending"), GroupBox1);
    RadioButton2->setGeometry(150, 20, 110, 18);

    Button1 = new QPushButton(QStringLiteral("Close"), this);
    Button1->setAutoDefault(false);
    Button1->setGeometry(ClientWidth - Margin - 75, ClientHeight - Margin - 25, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

    QuickReportBtn = new QPushButton(QStringLiteral("&Quick Report..."), this);
    QuickReportBtn->setAutoDefault(false);
    // Sits 8 pixels left of Close, on the same row.
    QuickReportBtn->setGeometry(ClientWidth - Margin - 75 - 8 - 110, ClientHeight - Margin - 25, 110, 25);
    QuickReportBtn->setToolTip(QStringLiteral("Design a report of this collection's columns"));
    // Visible only when a quick-report handler was set before the window was built.
    QuickReportBtn->setVisible(bool(quickReportHandler()));
    connect(QuickReportBtn, &QPushButton::clicked, this, Guarded(this, &TBrowseForm::QuickReportBtnClick));
}

void TBrowseForm::setQuickReportHandler(QuickReportHandler handler)
{
    quickReportHandler() = std::move(handler);
}

void TBrowseForm::QuickReportBtnClick()
{
    if (quickReportHandler())
        quickReportHandler()(this, m_collection);
}

void TBrowseForm::openItems(const QString &filterExpression)
{
    Table &t = items();
    // Saves and deletes on the item table call back here, so the grid's rows follow changes made
    // in the item form.
    t.setAfterPost([this] { afterPost(); });
    t.setAfterDelete([this] { afterDelete(); });
    // The Name index gives the keys in name order, which fillRows uses as the grid's rows.
    t.setIndexName(QStringLiteral("Name"));
    // An explicit filter expression wins; otherwise the collection's own filter is used.
    t.setFilter(filterExpression.isEmpty() ? CollectionFilter::of(m_collection) : filterExpression);
    t.setFiltered(true);
    t.open();
}

void TBrowseForm::setCaption()
{
    // The item count is the table's record count under the filter set in openItems.
    setWindowTitle(QStringLiteral("Browse %1 Collection (%2 Items)").arg(m_collection).arg(items().recordCount()));
}

void TBrowseForm::LoadGridLayout()
{
    // m_order maps each field number to its grid column.
    m_order = GridColumnOrder::read(*DataModule1->GridTable, m_collection);
    QStringList headings(BrowseModel::ColumnCount);
    // Each field's label goes to its column; the key column keeps an empty heading.
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
        headings[m_order.column(n)] = FieldLayout[n].Label;
    m_model->setHeadings(headings);
    StringGrid1->setColumnWidth(BrowseModel::KeyColumn, 0);
    for (int c = 1; c < BrowseModel::ColumnCount; ++c)
        StringGrid1->setColumnWidth(c, m_widths->textWidth(headings[c], true) + m_padding);
}

void TBrowseForm::fillRows(const QString &filter)
{
    m_reader = std::make_shared<BrowseRowReader>(DataModule1->database(), filter, m_order, Money::currencyLocale());
    // The item table has just read the keys under the same filter, in name order.
    const QVector<qint64> keys = items().keys();
    // The reader is told the row count from the keys the table read.
    m_reader->setRowCount(keys.size());
    m_model->setSource(m_reader, keys);
    std::array<bool, BrowseModel::ColumnCount> capitals;
    for (int c = 0; c < BrowseModel::ColumnCount; ++c) {
        const int field = m_order.fieldInColumn(c);
        // Money columns get false; every other column, including one with no field, gets true, the
        // same flag FillRow passes to textWidth.
        capitals[c] = field < 0 || FieldCatalogue::entryKind(field) != FieldCatalogue::EntryKind::Money;
    }
    m_widths->start(capitals);
    // Starting at -1 makes the first slice ask for the rows after key -1.
    m_measuredUpTo = -1;
    m_measuredAll = false;
    measureColumns(); // the first slice now, the rest between events
}

void TBrowseForm::measureColumns()
{
    // Does nothing once every row is measured, or when there is no reader.
    if (m_measuredAll || !m_reader)
        return;
    QVector<BrowseRow> rows;
    {
        // A pass over every row would otherwise fill the connection's whole page cache.
        const PageCacheScope cache(DataModule1->database(), PageCacheScope::OnePassKiB);
        rows = m_reader->rowsAfter(m_measuredUpTo, MeasuredPerSlice);
    }
    m_widths->measure(rows);
    // The last measured row's key is where the next slice resumes; an empty slice leaves it as it
    // was.
    if (!rows.isEmpty())
        m_measuredUpTo = rows.last().key();
    QStringList headings;
    for (int c = 0; c < BrowseModel::ColumnCount; ++c)
        headings.append(m_model->heading(c));
    // Widths are taken over all rows measured so far, with the headings included.
    const std::array<int, BrowseModel::ColumnCount> widths = m_widths->widths(headings);
    for (int c = 1; c < BrowseModel::ColumnCount; ++c)
        widenColumn(c, widths[c]);
    // 4000 rows make a full slice and another pass; 3999 or fewer end it, so 8000 rows take three
    // slices, the last one empty.
    m_measuredAll = rows.size() < MeasuredPerSlice;
    if (!m_measuredAll)
        m_measureTimer->start();
}

void TBrowseForm::widenColumn(int column, int textWidth)
{
    // Columns only widen: at width 60 with padding 9, a text of 50 needs 59 and leaves 60, while a
    // text of 55 needs 64 and sets it.
    if (StringGrid1->columnWidth(column) < textWidth + m_padding)
        StringGrid1->setColumnWidth(column, textWidth + m_padding);
}

void TBrowseForm::FillRow(int row)
{
    // Reads the item table's current row, which after a save is the row just written.
    m_model->setRow(row, m_reader->read(items()));
    for (int c = 1; c < BrowseModel::ColumnCount; ++c) {
        const int field = m_order.fieldInColumn(c);
        const bool money = field >= 0 && FieldCatalogue::entryKind(field) == FieldCatalogue::EntryKind::Money;
        // The row's new texts may widen their columns, just as measuring does.
        widenColumn(c, m_widths->textWidth(m_model->text(row, c), !money));
    }
}

void TBrowseForm::afterPost()
{
    const qint64 key = items().currentKey();
    // m_formKey follows the item the form is on, so afterDelete knows which row to drop.
    m_formKey = key;
    int row = m_model->rowOfKey(key);
    if (row < 0) {
        // An item added from the item form (saving on an empty table starts a new row).
        row = m_model->rowCount();
        // The new row starts with empty cells, which FillRow then fills.
        m_model->appendRow(BrowseRow(key, BrowseRow::Cells{}));
    }
    FillRow(row);
}

void TBrowseForm::afterDelete()
{
    const int row = m_model->rowOfKey(m_formKey);
    if (row >= 0)
        m_model->removeRows(row, 1);
    // After the delete the table's current row is taken as the form's item.
    m_formKey = items().currentKey();
}

void TBrowseForm::StringGrid1DblClick()
{
    // Only one item form is open at a time.
    if (m_itemForm && m_itemForm->isVisible())
        return;
    const QModelIndex current = StringGrid1->currentIndex();
    if (!current.isValid())
        return; // no item rows: nothing to open
    const qint64 key = m_model->key(current.row());
    // The key is looked up in the filtered table; an item edited so that it no longer matches the
    // filter is not found.
    if (!items().gotoKey(key)) {
        ShowMessage(MessageKind::Information, QStringLiteral("This item no longer matches the items browsed here."));
        return;
    }
    m_formKey = key;
    auto *form = new TAddEditForm(this, m_collection, ItemFormMode::EditOne);
    // The form is freed when it closes; the browse window keeps only a pointer to it.
    form->setAttribute(Qt::WA_DeleteOnClose);
    // The caption is set again when the form finishes, since saves and deletes change the item
    // count.
    connect(form, &QDialog::finished, this, [this] { setCaption(); });
    m_itemForm = form;
    // open() shows the form window-modal and returns at once.
    form->open();
}

void TBrowseForm::StringGrid1MouseUp(const QPoint &position)
{
    int column = -1;
    QHeaderView *header = StringGrid1->horizontalHeader();
    // The grid-relative point is mapped into both viewports to find which one it falls in.
    const QPoint inHeading = header->viewport()->mapFrom(StringGrid1, position);
    const QPoint inCells = StringGrid1->viewport()->mapFrom(StringGrid1, position);
    // A heading gives its column; a cell counts only on a real row, so blank space below the last
    // row gives -1.
    if (header->isVisible() && header->viewport()->rect().contains(inHeading))
        column = header->logicalIndexAt(inHeading.x());
    else if (StringGrid1->viewport()->rect().contains(inCells) && StringGrid1->rowAt(inCells.y()) >= 0)
        column = StringGrid1->columnAt(inCells.x());
    // A click outside the headings and rows (-1), or on the key column, sorts nothing.
    if (column <= BrowseModel::KeyColumn) {
        ShowMessage(MessageKind::Error, QString::fromLatin1(FixedColumnMessage));
        return;
    }
    sortByColumn(column);
}

void TBrowseForm::sortByColumn(int column)
{
    BusyCursor wait;
    // Repaints are held off during the sort and turned back on after it.
    StringGrid1->setUpdatesEnabled(false);
    // Rows the source cannot order are reported; the grid keeps its order.
    RunGuarded([&] { m_model->sort(column, RadioButton1->isChecked() ? Qt::AscendingOrder : Qt::DescendingOrder); });
    StringGrid1->setUpdatesEnabled(true);
}

void TBrowseForm::SaveGridLayout()
{
    QStringList headings;
    const QHeaderView *header = StringGrid1->horizontalHeader();
    // Walks the visual order, so the saved order is the one the user dragged the columns into.
    for (int visual = 0; visual < BrowseModel::ColumnCount; ++visual) {
        const int column = header->logicalIndex(visual);
        if (column != BrowseModel::KeyColumn)
            headings.append(m_model->heading(column));
    }
    // The order is rebuilt by matching the headings, in visual order, to the field labels.
    m_order = GridColumnOrder::fromHeadings(headings, fieldLabels());
    m_order.write(*DataModule1->GridTable, m_collection);
}

void TBrowseForm::FormCloseQuery()
{
    // The item table is given back before the column order is written.
    m_items.reset();
    SaveGridLayout();
}

void TBrowseForm::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        // Stopping the timer means no slice is measured after the window closes.
        m_measureTimer->stop();
        // The item form is closed first, so its own clean-up runs while the browse window still
        // holds the table.
        if (m_itemForm)
            m_itemForm->reject();
        // A column order that cannot be saved is reported; the window still closes.
        RunGuarded([this] { FormCloseQuery(); });
    }
    QDialog::done(result);
}

void TBrowseForm::FormActivate()
{
    if (m_activated)
        return;
    m_activated = true;
    // Moves the window 25 pixels down, once, after it was centred on the first show.
    move(x(), y() + 25);
}

void TBrowseForm::showEvent(QShowEvent *event)
{
    if (!m_shownOnce) {
        m_shownOnce = true;
        CenterOnScreen(this);
    }
    QDialog::showEvent(event);
}

void TBrowseForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

bool TBrowseForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == StringGrid1->viewport() || watched == StringGrid1->horizontalHeader()->viewport())) {
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            // The point is mapped into the grid's coordinates, which StringGrid1MouseUp maps back
            // to whichever viewport holds it.
            StringGrid1MouseUp(static_cast<QWidget *>(watched)->mapTo(StringGrid1, mouse->position().toPoint()));
            // Returning true consumes the right-button release, so the view does not act on it as
            // well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
