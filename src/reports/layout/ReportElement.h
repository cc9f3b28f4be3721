// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

// The look of a text on a report: family, size in points, weight, slant, underline and colour.
struct ReportTextStyle
{
    QString family = QStringLiteral("Arial");
    qreal pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;

    bool operator==(const ReportTextStyle &) const = default;
};

// A frame drawn along some sides of a box. Widths in points.
struct ReportBorder
{
    enum Side { NoSides = 0, Left = 1, Top = 2, Right = 4, Bottom = 8, AllSides = 15 };

    int sides = NoSides; // a combination of Side
    qreal width = 1;
    QColor color = Qt::black;

    bool operator==(const ReportBorder &) const = default;
};

// How a value is written: as it comes, as money in the currency format of the report's locale,
// as a date (a QLocale pattern; empty: the locale's short form) or as a number with `decimals`
// decimals.
struct ReportDisplayFormat
{
    enum class Kind { AsIs, Money, Date, Number };

    Kind kind = Kind::AsIs;
    QString datePattern;
    int decimals = 2;

    bool operator==(const ReportDisplayFormat &) const = default;
};

// A drawn figure: a shape or a line. Pen widths in points; an invalid fill colour fills nothing.
struct ReportShape
{
    enum class Kind { Rectangle, RoundedRectangle, Ellipse, HorizontalLine, VerticalLine };

    Kind kind = Kind::Rectangle;
    QColor penColor = Qt::black;
    qreal penWidth = 1;
    QColor fillColor; // invalid: not filled

    bool operator==(const ReportShape &) const = default;
};

// One thing a band prints: its kind, what it shows, where (inches from the band's top left) and how.
struct ReportElement
{
    enum class Kind {
        Text,           // label: `text` as it stands
        Field,          // data text: the column's text (with `column2` after one blank when that is set)
        MoneyField,     // the column's amount in the currency format
        YesNoField,     // "Yes" when the column is true, else "No"
        Count,          // the number of rows of the group or the report so far
        Sum,            // the total of the money column over the group or the report so far
        PrintDate,      // the day the report was laid out
        PageNumber,     // the number of the page
        Picture,        // data image: the picture file the column names, fitted into the box
        Memo,           // data memo: the column's text wrapped over the box's width; the band stretches with it
        Calculated,     // calculated value: `expression` worked out for the band's row
        Image,          // image: the picture file `fileName`, fitted into the box
        Shape,          // shape: `shape` (rectangle, rounded rectangle or ellipse) filling the box
        Line,           // line: `shape` (horizontal or vertical line) along the box's top or left edge
        RichText,       // data rich text: the column's HTML (a safe subset), wrapped; the band stretches with it
        Calculation,    // data calculation: `aggregate` of `column` over `scope`
        Region,         // a box with border and background holding `children` (boxes relative to the region)
        SystemVariable, // `variable`: print date or time, page number or count, report or collection name
        Variable        // `expression` worked out per row; other expressions find its value under `name`
    };
    // Where a count or total runs: the group of the band (the innermost around a detail band), the
    // page or the whole report.
    enum class Scope { Group, Report, Page };
    enum class Aggregate { Sum, Count, Minimum, Maximum, Average };
    enum class System { PrintDate, PrintTime, PageNumber, PageCount, PageNofM, ReportName, CollectionName };

    Kind kind = Kind::Text;
    // Its name in the layout; for Variable the name by which expressions use its value.
    QString name;
    // For Text the text itself; for the other kinds an optional pattern in which "%1" stands for
    // the value and "{Column}" for the text of that column of the current row.
    QString text;
    QString column;
    QString column2;
    QString expression;
    QString fileName;
    Scope scope = Scope::Report;
    Aggregate aggregate = Aggregate::Sum;
    System variable = System::PageNumber;
    ReportShape shape;
    // Inches. A width of 0 reaches to the right edge of the band; a height of 0 is one line.
    QRectF box;
    ReportTextStyle style;
    QColor background; // invalid: none
    ReportBorder border;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wordWrap = false;
    // The box grows downwards with its text (memo and rich text always do), and the band with it.
    bool stretch = false;
    ReportDisplayFormat format;
    QList<ReportElement> children;

    // Defaulted below, where the type is complete: the children are elements too.
    bool operator==(const ReportElement &) const;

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

inline bool ReportElement::operator==(const ReportElement &) const = default;
