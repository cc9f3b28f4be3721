// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellFixture.h"
#include "app/ReportWindows.h"
#include "reports/engine/ReportPages.h"
#include "reports/preview/TReportPreviewForm.h"
#include "widgets/MessageBox.h"

#include <QPointer>
#include <QTest>

// Tests of the registry that keeps one window per report kind, building each only when none is
// open, and of the printed previews it makes for a whole collection or a single item.
class TestReportWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void oneFormPerReport();
    void printedReportsPreview();
};

void TestReportWindows::oneFormPerReport()
{
    ReportWindows reports;
    int created = 0;
    // The factory counts its calls, showing when a new form is built.
    const auto make = [&created] {
        ++created;
        return new QWidget;
    };
    QWidget *first = reports.show(ReportWindows::BriefItemList, make);
    QVERIFY(first->isVisible());
    // Report forms are shown non-modal.
    QVERIFY(!first->isModal());
    QCOMPARE(reports.show(ReportWindows::BriefItemList, make), first); // shown again, not a second form
    QCOMPARE(created, 1);

    // Each report kind keeps its own form.
    QWidget *other = reports.show(ReportWindows::CollectionValueDetails, make);
    QVERIFY(other != first);
    QCOMPARE(created, 2);

    first->close(); // frees itself
    // QTRY_VERIFY processes events while it waits, letting the closed form's deletion run before
    // form() is expected to give null.
    QTRY_VERIFY(!reports.form(ReportWindows::BriefItemList));
    // With the old form gone, show builds a fresh one.
    QVERIFY(reports.show(ReportWindows::BriefItemList, make) != nullptr);
    QCOMPARE(created, 3);
    QCOMPARE(reports.form(ReportWindows::CollectionValueDetails), other);
    // The remaining forms have no parent, so the test frees them itself.
    delete reports.form(ReportWindows::BriefItemList);
    delete other;
}

void TestReportWindows::printedReportsPreview()
{
    ShellFixture db({QStringLiteral("Coins"), QStringLiteral("Stamps")});
    // Only Penny has a retail price, which gives the "$0.10" checked in the value list below.
    const qint64 penny = db.addItem(QStringLiteral("Coins"), {{"Name", "Penny"}, {"RetailPrice", "0.1"}});
    const qint64 dime = db.addItem(QStringLiteral("Coins"), {{"Name", "Dime"}, {"Notes", "Worn"}});
    db.dm().LoadFieldLayout(QStringLiteral("Coins"));
    ReportWindows reports;
    QWidget parent;

    // The collection's detailed list asks once, when its preview is made.
    MessageSeam::answerWith({QMessageBox::No});
    auto *details = qobject_cast<TReportPreviewForm *>(
        reports.showPrinted(ReportWindows::DetailedItemList, QStringLiteral("Coins"), -1, &parent));
    QVERIFY(details);
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().first().text, QStringLiteral("Include Description?"));
    QCOMPARE(details->pages().count(), 2);
    QVERIFY(details->pages().page(0)->find(ShellFixture::labelOf(QStringLiteral("Coins"))));
    // The same report of the same collection is shown again, not built anew.
    QCOMPARE(reports.showPrinted(ReportWindows::DetailedItemList, QStringLiteral("Coins"), -1, &parent), details);
    QCOMPARE(MessageSeam::asked().size(), 1);

    // One item (the item form's Print): the collection's list is closed and the item's own opened;
    // never asked, its notes always printed.
    const QPointer<QWidget> collectionList = details;
    auto *single = qobject_cast<TReportPreviewForm *>(
        reports.showPrinted(ReportWindows::DetailedItemList, QString(), penny, &parent));
    QVERIFY(single && single != details);
    // The collection's list is freed after a delay, so QTRY_VERIFY waits until the guarded pointer
    // clears.
    QTRY_VERIFY(!collectionList);
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(single->pages().count(), 2);
    QVERIFY(single->pages().page(0)->find(QStringLiteral("Penny")));
    // The second page holds the Description that the collection's list asked about.
    QVERIFY(single->pages().page(1)->find(QStringLiteral("Description")));
    QCOMPARE(reports.showPrinted(ReportWindows::DetailedItemList, QString(), penny, &parent), single);

    // Print after stepping to another item shows that item, not the one before.
    auto *next = qobject_cast<TReportPreviewForm *>(
        reports.showPrinted(ReportWindows::DetailedItemList, QString(), dime, &parent));
    // Another item id builds a new form instead of reusing the last single-item one.
    QVERIFY(next && next != single);
    QVERIFY(next->pages().page(0)->find(QStringLiteral("Dime")));
    QVERIFY(!next->pages().page(0)->find(QStringLiteral("Penny")));
    MessageSeam::reset();

    // A value list of another collection is that collection's.
    auto *stamps = qobject_cast<TReportPreviewForm *>(
        reports.showPrinted(ReportWindows::BriefItemList, QStringLiteral("Stamps"), -1, &parent));
    // Stamps has no items, so its grand total counts zero.
    QVERIFY(stamps->pages().page(0)->find(QStringLiteral("Grand Total (0 Items)")));

    auto *brief = qobject_cast<TReportPreviewForm *>(
        reports.showPrinted(ReportWindows::BriefItemList, QStringLiteral("Coins"), -1, &parent));
    QCOMPARE(brief->windowTitle(), QStringLiteral("Summary Value Report"));
    QVERIFY(brief->pages().page(0)->find(QStringLiteral("Grand Total (2 Items)")));
    QVERIFY(brief->pages().page(0)->find(QStringLiteral("$0.10")));
    auto *all = qobject_cast<TReportPreviewForm *>(
        reports.showPrinted(ReportWindows::CollectionValueSummary, QString(), -1, &parent));
    QCOMPARE(all->windowTitle(), QStringLiteral("Curiodex Collection Value Summary"));
    QVERIFY(all->isVisible());
    QVERIFY(!all->isModal());
}

QTEST_MAIN(TestReportWindows)
#include "TestReportWindows.moc"
