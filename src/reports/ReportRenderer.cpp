/*
 * Paints one laid-out page with a QPainter. Element boxes are in inches and are scaled by the
 * device's dots per inch. Pictures fill their boxes, empty texts are skipped, and each other text
 * is drawn with its style's font and pen. The painter's state is saved and restored around the
 * whole page.
 */
#include "reports/ReportRenderer.h"

#include "reports/ReportFont.h"

#include <QPainter>

namespace ReportRenderer {

void drawPage(QPainter &painter, const LaidOutPage &page, qreal dpiX, qreal dpiY)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const ReportTextStyle *current = nullptr;
    for (const PlacedElement &e : page.elements) {
        const QRectF rect(e.box.left() * dpiX, e.box.top() * dpiY, e.box.width() * dpiX, e.box.height() * dpiY);
        if (e.isPicture()) {
            painter.drawImage(rect, e.picture);
            continue;
        }
        if (e.text.isEmpty())
            continue;
        // The font and pen are set again only when a text's style differs from the last one set,
        // so a run of texts in one style shares them.
        if (!current || !(*current == e.style)) {
            painter.setFont(ReportFont::font(e.style));
            painter.setPen(e.style.color);
            current = &e.style;
        }
        const int flags = int(e.alignment) | Qt::AlignTop | Qt::TextDontClip |
                          (e.wordWrap ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine));
        painter.drawText(rect, flags, e.text);
    }
    painter.restore();
}

} // namespace ReportRenderer
