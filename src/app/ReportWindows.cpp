// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ReportWindows.h"

#include "app/ProgramValues.h"
#include "reports/engine/ReportPages.h"
#include "reports/preview/TReportPreviewForm.h"
#include "store/FieldLayout.h"
#include "store/SysConfig.h"
#include "store/TDataModule1.h"
#include "widgets/MessageBox.h"

// Uses an empty Subject, so the open window is reused only while no other subject has been shown
// for that report.
QWidget *ReportWindows::show(Report report, const std::function<QWidget *()> &create)
{
    return show(report, create, Subject());
}

QWidget *ReportWindows::show(Report report, const std::function<QWidget *()> &create, const Subject &subject)
{
    // A reference into m_forms, so assigning form updates the map; as a QPointer it turns null by
    // itself once the window is deleted.
    QPointer<QWidget> &form = m_forms[report];
    // A window open for another subject is closed and replaced; one open for the same subject is
    // only brought to the front.
    if (form && !(m_subjects[report] == subject)) {
        QWidget *other = form;
        // Cleared before close, so the map no longer refers to the closing window and a new one is
        // created below.
        form = nullptr;
        other->close();
    }
    if (!form) {
        // Recorded before create runs, and kept even when create returns null.
        m_subjects[report] = subject;
        form = create();
        if (!form)
            return nullptr;
        // Closing the window deletes it, which nulls the QPointer, so the next show creates a
        // fresh window.
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->setWindowModality(Qt::NonModal);
    }
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

PrintedReport::Kind ReportWindows::kindOf(Report report)
{
    // Every Report value not listed here falls through to CollectionValueDetails.
    switch (report) {
    case BasicItemValue:
        return PrintedReport::Kind::BasicValue;
    case BriefItemList:
        return PrintedReport::Kind::SummaryValue;
    case DetailedItemList:
        return PrintedReport::Kind::ItemDetails;
    case CollectionValueBasic:
        return PrintedReport::Kind::CollectionValueBasic;
    case CollectionValueSummary:
        return PrintedReport::Kind::CollectionValueSummary;
    default:
        return PrintedReport::Kind::CollectionValueDetails;
    }
}

QWidget *ReportWindows::showPrinted(Report report, const QString &collection, qint64 itemId, QWidget *parent)
{
    return show(
        report,
        [&]() -> QWidget * {
            if (!DataModule1)
                return nullptr;
            PrintedReport::Request request;
            request.kind = kindOf(report);
            request.collection = collection;
            request.itemId = itemId;
            // Only the detailed list of a whole collection (itemId -1) asks about descriptions; a
            // single item never asks.
            if (request.kind == PrintedReport::Kind::ItemDetails && itemId == -1)
                request.includeDescription =
                    ShowMessage(MessageKind::Confirmation, QStringLiteral("Include Description?"),
                                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
            for (const FieldLayoutEntry &entry : FieldLayout)
                request.labels.append(entry.Label);
            request.reportTitle = SysConfigRec.ReportTitle;
            request.productTitle = ProductTitle.isEmpty() ? DefaultProductTitle() : ProductTitle;
            // The pages are laid out once, from one reading of the rows, into the preview's page
            // store; the factory runs again only when the user refreshes the preview.
            ReportPaginator::Options options;
            const QSqlDatabase db = DataModule1->database();
            // The factory outlives this call, so it copies request, options and the database
            // handle instead of referring to locals.
            auto pages = std::make_unique<ReportPages>([request, options, db] {
                return std::make_unique<ReportPaginator>(PrintedReport::definition(request),
                                                         PrintedReport::rows(db, request), options);
            });
            return new TReportPreviewForm(std::move(pages), parent);
        },
        Subject{collection, itemId});
}
