#include "reports/custom/CustomReportRun.h"

#include "reports/custom/DataDictionary.h"
#include "reports/custom/LayoutColumns.h"
#include "reports/custom/ReportLayout.h"
#include "reports/engine/ReportPages.h"
#include "reports/custom/ReportQuerySource.h"
#include "store/Money.h"

namespace {

// Stands in for the rows when they cannot be read again: no rows, and the reason.
class FailedRows : public ReportRowSource
{
public:
    explicit FailedRows(QString reason) : m_reason(std::move(reason)) {}
    bool next(ReportRow *) override { return false; }
    QString error() const override { return m_reason; }

private:
    QString m_reason;
};

} // namespace

namespace CustomReportRun {

bool prepare(TDataModule1 &dm, const QString &collectionName, DataDictionary *dictionary, QString *error)
{
    return DataDictionary::rebuild(dm, collectionName, dictionary, error);
}

std::unique_ptr<ReportPages> pages(const QString &databasePath, const DataDictionary &dictionary,
                                   const ReportLayout &layout, const QString &collectionName, QString *error)
{
    // Opened once here so that a query that does not fit is reported before any page is asked for.
    std::unique_ptr<ReportQuerySource> first = ReportQuerySource::open(databasePath, dictionary, layout.query, error);
    if (!first)
        return nullptr;
    if (const QString unread = LayoutColumns::unreadProblem(layout.definition, first->columns(), dictionary);
        !unread.isEmpty()) {
        if (error)
            *error = unread;
        return nullptr;
    }

    ReportPaginator::Options options;
    options.reportName = layout.name;
    options.collectionName = collectionName;
    options.fieldAliases = dictionary.aliasMap();

    // Pages out of the preview's window are laid out again from a new reading of the rows, with
    // the same print date and time, so they come out the same.
    auto pending = std::make_shared<std::unique_ptr<ReportQuerySource>>(std::move(first));
    return std::make_unique<ReportPages>([=]() {
        std::unique_ptr<ReportRowSource> rows;
        if (*pending) {
            rows = std::move(*pending);
        } else {
            QString reason;
            rows = ReportQuerySource::open(databasePath, dictionary, layout.query, &reason);
            if (!rows)
                rows = std::make_unique<FailedRows>(reason);
        }
        return std::make_unique<ReportPaginator>(layout.definition, std::move(rows), options);
    });
}

bool firstRows(const QString &databasePath, const DataDictionary &dictionary, const ReportQuery &query, int limit,
               QStringList *columns, QList<QStringList> *rows, QString *error)
{
    const std::unique_ptr<ReportQuerySource> source = ReportQuerySource::open(databasePath, dictionary, query, error);
    if (!source)
        return false;
    *columns = source->columns();
    rows->clear();
    ReportRow row;
    while (rows->size() < limit && source->next(&row)) {
        QStringList texts;
        for (const QString &column : std::as_const(*columns)) {
            const QVariant value = row.value(column);
            if (value.metaType() == QMetaType::fromType<Money>())
                texts.append(value.value<Money>().toCurrencyString());
            else if (value.typeId() == QMetaType::Bool)
                texts.append(value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No"));
            else
                texts.append(value.toString());
        }
        rows->append(texts);
    }
    if (!source->error().isEmpty()) {
        if (error)
            *error = source->error();
        return false;
    }
    return true;
}

QString dataProblem(const QString &databasePath, const DataDictionary &dictionary, const ReportLayout &layout)
{
    QString error;
    const std::unique_ptr<ReportQuerySource> source =
        ReportQuerySource::open(databasePath, dictionary, layout.query, &error);
    if (!source)
        return error;
    return LayoutColumns::unreadProblem(layout.definition, source->columns(), dictionary);
}

} // namespace CustomReportRun
