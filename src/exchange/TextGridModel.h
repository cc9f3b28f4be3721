// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <functional>

// A read-only grid of texts for the import wizard: the raw lines of a file, or the rows cut into
// the assigned columns with their row numbers. Very long values are shown cut short (the whole
// value is kept for the import); rows shorter than the grid show empty cells. The rows are held
// (setRows) or read when the grid shows them (setSource), a block of rows at a time, so that a
// file of any size costs the grid no more than one block.
class TextGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Characters of a value shown before it is cut short with an ellipsis.
    static constexpr int ShownLength = 1000;

    explicit TextGridModel(QObject *parent = nullptr);

    // Headings of the columns (may be empty); the grid has as many columns as headings, or one
    // when there are none.
    void setHeadings(const QStringList &headings);
    // With row numbers, column 0 shows the row's number (from 1) and the values start at column 1.
    void setRows(const QList<QStringList> &rows, bool numbered);

    // Rows read as they are shown: `read` gives the values of row r (0-based).
    using RowReader = std::function<QStringList(int row)>;
    void setSource(int rowCount, RowReader read, bool numbered);

    // The rows given to setRows() (none for a source).
    const QList<QStringList> &rows() const { return m_rows; }
    // The text of a cell as the grid shows it.
    QString cellText(int row, int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    static constexpr int BlockRows = 128;
    const QStringList *rowAt(int row) const;

    QStringList m_headings;
    QList<QStringList> m_rows;
    int m_rowCount = 0;
    RowReader m_read;
    mutable int m_blockStart = -1; // the first row of the block read last
    mutable QList<QStringList> m_block;
    bool m_numbered = false;
};
