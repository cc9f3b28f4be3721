// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "statistics/ChartFigure.h"

#include <QWidget>

// Shows a chart laid out by ChartFigure at the widget's own size, so the window shows the same
// chart as the one saved, copied or printed. A click on a bar, a wedge or a slice's name in the
// legend reports that slice; the pointer shows a hand over them and a tip names the slice.
class ChartFigureView : public QWidget
{
    Q_OBJECT

public:
    explicit ChartFigureView(QWidget *parent = nullptr);

    void setChart(ChartFigure::Kind kind, const QString &title, const QList<ChartSlice> &slices,
                  const ChartColours &colours);
    // Where the slice's bar or wedge lies in the widget; a null point when the chart does not show it.
    QPoint sliceCentre(int slice) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void sliceClicked(int slice);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void layOut();

    ChartFigure::Kind m_kind = ChartFigure::Kind::Bar;
    QString m_title;
    QList<ChartSlice> m_slices;
    ChartColours m_colours;
    ChartFigure m_figure;
    int m_pressed = -1; // the slice the left button went down on
};
