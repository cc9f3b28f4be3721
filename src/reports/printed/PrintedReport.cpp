// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/printed/PrintedReport.h"

#include "reports/engine/QueryRowSource.h"
#include "reports/engine/ReportFont.h"
#include "store/FieldCatalogue.h"

namespace {

using K = ReportElement::Kind;
using BandKind = ReportBand::Kind;
using Scope = ReportElement::Scope;

// Blue is the colour of most total lines and of the item amounts in the summary report; Red marks
// the collection name that heads each group in the details report.
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);
// The four money columns in one fixed order. amounts() reads one left position per entry here, so
// every caller passes four lefts, and the value queries in rows() name the same four columns.
const QStringList ValueColumns = {QStringLiteral("RetailPrice"), QStringLiteral("PurchasePrice"),
                                  QStringLiteral("CurrentValue"), QStringLiteral("InsuredValue")};

// The elements are moved into the band; every other band setting keeps its default.
ReportBand band(BandKind kind, qreal height, QList<ReportElement> elements = {})
{
    ReportBand b;
    b.kind = kind;
    b.height = height;
    b.elements = std::move(elements);
    return b;
}

// Keeps its height but is not printed. The value reports use it where rows must still pass through
// the layout, to be counted and summed by a summary or group footer, without a line of their own.
ReportBand hidden(BandKind kind, qreal height)
{
    ReportBand b = band(kind, height);
    b.printed = false;
    return b;
}

// The width of the page between the margins, and the room kept between two texts of one line.
constexpr qreal BandWidth = 7.5;
constexpr qreal Gap = 0.06;

// A text at the left edge and one right-aligned at the right edge share the line half and half.
QList<ReportElement> leftAndRight(const QString &left, const QString &right, qreal top)
{
    // The left text stops one gap short of the middle. With the width 7.5 it is 3.75 − 0.06 = 3.69
    // wide, and the right text fills 3.75 to 7.5.
    ReportElement l = ReportElement::fixed(left, 0, top);
    l.box.setWidth(BandWidth / 2 - Gap);
    ReportElement r = ReportElement::fixed(right, BandWidth / 2, top).aligned(Qt::AlignRight);
    r.box.setWidth(BandWidth / 2);
    return {l, r};
}

ReportBand pageHeader(qreal height, const QString &title, const QString &name, QList<ReportElement> headings)
{
    // The title and the report name share the line at 0.17; the headings follow in the same
    // element list, so endAtNeighbours later cuts each heading at the next one on its line.
    return band(BandKind::PageHeader, height, leftAndRight(title, name, 0.17) + headings);
}

// The print date at the left, the product title centred, the page number at the right: a third each.
ReportBand pageFooter(qreal height, const QString &productTitle)
{
    // With 7.5 each third is 2.5: the date spans 0 to 2.44, the title 2.5 to 5.0 and the page
    // number 5.0 to 7.5.
    const qreal third = BandWidth / 3;
    QList<ReportElement> elements{ReportElement::value(K::PrintDate, {}, 0, 0.08),
                                  ReportElement::fixed(productTitle, third, 0.08).aligned(Qt::AlignHCenter),
                                  ReportElement::value(K::PageNumber, {}, 2 * third, 0.08)
                                      .withPattern(QStringLiteral("Page %1"))
                                      .aligned(Qt::AlignRight)};
    // The widths are set by index, so the list above must stay in the order date, title, page
    // number.
    elements[0].box.setWidth(third - Gap);
    elements[1].box.setWidth(third);
    elements[2].box.setWidth(third);
    return band(BandKind::PageFooter, height, std::move(elements));
}

// Every text of a band ends before the next text to its right on the same line begins (a small gap
// before it), or at the right edge: so a long value is cut at its neighbour, never drawn over it.
void endAtNeighbours(ReportBand &band)
{
    // An element with no height of its own counts as one line of its style high, so it still
    // overlaps the texts on its line.
    const auto height = [](const ReportElement &e) {
        return e.box.height() > 0 ? e.box.height() : ReportFont::lineHeight(e.style);
    };
    for (ReportElement &e : band.elements) {
        // Pictures and memos keep the boxes they were given; only texts are cut.
        if (e.kind == K::Picture || e.kind == K::Memo)
            continue;
        // Starts from the element's own right edge, or from the band's right edge when it has no
        // width yet.
        qreal right = e.box.width() > 0 ? e.box.right() : BandWidth;
        // Reads the list through const, so the inner loop asks nothing of the list that the outer
        // loop is writing into.
        for (const ReportElement &other : std::as_const(band.elements)) {
            // Two texts share a line when their vertical spans overlap. With a line height of
            // 0.17, tops 0.17 and 0.20 overlap, while tops 0 and 0.17 do not, because the test is
            // strict.
            const bool sameLine =
                other.box.top() < e.box.top() + height(e) && e.box.top() < other.box.top() + height(other);
            // Only a neighbour that starts right of this text and before its current end shortens
            // it. Each such neighbour can only move the end further left, so the nearest one wins.
            if (&other != &e && sameLine && other.box.left() > e.box.left() && other.box.left() < right)
                right = other.box.left() - Gap;
        }
        // Every text leaves with a width, even one that had none. A text at 1.75 with a neighbour
        // at 2.5 gets 2.5 − 0.06 − 1.75 = 0.69.
        e.box.setWidth(right - e.box.left());
    }
}

// Bold headings at one height, each wrapped within a box two lines high when `wrapped`.
QList<ReportElement> headings(qreal top, const QStringList &texts, const QList<qreal> &lefts, bool wrapped = false)
{
    QList<ReportElement> list;
    for (int i = 0; i < texts.size(); ++i) {
        // lefts needs at least as many entries as texts, because each heading takes the left at
        // its own index.
        ReportElement e = ReportElement::fixed(texts.at(i), lefts.at(i), top, true);
        if (wrapped) {
            e.wordWrap = true;
            // A box 1.0 wide and two lines high, so a long heading such as "Total Purchase Price"
            // wraps onto a second line and stays out of the next column.
            e.box.setSize(QSizeF(1.0, 2 * ReportFont::lineHeight(e.style)));
        }
        list.append(e);
    }
    return list;
}

// The four amounts of a line, right-aligned in their columns so that their decimal points line up.
QList<ReportElement> amounts(K kind, qreal top, const QList<qreal> &lefts, Scope scope = Scope::Report)
{
    QList<ReportElement> list;
    for (int i = 0; i < ValueColumns.size(); ++i)
        list.append(
            ReportElement::value(kind, ValueColumns.at(i), lefts.at(i), top).over(scope).aligned(Qt::AlignRight));
    return list;
}

// The list is taken by value, so the caller's list stays as it was; bold is set on or off for
// every element.
QList<ReportElement> styled(QList<ReportElement> list, const QColor &color, bool bold = false)
{
    for (ReportElement &e : list)
        e.inColor(color).inBold(bold);
    return list;
}

QString label(const PrintedReport::Request &request, int field)
{
    // A label the request gives wins. A field beyond the given labels, or any field when the list
    // is empty, takes the catalogue's default.
    if (field < request.labels.size())
        return request.labels.at(field);
    return FieldCatalogue::defaultLabel(field);
}

} // namespace

std::optional<PrintedReport::Kind> PrintedReport::kindFromName(const QString &name)
{
    // QStringList::indexOf is case-sensitive, so "Basic" is unknown and gives nullopt.
    const int at = int(kindNames().indexOf(name));
    if (at < 0)
        return std::nullopt;
    // The position in kindNames maps straight into this array, so the two lists must keep the same
    // order and length.
    static const Kind kinds[] = {Kind::ItemDetails,
                                 Kind::BasicValue,
                                 Kind::SummaryValue,
                                 Kind::CollectionValueBasic,
                                 Kind::CollectionValueSummary,
                                 Kind::CollectionValueDetails};
    return kinds[at];
}

QStringList PrintedReport::kindNames()
{
    return {QStringLiteral("details"),   QStringLiteral("basic"),       QStringLiteral("summary"),
            QStringLiteral("all-basic"), QStringLiteral("all-summary"), QStringLiteral("all-details")};
}

bool PrintedReport::needsCollection(Kind kind)
{
    // Only the three reports over one collection need a collection name; the three others read
    // every collection.
    return kind == Kind::ItemDetails || kind == Kind::BasicValue || kind == Kind::SummaryValue;
}

ReportDefinition PrintedReport::definition(const Request &request)
{
    ReportDefinition report;
    // BasicValue and SummaryValue share one builder. Every other kind, the three over all
    // collections, goes to allCollectionValue.
    switch (request.kind) {
    case Kind::ItemDetails:
        report = itemDetails(request);
        break;
    case Kind::BasicValue:
    case Kind::SummaryValue:
        report = collectionValue(request);
        break;
    default:
        report = allCollectionValue(request);
        break;
    }
    // The widths are trimmed once, after any builder, so no builder has to size its texts against
    // their neighbours.
    for (ReportBand &band : report.bands)
        endAtNeighbours(band);
    return report;
}

ReportDefinition PrintedReport::itemDetails(const Request &request)
{
    ReportDefinition report;
    report.title = QStringLiteral("Curiodex Item Details");
    // An item id other than -1 asks for one item. That item's description always prints, and no
    // page break follows it.
    const bool singleItem = request.itemId != -1;
    const bool includeDescription = singleItem || request.includeDescription;
    const bool breakAfterDescription = !singleItem;

    report.bands.append(
        band(BandKind::PageHeader, 0.76,
             leftAndRight(QStringLiteral("My Collection"), QStringLiteral("Item Details Report"), 0.17)));

    // One item fills the detail band: labels and values in two columns, then six pictures.
    ReportBand detail = band(BandKind::Detail, 9.25);
    const qreal row = 1.0 / 6.0;
    // Puts the bold label at labelLeft and the value at valueLeft on the given line. Money and
    // check-box fields get their own element kinds, and Dimensions and Weight also carry their
    // measure column as column2.
    auto addRow = [&](int field, qreal labelLeft, qreal valueLeft, int line) {
        const qreal top = line * row;
        detail.elements.append(ReportElement::fixed(label(request, field), labelLeft, top, true));
        const QString column = FieldCatalogue::column(field);
        ReportElement value = ReportElement::value(K::Field, column, valueLeft, top);
        switch (FieldCatalogue::entryKind(field)) {
        case FieldCatalogue::EntryKind::Money:
            value.kind = K::MoneyField;
            break;
        case FieldCatalogue::EntryKind::CheckBox:
            value.kind = K::YesNoField;
            break;
        default:
            break;
        }
        if (column == u"Dimensions")
            value.column2 = QStringLiteral("DMeasure");
        else if (column == u"Weight")
            value.column2 = QStringLiteral("WMeasure");
        detail.elements.append(value);
    };
    // The left column's fields in the order they print, one per line; field 2 prints before field
    // 1.
    const int leftFields[] = {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 19, 20};
    int line = 0;
    for (const int field : leftFields)
        addRow(field, 0, 1.75, line++);
    line = 0;
    for (int field = FieldCatalogue::FirstPageTwoField; field < FieldCatalogue::FieldCount; ++field)
        addRow(field, 3.75, 5.49, line++);
    // Two rows of three picture boxes, each 2.02 square, whose left edges lie about 2.5 apart.
    const QPointF boxes[] = {{0.25, 4.52}, {2.75, 4.52}, {5.24, 4.52}, {0.24, 6.97}, {2.74, 6.97}, {5.24, 6.97}};
    for (int i = 0; i < 6; ++i) {
        // The pictures read the columns Image1 to Image6.
        ReportElement picture =
            ReportElement::value(K::Picture, QStringLiteral("Image%1").arg(i + 1), boxes[i].x(), boxes[i].y());
        picture.box.setSize(QSizeF(2.02, 2.02));
        detail.elements.append(picture);
    }
    // With a description to follow, the detail band ends its page, so the description starts on a
    // fresh one.
    detail.newPageAfter = includeDescription;
    report.bands.append(detail);

    ReportBand description = band(BandKind::DetailChild, 0.52,
                                  {ReportElement::fixed(QStringLiteral("Description"), 0, 0, true),
                                   ReportElement::value(K::Memo, QStringLiteral("Notes"), 0, 0.33)});
    description.elements.last().box.setWidth(7.5);
    description.printed = includeDescription;
    // For a list of items, each printed description is followed by a page break, so the next item
    // starts on its own page.
    description.newPageAfter = breakAfterDescription;
    report.bands.append(description);

    report.bands.append(pageFooter(0.42, request.productTitle));
    return report;
}

ReportDefinition PrintedReport::collectionValue(const Request &request)
{
    const bool basic = request.kind == Kind::BasicValue;
    ReportDefinition report;
    report.title = basic ? QStringLiteral("Basic Value Report") : QStringLiteral("Summary Value Report");
    // A collection named "Coins" gives "Basic Coins Value" or "Summary Coins Value".
    const QString name =
        (basic ? QStringLiteral("Basic ") : QStringLiteral("Summary ")) + request.collection + QStringLiteral(" Value");
    // Fields 3 to 6 serve as the headings over the four value columns.
    const QStringList valueLabels = {label(request, 3), label(request, 4), label(request, 5), label(request, 6)};
    if (basic) {
        report.bands.append(pageHeader(
            1.01, request.reportTitle, name,
            headings(0.83, QStringList{QStringLiteral("Item Count")} + valueLabels, {0.25, 1.25, 2.83, 4.58, 6.17})));
        report.bands.append(hidden(BandKind::Detail, 1.0 / 6.0));
        // One blue line for the whole report: the count under Item Count at 0.25, and each sum
        // under its heading.
        report.bands.append(band(BandKind::Summary, 0.42,
                                 styled(QList<ReportElement>{ReportElement::value(K::Count, {}, 0.25, 0.17)} +
                                            amounts(K::Sum, 0.17, {1.25, 2.83, 4.57, 6.16}),
                                        Blue)));
    } else {
        report.bands.append(
            pageHeader(1.01, request.reportTitle, name,
                       headings(0.67, QStringList{QStringLiteral("Name")} + valueLabels, {0, 2.25, 3.5, 4.99, 6.32})));
        // One line per item, with its name in the default colour and its four amounts in blue.
        report.bands.append(band(BandKind::Detail, 1.0 / 6.0,
                                 QList<ReportElement>{ReportElement::value(K::Field, QStringLiteral("Name"), 0, 0)} +
                                     styled(amounts(K::MoneyField, 0, {2.24, 3.49, 4.99, 6.32}), Blue)));
        // A bold black grand total. The count fills %1, so 12 items read "Grand Total (12 Items)".
        report.bands.append(
            band(BandKind::Summary, 0.42,
                 styled(QList<ReportElement>{ReportElement::value(K::Count, {}, 0, 0.17)
                                                 .withPattern(QStringLiteral("Grand Total (%1 Items)"))} +
                            amounts(K::Sum, 0.17, {2.25, 3.5, 4.99, 6.32}),
                        Qt::black, true)));
    }
    report.bands.append(pageFooter(0.5, request.productTitle));
    return report;
}

ReportDefinition PrintedReport::allCollectionValue(const Request &request)
{
    ReportDefinition report;
    // These three reports always show the default product title in the footer; the request's title
    // is not used.
    const QString product = defaultProductTitle();
    const QStringList totals = {QStringLiteral("Item Count"), QStringLiteral("Total Retail Price"),
                                QStringLiteral("Total Purchase Price"), QStringLiteral("Total Current Value"),
                                QStringLiteral("Total Insured Value")};
    switch (request.kind) {
    case Kind::CollectionValueBasic:
        report.title = QStringLiteral("Curiodex Collection Value Basic");
        report.bands.append(pageHeader(1.01, request.reportTitle, QStringLiteral("Basic Collection Value"),
                                       headings(0.67, totals, {0.5, 1.5, 2.75, 4.0, 5.25}, true)));
        report.bands.append(hidden(BandKind::Detail, 1.0 / 6.0));
        report.bands.append(band(BandKind::Summary, 0.42,
                                 styled(QList<ReportElement>{ReportElement::value(K::Count, {}, 0.5, 0.17)} +
                                            amounts(K::Sum, 0.17, {1.5, 2.75, 4.0, 5.24}),
                                        Blue)));
        break;
    case Kind::CollectionValueSummary: {
        report.title = QStringLiteral("Curiodex Collection Value Summary");
        // The rows group by Collection. rows() sorts these reports by that column, so each
        // collection's rows come together.
        report.groupColumn = QStringLiteral("Collection");
        QList<ReportElement> header = headings(0.67, totals, {2.0, 2.99, 4.01, 5.26, 6.49}, true);
        // The Collection heading is put first in the list and sits at 0.83, below the wrapped
        // headings at 0.67.
        header.prepend(ReportElement::fixed(QStringLiteral("Collection"), 0, 0.83, true));
        report.bands.append(pageHeader(1.18, request.reportTitle, QStringLiteral("Collection Value Summary"), header));
        // The group header and detail are hidden, so each collection shows only as its footer
        // line, with the count and sums over the group.
        report.bands.append(hidden(BandKind::GroupHeader, 1.0 / 6.0));
        report.bands.append(hidden(BandKind::Detail, 1.0 / 6.0));
        report.bands.append(
            band(BandKind::GroupFooter, 0.25,
                 styled(QList<ReportElement>{ReportElement::value(K::Field, QStringLiteral("Collection"), 0, 0),
                                             ReportElement::value(K::Count, {}, 2.0, 0).over(Scope::Group)} +
                            amounts(K::Sum, 0, {2.99, 4.0, 5.24, 6.49}, Scope::Group),
                        Blue)));
        report.bands.append(
            band(BandKind::Summary, 0.42,
                 styled(QList<ReportElement>{ReportElement::fixed(QStringLiteral("Grand Total"), 0, 0.17),
                                             ReportElement::value(K::Count, {}, 2.0, 0.17)} +
                            amounts(K::Sum, 0.17, {2.99, 4.0, 5.24, 6.49}),
                        Qt::black, true)));
        break;
    }
    default: {
        report.title = QStringLiteral("Curiodex Collection Details");
        report.groupColumn = QStringLiteral("Collection");
        report.bands.append(pageHeader(
            1.01, request.reportTitle, QStringLiteral("Collection Value Details"),
            headings(0.67,
                     {QStringLiteral("Name"), QStringLiteral("Retail Price"), QStringLiteral("Purchase Price"),
                      QStringLiteral("Current Value"), QStringLiteral("Insured Value")},
                     {0.25, 2.5, 3.5, 4.74, 5.91})));
        // The collection's name heads each group in red at 12 points.
        ReportElement collection = ReportElement::value(K::Field, QStringLiteral("Collection"), 0, 0).inColor(Red);
        collection.style.pointSize = 12;
        report.bands.append(band(BandKind::GroupHeader, 0.25, {collection}));
        report.bands.append(
            band(BandKind::Detail, 1.0 / 6.0,
                 styled(QList<ReportElement>{ReportElement::value(K::Field, QStringLiteral("Name"), 0.25, 0)} +
                            amounts(K::MoneyField, 0, {2.49, 3.49, 4.74, 5.99}),
                        Blue)));
        // The count and sums use Scope::Group, so they total one collection at a time.
        report.bands.append(
            band(BandKind::GroupFooter, 0.42,
                 QList<ReportElement>{ReportElement::value(K::Count, {}, 0, 0.08)
                                          .over(Scope::Group)
                                          .withPattern(QStringLiteral("{Collection} Totals (%1 Items)"))} +
                     amounts(K::Sum, 0.08, {2.49, 3.5, 4.75, 5.99}, Scope::Group)));
        report.bands.append(
            band(BandKind::Summary, 0.42,
                 styled(QList<ReportElement>{ReportElement::value(K::Count, {}, 0, 0.17)
                                                 .withPattern(QStringLiteral("Grand Total (%1 Items)"))} +
                            amounts(K::Sum, 0.17, {2.49, 3.52, 4.77, 5.99}),
                        Qt::black, true)));
        break;
    }
    }
    report.bands.append(pageFooter(0.5, product));
    return report;
}

std::unique_ptr<ReportRowSource> PrintedReport::rows(const QSqlDatabase &db, const Request &request)
{
    const QString select = QStringLiteral("Select * From Collection");
    switch (request.kind) {
    case Kind::ItemDetails:
        // One item by its id, read with every item column.
        if (request.itemId != -1)
            return std::make_unique<QueryRowSource>(db, QStringList{select, QStringLiteral("Where ID = :ID")},
                                                    FieldCatalogue::itemColumns(),
                                                    QVariantMap{{QStringLiteral("ID"), request.itemId}});
        // A whole collection's items, ordered by name and read with every item column.
        return std::make_unique<QueryRowSource>(
            db, QStringList{select, QStringLiteral("Where Collection = :Collection"), QStringLiteral("Order By Name Collate LOCALE")},
            FieldCatalogue::itemColumns(), QVariantMap{{QStringLiteral("Collection"), request.collection}});
    case Kind::BasicValue:
    case Kind::SummaryValue: {
        QStringList statement = {
            QStringLiteral("Select Name, RetailPrice, PurchasePrice, CurrentValue, InsuredValue From Collection"),
            QStringLiteral("Where Collection = :Collection")};
        // Only the summary lists the items one per line, so only it orders them by name.
        if (request.kind == Kind::SummaryValue)
            statement.append(QStringLiteral("Order By Name Collate LOCALE"));
        // The value reports read only the name and the four values.
        return std::make_unique<QueryRowSource>(db, statement, QStringList{QStringLiteral("Name")} + ValueColumns,
                                                QVariantMap{{QStringLiteral("Collection"), request.collection}});
    }
    case Kind::CollectionValueBasic:
        // Counted and summed only: the four values are all it reads.
        return std::make_unique<QueryRowSource>(
            db,
            QStringList{
                QStringLiteral("Select RetailPrice, PurchasePrice, CurrentValue, InsuredValue From Collection")},
            ValueColumns);
    case Kind::CollectionValueSummary:
    case Kind::CollectionValueDetails:
        // Both read the collection and name with the values. Only the details report lists items,
        // so only it orders them by name within each collection.
        return std::make_unique<QueryRowSource>(
            db,
            QStringList{
                QStringLiteral(
                    "Select Collection, Name, RetailPrice, PurchasePrice, CurrentValue, InsuredValue From Collection"),
                // The exact stored name groups the rows, whatever its letter case.
                request.kind == Kind::CollectionValueSummary
                    ? QStringLiteral("Order By Collection Collate Binary")
                    : QStringLiteral("Order By Collection Collate Binary, Name Collate LOCALE")},
            QStringList{QStringLiteral("Collection"), QStringLiteral("Name")} + ValueColumns);
    }
    return nullptr;
}
