// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/expression/ReportExpressionParser.h"

#include "reports/expression/ReportExpressionTokenizer.h"

namespace {

using Node = ReportExpression::Node;
using NodePtr = std::unique_ptr<Node>;
using Op = ReportExpressionOperator;
using Token = ReportExpressionToken;

// The operator levels, loosest first; Not sits between And and the comparisons, unary minus below
// the multiplication.
enum Level { OrLevel, AndLevel, CompareLevel, JoinLevel, AddLevel, MultiplyLevel };

// Walks the token list with one index, m_at, and builds the tree top down. parseLevel handles one
// binary level and calls down through parseOperand, so each looser level holds the tighter ones as
// its operands. m_depth counts the open parentheses, calls and prefixes, and only Nested raises
// and lowers it.
class Parser
{
public:
    // The source is held by reference and read again for error messages, so it must outlive the
    // Parser; parse() keeps it alive for the whole call.
    Parser(const QString &source, std::vector<Token> tokens)
        : m_source(source)
        , m_tokens(std::move(tokens))
    {
    }

    NodePtr parseAll()
    {
        NodePtr root = parseLevel(OrLevel);
        // Anything left after a whole expression is an error: in "1 2" the parse stops after 1 and
        // fails with "Unexpected '2' at position 3".
        if (current().type != Token::End)
            fail(QStringLiteral("Unexpected %1").arg(quoted(current())), current());
        return root;
    }

private:
    // One more level of nesting while it lives.
    class Nested
    {
    public:
        Nested(Parser &parser, const Token &at)
            : m_parser(parser)
        {
            // The count is raised before the check, so the 101st nesting fails. If the check
            // throws, the destructor does not run, but the exception ends the parse and the Parser
            // with it.
            if (++m_parser.m_depth > ReportExpressionParser::MaxDepth)
                m_parser.fail(QStringLiteral("The expression is nested too deeply"), at);
        }
        ~Nested() { --m_parser.m_depth; }
        Nested(const Nested &) = delete;
        Nested &operator=(const Nested &) = delete;

    private:
        Parser &m_parser;
    };

    [[noreturn]] void fail(const QString &message, const Token &at) const
    {
        // Token starts are 0-based and messages add one, so a token at the very start reports
        // position 1.
        throw ReportExpressionError{message + QStringLiteral(" at position %1").arg(at.start + 1)};
    }

    // The tokens end with End, which is never stepped over.
    const Token &current() const { return m_tokens[m_at]; }
    // Clamped to the last token, which is End, so looking one ahead at the end of the input yields
    // End instead of reading past the vector.
    const Token &next() const { return m_tokens[std::min(m_at + 1, m_tokens.size() - 1)]; }
    void advance()
    {
        // Keeps m_at on End once it is reached, so current() stays valid however often the parser
        // advances.
        if (current().type != Token::End)
            ++m_at;
    }

    // Shows the token as written in the source, with its quotes and brackets, not its decoded
    // value.
    QString quoted(const Token &token) const { return u'\'' + m_source.mid(token.start, token.length) + u'\''; }

    void expectClose()
    {
        if (current().type != Token::Close)
            fail(QStringLiteral("Expected ')'"), current());
        advance();
    }

    static NodePtr node(Node::Kind kind, const Token &at)
    {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        // Nodes carry 1-based positions, like the messages.
        n->position = at.start + 1;
        return n;
    }

    // Maps the current token to an operator only when the operator belongs to this level; any
    // other token ends the chain at that level. The comparison case depends on Equal to
    // GreaterOrEqual standing next to each other in ReportExpressionOperator.
    std::optional<Op> operatorAt(Level level) const
    {
        const Token &t = current();
        switch (level) {
        case OrLevel:
            // And and Or arrive as Name tokens, so isKeyword decides: any letter case counts, a
            // bracketed [Or] does not.
            return t.isKeyword(u"Or") ? std::optional(Op::Or) : std::nullopt;
        case AndLevel:
            return t.isKeyword(u"And") ? std::optional(Op::And) : std::nullopt;
        case CompareLevel:
            if (t.type == Token::Operator && t.op >= Op::Equal && t.op <= Op::GreaterOrEqual)
                return t.op;
            return std::nullopt;
        case JoinLevel:
            return t.type == Token::Operator && t.op == Op::Join ? std::optional(t.op) : std::nullopt;
        case AddLevel:
            if (t.type == Token::Operator && (t.op == Op::Add || t.op == Op::Subtract))
                return t.op;
            return std::nullopt;
        case MultiplyLevel:
            if (t.type == Token::Operator && (t.op == Op::Multiply || t.op == Op::Divide))
                return t.op;
            return std::nullopt;
        }
        return std::nullopt;
    }

    // Chooses what sits below a level. And operands go through parseNot, so Not binds looser than
    // the comparisons it applies to, and multiplication operands go through parseUnary; the other
    // levels descend to the next one.
    NodePtr parseOperand(Level level)
    {
        switch (level) {
        case AndLevel:
            return parseNot();
        case MultiplyLevel:
            return parseUnary();
        default:
            return parseLevel(static_cast<Level>(level + 1));
        }
    }

    // Collects one level into a flat Chain with n operands and n-1 operators in reading order,
    // e.g. "1 + 2 - 3" gives operands 1, 2, 3 and operators Add, Subtract. With no operator the
    // operand is returned alone and no Chain node is made.
    NodePtr parseLevel(Level level)
    {
        NodePtr first = parseOperand(level);
        std::optional<Op> op = operatorAt(level);
        if (!op)
            return first;
        NodePtr chain = std::make_unique<Node>();
        chain->kind = Node::Kind::Chain;
        chain->position = first->position;
        chain->operands.push_back(std::move(first));
        while (op) {
            advance();
            chain->operators.push_back(*op);
            chain->operands.push_back(parseOperand(level));
            op = operatorAt(level);
        }
        return chain;
    }

    NodePtr parseNot()
    {
        if (!current().isKeyword(u"Not"))
            return parseLevel(CompareLevel);
        // The recursion lets Nots stack: "Not Not x" makes two Not nodes, each counting toward
        // MaxDepth.
        return parsePrefixed(Node::Kind::Not, &Parser::parseNot);
    }

    NodePtr parseUnary()
    {
        // The tokenizer never puts a sign into a number, so "-5" is a Negate node over 5; a minus
        // is read here only where an operand of multiplication begins, as in "2 * -3".
        if (current().type != Token::Operator || current().op != Op::Subtract)
            return parsePrimary();
        return parsePrefixed(Node::Kind::Negate, &Parser::parseUnary);
    }

    // Not or the minus sign before its operand.
    NodePtr parsePrefixed(Node::Kind kind, NodePtr (Parser::*operand)())
    {
        // The guard lives until the operand is parsed, so a run of prefixes nests like parentheses
        // and the 101st fails.
        const Nested nested(*this, current());
        NodePtr n = node(kind, current());
        advance();
        n->operands.push_back((this->*operand)());
        return n;
    }

    NodePtr parsePrimary()
    {
        // References into m_tokens stay valid after advance(), since the vector is never changed.
        const Token &t = current();
        switch (t.type) {
        case Token::Number:
            return parseNumber();
        case Token::Text: {
            NodePtr n = node(Node::Kind::Constant, t);
            n->constant = {t.value};
            advance();
            return n;
        }
        case Token::Name:
            if (t.isKeyword(u"True") || t.isKeyword(u"False")) {
                NodePtr n = node(Node::Kind::Constant, t);
                n->constant = {t.isKeyword(u"True")};
                advance();
                return n;
            }
            // A bare And, Or or Not where a value is expected is not taken as a reference and ends
            // in "Expected a value"; written in brackets it is a name.
            if (t.isKeyword(u"And") || t.isKeyword(u"Or") || t.isKeyword(u"Not"))
                break;
            // A bracketed name is never a call: in "[Total](1)", [Total] is read as a reference
            // and the parenthesis is then left over.
            if (!t.bracketed && next().type == Token::Open)
                return parseCall();
            {
                NodePtr n = node(Node::Kind::Reference, t);
                n->name = t.value;
                advance();
                return n;
            }
        // Parentheses leave no node of their own; the inner tree is returned as is, with the inner
        // expression's position.
        case Token::Open: {
            const Nested nested(*this, t);
            advance();
            NodePtr inner = parseLevel(OrLevel);
            expectClose();
            return inner;
        }
        default:
            break;
        }
        fail(QStringLiteral("Expected a value"), t);
    }

    NodePtr parseNumber()
    {
        const Token &t = current();
        // The tokenizer takes any run of digits and dots, such as "1.2.3", so it is fromText that
        // decides whether the text is a number.
        const auto number = ReportExpressionNumber::fromText(t.value);
        if (!number)
            fail(QStringLiteral("Cannot read the number %1").arg(t.value), t);
        if (!number->isFinite())
            fail(QStringLiteral("The number is too large"), t);
        NodePtr n = node(Node::Kind::Constant, t);
        n->constant = {*number};
        advance();
        return n;
    }

    NodePtr parseCall()
    {
        const Token &name = current();
        // The function must be known before its arguments are read; an unknown name fails at the
        // name.
        const ReportExpressionFunctions::Signature *signature = ReportExpressionFunctions::find(name.value);
        if (!signature)
            fail(QStringLiteral("Unknown function %1").arg(name.value), name);
        const Nested nested(*this, name);
        NodePtr call = node(Node::Kind::Call, name);
        call->name = name.value;
        call->function = signature->id;
        // parsePrimary calls here only when the name is followed by '(', so these two steps skip
        // exactly the name and the parenthesis.
        advance(); // the name
        advance(); // the parenthesis
        if (current().type == Token::Close) {
            advance();
        } else {
            for (;;) {
                // Each argument is a whole expression from the loosest level, so commas within a
                // nested call's parentheses belong to that call.
                call->operands.push_back(parseLevel(OrLevel));
                if (current().type != Token::Comma)
                    break;
                advance();
            }
            expectClose();
        }
        const int count = int(call->operands.size());
        // A negative `most` means no upper bound: with fewest 1 and most -1, one argument or more
        // are taken. The check runs after all arguments are read and reports at the function's
        // name.
        if (count < signature->fewest || (signature->most >= 0 && count > signature->most))
            fail(ReportExpressionFunctions::arityText(*signature), name);
        return call;
    }

    const QString &m_source;
    const std::vector<Token> m_tokens;
    // Index into m_tokens; advance() never lets it pass the End token.
    size_t m_at = 0;
    int m_depth = 0;
};

} // namespace

// The length is checked on the raw text, counted in UTF-16 code units, before tokenizing. Text of
// only white space is refused here; the tokenizer would make nothing of it but a lone End token.
std::unique_ptr<const ReportExpression::Node> ReportExpressionParser::parse(const QString &source)
{
    if (source.size() > MaxLength)
        throw ReportExpressionError{QStringLiteral("The expression is longer than %1 characters").arg(MaxLength)};
    if (source.trimmed().isEmpty())
        throw ReportExpressionError{QStringLiteral("The expression is empty")};
    Parser parser(source, ReportExpressionTokenizer::tokens(source));
    return parser.parseAll();
}
