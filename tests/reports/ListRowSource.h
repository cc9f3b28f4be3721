// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/engine/ReportRowSource.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

// Rows kept in memory for driving the report engine; counts how many have been read.
class ListRowSource : public ReportRowSource
{
public:
    ListRowSource(const QStringList &columns, QList<QVariantList> rows, int *read = nullptr)
        : m_columns(ReportRow::columns(columns))
        , m_rows(std::move(rows))
        , m_read(read)
    {
    }

    bool next(ReportRow *row) override
    {
        if (m_at >= m_rows.size())
            return false;
        *row = ReportRow(m_columns, QVector<QVariant>(m_rows.at(m_at).cbegin(), m_rows.at(m_at).cend()));
        ++m_at;
        if (m_read)
            *m_read = m_at;
        return true;
    }

private:
    ReportRow::Columns m_columns;
    QList<QVariantList> m_rows;
    int m_at = 0;
    int *m_read;
};
