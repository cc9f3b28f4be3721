// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/engine/ElementPlacement.h"

#include "common/PictureHelpers.h"
#include "reports/engine/ReportFont.h"
#include "reports/engine/ReportRichText.h"
#include "reports/engine/ReportTextFit.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// Amounts shrink their font to fit their box before they are cut.
bool showsMoney(const ReportElement &e)
{
    using K = ReportElement::Kind;
    // True for money fields and sums, and for any element whose display format is money.
    // ReportTextFit::fit gets this as its last argument.
    return e.kind == K::MoneyField || e.kind == K::Sum || e.format.kind == ReportDisplayFormat::Kind::Money;
}

// An element needs a box drawn behind it when it has a valid background colour or at least one
// border side.
bool framed(const ReportElement &e)
{
    return e.background.isValid() || e.border.sides != ReportBorder::NoSides;
}

// The Box carries only the element's background and border over `rect`. Its text, style and
// picture stay at their defaults.
PlacedElement box(const ReportElement &e, const QRectF &rect)
{
    PlacedElement placed;
    placed.kind = PlacedElement::Kind::Box;
    placed.box = rect;
    placed.background = e.background;
    placed.border = e.border;
    return placed;
}

} // namespace

ElementPlacement::ElementPlacement(TextOf textOf, int pictureDpi, bool showsPageCount)
    : m_textOf(std::move(textOf))
    , m_pictureDpi(pictureDpi)
    , m_showsPageCount(showsPageCount)
{
}

void ElementPlacement::addElements(const ReportBand &band, const ReportRow &row, const Frame &frame,
                                   QList<PlacedElement> *out, qreal *height) const
{
    // Each element is placed with the band's top at 0, starting from the frame's left. Elements
    // that do not stretch leave their bottom at 0, so only stretching ones can raise the band's
    // height.
    for (const ReportElement &element : band.elements) {
        qreal bottom = 0;
        addElement(element, row, frame, QPointF(frame.left, 0), out, &bottom);
        *height = std::max(*height, bottom);
    }
}

// Places one element at `origin` (the band's or the region's top left); `bottom` is how far down
// the band a stretching element reaches, 0 for the others.
void ElementPlacement::addElement(const ReportElement &element, const ReportRow &row, const Frame &frame,
                                  QPointF origin, QList<PlacedElement> *out, qreal *bottom) const
{
    using K = ReportElement::Kind;
    // A width of zero or less reaches to the frame's right edge, and never below 0.01 inch. For
    // example, left 1.5 in a 6-inch frame gives a width of 4.5. A height of zero or less becomes
    // one line of the style.
    QRectF rect = element.box;
    if (rect.width() <= 0)
        rect.setWidth(std::max<qreal>(frame.width - rect.left(), 0.01));
    if (rect.height() <= 0)
        rect.setHeight(ReportFont::lineHeight(element.style));
    // The box is moved to the origin only after sizing, because the default width uses the box's
    // left within the frame.
    rect.translate(origin);
    switch (element.kind) {
    case K::Picture:
        // A picture element takes its file path from the row's column, while an image element uses
        // its own fixed file name.
        addPicture(row.text(element.column), rect, out);
        return;
    case K::Image:
        addPicture(element.fileName, rect, out);
        return;
    case K::Shape:
    case K::Line: {
        PlacedElement placed;
        placed.kind = PlacedElement::Kind::Shape;
        placed.box = rect;
        placed.shape = element.shape;
        out->append(std::move(placed));
        return;
    }
    // The region's box is appended before its children so that they draw over it. Children get a
    // frame of the region's own left and width, keep the group level, and are placed from its top
    // left. Their bottoms are dropped, so a stretching child does not grow the band.
    case K::Region: {
        out->append(box(element, rect));
        const Frame inner{rect.left(), rect.width(), frame.level};
        for (const ReportElement &child : element.children) {
            qreal childBottom = 0;
            addElement(child, row, inner, rect.topLeft(), out, &childBottom);
        }
        return;
    }
    case K::RichText: {
        PlacedElement placed;
        placed.kind = PlacedElement::Kind::RichText;
        // The HTML is made safe before it is measured. The box grows to the measured height but
        // never shrinks below the given one, and that bottom is reported as stretch.
        placed.text = ReportRichText::safeHtml(m_textOf(element, row, frame.level));
        rect.setHeight(std::max(rect.height(), ReportRichText::height(placed.text, element.style, rect.width())));
        placed.box = rect;
        placed.style = element.style;
        placed.background = element.background;
        placed.border = element.border;
        *bottom = rect.bottom();
        out->append(std::move(placed));
        return;
    }
    default:
        break;
    }
    const QString text = m_textOf(element, row, frame.level);
    // Memos and stretching texts become one element per line. The frame box is inserted at the
    // index taken before the lines, so it is drawn under them and reaches to whichever is lower:
    // the given box or the last line.
    if (element.kind == K::Memo || element.stretch) {
        const qsizetype at = out->size();
        addLines(element, text, rect, out, bottom);
        if (framed(element))
            out->insert(at, box(element, QRectF(rect.left(), rect.top(), rect.width(),
                                                std::max(rect.height(), *bottom - rect.top()))));
        return;
    }
    PlacedElement placed;
    placed.box = rect;
    placed.style = element.style;
    placed.text = text;
    if (!text.contains(PlacedElement::pageCountPlaceholder())) { // fitted when drawn, with the count in
        // Fitting may replace both the text and the point size.
        const ReportTextFit::Fitted fitted =
            ReportTextFit::fit(text, element.style, rect.size(), element.wordWrap, showsMoney(element));
        placed.text = fitted.text;
        placed.style.pointSize = fitted.size;
    }
    placed.alignment = element.alignment;
    placed.wordWrap = element.wordWrap;
    placed.background = element.background;
    placed.border = element.border;
    // The placeholder is only marked for filling when this placement shows page counts.
    placed.hasPageCount = m_showsPageCount && text.contains(PlacedElement::pageCountPlaceholder());
    out->append(std::move(placed));
}

void ElementPlacement::addPicture(const QString &path, const QRectF &box, QList<PlacedElement> *out) const
{
    // An empty path places nothing.
    if (path.isEmpty())
        return;
    const PictureResult loaded = LoadPictureBitmap(path);
    if (!loaded.ok())
        return; // an unreadable picture leaves its box empty; the report goes on
    // This is the box's size in pixels at the picture resolution. For example, a 2 by 1.5 inch box
    // at 300 dpi is 600 by 450 pixels. The picture is fitted into an image of that size on white,
    // and pictureRect records where it lies.
    const QSize pixels(qRound(box.width() * m_pictureDpi), qRound(box.height() * m_pictureDpi));
    PlacedElement placed;
    placed.kind = PlacedElement::Kind::Picture;
    placed.box = box;
    placed.picture = FitPictureToImage(loaded.image, pixels, Qt::white);
    placed.pictureRect = FitPictureRect(loaded.image.size(), pixels);
    // A fit that yields a null image also leaves the box empty.
    if (placed.picture.isNull())
        return;
    out->append(std::move(placed));
}

// A text wrapped over the box's width, a placed element per line, so that a long text can go on
// over pages; `bottom` is where the last line ends.
void ElementPlacement::addLines(const ReportElement &element, const QString &text, const QRectF &box,
                                QList<PlacedElement> *out, qreal *bottom) const
{
    const QFont font = ReportFont::font(element.style);
    // The line step is the font's line spacing on the measuring device, divided by its resolution
    // to give inches.
    const qreal lineHeight =
        QFontMetricsF(font, const_cast<QPaintDevice *>(&ReportFont::measuringDevice())).lineSpacing() /
        ReportFont::MeasuringDpi;
    // The text is checked once here; each line is then checked again, since only the lines that
    // still hold the placeholder after wrapping need the count.
    const bool pageCount = m_showsPageCount && text.contains(PlacedElement::pageCountPlaceholder());
    qreal y = box.top();
    for (const QString &line : wrap(text, font, box.width())) {
        // Empty lines from blank paragraphs place nothing but still advance y, so blank lines keep
        // their room.
        if (!line.isEmpty()) {
            PlacedElement placed;
            placed.box = QRectF(box.left(), y, box.width(), lineHeight);
            placed.text = line;
            placed.style = element.style;
            placed.alignment = element.alignment;
            placed.hasPageCount = pageCount && line.contains(PlacedElement::pageCountPlaceholder());
            out->append(std::move(placed));
        }
        y += lineHeight;
    }
    *bottom = y;
}

namespace {

// Advances of texts in the pixels of the measuring device.
class Advances
{
public:
    // Measuring on the measuring device gives advances in its pixels, MeasuringDpi per inch.
    explicit Advances(const QFont &font)
        : m_metrics(font, const_cast<QPaintDevice *>(&ReportFont::measuringDevice()))
    {
    }
    qreal of(QStringView text) const
    {
        // Only single code units are cached, since breaking a long word measures one character at
        // a time. Longer texts, surrogate pairs included, are measured afresh on each call.
        if (text.size() != 1)
            return m_metrics.horizontalAdvance(text.toString());
        const auto known = m_characters.constFind(text.at(0).unicode());
        if (known != m_characters.cend())
            return *known;
        const qreal advance = m_metrics.horizontalAdvance(text.at(0));
        m_characters.insert(text.at(0).unicode(), advance);
        return advance;
    }

private:
    QFontMetricsF m_metrics;
    mutable QHash<char16_t, qreal> m_characters;
};

// The length of the character (one or two code units) at `at`.
qsizetype characterLength(const QString &text, qsizetype at)
{
    // A surrogate pair counts as one character, so a word is never split between its halves.
    return at + 1 < text.size() && text.at(at).isHighSurrogate() && text.at(at + 1).isLowSurrogate() ? 2 : 1;
}

// Greedy wrapping of one paragraph over the break opportunities of its text.
void wrapParagraph(const QString &paragraph, const Advances &advances, qreal width, QStringList *lines)
{
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, paragraph);
    QString line;
    qreal used = 0; // the advance of `line`, its trailing blanks included
    const auto emit = [&] {
        // Lines are trimmed, so a line never starts or ends with the blanks at which it broke.
        lines->append(line.trimmed());
        line.clear();
        used = 0;
    };
    qsizetype from = 0;
    while (from < paragraph.size()) {
        breaks.setPosition(from);
        // If the finder makes no progress, the piece runs to the paragraph's end, so the loop
        // always advances.
        qsizetype to = breaks.toNextBoundary();
        if (to <= from)
            to = paragraph.size();
        const QStringView piece = QStringView(paragraph).mid(from, to - from);
        // Trailing blanks are split off: only the word's own width decides whether it fits. For
        // example, with a width of 1000 pixels, 800 used and a 300-pixel word, the line is emitted
        // and the word starts the next one.
        qsizetype blanks = 0;
        while (blanks < piece.size() && piece.at(piece.size() - 1 - blanks).isSpace())
            ++blanks;
        const QStringView word = piece.first(piece.size() - blanks);
        const qreal wordWidth = advances.of(word);
        // The check that the line is not empty keeps the first word of a line from producing an
        // empty line.
        if (used + wordWidth > width && !line.isEmpty())
            emit();
        // A piece of blanks alone has an empty word and always goes onto the current line.
        if (wordWidth <= width || word.isEmpty()) {
            line += piece;
            used += wordWidth + advances.of(piece.last(blanks));
        } else {
            // A word wider than a line on its own: broken where the line is full.
            for (qsizetype at = 0; at < word.size();) {
                // The character length is taken in the paragraph, at the word's start plus `at`.
                const qsizetype length = characterLength(paragraph, from + at);
                const QStringView character = word.mid(at, length);
                const qreal characterWidth = advances.of(character);
                if (used + characterWidth > width && !line.isEmpty())
                    emit();
                line += character;
                used += characterWidth;
                at += length;
            }
            // The trailing blanks follow the last character of the broken word on the current
            // line.
            line += piece.last(blanks);
            used += advances.of(piece.last(blanks));
        }
        from = to;
    }
    // Whatever remains after the last piece becomes the final line.
    if (!line.isEmpty())
        emit();
}

} // namespace

QStringList ElementPlacement::wrap(const QString &text, const QFont &font, qreal width)
{
    QString normalised = text;
    // CR LF and lone CR both become LF before the text is split into paragraphs.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (normalised.isEmpty())
        return {};
    const Advances advances(font);
    // Inches become measuring pixels; for example, 2.5 inches is 3000.
    const qreal pixels = width * ReportFont::MeasuringDpi;
    // A box narrower than every character has room for none of them.
    qreal narrowest = -1;
    // The scan stops at the first visible character that fits, so `narrowest` ends above `pixels`
    // only when no character fits. A text of blanks alone leaves it at -1 and goes on to wrapping.
    for (qsizetype at = 0; at < normalised.size();) {
        const qsizetype length = characterLength(normalised, at);
        if (normalised.at(at) != u'\n' && !normalised.at(at).isSpace()) {
            const qreal advance = advances.of(QStringView(normalised).mid(at, length));
            if (narrowest < 0 || advance < narrowest)
                narrowest = advance;
            if (narrowest <= pixels)
                break;
        }
        at += length;
    }
    if (narrowest > pixels)
        return {};
    QStringList lines;
    for (const QString &paragraph : normalised.split(u'\n')) {
        // A paragraph that is empty or holds only blanks gives one empty line.
        if (paragraph.trimmed().isEmpty())
            lines.append(QString());
        else
            wrapParagraph(paragraph, advances, pixels, &lines);
    }
    return lines;
}
