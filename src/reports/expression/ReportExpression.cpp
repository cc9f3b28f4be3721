// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/expression/ReportExpression.h"

#include "reports/expression/ReportExpressionNode.h"
#include "reports/expression/ReportExpressionParser.h"

namespace {

using Node = ReportExpression::Node;
using Value = ReportExpressionValue;
using Op = ReportExpressionOperator;

// Every parse or evaluation fault goes through this throw, and ReportExpression::parse and
// ReportExpression::evaluate catch it and turn its message into the `error` text.
[[noreturn]] void fail(const QString &message)
{
    throw ReportExpressionError{message};
}

// Works out a tree for one row. The tree is no deeper than the parser allows, so the recursion is
// bounded.
class Evaluator
{
public:
    // The context is only referenced, so an Evaluator lives just for one evaluate() call.
    explicit Evaluator(const ReportExpressionContext &context)
        : m_context(context)
    {
    }

    Value evaluate(const Node &node) const
    {
        switch (node.kind) {
        case Node::Kind::Constant:
            return node.constant;
        case Node::Kind::Reference:
            return lookUp(node.name);
        case Node::Kind::Negate:
            return ReportExpressionOperators::negate(evaluate(*node.operands.front()));
        case Node::Kind::Not:
            return {!logical(evaluate(*node.operands.front()), QStringLiteral("Not needs True or False, not %1"))};
        case Node::Kind::Chain:
            return chain(node);
        case Node::Kind::Call:
            return call(node);
        }
        fail(QStringLiteral("Unknown part of the expression"));
    }

private:
    static bool logical(const Value &value, const QString &message)
    {
        if (value.kind() != Value::Logical)
            fail(message.arg(Value::describe(value.kind())));
        return value.logical();
    }

    // Fields are asked first, so a field hides a variable of the same name.
    Value lookUp(const QString &name) const
    {
        QVariant value;
        if (m_context.field(name, &value) || m_context.variable(name, &value))
            return Value::fromVariant(value);
        fail(QStringLiteral("Unknown field or variable: %1").arg(name));
    }

    // A chain holds one operand more than it has operators and folds them left to right: a - b - c
    // is (a - b) - c. For True And False, left is True, which differs from (And == Or) = false, so
    // the right side is worked out and False becomes the result.
    Value chain(const Node &node) const
    {
        Value result = evaluate(*node.operands.front());
        for (size_t i = 0; i < node.operators.size(); ++i) {
            const Op op = node.operators[i];
            if (op == Op::And || op == Op::Or) {
                const QString message = op == Op::And ? QStringLiteral("And needs True or False on both sides, not %1")
                                                      : QStringLiteral("Or needs True or False on both sides, not %1");
                const bool left = logical(result, message);
                // And stops at False, Or at True; the remaining operands of the chain are skipped too.
                if (left == (op == Op::Or))
                    return result;
                // The right side of And/Or must also be True or False, or the same message is
                // raised naming its kind.
                result = {logical(evaluate(*node.operands[i + 1]), message)};
                continue;
            }
            result = ReportExpressionOperators::apply(op, result, evaluate(*node.operands[i + 1]));
        }
        return result;
    }

    Value call(const Node &node) const
    {
        // If works out only the branch it picks, so If(x = 0, 0, 1 / x) never divides by zero;
        // every other function gets all its arguments worked out first, in order.
        if (node.function == ReportExpressionFunctions::Id::If) {
            const bool condition =
                logical(evaluate(*node.operands[0]), QStringLiteral("If needs True or False as its condition, not %1"));
            return evaluate(*node.operands[condition ? 1 : 2]);
        }
        std::vector<Value> arguments;
        arguments.reserve(node.operands.size());
        for (const auto &operand : node.operands)
            arguments.push_back(evaluate(*operand));
        return ReportExpressionFunctions::apply(node.function, arguments);
    }

    const ReportExpressionContext &m_context;
};

// Walks the tree depth first and keeps the first spelling of each name, so "Value + value" gives
// just "Value".
void collectReferences(const Node &node, QStringList &names)
{
    if (node.kind == Node::Kind::Reference && !names.contains(node.name, Qt::CaseInsensitive))
        names.append(node.name);
    for (const auto &operand : node.operands)
        collectReferences(*operand, names);
}

} // namespace

// Copies share the same immutable tree through the shared_ptr rather than cloning it.
ReportExpression::ReportExpression() = default;
ReportExpression::~ReportExpression() = default;
ReportExpression::ReportExpression(const ReportExpression &) = default;
ReportExpression &ReportExpression::operator=(const ReportExpression &) = default;

// Never throws: a parse fault leaves m_root null and keeps the message in m_error for evaluate()
// to report later. `error` is written on success too, with the unset m_error.
ReportExpression ReportExpression::parse(const QString &source, QString *error)
{
    ReportExpression e;
    e.m_source = source;
    try {
        e.m_root = ReportExpressionParser::parse(source);
    } catch (const ReportExpressionError &fault) {
        e.m_error = fault.message;
    }
    if (error)
        *error = e.m_error;
    return e;
}

bool ReportExpression::isValid() const
{
    return m_root != nullptr;
}

QString ReportExpression::source() const
{
    return m_source;
}

QStringList ReportExpression::references() const
{
    QStringList names;
    if (m_root)
        collectReferences(*m_root, names);
    return names;
}

// `error` is cleared first so that a caller reusing one string never sees an older message after a
// successful call.
QVariant ReportExpression::evaluate(const ReportExpressionContext &context, QString *error) const
{
    if (error)
        error->clear();
    if (!m_root) {
        // With no tree, the stored parse message is given, or "The expression is empty" when parse
        // left none.
        if (error)
            *error = m_error.isEmpty() ? QStringLiteral("The expression is empty") : m_error;
        return {};
    }
    // Only ReportExpressionError is caught here; it becomes an invalid QVariant, and any other
    // exception passes on to the caller.
    try {
        return Evaluator(context).evaluate(*m_root).toVariant();
    } catch (const ReportExpressionError &fault) {
        if (error)
            *error = fault.message;
    }
    return {};
}
