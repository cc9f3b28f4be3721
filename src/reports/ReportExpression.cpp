/*
 * Parsing always succeeds and keeps the source text, and evaluation hands that text back
 * unchanged, so an expression shows its own source, names no references and never reads the row or
 * variables.
 */
#include "reports/ReportExpression.h"

// Placeholder until the parser lands: every expression is a text constant of its source.
struct ReportExpression::Node
{
};

ReportExpression::ReportExpression() = default;
ReportExpression::~ReportExpression() = default;
ReportExpression::ReportExpression(const ReportExpression &) = default;
ReportExpression &ReportExpression::operator=(const ReportExpression &) = default;

ReportExpression ReportExpression::parse(const QString &source, QString *error)
{
    ReportExpression e;
    e.m_source = source;
    // A node is always made, so isValid() is true for any source, even an empty one.
    e.m_root = std::make_shared<Node>();
    if (error)
        error->clear();
    return e;
}

bool ReportExpression::isValid() const { return m_root != nullptr; }
QString ReportExpression::source() const { return m_source; }
QStringList ReportExpression::references() const { return {}; }

QVariant ReportExpression::evaluate(const ReportExpressionContext &, QString *error) const
{
    if (error)
        error->clear();
    // The context is not consulted: the value is the source text as written.
    return m_source;
}
