#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

// The look of a text on a report: family, size in points, weight and colour.
struct ReportTextStyle
{
    QString family = QStringLiteral("Arial");
    qreal pointSize = 10;
    bool bold = false;
    QColor color = Qt::black;

    bool operator==(const ReportTextStyle &) const = default;
};

// One thing a band prints: its kind, what it shows, where (inches from the band's top left) and how.
struct ReportElement
{
    enum class Kind {
        Text,       // `text` as it stands
        Field,      // the column's text (with `column2` after one blank when that is set)
        MoneyField, // the column's amount in the currency format
        YesNoField, // "Yes" when the column is true, else "No"
        Count,      // the number of rows of the group or the report so far
        Sum,        // the total of the money column over the group or the report so far
        PrintDate,  // the day the report was laid out
        PageNumber, // the number of the page
        Picture,    // the picture file the column names, fitted into the box
        Memo        // the column's text wrapped over the box's width; the band stretches with it
    };
    enum class Scope { Group, Report };

    Kind kind = Kind::Text;
    // For Text the text itself; for the other kinds an optional pattern in which "%1" stands for
    // the value and "{Column}" for the text of that column of the current row.
    QString text;
    QString column;
    QString column2;
    Scope scope = Scope::Report;
    // Inches. A width of 0 reaches to the right edge of the band; a height of 0 is one line.
    QRectF box;
    ReportTextStyle style;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wordWrap = false;

    static ReportElement fixed(const QString &text, qreal left, qreal top, bool bold = false)
    {
        ReportElement e;
        e.text = text;
        e.box = QRectF(left, top, 0, 0);
        e.style.bold = bold;
        return e;
    }
    static ReportElement value(Kind kind, const QString &column, qreal left, qreal top)
    {
        ReportElement e;
        e.kind = kind;
        e.column = column;
        e.box = QRectF(left, top, 0, 0);
        return e;
    }
    ReportElement &inColor(const QColor &color)
    {
        style.color = color;
        return *this;
    }
    ReportElement &inBold(bool on = true)
    {
        style.bold = on;
        return *this;
    }
    ReportElement &aligned(Qt::Alignment a)
    {
        alignment = a;
        return *this;
    }
    ReportElement &over(Scope s)
    {
        scope = s;
        return *this;
    }
    ReportElement &withPattern(const QString &pattern)
    {
        text = pattern;
        return *this;
    }
};
