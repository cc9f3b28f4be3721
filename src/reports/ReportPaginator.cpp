/*
 * Lays out a report's pages on demand. nextPage() runs step() until a page is queued; each step
 * reads one row ahead into m_next, so processRow() can tell whether the current row closes its
 * group. processRow() updates the counts and sums, then hands the group header, detail, child and
 * group footer bands to placeBand(). placeBand() opens pages through startPage(), breaks to a new
 * page when a band does not fit, and finishPage() adds the footer and queues the page in m_ready.
 * After the last row, the summary is placed and the last page is closed.
 */
#include "reports/ReportPaginator.h"

#include "common/PictureHelpers.h"
#include "items/MoneyText.h"
#include "reports/ReportFont.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

// Money values pass through. Anything else is parsed from its text and becomes a default Money
// when the text does not parse.
Money toMoney(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    return Money::fromText(value.toString()).value_or(Money());
}

// Two decimals in the locale's currency format, exact however large the amount.
QString currencyText(Money amount, const QLocale &locale)
{
    return MoneyText::format(amount.roundedToCents(), locale);
}

bool toBool(const QVariant &value)
{
    // Text is trimmed and lower-cased before comparing: " Yes " is true, while "no", "Y" or any
    // other text is false. Non-text values use QVariant::toBool.
    if (value.metaType().id() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        return text == u"true" || text == u"yes" || text == u"1";
    }
    return value.toBool();
}

// "{Column}" in a pattern becomes the text of that column of the row.
QString fillColumns(QString pattern, const ReportRow &row)
{
    // \w+ admits only letters, digits and underscores, so "{Order No}" does not match and is left
    // as written.
    static const QRegularExpression field(QStringLiteral("\\{(\\w+)\\}"));
    if (!pattern.contains(u'{'))
        return pattern;
    QString result;
    qsizetype at = 0;
    // Text between matches is copied as is. With Name = "Ann", "Dear {Name}," becomes "Dear Ann,".
    for (const QRegularExpressionMatch &m : field.globalMatch(pattern)) {
        result += pattern.mid(at, m.capturedStart() - at) + row.text(m.captured(1));
        at = m.capturedEnd();
    }
    return result + pattern.mid(at);
}

} // namespace

ReportPaginator::ReportPaginator(ReportDefinition definition, std::unique_ptr<ReportRowSource> rows)
    : ReportPaginator(std::move(definition), std::move(rows), Options())
{
}

ReportPaginator::ReportPaginator(ReportDefinition definition, std::unique_ptr<ReportRowSource> rows, Options options)
    : m_definition(std::move(definition))
    , m_rows(std::move(rows))
    , m_options(std::move(options))
{
    // Copies the band list now, so the band pointers taken below point into storage that only this
    // paginator holds.
    m_definition.bands.detach();
    using K = ReportBand::Kind;
    m_pageHeader = m_definition.band(K::PageHeader);
    m_pageFooter = m_definition.band(K::PageFooter);
    m_detail = m_definition.band(K::Detail);
    m_child = m_definition.band(K::DetailChild);
    m_summary = m_definition.band(K::Summary);
    // Without a group column the group bands stay null, and placeBand() skips them.
    if (!m_definition.groupColumn.isEmpty()) {
        m_groupHeader = m_definition.band(K::GroupHeader);
        m_groupFooter = m_definition.band(K::GroupFooter);
    }
    // Only const access from here on: the band pointers above must not be detached from.
    for (const ReportBand &band : std::as_const(m_definition.bands))
        for (const ReportElement &e : band.elements)
            if (e.kind == ReportElement::Kind::Sum && !m_sumColumns.contains(e.column))
                m_sumColumns.append(e.column);
    // One slot per distinct Sum column, in the order the columns were first met.
    m_groupSums.resize(m_sumColumns.size());
    m_reportSums.resize(m_sumColumns.size());
}

ReportPaginator::~ReportPaginator() = default;

std::optional<LaidOutPage> ReportPaginator::nextPage()
{
    // A step can queue no page (the row fitted on the open page) or several (a band ran over
    // pages), so steps repeat until a page is ready or the rows are done.
    while (m_ready.empty() && !m_finished)
        step();
    if (m_ready.empty())
        return std::nullopt;
    LaidOutPage page = std::move(m_ready.front());
    m_ready.pop_front();
    return page;
}

void ReportPaginator::step()
{
    if (!m_started) {
        m_started = true;
        // The first step reads the first row ahead. With no row source there are no rows, and the
        // report goes straight to its summary.
        m_hasNext = m_rows && m_rows->next(&m_next);
    }
    if (m_hasNext) {
        // The row is copied before m_next is overwritten by the read-ahead. processRow() then
        // compares its group key with the following row.
        const ReportRow row = m_next;
        m_hasNext = m_rows->next(&m_next);
        processRow(row);
        return;
    }
    // The rows have ended, either normally or on a read error. The error is kept for error(), and
    // the pages laid out so far still finish.
    if (m_rows && !m_rows->error().isEmpty())
        m_error = m_rows->error();
    placeBand(m_summary, ReportRow());
    // With no page open, one is started here, so even a report without rows or bands yields one
    // page with its header and footer.
    if (!m_pageOpen)
        startPage();
    finishPage();
    m_finished = true;
}

QString ReportPaginator::groupKey(const ReportRow &row) const
{
    // Exact text comparison: "Books" and "books" make different groups.
    return row.text(m_definition.groupColumn);
}

void ReportPaginator::resetGroup()
{
    m_groupCount = 0;
    m_groupSums.fill(Money());
}

void ReportPaginator::processRow(const ReportRow &row)
{
    const bool grouped = !m_definition.groupColumn.isEmpty();
    // The group header is placed before this row is counted, so in it a group Count shows 0 and a
    // report Count shows the rows before the group.
    if (grouped && !m_inGroup) {
        m_inGroup = true;
        resetGroup();
        placeBand(m_groupHeader, row);
    }
    // Counted before the detail band is placed, so a Count in the detail band of the third row
    // shows 3.
    ++m_groupCount;
    ++m_reportCount;
    for (int i = 0; i < m_sumColumns.size(); ++i) {
        const Money amount = toMoney(row.value(m_sumColumns.at(i)));
        m_groupSums[i] += amount;
        m_reportSums[i] += amount;
    }
    placeBand(m_detail, row);
    placeBand(m_child, row);
    // A group ends when there is no next row or the next key differs; its footer sees totals that
    // include this row. Keys A, B, A therefore make three groups.
    if (grouped && (!m_hasNext || groupKey(m_next) != groupKey(row))) {
        placeBand(m_groupFooter, row);
        resetGroup();
        m_inGroup = false;
    }
}

qreal ReportPaginator::bodyBottom() const
{
    const qreal footer = m_pageFooter ? m_pageFooter->height : 0;
    // On an 11 in page with a 0.5 in bottom margin and a 0.75 in footer, the body ends at 9.75 in.
    return m_definition.page.pageSize().height() - m_definition.page.margins.bottom() - footer;
}

void ReportPaginator::startPage()
{
    m_page = LaidOutPage();
    // Pages are numbered from 1 in the order they are started.
    m_page.number = ++m_pageCount;
    m_pageOpen = true;
    m_pageHasBody = false;
    m_y = m_definition.page.margins.top();
    if (m_pageHeader && m_pageHeader->printed) {
        QList<PlacedElement> placed;
        qreal height = m_pageHeader->height;
        addElements(*m_pageHeader, ReportRow(), &placed, &height);
        for (PlacedElement &e : placed) {
            e.box.translate(m_definition.page.margins.left(), m_y);
            m_page.elements.append(std::move(e));
        }
        // The body starts below the header's declared height, even if its elements reach further
        // down.
        m_y += m_pageHeader->height;
    }
}

void ReportPaginator::finishPage()
{
    // Returns at once when no page is open, so a second call adds no empty page.
    if (!m_pageOpen)
        return;
    if (m_pageFooter && m_pageFooter->printed) {
        QList<PlacedElement> placed;
        qreal height = m_pageFooter->height;
        addElements(*m_pageFooter, ReportRow(), &placed, &height);
        for (PlacedElement &e : placed) {
            // The footer's top sits at bodyBottom(), just above the bottom margin.
            e.box.translate(m_definition.page.margins.left(), bodyBottom());
            m_page.elements.append(std::move(e));
        }
    }
    m_ready.push_back(std::move(m_page));
    m_page = LaidOutPage();
    m_pageOpen = false;
}

void ReportPaginator::placeBand(const ReportBand *band, const ReportRow &row)
{
    // A missing band does nothing at all, including its newPageAfter.
    if (!band)
        return;
    if (band->printed) {
        // A break asked for by an earlier band takes effect only when a printed band arrives, so a
        // break after the last band leaves no blank page.
        if (m_breakPending) {
            finishPage();
            m_breakPending = false;
        }
        if (!m_pageOpen)
            startPage();
        QList<PlacedElement> placed;
        qreal height = band->height;
        addElements(*band, row, &placed, &height);
        // A band that does not fit goes to the next page, unless it would not fit there either.
        const qreal freshTop =
            m_definition.page.margins.top() + (m_pageHeader && m_pageHeader->printed ? m_pageHeader->height : 0);
        // The band moves on only if the page already has body content and the band fits on a fresh
        // page; otherwise it starts here and spills over. Example: body bottom 9.75, m_y 9.0, band
        // 1.0 gives 10.0 > 9.75, so the band moves to a new page. The 1e-9 absorbs rounding.
        if (m_y + height > bodyBottom() + 1e-9 && m_pageHasBody && freshTop + height <= bodyBottom() + 1e-9) {
            finishPage();
            startPage();
        }
        // Elements in the order they go down the band; what does not fit goes on to the next pages.
        std::stable_sort(placed.begin(), placed.end(),
                         [](const PlacedElement &a, const PlacedElement &b) { return a.box.top() < b.box.top(); });
        qreal bandTop = m_y;
        qreal offset = 0;
        const qreal left = m_definition.page.margins.left();
        for (PlacedElement &e : placed) {
            // An element that runs past the body starts a new page, unless it already sits at the
            // top of this continuation. The continuation is then shifted up by the element's top.
            // Example: memo lines at 0, 0.17, …, 2.0; the line at 2.0 lands at m_y on the next
            // page, and later lines keep their spacing.
            if (bandTop + e.box.bottom() - offset > bodyBottom() + 1e-9 && e.box.top() - offset > 1e-9) {
                finishPage();
                startPage();
                bandTop = m_y;
                offset = e.box.top();
            }
            e.box.translate(left, bandTop - offset);
            m_page.elements.append(std::move(e));
        }
        // The band's height may have grown with a memo. On a continuation page, only the part
        // below the offset is counted.
        m_y = bandTop + height - offset;
        m_pageHasBody = true;
    }
    // Bands that do not print still ask for their break. Nothing is recorded before any page has
    // been started.
    if (band->newPageAfter && (m_pageOpen || m_pageCount > 0))
        m_breakPending = true;
}

void ReportPaginator::addElements(const ReportBand &band, const ReportRow &row, QList<PlacedElement> *out,
                                  qreal *height) const
{
    const qreal width = m_definition.page.contentWidth();
    for (const ReportElement &element : band.elements) {
        QRectF box = element.box;
        // A zero width reaches the right edge, and is at least 0.01 in: with a 7.5 in content
        // width and left 2, the width is 5.5.
        if (box.width() <= 0)
            box.setWidth(std::max<qreal>(width - box.left(), 0.01));
        if (box.height() <= 0)
            box.setHeight(ReportFont::lineHeight(element.style));
        if (element.kind == ReportElement::Kind::Picture) {
            addPicture(element, box, row, out);
            continue;
        }
        if (element.kind == ReportElement::Kind::Memo) {
            qreal bottom = 0;
            addMemo(element, box, row, out, &bottom);
            *height = std::max(*height, bottom);
            continue;
        }
        PlacedElement placed;
        placed.box = box;
        placed.text = valueText(element, row);
        placed.style = element.style;
        placed.alignment = element.alignment;
        placed.wordWrap = element.wordWrap;
        out->append(std::move(placed));
    }
}

QString ReportPaginator::valueText(const ReportElement &element, const ReportRow &row) const
{
    using K = ReportElement::Kind;
    QString value;
    switch (element.kind) {
    case K::Text:
        // Plain text ignores patterns and columns.
        return element.text;
    case K::Field:
    case K::Memo:
        value = row.text(element.column);
        if (!element.column2.isEmpty())
            value += u' ' + row.text(element.column2);
        break;
    case K::MoneyField:
        value = currencyText(toMoney(row.value(element.column)), m_options.locale);
        break;
    case K::YesNoField:
        value = toBool(row.value(element.column)) ? QStringLiteral("Yes") : QStringLiteral("No");
        break;
    case K::Count:
        value = QString::number(element.scope == ReportElement::Scope::Group ? m_groupCount : m_reportCount);
        break;
    case K::Sum: {
        const auto &sums = element.scope == ReportElement::Scope::Group ? m_groupSums : m_reportSums;
        // Every Sum column was collected in the constructor, so the lookup finds its slot.
        value = currencyText(sums.value(m_sumColumns.indexOf(element.column)), m_options.locale);
        break;
    }
    case K::PrintDate:
        value = m_options.locale.toString(m_options.printDate, QLocale::ShortFormat);
        break;
    case K::PageNumber:
        // The page being built. startPage() numbers it before the header is laid out, so headers
        // and footers show their own page's number.
        value = QString::number(m_page.number);
        break;
    case K::Picture:
        return {};
    }
    // Columns are filled before "%1" is replaced. For a Sum with pattern "Total: %1", the result
    // is "Total: " followed by the formatted amount.
    if (element.text.isEmpty())
        return value;
    QString pattern = fillColumns(element.text, row);
    return pattern.replace(QStringLiteral("%1"), value);
}

void ReportPaginator::addPicture(const ReportElement &element, const QRectF &box, const ReportRow &row,
                                 QList<PlacedElement> *out) const
{
    const QString path = row.text(element.column);
    if (path.isEmpty())
        return;
    const PictureResult loaded = LoadPictureBitmap(path);
    if (!loaded.ok())
        return; // an unreadable picture leaves its box empty; the report goes on
    // The box in inches times pictureDpi: a 2 in wide box at 96 dpi is 192 pixels.
    const QSize pixels(qRound(box.width() * m_options.pictureDpi), qRound(box.height() * m_options.pictureDpi));
    PlacedElement placed;
    placed.box = box;
    placed.kind = PlacedElement::Kind::Picture;
    placed.picture = FitPictureToImage(loaded.image, pixels, Qt::white);
    placed.pictureRect = FitPictureRect(loaded.image.size(), pixels);
    // A picture that cannot be fitted is left out, like an unreadable one.
    if (placed.picture.isNull())
        return;
    out->append(std::move(placed));
}

void ReportPaginator::addMemo(const ReportElement &element, const QRectF &box, const ReportRow &row,
                              QList<PlacedElement> *out, qreal *bottom) const
{
    const QString text = valueText(element, row);
    const QFont font = ReportFont::font(element.style);
    // Measuring is done in device pixels at MeasuringDpi; line heights are divided by it to get
    // back to inches.
    const qreal dpi = ReportFont::MeasuringDpi;
    QPaintDevice *device = const_cast<QPaintDevice *>(&ReportFont::measuringDevice());
    const qreal lineHeight = QFontMetricsF(font, device).lineSpacing() / dpi;
    qreal y = box.top();
    QString normalised = text;
    // CRLF and lone CR become LF first, so "a\r\nb" splits into two paragraphs, not three.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Empty text gives no lines, and `bottom` stays at the box's top.
    const QStringList paragraphs = normalised.isEmpty() ? QStringList() : normalised.split(u'\n');
    for (const QString &paragraph : paragraphs) {
        QStringList lines;
        if (paragraph.isEmpty()) {
            // A blank paragraph still takes one line of height, though nothing is placed for it.
            lines.append(QString());
        } else {
            QTextLayout layout(paragraph, font, device);
            QTextOption option;
            // Breaks at word boundaries, or inside a word wider than the box.
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(box.width() * dpi);
                // Lines are trimmed, so the space at a break does not shift right- or
                // centre-aligned text.
                lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
            }
            layout.endLayout();
        }
        for (const QString &line : lines) {
            PlacedElement placed;
            placed.box = QRectF(box.left(), y, box.width(), lineHeight);
            placed.text = line;
            placed.style = element.style;
            placed.alignment = element.alignment;
            if (!line.isEmpty())
                out->append(std::move(placed));
            y += lineHeight;
        }
    }
    *bottom = y;
}
