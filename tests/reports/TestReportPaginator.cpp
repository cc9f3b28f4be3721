/*
 * Drives the report paginator on its own with rows held in memory, laying a definition out page by
 * page and checking the text and boxes of the placed elements. Small helpers build bands, a
 * standard list report with page header, detail, summary and page footer, and rows of Money
 * values; layOut pulls pages from nextPage until it returns none. The tests cover money totals,
 * page breaks, groups keyed on the exact column value, memo text running over several pages, rows
 * read only as pages need them, and aggregates in nested group footers.
 */
#include "ListRowSource.h"
#include "reports/ReportPaginator.h"

#include <QTest>

// The engine on its own: bands, groups, page breaks, stretching text and exact totals.
class TestReportPaginator : public QObject
{
    Q_OBJECT

private:
    using K = ReportElement::Kind;
    using B = ReportBand::Kind;

    // Builds a band of the given kind and height in inches; the element list is moved in.
    static ReportBand band(B kind, qreal height, QList<ReportElement> elements)
    {
        ReportBand b;
        b.kind = kind;
        b.height = height;
        b.elements = std::move(elements);
        return b;
    }

    // Page header and footer with a page number, a detail line per row and a summary with the total.
    static ReportDefinition listReport()
    {
        // Heights in inches: header 1.0, detail 0.25, summary 0.5, footer 0.5; Value and its sum
        // sit 3 in to the right of the names.
        ReportDefinition d;
        d.title = QStringLiteral("List");
        d.bands = {band(B::PageHeader, 1.0, {ReportElement::fixed(QStringLiteral("Header"), 0, 0.17)}),
                   band(B::Detail, 0.25,
                        {ReportElement::value(K::Field, QStringLiteral("Name"), 0, 0),
                         ReportElement::value(K::MoneyField, QStringLiteral("Value"), 3, 0)}),
                   band(B::Summary, 0.5,
                        {ReportElement::value(K::Count, {}, 0, 0.1).withPattern(QStringLiteral("Total (%1)")),
                         ReportElement::value(K::Sum, QStringLiteral("Value"), 3, 0.1)}),
                   band(B::PageFooter, 0.5,
                        {ReportElement::value(K::PageNumber, {}, 0, 0.08).withPattern(QStringLiteral("Page %1"))})};
        return d;
    }

    static QList<LaidOutPage> layOut(ReportDefinition d, const QStringList &columns, QList<QVariantList> rows)
    {
        ReportPaginator::Options options;
        // US English fixes the money format the tests compare against: a dollar sign, thousands
        // commas, two decimals and negatives in parentheses.
        options.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        ReportPaginator paginator(std::move(d), std::make_unique<ListRowSource>(columns, std::move(rows)), options);
        QList<LaidOutPage> pages;
        // nextPage yields pages until it returns an empty optional; each page is copied into the
        // list.
        while (std::optional<LaidOutPage> page = paginator.nextPage())
            pages.append(*page);
        return pages;
    }

    static QList<QVariantList> namedAmounts(const QStringList &amounts)
    {
        QList<QVariantList> rows;
        // Each row is the name Item and the amount parsed as Money, matching the Name and Value
        // columns.
        for (const QString &amount : amounts)
            rows.append({QStringLiteral("Item"), QVariant::fromValue(Money::fromText(amount).value())});
        return rows;
    }


    static QVariant money(const char *amount) { return QVariant::fromValue(Money::fromText(amount).value()); }

    static ReportElement calculation(ReportElement::Aggregate aggregate, const QString &column,
                                     ReportElement::Scope scope, const QString &pattern)
    {
        // The aggregate is set on the element after it is built, because the chained calls here
        // set only scope and pattern; the scope picks the group or the whole report that is
        // aggregated.
        ReportElement e = ReportElement::value(K::Calculation, column, 0, 0).over(scope).withPattern(pattern);
        e.aggregate = aggregate;
        return e;
    }

    // The page (1-based) of the first text element with the text, or 0.
    static int pageOf(const QList<LaidOutPage> &pages, const QString &text)
    {
        for (const LaidOutPage &page : pages)
            if (page.find(text))
                return page.number;
        return 0;
    }

    // Groups by "Group" with a header "Group X", a footer "End X" and a line per row, all 0.25 in
    // on an 11 in page without margins: 44 lines a page.
    static ReportDefinition groupedLines()
    {
        ReportDefinition d;
        d.groups = {ReportGroup{QStringLiteral("Group")}};
        d.bands = {band(B::GroupHeader, 0.25,
                        {ReportElement::value(K::Field, QStringLiteral("Group"), 0, 0).withPattern(QStringLiteral("Group %1"))}),
                   band(B::Detail, 0.25, {ReportElement::value(K::Field, QStringLiteral("Name"), 0, 0)}),
                   band(B::GroupFooter, 0.25,
                        {ReportElement::value(K::Field, QStringLiteral("Group"), 0, 0).withPattern(QStringLiteral("End %1"))})};
        return d;
    }

    static QList<QVariantList> groupRows(const QList<QPair<QString, int>> &groups)
    {
        QList<QVariantList> rows;
        for (const auto &[group, count] : groups)
            for (int i = 1; i <= count; ++i)
                rows.append({group, QStringLiteral("%1 %2").arg(group).arg(i)});
        return rows;
    }

private Q_SLOTS:
    void totalsAreExact_data()
    {
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("total");
        // Ten tenths must add up to exactly $1.00.
        QTest::newRow("0.1 ten times") << QStringList(10, QStringLiteral("0.1")) << QStringLiteral("$1.00");
        // 900000000000.0001 plus 99999999999.9999 is exactly 1,000,000,000,000, with no fraction
        // left.
        QTest::newRow("large") << QStringList{QStringLiteral("900000000000.0001"), QStringLiteral("99999999999.9999")}
                               << QStringLiteral("$1,000,000,000,000.00");
        // -5.25 + 2 - 0.005 = -3.255, which is shown to the cent as ($3.26).
        QTest::newRow("negative") << QStringList{QStringLiteral("-5.25"), QStringLiteral("2.0000"),
                                                 QStringLiteral("-0.0050")}
                                  << QStringLiteral("($3.26)");
        // With no rows the summary still shows a zero sum and Total (0).
        QTest::newRow("no rows") << QStringList() << QStringLiteral("$0.00");
    }
    void totalsAreExact()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QString, total);
        const QList<LaidOutPage> pages =
            layOut(listReport(), {QStringLiteral("Name"), QStringLiteral("Value")}, namedAmounts(amounts));
        // Ten rows take at most 1 + 2.5 in, so everything fits on one page.
        QCOMPARE(pages.size(), 1);
        const PlacedElement *sum = pages.last().find(total);
        QVERIFY2(sum, qPrintable(total));
        // The count pattern shows the number of rows, such as Total (10); for ten rows the sum's
        // top is 1.0 of header, 2.5 of lines and the element's own 0.1, that is 3.6.
        QVERIFY(pages.last().find(QStringLiteral("Total (%1)").arg(amounts.size())));
        // The summary follows the last detail line.
        QCOMPARE(sum->box.top(), 1.0 + amounts.size() * 0.25 + 0.1);
        // The element's x of 3 in comes out 0.5 in further right on the page, while the vertical
        // positions carry no such shift.
        QCOMPARE(sum->box.left(), 0.5 + 3);
    }

    void pagesBreakWhenFullWithHeaderAndFooterOnEach()
    {
        // 11 in less 1 in of header and 0.5 in of footer leaves room for 38 lines of 0.25 in.
        const QList<LaidOutPage> pages = layOut(listReport(), {QStringLiteral("Name"), QStringLiteral("Value")},
                                                namedAmounts(QStringList(80, QStringLiteral("1"))));
        // 80 lines at 38 a page give 38, 38 and 4, so three pages, and the last one has room for
        // the 0.5 in summary.
        QCOMPARE(pages.size(), 3);
        for (int i = 0; i < pages.size(); ++i) {
            QCOMPARE(pages.at(i).number, i + 1);
            QVERIFY(pages.at(i).find(QStringLiteral("Header")));
            const PlacedElement *footer = pages.at(i).find(QStringLiteral("Page %1").arg(i + 1));
            QVERIFY(footer);
            // The footer band starts at 11 - 0.5 = 10.5 in, and its page number sits 0.08 in below
            // that.
            QCOMPARE(footer->box.top(), 10.5 + 0.08);
        }
        // Subtracting the header and the page number leaves the Name and Value of each of the 38
        // lines.
        QCOMPARE(pages.at(0).elements.count() - 2, 38 * 2);
        // The summary lands on the third page with the sum of eighty 1s and the count.
        QVERIFY(pages.at(2).find(QStringLiteral("$80.00")));
        QVERIFY(pages.at(2).find(QStringLiteral("Total (80)")));
    }

    void groupsFollowTheExactColumnValue()
    {
        ReportDefinition d = listReport();
        // The bands are inserted so that the group header follows the page header and the group
        // footer follows the detail.
        d.groupColumn = QStringLiteral("Group");
        d.bands.insert(1, band(B::GroupHeader, 0.25, {ReportElement::value(K::Field, QStringLiteral("Group"), 0, 0)}));
        d.bands.insert(3, band(B::GroupFooter, 0.25,
                               {ReportElement::value(K::Count, {}, 0, 0)
                                    .over(ReportElement::Scope::Group)
                                    .withPattern(QStringLiteral("{Group} has %1")),
                                ReportElement::value(K::Sum, QStringLiteral("Value"), 3, 0)
                                    .over(ReportElement::Scope::Group)
                                    .withPattern(QStringLiteral("sum %1"))}));
        const auto row = [](const char *group, const char *amount) {
            return QVariantList{QString::fromLatin1(group), QVariant::fromValue(Money::fromText(amount).value())};
        };
        // "A" and "a" start different groups, so group values are compared with their case.
        const QList<LaidOutPage> pages = layOut(d, {QStringLiteral("Group"), QStringLiteral("Value")},
                                                {row("A", "0.1"), row("A", "0.2"), row("a", "5"), row("B", "-1")});
        QCOMPARE(pages.size(), 1);
        const LaidOutPage &page = pages.first();
        // {Group} in the pattern is replaced by the group's value: group A holds 0.1 and 0.2,
        // counted 2 and summed to $0.30.
        QVERIFY(page.find(QStringLiteral("A has 2")));
        QVERIFY(page.find(QStringLiteral("sum $0.30")));
        QVERIFY(page.find(QStringLiteral("a has 1")));
        QVERIFY(page.find(QStringLiteral("sum $5.00")));
        QVERIFY(page.find(QStringLiteral("B has 1")));
        QVERIFY(page.find(QStringLiteral("sum ($1.00)")));
        // Report totals run over all four rows: 0.1 + 0.2 + 5 - 1 = $4.30.
        QVERIFY(page.find(QStringLiteral("Total (4)")));
        QVERIFY(page.find(QStringLiteral("$4.30")));
    }

    void stretchingTextGoesOnOverPages()
    {
        ReportDefinition d;
        // The memo sits 0.33 in down a 0.52 in child band, 7.5 in wide, and the Long row gives it
        // 150 lines, far more than one page holds.
        ReportElement memo = ReportElement::value(K::Memo, QStringLiteral("Notes"), 0, 0.33);
        memo.box.setWidth(7.5);
        ReportBand child =
            band(B::DetailChild, 0.52, {ReportElement::fixed(QStringLiteral("Description"), 0, 0), memo});
        // newPageAfter makes the row after this child start on a new page.
        child.newPageAfter = true;
        d.bands = {band(B::Detail, 0.25, {ReportElement::value(K::Field, QStringLiteral("Name"), 0, 0)}), child,
                   band(B::PageFooter, 0.5, {ReportElement::fixed(QStringLiteral("Footer"), 0, 0)})};
        QStringList lines;
        for (int i = 1; i <= 150; ++i)
            lines.append(QStringLiteral("Line %1").arg(i));
        const QList<LaidOutPage> pages =
            layOut(d, {QStringLiteral("Name"), QStringLiteral("Notes")},
                   {{QStringLiteral("Long"), lines.join(u'\n')}, {QStringLiteral("Short"), QStringLiteral("Only")}});
        QVERIFY(pages.size() >= 3);
        QVERIFY(pages.first().find(QStringLiteral("Line 1")));
        QVERIFY(!pages.first().find(QStringLiteral("Line 150")));
        // The text goes on from the top of the next page, and nothing runs into the footer.
        const PlacedElement *top = nullptr;
        // This definition has no page header, so the continued text must start at 0.0 on the
        // second page.
        for (const PlacedElement &e : pages.at(1).elements)
            if (!top || e.box.top() < top->box.top())
                top = &e;
        QCOMPARE(top->box.top(), 0.0);
        // Every element but the footer must end at or above 10.5 in, where the 0.5 in footer
        // begins; 1e-9 absorbs rounding in the summed heights.
        for (const LaidOutPage &page : pages)
            for (const PlacedElement &e : page.elements)
                if (e.text != u"Footer")
                    QVERIFY(e.box.bottom() <= 10.5 + 1e-9);
        // The next row starts on a fresh page after the break.
        QVERIFY(pages.last().find(QStringLiteral("Short")));
        QVERIFY(pages.last().find(QStringLiteral("Only")));
        QVERIFY(pages.at(pages.size() - 2).find(QStringLiteral("Line 150")));
    }

    void pagesAreLaidOutWhileRowsAreRead()
    {
        int read = 0;
        // The row source writes the number of rows taken into read after every row, so it shows
        // how far the paginator has read at any moment.
        ReportPaginator paginator(
            listReport(), std::make_unique<ListRowSource>(QStringList{QStringLiteral("Name"), QStringLiteral("Value")},
                                                          namedAmounts(QStringList(1000, QStringLiteral("1"))), &read));
        QVERIFY(paginator.nextPage());
        // A page takes 38 lines, so fewer than 45 of the 1000 rows read shows the first page was
        // made without reading on to the end.
        QVERIFY(read < 45);
        int pages = 1;
        while (paginator.nextPage())
            ++pages;
        QCOMPARE(read, 1000);
        // 1000 lines at 38 a page are 26 full pages and 12 lines more, with room left for the
        // summary: 27 pages.
        QCOMPARE(pages, 27);
        QVERIFY(paginator.atEnd());
    }

    void nestedGroupTotals_data()
    {
        using A = ReportElement::Aggregate;
        // The aggregate is kept as an int in the data table and cast back to the enum in the test.
        QTest::addColumn<int>("aggregate");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("texts");
        // Amounts are Boston 0.10 and 0.20, Denver 2.5555 and Paris -1; Denver's 2.5555 is shown
        // rounded as $2.56 and the report sum 1.8555 as $1.86.
        QTest::newRow("money sum") << int(A::Sum) << "Value"
                                   << QStringList{"Boston: $0.30", "Denver: $2.56", "US: $2.86", "Paris: ($1.00)",
                                                  "FR: ($1.00)", "All: $1.86"};
        QTest::newRow("count") << int(A::Count) << "Value"
                               << QStringList{"Boston: 2", "Denver: 1", "US: 3", "FR: 1", "All: 4"};
        QTest::newRow("minimum") << int(A::Minimum) << "Value"
                                 << QStringList{"Boston: $0.10", "US: $0.10", "FR: ($1.00)", "All: ($1.00)"};
        QTest::newRow("maximum") << int(A::Maximum) << "Value"
                                 << QStringList{"Boston: $0.20", "Denver: $2.56", "US: $2.56", "All: $2.56"};
        // US averages 2.8555 / 3, about 0.952, shown as $0.95; all four average 1.8555 / 4, about
        // 0.464, shown as $0.46.
        QTest::newRow("money average") << int(A::Average) << "Value"
                                       << QStringList{"Boston: $0.15", "US: $0.95", "FR: ($1.00)", "All: $0.46"};
        // Pieces are 3, 5, 1 and 10, so Boston 8, US 9 and all 19, and the overall average is 19 /
        // 4 = 4.75.
        QTest::newRow("number sum") << int(A::Sum) << "Pieces" << QStringList{"Boston: 8", "US: 9", "All: 19"};
        QTest::newRow("number average") << int(A::Average) << "Pieces"
                                        << QStringList{"Boston: 4", "US: 3", "FR: 10", "All: 4.75"};
        // The minimum of text compares the city names, and Boston comes first both within the US
        // and overall.
        QTest::newRow("text minimum") << int(A::Minimum) << "City" << QStringList{"US: Boston", "All: Boston"};
    }
    void nestedGroupTotals()
    {
        QFETCH(int, aggregate);
        QFETCH(QString, column);
        QFETCH(QStringList, texts);
        const auto a = ReportElement::Aggregate(aggregate);
        const auto group = ReportElement::Scope::Group;
        ReportDefinition d;
        d.groups = {ReportGroup{QStringLiteral("Country")}, ReportGroup{QStringLiteral("City")}};
        ReportBand cityFooter = band(B::GroupFooter, 0.25, {calculation(a, column, group, QStringLiteral("{City}: %1"))});
        // Group 1 is City, the second entry of groups, so this footer closes each city; the other
        // group footer names the country in its texts.
        cityFooter.group = 1;
        // The detail band has no elements, so only the footers and the summary put text on the
        // page.
        d.bands = {band(B::Detail, 0.25, {}), cityFooter,
                   band(B::GroupFooter, 0.25, {calculation(a, column, group, QStringLiteral("{Country}: %1"))}),
                   band(B::Summary, 0.25,
                        {calculation(a, column, ReportElement::Scope::Report, QStringLiteral("All: %1"))})};
        const QList<LaidOutPage> pages = layOut(
            d, {"Country", "City", "Value", "Pieces"},
            {{"US", "Boston", money("0.10"), 3}, {"US", "Boston", money("0.20"), 5}, {"US", "Denver", money("2.5555"), 1},
             {"FR", "Paris", money("-1"), 10}});
        // Ten bands of 0.25 in fit on one page, so every expected text is looked for on the first
        // page.
        for (const QString &text : texts)
            QVERIFY2(pages.first().find(text), qPrintable(text));
    }
};

QTEST_MAIN(TestReportPaginator)
#include "TestReportPaginator.moc"
