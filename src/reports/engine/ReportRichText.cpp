// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/engine/ReportRichText.h"

#include "reports/engine/ReportFont.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>

namespace {

// A text document that never loads a resource. Qt's text layout reads a picture's file by its name
// when no resource gives it, so the markup is made safe again here, whoever made it.
class SealedDocument : public QTextDocument
{
public:
    // Every markup text passes through safeHtml before it reaches setHtml.
    void setSafeHtml(const QString &html) { setHtml(ReportRichText::safeHtml(html)); }

protected:
    // Answers every resource request, whatever its kind or name, with nothing, so no picture or
    // style sheet named in the markup is loaded.
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

const QSet<QString> &allowedTags()
{
    // Only these tags are kept, and each is rebuilt by rebuildTag. Any other tag is dropped, but
    // its text stays.
    static const QSet<QString> tags{
        QStringLiteral("b"),      QStringLiteral("strong"), QStringLiteral("i"),          QStringLiteral("em"),
        QStringLiteral("u"),      QStringLiteral("s"),      QStringLiteral("sub"),        QStringLiteral("sup"),
        QStringLiteral("br"),     QStringLiteral("p"),      QStringLiteral("div"),        QStringLiteral("span"),
        QStringLiteral("font"),   QStringLiteral("ul"),     QStringLiteral("ol"),         QStringLiteral("li"),
        QStringLiteral("h1"),     QStringLiteral("h2"),     QStringLiteral("h3"),         QStringLiteral("h4"),
        QStringLiteral("h5"),     QStringLiteral("h6"),     QStringLiteral("table"),      QStringLiteral("tr"),
        QStringLiteral("td"),     QStringLiteral("th"),     QStringLiteral("thead"),      QStringLiteral("tbody"),
        QStringLiteral("pre"),    QStringLiteral("code"),   QStringLiteral("blockquote"), QStringLiteral("hr"),
        QStringLiteral("center"), QStringLiteral("small"),  QStringLiteral("big")};
    return tags;
}

// Tags whose content is dropped with them.
const QSet<QString> &droppedWithContent()
{
    // Unlike other unlisted tags, these also lose everything up to their closing tag.
    static const QSet<QString> tags{QStringLiteral("script"),   QStringLiteral("style"),  QStringLiteral("head"),
                                    QStringLiteral("title"),    QStringLiteral("object"), QStringLiteral("iframe"),
                                    QStringLiteral("template"), QStringLiteral("svg"),    QStringLiteral("math")};
    return tags;
}

const QSet<QString> &allowedAttributes()
{
    // Any other attribute, such as href, src or onclick, is left out of the rebuilt tag.
    static const QSet<QString> names{
        QStringLiteral("style"),  QStringLiteral("color"),       QStringLiteral("size"),       QStringLiteral("face"),
        QStringLiteral("align"),  QStringLiteral("colspan"),     QStringLiteral("rowspan"),    QStringLiteral("width"),
        QStringLiteral("border"), QStringLiteral("cellpadding"), QStringLiteral("cellspacing")};
    return names;
}

bool unsafeStyle(const QString &value)
{
    // Lower-cases the value and tests for substrings, so the whole style attribute is dropped
    // whenever these words appear anywhere, even in "background-image: none". A backslash is
    // refused too, since CSS escapes could otherwise spell those words.
    const QString v = value.toLower();
    return v.contains(QLatin1String("url")) || v.contains(QLatin1String("@import")) ||
           v.contains(QLatin1String("expression")) || v.contains(u'\\') || v.contains(QLatin1String("image"));
}

// Builds each tag anew rather than copying it. Closing tags get only their name, and opening tags
// get only allowed attributes, re-quoted in double quotes. For example, <font color=red
// onclick='x'> becomes <font color="red">.
QString rebuildTag(const QString &name, const QString &attributes, bool closing, bool selfClosing)
{
    if (closing)
        return QStringLiteral("</") + name + u'>';
    static const QRegularExpression attribute(
        QStringLiteral(R"re(([A-Za-z][\w-]*)\s*(?:=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))?)re"));
    QString out = u'<' + name;
    for (const QRegularExpressionMatch &m : attribute.globalMatch(attributes)) {
        const QString key = m.captured(1).toLower();
        if (!allowedAttributes().contains(key))
            continue;
        // A value is double-quoted, single-quoted or bare, and only one of the three groups
        // matches, so joining them gives the value. An attribute without a value gets an empty
        // one.
        QString value = m.captured(2) + m.captured(3) + m.captured(4);
        if (key == u"style" && unsafeStyle(value))
            continue;
        // Escaping quotes and "<" keeps the value inside its own double quotes.
        value.replace(u'"', QStringLiteral("&quot;")).replace(u'<', QStringLiteral("&lt;"));
        out += u' ' + key + QStringLiteral("=\"") + value + u'"';
    }
    return out + (selfClosing ? QStringLiteral(" />") : QStringLiteral(">"));
}

} // namespace

namespace ReportRichText {

QString safeHtml(const QString &html)
{
    // The attribute part may hold quoted strings that contain ">", so a quoted ">" does not end
    // the tag early.
    static const QRegularExpression tag(
        QStringLiteral(R"re(<(/?)([A-Za-z][A-Za-z0-9]*)((?:[^>"']|"[^"]*"|'[^']*')*?)(/?)>)re"));
    QString out;
    out.reserve(html.size());
    qsizetype at = 0;
    // While this is set, nothing is copied until a closing tag with the same name appears.
    QString skipping; // the tag whose content is being dropped
    while (at < html.size()) {
        const qsizetype open = html.indexOf(u'<', at);
        if (open < 0) {
            if (skipping.isEmpty())
                out += html.mid(at);
            break;
        }
        if (skipping.isEmpty())
            out += html.mid(at, open - at);
        // Comments are removed entirely; an unclosed comment drops the rest of the markup.
        if (html.mid(open, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), open + 4);
            at = end < 0 ? html.size() : end + 3;
            continue;
        }
        const QRegularExpressionMatch m =
            tag.match(html, open, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) {
            // A lone "<" or a declaration: a "<" as text, or nothing for "<!...>" and "<?...>".
            if (open + 1 < html.size() && (html.at(open + 1) == u'!' || html.at(open + 1) == u'?')) {
                const qsizetype end = html.indexOf(u'>', open);
                at = end < 0 ? html.size() : end + 1;
            } else {
                if (skipping.isEmpty())
                    out += QStringLiteral("&lt;");
                at = open + 1;
            }
            continue;
        }
        at = m.capturedEnd();
        const bool closing = !m.captured(1).isEmpty();
        const QString name = m.captured(2).toLower();
        if (!skipping.isEmpty()) {
            if (closing && name == skipping)
                skipping.clear();
            continue;
        }
        if (droppedWithContent().contains(name)) {
            // A self-closing tag such as <svg/> has no content, so it starts no skipping.
            if (!closing && m.captured(4).isEmpty())
                skipping = name;
            continue;
        }
        // For example, <a href="x">link</a> keeps only "link", because "a" is not an allowed tag.
        if (allowedTags().contains(name))
            out += rebuildTag(name, m.captured(3), closing, !m.captured(4).isEmpty());
    }
    return out;
}

// Lays the markup out on the measuring device with no margin, as draw does. The width in inches
// becomes width × MeasuringDpi pixels, and the height is divided back into inches.
qreal height(const QString &html, const ReportTextStyle &style, qreal width)
{
    SealedDocument document;
    document.documentLayout()->setPaintDevice(const_cast<QPaintDevice *>(&ReportFont::measuringDevice()));
    document.setDocumentMargin(0);
    document.setDefaultFont(ReportFont::font(style));
    document.setSafeHtml(html);
    document.setTextWidth(width * ReportFont::MeasuringDpi);
    return document.size().height() / ReportFont::MeasuringDpi;
}

// Lays the markup out on the painter's own device, at the rectangle's width in that device's
// pixels. The style's colour is given both as a body style and as the palette's text colour, so
// uncoloured text takes it. Drawing is shifted to the rectangle's top-left and clipped to the
// rectangle within any clip already set, so text beyond the box is cut off.
void draw(QPainter &painter, const QString &html, const ReportTextStyle &style, const QRectF &rect)
{
    SealedDocument document;
    document.documentLayout()->setPaintDevice(painter.device());
    document.setDocumentMargin(0);
    document.setDefaultFont(ReportFont::font(style));
    document.setDefaultStyleSheet(QStringLiteral("body { color: %1; }").arg(style.color.name()));
    document.setSafeHtml(html);
    document.setTextWidth(rect.width());
    painter.save();
    painter.translate(rect.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, style.color);
    context.clip = QRectF(0, 0, rect.width(), rect.height());
    painter.setClipRect(context.clip, Qt::IntersectClip);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace ReportRichText
