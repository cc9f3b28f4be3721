// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/printed/PrintedReport.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

// The main window's print-preview reports: not modal, at most one form per report. A report's
// form is created on the first use of its command and frees itself when its preview closes.
// Using the command while that form still exists shows the same form again when it is for the
// same collection and item; a form for another collection or item is closed and the one asked
// for opened, so a preview never shows another report than the one asked for.
class ReportWindows
{
public:
    enum Report {
        BasicItemValue,
        BriefItemList,
        DetailedItemList,
        CollectionValueBasic,
        CollectionValueSummary,
        CollectionValueDetails,
        ReportCount
    };

    // What a report's form shows: the items of a collection (empty: of all), or one item.
    struct Subject
    {
        QString collection;
        qint64 itemId = -1;
        bool operator==(const Subject &) const = default;
    };

    // Shows the report's form for the subject, creating it with `create` when there is none (or
    // only one for another subject, which is closed). Gives the form.
    QWidget *show(Report report, const std::function<QWidget *()> &create, const Subject &subject);
    QWidget *show(Report report, const std::function<QWidget *()> &create);
    // Shows the printed report's preview, creating it when there is none: the detailed item list of
    // the collection (itemId -1, after asking "Include Description?") or of one item, or a value
    // report of the collection or of every collection. Labels come from FieldLayout, the title
    // from the options. A new preview is a window of `parent` (nullptr: a window of its own).
    QWidget *showPrinted(Report report, const QString &collection, qint64 itemId = -1, QWidget *parent = nullptr);
    static PrintedReport::Kind kindOf(Report report);

    // The report's form while it exists, else nullptr.
    QWidget *form(Report report) const { return m_forms[report]; }

private:
    std::array<QPointer<QWidget>, ReportCount> m_forms;
    std::array<Subject, ReportCount> m_subjects;
};
