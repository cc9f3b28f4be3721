#pragma once

#include "reports/LaidOutPage.h"
#include "reports/ReportDefinition.h"
#include "reports/ReportRow.h"
#include "reports/ReportRowSource.h"
#include "store/Money.h"

#include <QDate>
#include <QTime>
#include <QHash>
#include <QLocale>
#include <QString>
#include <deque>
#include <memory>
#include <optional>

// Lays a report out page by page while reading its rows forward once. Counts and totals are
// exact amounts kept while laying out, so every drawing of the pages shows the same numbers.
class ReportPaginator
{
public:
    struct Options
    {
        QLocale locale = Money::currencyLocale();
        QDate printDate = QDate::currentDate();
        // Picture boxes are filled at this many pixels per inch.
        int pictureDpi = 96;
        // What custom reports show besides their rows.
        QTime printTime = QTime::currentTime();
        QString reportName;
        QString collectionName;
        // Label -> column of the item table, for expressions that name fields by their labels
        // (compared without regard to letter case).
        QHash<QString, QString> fieldAliases;
    };

    ReportPaginator(ReportDefinition definition, std::unique_ptr<ReportRowSource> rows, Options options);
    ReportPaginator(ReportDefinition definition, std::unique_ptr<ReportRowSource> rows);
    ~ReportPaginator();

    const ReportDefinition &definition() const { return m_definition; }

    // The next page, or nothing once the last one has been given (or the rows failed: see error()).
    std::optional<LaidOutPage> nextPage();
    bool atEnd() const { return m_finished && m_ready.empty(); }
    QString error() const { return m_error; }

    // The text an element shows for a row (empty row: none), as laid out.
    QString valueText(const ReportElement &element, const ReportRow &row) const;

private:
    void step();
    void processRow(const ReportRow &row);
    void placeBand(const ReportBand *band, const ReportRow &row);
    void startPage();
    void finishPage();
    void addElements(const ReportBand &band, const ReportRow &row, QList<PlacedElement> *out, qreal *height) const;
    void addPicture(const ReportElement &element, const QRectF &box, const ReportRow &row,
                    QList<PlacedElement> *out) const;
    void addMemo(const ReportElement &element, const QRectF &box, const ReportRow &row, QList<PlacedElement> *out,
                 qreal *bottom) const;
    qreal bodyBottom() const;
    QString groupKey(const ReportRow &row) const;
    void resetGroup();

    ReportDefinition m_definition;
    std::unique_ptr<ReportRowSource> m_rows;
    Options m_options;
    const ReportBand *m_pageHeader = nullptr;
    const ReportBand *m_pageFooter = nullptr;
    const ReportBand *m_groupHeader = nullptr;
    const ReportBand *m_detail = nullptr;
    const ReportBand *m_child = nullptr;
    const ReportBand *m_groupFooter = nullptr;
    const ReportBand *m_summary = nullptr;

    std::deque<LaidOutPage> m_ready;
    LaidOutPage m_page;
    bool m_pageOpen = false;
    bool m_pageHasBody = false;
    bool m_breakPending = false;
    qreal m_y = 0;
    int m_pageCount = 0;

    bool m_started = false;
    bool m_finished = false;
    bool m_hasNext = false;
    bool m_inGroup = false;
    ReportRow m_next;
    QString m_error;

    qint64 m_groupCount = 0;
    qint64 m_reportCount = 0;
    QVector<Money> m_groupSums; // by the place of the column in m_sumColumns
    QVector<Money> m_reportSums;
    QStringList m_sumColumns;
};
