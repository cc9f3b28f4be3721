// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics/StatisticsOutput.h"

#include "common/CsvWriter.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>

using StatisticsChoice::Grouping;
using StatisticsChoice::Measure;

namespace {

// The four value measures in the column order every format uses; Count is not among them, since
// each format writes it from the totals' count directly.
const std::array<Measure, 4> valueMeasures{Measure::Retail, Measure::Purchase, Measure::Current, Measure::Insured};

// Columns padded to their widest cell: the first to the left, the others to the right.
QString aligned(const QList<QStringList> &rows)
{
    // widths[i] ends as the length of the longest cell in column i over all rows. Rows may differ
    // in length, so the list grows whenever a longer row appears. For example, rows {"Year",
    // "Count"} and {"1998", "12"} give widths 4 and 5.
    QList<qsizetype> widths;
    for (const QStringList &row : rows)
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (widths.size() <= i)
                widths.append(0);
            widths[i] = std::max(widths[i], row.at(i).size());
        }
    QString out;
    for (const QStringList &row : rows) {
        QStringList cells;
        for (qsizetype i = 0; i < row.size(); ++i)
            cells.append(i == 0 ? row.at(i).leftJustified(widths[i]) : row.at(i).rightJustified(widths[i]));
        // Columns are joined with two spaces; trimmed drops padding left at either end of the
        // line.
        out += cells.join(QStringLiteral("  ")).trimmed() + u'\n';
    }
    return out;
}

QJsonValue percentValue(std::optional<qint64> hundredths)
{
    // A missing percent (a base of zero) becomes JSON null rather than an empty string.
    return hundredths ? QJsonValue(StatisticsText::plainPercent(hundredths)) : QJsonValue();
}

QJsonObject totalsObject(const StatisticsTotals &totals)
{
    QJsonObject o;
    o.insert(QStringLiteral("count"), totals.count);
    for (Measure m : valueMeasures)
        o.insert(StatisticsChoice::keyOf(m), totals.amount(m).toPlainString());
    return o;
}

} // namespace

std::optional<StatisticsOutput::Format> StatisticsOutput::formatOf(const QString &key)
{
    // Case and surrounding spaces are ignored, so " CSV " gives Csv; any other word gives nothing.
    const QString k = key.trimmed().toLower();
    if (k == u"table")
        return Format::Table;
    if (k == u"csv")
        return Format::Csv;
    if (k == u"json")
        return Format::Json;
    return std::nullopt;
}

StatisticsOutput::StatisticsOutput(const QString &collection, const StatisticsTotals &summary,
                                   const QStringList &fieldLabels)
    : m_collection(collection)
    , m_summary(summary)
    , m_labels(fieldLabels)
{
}

void StatisticsOutput::setGroups(const Grouping &grouping, const StatisticsGroups &groups)
{
    m_grouping = grouping;
    m_groups = groups;
}

QByteArray StatisticsOutput::write(Format format) const
{
    switch (format) {
    case Format::Table:
        // Only the table is built as a QString and converted to UTF-8; csv() and json() build
        // bytes themselves.
        return table().toUtf8();
    case Format::Csv:
        return csv();
    case Format::Json:
        return json();
    }
    // Reached only for a value outside the enum, and gives empty bytes.
    return {};
}

QStringList StatisticsOutput::headings() const
{
    // The order matches the row cells of table() and csv(): grouping label, count, the four
    // values, then the cumulative column only for years of purchase.
    QStringList h{StatisticsChoice::labelOf(m_grouping, m_labels), QStringLiteral("Count")};
    for (Measure m : valueMeasures)
        h.append(StatisticsChoice::labelOf(m, m_labels));
    if (hasCumulative())
        h.append(QStringLiteral("Cumulative %1").arg(StatisticsChoice::labelOf(Measure::Purchase, m_labels)));
    return h;
}

QString StatisticsOutput::table() const
{
    // With a grouping there is one row per group under the headings; without one there is a
    // two-column list of names and values.
    if (m_grouping.kind != Grouping::Kind::None) {
        QList<QStringList> rows{headings()};
        for (const StatisticsGroup &g : m_groups) {
            QStringList row{g.name(), StatisticsText::count(g.totals.count)};
            for (Measure m : valueMeasures)
                row.append(StatisticsText::money(g.totals.amount(m)));
            if (hasCumulative())
                row.append(g.isNone() ? QString() : StatisticsText::money(g.cumulativePurchase));
            rows.append(row);
        }
        return aligned(rows);
    }
    QList<QStringList> rows;
    // An empty collection name reads "All collections" here, while csv() writes it empty and
    // json() writes null.
    rows.append(
        {QStringLiteral("Collection"), m_collection.isEmpty() ? StatisticsText::allCollections() : m_collection});
    for (const StatisticsText::Figure &figure : StatisticsText::figures(m_summary, m_labels))
        rows.append({figure.name, figure.value});
    // The colon is added only after the rows are built, so aligned() pads "Collection:" and every
    // figure name alike.
    for (QStringList &row : rows)
        row.first() += u':';
    return aligned(rows);
}

QByteArray StatisticsOutput::csv() const
{
    QByteArray bytes;
    // The writer fills the byte array through the buffer; the bytes are returned only after the
    // writer's flush.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CsvWriter writer(&buffer);
    if (m_grouping.kind != Grouping::Kind::None) {
        writer.writeRecord(headings());
        for (const StatisticsGroup &g : m_groups) {
            // Unlike the table, which shows the group's name, CSV writes the raw group value and a
            // count without thousands separators.
            QStringList row{g.value, QString::number(g.totals.count)};
            for (Measure m : valueMeasures)
                row.append(g.totals.amount(m).toPlainString());
            if (hasCumulative())
                row.append(g.isNone() ? QString() : g.cumulativePurchase.toPlainString());
            writer.writeRecord(row);
        }
    } else {
        QStringList heading{QStringLiteral("Collection"), QStringLiteral("Count")};
        QStringList row{m_collection, QString::number(m_summary.count)};
        for (Measure m : valueMeasures) {
            heading.append(StatisticsChoice::labelOf(m, m_labels));
            row.append(m_summary.amount(m).toPlainString());
        }
        // Without groups, three derived figures follow the totals; the percents are empty when
        // their base is zero.
        heading << QStringLiteral("Gain") << QStringLiteral("Gain Percent") << QStringLiteral("Insured Share");
        row << m_summary.gain().toPlainString() << StatisticsText::plainPercent(m_summary.gainPercent())
            << StatisticsText::plainPercent(m_summary.insuredShare());
        writer.writeRecord(heading);
        writer.writeRecord(row);
    }
    writer.flush();
    return bytes;
}

QByteArray StatisticsOutput::json() const
{
    // The root always carries the summary totals, even when groups follow under "groups".
    QJsonObject root = totalsObject(m_summary);
    root.insert(QStringLiteral("collection"), m_collection.isEmpty() ? QJsonValue() : QJsonValue(m_collection));
    root.insert(QStringLiteral("gain"), m_summary.gain().toPlainString());
    root.insert(QStringLiteral("gain_percent"), percentValue(m_summary.gainPercent()));
    root.insert(QStringLiteral("insured_share"), percentValue(m_summary.insuredShare()));
    if (m_grouping.kind != Grouping::Kind::None) {
        // "by" holds the grouping's key for programs; "by_label" holds its label as the collection
        // names it.
        root.insert(QStringLiteral("by"), StatisticsChoice::keyOf(m_grouping));
        root.insert(QStringLiteral("by_label"), StatisticsChoice::labelOf(m_grouping, m_labels));
        QJsonArray groups;
        for (const StatisticsGroup &g : m_groups) {
            QJsonObject o = totalsObject(g.totals);
            o.insert(QStringLiteral("value"), g.value);
            o.insert(QStringLiteral("name"), g.name());
            // cumulative_purchase is left out entirely, not written as null, for other groupings
            // and for the group without a year.
            if (hasCumulative() && !g.isNone())
                o.insert(QStringLiteral("cumulative_purchase"), g.cumulativePurchase.toPlainString());
            groups.append(o);
        }
        root.insert(QStringLiteral("groups"), groups);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
