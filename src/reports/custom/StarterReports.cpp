// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/custom/StarterReports.h"

#include "reports/custom/ReportQueryJson.h"
#include "reports/layout/ReportParts.h"

#include <QJsonArray>

namespace StarterReports {

namespace {

using Kind = ReportElement::Kind;

// Indexed in step with ValueHeadings: each loop below takes entry i from both lists, so the two
// must keep the same length and order.
const QStringList ValueColumns = {QStringLiteral("RetailPrice"), QStringLiteral("PurchasePrice"),
                                  QStringLiteral("CurrentValue"), QStringLiteral("InsuredValue")};
const QStringList ValueHeadings = {QStringLiteral("Retail Price"), QStringLiteral("Purchase Price"),
                                   QStringLiteral("Current Value"), QStringLiteral("Insured Value")};

using namespace ReportParts;

// OfTheCollection filters the query to the collection the report runs for; OfAllCollections drops
// that filter and sorts by collection first instead.
enum class Items { OfTheCollection, OfAllCollections };

// The data: these columns (none: every selectable one) of the items of the collection the report runs
// for, sorted by name, or of every collection, sorted by collection and name.
ReportQuery query(const QStringList &columns, Items items = Items::OfTheCollection)
{
    // For OfAllCollections, Collection is prepended below, so the sort becomes Collection then
    // Name; otherwise it is Name alone.
    QJsonArray sort{QJsonObject{{QStringLiteral("column"), "Name"}}};
    // Stays empty for OfAllCollections, so that query has no condition at all.
    QJsonArray conditions;
    if (items == Items::OfTheCollection)
        conditions.append(QJsonObject{{QStringLiteral("column"), "Collection"},
                                      {QStringLiteral("operator"), "="},
                                      {QStringLiteral("value"), ReportQuery::collectionParameter()}});
    else
        sort.prepend(QJsonObject{{QStringLiteral("column"), "Collection"}});
    // The JSON form is built here and then parsed by ReportQueryJson, so starter queries take the
    // same path as queries loaded from JSON.
    const QJsonObject object{{QStringLiteral("columns"), QJsonArray::fromStringList(columns)},
                             {QStringLiteral("conditions"), conditions},
                             {QStringLiteral("sort"), sort}};
    ReportQuery q;
    QString error;
    // A failure is only logged; q is returned either way, so layouts() still yields all four
    // reports.
    if (!ReportQueryJson::fromJson(object, &q, &error))
        qWarning("A starter report's data is wrong: %s", qPrintable(error));
    return q;
}

ReportLayout layout(const QString &name, QPageLayout::Orientation orientation, const QString &title = {})
{
    ReportLayout l;
    l.name = name;
    // An empty title falls back to the name; only the insurance summary passes a longer one.
    l.definition.title = title.isEmpty() ? name : title;
    l.definition.page.orientation = orientation;
    // Half an inch on every side; labels() replaces these margins with its own.
    l.definition.page.margins = QMarginsF(0.5, 0.5, 0.5, 0.5);
    return l;
}

// The title and print date at the top of each page, the page number and count at the bottom.
void addPageFrame(ReportLayout &l)
{
    // The title takes the left 60% of the content width and the print date the right 40%, so the
    // two never overlap.
    const qreal width = l.definition.page.contentWidth();
    ReportElement title = label(l.definition.title, QRectF(0, 0, width * 0.6, 0.35), true);
    title.style.pointSize = 16;
    l.definition.bands.append(band(
        ReportBand::Kind::PageHeader, 0.5,
        {title, system(ReportElement::System::PrintDate, QRectF(width * 0.6, 0.1, width * 0.4, 0.2), Qt::AlignRight)}));
    l.definition.bands.append(
        band(ReportBand::Kind::PageFooter, 0.4,
             {system(ReportElement::System::PageNofM, QRectF(0, 0.15, width, 0.2), Qt::AlignHCenter)}));
}

// A line per item of the collection: its name, its collection and its four values, with the totals at the end.
ReportLayout inventoryList()
{
    ReportLayout l = layout(QStringLiteral("Inventory List"), QPageLayout::Landscape);
    l.query = query(QStringList{QStringLiteral("Name"), QStringLiteral("Collection")} + ValueColumns);
    addPageFrame(l);
    // The four money columns sit against the right edge: moneyLeft = 10 - 4 * 1.4 = 4.4, giving
    // boxes at 4.4, 5.8, 7.2 and 8.6, the last ending at 10.0.
    const qreal width = l.definition.page.contentWidth(); // 10 inches
    const qreal money = 1.4;
    const qreal moneyLeft = width - 4 * money;
    QList<ReportElement> headings{label(QStringLiteral("Name"), QRectF(0, 0, 2.6, 0.2), true),
                                  label(QStringLiteral("Collection"), QRectF(2.7, 0, 1.6, 0.2), true),
                                  rule(0.22, width)};
    QList<ReportElement> detail{field(Kind::Field, QStringLiteral("Name"), QRectF(0, 0, 2.6, 0.2)),
                                field(Kind::Field, QStringLiteral("Collection"), QRectF(2.7, 0, 1.6, 0.2))};
    // The rule sits at 0.02, so the Totals label and the totals are moved down 0.08 to clear it.
    QList<ReportElement> totals{rule(0.02, width), label(QStringLiteral("Totals"), QRectF(0, 0.08, 2.6, 0.2), true)};
    for (int i = 0; i < ValueColumns.size(); ++i) {
        // A single box is shared by the heading, the field and the total of column i, so all three
        // line up; the total's copy is only moved down.
        const QRectF box(moneyLeft + i * money, 0, money, 0.2);
        headings.append(label(ValueHeadings.at(i), box, true, Qt::AlignRight));
        detail.append(field(Kind::MoneyField, ValueColumns.at(i), box, Qt::AlignRight));
        // Report scope sums each value over every item in the report.
        totals.append(total(ValueColumns.at(i), ReportElement::Scope::Report, box.translated(0, 0.08)));
    }
    l.definition.bands.append(band(ReportBand::Kind::ColumnHeader, 0.3, headings));
    l.definition.bands.append(band(ReportBand::Kind::Detail, 0.22, detail));
    l.definition.bands.append(band(ReportBand::Kind::Summary, 0.35, totals));
    return l;
}

// A page per item: its name and values, its six pictures and its notes.
ReportLayout cataloguePages()
{
    ReportLayout l = layout(QStringLiteral("Catalogue Pages"), QPageLayout::Portrait);
    // An empty column list selects every selectable column, including the pictures and notes used
    // below.
    l.query = query({});
    const qreal width = l.definition.page.contentWidth(); // 7.5 inches
    ReportElement name = field(Kind::Field, QStringLiteral("Name"), QRectF(0, 0, width, 0.4));
    name.style.pointSize = 18;
    name.style.bold = true;
    QList<ReportElement> elements{
        name, field(Kind::Field, QStringLiteral("Collection"), QRectF(0, 0.45, width, 0.2)),
        field(Kind::Field, QStringLiteral("Series"), QRectF(0, 0.7, width / 2, 0.2)),
        field(Kind::Field, QStringLiteral("Manufacturer"), QRectF(width / 2, 0.7, width / 2, 0.2))};
    for (int i = 0; i < ValueColumns.size(); ++i) {
        // Four equal quarters of 7.5 inches, 1.875 each, with the value printed 0.22 below its
        // heading.
        const QRectF box(i * width / 4, 1.0, width / 4, 0.2);
        elements.append(label(ValueHeadings.at(i), box, true));
        elements.append(field(Kind::MoneyField, ValueColumns.at(i), box.translated(0, 0.22)));
    }
    const qreal side = 2.4;
    // Three 2.4-inch pictures across 7.5 inches leave 0.3 inches, so gap = 0.15; columns start at
    // 0, 2.55 and 5.1.
    const qreal gap = (width - 3 * side) / 2;
    for (int i = 0; i < 6; ++i)
        elements.append(field(Kind::Picture, QStringLiteral("Image%1").arg(i + 1),
                              QRectF((i % 3) * (side + gap), 1.6 + (i / 3) * (side + 0.1), side, side)));
    elements.append(label(QStringLiteral("Notes"), QRectF(0, 6.6, width, 0.2), true));
    ReportElement notes = field(Kind::Memo, QStringLiteral("Notes"), QRectF(0, 6.85, width, 0.2));
    notes.wordWrap = true;
    // The notes box is only 0.2 high; with wordWrap and stretch set it can grow for long notes.
    notes.stretch = true;
    elements.append(notes);
    // A height of 7.1 covers the notes box, which ends at 6.85 + 0.2 = 7.05.
    ReportBand detail = band(ReportBand::Kind::Detail, 7.1, elements);
    detail.keepTogether = false;
    // newPageAfter starts a new page after every item; keepTogether is off so that stretched notes
    // may run onto further pages.
    detail.newPageAfter = true;
    l.definition.bands.append(detail);
    return l;
}

// The items of every collection grouped by collection, with each collection's values and those of
// all of them: what is insured is everything the collector owns.
ReportLayout insuranceSummary()
{
    ReportLayout l =
        layout(QStringLiteral("Insurance Summary"), QPageLayout::Portrait, QStringLiteral("Insurance Summary: All Collections"));
    l.query = query({QStringLiteral("Collection"), QStringLiteral("Name"), QStringLiteral("CurrentValue"),
                     QStringLiteral("InsuredValue")},
                    Items::OfAllCollections);
    addPageFrame(l);
    const qreal width = l.definition.page.contentWidth();
    // Both value boxes are 1.5 wide at the right edge; with a 7.5-inch portrait width they start
    // at 4.5 and 6.0.
    const QRectF current(width - 3, 0, 1.5, 0.2);
    const QRectF insured(width - 1.5, 0, 1.5, 0.2);
    // Grouping on Collection relies on the Collection-first sort of OfAllCollections, which puts
    // each collection's items next to each other.
    l.definition.groups = {ReportGroup{QStringLiteral("Collection")}};
    l.definition.bands.append(
        band(ReportBand::Kind::ColumnHeader, 0.3,
             {label(QStringLiteral("Item"), QRectF(0.25, 0, 3, 0.2), true),
              label(QStringLiteral("Current Value"), current, true, Qt::AlignRight),
              label(QStringLiteral("Insured Value"), insured, true, Qt::AlignRight), rule(0.22, width)}));
    // Its width stops at width - 3, where the value columns begin.
    ReportElement collection = field(Kind::Field, QStringLiteral("Collection"), QRectF(0, 0.05, width - 3, 0.25));
    collection.style.bold = true;
    collection.style.pointSize = 12;
    l.definition.bands.append(band(ReportBand::Kind::GroupHeader, 0.35, {collection}));
    l.definition.bands.append(band(ReportBand::Kind::Detail, 0.22,
                                   {field(Kind::Field, QStringLiteral("Name"), QRectF(0.25, 0, width - 3.5, 0.2)),
                                    field(Kind::MoneyField, QStringLiteral("CurrentValue"), current, Qt::AlignRight),
                                    field(Kind::MoneyField, QStringLiteral("InsuredValue"), insured, Qt::AlignRight)}));
    ReportElement groupName = field(Kind::Field, QStringLiteral("Collection"), QRectF(0.25, 0.05, width - 3.5, 0.2));
    groupName.text = QStringLiteral("Total for %1");
    groupName.style.bold = true;
    l.definition.bands.append(band(
        ReportBand::Kind::GroupFooter, 0.4,
        {groupName, total(QStringLiteral("CurrentValue"), ReportElement::Scope::Group, current.translated(0, 0.05)),
         total(QStringLiteral("InsuredValue"), ReportElement::Scope::Group, insured.translated(0, 0.05))}));
    l.definition.bands.append(band(
        ReportBand::Kind::Summary, 0.4,
        {rule(0.02, width), label(QStringLiteral("Total for all collections"), QRectF(0, 0.08, width - 3, 0.2), true),
         total(QStringLiteral("CurrentValue"), ReportElement::Scope::Report, current.translated(0, 0.08)),
         total(QStringLiteral("InsuredValue"), ReportElement::Scope::Report, insured.translated(0, 0.08))}));
    return l;
}

// A sheet of address-size labels, three across and ten down, one label per item.
ReportLayout labels()
{
    ReportLayout l = layout(QStringLiteral("Labels"), QPageLayout::Portrait);
    l.query = query({QStringLiteral("Name"), QStringLiteral("Collection"), QStringLiteral("Location")});
    // Side margins of 0.1875 inches; three columns of 2.625 plus two gaps of 0.125 make 8.125
    // inches, and with the margins, 8.5.
    l.definition.page.margins = QMarginsF(0.1875, 0.5, 0.1875, 0.5);
    const qreal labelWidth = 2.625;
    // Each field is inset 0.125 inches inside its label on both sides: 2.625 - 0.25 = 2.375.
    const qreal inner = labelWidth - 0.25;
    ReportElement name = field(Kind::Field, QStringLiteral("Name"), QRectF(0.125, 0.15, inner, 0.22));
    name.style.bold = true;
    name.style.pointSize = 11;
    // A one-inch detail band is a label's height; with a half-inch margin top and bottom, ten rows
    // take ten inches.
    ReportBand detail = band(ReportBand::Kind::Detail, 1.0,
                             {name, field(Kind::Field, QStringLiteral("Collection"), QRectF(0.125, 0.4, inner, 0.2)),
                              field(Kind::Field, QStringLiteral("Location"), QRectF(0.125, 0.62, inner, 0.2))});
    // The detail band is laid out three across, so each item fills one of the three label
    // positions in a row.
    detail.columns = 3;
    detail.columnWidth = labelWidth;
    detail.columnSpacing = 0.125;
    l.definition.bands.append(detail);
    return l;
}

} // namespace

// The name of the read-only folder that ReportStore uses for these built-in reports.
QString folderName()
{
    return QStringLiteral("Starter Reports");
}

// Builds new layouts on every call, running each builder and parsing its query again.
QList<ReportLayout> layouts()
{
    // By name, as the folder lists them.
    return {cataloguePages(), insuranceSummary(), inventoryList(), labels()};
}

} // namespace StarterReports
