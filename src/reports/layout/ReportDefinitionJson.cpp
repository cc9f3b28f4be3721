/*
 * Converts a ReportDefinition to a JSON object and back. Writing starts from default-made values
 * and stores only what differs from them, with enum values as names from the fixed tables below.
 * Reading also starts from default-made values, and each Reader reads only the keys it knows,
 * checking each one's type and range. Any bad value throws a Fault whose message begins with where
 * it was found, such as "band 2, element 3, style". fromJson catches the Fault, so a failed read
 * returns false and leaves the caller's definition as it was.
 */
#include "reports/layout/ReportDefinitionJson.h"

#include <QJsonArray>
#include <array>
#include <utility>

namespace {

// Pairs each enum value with its JSON name; both lookups search the pairs in order.
template<typename E, size_t N>
using Names = std::array<std::pair<E, const char *>, N>;

using BK = ReportBand::Kind;
constexpr Names<BK, 9> BandKinds{{{BK::Title, "title"},
                                  {BK::PageHeader, "pageHeader"},
                                  {BK::ColumnHeader, "columnHeader"},
                                  {BK::GroupHeader, "groupHeader"},
                                  {BK::Detail, "detail"},
                                  {BK::DetailChild, "detailChild"},
                                  {BK::GroupFooter, "groupFooter"},
                                  {BK::Summary, "summary"},
                                  {BK::PageFooter, "pageFooter"}}};

using EK = ReportElement::Kind;
// Text appears twice: nameOf takes the first match and so always writes "label", while lookUp
// reads both "label" and "text" as Text.
constexpr Names<EK, 20> ElementKinds{{{EK::Text, "label"},
                                      {EK::Field, "dataText"},
                                      {EK::MoneyField, "moneyText"},
                                      {EK::YesNoField, "yesNoText"},
                                      {EK::Count, "count"},
                                      {EK::Sum, "sum"},
                                      {EK::PrintDate, "printDate"},
                                      {EK::PageNumber, "pageNumber"},
                                      {EK::Picture, "dataImage"},
                                      {EK::Memo, "dataMemo"},
                                      {EK::Calculated, "calculatedValue"},
                                      {EK::Image, "image"},
                                      {EK::Shape, "shape"},
                                      {EK::Line, "line"},
                                      {EK::RichText, "dataRichText"},
                                      {EK::Calculation, "dataCalculation"},
                                      {EK::Region, "region"},
                                      {EK::SystemVariable, "systemVariable"},
                                      {EK::Variable, "variable"},
                                      {EK::Text, "text"}}}; // an older name of "label", read only

using SC = ReportElement::Scope;
constexpr Names<SC, 3> Scopes{{{SC::Group, "group"}, {SC::Report, "report"}, {SC::Page, "page"}}};

using AG = ReportElement::Aggregate;
constexpr Names<AG, 5> Aggregates{{{AG::Sum, "sum"},
                                   {AG::Count, "count"},
                                   {AG::Minimum, "minimum"},
                                   {AG::Maximum, "maximum"},
                                   {AG::Average, "average"}}};

using SY = ReportElement::System;
constexpr Names<SY, 7> Systems{{{SY::PrintDate, "printDate"},
                                {SY::PrintTime, "printTime"},
                                {SY::PageNumber, "pageNumber"},
                                {SY::PageCount, "pageCount"},
                                {SY::PageNofM, "pageNofM"},
                                {SY::ReportName, "reportName"},
                                {SY::CollectionName, "collectionName"}}};

using SK = ReportShape::Kind;
constexpr Names<SK, 5> ShapeKinds{{{SK::Rectangle, "rectangle"},
                                   {SK::RoundedRectangle, "roundedRectangle"},
                                   {SK::Ellipse, "ellipse"},
                                   {SK::HorizontalLine, "horizontalLine"},
                                   {SK::VerticalLine, "verticalLine"}}};

using FK = ReportDisplayFormat::Kind;
constexpr Names<FK, 4> FormatKinds{
    {{FK::AsIs, "asIs"}, {FK::Money, "money"}, {FK::Date, "date"}, {FK::Number, "number"}}};

using OR = QPageLayout::Orientation;
constexpr Names<OR, 2> Orientations{{{QPageLayout::Portrait, "portrait"}, {QPageLayout::Landscape, "landscape"}}};

// An alignment is written as a list of these names, e.g. Qt::AlignLeft | Qt::AlignVCenter becomes
// ["left", "vcenter"]; a flag missing from this table is not written.
constexpr Names<Qt::AlignmentFlag, 7> AlignmentFlags{{{Qt::AlignLeft, "left"},
                                                      {Qt::AlignRight, "right"},
                                                      {Qt::AlignHCenter, "hcenter"},
                                                      {Qt::AlignJustify, "justify"},
                                                      {Qt::AlignTop, "top"},
                                                      {Qt::AlignBottom, "bottom"},
                                                      {Qt::AlignVCenter, "vcenter"}}};

constexpr Names<ReportBorder::Side, 4> BorderSides{{{ReportBorder::Left, "left"},
                                                    {ReportBorder::Top, "top"},
                                                    {ReportBorder::Right, "right"},
                                                    {ReportBorder::Bottom, "bottom"}}};

// Gives the name of the first pair holding the value, or an empty text when no pair holds it.
template<typename E, size_t N>
QString nameOf(const Names<E, N> &names, E value)
{
    for (const auto &[v, name] : names)
        if (v == value)
            return QString::fromLatin1(name);
    return {};
}

// An invalid colour gives "", which Reader::get reads back as an invalid colour. An opaque colour
// gives "#rrggbb", and any other alpha gives "#aarrggbb", e.g. half-transparent red gives
// "#80ff0000".
QString colorText(const QColor &color)
{
    if (!color.isValid())
        return {};
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// ---- Writing: only what differs from a default-made value.

class Writer
{
public:
    explicit Writer(QJsonObject &object)
        : m_o(object)
    {
    }

    // Stores the value only when it differs from the default, using nothing but ==. Callers pass
    // reals as double so that both arguments deduce the same T.
    template<typename T>
    void put(const char *key, const T &value, const T &fallback)
    {
        if (!(value == fallback))
            m_o.insert(QLatin1String(key), value);
    }
    // Colours go through colorText, so they are stored as "#…" text.
    void put(const char *key, const QColor &value, const QColor &fallback)
    {
        if (value != fallback)
            m_o.insert(QLatin1String(key), colorText(value));
    }
    template<typename E, size_t N>
    void putName(const char *key, const Names<E, N> &names, E value, E fallback)
    {
        if (value != fallback)
            m_o.insert(QLatin1String(key), nameOf(names, value));
    }
    // An empty sub-object, meaning a nested value left wholly at its defaults, is not stored at
    // all.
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
    // The sides are written whenever they differ from the default, as the full list of side names;
    // this can be an empty list, which reads back as NoSides.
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
    // The kind is always written, even when it is the default, because readElement requires it.
    o.insert(QLatin1String("kind"), nameOf(ElementKinds, e.kind));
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
    // The box is stored as [left, top, width, height]; readElement rebuilds it from the same
    // order.
    if (e.box != d.box)
        o.insert(QLatin1String("box"), QJsonArray{e.box.left(), e.box.top(), e.box.width(), e.box.height()});
    w.putObject("style", styleJson(e.style));
    w.put("background", e.background, d.background);
    w.putObject("border", borderJson(e.border));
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
    // Nested elements are written by the same functions, so regions may nest to any depth here;
    // only reading limits the depth.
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
    // The kind is always written because readBand requires it.
    o.insert(QLatin1String("kind"), nameOf(BandKinds, b.kind));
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
    // The column is always written because readGroup refuses an empty or missing one.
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
    // The paper is stored by its QPageSize key; readPage searches the keys for the same text.
    if (p.paper != d.paper)
        o.insert(QLatin1String("paper"), QPageSize::key(p.paper));
    w.putName("orientation", Orientations, p.orientation, d.orientation);
    if (p.margins != d.margins)
        o.insert(QLatin1String("margins"),
                 QJsonArray{p.margins.left(), p.margins.top(), p.margins.right(), p.margins.bottom()});
    return o;
}

// ---- Reading: every known key checked for its type; a fault names where it is.

struct Fault
{
    // The whole message, with its location prefix already in front. It is thrown only by
    // Reader::fail and caught only in fromJson.
    QString message;
};

// Wraps one JSON object together with the text that names where it lies. Each getter leaves *out
// untouched when the key is absent, so the default-made value stays. A value of the wrong type or
// range throws at once.
class Reader
{
public:
    Reader(const QJsonObject &object, QString where)
        : m_o(object)
        , m_where(std::move(where))
    {
    }

    // The location goes in front of the message, e.g. where "band 2, element 3, style" and what
    // "\"size\" should be…" gives "band 2, element 3, style: \"size\" should be…". At the top
    // level where is empty, so no prefix is added.
    [[noreturn]] void fail(const QString &what) const
    {
        throw Fault{m_where.isEmpty() ? what : m_where + QStringLiteral(": ") + what};
    }
    QJsonValue value(const char *key) const { return m_o.value(QLatin1String(key)); }

    void get(const char *key, QString *out) const
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return;
        if (!v.isString())
            fail(QStringLiteral("\"%1\" should be a text.").arg(QLatin1String(key)));
        *out = v.toString();
    }
    void get(const char *key, bool *out) const
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return;
        if (!v.isBool())
            fail(QStringLiteral("\"%1\" should be true or false.").arg(QLatin1String(key)));
        *out = v.toBool();
    }
    // Reals must be JSON numbers within [lowest, highest], which is 0 to 1000 unless the caller
    // gives other bounds; both ends are allowed.
    void get(const char *key, qreal *out, qreal lowest = 0, qreal highest = 1000) const
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return;
        if (!v.isDouble() || v.toDouble() < lowest || v.toDouble() > highest)
            fail(QStringLiteral("\"%1\" should be a number from %2 to %3.")
                     .arg(QLatin1String(key))
                     .arg(lowest)
                     .arg(highest));
        *out = v.toDouble();
    }
    // A whole number must also equal its own truncation, so 2.5 fails and 3 passes. Values outside
    // [lowest, highest] fail as well.
    void get(const char *key, int *out, int lowest, int highest) const
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return;
        const double d = v.toDouble(-1e300);
        if (!v.isDouble() || d != double(qint64(d)) || d < lowest || d > highest)
            fail(QStringLiteral("\"%1\" should be a whole number from %2 to %3.")
                     .arg(QLatin1String(key))
                     .arg(lowest)
                     .arg(highest));
        *out = int(d);
    }
    // An empty text clears the colour, matching what colorText writes for an invalid one. Any
    // other text must begin with '#' and parse, so colour names such as "red" are refused even
    // though QColor::fromString would take them.
    void get(const char *key, QColor *out) const
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return;
        if (!v.isString())
            fail(QStringLiteral("\"%1\" should be a colour such as \"#336699\".").arg(QLatin1String(key)));
        if (v.toString().isEmpty()) {
            *out = QColor();
            return;
        }
        const QColor color = QColor::fromString(v.toString());
        if (!color.isValid() || !v.toString().startsWith(u'#'))
            fail(QStringLiteral("\"%1\" should be a colour such as \"#336699\".").arg(QLatin1String(key)));
        *out = color;
    }
    // When required is true, a missing key fails; otherwise *out keeps its default.
    template<typename E, size_t N>
    void getName(const char *key, const Names<E, N> &names, E *out, bool required = false) const
    {
        const QJsonValue v = value(key);
        if (v.isUndefined()) {
            if (required)
                fail(QStringLiteral("\"%1\" is missing.").arg(QLatin1String(key)));
            return;
        }
        *out = lookUp(key, names, v);
    }
    // The value must be text matching one of the names exactly. fail never returns, so the loop
    // needs no return after it.
    template<typename E, size_t N>
    E lookUp(const char *key, const Names<E, N> &names, const QJsonValue &v) const
    {
        if (!v.isString())
            fail(QStringLiteral("\"%1\" should be a text.").arg(QLatin1String(key)));
        for (const auto &[e, name] : names)
            if (v.toString() == QLatin1String(name))
                return e;
        fail(QStringLiteral("the %1 \"%2\" is not known.").arg(QLatin1String(key), v.toString()));
    }
    // The array under `key` (empty when absent).
    QJsonArray array(const char *key) const
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return {};
        if (!v.isArray())
            fail(QStringLiteral("\"%1\" should be a list.").arg(QLatin1String(key)));
        return v.toArray();
    }
    QJsonObject object(const char *key) const
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return {};
        if (!v.isObject())
            fail(QStringLiteral("\"%1\" should be an object.").arg(QLatin1String(key)));
        return v.toObject();
    }
    // The value must be a list of exactly count numbers. An entry that is not a number shortens
    // out, so [1, 2, "x", 4] fails on the count. An absent key gives an empty list, which callers
    // take as "not given".
    QList<qreal> numbers(const char *key, int count) const
    {
        const QJsonArray list = array(key);
        QList<qreal> out;
        for (const QJsonValue &v : list)
            if (v.isDouble())
                out.append(v.toDouble());
        if (!value(key).isUndefined() && (list.size() != count || out.size() != count))
            fail(QStringLiteral("\"%1\" should be a list of %2 numbers.").arg(QLatin1String(key)).arg(count));
        return out;
    }
    QString where() const { return m_where; }

private:
    QJsonObject m_o;
    QString m_where;
};

// List entries are named from 1, so the first band that is not an object is reported as "band 1".
QJsonObject objectAt(const QJsonArray &list, int i, const Reader &parent, const QString &what)
{
    if (!list.at(i).isObject())
        parent.fail(QStringLiteral("%1 %2 should be an object.").arg(what).arg(i + 1));
    return list.at(i).toObject();
}

// Joins a parent location and a child location with ", " to build the path used in messages.
QString inside(const Reader &parent, const QString &where)
{
    return parent.where().isEmpty() ? where : parent.where() + QStringLiteral(", ") + where;
}

ReportTextStyle readStyle(const Reader &r)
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

ReportBorder readBorder(const Reader &r)
{
    ReportBorder b;
    // When "sides" is present, even as an empty list, it replaces the default sides; each entry
    // must be a known side name.
    const QJsonArray sides = r.array("sides");
    if (!r.value("sides").isUndefined()) {
        b.sides = ReportBorder::NoSides;
        for (const QJsonValue &side : sides)
            b.sides |= r.lookUp("sides", BorderSides, side);
    }
    r.get("width", &b.width, 0, 72);
    r.get("color", &b.color);
    return b;
}

ReportShape readShape(const Reader &r)
{
    ReportShape s;
    r.getName("kind", ShapeKinds, &s.kind);
    r.get("penColor", &s.penColor);
    r.get("penWidth", &s.penWidth, 0, 72);
    r.get("fillColor", &s.fillColor);
    return s;
}

ReportDisplayFormat readFormat(const Reader &r)
{
    ReportDisplayFormat f;
    r.getName("kind", FormatKinds, &f.kind);
    r.get("datePattern", &f.datePattern);
    r.get("decimals", &f.decimals, 0, 10);
    return f;
}

QList<ReportElement> readElements(const Reader &parent, const QJsonArray &list, int depth);

ReportElement readElement(const Reader &r, int depth)
{
    ReportElement e;
    // The kind is required; every other key may be absent and then keeps its default.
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
    // An absent "shape" key gives an empty object, so the Reader for it leaves every shape field
    // at its default.
    e.shape = readShape(Reader(r.object("shape"), inside(r, QStringLiteral("shape"))));
    const QList<qreal> box = r.numbers("box", 4);
    // An empty list here means "box" was absent; a present box has already been checked by
    // numbers() to hold exactly four entries.
    if (!box.isEmpty()) {
        for (qreal v : box)
            if (v < -100 || v > 100)
                r.fail(QStringLiteral("\"box\" should hold numbers from -100 to 100."));
        e.box = QRectF(box.at(0), box.at(1), box.at(2), box.at(3));
    }
    e.style = readStyle(Reader(r.object("style"), inside(r, QStringLiteral("style"))));
    r.get("background", &e.background);
    e.border = readBorder(Reader(r.object("border"), inside(r, QStringLiteral("border"))));
    // A present list, even an empty one, replaces the default alignment; [] clears every flag.
    if (!r.value("alignment").isUndefined()) {
        e.alignment = {};
        for (const QJsonValue &flag : r.array("alignment"))
            e.alignment |= r.lookUp("alignment", AlignmentFlags, flag);
    }
    r.get("wordWrap", &e.wordWrap);
    r.get("stretch", &e.stretch);
    e.format = readFormat(Reader(r.object("format"), inside(r, QStringLiteral("format"))));
    // Band elements are read at depth 0, and an element at depth 8 or deeper may not have
    // children, so elements nest at most 9 levels.
    const QJsonArray children = r.array("children");
    if (!children.isEmpty() && depth >= 8)
        r.fail(QStringLiteral("regions are nested too deep."));
    e.children = readElements(r, children, depth + 1);
    return e;
}

QList<ReportElement> readElements(const Reader &parent, const QJsonArray &list, int depth)
{
    QList<ReportElement> elements;
    for (int i = 0; i < list.size(); ++i) {
        const QJsonObject o = objectAt(list, i, parent, QStringLiteral("element"));
        elements.append(readElement(Reader(o, inside(parent, QStringLiteral("element %1").arg(i + 1))), depth));
    }
    return elements;
}

ReportBand readBand(const Reader &r)
{
    ReportBand b;
    r.getName("kind", BandKinds, &b.kind, true);
    r.get("height", &b.height, 0, 100);
    r.get("printed", &b.printed);
    r.get("keepTogether", &b.keepTogether);
    r.get("newPageBefore", &b.newPageBefore);
    r.get("newPageAfter", &b.newPageAfter);
    // The group level must be from 0 to 99, and the number of columns from 1 to 50.
    r.get("group", &b.group, 0, 99);
    r.get("columns", &b.columns, 1, 50);
    r.get("columnWidth", &b.columnWidth, 0, 100);
    r.get("columnSpacing", &b.columnSpacing, 0, 100);
    b.elements = readElements(r, r.array("elements"), 0);
    return b;
}

ReportGroup readGroup(const Reader &r)
{
    ReportGroup g;
    r.get("column", &g.column);
    // The same message is given whether "column" is absent or is an empty text.
    if (g.column.isEmpty())
        r.fail(QStringLiteral("\"column\" is missing."));
    r.get("keepTogether", &g.keepTogether);
    r.get("repeatHeaderOnNewPage", &g.repeatHeaderOnNewPage);
    r.get("newPageBefore", &g.newPageBefore);
    r.get("newPageAfter", &g.newPageAfter);
    return g;
}

ReportPageSetup readPage(const Reader &r)
{
    ReportPageSetup p;
    QString paper;
    r.get("paper", &paper);
    // Each PageSizeId up to LastPageSize is tried in turn until its key matches the text; an
    // absent or empty "paper" keeps the default.
    if (!paper.isEmpty()) {
        bool found = false;
        for (int id = 0; id <= int(QPageSize::LastPageSize) && !found; ++id)
            if (QPageSize::key(QPageSize::PageSizeId(id)) == paper) {
                p.paper = QPageSize::PageSizeId(id);
                found = true;
            }
        if (!found)
            r.fail(QStringLiteral("the paper \"%1\" is not known.").arg(paper));
    }
    r.getName("orientation", Orientations, &p.orientation);
    const QList<qreal> margins = r.numbers("margins", 4);
    // Each margin must lie from 0 to 10, and the four are read in the order left, top, right,
    // bottom.
    if (!margins.isEmpty()) {
        for (qreal m : margins)
            if (m < 0 || m > 10)
                r.fail(QStringLiteral("\"margins\" should hold numbers from 0 to 10."));
        p.margins = QMarginsF(margins.at(0), margins.at(1), margins.at(2), margins.at(3));
    }
    return p;
}

} // namespace

namespace ReportDefinitionJson {

// Groups and bands are written in their list order, and only when the lists are not empty. The
// page object is left out when it matches the defaults.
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

bool fromJson(const QJsonObject &object, ReportDefinition *definition, QString *error)
{
    try {
        const Reader r(object, QString());
        // Everything is read into the local d, and *definition is assigned only after the whole
        // read succeeds. A Fault anywhere leaves the caller's definition untouched.
        ReportDefinition d;
        r.get("title", &d.title);
        // Since the top-level location is empty, "page", "group N" and "band N" become the
        // outermost parts of every location.
        d.page = readPage(Reader(r.object("page"), QStringLiteral("page")));
        const QJsonArray groups = r.array("groups");
        for (int i = 0; i < groups.size(); ++i)
            d.groups.append(readGroup(
                Reader(objectAt(groups, i, r, QStringLiteral("group")), QStringLiteral("group %1").arg(i + 1))));
        r.get("groupColumn", &d.groupColumn);
        const QJsonArray bands = r.array("bands");
        for (int i = 0; i < bands.size(); ++i)
            d.bands.append(
                readBand(Reader(objectAt(bands, i, r, QStringLiteral("band")), QStringLiteral("band %1").arg(i + 1))));
        *definition = std::move(d);
        if (error)
            error->clear();
        return true;
    } catch (const Fault &fault) {
        // Some messages start in lower case, such as "the paper … is not known."; the first letter
        // is raised here, so the user sees "The paper …".
        if (error) {
            *error = fault.message;
            (*error)[0] = error->at(0).toUpper();
        }
        return false;
    }
}

} // namespace ReportDefinitionJson
