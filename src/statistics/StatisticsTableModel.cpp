// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics/StatisticsTableModel.h"

#include <limits>

using StatisticsChoice::Grouping;
using StatisticsChoice::Measure;

namespace {
// Columns 2 to 5 show these in order: column c reads valueMeasures[c - 2].
constexpr std::array<Measure, 4> valueMeasures{Measure::Retail, Measure::Purchase, Measure::Current, Measure::Insured};
}

StatisticsTableModel::StatisticsTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void StatisticsTableModel::setGroups(const Grouping &grouping, const StatisticsGroups &groups,
                                     const QStringList &fieldLabels)
{
    // The reset lets views drop their old rows and columns before the headings change their
    // number.
    beginResetModel();
    m_grouping = grouping;
    m_groups = groups;
    // The headings decide columnCount(): 6 columns, or 7 with the cumulative one.
    m_headings = {StatisticsChoice::labelOf(grouping, fieldLabels),
                  StatisticsChoice::labelOf(Measure::Count, fieldLabels)};
    for (Measure m : valueMeasures)
        m_headings.append(StatisticsChoice::labelOf(m, fieldLabels));
    if (hasCumulative())
        m_headings.append(
            QStringLiteral("Cumulative %1").arg(StatisticsChoice::labelOf(Measure::Purchase, fieldLabels)));
    endResetModel();
}

bool StatisticsTableModel::hasCumulative() const
{
    return m_grouping.kind == Grouping::Kind::PurchaseYear;
}

int StatisticsTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_groups.size());
}

int StatisticsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headings.size());
}

QVariant StatisticsTableModel::data(const QModelIndex &index, int role) const
{
    // An invalid index gives an empty value for every role.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const StatisticsGroup &g = m_groups.at(index.row());
    const int column = index.column();
    // Every column gives the row, which stays the index into groups() even when a sorting proxy
    // reorders the view.
    if (role == GroupRole)
        return index.row();
    if (role == Qt::TextAlignmentRole)
        return column == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // Column 6 exists only when the cumulative column does.
    const bool cumulative = column == 6;
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        if (column == 0)
            return g.name();
        if (column == 1)
            return StatisticsText::count(g.totals.count);
        if (cumulative)
            return g.isNone() ? QString() : StatisticsText::money(g.cumulativePurchase);
        // For example, column 3 reads valueMeasures[1], the purchase price.
        return StatisticsText::money(g.totals.amount(valueMeasures[size_t(column - 2)]));
    }
    if (role == SortRole) {
        if (column == 0) {
            // "(none)" sorts as the largest year, or as the empty text that comes first among
            // other values.
            if (g.isNone())
                return m_grouping.isYear() ? QVariant(std::numeric_limits<qint64>::max()) : QVariant(QString());
            return m_grouping.isYear() ? QVariant(g.value.toLongLong()) : QVariant(g.value);
        }
        if (column == 1)
            return g.totals.count;
        if (cumulative)
            return g.cumulativePurchase.units();
        // Sorting uses exact units, not the shown text, so "$1,000.00" sorts after "$900.00".
        return g.totals.amount(valueMeasures[size_t(column - 2)]).units();
    }
    return {};
}

QVariant StatisticsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display and accessible texts come from the headings; everything else goes to
    // the base class.
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) && section >= 0 &&
        section < m_headings.size())
        return m_headings.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QStringList StatisticsTableModel::cells(int row) const
{
    QStringList texts;
    // The display texts, just as the view shows them.
    for (int c = 0; c < columnCount(); ++c)
        texts.append(data(index(row, c)).toString());
    return texts;
}

QString StatisticsTableModel::text(const QList<int> &rows) const
{
    // The heading line always comes first, even with no rows; the rows follow in the order given.
    QString out = m_headings.join(u'\t') + u'\n';
    for (int row : rows)
        out += cells(row).join(u'\t') + u'\n';
    return out;
}
