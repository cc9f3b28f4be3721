// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/BrowseRowReader.h"

#include "store/FilterParser.h"
#include "store/Money.h"
#include "store/PageCacheScope.h"
#include "store/Schema.h"
#include "store/SqliteStatement.h"
#include "store/StoreError.h"
#include "store/Table.h"
#include "store/TextOrder.h"

#include <vector>

namespace {

// rows() builds its statement with exactly this many placeholders and binds all of them on each
// block, so m_byKey is prepared only once.
constexpr int KeysPerRead = 64; // placeholders of the statement that reads rows by key
// Reading the table in key order costs about a quarter of what finding the same items one by one
// through an index does, per item.
constexpr int ScanShare = 4;

QString quoted(const char *name)
{
    return Schema::quoted(QString::fromLatin1(name));
}

} // namespace

BrowseRowReader::BrowseRowReader(const GridColumnOrder &order, const QLocale &locale)
    : m_locale(locale)
    , m_zero(Money().toCurrencyString(locale))
{
    // m_fieldInColumn[c - 1] holds the data field shown in grid column c; a negative value means
    // the column has no field, and every reader below skips it.
    for (int c = 1; c <= BrowseRow::ColumnCount; ++c)
        m_fieldInColumn[c - 1] = order.fieldInColumn(c);
}

BrowseRowReader::BrowseRowReader(const QSqlDatabase &db, const QString &filter, const GridColumnOrder &order,
                                 const QLocale &locale)
    : BrowseRowReader(order, locale)
{
    m_db = db;
    // A blank or whitespace-only filter leaves m_condition empty, so where() adds no condition and
    // every item is read.
    if (!filter.trimmed().isEmpty()) {
        QString error;
        const std::optional<SqlCondition> condition = FilterParser::translate(filter, Schema::collection(), &error);
        // A filter the parser cannot translate stops construction with the parser's own message.
        if (!condition)
            throw StoreError(error);
        m_condition = condition->sql;
        m_values = condition->values;
    }
}

BrowseRowReader::~BrowseRowReader() = default;

QString BrowseRowReader::cellText(int field, const QVariant &stored) const
{
    switch (FieldCatalogue::entryKind(field)) {
    case FieldCatalogue::EntryKind::Money:
        // A null amount converts to 0 here, so an empty amount shows as the zero currency text, as
        // rowFrom() shows it.
        return Money::fromUnits(stored.toLongLong()).toCurrencyString(m_locale);
    case FieldCatalogue::EntryKind::CheckBox:
        if (stored.isNull())
            return {};
        return stored.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return stored.toString();
    }
}

SqliteStatement &BrowseRowReader::statement(std::unique_ptr<SqliteStatement> &slot, const QString &sql)
{
    // The SQL is prepared once per slot and later calls only reset it; when preparing fails the
    // slot stays empty, so the next call prepares again.
    if (!slot) {
        auto made = std::make_unique<SqliteStatement>(m_db, sql);
        if (!made->isValid())
            throw StoreError(
                QStringLiteral("Cannot read %1: %2").arg(Schema::collection().fileName, made->errorText()));
        slot = std::move(made);
    } else {
        slot->reset();
    }
    return *slot;
}

QString BrowseRowReader::where(const QString &extra) const
{
    QStringList parts;
    // The filter is bracketed so that an OR inside it cannot bind to the extra condition: "a OR b"
    // with "\"ID\" > ?" gives " WHERE (a OR b) AND \"ID\" > ?".
    if (!m_condition.isEmpty())
        parts.append(QStringLiteral("(%1)").arg(m_condition));
    if (!extra.isEmpty())
        parts.append(extra);
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

void BrowseRowReader::setRowCount(qsizetype rows)
{
    // The span of the keys bounds the rows a pass through the table reads.
    SqliteStatement span(
        m_db,
        QStringLiteral("SELECT max(\"ID\") - min(\"ID\") + 1 FROM %1").arg(Schema::quoted(Schema::collection().name)));
    if (!span.isValid() || !span.step())
        throw StoreError(QStringLiteral("Cannot read %1: %2").arg(Schema::collection().fileName, span.errorText()));
    // With keys spanning 100,000, a count of 30,000 gives 120,000 >= 100,000 and a whole-table
    // pass; 20,000 gives 80,000 and the index is used.
    m_wholeTable = rows * ScanShare >= span.integer(0);
    // m_after's SQL contains from(), which depends on m_wholeTable, so it is dropped to be
    // prepared again with the new FROM; m_byKey names the table plainly and is kept.
    m_after.reset(); // prepared for the other way, if at all
}

QString BrowseRowReader::from() const
{
    const QString table = Schema::quoted(Schema::collection().name);
    // NOT INDEXED keeps SQLite from taking an index for the filter, so the pass reads the table in
    // key order.
    return m_wholeTable ? table + QStringLiteral(" NOT INDEXED") : table;
}

QString BrowseRowReader::selectList() const
{
    // The key, then the field of each grid column that has one.
    QStringList columns{quoted("ID")};
    // Columns without a field add no result column, and rowFrom() skips them the same way, so its
    // column counter stays in step with this list.
    for (int field : m_fieldInColumn)
        if (field >= 0)
            columns.append(Schema::quoted(FieldCatalogue::column(field)));
    return columns.join(u", ");
}

BrowseRow BrowseRowReader::rowFrom(const SqliteStatement &statement, int first) const
{
    static const QString yes = QStringLiteral("True");
    static const QString no = QStringLiteral("False");
    // One buffer per thread is reused for every row; BrowseRow copies it into its own string, so
    // clearing it for the next row is harmless.
    thread_local std::vector<char16_t> texts;
    texts.clear();
    const auto append = [](QStringView text) { texts.insert(texts.end(), text.utf16(), text.utf16() + text.size()); };
    std::array<quint32, BrowseRow::ColumnCount> ends{};
    // at is the result column of the next field; the key sits at first, the fields follow it.
    int at = first + 1; // the key comes first
    for (int c = 0; c < BrowseRow::ColumnCount; ++c) {
        const int field = m_fieldInColumn[c];
        if (field >= 0) {
            switch (FieldCatalogue::entryKind(field)) {
            case FieldCatalogue::EntryKind::Money: {
                const qint64 units = statement.integer(at);
                // A zero amount reuses the text formatted once in the constructor instead of
                // formatting it again.
                append(units == 0 ? m_zero : Money::fromUnits(units).toCurrencyString(m_locale));
                break;
            }
            case FieldCatalogue::EntryKind::CheckBox:
                // A null yes/no value appends nothing, so its cell comes out empty.
                if (!statement.isNull(at))
                    append(statement.integer(at) != 0 ? yes : no);
                break;
            default:
                append(statement.textView(at));
            }
            ++at;
        }
        // A column with no field or no text ends where the previous one did, which
        // BrowseRow::cell() reads as an empty cell.
        ends[c] = quint32(texts.size());
    }
    return BrowseRow(statement.integer(first), QStringView(texts.data(), qsizetype(texts.size())), ends);
}

QVector<qint64> BrowseRowReader::orderedKeys(int column)
{
    // Column 0 (the key) sorts by the Name field; other columns look up their field.
    const int field =
        column == 0 ? FieldCatalogue::numberOfColumn(QStringLiteral("Name")) : m_fieldInColumn.at(size_t(column - 1));
    const QString table = from();
    const FieldCatalogue::EntryKind kind =
        field >= 0 ? FieldCatalogue::entryKind(field) : FieldCatalogue::EntryKind::Text;
    const QString name = field >= 0 ? Schema::quoted(FieldCatalogue::column(field)) : QString();
    QString sql;
    // A column without a field keeps key order.
    if (field < 0) {
        sql = QStringLiteral("SELECT \"ID\" FROM %1%2 ORDER BY \"ID\"").arg(table, where());
    } else if (kind == FieldCatalogue::EntryKind::Money) {
        // IFNULL makes an empty amount sort as zero; the key breaks ties.
        sql = QStringLiteral("SELECT \"ID\" FROM %1%2 ORDER BY IFNULL(%3, 0), \"ID\"").arg(table, where(), name);
    } else if (kind == FieldCatalogue::EntryKind::CheckBox) {
        // Unset values rank 0, False 1, True 2, each group in key order.
        sql = QStringLiteral("SELECT \"ID\" FROM %1%2 ORDER BY CASE WHEN %3 IS NULL THEN 0 WHEN %3 = 0 THEN 1 "
                             "ELSE 2 END, \"ID\"")
                  .arg(table, where(), name);
    } else {
        // Text is not ordered by SQL: the key and the text are fetched and sorted below by
        // TextOrder.
        sql = QStringLiteral("SELECT \"ID\", %3 FROM %1%2").arg(table, where(), name);
    }
    // One pass through the table: it would otherwise fill the connection's whole page cache, which
    // keeps its pages (and the program its memory) after the sort.
    const PageCacheScope cache(m_db, PageCacheScope::OnePassKiB);
    SqliteStatement q(m_db, sql);
    if (!q.isValid())
        throw StoreError(QStringLiteral("Cannot read %1: %2").arg(Schema::collection().fileName, q.errorText()));
    // The filter's values fill its placeholders in order; these queries have no others.
    for (const QVariant &value : m_values)
        q.addBindValue(value);
    QVector<qint64> keys;
    TextOrder::Sorter texts;
    // Only the text query returns two columns, which is how the loop knows to collect into the
    // sorter.
    const bool byText = q.columnCount() == 2;
    while (q.step()) {
        if (byText)
            texts.add(q.integer(0), q.textView(1));
        else
            keys.append(q.integer(0));
    }
    // step() also returns false on an error, so failed() tells an error from the end of the rows.
    if (q.failed())
        throw StoreError(QStringLiteral("Cannot read %1: %2").arg(Schema::collection().fileName, q.errorText()));
    return byText ? texts.keys() : keys;
}

QVector<BrowseRow> BrowseRowReader::rows(const QVector<qint64> &keys)
{
    QVector<BrowseRow> found;
    // With 100 keys the second block holds 36; places 36 to 63 are bound to keys[64] again, and as
    // IN is a set test that row still comes back once.
    for (qsizetype start = 0; start < keys.size(); start += KeysPerRead) {
        QStringList marks(KeysPerRead, QStringLiteral("?"));
        SqliteStatement &q =
            statement(m_byKey, QStringLiteral("SELECT %1 FROM %2 WHERE \"ID\" IN (%3)")
                                   .arg(selectList(), Schema::quoted(Schema::collection().name), marks.join(u',')));
        // A short block repeats its first key in the places left.
        for (int i = 0; i < KeysPerRead; ++i)
            q.bindInteger(i, keys[start + (start + i < keys.size() ? i : 0)]);
        // Rows come back in SQLite's order, and keys no longer stored simply give no row.
        while (q.step())
            found.append(rowFrom(q, 0));
        if (q.failed())
            throw StoreError(QStringLiteral("Cannot read %1: %2").arg(Schema::collection().fileName, q.errorText()));
    }
    return found;
}

QVector<BrowseRow> BrowseRowReader::rowsAfter(qint64 after, int count)
{
    // The placeholders are bound in the order they appear: the filter's values, then the key to
    // start after, then the LIMIT count.
    SqliteStatement &q = statement(m_after, QStringLiteral("SELECT %1 FROM %2%3 ORDER BY \"ID\" LIMIT ?")
                                                .arg(selectList(), from(), where(QStringLiteral("\"ID\" > ?"))));
    for (const QVariant &value : m_values)
        q.addBindValue(value);
    q.addBindValue(after);
    q.addBindValue(count);
    QVector<BrowseRow> found;
    while (q.step())
        found.append(rowFrom(q, 0));
    if (q.failed())
        throw StoreError(QStringLiteral("Cannot read %1: %2").arg(Schema::collection().fileName, q.errorText()));
    return found;
}

BrowseRow BrowseRowReader::read(const Table &items) const
{
    BrowseRow::Cells cells;
    for (int c = 0; c < BrowseRow::ColumnCount; ++c) {
        const int field = m_fieldInColumn[c];
        if (field >= 0)
            cells[c] = cellText(field, items.fieldValue(FieldCatalogue::column(field)));
    }
    return BrowseRow(items.fieldValue(QStringLiteral("ID")).toLongLong(), cells);
}
