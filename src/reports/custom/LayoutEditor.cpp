// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/custom/LayoutEditor.h"

#include "reports/custom/LayoutColumns.h"
#include "reports/layout/ReportDefinitionJson.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace {

// These are the two keys of the clipboard JSON: the type tag that paste checks, and the carrier
// report the elements travel in.
const QString TypeKey = QStringLiteral("type");
const QString ElementsKey = QStringLiteral("elements");

// One line of text in the element's font, in inches.
qreal lineHeight(const ReportElement &e)
{
    // Points become inches at 72 per inch, times 1.25; a 10-point font gives 10 / 72 × 1.25 ≈
    // 0.174 inch.
    return e.style.pointSize / 72.0 * 1.25;
}

} // namespace

QString LayoutEditor::clipboardType()
{
    // paste accepts only JSON whose type entry equals this string, so other JSON on the clipboard
    // is refused.
    return QStringLiteral("application/x-curiodex-report-elements");
}

LayoutEditor::LayoutEditor(ReportLayout layout)
{
    reset(layout);
}

void LayoutEditor::reset(const ReportLayout &layout)
{
    // The selection and both histories are cleared because their refs and layouts belong to the
    // layout being replaced. The new layout is then marked as saved.
    m_layout = layout;
    m_selection.clear();
    m_undo.clear();
    m_redo.clear();
    markSaved();
}

void LayoutEditor::setGridSize(qreal inches)
{
    // Sizes of 0.001 inch or less are ignored, which keeps snapped() from dividing by zero or by a
    // tiny step.
    if (inches > 0.001)
        m_grid = inches;
}

qreal LayoutEditor::snapped(qreal inches) const
{
    if (!m_snap)
        return inches;
    // Rounds to the nearest multiple of the grid. With a 0.125 grid, 0.3 / 0.125 = 2.4 rounds to
    // 2, giving 0.25.
    return std::round(inches / m_grid) * m_grid;
}

qreal LayoutEditor::bandWidth() const
{
    return m_layout.definition.page.contentWidth();
}

// Gives writable access to any layout, m_layout or the copies change() edits; a ref out of range
// gives null.
ReportElement *LayoutEditor::elementIn(ReportLayout &layout, const ElementRef &ref) const
{
    QList<ReportBand> &bands = layout.definition.bands;
    if (ref.band < 0 || ref.band >= bands.size())
        return nullptr;
    QList<ReportElement> &elements = bands[ref.band].elements;
    if (ref.element < 0 || ref.element >= elements.size())
        return nullptr;
    return &elements[ref.element];
}

const ReportElement *LayoutEditor::element(const ElementRef &ref) const
{
    // The const_cast only lets the shared lookup run; the pointer handed out is const.
    return elementIn(const_cast<ReportLayout &>(m_layout), ref);
}

// An element without a set size is shown at the size it takes when drawn. Its width runs to the
// band's right edge, at least MinimumSize, and its height is one line. For example, left 2 in a
// 7.5-inch band shows 5.5 wide.
QRectF LayoutEditor::shownBox(const ElementRef &ref) const
{
    const ReportElement *e = element(ref);
    if (!e)
        return {};
    QRectF box = e->box;
    if (box.width() <= 0)
        box.setWidth(qMax(MinimumSize, bandWidth() - box.left()));
    if (box.height() <= 0)
        box.setHeight(lineHeight(*e));
    return box;
}

// Without extend, a hit replaces the selection and a miss clears it. With extend, a hit toggles
// the element in or out, and a miss changes nothing.
void LayoutEditor::select(const ElementRef &ref, bool extend)
{
    if (!element(ref)) {
        if (!extend)
            m_selection.clear();
        return;
    }
    if (!extend) {
        m_selection = {ref};
        return;
    }
    if (m_selection.contains(ref))
        m_selection.removeAll(ref);
    else
        m_selection.append(ref);
}

// The selection is cleared even when the band is out of range. The area is normalized so a drag in
// any direction works, and any overlap with a shown box counts.
void LayoutEditor::selectInBand(int band, const QRectF &area, bool extend)
{
    if (!extend)
        m_selection.clear();
    if (band < 0 || band >= m_layout.definition.bands.size())
        return;
    const QRectF normal = area.normalized();
    for (int i = 0; i < m_layout.definition.bands[band].elements.size(); ++i) {
        const ElementRef ref{band, i};
        if (shownBox(ref).intersects(normal) && !m_selection.contains(ref))
            m_selection.append(ref);
    }
}

void LayoutEditor::selectAll()
{
    m_selection.clear();
    for (int b = 0; b < m_layout.definition.bands.size(); ++b)
        for (int i = 0; i < m_layout.definition.bands[b].elements.size(); ++i)
            m_selection.append({b, i});
}

// Elements later in the band lie above earlier ones, as elementAt and bringToFront use that order.
// So only a later element can cover this one, and only when its shown box holds this one's whole
// box.
bool LayoutEditor::isCovered(const ElementRef &ref) const
{
    if (!element(ref))
        return false;
    const QRectF box = shownBox(ref);
    const int count = int(m_layout.definition.bands[ref.band].elements.size());
    for (int i = ref.element + 1; i < count; ++i)
        if (shownBox({ref.band, i}).contains(box))
            return true;
    return false;
}

bool LayoutEditor::isOutsideBand(const ElementRef &ref) const
{
    if (!element(ref))
        return false;
    const QRectF box = shownBox(ref);
    // The slack keeps round-off, such as a sum of grid steps, from flagging a box that ends
    // exactly on the edge.
    const qreal slack = 1e-9;
    return box.bottom() > m_layout.definition.bands[ref.band].height + slack || box.right() > bandWidth() + slack;
}

ElementRef LayoutEditor::elementAt(int band, const QPointF &point) const
{
    if (band < 0 || band >= m_layout.definition.bands.size())
        return {};
    // Searched from the last element, so the topmost one under the point wins; an empty ref means
    // no hit.
    for (int i = int(m_layout.definition.bands[band].elements.size()) - 1; i >= 0; --i)
        if (shownBox({band, i}).contains(point))
            return {band, i};
    return {};
}

// Ordered by band, then by index; deletion walks it backwards so that earlier indices stay valid.
QList<ElementRef> LayoutEditor::sortedSelection() const
{
    QList<ElementRef> refs = m_selection;
    std::sort(refs.begin(), refs.end(), [](const ElementRef &a, const ElementRef &b) {
        return a.band != b.band ? a.band < b.band : a.element < b.element;
    });
    return refs;
}

// Each edit runs on copies of the layout and selection. An edit that leaves the layout equal
// records nothing, and even its selection change is lost. A recorded edit keeps the state before
// it for undo and clears redo.
template <typename Change>
void LayoutEditor::change(const QString &text, Change &&edit)
{
    ReportLayout edited = m_layout;
    QList<ElementRef> selection = m_selection;
    edit(edited, selection);
    if (edited == m_layout)
        return;
    m_undo.append({text, m_layout, m_selection});
    m_redo.clear();
    m_layout = std::move(edited);
    m_selection = selection;
}

ElementRef LayoutEditor::addElement(int band, ReportElement element)
{
    const QList<ElementRef> added = addElements({{band, std::move(element)}});
    return added.isEmpty() ? ElementRef() : added.first();
}

QList<ElementRef> LayoutEditor::addElements(const QList<std::pair<int, ReportElement>> &elements)
{
    // All bands are checked first, so one bad band adds nothing at all.
    for (const auto &[band, element] : elements)
        if (band < 0 || band >= m_layout.definition.bands.size())
            return {};
    QList<ElementRef> added;
    change(QStringLiteral("Add"), [&](ReportLayout &l, QList<ElementRef> &sel) {
        for (auto [band, element] : elements) {
            // A missing width becomes 1 inch, except on a label, which keeps it and so is shown
            // running to the band's edge.
            if (element.box.width() <= 0 && element.kind != ReportElement::Kind::Text)
                element.box.setWidth(1.0);
            element.box.moveTopLeft(
                QPointF(qMax(0.0, snapped(element.box.left())), qMax(0.0, snapped(element.box.top()))));
            // The query is widened to read the element's columns, so a new data element does not
            // print empty.
            includeColumns(l, element);
            QList<ReportElement> &present = l.definition.bands[band].elements;
            // Dropped into a region, it becomes one of the region's children.
            if (const int region = regionAt(present, element); region >= 0) {
                // A child's box is relative to its region's top-left. For example, dropped at
                // (2.5, 1) into a region at (2, 0.5), the child sits at (0.5, 0.5).
                element.box.translate(-present[region].box.topLeft());
                present[region].children.append(element);
                // The region is selected in place of the child, and only once however many
                // children it takes.
                if (!added.contains(ElementRef{band, region}))
                    added.append({band, region});
                continue;
            }
            added.append({band, int(present.size())});
            present.append(element);
        }
        sel = added;
    });
    return added;
}

// A region never goes into another region, and a region with no size holds nothing. Only the
// element's top-left has to lie inside. The last matching region wins, and `skip` keeps an element
// from being its own region.
int LayoutEditor::regionAt(const QList<ReportElement> &elements, const ReportElement &element, int skip)
{
    if (element.kind == ReportElement::Kind::Region)
        return -1;
    for (int i = int(elements.size()) - 1; i >= 0; --i) {
        const ReportElement &r = elements[i];
        if (i != skip && r.kind == ReportElement::Kind::Region && r.box.width() > 0 && r.box.height() > 0 &&
            r.box.contains(element.box.topLeft()))
            return i;
    }
    return -1;
}

void LayoutEditor::moveSelection(const QPointF &delta)
{
    if (m_selection.isEmpty())
        return;
    // The first selected element's new top-left is snapped, and all selected elements move by the
    // same step. For example, with a 0.125 grid, left 1.0 and a drag of 0.06 snaps back to 1.0, so
    // nothing changes.
    const QRectF anchor = shownBox(m_selection.first());
    const QPointF target(snapped(anchor.left() + delta.x()), snapped(anchor.top() + delta.y()));
    const QPointF step = target - anchor.topLeft();
    if (step.isNull())
        return;
    change(QStringLiteral("Move"), [&](ReportLayout &l, QList<ElementRef> &sel) {
        for (const ElementRef &ref : sel) {
            ReportElement *e = elementIn(l, ref);
            e->box.moveTopLeft(QPointF(qMax(0.0, e->box.left() + step.x()), qMax(0.0, e->box.top() + step.y())));
        }
        // Those put down inside a region go into it, last first so that the places stay right.
        QList<ElementRef> order = sel;
        // Highest index first, so taking one element out never shifts one still to be handled.
        std::sort(order.begin(), order.end(), [](const ElementRef &a, const ElementRef &b) {
            return a.band != b.band ? a.band > b.band : a.element > b.element;
        });
        QList<ElementRef> kept;
        QList<std::pair<int, int>> regions; // band, region index after the removals
        for (const ElementRef &ref : order) {
            QList<ReportElement> &present = l.definition.bands[ref.band].elements;
            const int region = regionAt(present, present[ref.element], ref.element);
            // An element stays in the band when no region holds it, or when its region is itself
            // being moved.
            if (region < 0 || sel.contains(ElementRef{ref.band, region})) {
                kept.append(ref);
                continue;
            }
            ReportElement child = present.takeAt(ref.element);
            // takeAt shifted everything after the child down by one, including the region when it
            // lay later in the band.
            const int at = region > ref.element ? region - 1 : region;
            child.box.translate(-present[at].box.topLeft());
            present[at].children.append(child);
            // Refs kept so far, and regions recorded so far, that lay after the removed element
            // shift down by one too.
            for (ElementRef &k : kept)
                if (k.band == ref.band && k.element > ref.element)
                    --k.element;
            for (auto &[band, index] : regions)
                if (band == ref.band && index > ref.element)
                    --index;
            regions.append({ref.band, at});
        }
        sel = kept;
        // The selection ends as the elements left in the band, plus each region that took a child,
        // each listed once.
        for (const auto &[band, index] : regions)
            if (!sel.contains(ElementRef{band, index}))
                sel.append({band, index});
    });
}

// Unlike moveSelection, the step is not snapped and no element goes into a region; only the lower
// bound of 0 applies.
void LayoutEditor::nudgeSelection(const QPointF &delta)
{
    if (m_selection.isEmpty() || delta.isNull())
        return;
    change(QStringLiteral("Move"), [&](ReportLayout &l, QList<ElementRef> &sel) {
        for (const ElementRef &ref : sel) {
            ReportElement *e = elementIn(l, ref);
            e->box.moveTopLeft(QPointF(qMax(0.0, e->box.left() + delta.x()), qMax(0.0, e->box.top() + delta.y())));
        }
    });
}

// The first selected element's top-left lands on the snapped point, and the others keep their
// offsets from it. All are appended to the end of `band` in selection order, and that band may be
// their own.
void LayoutEditor::moveSelectionTo(int band, const QPointF &topLeft)
{
    if (m_selection.isEmpty() || band < 0 || band >= m_layout.definition.bands.size())
        return;
    const QPointF anchor = shownBox(m_selection.first()).topLeft();
    const QPointF target(snapped(topLeft.x()), snapped(topLeft.y()));
    change(QStringLiteral("Move"), [&](ReportLayout &l, QList<ElementRef> &sel) {
        QList<ReportElement> moving;
        for (const ElementRef &ref : sel) {
            ReportElement e = *elementIn(l, ref);
            const QPointF offset = e.box.topLeft() - anchor;
            e.box.moveTopLeft(QPointF(qMax(0.0, target.x() + offset.x()), qMax(0.0, target.y() + offset.y())));
            moving.append(e);
        }
        // Removed by highest index first, and only after every element was copied, so each ref is
        // still valid when used.
        QList<ElementRef> doomed = sel;
        std::sort(doomed.begin(), doomed.end(), [](const ElementRef &a, const ElementRef &b) {
            return a.band != b.band ? a.band > b.band : a.element > b.element;
        });
        for (const ElementRef &ref : doomed)
            l.definition.bands[ref.band].elements.removeAt(ref.element);
        sel.clear();
        for (const ReportElement &e : moving) {
            sel.append({band, int(l.definition.bands[band].elements.size())});
            l.definition.bands[band].elements.append(e);
        }
    });
}

// Works on the shown box, so an element without a set size gets a fixed one once resized. Each
// moved edge snaps and stops MinimumSize short of the opposite edge, and left and top stay at 0 or
// more.
void LayoutEditor::resize(const ElementRef &ref, int handles, const QPointF &delta)
{
    if (!element(ref) || handles == 0)
        return;
    QRectF box = shownBox(ref);
    if (handles & HandleLeft)
        box.setLeft(qBound(0.0, snapped(box.left() + delta.x()), box.right() - MinimumSize));
    if (handles & HandleRight)
        box.setRight(qMax(box.left() + MinimumSize, snapped(box.right() + delta.x())));
    if (handles & HandleTop)
        box.setTop(qBound(0.0, snapped(box.top() + delta.y()), box.bottom() - MinimumSize));
    if (handles & HandleBottom)
        box.setBottom(qMax(box.top() + MinimumSize, snapped(box.bottom() + delta.y())));
    change(QStringLiteral("Resize"), [&](ReportLayout &l, QList<ElementRef> &) { elementIn(l, ref)->box = box; });
}

void LayoutEditor::align(Align how)
{
    if (m_selection.size() < 2)
        return;
    // The first selected element is the anchor and stays put. Only the others' top-left is written
    // back, so their unset sizes stay unset.
    const QRectF anchor = shownBox(m_selection.first());
    change(QStringLiteral("Align"), [&](ReportLayout &l, QList<ElementRef> &sel) {
        for (const ElementRef &ref : sel.mid(1)) {
            QRectF box = shownBox(ref);
            switch (how) {
            case Align::Left: box.moveLeft(anchor.left()); break;
            case Align::Right: box.moveRight(anchor.right()); break;
            case Align::Top: box.moveTop(anchor.top()); break;
            case Align::Bottom: box.moveBottom(anchor.bottom()); break;
            // For example, an anchor spanning 1 to 3 and a box 1 wide give the box a left of 2 −
            // 0.5 = 1.5.
            case Align::HorizontalCentre: box.moveLeft(anchor.center().x() - box.width() / 2); break;
            case Align::VerticalCentre: box.moveTop(anchor.center().y() - box.height() / 2); break;
            }
            ReportElement *e = elementIn(l, ref);
            e->box.moveTopLeft(QPointF(qMax(0.0, box.left()), qMax(0.0, box.top())));
        }
    });
}

void LayoutEditor::sameWidth()
{
    if (m_selection.size() < 2)
        return;
    // Taken from the anchor's shown box, so an anchor without a set width passes on the width it
    // shows.
    const qreal width = shownBox(m_selection.first()).width();
    change(QStringLiteral("Same Width"), [&](ReportLayout &l, QList<ElementRef> &sel) {
        for (const ElementRef &ref : sel.mid(1))
            elementIn(l, ref)->box.setWidth(width);
    });
}

void LayoutEditor::sameHeight()
{
    if (m_selection.size() < 2)
        return;
    const qreal height = shownBox(m_selection.first()).height();
    change(QStringLiteral("Same Height"), [&](ReportLayout &l, QList<ElementRef> &sel) {
        for (const ElementRef &ref : sel.mid(1))
            elementIn(l, ref)->box.setHeight(height);
    });
}

// The first and last elements keep their places, and those between are spaced evenly. For example,
// three boxes 1 wide at 0, 1.5 and 4 span 5 with sizes of 3, so the gap is (5 − 3) / 2 = 1 and
// they land at 0, 2 and 4.
void LayoutEditor::distribute(Distribute how)
{
    if (m_selection.size() < 3)
        return;
    const bool across = how == Distribute::Horizontally;
    QList<ElementRef> order = m_selection;
    std::sort(order.begin(), order.end(), [&](const ElementRef &a, const ElementRef &b) {
        return across ? shownBox(a).left() < shownBox(b).left() : shownBox(a).top() < shownBox(b).top();
    });
    const QRectF first = shownBox(order.first());
    const QRectF last = shownBox(order.last());
    qreal sizes = 0;
    for (const ElementRef &ref : order)
        sizes += across ? shownBox(ref).width() : shownBox(ref).height();
    const qreal span = across ? last.right() - first.left() : last.bottom() - first.top();
    // The gap turns negative when the boxes overlap more than they span; positions are still
    // stepped by it, kept at 0 or more.
    const qreal gap = (span - sizes) / (order.size() - 1);
    change(QStringLiteral("Distribute"), [&](ReportLayout &l, QList<ElementRef> &) {
        qreal at = across ? first.left() : first.top();
        for (const ElementRef &ref : order) {
            const QRectF box = shownBox(ref);
            ReportElement *e = elementIn(l, ref);
            if (across)
                e->box.moveLeft(qMax(0.0, at));
            else
                e->box.moveTop(qMax(0.0, at));
            at += (across ? box.width() : box.height()) + gap;
        }
    });
}

// In each band the selected elements move to the end, above the rest, in their present order, and
// the selection follows them to their new indices.
void LayoutEditor::bringToFront()
{
    change(QStringLiteral("Bring to Front"), [&](ReportLayout &l, QList<ElementRef> &sel) {
        QList<ElementRef> moved;
        for (int b = 0; b < l.definition.bands.size(); ++b) {
            QList<ReportElement> &elements = l.definition.bands[b].elements;
            QList<ReportElement> front;
            // Taken from the back so that indices stay valid; prepend puts them back in their
            // original order.
            for (int i = int(elements.size()) - 1; i >= 0; --i)
                if (sel.contains(ElementRef{b, i}))
                    front.prepend(elements.takeAt(i));
            for (const ReportElement &e : front) {
                moved.append({b, int(elements.size())});
                elements.append(e);
            }
        }
        sel = moved;
    });
}

// Works like bringToFront, but the selected elements are inserted at the start of their band.
void LayoutEditor::sendToBack()
{
    change(QStringLiteral("Send to Back"), [&](ReportLayout &l, QList<ElementRef> &sel) {
        QList<ElementRef> moved;
        for (int b = 0; b < l.definition.bands.size(); ++b) {
            QList<ReportElement> &elements = l.definition.bands[b].elements;
            QList<ReportElement> back;
            for (int i = int(elements.size()) - 1; i >= 0; --i)
                if (sel.contains(ElementRef{b, i}))
                    back.prepend(elements.takeAt(i));
            for (int i = 0; i < back.size(); ++i) {
                elements.insert(i, back[i]);
                moved.append({b, i});
            }
        }
        sel = moved;
    });
}

void LayoutEditor::includeColumns(ReportLayout &layout, const ReportElement &element)
{
    for (const QString &column : LayoutColumns::ofElement(element))
        layout.query.includeColumn(column);
}

// Elements go highest index first so earlier refs stay valid, and the given columns leave the
// query in the same undo step.
void LayoutEditor::deleteSelection(const QStringList &dropColumns)
{
    if (m_selection.isEmpty())
        return;
    change(QStringLiteral("Delete"), [&](ReportLayout &l, QList<ElementRef> &sel) {
        QList<ElementRef> doomed = sortedSelection();
        std::reverse(doomed.begin(), doomed.end());
        for (const ElementRef &ref : doomed)
            l.definition.bands[ref.band].elements.removeAt(ref.element);
        for (const QString &column : dropColumns)
            l.query.excludeColumn(column);
        sel.clear();
    });
}

// Finds the query columns that deleting the selection would leave unused. These are columns the
// selected elements read which the rest of the layout, groups included, no longer needs and which
// the query lists. The result is empty for a query that uses advanced SQL.
QStringList LayoutEditor::columnsOnlySelectionUses() const
{
    if (m_selection.isEmpty() || m_layout.query.usesAdvancedSql())
        return {};
    ReportDefinition rest = m_layout.definition;
    QList<ElementRef> doomed = sortedSelection();
    std::reverse(doomed.begin(), doomed.end());
    QStringList used;
    for (const ElementRef &ref : doomed) {
        // Each element's columns are gathered from the copy before it is removed, highest index
        // first, so later refs stay right.
        used.append(LayoutColumns::ofElement(rest.bands[ref.band].elements.at(ref.element)));
        rest.bands[ref.band].elements.removeAt(ref.element);
    }
    const QStringList still = LayoutColumns::ofDefinition(rest);
    QStringList unused;
    for (const QString &column : std::as_const(used))
        if (!still.contains(column, Qt::CaseInsensitive) && !unused.contains(column, Qt::CaseInsensitive) &&
            m_layout.query.columns().contains(column, Qt::CaseInsensitive))
            unused.append(column);
    return unused;
}

// Elements are copied in selection order, and a ref that no longer finds an element is skipped.
QByteArray LayoutEditor::copySelection() const
{
    if (m_selection.isEmpty())
        return {};
    // The elements travel as the one band of a report of their own, so any report can take them.
    ReportDefinition carrier;
    ReportBand band;
    for (const ElementRef &ref : m_selection)
        if (const ReportElement *e = element(ref))
            band.elements.append(*e);
    carrier.bands.append(band);
    const QJsonObject document{{TypeKey, clipboardType()}, {ElementsKey, ReportDefinitionJson::toJson(carrier)}};
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

// Removes the selection through deleteSelection with its default columns; it makes no clipboard
// bytes itself.
void LayoutEditor::cutSelection()
{
    deleteSelection();
}

void LayoutEditor::fitInto(int band, QList<ReportElement> &elements) const
{
    if (elements.isEmpty())
        return;
    QRectF bounds;
    for (const ReportElement &e : std::as_const(elements)) {
        QRectF box = e.box;
        box.setWidth(qMax(box.width(), MinimumSize));
        box.setHeight(box.height() > 0 ? box.height() : lineHeight(e));
        bounds = bounds.isNull() ? box : bounds.united(box);
    }
    const qreal height = m_layout.definition.bands[band].height;
    const qreal dx = qMax(-bounds.left(), qMin(0.0, bandWidth() - bounds.right()));
    const qreal dy = qMax(-bounds.top(), qMin(0.0, height - bounds.bottom()));
    for (ReportElement &e : elements)
        e.box.translate(dx, dy);
}

bool LayoutEditor::paste(int band, const QByteArray &bytes, std::optional<QPointF> at)
{
    if (band < 0 || band >= m_layout.definition.bands.size())
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    // Anything other than this editor's element JSON is refused, and the layout is left unchanged.
    if (!document.isObject() || document.object().value(TypeKey).toString() != clipboardType())
        return false;
    ReportDefinition carrier;
    QString error;
    if (!ReportDefinitionJson::fromJson(document.object().value(ElementsKey).toObject(), &carrier, &error) ||
        carrier.bands.isEmpty() || carrier.bands.first().elements.isEmpty())
        return false;
    QList<ReportElement> pasted = carrier.bands.first().elements;
    if (at) {
        // With a point, the first pasted element lands on the snapped point and the others keep
        // their offsets from it.
        const QPointF shift = QPointF(snapped(at->x()), snapped(at->y())) - pasted.first().box.topLeft();
        for (ReportElement &e : pasted)
            e.box.translate(shift);
    } else {
        // Where the same box is taken already, the pasted ones go a grid step down and right.
        const QList<ReportElement> &present = m_layout.definition.bands[band].elements;
        // Only the first element's box is compared, and it must match exactly. The block then
        // shifts by one grid step each way, for example 0.125 with that grid.
        const bool taken = std::any_of(present.begin(), present.end(),
                                       [&](const ReportElement &e) { return e.box == pasted.first().box; });
        if (taken)
            for (ReportElement &e : pasted)
                e.box.translate(m_grid, m_grid);
    }
    // Fitting comes after placing, so an offset paste near an edge is pulled back inside the band.
    fitInto(band, pasted);
    change(QStringLiteral("Paste"), [&](ReportLayout &l, QList<ElementRef> &sel) {
        sel.clear();
        for (const ReportElement &e : pasted) {
            // Pasted elements go to the band's end and become the selection. They widen the query
            // as added ones do, but they never go into a region.
            sel.append({band, int(l.definition.bands[band].elements.size())});
            includeColumns(l, e);
            l.definition.bands[band].elements.append(e);
        }
    });
    return true;
}

void LayoutEditor::replaceElement(const ElementRef &ref, const ReportElement &replacement)
{
    if (!element(ref))
        return;
    change(QStringLiteral("Change"), [&](ReportLayout &l, QList<ElementRef> &) {
        // The query is widened before the swap so that a new column is read; columns the old
        // element used stay in the query.
        includeColumns(l, replacement);
        *elementIn(l, ref) = replacement;
    });
}

void LayoutEditor::replaceElements(const QList<std::pair<ElementRef, ReportElement>> &elements)
{
    // Every ref is checked first, so one stale ref cancels the whole batch.
    for (const auto &[ref, e] : elements)
        if (!element(ref))
            return;
    change(QStringLiteral("Change"), [&](ReportLayout &l, QList<ElementRef> &) {
        for (const auto &[ref, e] : elements) {
            includeColumns(l, e);
            *elementIn(l, ref) = e;
        }
    });
}

void LayoutEditor::replaceBand(int band, const ReportBand &newBand)
{
    if (band < 0 || band >= m_layout.definition.bands.size())
        return;
    change(QStringLiteral("Change Band"), [&](ReportLayout &l, QList<ElementRef> &) {
        ReportBand &b = l.definition.bands[band];
        // Only the band's settings are replaced: its elements are kept, and a negative height
        // becomes 0.
        const QList<ReportElement> keep = b.elements;
        b = newBand;
        b.elements = keep;
        b.height = qMax(0.0, b.height);
    });
}

void LayoutEditor::addBand(const ReportBand &band)
{
    change(QStringLiteral("Add Band"), [&](ReportLayout &l, QList<ElementRef> &sel) {
        // Bands stay in the order in which they print.
        int at = 0;
        // The new band goes after every band whose kind value is the same or lower, so a second
        // band of one kind follows the first.
        while (at < l.definition.bands.size() && int(l.definition.bands[at].kind) <= int(band.kind))
            ++at;
        l.definition.bands.insert(at, band);
        // The selection is cleared because inserting a band shifts the indices of the bands after
        // it.
        sel.clear();
    });
}

void LayoutEditor::removeBand(int band)
{
    if (band < 0 || band >= m_layout.definition.bands.size())
        return;
    change(QStringLiteral("Remove Band"), [&](ReportLayout &l, QList<ElementRef> &sel) {
        l.definition.bands.removeAt(band);
        sel.clear();
    });
}

void LayoutEditor::replaceGroups(const QList<ReportGroup> &groups)
{
    // Unlike element edits, this does not add the group columns to the query.
    change(QStringLiteral("Groups"), [&](ReportLayout &l, QList<ElementRef> &) { l.definition.groups = groups; });
}

void LayoutEditor::setQuery(const ReportQuery &query)
{
    change(QStringLiteral("Query"), [&](ReportLayout &l, QList<ElementRef> &) { l.query = query; });
}

void LayoutEditor::setPageSetup(const ReportPageSetup &page)
{
    change(QStringLiteral("Page Setup"), [&](ReportLayout &l, QList<ElementRef> &) { l.definition.page = page; });
}

void LayoutEditor::setName(const QString &name)
{
    // The report's name and title change together, as one undo step.
    change(QStringLiteral("Rename"), [&](ReportLayout &l, QList<ElementRef> &) {
        l.name = name;
        l.definition.title = name;
    });
}

void LayoutEditor::undo()
{
    if (m_undo.isEmpty())
        return;
    // Undo and redo each move a step across. The current layout and selection are saved under the
    // step's label, and the step's own layout and selection are put back.
    Step step = m_undo.takeLast();
    m_redo.append({step.text, m_layout, m_selection});
    m_layout = std::move(step.before);
    m_selection = step.selection;
}

void LayoutEditor::redo()
{
    if (m_redo.isEmpty())
        return;
    Step step = m_redo.takeLast();
    m_undo.append({step.text, m_layout, m_selection});
    m_layout = std::move(step.before);
    m_selection = step.selection;
}
