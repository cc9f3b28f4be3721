// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/designer/TReportQueryForm.h"

#include "reports/custom/CustomReportRun.h"
#include "reports/custom/ReportQuerySource.h"
#include "store/ReadOnlyConnection.h"
#include "widgets/BusyCursor.h"
#include "widgets/MessageBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data role that carries a field's dictionary column while the item shows its alias. It
// equals Qt::UserRole, the role QComboBox::addItem stores its user data under, so boxColumn can
// read the column back from the boxes columnBox fills.
constexpr int ColumnRole = Qt::UserRole;

// Column indexes of the condition grid's cell widgets, in the order of the headers the constructor
// passes to makeGrid; the sort grid's two cells follow the same scheme.
enum ConditionCell { JoinCell, ColumnCell, OperatorCell, ValueCell };
enum SortCell { SortColumnCell, DirectionCell };

// The operators the operator box offers, in the order listed. Each box entry carries the enum's
// int as data, so reading a row back does not depend on this order.
const QList<QueryCondition::Operator> &operators()
{
    using Op = QueryCondition::Operator;
    static const QList<Op> all = {Op::Equal,   Op::NotEqual,       Op::Less,     Op::LessOrEqual, Op::Greater,
                                  Op::GreaterOrEqual, Op::Contains, Op::BeginsWith, Op::IsEmpty, Op::IsNotEmpty};
    return all;
}

// IsEmpty and IsNotEmpty compare nothing: their rows get a disabled value editor, and collect
// stores an empty value for them even if text was left in the editor.
bool takesValue(QueryCondition::Operator op)
{
    return op != QueryCondition::Operator::IsEmpty && op != QueryCondition::Operator::IsNotEmpty;
}

// A grid with no rows and one column per header, made without a parent so the page layout it is
// added to takes it. Rows are selected one whole row at a time, so currentRow names the single row
// the remove buttons delete.
QTableWidget *makeGrid(const QStringList &headers)
{
    auto *grid = new QTableWidget(0, int(headers.size()));
    grid->setHorizontalHeaderLabels(headers);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

// Gives an empty string when the cell holds no combo box or the box has no current entry, as when
// no field was offered for that grid.
QString boxColumn(QWidget *cell)
{
    auto *box = qobject_cast<QComboBox *>(cell);
    return box ? box->currentData(ColumnRole).toString() : QString();
}

} // namespace

// Builds the Fields, Conditions, Sort, SQL and Data tabs, fills them from the query, then connects
// the controls. m_query keeps a copy of the given query that only accept replaces, so Cancel
// leaves it as it came.
TReportQueryForm::TReportQueryForm(const DataDictionary &dictionary, const ReportQuery &query,
                                   const QString &databasePath, QWidget *parent)
    : QDialog(parent), m_dictionary(dictionary), m_databasePath(databasePath), m_query(query)
{
    setWindowTitle(QStringLiteral("Query - %1").arg(dictionary.tableAlias()));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(560, 380);

    Pages = new QTabWidget(this);

    // Fields
    auto *fieldsPage = new QWidget;
    AvailableList = new QListWidget;
    ChosenList = new QListWidget;
    AddFieldBtn = new QPushButton(QStringLiteral("&Add >"));
    RemoveFieldBtn = new QPushButton(QStringLiteral("< &Remove"));
    FieldUpBtn = new QPushButton(QStringLiteral("Move &Up"));
    FieldDownBtn = new QPushButton(QStringLiteral("Move &Down"));
    FieldsHint = new QLabel;
    FieldsHint->setWordWrap(true);
    auto *fieldButtons = new QVBoxLayout;
    fieldButtons->addStretch();
    for (QPushButton *b : {AddFieldBtn, RemoveFieldBtn, FieldUpBtn, FieldDownBtn})
        fieldButtons->addWidget(b);
    fieldButtons->addStretch();
    auto *available = new QVBoxLayout;
    // Each label's mnemonic takes the focus to its list.
    AvailableLabel = new QLabel(QStringLiteral("A&vailable fields:"));
    AvailableLabel->setBuddy(AvailableList);
    available->addWidget(AvailableLabel);
    available->addWidget(AvailableList);
    auto *chosen = new QVBoxLayout;
    ChosenLabel = new QLabel(QStringLiteral("&Fields of the report:"));
    ChosenLabel->setBuddy(ChosenList);
    chosen->addWidget(ChosenLabel);
    chosen->addWidget(ChosenList);
    auto *lists = new QHBoxLayout;
    lists->addLayout(available);
    lists->addLayout(fieldButtons);
    lists->addLayout(chosen);
    auto *fieldsLayout = new QVBoxLayout(fieldsPage);
    fieldsLayout->addLayout(lists);
    fieldsLayout->addWidget(FieldsHint);
    Pages->addTab(fieldsPage, QStringLiteral("Fields"));

    // Conditions
    auto *conditionsPage = new QWidget;
    ConditionGrid = makeGrid({QStringLiteral("And/Or"), QStringLiteral("Field"), QStringLiteral("Operator"),
                              QStringLiteral("Value")});
    AddConditionBtn = new QPushButton(QStringLiteral("Add &Condition"));
    RemoveConditionBtn = new QPushButton(QStringLiteral("Remove Co&ndition"));
    auto *conditionButtons = new QHBoxLayout;
    conditionButtons->addWidget(AddConditionBtn);
    conditionButtons->addWidget(RemoveConditionBtn);
    conditionButtons->addStretch();
    auto *conditionsLayout = new QVBoxLayout(conditionsPage);
    conditionsLayout->addWidget(ConditionGrid);
    conditionsLayout->addLayout(conditionButtons);
    Pages->addTab(conditionsPage, QStringLiteral("Conditions"));

    // Sort
    auto *sortPage = new QWidget;
    SortGrid = makeGrid({QStringLiteral("Field"), QStringLiteral("Order")});
    AddSortBtn = new QPushButton(QStringLiteral("Add &Sort Field"));
    RemoveSortBtn = new QPushButton(QStringLiteral("Remove Sor&t Field"));
    auto *sortButtons = new QHBoxLayout;
    sortButtons->addWidget(AddSortBtn);
    sortButtons->addWidget(RemoveSortBtn);
    sortButtons->addStretch();
    auto *sortLayout = new QVBoxLayout(sortPage);
    sortLayout->addWidget(SortGrid);
    sortLayout->addLayout(sortButtons);
    Pages->addTab(sortPage, QStringLiteral("Sort"));

    // SQL
    auto *sqlPage = new QWidget;
    SqlEdit = new QPlainTextEdit;
    SqlEdit->setTabChangesFocus(true);
    CheckSqlBtn = new QPushButton(QStringLiteral("C&heck"));
    auto *sqlNote = new QLabel(QStringLiteral("A statement of your own takes the place of the choices on the other "
                                              "pages. It can only read data. Leave it empty to use the choices."));
    sqlNote->setWordWrap(true);
    // The item table's columns beside the statement, by label and name; a double click writes the
    // name in. Only the items can be read, so nothing else is offered.
    SqlColumns = new QTreeWidget;
    SqlColumns->setRootIsDecorated(false);
    SqlColumns->setHeaderLabels({QStringLiteral("Field"), QStringLiteral("Column")});
    // Lists only the selectable fields; activating a row inserts its column name (the second
    // column) at the statement's cursor and returns the focus there.
    for (const DictionaryField &field : m_dictionary.selectableFields())
        new QTreeWidgetItem(SqlColumns, {field.alias, field.column});
    SqlColumns->resizeColumnToContents(0);
    connect(SqlColumns, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        SqlEdit->insertPlainText(item->text(1));
        SqlEdit->setFocus();
    });
    auto *sqlButtons = new QHBoxLayout;
    sqlButtons->addWidget(CheckSqlBtn);
    sqlButtons->addStretch();
    auto *sqlText = new QVBoxLayout;
    sqlText->addWidget(SqlEdit);
    sqlText->addLayout(sqlButtons);
    auto *sqlRow = new QHBoxLayout;
    sqlRow->addLayout(sqlText, 3);
    sqlRow->addWidget(SqlColumns, 2);
    auto *sqlLayout = new QVBoxLayout(sqlPage);
    sqlLayout->addWidget(sqlNote);
    sqlLayout->addLayout(sqlRow);
    Pages->addTab(sqlPage, QStringLiteral("SQL"));

    // The data: the first rows the report would read.
    auto *dataPage = new QWidget;
    DataGrid = new QTableWidget;
    DataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataNote = new QLabel;
    DataNote->setWordWrap(true);
    auto *dataLayout = new QVBoxLayout(dataPage);
    dataLayout->addWidget(DataNote);
    dataLayout->addWidget(DataGrid);
    Pages->addTab(dataPage, QStringLiteral("Data"));
    // Entering the SQL tab writes the choices' statement into an empty editor; entering the Data
    // tab reads the data again each time, so it always reflects the current state of every page.
    connect(Pages, &QTabWidget::currentChanged, this, [this, sqlPage, dataPage](int index) {
        if (Pages->widget(index) == sqlPage)
            startSql();
        else if (Pages->widget(index) == dataPage)
            ShowDataClick();
    });

    // OK goes to the overridden accept, which closes only when the pages' contents are valid.
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Pages);
    layout->addWidget(Buttons);

    // What the query holds.
    for (const QString &column : query.columns()) {
        const DictionaryField *field = m_dictionary.find(column);
        auto *item = new QListWidgetItem(field ? field->alias : column, ChosenList);
        item->setData(ColumnRole, field ? field->column : column);
    }
    // Must follow filling the chosen list: fillAvailable leaves out whatever is already chosen.
    fillAvailable();
    for (const QueryCondition &condition : query.conditions())
        addConditionRow(condition);
    for (const QuerySortKey &key : query.sortKeys())
        addSortRow(key);
    SqlEdit->setPlainText(query.advancedSql());
    // Updates the hint for the loaded list, since updateFieldsHint otherwise runs only on add and
    // remove.
    updateFieldsHint();

    connect(AddFieldBtn, &QPushButton::clicked, this, &TReportQueryForm::AddFieldClick);
    connect(RemoveFieldBtn, &QPushButton::clicked, this, &TReportQueryForm::RemoveFieldClick);
    // The step is the change in row: -1 moves the current field one place up, 1 one place down.
    connect(FieldUpBtn, &QPushButton::clicked, this, [this] { MoveFieldClick(-1); });
    connect(FieldDownBtn, &QPushButton::clicked, this, [this] { MoveFieldClick(1); });
    // Activating an item moves it across, the same as the Add and Remove buttons.
    connect(AvailableList, &QListWidget::itemActivated, this, &TReportQueryForm::AddFieldClick);
    connect(ChosenList, &QListWidget::itemActivated, this, &TReportQueryForm::RemoveFieldClick);
    connect(AddConditionBtn, &QPushButton::clicked, this, &TReportQueryForm::AddConditionClick);
    // After a removal the grid's new first row gets its join box disabled, because the first
    // condition has nothing before it to join to; addConditionRow keeps the same rule for new
    // rows.
    connect(RemoveConditionBtn, &QPushButton::clicked, this, [this] {
        if (ConditionGrid->currentRow() >= 0)
            ConditionGrid->removeRow(ConditionGrid->currentRow());
        if (ConditionGrid->rowCount() > 0)
            ConditionGrid->cellWidget(0, JoinCell)->setEnabled(false);
    });
    connect(AddSortBtn, &QPushButton::clicked, this, &TReportQueryForm::AddSortClick);
    connect(RemoveSortBtn, &QPushButton::clicked, this, [this] {
        if (SortGrid->currentRow() >= 0)
            SortGrid->removeRow(SortGrid->currentRow());
    });
    connect(CheckSqlBtn, &QPushButton::clicked, this, &TReportQueryForm::CheckSqlClick);
    connect(Buttons, &QDialogButtonBox::accepted, this, &TReportQueryForm::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &TReportQueryForm::reject);
}

// Fields offers every selectable field, Conditions the selectable ones that are also searchable,
// Sort the selectable ones that are also sortable, each in the dictionary's order. The pointers
// refer to the dictionary's own fields.
QList<const DictionaryField *> TReportQueryForm::offered(Offer offer) const
{
    QList<const DictionaryField *> fields;
    for (const DictionaryField &field : m_dictionary.fields()) {
        const bool allowed = offer == Offer::Fields       ? field.selectable
                             : offer == Offer::Conditions ? field.selectable && field.searchable
                                                          : field.selectable && field.sortable;
        if (allowed)
            fields.append(&field);
    }
    return fields;
}

// The three choice lists give the offered fields' aliases, in dictionary order.
QStringList TReportQueryForm::fieldChoices() const
{
    QStringList labels;
    for (const DictionaryField *field : offered(Offer::Fields))
        labels.append(field->alias);
    return labels;
}

QStringList TReportQueryForm::conditionChoices() const
{
    QStringList labels;
    for (const DictionaryField *field : offered(Offer::Conditions))
        labels.append(field->alias);
    return labels;
}

QStringList TReportQueryForm::sortChoices() const
{
    QStringList labels;
    for (const DictionaryField *field : offered(Offer::Sort))
        labels.append(field->alias);
    return labels;
}

// A new combo box of the offered fields, alias shown and column as data. The field whose column
// matches `column` ignoring case becomes current; with no match (an empty column for a new row)
// the box stays on its first entry. With nothing offered the box is empty.
QComboBox *TReportQueryForm::columnBox(Offer offer, const QString &column) const
{
    auto *box = new QComboBox;
    for (const DictionaryField *field : offered(offer)) {
        box->addItem(field->alias, field->column);
        if (field->column.compare(column, Qt::CaseInsensitive) == 0)
            box->setCurrentIndex(box->count() - 1);
    }
    return box;
}

// Rebuilt from scratch in dictionary order, leaving out columns already chosen, compared in lower
// case so "Title" and "title" count as one. The first row is made current so Add works at once.
void TReportQueryForm::fillAvailable()
{
    AvailableList->clear();
    QSet<QString> chosen;
    for (int i = 0; i < ChosenList->count(); ++i)
        chosen.insert(ChosenList->item(i)->data(ColumnRole).toString().toLower());
    for (const DictionaryField *field : offered(Offer::Fields)) {
        if (chosen.contains(field->column.toLower()))
            continue;
        auto *item = new QListWidgetItem(field->alias, AvailableList);
        item->setData(ColumnRole, field->column);
    }
    if (AvailableList->count() > 0)
        AvailableList->setCurrentRow(0);
}

void TReportQueryForm::updateFieldsHint()
{
    FieldsHint->setText(ChosenList->count() == 0
                            ? QStringLiteral("No field chosen: the report reads every field it may show.")
                            : QString());
}

// Moves the item object itself, keeping its column data, and makes the available row at the same
// place current. Taking row 3 of four items leaves three, so the current row becomes min(3, 2) =
// 2; an emptied list gets -1, which clears the current row.
void TReportQueryForm::AddFieldClick()
{
    const int row = AvailableList->currentRow();
    if (row < 0)
        return;
    QListWidgetItem *item = AvailableList->takeItem(row);
    ChosenList->addItem(item);
    ChosenList->setCurrentItem(item);
    AvailableList->setCurrentRow(qMin(row, AvailableList->count() - 1));
    updateFieldsHint();
}

// The item is deleted and the available list rebuilt, so the field goes back to its dictionary
// place rather than the end. A chosen column that is not an offered field does not come back.
void TReportQueryForm::RemoveFieldClick()
{
    const int row = ChosenList->currentRow();
    if (row < 0)
        return;
    delete ChosenList->takeItem(row);
    fillAvailable();
    ChosenList->setCurrentRow(qMin(row, ChosenList->count() - 1));
    updateFieldsHint();
}

// Moving the first field up or the last down, or moving with nothing current, does nothing.
void TReportQueryForm::MoveFieldClick(int step)
{
    const int row = ChosenList->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= ChosenList->count())
        return;
    QListWidgetItem *item = ChosenList->takeItem(row);
    ChosenList->insertItem(to, item);
    ChosenList->setCurrentRow(to);
}

// Appends a row of four cell widgets. The join box is enabled only below the first row. The value
// editor follows the operator box through the connection, whose context is the editor, so it ends
// when that row's editor is destroyed.
void TReportQueryForm::addConditionRow(const QueryCondition &condition)
{
    const int row = ConditionGrid->rowCount();
    ConditionGrid->insertRow(row);
    auto *join = new QComboBox;
    join->addItems({QStringLiteral("and"), QStringLiteral("or")});
    join->setCurrentIndex(condition.join == QueryCondition::Join::Or ? 1 : 0);
    join->setEnabled(row > 0);
    auto *op = new QComboBox;
    for (QueryCondition::Operator each : operators()) {
        op->addItem(ReportQuery::operatorName(each), int(each));
        if (each == condition.op)
            op->setCurrentIndex(op->count() - 1);
    }
    auto *value = new QLineEdit(condition.value);
    value->setEnabled(takesValue(condition.op));
    connect(op, &QComboBox::currentIndexChanged, value, [op, value] {
        value->setEnabled(takesValue(QueryCondition::Operator(op->currentData().toInt())));
    });
    ConditionGrid->setCellWidget(row, JoinCell, join);
    ConditionGrid->setCellWidget(row, ColumnCell, columnBox(Offer::Conditions, condition.column));
    ConditionGrid->setCellWidget(row, OperatorCell, op);
    ConditionGrid->setCellWidget(row, ValueCell, value);
    // Making the new row current lets Remove Condition act on it straight away.
    ConditionGrid->setCurrentCell(row, ColumnCell);
}

void TReportQueryForm::addSortRow(const QuerySortKey &key)
{
    const int row = SortGrid->rowCount();
    SortGrid->insertRow(row);
    auto *direction = new QComboBox;
    direction->addItems({QStringLiteral("Ascending"), QStringLiteral("Descending")});
    direction->setCurrentIndex(key.descending ? 1 : 0);
    SortGrid->setCellWidget(row, SortColumnCell, columnBox(Offer::Sort, key.column));
    SortGrid->setCellWidget(row, DirectionCell, direction);
    SortGrid->setCurrentCell(row, SortColumnCell);
}

// A default condition, with the field box focused so the user picks the field first.
void TReportQueryForm::AddConditionClick()
{
    addConditionRow(QueryCondition{});
    ConditionGrid->cellWidget(ConditionGrid->rowCount() - 1, ColumnCell)->setFocus();
}

void TReportQueryForm::AddSortClick()
{
    addSortRow(QuerySortKey{});
    SortGrid->cellWidget(SortGrid->rowCount() - 1, SortColumnCell)->setFocus();
}

// Builds a fresh query and lets the query check each chosen field, condition and sort key against
// the dictionary; at the first refusal it returns false with `error` as given, and `*query` is
// left untouched. Only a full success writes it.
bool TReportQueryForm::collect(ReportQuery *query, QString *error) const
{
    ReportQuery q;
    for (int i = 0; i < ChosenList->count(); ++i)
        if (!q.addColumn(m_dictionary, ChosenList->item(i)->data(ColumnRole).toString(), error))
            return false;
    for (int row = 0; row < ConditionGrid->rowCount(); ++row) {
        QueryCondition condition;
        // Each row was built by addConditionRow, so these casts find their widgets.
        auto *join = qobject_cast<QComboBox *>(ConditionGrid->cellWidget(row, JoinCell));
        auto *op = qobject_cast<QComboBox *>(ConditionGrid->cellWidget(row, OperatorCell));
        auto *value = qobject_cast<QLineEdit *>(ConditionGrid->cellWidget(row, ValueCell));
        condition.join = join->currentIndex() == 1 ? QueryCondition::Join::Or : QueryCondition::Join::And;
        condition.column = boxColumn(ConditionGrid->cellWidget(row, ColumnCell));
        condition.op = QueryCondition::Operator(op->currentData().toInt());
        condition.value = takesValue(condition.op) ? value->text() : QString();
        if (!q.addCondition(m_dictionary, condition, error))
            return false;
    }
    for (int row = 0; row < SortGrid->rowCount(); ++row) {
        auto *direction = qobject_cast<QComboBox *>(SortGrid->cellWidget(row, DirectionCell));
        const QuerySortKey key{boxColumn(SortGrid->cellWidget(row, SortColumnCell)), direction->currentIndex() == 1};
        if (!q.addSortKey(m_dictionary, key, error))
            return false;
    }
    // A statement identical, after trimming, to the one startSql wrote in counts as none. For
    // example, opening the SQL tab and pressing OK without editing keeps the choices and stores an
    // empty statement.
    QString sql = SqlEdit->toPlainText().trimmed();
    if (sql == m_startingSql.trimmed())
        sql.clear(); // the choices' statement, unchanged
    if (!sql.isEmpty()) {
        // An own statement must pass checkStatement over a read-only connection before it is kept;
        // the columns it reports are not used here.
        ReadOnlyConnection connection(m_databasePath);
        QStringList columns;
        if (!connection.open(error) || !ReportQuerySource::checkStatement(connection, sql, &columns, error))
            return false;
    }
    q.setAdvancedSql(sql);
    *query = q;
    return true;
}

// Fills only an empty editor. Because the editor is empty, collect opens no database here; if the
// choices cannot be collected or give no statement text, the editor stays empty.
void TReportQueryForm::startSql()
{
    if (!SqlEdit->toPlainText().trimmed().isEmpty())
        return;
    ReportQuery choices;
    QString sql;
    if (!collect(&choices, nullptr) || !choices.statementText(m_dictionary, &sql, nullptr))
        return;
    // Written in as it stands, it is still the choices: it only becomes the report's own statement
    // once it is changed.
    m_startingSql = sql;
    SqlEdit->setPlainText(sql);
}

// The grid is cleared first, so a failure leaves it empty with only the error shown above it. At
// most PreviewRows rows are read, and headings use the dictionary alias when the column is known.
void TReportQueryForm::ShowDataClick()
{
    DataGrid->clear();
    DataGrid->setRowCount(0);
    DataGrid->setColumnCount(0);
    ReportQuery q;
    QString error;
    QStringList columns;
    QList<QStringList> rows;
    if (!collect(&q, &error) ||
        !CustomReportRun::firstRows(m_databasePath, m_dictionary, q, PreviewRows, &columns, &rows, &error)) {
        DataNote->setText(error);
        return;
    }
    QStringList headings;
    for (const QString &column : columns) {
        const DictionaryField *f = m_dictionary.byColumn(column);
        headings.append(f ? f->alias : column);
    }
    DataGrid->setColumnCount(int(columns.size()));
    DataGrid->setHorizontalHeaderLabels(headings);
    DataGrid->setRowCount(int(rows.size()));
    // A short row leaves its missing cells empty, since QStringList::value gives an empty string
    // past the end.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size(); ++c)
            DataGrid->setItem(r, c, new QTableWidgetItem(rows[r].value(c)));
    // Fewer rows than PreviewRows means the whole result fitted, so the count is the full total,
    // as in "The report reads 7 rows."; reaching the limit only says these are the first rows.
    DataNote->setText(rows.size() < PreviewRows ? QStringLiteral("The report reads %1 rows.").arg(rows.size())
                                                 : QStringLiteral("The first %1 rows the report reads.").arg(PreviewRows));
}

// Only a statement of the user's own is tried; an empty or unedited one gets the note instead.
void TReportQueryForm::CheckSqlClick()
{
    const QString sql = SqlEdit->toPlainText().trimmed();
    if (sql.isEmpty() || sql == m_startingSql.trimmed()) {
        ShowMessage(MessageKind::Information, QStringLiteral("There is no statement: the report uses the choices of "
                                                             "the other pages."));
        return;
    }
    QStringList columns;
    QString error;
    qint64 rows = 0;
    bool ran = false;
    {
        // The busy cursor is scoped to the trial alone, so it is back to normal before any message
        // box opens.
        BusyCursor busy;
        ran = ReportQuerySource::tryStatement(m_databasePath, sql, m_trialLimit, &columns, &rows, &error);
    }
    if (!ran) {
        ShowMessage(MessageKind::Error, error);
        return;
    }
    ShowMessage(MessageKind::Information, QStringLiteral("The statement can be used. It gives these columns: %1\n"
                                                         "It gives %2 %3 now.")
                                              .arg(columns.join(QStringLiteral(", ")))
                                              .arg(rows)
                                              .arg(rows == 1 ? QStringLiteral("row") : QStringLiteral("rows")));
}

// On a collect failure the dialog stays open with the error shown; m_query is replaced only on
// success.
void TReportQueryForm::accept()
{
    ReportQuery q;
    QString error;
    if (!collect(&q, &error)) {
        ShowMessage(MessageKind::Error, error);
        return;
    }
    m_query = q;
    QDialog::accept();
}
