// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "statistics/StatisticsChoice.h"
#include "statistics/StatisticsGroup.h"

#include <QAbstractTableModel>
#include <QStringList>

// The groups as a table: the group, its count, its four totals (and for years of purchase the
// cumulative purchase price), every group whole, so the chart's figures can be read, sorted,
// selected and copied without the chart. SortRole gives numbers to sort by: counts and amounts
// in their exact units, years as years, "(none)" below everything.
class StatisticsTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int SortRole = Qt::UserRole + 1;
    // The group's index in groups(), on every cell.
    static constexpr int GroupRole = Qt::UserRole + 2;

    explicit StatisticsTableModel(QObject *parent = nullptr);

    void setGroups(const StatisticsChoice::Grouping &grouping, const StatisticsGroups &groups,
                   const QStringList &fieldLabels);
    const StatisticsGroups &groups() const { return m_groups; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QStringList &headings() const { return m_headings; }
    // The texts of one row's cells.
    QStringList cells(int row) const;
    // The cells of the rows, tab-separated, one line a row, the heading first: for the clipboard.
    QString text(const QList<int> &rows) const;

private:
    bool hasCumulative() const;

    StatisticsChoice::Grouping m_grouping;
    StatisticsGroups m_groups;
    QStringList m_headings;
};
