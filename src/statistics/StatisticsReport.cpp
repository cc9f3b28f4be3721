// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics/StatisticsReport.h"

#include "reports/engine/ReportRowSource.h"

#include <QTemporaryDir>

namespace {

// The height of one line of text, in inches: the step between figures and the height of a table
// row.
constexpr qreal Line = 0.2; // inches
// The widest the chart is drawn, in inches; a narrower page shrinks it to the content width.
constexpr qreal ChartWidth = 7.0;

QString columnName(int column)
{
    // The detail band's fields use these same names to find a row's cells, so the two must match:
    // c0, c1, ...
    return QStringLiteral("c%1").arg(column);
}

// The rows of the table, each cell a column c0, c1, ...
class TextRows : public ReportRowSource
{
public:
    TextRows(const QList<QStringList> &rows, int columns)
        : m_rows(rows)
    {
        QStringList names;
        for (int c = 0; c < columns; ++c)
            names.append(columnName(c));
        m_columns = ReportRow::columns(names);
    }
    bool next(ReportRow *row) override
    {
        // Each call hands out the next row and returns false after the last. There is no rewind,
        // so each paginator gets a new TextRows.
        if (m_next >= m_rows.size())
            return false;
        const QStringList &cells = m_rows.at(m_next++);
        QVector<QVariant> values;
        for (qsizetype c = 0; c < m_columns->size(); ++c)
            values.append(cells.value(c));
        *row = ReportRow(m_columns, values);
        return true;
    }

private:
    QList<QStringList> m_rows;
    ReportRow::Columns m_columns;
    qsizetype m_next = 0;
};

} // namespace

ReportDefinition StatisticsReport::definition(const QString &chartFile) const
{
    ReportDefinition d;
    d.title = title;
    const qreal width = d.page.contentWidth();

    ReportBand top;
    top.kind = ReportBand::Kind::Title;
    ReportElement heading = ReportElement::fixed(title, 0, 0.3, true);
    heading.style.pointSize = 14;
    heading.box.setHeight(0.3);
    top.elements.append(heading);
    // The figures start below the 0.3-inch heading, one line apart.
    qreal y = 0.75;
    for (const StatisticsText::Figure &f : figures) {
        top.elements.append(ReportElement::fixed(f.name, 0, y));
        // The value is right-aligned in a box from 1.8 to 4.0 inches, so the figures line up on
        // their last digit.
        ReportElement value = ReportElement::fixed(f.value, 1.8, y).aligned(Qt::AlignRight);
        value.box.setWidth(2.2);
        top.elements.append(value);
        y += Line;
    }
    y += Line;
    if (!chart.isNull()) {
        ReportElement picture;
        picture.kind = ReportElement::Kind::Image;
        picture.fileName = chartFile;
        const qreal chartWidth = std::min(ChartWidth, width);
        // The height keeps the picture's proportions, and max(1, ...) avoids dividing by a zero
        // width. For example, an 800 by 400 image drawn 7 inches wide is 3.5 inches high.
        picture.box = QRectF(0, y, chartWidth, chartWidth * chart.height() / std::max(1, chart.width()));
        top.elements.append(picture);
        y += picture.box.height() + Line;
    }
    // The title band is as tall as everything placed in it, plus one blank line.
    top.height = y;
    d.bands.append(top);

    // The first column takes what the others leave.
    const int columns = int(headings.size());
    // Each other column gets at most 1.1 inches, and together at most 60% of the width. For
    // example, a width of 7.5 inches with 7 columns gives 7.5 × 0.6 / 6 = 0.75 inches each,
    // leaving 3.0 inches for the first column.
    const qreal other = columns > 1 ? std::min(1.1, width * 0.6 / (columns - 1)) : 0;
    const qreal first = width - other * (columns - 1);
    ReportBand header;
    header.kind = ReportBand::Kind::ColumnHeader;
    header.height = Line + 0.05;
    ReportBand detail;
    detail.kind = ReportBand::Kind::Detail;
    detail.height = Line;
    qreal x = 0;
    for (int c = 0; c < columns; ++c) {
        // Each column gives up 0.05 inch as a gap before the next.
        const qreal w = (c == 0 ? first : other) - 0.05;
        const Qt::Alignment alignment = c == 0 ? Qt::AlignLeft : Qt::AlignRight;
        ReportElement name = ReportElement::fixed(headings.at(c), x, 0, true).aligned(alignment);
        name.box.setWidth(w);
        header.elements.append(name);
        ReportElement cell = ReportElement::value(ReportElement::Kind::Field, columnName(c), x, 0).aligned(alignment);
        cell.box.setWidth(w);
        detail.elements.append(cell);
        x += w + 0.05;
    }
    d.bands.append(header);
    d.bands.append(detail);
    return d;
}

std::unique_ptr<ReportPages> StatisticsReport::pages(QString *error) const
{
    auto folder = std::make_shared<QTemporaryDir>();
    const QString chartFile = folder->filePath(QStringLiteral("chart.png"));
    // A null chart is never saved; its file name still reaches definition(), which places no
    // picture then.
    if (!folder->isValid() || (!chart.isNull() && !chart.save(chartFile, "PNG"))) {
        if (error)
            *error =
                QStringLiteral("The chart could not be prepared for printing: %1")
                    .arg(folder->isValid() ? QStringLiteral("its picture cannot be written") : folder->errorString());
        return nullptr;
    }
    const ReportDefinition d = definition(chartFile);
    // Copies, so the factory owns everything it needs apart from this report.
    const QList<QStringList> table = rows;
    const int columns = int(headings.size());
    // The factory keeps the picture's folder for as long as the pages can be laid out again.
    return std::make_unique<ReportPages>([d, table, columns, folder] {
        // Each layout gets a fresh paginator and row source, starting again from the first row.
        return std::make_unique<ReportPaginator>(d, std::make_unique<TextRows>(table, columns));
    });
}
