// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/layout/ReportDefinitionJson.h"
#include "reports/layout/ReportDefinitionNames.h"

#include <QJsonArray>

// Writing: only what differs from a default-made value, so that a document read and written again
// comes out the same.

using namespace ReportDefinitionNames;

namespace {

// An invalid colour becomes an empty string. An opaque one is written "#rrggbb" and any other
// "#aarrggbb", so opaque red gives "#ff0000" and red at alpha 128 gives "#80ff0000".
QString colorText(const QColor &color)
{
    if (!color.isValid())
        return {};
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// Inserts a key into the wrapped object only when its value differs from the fallback. It holds a
// reference, so the object must outlive it.
class Writer
{
public:
    explicit Writer(QJsonObject &object)
        : m_o(object)
    {
    }

    // Uses !(==) so a type needs only operator==. Both arguments must be the same T, which is why
    // callers cast number fields to double on both sides.
    template<typename T>
    void put(const char *key, const T &value, const T &fallback)
    {
        if (!(value == fallback))
            m_o.insert(QLatin1String(key), value);
    }
    // Picked over the template for colours, being a non-template exact match, and writes
    // colorText's form rather than the colour itself.
    void put(const char *key, const QColor &value, const QColor &fallback)
    {
        if (value != fallback)
            m_o.insert(QLatin1String(key), colorText(value));
    }
    template<typename E, size_t N>
    void putName(const char *key, const JsonNames<E, N> &names, E value, E fallback)
    {
        if (value != fallback)
            m_o.insert(QLatin1String(key), jsonNameOf(names, value));
    }
    // Leaves out a nested object that came out empty, so a sub-part equal to its defaults adds no
    // key.
    void putObject(const char *key, const QJsonObject &object)
    {
        if (!object.isEmpty())
            m_o.insert(QLatin1String(key), object);
    }

private:
    QJsonObject &m_o;
};

QJsonObject styleJson(const ReportTextStyle &s)
{
    // Each of these functions compares against a default-made value of the same type, so the
    // struct's own defaults decide what is written.
    const ReportTextStyle d;
    QJsonObject o;
    Writer w(o);
    w.put("family", s.family, d.family);
    w.put("size", double(s.pointSize), double(d.pointSize));
    w.put("bold", s.bold, d.bold);
    w.put("italic", s.italic, d.italic);
    w.put("underline", s.underline, d.underline);
    w.put("color", s.color, d.color);
    return o;
}

QJsonObject borderJson(const ReportBorder &b)
{
    const ReportBorder d;
    QJsonObject o;
    Writer w(o);
    // Writes the full list of set sides, even an empty one, whenever they differ from the default,
    // with names in BorderSides order.
    if (b.sides != d.sides) {
        QJsonArray sides;
        for (const auto &[side, name] : BorderSides)
            if (b.sides & side)
                sides.append(QString::fromLatin1(name));
        o.insert(QLatin1String("sides"), sides);
    }
    w.put("width", double(b.width), double(d.width));
    w.put("color", b.color, d.color);
    return o;
}

QJsonObject shapeJson(const ReportShape &s)
{
    const ReportShape d;
    QJsonObject o;
    Writer w(o);
    w.putName("kind", ShapeKinds, s.kind, d.kind);
    w.put("penColor", s.penColor, d.penColor);
    w.put("penWidth", double(s.penWidth), double(d.penWidth));
    w.put("fillColor", s.fillColor, d.fillColor);
    return o;
}

QJsonObject formatJson(const ReportDisplayFormat &f)
{
    const ReportDisplayFormat d;
    QJsonObject o;
    Writer w(o);
    w.putName("kind", FormatKinds, f.kind, d.kind);
    w.put("datePattern", f.datePattern, d.datePattern);
    w.put("decimals", f.decimals, d.decimals);
    return o;
}

QJsonArray elementsJson(const QList<ReportElement> &elements);

QJsonObject elementJson(const ReportElement &e)
{
    const ReportElement d;
    QJsonObject o;
    // The kind is always written, whatever its value. QJsonObject keeps its keys sorted, so
    // insertion order does not change the output.
    o.insert(QLatin1String("kind"), jsonNameOf(ElementKinds, e.kind));
    Writer w(o);
    w.put("name", e.name, d.name);
    w.put("text", e.text, d.text);
    w.put("column", e.column, d.column);
    w.put("column2", e.column2, d.column2);
    w.put("expression", e.expression, d.expression);
    w.put("fileName", e.fileName, d.fileName);
    w.putName("scope", Scopes, e.scope, d.scope);
    w.putName("aggregate", Aggregates, e.aggregate, d.aggregate);
    w.putName("variable", Systems, e.variable, d.variable);
    w.putObject("shape", shapeJson(e.shape));
    // Written as left, top, width, height, the order readElement hands to QRectF.
    if (e.box != d.box)
        o.insert(QLatin1String("box"), QJsonArray{e.box.left(), e.box.top(), e.box.width(), e.box.height()});
    w.putObject("style", styleJson(e.style));
    w.put("background", e.background, d.background);
    w.putObject("border", borderJson(e.border));
    // Bits with no name in AlignmentFlags are dropped. Qt::AlignCenter is written as ["hcenter",
    // "vcenter"].
    if (e.alignment != d.alignment) {
        QJsonArray flags;
        for (const auto &[flag, name] : AlignmentFlags)
            if (e.alignment & flag)
                flags.append(QString::fromLatin1(name));
        o.insert(QLatin1String("alignment"), flags);
    }
    w.put("wordWrap", e.wordWrap, d.wordWrap);
    w.put("stretch", e.stretch, d.stretch);
    w.putObject("format", formatJson(e.format));
    // Children go through elementsJson, which calls back into this function for each one.
    if (!e.children.isEmpty())
        o.insert(QLatin1String("children"), elementsJson(e.children));
    return o;
}

QJsonArray elementsJson(const QList<ReportElement> &elements)
{
    QJsonArray list;
    for (const ReportElement &e : elements)
        list.append(elementJson(e));
    return list;
}

QJsonObject bandJson(const ReportBand &b)
{
    const ReportBand d;
    QJsonObject o;
    // Like an element, a band always carries its kind.
    o.insert(QLatin1String("kind"), jsonNameOf(BandKinds, b.kind));
    Writer w(o);
    w.put("height", double(b.height), double(d.height));
    w.put("printed", b.printed, d.printed);
    w.put("keepTogether", b.keepTogether, d.keepTogether);
    w.put("newPageBefore", b.newPageBefore, d.newPageBefore);
    w.put("newPageAfter", b.newPageAfter, d.newPageAfter);
    w.put("group", b.group, d.group);
    w.put("columns", b.columns, d.columns);
    w.put("columnWidth", double(b.columnWidth), double(d.columnWidth));
    w.put("columnSpacing", double(b.columnSpacing), double(d.columnSpacing));
    if (!b.elements.isEmpty())
        o.insert(QLatin1String("elements"), elementsJson(b.elements));
    return o;
}

QJsonObject groupJson(const ReportGroup &g)
{
    const ReportGroup d;
    QJsonObject o;
    // The column is always written, with no comparison against a default.
    o.insert(QLatin1String("column"), g.column);
    Writer w(o);
    w.put("keepTogether", g.keepTogether, d.keepTogether);
    w.put("repeatHeaderOnNewPage", g.repeatHeaderOnNewPage, d.repeatHeaderOnNewPage);
    w.put("newPageBefore", g.newPageBefore, d.newPageBefore);
    w.put("newPageAfter", g.newPageAfter, d.newPageAfter);
    return o;
}

QJsonObject pageJson(const ReportPageSetup &p)
{
    const ReportPageSetup d;
    QJsonObject o;
    Writer w(o);
    // Paper is stored by QPageSize::key, so QPageSize::A4 becomes "A4", the name readPage searches
    // for.
    if (p.paper != d.paper)
        o.insert(QLatin1String("paper"), QPageSize::key(p.paper));
    w.putName("orientation", Orientations, p.orientation, d.orientation);
    // Margins go out as left, top, right, bottom, the order readPage expects.
    if (p.margins != d.margins)
        o.insert(QLatin1String("margins"),
                 QJsonArray{p.margins.left(), p.margins.top(), p.margins.right(), p.margins.bottom()});
    return o;
}

} // namespace

namespace ReportDefinitionJson {

// Title and group column are compared with an empty string rather than with a default-made
// definition. An empty title and group column, no groups or bands and a default page give an empty
// object.
QJsonObject toJson(const ReportDefinition &definition)
{
    QJsonObject o;
    Writer w(o);
    w.put("title", definition.title, QString());
    w.putObject("page", pageJson(definition.page));
    if (!definition.groups.isEmpty()) {
        QJsonArray groups;
        for (const ReportGroup &g : definition.groups)
            groups.append(groupJson(g));
        o.insert(QLatin1String("groups"), groups);
    }
    w.put("groupColumn", definition.groupColumn, QString());
    QJsonArray bands;
    for (const ReportBand &b : definition.bands)
        bands.append(bandJson(b));
    if (!bands.isEmpty())
        o.insert(QLatin1String("bands"), bands);
    return o;
}

} // namespace ReportDefinitionJson
