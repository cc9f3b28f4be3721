// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ListRowSource.h"
#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportPaginator.h"

#include <QTest>

// The engine on its own: bands, groups, page breaks, stretching text and exact totals.
class TestReportPaginator : public QObject
{
    Q_OBJECT

private:
    using K = ReportElement::Kind;
    using B = ReportBand::Kind;

    // Builds a band of the given kind, height and elements; every other band setting keeps its
    // default.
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
        ReportDefinition d;
        d.title = QStringLiteral("List");
        // The page footer is kept last in this list: several tests append elements to
        // d.bands.last() to put them in the footer. The list's order does not set a band's place
        // on the page, since the footer still lands at the bottom.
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
        // The expected texts, such as "$1,000,000,000,000.00" and "($3.26)", are in this locale's
        // money format, with negatives in parentheses.
        options.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        ReportPaginator paginator(std::move(d), std::make_unique<ListRowSource>(columns, std::move(rows)), options);
        QList<LaidOutPage> pages;
        // nextPage gives pages until the rows run out, so the list holds the whole report.
        while (std::optional<LaidOutPage> page = paginator.nextPage())
            pages.append(*page);
        return pages;
    }

    static QList<QVariantList> namedAmounts(const QStringList &amounts)
    {
        QList<QVariantList> rows;
        for (const QString &amount : amounts)
            rows.append({QStringLiteral("Item"), QVariant::fromValue(Money::fromText(amount).value())});
        return rows;
    }

    static QVariant money(const char *amount) { return QVariant::fromValue(Money::fromText(amount).value()); }

    // value() takes no aggregate, so it is set afterwards; the element sits at 0, 0 and totals
    // over the given scope.
    static ReportElement calculation(ReportElement::Aggregate aggregate, const QString &column,
                                     ReportElement::Scope scope, const QString &pattern)
    {
        ReportElement e = ReportElement::value(K::Calculation, column, 0, 0).over(scope).withPattern(pattern);
        e.aggregate = aggregate;
        return e;
    }

    // The page (1-based) of the first text element with the text, or 0.
    static int pageOf(const QList<LaidOutPage> &pages, const QString &text)
    {
        // Gives the page's own number, which starts at 1, so 0 can mean that no page has the text.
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
        // Each group takes its row count plus two lines: A with 30 rows takes 32 of the 44 lines
        // that 11 in holds at 0.25 in each.
        d.bands = {
            band(B::GroupHeader, 0.25,
                 {ReportElement::value(K::Field, QStringLiteral("Group"), 0, 0)
                      .withPattern(QStringLiteral("Group %1"))}),
            band(B::Detail, 0.25, {ReportElement::value(K::Field, QStringLiteral("Name"), 0, 0)}),
            band(
                B::GroupFooter, 0.25,
                {ReportElement::value(K::Field, QStringLiteral("Group"), 0, 0).withPattern(QStringLiteral("End %1"))})};
        return d;
    }

    // Row names are the group and a counter, such as "A 1"; the space in them is what pageBreaks
    // counts rows by.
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
        // Ten additions of 0.1 must come to exactly 1; the large pair adds to exactly
        // 1,000,000,000,000.0000, and the negative case, -5.25 + 2 - 0.005 = -3.255, is shown as
        // ($3.26). With no rows the summary still shows $0.00.
        QTest::newRow("0.1 ten times") << QStringList(10, QStringLiteral("0.1")) << QStringLiteral("$1.00");
        QTest::newRow("large") << QStringList{QStringLiteral("900000000000.0001"), QStringLiteral("99999999999.9999")}
                               << QStringLiteral("$1,000,000,000,000.00");
        QTest::newRow("negative") << QStringList{QStringLiteral("-5.25"), QStringLiteral("2.0000"),
                                                 QStringLiteral("-0.0050")}
                                  << QStringLiteral("($3.26)");
        QTest::newRow("no rows") << QStringList() << QStringLiteral("$0.00");
    }
    void totalsAreExact()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QString, total);
        const QList<LaidOutPage> pages =
            layOut(listReport(), {QStringLiteral("Name"), QStringLiteral("Value")}, namedAmounts(amounts));
        QCOMPARE(pages.size(), 1);
        const PlacedElement *sum = pages.last().find(total);
        QVERIFY2(sum, qPrintable(total));
        QVERIFY(pages.last().find(QStringLiteral("Total (%1)").arg(amounts.size())));
        // The summary follows the last detail line.
        QCOMPARE(sum->box.top(), 1.0 + amounts.size() * 0.25 + 0.1);
        // The element's x of 3 plus a left margin of 0.5 in.
        QCOMPARE(sum->box.left(), 0.5 + 3);
    }

    void pagesBreakWhenFullWithHeaderAndFooterOnEach()
    {
        // 11 in less 1 in of header and 0.5 in of footer leaves room for 38 lines of 0.25 in.
        const QList<LaidOutPage> pages = layOut(listReport(), {QStringLiteral("Name"), QStringLiteral("Value")},
                                                namedAmounts(QStringList(80, QStringLiteral("1"))));
        // 80 rows at 38 a page make 38, 38 and 4, so three pages.
        QCOMPARE(pages.size(), 3);
        for (int i = 0; i < pages.size(); ++i) {
            QCOMPARE(pages.at(i).number, i + 1);
            QVERIFY(pages.at(i).find(QStringLiteral("Header")));
            const PlacedElement *footer = pages.at(i).find(QStringLiteral("Page %1").arg(i + 1));
            QVERIFY(footer);
            // The footer band starts 0.5 in above the bottom of an 11 in page, at 10.5, and its
            // element sits 0.08 in into it.
            QCOMPARE(footer->box.top(), 10.5 + 0.08);
        }
        // Besides the header and the footer, the first page holds 38 lines of two elements each.
        QCOMPARE(pages.at(0).elements.count() - 2, 38 * 2);
        QVERIFY(pages.at(2).find(QStringLiteral("$80.00")));
        QVERIFY(pages.at(2).find(QStringLiteral("Total (80)")));
    }

    void groupsFollowTheExactColumnValue()
    {
        ReportDefinition d = listReport();
        d.groupColumn = QStringLiteral("Group");
        // After both inserts the bands run page header, group header, detail, group footer,
        // summary, page footer, so the footer stays last. {Group} in a pattern is replaced by the
        // group's value.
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
        const QList<LaidOutPage> pages = layOut(d, {QStringLiteral("Group"), QStringLiteral("Value")},
                                                {row("A", "0.1"), row("A", "0.2"), row("a", "5"), row("B", "-1")});
        QCOMPARE(pages.size(), 1);
        const LaidOutPage &page = pages.first();
        QVERIFY(page.find(QStringLiteral("A has 2")));
        QVERIFY(page.find(QStringLiteral("sum $0.30")));
        QVERIFY(page.find(QStringLiteral("a has 1")));
        QVERIFY(page.find(QStringLiteral("sum $5.00")));
        QVERIFY(page.find(QStringLiteral("B has 1")));
        QVERIFY(page.find(QStringLiteral("sum ($1.00)")));
        QVERIFY(page.find(QStringLiteral("Total (4)")));
        QVERIFY(page.find(QStringLiteral("$4.30")));
    }

    void stretchingTextGoesOnOverPages()
    {
        ReportDefinition d;
        ReportElement memo = ReportElement::value(K::Memo, QStringLiteral("Notes"), 0, 0.33);
        memo.box.setWidth(7.5);
        ReportBand child =
            band(B::DetailChild, 0.52, {ReportElement::fixed(QStringLiteral("Description"), 0, 0), memo});
        child.newPageAfter = true;
        d.bands = {band(B::Detail, 0.25, {ReportElement::value(K::Field, QStringLiteral("Name"), 0, 0)}), child,
                   band(B::PageFooter, 0.5, {ReportElement::fixed(QStringLiteral("Footer"), 0, 0)})};
        QStringList lines;
        for (int i = 1; i <= 150; ++i)
            lines.append(QStringLiteral("Line %1").arg(i));
        const QList<LaidOutPage> pages =
            layOut(d, {QStringLiteral("Name"), QStringLiteral("Notes")},
                   {{QStringLiteral("Long"), lines.join(u'\n')}, {QStringLiteral("Short"), QStringLiteral("Only")}});
        // 150 memo lines are expected to run over at least two pages following the first.
        QVERIFY(pages.size() >= 3);
        QVERIFY(pages.first().find(QStringLiteral("Line 1")));
        QVERIFY(!pages.first().find(QStringLiteral("Line 150")));
        // The text goes on from the top of the next page, and nothing runs into the footer.
        const PlacedElement *top = nullptr;
        // Finds the topmost element on page 2; the memo goes on at 0 because this report has no
        // page header.
        for (const PlacedElement &e : pages.at(1).elements)
            if (!top || e.box.top() < top->box.top())
                top = &e;
        QCOMPARE(top->box.top(), 0.0);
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
        ReportPaginator paginator(
            listReport(), std::make_unique<ListRowSource>(QStringList{QStringLiteral("Name"), QStringLiteral("Value")},
                                                          namedAmounts(QStringList(1000, QStringLiteral("1"))), &read));
        QVERIFY(paginator.nextPage());
        // A page holds 38 lines, so fewer than 45 rows read shows the paginator reads only a
        // little ahead of the page it makes.
        QVERIFY(read < 45);
        int pages = 1;
        while (paginator.nextPage())
            ++pages;
        QCOMPARE(read, 1000);
        // 26 full pages take 988 rows; the last 12 rows and the summary make page 27.
        QCOMPARE(pages, 27);
        QVERIFY(paginator.atEnd());
    }

    void nestedGroupTotals_data()
    {
        using A = ReportElement::Aggregate;
        QTest::addColumn<int>("aggregate");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("texts");
        // The rows are US Boston 0.10 and 0.20, US Denver 2.5555 and FR Paris -1, with 3, 5, 1 and
        // 10 pieces. US sums to 2.8555, shown as $2.86, and everything to 1.8555, shown as $1.86.
        // Only the texts listed in a case are checked.
        QTest::newRow("money sum") << int(A::Sum) << "Value"
                                   << QStringList{"Boston: $0.30",  "Denver: $2.56", "US: $2.86",
                                                  "Paris: ($1.00)", "FR: ($1.00)",   "All: $1.86"};
        QTest::newRow("count") << int(A::Count) << "Value"
                               << QStringList{"Boston: 2", "Denver: 1", "US: 3", "FR: 1", "All: 4"};
        QTest::newRow("minimum") << int(A::Minimum) << "Value"
                                 << QStringList{"Boston: $0.10", "US: $0.10", "FR: ($1.00)", "All: ($1.00)"};
        QTest::newRow("maximum") << int(A::Maximum) << "Value"
                                 << QStringList{"Boston: $0.20", "Denver: $2.56", "US: $2.56", "All: $2.56"};
        // US averages 2.8555 / 3 = 0.9518, shown as $0.95; all four average 1.8555 / 4 = 0.4639,
        // shown as $0.46.
        QTest::newRow("money average") << int(A::Average) << "Value"
                                       << QStringList{"Boston: $0.15", "US: $0.95", "FR: ($1.00)", "All: $0.46"};
        QTest::newRow("number sum") << int(A::Sum) << "Pieces" << QStringList{"Boston: 8", "US: 9", "All: 19"};
        // Pieces average 8 / 2 = 4 for Boston and 19 / 4 = 4.75 for all, shown without trailing
        // zeros.
        QTest::newRow("number average") << int(A::Average) << "Pieces"
                                        << QStringList{"Boston: 4", "US: 3", "FR: 10", "All: 4.75"};
        // Text compares by order: Boston comes before Denver and Paris.
        QTest::newRow("text minimum") << int(A::Minimum) << "City" << QStringList{"US: Boston", "All: Boston"};
    }
    void nestedGroupTotals()
    {
        QFETCH(int, aggregate);
        QFETCH(QString, column);
        QFETCH(QStringList, texts);
        // The aggregate travels through the test data as an int and is turned back here.
        const auto a = ReportElement::Aggregate(aggregate);
        const auto group = ReportElement::Scope::Group;
        ReportDefinition d;
        d.groups = {ReportGroup{QStringLiteral("Country")}, ReportGroup{QStringLiteral("City")}};
        ReportBand cityFooter =
            band(B::GroupFooter, 0.25, {calculation(a, column, group, QStringLiteral("{City}: %1"))});
        // Groups are numbered in the order of d.groups, so 1 is City; the other footer keeps the
        // band's default group, which the {Country} texts expect to be Country.
        cityFooter.group = 1;
        d.bands = {
            band(B::Detail, 0.25, {}), cityFooter,
            band(B::GroupFooter, 0.25, {calculation(a, column, group, QStringLiteral("{Country}: %1"))}),
            band(B::Summary, 0.25, {calculation(a, column, ReportElement::Scope::Report, QStringLiteral("All: %1"))})};
        const QList<LaidOutPage> pages = layOut(d, {"Country", "City", "Value", "Pieces"},
                                                {{"US", "Boston", money("0.10"), 3},
                                                 {"US", "Boston", money("0.20"), 5},
                                                 {"US", "Denver", money("2.5555"), 1},
                                                 {"FR", "Paris", money("-1"), 10}});
        for (const QString &text : texts)
            QVERIFY2(pages.first().find(text), qPrintable(text));
    }

    void pageTotalsCountTheRowsOfEachPage()
    {
        ReportDefinition d = listReport();
        // Both totals go into the page footer, the last band of listReport.
        d.bands.last().elements.append(calculation(ReportElement::Aggregate::Sum, QStringLiteral("Value"),
                                                   ReportElement::Scope::Page, QStringLiteral("Page total %1")));
        d.bands.last().elements.append(
            calculation(ReportElement::Aggregate::Count, {}, ReportElement::Scope::Page, QStringLiteral("%1 rows")));
        const QList<LaidOutPage> pages = layOut(d, {QStringLiteral("Name"), QStringLiteral("Value")},
                                                namedAmounts(QStringList(80, QStringLiteral("1.10"))));
        QCOMPARE(pages.size(), 3);
        // At 38 rows a page, 38 × 1.10 = 41.80 on each full page and 4 × 1.10 = 4.40 on the last.
        const QStringList expected{"Page total $41.80", "Page total $41.80", "Page total $4.40"};
        for (int i = 0; i < 3; ++i)
            QVERIFY2(pages.at(i).find(expected.at(i)), qPrintable(expected.at(i)));
        QVERIFY(pages.at(2).find(QStringLiteral("4 rows")));
    }

    void pageBreaks_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QList<int>>("headerPages"); // the page of "Group A", "Group B", "Group C"
        // A takes 32 lines, B 22 and C 4, of the 44 a page holds.
        QTest::newRow("none") << "" << QList<int>{1, 1, 2};
        QTest::newRow("group keeps together") << "keepTogether" << QList<int>{1, 2, 2};
        QTest::newRow("group new page before") << "groupBefore" << QList<int>{1, 2, 3};
        QTest::newRow("group new page after") << "groupAfter" << QList<int>{1, 2, 3};
        QTest::newRow("header band new page before") << "bandBefore" << QList<int>{1, 2, 3};
        QTest::newRow("footer band new page after") << "bandAfter" << QList<int>{1, 2, 3};
    }
    void pageBreaks()
    {
        QFETCH(QString, option);
        QFETCH(QList<int>, headerPages);
        ReportDefinition d = groupedLines();
        ReportGroup &group = d.groups.first();
        group.keepTogether = option == u"keepTogether";
        group.newPageBefore = option == u"groupBefore";
        group.newPageAfter = option == u"groupAfter";
        // Band 0 is the group header and band 2 the group footer in groupedLines.
        d.bands[0].newPageBefore = option == u"bandBefore";
        d.bands[2].newPageAfter = option == u"bandAfter";
        const QList<LaidOutPage> pages =
            layOut(d, {QStringLiteral("Group"), QStringLiteral("Name")}, groupRows({{"A", 30}, {"B", 20}, {"C", 2}}));
        const QList<int> found{pageOf(pages, QStringLiteral("Group A")), pageOf(pages, QStringLiteral("Group B")),
                               pageOf(pages, QStringLiteral("Group C"))};
        QCOMPARE(found, headerPages);
        // The last page is the one with C's header, so a break after the last group leaves no
        // empty page.
        QCOMPARE(pages.size(), headerPages.last());
        // Every row is there, each once.
        int rows = 0;
        for (const LaidOutPage &page : pages)
            for (const PlacedElement &e : page.elements)
                rows += e.text.contains(u' ') && !e.text.startsWith(u"Group") && !e.text.startsWith(u"End");
        QCOMPARE(rows, 52);
    }

    void groupHeaderRepeatsOnNewPages_data()
    {
        QTest::addColumn<bool>("repeat");
        QTest::newRow("repeated") << true;
        QTest::newRow("once") << false;
    }
    void groupHeaderRepeatsOnNewPages()
    {
        QFETCH(bool, repeat);
        ReportDefinition d = groupedLines();
        d.groups.first().repeatHeaderOnNewPage = repeat;
        const QList<LaidOutPage> pages =
            layOut(d, {QStringLiteral("Group"), QStringLiteral("Name")}, groupRows({{"A", 100}, {"B", 1}}));
        // A's 100 rows and two group lines need three pages either way, and B's header lands on
        // page 3 in both cases.
        QCOMPARE(pages.size(), 3);
        // Page 2 starts with A's header when repeated (then 43 rows), with rows alone when not.
        const PlacedElement *header = pages.at(1).find(QStringLiteral("Group A"));
        QCOMPARE(header != nullptr, repeat);
        if (header)
            QCOMPARE(header->box.top(), 0.0);
        const PlacedElement *row = pages.at(1).find(QStringLiteral("A 44"));
        QVERIFY(row);
        // The repeated header takes the top 0.25 in, so A 44 moves down by one line; page 1 holds
        // A's header and rows 1 to 43.
        QCOMPARE(row->box.top(), repeat ? 0.25 : 0.0);
        // B's own header is not a repeat of A's.
        QCOMPARE(pageOf(pages, QStringLiteral("Group B")), 3);
    }

    void labelSheetFillsAcrossThenDown_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("line");
        QTest::newRow("first") << 1 << 1 << 0 << 0;
        QTest::newRow("second") << 2 << 1 << 1 << 0;
        QTest::newRow("third") << 3 << 1 << 2 << 0;
        QTest::newRow("fourth, next line") << 4 << 1 << 0 << 1;
        QTest::newRow("last of the page") << 33 << 1 << 2 << 10;
        QTest::newRow("first of page 2") << 34 << 2 << 0 << 0;
    }
    void labelSheetFillsAcrossThenDown()
    {
        QFETCH(int, row);
        QFETCH(int, page);
        QFETCH(int, column);
        QFETCH(int, line);
        ReportDefinition d;
        ReportBand labels = band(B::Detail, 1.0, {ReportElement::value(K::Field, QStringLiteral("Name"), 0, 0)});
        // Three labels a line with 0.25 in between them; each 1 in line on the 11 in page holds
        // three labels, so 33 labels fill a page.
        labels.columns = 3;
        labels.columnSpacing = 0.25;
        d.bands = {labels, band(B::Summary, 0.25, {ReportElement::fixed(QStringLiteral("End"), 0, 0)})};
        QList<QVariantList> rows;
        for (int i = 1; i <= 40; ++i)
            rows.append({QStringLiteral("Label %1").arg(i)});
        const QList<LaidOutPage> pages = layOut(d, {QStringLiteral("Name")}, rows);
        QCOMPARE(pages.size(), 2);
        const PlacedElement *e = pages.at(page - 1).find(QStringLiteral("Label %1").arg(row));
        QVERIFY(e);
        const qreal width = (7.5 - 2 * 0.25) / 3;
        QVERIFY(qAbs(e->box.left() - (0.5 + column * (width + 0.25))) < 1e-9);
        QVERIFY(qAbs(e->box.width() - width) < 1e-9);
        QCOMPARE(e->box.top(), qreal(line));
        // The summary closes the last, partly filled line.
        QCOMPARE(pages.last().find(QStringLiteral("End"))->box.top(), 3.0);
    }

    void titleOnceColumnHeaderOnEveryPage()
    {
        ReportDefinition d = listReport();
        // The title and column header are appended after the footer yet land at the top, below the
        // page header.
        d.bands.append(band(B::Title, 0.5, {ReportElement::fixed(QStringLiteral("Title"), 0, 0)}));
        d.bands.append(band(B::ColumnHeader, 0.25, {ReportElement::fixed(QStringLiteral("Heads"), 0, 0)}));
        const QList<LaidOutPage> pages = layOut(d, {QStringLiteral("Name"), QStringLiteral("Value")},
                                                namedAmounts(QStringList(80, QStringLiteral("1"))));
        QCOMPARE(pageOf(pages, QStringLiteral("Title")), 1);
        QCOMPARE(pages.first().find(QStringLiteral("Title"))->box.top(), 1.0);
        for (const LaidOutPage &page : pages) {
            QVERIFY(!page.find(QStringLiteral("Title")) || page.number == 1);
            const PlacedElement *heads = page.find(QStringLiteral("Heads"));
            QVERIFY(heads);
            QCOMPARE(heads->box.top(), page.number == 1 ? 1.5 : 1.0);
        }
        // 35 lines on the first page, 37 on the next.
        QCOMPARE(pages.size(), 3);
        // The page header, title and column header, 35 lines of two elements, and the footer's
        // page number.
        QCOMPARE(pages.at(0).elements.count(), 3 + 35 * 2 + 1);
    }

    void pageNumberOfCountOnEveryPage()
    {
        ReportDefinition d = listReport();
        ReportElement nOfM = ReportElement::value(K::SystemVariable, {}, 3, 0.08);
        nOfM.variable = ReportElement::System::PageNofM;
        d.bands.last().elements.append(nOfM);
        // The factory copies the definition so that each paginator it makes has its own.
        const auto factory = [d] {
            QList<QVariantList> rows;
            for (int i = 0; i < 100; ++i)
                rows.append({QStringLiteral("Item"), QVariant::fromValue(Money::fromWhole(1))});
            return std::make_unique<ReportPaginator>(
                d, std::make_unique<ListRowSource>(QStringList{QStringLiteral("Name"), QStringLiteral("Value")}, rows));
        };
        ReportPages pages(factory, 1);
        QVERIFY(pages.usesPageCount());
        const LaidOutPage *first = pages.page(0);
        QVERIFY(first->hasPageCount);
        const PlacedElement *waiting = nullptr;
        for (const PlacedElement &e : first->elements)
            if (e.hasPageCount)
                waiting = &e;
        QVERIFY(waiting);
        // While the page count is not yet known, shownText with 0 shows a question mark in its
        // place.
        QCOMPARE(waiting->shownText(0), QStringLiteral("Page 1 of ?"));
        // 100 rows at 38 a page make 38, 38 and 24, so three pages; once counted, each page shows
        // the total.
        QCOMPARE(pages.count(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY(pages.page(i)->find(QStringLiteral("Page %1 of 3").arg(i + 1)));
        QVERIFY(!ReportPaginator::usesPageCount(listReport()));
    }

    void expressions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("decimals"); // -1: as it comes
        QTest::addColumn<QString>("shown");
        // The aliases map the label "Purchase Price" to the PurchasePrice column, so 12.50 × 2
        // shows as $25.00; labels match in any case, and bare column names work too.
        QTest::newRow("label in brackets") << "[Purchase Price] * 2" << -1 << "$25.00";
        QTest::newRow("label in any case") << "Upper([item NAME])" << -1 << "VASE";
        QTest::newRow("column name") << "Name & \" x\" & Pieces" << -1 << "vase x3";
        // Total is the variable defined in the same band as Pieces × 10 = 30.
        QTest::newRow("a variable") << "Total + 1" << -1 << "31";
        QTest::newRow("names of the report") << "ReportName & \"/\" & Collection" << -1 << "Mine/Coins";
        // 12.50 / 3 = 4.1667 with one decimal gives 4.2.
        QTest::newRow("number format") << "[Purchase Price] / 3" << 1 << "4.2";
        // A shown text ending in a space means only that it starts the element's text and that a
        // message follows.
        QTest::newRow("bad text") << "1 +" << -1 << "Error: ";
        QTest::newRow("unknown field") << "Nothing * 2" << -1 << "Error: Unknown field or variable: Nothing";
        QTest::newRow("division by zero") << "Pieces / 0" << -1 << "Error: ";
    }
    void expressions()
    {
        QFETCH(QString, expression);
        QFETCH(int, decimals);
        QFETCH(QString, shown);
        ReportElement calculated = ReportElement::value(K::Calculated, {}, 0, 0);
        calculated.expression = expression;
        // With -1 the calculated element keeps its default format.
        if (decimals >= 0) {
            calculated.format.kind = ReportDisplayFormat::Kind::Number;
            calculated.format.decimals = decimals;
        }
        ReportElement total = ReportElement::value(K::Variable, {}, 3, 0);
        total.name = QStringLiteral("Total");
        total.expression = QStringLiteral("Pieces * 10");
        ReportDefinition d;
        d.bands = {band(B::Detail, 0.25, {total, calculated})};
        ReportPaginator::Options options;
        options.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        options.reportName = QStringLiteral("Mine");
        options.collectionName = QStringLiteral("Coins");
        options.fieldAliases = {{QStringLiteral("Purchase Price"), QStringLiteral("PurchasePrice")},
                                {QStringLiteral("Item Name"), QStringLiteral("Name")}};
        ReportPaginator paginator(d,
                                  std::make_unique<ListRowSource>(QStringList{"Name", "PurchasePrice", "Pieces"},
                                                                  QList<QVariantList>{{"vase", money("12.50"), 3}}),
                                  options);
        const std::optional<LaidOutPage> page = paginator.nextPage();
        QVERIFY(page);
        QCOMPARE(page->elements.size(), 2);
        QVERIFY(paginator.error().isEmpty());
        QCOMPARE(page->elements.at(0).text, QStringLiteral("30"));
        const QString text = page->elements.at(1).text;
        // The expected text is used as a prefix when it ends in a space, and must match whole
        // otherwise.
        QVERIFY2(shown.endsWith(u' ') ? text.startsWith(shown) && text.size() > shown.size() : text == shown,
                 qPrintable(text));
    }

    void elementKinds_data()
    {
        QTest::addColumn<ReportElement>("element");
        QTest::addColumn<int>("placedKind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRectF>("box"); // on the page; empty: not checked
        using P = PlacedElement::Kind;
        // Every element sits at 1, 0.5 in its band; with the 0.5 in left margin its page box
        // starts at 1.5, 0.5.
        const auto of = [](K kind, const QString &column = {}) { return ReportElement::value(kind, column, 1, 0.5); };
        ReportElement money = of(K::Field, QStringLiteral("Price"));
        money.format.kind = ReportDisplayFormat::Kind::Money;
        QTest::newRow("money format") << money << int(P::Text) << "$1,234.50" << QRectF();
        ReportElement date = of(K::Field, QStringLiteral("Bought"));
        // The row holds the date as the text "2024-03-15", shown here as 15.03.2024.
        date.format = {ReportDisplayFormat::Kind::Date, QStringLiteral("dd.MM.yyyy"), 0};
        QTest::newRow("date format") << date << int(P::Text) << "15.03.2024" << QRectF();
        ReportElement decimals = of(K::Field, QStringLiteral("Price"));
        decimals.format = {ReportDisplayFormat::Kind::Number, {}, 1};
        QTest::newRow("number format") << decimals << int(P::Text) << "1,234.5" << QRectF();
        ReportElement name = of(K::SystemVariable);
        name.variable = ReportElement::System::CollectionName;
        name.text = QStringLiteral("In %1");
        QTest::newRow("collection name") << name << int(P::Text) << "In Coins" << QRectF();
        ReportElement time = of(K::SystemVariable);
        time.variable = ReportElement::System::PrintTime;
        // The options set the print time to 14:05, shown in the en-US form.
        QTest::newRow("print time") << time << int(P::Text) << "2:05 PM" << QRectF();
        ReportElement shape = of(K::Shape);
        shape.box.setSize(QSizeF(2, 1));
        QTest::newRow("shape") << shape << int(P::Shape) << "" << QRectF(1.5, 0.5, 2, 1);
        ReportElement rich = of(K::RichText, QStringLiteral("Notes"));
        rich.box.setSize(QSizeF(2, 0.1));
        // The script is dropped from the rich text and the bold kept.
        QTest::newRow("rich text, made safe") << rich << int(P::RichText) << "<b>bold</b>" << QRectF();
        ReportElement region = of(K::Region);
        region.box.setSize(QSizeF(3, 1));
        region.background = Qt::yellow;
        region.children = {ReportElement::fixed(QStringLiteral("inside"), 0.5, 0.25)};
        region.children.first().box.setSize(QSizeF(1, 0.2));
        // The child at 0.5, 0.25 inside the region at 1, 0.5 lands at 2, 0.75 on the page.
        QTest::newRow("region child") << region << int(P::Text) << "inside" << QRectF(2, 0.75, 1, 0.2);
    }
    void elementKinds()
    {
        QFETCH(ReportElement, element);
        QFETCH(int, placedKind);
        QFETCH(QString, text);
        QFETCH(QRectF, box);
        ReportDefinition d;
        d.bands = {band(B::Detail, 2, {element})};
        ReportPaginator::Options options;
        options.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        options.collectionName = QStringLiteral("Coins");
        options.printTime = QTime(14, 5);
        ReportPaginator paginator(
            d,
            std::make_unique<ListRowSource>(
                QStringList{"Price", "Bought", "Notes"},
                QList<QVariantList>{{money("1234.5"), "2024-03-15", "<b>bold</b><script>x()</script>"}}),
            options);
        const std::optional<LaidOutPage> page = paginator.nextPage();
        QVERIFY(page);
        const PlacedElement *found = nullptr;
        // The last element of the wanted kind with the wanted text is taken.
        for (const PlacedElement &e : page->elements)
            if (int(e.kind) == placedKind && e.text == text)
                found = &e;
        // On failure, the text of the page's last element is shown.
        QVERIFY2(found, qPrintable(page->elements.isEmpty() ? QString() : page->elements.last().text));
        if (!box.isEmpty())
            QCOMPARE(found->box, box);
        if (placedKind == int(PlacedElement::Kind::RichText))
            QVERIFY(found->box.height() > 0.1); // grown to the text
    }

    void bandKeptTogetherOrSplit_data()
    {
        QTest::addColumn<bool>("keepTogether");
        QTest::newRow("kept together") << true;
        QTest::newRow("split") << false;
    }
    void bandKeptTogetherOrSplit()
    {
        QFETCH(bool, keepTogether);
        // 43 lines, then a band of three memo lines that fits only on a fresh page.
        ReportDefinition d;
        ReportElement memo = ReportElement::value(K::Memo, QStringLiteral("Notes"), 0, 0);
        ReportBand child = band(B::DetailChild, 0, {memo});
        child.keepTogether = keepTogether;
        d.bands = {band(B::Detail, 0.25, {ReportElement::value(K::Field, QStringLiteral("Name"), 0, 0)}), child};
        QList<QVariantList> rows;
        for (int i = 1; i <= 42; ++i)
            rows.append({QStringLiteral("Row %1").arg(i), QString()});
        rows.append({QStringLiteral("Last"), QStringLiteral("one\ntwo\nthree")});
        const QList<LaidOutPage> pages = layOut(d, {QStringLiteral("Name"), QStringLiteral("Notes")}, rows);
        // Rows 1 to 42 and Last fill 43 of the 44 lines; the empty memos of the first 42 rows are
        // expected to add no lines.
        QCOMPARE(pages.size(), 2);
        // Split, the first memo line takes the 0.25 in left on page 1 and the rest goes on to page
        // 2; kept together, all three lines move to page 2.
        QCOMPARE(pageOf(pages, QStringLiteral("one")), keepTogether ? 2 : 1);
        QCOMPARE(pageOf(pages, QStringLiteral("three")), 2);
    }
};

QTEST_MAIN(TestReportPaginator)
#include "TestReportPaginator.moc"
