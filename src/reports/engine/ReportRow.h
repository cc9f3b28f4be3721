// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

// The values of one row handed to a report, found by column name without regard to case.
class ReportRow
{
public:
    using Columns = std::shared_ptr<const QHash<QString, int>>;

    ReportRow() = default;
    ReportRow(Columns columns, QVector<QVariant> values)
        : m_columns(std::move(columns))
        , m_values(std::move(values))
    {
    }

    // Lower-case names to positions, shared by all rows of one source.
    static Columns columns(const QStringList &names);

    // Whether the row has the column.
    bool has(const QString &column) const;
    // An invalid value for a column the row does not have.
    QVariant value(const QString &column) const;
    QString text(const QString &column) const { return value(column).toString(); }

private:
    Columns m_columns;
    QVector<QVariant> m_values;
};
