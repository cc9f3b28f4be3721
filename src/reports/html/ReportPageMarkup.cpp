// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/html/ReportPageMarkup.h"

#include "reports/html/HtmlText.h"
#include "reports/engine/ReportRichText.h"

#include <QTextDocumentFragment>

namespace ReportPageMarkup {

namespace {

QString inches(qreal value)
{
    // The value has three decimals, then its trailing zeros and a bare point are dropped. For
    // example, 1.5 gives "1.500", then "1.5in"; 2 gives "2in".
    QString text = QString::number(value, 'f', 3);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text + QStringLiteral("in");
}

QString points(qreal value)
{
    // Points always keep two decimals: 0.5 gives "0.50pt".
    return QString::number(value, 'f', 2) + QStringLiteral("pt");
}

QString placed(const QRectF &box)
{
    // With border-box, a border is drawn inside the given width and height, so a frame does not
    // make the box larger.
    return QStringLiteral("position:absolute; box-sizing:border-box; left:%1; top:%2; width:%3; height:%4")
        .arg(inches(box.left()), inches(box.top()), inches(box.width()), inches(box.height()));
}

QString line(const char *side, qreal width, const QColor &color)
{
    // QColor::name() gives #rrggbb, so any transparency is not written.
    return QStringLiteral("; border-%1:%2 solid %3").arg(QLatin1String(side), points(width), color.name());
}

// The background and the frame of an element's box.
QString decoration(const PlacedElement &e)
{
    QString style;
    if (e.background.isValid())
        style += QStringLiteral("; background-color:") + e.background.name();
    const ReportBorder &b = e.border;
    // Each side is tested on its own against the side flags, and all drawn sides share one width
    // and color.
    for (const auto &[side, name] :
         {std::pair{ReportBorder::Left, "left"}, std::pair{ReportBorder::Top, "top"},
          std::pair{ReportBorder::Right, "right"}, std::pair{ReportBorder::Bottom, "bottom"}})
        if (b.sides & side)
            style += line(name, b.width, b.color);
    return style;
}

QString shapeStyle(const PlacedElement &e)
{
    const ReportShape &s = e.shape;
    QRectF box = e.box;
    switch (s.kind) {
    case ReportShape::Kind::HorizontalLine:
        // A line is a box of zero height drawn by its top border alone, so its thickness is the
        // pen width; fill and rounding do not apply.
        box.setHeight(0);
        return placed(box) + line("top", s.penWidth, s.penColor);
    case ReportShape::Kind::VerticalLine:
        box.setWidth(0);
        return placed(box) + line("left", s.penWidth, s.penColor);
    default:
        break;
    }
    QString style = placed(box);
    // A pen width of zero or less draws no border.
    if (s.penWidth > 0)
        style += QStringLiteral("; border:%1 solid %2").arg(points(s.penWidth), s.penColor.name());
    if (s.fillColor.isValid())
        style += QStringLiteral("; background-color:") + s.fillColor.name();
    if (s.kind == ReportShape::Kind::Ellipse)
        style += QStringLiteral("; border-radius:50%");
    else if (s.kind == ReportShape::Kind::RoundedRectangle)
        style += QStringLiteral("; border-radius:%1").arg(inches(std::min(box.width(), box.height()) / 6));
    return style;
}

// Characters no page may hold (control characters other than tab and line ends, unpaired
// surrogates) are left out; the markup characters become entities.
void appendText(QString &out, QStringView text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Tab, LF and CR are kept; every other character below 0x20 is dropped.
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            continue;
        // A high surrogate followed by a low one is kept as a pair, and the index moves past the
        // low one.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            clean.append(c);
            clean.append(text[++i]);
            continue;
        }
        // A surrogate that reaches here has no partner.
        if (c.isSurrogate() || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            continue;
        clean.append(c);
    }
    // Escaping comes after cleaning, so the entities added are never filtered.
    HtmlText::appendEscaped(out, clean);
}

// A family name as CSS takes it inside quotes: letters, digits, blanks, '-' and '_' only.
QString family(const QString &name)
{
    QString safe;
    // Any other character, such as a quote or a semicolon, is dropped, so the name cannot end the
    // quoted string or the style attribute. For example, "Times New Roman;" gives 'Times New
    // Roman', sans-serif.
    for (const QChar c : name)
        if (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_')
            safe.append(c);
    return safe.isEmpty() ? QStringLiteral("sans-serif") : QStringLiteral("'%1', sans-serif").arg(safe);
}

QString textAlign(Qt::Alignment alignment)
{
    // Centre is tested before right and justify, so it wins when several flags are set.
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    if (alignment & Qt::AlignJustify)
        return QStringLiteral("justify");
    return QStringLiteral("left");
}

// A text placed lower in its box than at the top.
QString verticalPlace(Qt::Alignment alignment)
{
    // A text placed at the top needs no flex and flows from the top of its box.
    if (alignment & Qt::AlignVCenter)
        return QStringLiteral("; display:flex; flex-direction:column; justify-content:center");
    if (alignment & Qt::AlignBottom)
        return QStringLiteral("; display:flex; flex-direction:column; justify-content:flex-end");
    return QString();
}

// `whiteSpace` empty: as the element wraps.
QString textStyle(const PlacedElement &e, const QString &whiteSpace = QString())
{
    const ReportTextStyle &t = e.style;
    return QStringLiteral("; font-family:%1; font-size:%2pt; font-weight:%3; font-style:%4; text-decoration:%5; "
                          "color:%6; text-align:%7; white-space:%8")
        .arg(family(t.family), QString::number(t.pointSize), t.bold ? QStringLiteral("bold") : QStringLiteral("normal"),
             t.italic ? QStringLiteral("italic") : QStringLiteral("normal"),
             t.underline ? QStringLiteral("underline") : QStringLiteral("none"), t.color.name(), textAlign(e.alignment),
             !whiteSpace.isEmpty() ? whiteSpace
             : e.wordWrap          ? QStringLiteral("pre-wrap")
                                   : QStringLiteral("pre"));
}

void appendElement(QString &out, const PlacedElement &e, const QString &picture, const Frame &frame)
{
    // XHTML is XML, so an empty element such as img must close itself.
    const QString end = frame.xhtml ? QStringLiteral(" />\n") : QStringLiteral(">\n");
    switch (e.kind) {
    case PlacedElement::Kind::Picture:
        // A picture element with no file writes nothing. The file name is percent-encoded first,
        // then escaped for the attribute.
        if (!picture.isEmpty())
            out += QStringLiteral("<img src=\"%1\" alt=\"\" style=\"%2\"")
                       .arg(HtmlText::escaped(HtmlText::relativeLink(picture)), placed(e.box) + decoration(e)) +
                   end;
        return;
    case PlacedElement::Kind::Shape:
        out += QStringLiteral("<div style=\"%1\"></div>\n").arg(shapeStyle(e));
        return;
    case PlacedElement::Kind::Box:
        out += QStringLiteral("<div style=\"%1\"></div>\n").arg(placed(e.box) + decoration(e));
        return;
    case PlacedElement::Kind::RichText:
        out += QStringLiteral("<div style=\"%1\">")
                   .arg(placed(e.box) + decoration(e) +
                        textStyle(e, frame.xhtml ? QStringLiteral("pre-wrap") : QStringLiteral("normal")));
        // The rich text's markup has been made safe already; XML takes only its plain text.
        if (frame.xhtml)
            appendText(out, QTextDocumentFragment::fromHtml(e.text).toPlainText());
        else
            out += ReportRichText::safeHtml(e.text);
        out += QStringLiteral("</div>\n");
        return;
    case PlacedElement::Kind::Text:
        break;
    }
    const QString text = e.shownText(frame.pageCount);
    // An element with no text, no background and no border would draw nothing, so no div is
    // written for it.
    if (text.isEmpty() && !e.background.isValid() && !e.border.sides)
        return;
    out += QStringLiteral("<div style=\"%1\">")
               .arg(placed(e.box) + decoration(e) + textStyle(e) + verticalPlace(e.alignment));
    appendText(out, text);
    out += QStringLiteral("</div>\n");
}

void appendLink(QString &out, const QString &file, const char *text)
{
    if (file.isEmpty())
        return;
    // The link text goes in unescaped, so callers pass entities already, such as "&lt;&lt;".
    out += QStringLiteral("<a href=\"%1\">%2</a>\n")
               .arg(HtmlText::escaped(HtmlText::relativeLink(file)), QLatin1String(text));
}

} // namespace

QByteArray page(const LaidOutPage &page, const Frame &frame)
{
    const QString end = frame.xhtml ? QStringLiteral(" />") : QStringLiteral(">");
    QString out;
    if (frame.xhtml) {
        out += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                              "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
                              "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
                              "<meta charset=\"utf-8\"");
    } else {
        out += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"");
    }
    // This closes the meta element in the form the flavour needs.
    out += end + QStringLiteral("\n<title>");
    appendText(out, frame.title);
    out += QStringLiteral("</title>\n</head>\n<body>\n<div>\n");
    // A link is left out when its file name is empty, as for the previous link on the first page.
    appendLink(out, frame.previousFile, "&lt;&lt;");
    appendLink(out, frame.nextFile, "&gt;&gt;");
    // The page is the positioned parent of the absolute elements, so their boxes count from its
    // corner. Anything beyond the page size is clipped.
    out += QStringLiteral("</div>\n<div style=\"position:relative; width:%1; height:%2; overflow:hidden\">\n")
               .arg(inches(frame.pageSize.width()), inches(frame.pageSize.height()));
    // The picture files match picture elements in order; value() gives an empty name past the end,
    // so such a picture is skipped.
    int picture = 0;
    for (const PlacedElement &e : page.elements)
        appendElement(out, e, e.isPicture() ? frame.pictures.value(picture++) : QString(), frame);
    out += QStringLiteral("</div>\n</body>\n</html>\n");
    // The text is encoded as UTF-8 to match the charset declared in the head.
    return out.toUtf8();
}

} // namespace ReportPageMarkup
