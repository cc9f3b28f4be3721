// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/custom/ReportLayout.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>
#include <utility>

// Where an element stands in a layout: its band's place and its place among the band's elements
// (later elements are drawn over earlier ones).
struct ElementRef
{
    int band = -1;
    int element = -1;

    bool operator==(const ElementRef &) const = default;
    bool isValid() const { return band >= 0 && element >= 0; }
};

// The report layout as the designer edits it: the selection and every change to the bands and
// elements, each of which can be undone and redone without limit. Positions and sizes are in
// inches, relative to the band's top left. No widgets: the designer window shows and drives it.
class LayoutEditor
{
public:
    enum class Align { Left, Right, Top, Bottom, HorizontalCentre, VerticalCentre };
    enum class Distribute { Horizontally, Vertically };
    // Which edge or corner a resize drags.
    enum Handle { HandleLeft = 1, HandleTop = 2, HandleRight = 4, HandleBottom = 8 };

    static constexpr qreal DefaultGrid = 0.125;
    static constexpr qreal SmallStep = 0.01;
    static constexpr qreal LargeStep = 0.1;
    static constexpr qreal MinimumSize = 0.05;
    // The type under which elements go onto the clipboard.
    static QString clipboardType();

    explicit LayoutEditor(ReportLayout layout = {});

    const ReportLayout &layout() const { return m_layout; }
    const ReportDefinition &definition() const { return m_layout.definition; }
    // Starts again on another layout: no selection, no history, unmodified.
    void reset(const ReportLayout &layout);

    // Grid snapping of moves and resizes by the mouse (keys nudge by exact steps).
    bool snapToGrid() const { return m_snap; }
    void setSnapToGrid(bool on) { m_snap = on; }
    qreal gridSize() const { return m_grid; }
    void setGridSize(qreal inches);
    qreal snapped(qreal inches) const;

    // The selection, the first element being the one others align to.
    const QList<ElementRef> &selection() const { return m_selection; }
    const ReportElement *element(const ElementRef &ref) const;
    // The element's box with a width of 0 (to the band's right edge) or a height of 0 (one line)
    // made real, as the designer draws it.
    QRectF shownBox(const ElementRef &ref) const;
    void select(const ElementRef &ref, bool extend = false);
    // The elements of the band whose shown boxes meet the rectangle.
    void selectInBand(int band, const QRectF &area, bool extend = false);
    void selectAll();
    void clearSelection() { m_selection.clear(); }
    // Whether the element cannot be seen on the page: wholly under a later element of its band, or
    // reaching outside its band.
    bool isCovered(const ElementRef &ref) const;
    bool isOutsideBand(const ElementRef &ref) const;
    // The topmost element of the band under the point, or an invalid ref.
    ElementRef elementAt(int band, const QPointF &point) const;

    // Changes. Each is one step of the history; a change that changes nothing adds no step.
    ElementRef addElement(int band, ReportElement element);
    // Adds several elements, each into its band, as one step; they become the selection. The columns
    // they show are added to the report's data when it reads chosen columns only. One placed inside
    // a region becomes the region's child, and the region is selected.
    QList<ElementRef> addElements(const QList<std::pair<int, ReportElement>> &elements);
    // By the mouse: snapped to the grid when on; elements put down inside a region become its
    // children (their boxes then relative to it), in the same step.
    void moveSelection(const QPointF &delta);
    void nudgeSelection(const QPointF &delta);  // by the keys: exactly
    // Moves the selected elements into another band, keeping their offsets to the first one, whose
    // top left goes to `topLeft` (snapped when on).
    void moveSelectionTo(int band, const QPointF &topLeft);
    void resize(const ElementRef &ref, int handles, const QPointF &delta);
    void align(Align how);
    void sameWidth();
    void sameHeight();
    void distribute(Distribute how);
    void bringToFront();
    void sendToBack();
    // Deletes the selected elements, and drops these columns from the report's data in the same step.
    void deleteSelection(const QStringList &dropColumns = {});
    // The columns the report's data reads only for the selected elements: deleting them leaves the
    // columns unused.
    QStringList columnsOnlySelectionUses() const;
    QByteArray copySelection() const;
    void cutSelection();
    // Pastes into the band, below and right of where they were copied from when that is free, and
    // moved wholly inside the band. At a point: the first pasted element's top left goes there.
    // False when the bytes hold no elements.
    bool paste(int band, const QByteArray &bytes, std::optional<QPointF> at = std::nullopt);
    void replaceElement(const ElementRef &ref, const ReportElement &element);
    // Several elements changed as one step.
    void replaceElements(const QList<std::pair<ElementRef, ReportElement>> &elements);
    void replaceBand(int band, const ReportBand &newBand);
    void addBand(const ReportBand &band);
    void removeBand(int band);
    void replaceGroups(const QList<ReportGroup> &groups);
    void setQuery(const ReportQuery &query);
    void setPageSetup(const ReportPageSetup &page);
    void setName(const QString &name);

    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    QString undoText() const { return canUndo() ? m_undo.last().text : QString(); }
    QString redoText() const { return canRedo() ? m_redo.last().text : QString(); }
    void undo();
    void redo();
    int historySize() const { return int(m_undo.size()); }

    // Changed since reset() or the last markSaved().
    bool isModified() const { return m_layout != m_saved; }
    void markSaved() { m_saved = m_layout; }

private:
    struct Step
    {
        QString text;
        ReportLayout before;
        QList<ElementRef> selection;
    };
    // Runs the change on a copy and keeps it, with a step of history, when it changed something.
    template <typename Change>
    void change(const QString &text, Change &&edit);
    ReportElement *elementIn(ReportLayout &layout, const ElementRef &ref) const;
    QList<ElementRef> sortedSelection() const;
    qreal bandWidth() const;
    // Moves the boxes together so that they lie wholly inside the band, as far as they fit.
    void fitInto(int band, QList<ReportElement> &elements) const;
    static void includeColumns(ReportLayout &layout, const ReportElement &element);
    // The topmost region among the elements (other than `skip`) whose box holds the element's top
    // left corner, or -1; regions never go into regions.
    static int regionAt(const QList<ReportElement> &elements, const ReportElement &element, int skip = -1);

    ReportLayout m_layout;
    QList<ElementRef> m_selection;
    QList<Step> m_undo;
    QList<Step> m_redo;
    ReportLayout m_saved;
    bool m_snap = true;
    qreal m_grid = DefaultGrid;
};
