// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "statistics/ChartFigure.h"
#include "statistics/StatisticsChoice.h"
#include "statistics/StatisticsGroup.h"

#include <QDialog>
#include <QPoint>
#include <QStringList>
#include <functional>

class ChartFigureView;
class QComboBox;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class StatisticsTableModel;

// The statistics window: for the chosen collection or all collections, the summary figures on the
// left; on the right a bar or pie chart of a grouping and a measure, and below it the same figures
// as a table to sort, select and copy. A click on a bar or a slice, or a double click on a row,
// opens the browse grid with that group's items, through the handler the program sets. The chart
// is saved as PNG, SVG or PDF, copied, and printed with the figures and the table through the
// program's print preview. The grouping, measure and kind
// of chart are remembered for the next time.
class TStatisticsForm : public QDialog
{
    Q_OBJECT

public:
    // Opens the browse grid for the items the filter selects, in the collection (empty: over all
    // collections); the program sets it, so this window includes nothing of the item windows.
    using BrowseHandler = std::function<void(QWidget *parent, const QString &filter, const QString &collection)>;
    static void setBrowseHandler(BrowseHandler handler);

    // An empty collection name starts with all collections.
    TStatisticsForm(QWidget *parent, const QString &collectionName);
    ~TStatisticsForm() override;

    // The chosen collection; empty for all collections.
    QString collection() const;
    StatisticsChoice::Grouping grouping() const;
    StatisticsChoice::Measure measure() const;
    ChartFigure::Kind chartKind() const;
    StatisticsTableModel *model() const { return m_model; }
    QSortFilterProxyModel *sortedModel() const { return m_sorted; }
    // The summary as shown: one "name: value" line per figure.
    QString summaryText() const;
    // The chart's bars or slices, and where one of them lies in the chart view.
    int sliceCount() const;
    QPoint sliceCentre(int slice) const;
    QString sliceLabel(int slice) const;
    // The chart as written to a file or printed: the same slices, the palette's colours.
    ChartFigure figure(const ChartColours &colours) const;

    // Handlers (called by the controls; public so that tests can drive the window).
    void CollectionBoxChange();
    void ChoiceChange();
    void SliceClick(int slice);
    void TableView1DblClick(const QModelIndex &index);
    void SaveChartClick();
    void CopyChartClick();
    void CopyTableClick();
    void PrintClick();

    QComboBox *CollectionBox;
    QComboBox *GroupingBox;
    QComboBox *MeasureBox;
    QComboBox *KindBox;
    ChartFigureView *ChartView1;
    QTableView *TableView1;
    QPushButton *SaveChartBtn;
    QPushButton *CopyChartBtn;
    QPushButton *CopyTableBtn;
    QPushButton *PrintBtn;
    QPushButton *CloseBtn;

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildSummary(QWidget *panel);
    void loadLabels();
    void fillChoices();
    void showSummary();
    void showGroups();
    void drawChart();
    void openGroup(int group);
    void remember() const;
    QString chartTitle() const;

    QStringList m_labels;
    QList<QLabel *> m_figureNames;
    QList<QLabel *> m_figures;
    StatisticsTableModel *m_model;
    QSortFilterProxyModel *m_sorted;
    QList<ChartSlice> m_slices;
    bool m_filling = false;
};
