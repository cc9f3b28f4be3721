#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// What an expression can ask for while it is evaluated: the fields of the current row and the
// report's variables.
class ReportExpressionContext
{
public:
    virtual ~ReportExpressionContext() = default;
    // The value of a field named by its label or its column name (letter case ignored); false when
    // there is no such field. Money columns come as Money, logical ones as bool.
    virtual bool field(const QString &name, QVariant *value) const = 0;
    // The value of a variable or a system variable (PageNumber, PageCount, PrintDate, PrintTime,
    // ReportName, Collection); false when there is no such variable.
    virtual bool variable(const QString &name, QVariant *value) const
    {
        Q_UNUSED(name);
        Q_UNUSED(value);
        return false;
    }
};

// A calculated value of a report in the program's own small expression language: field references,
// numbers and texts, arithmetic, `&` to join texts, comparisons, And/Or/Not, If(...) and a few text,
// number and date functions. Parsed once, evaluated per row; never handed to SQL or a script engine.
class ReportExpression
{
public:
    ReportExpression();
    ~ReportExpression();
    ReportExpression(const ReportExpression &);
    ReportExpression &operator=(const ReportExpression &);

    // The parsed expression; an invalid one (isValid() false) with `error` set when the text is wrong.
    static ReportExpression parse(const QString &source, QString *error = nullptr);

    bool isValid() const;
    QString source() const;
    // The field and variable names the expression refers to, as written.
    QStringList references() const;

    // The value for the context; an invalid QVariant with `error` set when evaluation fails
    // (unknown field, division by zero, wrong types).
    QVariant evaluate(const ReportExpressionContext &context, QString *error = nullptr) const;

    struct Node;

private:
    QString m_source;
    std::shared_ptr<const Node> m_root;
};
