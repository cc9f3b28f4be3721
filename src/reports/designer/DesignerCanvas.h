// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/custom/DataDictionary.h"
#include "reports/custom/LayoutEditor.h"

#include <QHash>
#include <QWidget>

class QPainter;
#include <optional>

// The design page: the report's bands stacked and named, rulers in inches, the grid, and the
// elements with the selection's handles. Elements are placed by clicking with a palette kind
// chosen, or by dropping a column of the data dictionary; selected by click, shift-click and a
// rubber band; moved by the mouse (snapped to the grid when it is on) and by the arrow keys
// (Shift for larger steps); resized by their handles.
class DesignerCanvas : public QWidget
{
    Q_OBJECT

public:
    static constexpr int RulerSize = 20;   // pixels
    static constexpr int CaptionHeight = 16;
    static constexpr int HandleSize = 6;
    // Grey right of and below the page, to click beside it.
    static constexpr int Margin = 40;
    static constexpr int MinimumZoom = 25; // percent
    static constexpr int MaximumZoom = 400;
    // The type under which a column of the data dictionary is dragged: its item-table name.
    static QString columnMimeType();

    explicit DesignerCanvas(LayoutEditor &editor, QWidget *parent = nullptr);

    // The zoom in whole percent, as the zoom box shows it.
    int zoom() const { return qRound(m_zoom); }
    qreal exactZoom() const { return m_zoom; }
    // Set between 25 and 400 percent; a fitted page may take a fraction of a percent.
    void setZoom(qreal percent);
    // The largest zoom at which the whole page, rulers and margin included, is no wider than `room`
    // and, for the whole page, no taller.
    qreal zoomToFit(const QSize &room, bool wholePage) const;
    // The size the page takes at a zoom.
    QSize sizeAt(qreal percent) const;
    bool showGrid() const { return m_showGrid; }
    void setShowGrid(bool on);
    // The dictionary whose labels data elements show and whose columns can be dropped.
    void setDictionary(const DataDictionary &dictionary);
    // The element kind a click places; none: clicks select.
    void setPlacing(std::optional<ReportElement::Kind> kind) { m_placing = kind; }
    std::optional<ReportElement::Kind> placing() const { return m_placing; }

    qreal pixelsPerInch() const { return 96.0 * m_zoom / 100.0; }
    // Where a band's area (below its caption) lies, in the widget's pixels.
    QRect bandRect(int band) const;
    // The band whose area or caption is under the point, and the point in inches within the area.
    int bandAt(const QPoint &pos, QPointF *inches = nullptr) const;
    QRect elementRect(const ElementRef &ref) const;
    QPoint toPixels(int band, const QPointF &inches) const;
    // The band last clicked (its properties show when no element is selected).
    int currentBand() const { return m_currentBand; }
    void setCurrentBand(int band);

    QSize sizeHint() const override;
    // The whole text of the element under the point (its tool tip), or empty.
    QString toolTipAt(const QPoint &pos) const;

Q_SIGNALS:
    // The layout or the selection changed through the canvas.
    void edited();
    void selectionChanged();
    // A palette element was placed: the palette goes back to selecting.
    void placed();
    // The Delete key on the selection: the window deletes it, asking about fields left unused.
    void deleteRequested();
    // A right click (or the menu key) on the page at the point: the element there is selected, or the
    // band chosen, first.
    void contextMenuWanted(const QPoint &pos);
    // A double click on a label, data text or calculated value: the window edits it in place.
    void editInPlaceWanted(const ElementRef &ref);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    enum class Drag { None, Move, Resize, Rubber };
    int handleAt(const QPoint &pos, ElementRef *ref) const;
    void paintElement(QPainter &p, const ReportElement &e, const QRect &r) const;
    // Where a region's child lies, in pixels, given the region's rectangle.
    QRect childRect(const ReportElement &child, const QRect &region) const;
    void dropColumn(const QString &column, const QPoint &pos);
    qreal contentWidth() const;

    LayoutEditor &m_editor;
    DataDictionary m_dictionary;
    QHash<QString, QString> m_labels;
    std::optional<ReportElement::Kind> m_placing;
    qreal m_zoom = 100;
    bool m_showGrid = true;
    int m_currentBand = -1;

    Drag m_drag = Drag::None;
    QPoint m_pressPos;
    QPoint m_dragPos;
    int m_pressBand = -1;
    ElementRef m_resizing;
    int m_handles = 0;
};
