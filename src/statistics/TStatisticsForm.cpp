// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics/TStatisticsForm.h"

#include "common/CollectionNames.h"
#include "reports/preview/TReportPreviewForm.h"
#include "statistics/ChartFigureView.h"
#include "statistics/ChartFile.h"
#include "statistics/StatisticsQuery.h"
#include "statistics/StatisticsReport.h"
#include "statistics/StatisticsTableModel.h"
#include "store/FieldLayout.h"
#include "store/TDataModule1.h"
#include "widgets/BusyCursor.h"
#include "widgets/FileDialogs.h"
#include "widgets/HandlerGuard.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

using StatisticsChoice::Grouping;
using StatisticsChoice::Measure;

namespace {

// One handler shared by every statistics window, held in a function-local static; it stays empty
// until setBrowseHandler is called, and openGroup tests it before calling it.
TStatisticsForm::BrowseHandler &browseHandler()
{
    static TStatisticsForm::BrowseHandler handler;
    return handler;
}

// Puts each remembered choice under one settings group, e.g. settingsKey("Measure") gives
// "StatisticsChoices/Measure"; the constructor reads these keys and remember() writes them.
QString settingsKey(const char *name)
{
    return QStringLiteral("StatisticsChoices/") + QLatin1String(name);
}

} // namespace

// Windows that are already open use the new handler too, because openGroup reads the shared
// handler at the moment of the click rather than keeping a copy.
void TStatisticsForm::setBrowseHandler(BrowseHandler handler)
{
    browseHandler() = std::move(handler);
}

// Builds the widgets, restores the remembered choices, and only then connects the handlers and
// runs the first queries; restoring after connecting would run ChoiceChange, its queries and
// remember() once for every box set.
TStatisticsForm::TStatisticsForm(QWidget *parent, const QString &collectionName)
    : QDialog(parent)
    , CollectionBox(new QComboBox(this))
    , GroupingBox(new QComboBox(this))
    , MeasureBox(new QComboBox(this))
    , KindBox(new QComboBox(this))
    , ChartView1(new ChartFigureView(this))
    , TableView1(new QTableView(this))
    , SaveChartBtn(new QPushButton(QStringLiteral("&Save Chart..."), this))
    , CopyChartBtn(new QPushButton(QStringLiteral("Copy C&hart"), this))
    , CopyTableBtn(new QPushButton(QStringLiteral("&Copy Table"), this))
    , PrintBtn(new QPushButton(QStringLiteral("&Print..."), this))
    , CloseBtn(new QPushButton(QStringLiteral("Close"), this))
    , m_model(new StatisticsTableModel(this))
    , m_sorted(new QSortFilterProxyModel(this))
{
    setWindowTitle(QStringLiteral("Statistics"));
    ChartView1->setMinimumSize(420, 260);
    ChartView1->setAccessibleName(QStringLiteral("Chart"));
    ChartView1->setAccessibleDescription(QStringLiteral("The table below the chart holds the same figures."));
    // A click on a bar or slice arrives as the slice's index into m_slices, not a row of the
    // table.
    connect(ChartView1, &ChartFigureView::sliceClicked, this,
            [this](int slice) { RunGuarded([&] { SliceClick(slice); }); });

    m_sorted->setSourceModel(m_model);
    // The proxy sorts on the model's SortRole rather than on the displayed text.
    m_sorted->setSortRole(StatisticsTableModel::SortRole);
    m_sorted->setSortLocaleAware(true);
    TableView1->setModel(m_sorted);
    TableView1->setSortingEnabled(true);
    TableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TableView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TableView1->verticalHeader()->hide();
    TableView1->horizontalHeader()->setStretchLastSection(true);
    TableView1->setAccessibleName(QStringLiteral("Figures of the groups"));
    // Column -1 leaves the rows in the model's own order until the user clicks a header.
    TableView1->sortByColumn(-1, Qt::AscendingOrder);
    auto *copy = new QAction(this);
    copy->setShortcut(QKeySequence::Copy);
    // Ctrl+C copies only while the focus is in the table, and it copies the same rows as the Copy
    // Table button.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    TableView1->addAction(copy);
    connect(copy, &QAction::triggered, this, Guarded(this, &TStatisticsForm::CopyTableClick));

    KindBox->addItem(QStringLiteral("Bar chart"), QStringLiteral("bar"));
    KindBox->addItem(QStringLiteral("Pie chart"), QStringLiteral("pie"));
    // Empty data marks the all-collections entry, so collection() returns an empty string for it.
    CollectionBox->addItem(StatisticsText::allCollections(), QString());
    for (const QString &name : CollectionNames::load(*DataModule1))
        CollectionBox->addItem(name, name);
    // findData gives -1 for a name not in the list, and std::max then falls back to the
    // all-collections entry at index 0.
    const int start = collectionName.isEmpty() ? 0 : CollectionBox->findData(collectionName);
    CollectionBox->setCurrentIndex(std::max(0, start));

    auto *summaryBox = new QGroupBox(QStringLiteral(" Summary "), this);
    buildSummary(summaryBox);
    auto *left = new QVBoxLayout;
    auto *collectionRow = new QFormLayout;
    collectionRow->addRow(QStringLiteral("C&ollection:"), CollectionBox);
    left->addLayout(collectionRow);
    left->addWidget(summaryBox);
    left->addStretch(1);

    auto *choices = new QHBoxLayout;
    auto addChoice = [&](const QString &caption, QComboBox *box) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(box);
        choices->addWidget(label);
        choices->addWidget(box, 1);
    };
    addChoice(QStringLiteral("&Group by:"), GroupingBox);
    addChoice(QStringLiteral("&Measure:"), MeasureBox);
    addChoice(QStringLiteral("C&hart:"), KindBox);
    auto *right = new QVBoxLayout;
    right->addLayout(choices);
    right->addWidget(ChartView1, 3);
    right->addWidget(TableView1, 2);

    auto *panes = new QHBoxLayout;
    panes->addLayout(left, 0);
    panes->addLayout(right, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {SaveChartBtn, CopyChartBtn, CopyTableBtn, PrintBtn})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(CloseBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(panes, 1);
    layout->addLayout(buttons);

    // The choices of the last time, before the handlers are connected.
    const QSettings settings(PlacementSettingsFile(), QSettings::IniFormat);
    // The labels come first because fillChoices captions the grouping and measure items with
    // m_labels.
    loadLabels();
    fillChoices();
    // A missing or unknown saved key gives no grouping, so the default Grouping::byField(2) is
    // chosen instead.
    const auto grouping = StatisticsChoice::groupingOf(settings.value(settingsKey("Grouping")).toString(), {});
    // A saved grouping that the current list does not offer also falls back to the default,
    // because findData then returns -1.
    const int groupingIndex = grouping ? GroupingBox->findData(StatisticsChoice::keyOf(*grouping)) : -1;
    GroupingBox->setCurrentIndex(
        groupingIndex >= 0 ? groupingIndex : GroupingBox->findData(StatisticsChoice::keyOf(Grouping::byField(2))));
    const int measureIndex = MeasureBox->findData(settings.value(settingsKey("Measure")).toString());
    // An unknown saved measure or chart kind falls back to the first item; for the chart kind that
    // is the bar chart.
    MeasureBox->setCurrentIndex(std::max(0, measureIndex));
    KindBox->setCurrentIndex(std::max(0, KindBox->findData(settings.value(settingsKey("Chart")).toString())));

    // Connected only now, so the restoring above neither queries the database nor writes the
    // settings.
    connect(CollectionBox, &QComboBox::currentIndexChanged, this, Guarded(this, &TStatisticsForm::CollectionBoxChange));
    for (QComboBox *box : {GroupingBox, MeasureBox, KindBox})
        connect(box, &QComboBox::currentIndexChanged, this, Guarded(this, &TStatisticsForm::ChoiceChange));
    connect(TableView1, &QTableView::doubleClicked, this, Guarded(this, &TStatisticsForm::TableView1DblClick));
    connect(SaveChartBtn, &QPushButton::clicked, this, Guarded(this, &TStatisticsForm::SaveChartClick));
    connect(CopyChartBtn, &QPushButton::clicked, this, Guarded(this, &TStatisticsForm::CopyChartClick));
    connect(CopyTableBtn, &QPushButton::clicked, this, Guarded(this, &TStatisticsForm::CopyTableClick));
    connect(PrintBtn, &QPushButton::clicked, this, Guarded(this, &TStatisticsForm::PrintClick));
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::close);

    RememberPlacement(this, QStringLiteral("Statistics"), QRect(0, 0, 1000, 680));
    // The first fill of the summary, table and chart, done once everything is connected.
    showSummary();
    showGroups();
}

TStatisticsForm::~TStatisticsForm() = default;

// The number of rows comes from StatisticsText::figures with empty totals and labels; showSummary
// later indexes m_figureNames and m_figures by the positions figures returns, so both calls must
// give the same count.
void TStatisticsForm::buildSummary(QWidget *panel)
{
    auto *form = new QFormLayout(panel);
    for (int i = 0; i < StatisticsText::figures({}, {}).size(); ++i) {
        auto *name = new QLabel(panel);
        auto *value = new QLabel(panel);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // Makes the value the buddy of its name label, tying the two together for keyboard and
        // screen-reader use.
        name->setBuddy(value);
        form->addRow(name, value);
        m_figureNames.append(name);
        m_figures.append(value);
    }
}

QString TStatisticsForm::collection() const
{
    return CollectionBox->currentData().toString();
}

Grouping TStatisticsForm::grouping() const
{
    // An unknown key falls back to Grouping::byField(2), the same default the constructor uses.
    return StatisticsChoice::groupingOf(GroupingBox->currentData().toString(), {}).value_or(Grouping::byField(2));
}

Measure TStatisticsForm::measure() const
{
    // An unknown measure key falls back to Measure::Count.
    return StatisticsChoice::measureOfKey(MeasureBox->currentData().toString()).value_or(Measure::Count);
}

ChartFigure::Kind TStatisticsForm::chartKind() const
{
    // Any data other than "pie", including an empty one, draws a bar chart.
    return KindBox->currentData().toString() == u"pie" ? ChartFigure::Kind::Pie : ChartFigure::Kind::Bar;
}

void TStatisticsForm::loadLabels()
{
    // The labels of the chosen collection, read without changing the layout the other windows use;
    // over all collections, those of the collection chosen in the main window.
    const FieldLayoutTable shown = FieldLayout;
    if (!collection().isEmpty())
        DataModule1->LoadFieldLayout(collection());
    m_labels = StatisticsChoice::labelsOf();
    FieldLayout = shown;
}

// Rebuilding the boxes fires currentIndexChanged for each clear and addItem, and m_filling makes
// ChoiceChange ignore those signals.
void TStatisticsForm::fillChoices()
{
    m_filling = true;
    // The current keys are kept so the same grouping and measure can be chosen again in the new
    // lists.
    const QString grouping = GroupingBox->currentData().toString();
    const QString measure = MeasureBox->currentData().toString();
    GroupingBox->clear();
    for (const Grouping &g : StatisticsChoice::groupings(collection().isEmpty()))
        GroupingBox->addItem(StatisticsChoice::labelOf(g, m_labels), StatisticsChoice::keyOf(g));
    MeasureBox->clear();
    for (Measure m : StatisticsChoice::measures)
        MeasureBox->addItem(StatisticsChoice::labelOf(m, m_labels), StatisticsChoice::keyOf(m));
    // The grouping list depends on whether one collection or all are chosen; a kept key that is no
    // longer offered falls back to the first item, and that fallback is not saved until the next
    // ChoiceChange.
    GroupingBox->setCurrentIndex(std::max(0, GroupingBox->findData(grouping)));
    MeasureBox->setCurrentIndex(std::max(0, MeasureBox->findData(measure)));
    m_filling = false;
}

// The order matters: labels before choices, because choices are captioned with them, and choices
// before groups, because showGroups reads grouping(). The collection itself is not remembered.
void TStatisticsForm::CollectionBoxChange()
{
    loadLabels();
    fillChoices();
    showSummary();
    showGroups();
}

// Shared by the grouping, measure and chart-kind boxes; even a change of chart kind alone reruns
// the group query.
void TStatisticsForm::ChoiceChange()
{
    if (m_filling)
        return;
    showGroups();
    remember();
}

// Writes the item keys, not the captions, to the same file the constructor reads.
void TStatisticsForm::remember() const
{
    QSettings settings(PlacementSettingsFile(), QSettings::IniFormat);
    settings.setValue(settingsKey("Grouping"), GroupingBox->currentData().toString());
    settings.setValue(settingsKey("Measure"), MeasureBox->currentData().toString());
    settings.setValue(settingsKey("Chart"), KindBox->currentData().toString());
}

void TStatisticsForm::showSummary()
{
    BusyCursor busy;
    QString error;
    // A failed query returns no totals and sets error.
    const auto summary = StatisticsQuery(DataModule1->database(), collection()).summary(&error);
    // Empty totals still yield the figure names, so a failure shows the names with blank values.
    const auto figures = StatisticsText::figures(summary.value_or(StatisticsTotals{}), m_labels);
    for (int i = 0; i < figures.size(); ++i) {
        // summaryText relies on this trailing colon.
        m_figureNames[i]->setText(figures[i].name + u':');
        m_figures[i]->setText(summary ? figures[i].value : QString());
        // The accessible name is the figure name without the colon, and PrintClick reads it back
        // as the figure's name.
        m_figures[i]->setAccessibleName(figures[i].name);
    }
    // The error is shown only after the labels are updated, so the window already shows blanks
    // when the message appears.
    if (!summary)
        ShowMessage(MessageKind::Error, error);
}

// Each line joins a name label with its value label, e.g. "X:" and "5" become "X: 5"; a failed
// summary gives lines with nothing after the space.
QString TStatisticsForm::summaryText() const
{
    QStringList lines;
    for (int i = 0; i < m_figures.size(); ++i)
        lines.append(m_figureNames[i]->text() + u' ' + m_figures[i]->text());
    return lines.join(u'\n');
}

void TStatisticsForm::showGroups()
{
    BusyCursor busy;
    QString error;
    const auto groups = StatisticsQuery(DataModule1->database(), collection()).groups(grouping(), &error);
    // A failed query empties the table and the chart instead of leaving the previous groups shown.
    m_model->setGroups(grouping(), groups.value_or(StatisticsGroups{}), m_labels);
    TableView1->resizeColumnsToContents();
    // The chart is drawn after the model is filled because its slices are built from
    // m_model->groups().
    drawChart();
    if (!groups)
        ShowMessage(MessageKind::Error, error);
}

// For a measure labelled A and a grouping labelled B the title is "A by B".
QString TStatisticsForm::chartTitle() const
{
    return StatisticsChoice::labelOf(measure(), m_labels) + QStringLiteral(" by ") +
           StatisticsChoice::labelOf(grouping(), m_labels);
}

void TStatisticsForm::drawChart()
{
    // m_slices is kept so that a slice click can be mapped back to a group, and so that figure()
    // lays out the same slices.
    m_slices = ChartSlices::of(m_model->groups(), grouping(), measure());
    // The colours come from the window's palette; changeEvent redraws the chart when that palette
    // changes.
    ChartView1->setChart(chartKind(), chartTitle(), m_slices, ChartColours::of(palette()));
    ChartView1->setAccessibleDescription(chartTitle() +
                                         QStringLiteral(". The table below the chart holds the same figures."));
}

int TStatisticsForm::sliceCount() const
{
    return int(m_slices.size());
}

QString TStatisticsForm::sliceLabel(int slice) const
{
    // An index out of range gives the label of a default-constructed slice.
    return m_slices.value(slice).label;
}

QPoint TStatisticsForm::sliceCentre(int slice) const
{
    return ChartView1->sliceCentre(slice);
}

void TStatisticsForm::SliceClick(int slice)
{
    // Indexes outside m_slices are ignored.
    if (slice < 0 || slice >= m_slices.size())
        return;
    const int group = m_slices[slice].group;
    // A negative group marks the "Other" slice, which stands for several smaller groups and so
    // cannot be browsed as one.
    if (group < 0) {
        ShowMessage(MessageKind::Information,
                    QStringLiteral("\"Other\" stands for the smaller groups. Double-click one of them in the table "
                                   "to browse its items."));
        return;
    }
    openGroup(group);
}

void TStatisticsForm::TableView1DblClick(const QModelIndex &index)
{
    // GroupRole holds the position in m_model->groups(), so the proxy's sorting does not change
    // which group opens.
    if (index.isValid())
        openGroup(index.data(StatisticsTableModel::GroupRole).toInt());
}

void TStatisticsForm::openGroup(int group)
{
    // at() needs a valid index into the model's groups; both callers pass one taken from the
    // slices or the model.
    const StatisticsGroup &g = m_model->groups().at(group);
    const QString filter = StatisticsQuery(DataModule1->database(), collection()).filterOf(grouping(), g);
    // An empty filter means this group cannot be selected by a filter, and the message explains
    // the year case.
    if (filter.isEmpty()) {
        ShowMessage(MessageKind::Information,
                    QStringLiteral("The items without a year cannot be browsed from here: their dates do not end in "
                                   "four digits."));
        return;
    }
    QString browsed = collection();
    // Over all collections, when grouped by collection, the group's value is the collection's
    // name, so its items are browsed in that collection.
    if (browsed.isEmpty() && grouping().kind == Grouping::Kind::Collection)
        browsed = g.value;
    // Without a handler set, the click does nothing.
    if (browseHandler())
        browseHandler()(this, filter, browsed);
}

ChartFigure TStatisticsForm::figure(const ChartColours &colours) const
{
    // Laid out at a fixed default size rather than the view's size, so files and prints do not
    // depend on the window's size.
    return ChartFigure::layOut(chartKind(), chartTitle(), m_slices,
                               QSizeF(ChartFigure::DefaultWidth, ChartFigure::DefaultHeight), colours);
}

void TStatisticsForm::SaveChartClick()
{
    const QString path = ChooseSaveFile(this, QStringLiteral("Save Chart"), QString(), ChartFile::fileFilter(),
                                        QStringLiteral("png"), QStringLiteral("Statistics.png"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    QString error;
    // Files are always drawn in the light colours, whatever the palette on screen.
    if (!ChartFile::save(figure(ChartColours::light()), path, DataModule1->databasePath(), &error))
        ShowMessage(MessageKind::Error, error);
}

void TStatisticsForm::CopyChartClick()
{
    QGuiApplication::clipboard()->setImage(ChartFile::image(figure(ChartColours::light())));
}

void TStatisticsForm::CopyTableClick()
{
    QList<int> rows;
    // Used only to tell whether any row is selected.
    const QModelIndexList selected = TableView1->selectionModel()->selectedRows();
    // The rows in the order shown; every row when none is selected.
    for (int r = 0; r < m_sorted->rowCount(); ++r)
        if (selected.isEmpty() || TableView1->selectionModel()->isRowSelected(r, QModelIndex()))
            rows.append(m_sorted->mapToSource(m_sorted->index(r, 0)).row());
    QGuiApplication::clipboard()->setText(m_model->text(rows));
}

void TStatisticsForm::PrintClick()
{
    StatisticsReport report;
    report.title = QStringLiteral("Statistics: %1").arg(CollectionBox->currentText());
    // The figures are taken from the labels as shown, so a failed summary prints blank values.
    for (QLabel *value : m_figures)
        report.figures.append({value->accessibleName(), value->text()});
    report.chart = ChartFile::image(figure(ChartColours::light()), 2);
    report.headings = m_model->headings();
    // The rows in the order shown.
    for (int r = 0; r < m_sorted->rowCount(); ++r)
        report.rows.append(m_model->cells(m_sorted->mapToSource(m_sorted->index(r, 0)).row()));
    QString error;
    // A null result means the report could not be paged, and error says why.
    std::unique_ptr<ReportPages> pages = report.pages(&error);
    if (!pages) {
        ShowMessage(MessageKind::Error, error);
        return;
    }
    // The preview takes the pages and, with WA_DeleteOnClose, is deleted when it is closed, not
    // when this window is.
    auto *preview = new TReportPreviewForm(std::move(pages), this);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(report.title);
    preview->show();
}

void TStatisticsForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Redraws on a palette change, such as a switch of theme, so the chart's colours follow the
    // palette.
    if (event->type() == QEvent::PaletteChange && m_model)
        drawChart();
}
