// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/layout/ReportDefinitionJson.h"
#include "reports/layout/ReportDefinitionNames.h"

#include <algorithm>

// Reading: every known key checked for its type and range; a fault names where it is. A document
// beyond the limits below is refused rather than built: it can only come from a damaged or hostile
// file, and would take memory out of all proportion to its size.

using namespace ReportDefinitionNames;

namespace {

// Each cap is checked through the reader's count before another item of that sort is read, so no
// item past the cap is built.
constexpr int MostBands = 500;
constexpr int MostElements = 20000;
constexpr int MostGroups = 100;
// Depth counts from 0 at a band's own elements. An element at depth 8 may not have children, so at
// most nine levels of elements are read.
constexpr int DeepestRegion = 8;

// Starts from a default-made style, so a key that is left out keeps its default, which mirrors the
// writer leaving defaults out. The size must lie from 1 to 500.
ReportTextStyle readStyle(const JsonReader &r)
{
    ReportTextStyle s;
    r.get("family", &s.family);
    r.get("size", &s.pointSize, 1, 500);
    r.get("bold", &s.bold);
    r.get("italic", &s.italic);
    r.get("underline", &s.underline);
    r.get("color", &s.color);
    return s;
}

ReportBorder readBorder(const JsonReader &r)
{
    ReportBorder b;
    // A "sides" array, when present, replaces the default outright, so an empty array means no
    // sides at all. The writer writes one exactly when the sides differ from the default.
    if (r.has("sides")) {
        b.sides = ReportBorder::NoSides;
        for (const QJsonValue &side : r.array("sides"))
            if (const auto s = r.lookUp("sides", BorderSides, side))
                b.sides |= *s;
    }
    r.get("width", &b.width, 0, 72);
    r.get("color", &b.color);
    return b;
}

ReportShape readShape(const JsonReader &r)
{
    ReportShape s;
    // Shape and format kinds are optional and fall back to the default. Element and band kinds
    // pass true to getName, and the writer always writes those.
    r.getName("kind", ShapeKinds, &s.kind);
    r.get("penColor", &s.penColor);
    r.get("penWidth", &s.penWidth, 0, 72);
    r.get("fillColor", &s.fillColor);
    return s;
}

ReportDisplayFormat readFormat(const JsonReader &r)
{
    ReportDisplayFormat f;
    r.getName("kind", FormatKinds, &f.kind);
    r.get("datePattern", &f.datePattern);
    r.get("decimals", &f.decimals, 0, 10);
    return f;
}

QList<ReportElement> readElements(const JsonReader &parent, const char *key, int depth);

ReportElement readElement(const JsonReader &r, int depth)
{
    ReportElement e;
    r.getName("kind", ElementKinds, &e.kind, true);
    r.get("name", &e.name);
    r.get("text", &e.text);
    r.get("column", &e.column);
    r.get("column2", &e.column2);
    r.get("expression", &e.expression);
    r.get("fileName", &e.fileName);
    r.getName("scope", Scopes, &e.scope);
    r.getName("aggregate", Aggregates, &e.aggregate);
    r.getName("variable", Systems, &e.variable);
    e.shape = readShape(r.object("shape", QStringLiteral("shape")));
    // Four numbers in left, top, width, height order, the order the writer uses. An empty list
    // leaves the default box in place.
    const QList<qreal> box = r.numbers("box", 4);
    if (!box.isEmpty()) {
        if (std::any_of(box.begin(), box.end(), [](qreal v) { return v < -100 || v > 100; }))
            r.fail(QStringLiteral("\"box\" should hold numbers from -100 to 100."));
        else
            e.box = QRectF(box.at(0), box.at(1), box.at(2), box.at(3));
    }
    e.style = readStyle(r.object("style", QStringLiteral("style")));
    r.get("background", &e.background);
    e.border = readBorder(r.object("border", QStringLiteral("border")));
    // Same rule as border sides: a present array clears the default first, so ["hcenter",
    // "vcenter"] gives back Qt::AlignCenter and [] means no alignment.
    if (r.has("alignment")) {
        e.alignment = {};
        for (const QJsonValue &flag : r.array("alignment"))
            if (const auto f = r.lookUp("alignment", AlignmentFlags, flag))
                e.alignment |= *f;
    }
    r.get("wordWrap", &e.wordWrap);
    r.get("stretch", &e.stretch);
    e.format = readFormat(r.object("format", QStringLiteral("format")));
    // The depth check runs only when there are children. An element at depth 8 with children is
    // refused, and those children are not read.
    if (!r.array("children").isEmpty() && depth >= DeepestRegion)
        r.fail(QStringLiteral("regions are nested too deep."));
    else
        e.children = readElements(r, "children", depth + 1);
    return e;
}

// Stops at the first fault. Each element is counted against MostElements before it is read, and
// each is read through its own reader from item.
QList<ReportElement> readElements(const JsonReader &parent, const char *key, int depth)
{
    const QJsonArray list = parent.array(key);
    QList<ReportElement> elements;
    for (int i = 0; i < list.size() && parent.ok(); ++i)
        if (parent.count(QStringLiteral("elements"), MostElements))
            elements.append(readElement(parent.item(list, i, QStringLiteral("element")), depth));
    return elements;
}

ReportBand readBand(const JsonReader &r)
{
    ReportBand b;
    r.getName("kind", BandKinds, &b.kind, true);
    r.get("height", &b.height, 0, 100);
    r.get("printed", &b.printed);
    r.get("keepTogether", &b.keepTogether);
    r.get("newPageBefore", &b.newPageBefore);
    r.get("newPageAfter", &b.newPageAfter);
    // The range 0 to 99 matches MostGroups, yet nothing here checks it against the groups actually
    // read.
    r.get("group", &b.group, 0, 99);
    r.get("columns", &b.columns, 1, 50);
    r.get("columnWidth", &b.columnWidth, 0, 100);
    r.get("columnSpacing", &b.columnSpacing, 0, 100);
    b.elements = readElements(r, "elements", 0);
    return b;
}

ReportGroup readGroup(const JsonReader &r)
{
    ReportGroup g;
    r.get("column", &g.column);
    // An absent key and an empty string are refused alike.
    if (g.column.isEmpty())
        r.fail(QStringLiteral("\"column\" is missing."));
    r.get("keepTogether", &g.keepTogether);
    r.get("repeatHeaderOnNewPage", &g.repeatHeaderOnNewPage);
    r.get("newPageBefore", &g.newPageBefore);
    r.get("newPageAfter", &g.newPageAfter);
    return g;
}

ReportPageSetup readPage(const JsonReader &r)
{
    ReportPageSetup p;
    QString paper;
    r.get("paper", &paper);
    if (!paper.isEmpty()) {
        bool found = false;
        // Compares the name with QPageSize::key of every page size id, the same key the writer
        // emits, so "A4" finds QPageSize::A4.
        for (int id = 0; id <= int(QPageSize::LastPageSize) && !found; ++id)
            if (QPageSize::key(QPageSize::PageSizeId(id)) == paper) {
                p.paper = QPageSize::PageSizeId(id);
                found = true;
            }
        if (!found)
            r.fail(QStringLiteral("the paper \"%1\" is not known.").arg(paper));
    }
    r.getName("orientation", Orientations, &p.orientation);
    // Left, top, right, bottom order, each from 0 to 10, as the writer writes them.
    const QList<qreal> margins = r.numbers("margins", 4);
    if (!margins.isEmpty()) {
        if (std::any_of(margins.begin(), margins.end(), [](qreal m) { return m < 0 || m > 10; }))
            r.fail(QStringLiteral("\"margins\" should hold numbers from 0 to 10."));
        else
            p.margins = QMarginsF(margins.at(0), margins.at(1), margins.at(2), margins.at(3));
    }
    return p;
}

} // namespace

namespace ReportDefinitionJson {

// Builds into a local definition and moves it out only when the reader holds no fault, so
// definition, which must not be null, keeps its old value on failure. error may be null; when
// given, it receives r.error() on success too.
bool fromJson(const QJsonObject &object, ReportDefinition *definition, QString *error)
{
    const JsonReader r(object);
    ReportDefinition d;
    r.get("title", &d.title);
    d.page = readPage(r.object("page", QStringLiteral("page")));
    const QJsonArray groups = r.array("groups");
    for (int i = 0; i < groups.size() && r.count(QStringLiteral("groups"), MostGroups); ++i)
        d.groups.append(readGroup(r.item(groups, i, QStringLiteral("group"))));
    r.get("groupColumn", &d.groupColumn);
    const QJsonArray bands = r.array("bands");
    for (int i = 0; i < bands.size() && r.ok() && r.count(QStringLiteral("bands"), MostBands); ++i)
        d.bands.append(readBand(r.item(bands, i, QStringLiteral("band"))));
    if (error)
        *error = r.error();
    if (!r.ok())
        return false;
    *definition = std::move(d);
    return true;
}

} // namespace ReportDefinitionJson
