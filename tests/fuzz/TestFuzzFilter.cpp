// SPDX-License-Identifier: GPL-3.0-or-later
#include "Mutator.h"
#include "common/TestDatabase.h"
#include "items/FindExpression.h"
#include "store/FieldCatalogue.h"
#include "store/FilterParser.h"
#include "store/Schema.h"
#include "store/StoreError.h"
#include "store/Table.h"

#include <QTest>

// Filter texts put together from the filter grammar's tokens in wrong orders, with stray
// operators, brackets and quotes, and texts typed into the find dialog: each one either filters
// the item table or is refused with a message, never crashes or hangs; a filter the parser takes
// always runs; and a typed prefix of a stored name always finds that item.
class TestFuzzFilter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void shuffledTokens();
    void typedSearches();

private:
    struct Outcome
    {
        bool parsed = false;              // the parser took the text
        QString message;                  // why the parser or the table refused it
        std::optional<QStringList> found; // the values of the column in the rows found, when the table ran it
    };
    // Filters the item table with the text.
    Outcome run(const QString &filter, const QString &column = QStringLiteral("Name"));
    static void verifyFinished(const Outcome &outcome, const QByteArray &where);

    std::unique_ptr<TestDatabase> db;
};

namespace {

const QString Mugs = QStringLiteral("Mugs");

// Names that quoting, prefix matching and letter case can spoil.
const QStringList &storedNames()
{
    static const QStringList names{QStringLiteral("O'Brien's 100% _mug_"),
                                   QStringLiteral("*star* and 'quotes'"),
                                   QStringLiteral("Ünïcödé \u20ac 😀"),
                                   QStringLiteral("back\\slash [x] (y)"),
                                   QStringLiteral("  spaced  "),
                                   QStringLiteral("Collection = 'Mugs' And"),
                                   QStringLiteral("''"),
                                   QStringLiteral("12.5")};
    return names;
}

QStringList grammarTokens()
{
    QStringList tokens{
        QStringLiteral("="),         QStringLiteral("and"),       QStringLiteral("And"),
        QStringLiteral("AND"),       QStringLiteral("or"),        QStringLiteral("not"),
        QStringLiteral("TRUE"),      QStringLiteral("false"),     QStringLiteral("("),
        QStringLiteral(")"),         QStringLiteral("["),         QStringLiteral("]"),
        QStringLiteral("<"),         QStringLiteral(">"),         QStringLiteral("<>"),
        QStringLiteral("=="),        QStringLiteral("*"),         QStringLiteral("'"),
        QStringLiteral("''"),        QStringLiteral("'''"),       QStringLiteral("'Mugs'"),
        QStringLiteral("'a*'"),      QStringLiteral("'*'"),       QStringLiteral("'it''s'"),
        QStringLiteral("'unclosed"), QStringLiteral("\""),        QStringLiteral("12.5"),
        QStringLiteral("-0"),        QStringLiteral("+.5"),       QStringLiteral("."),
        QStringLiteral("-"),         QStringLiteral("1e308"),     QStringLiteral("99999999999999999999999"),
        QStringLiteral("0.00005"),   QStringLiteral("$1,234.50"), QStringLiteral("($5.25)"),
        QStringLiteral(";"),         QStringLiteral("--"),        QStringLiteral("/*"),
        QStringLiteral("%"),         QStringLiteral("_"),         QStringLiteral("\\"),
        QString(QChar(0)),           QStringLiteral("\u00e9"),    QStringLiteral("😀"),
        QStringLiteral("Nope"),      QStringLiteral("ID"),        QStringLiteral("rowid")};
    tokens += FieldCatalogue::itemColumns();
    return tokens;
}

} // namespace

void TestFuzzFilter::initTestCase()
{
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->opened);
    db->addCollection(Mugs);
    db->addCollection(QStringLiteral("Cups"));
    int n = 0;
    for (const QString &name : storedNames())
        db->addItem(Mugs, {{"Name", name},
                           {"Series", name},
                           {"RetailPrice", QString::number(++n) + QStringLiteral(".25")},
                           {"LimitedEdition", n % 2 == 0}});
    db->addItem(QStringLiteral("Cups"), {{"Name", "O'Brien's cup"}});
}

TestFuzzFilter::Outcome TestFuzzFilter::run(const QString &filter, const QString &column)
{
    Outcome outcome;
    // A blank filter is no filter: the table shows every row.
    outcome.parsed = filter.trimmed().isEmpty() ||
                     FilterParser::translate(filter, Schema::collection(), &outcome.message).has_value();
    Table &items = *db->dm().CollectionsTable;
    items.setFilter(filter);
    items.setFiltered(true);
    try {
        items.open();
        QStringList found;
        for (items.first(); !items.eof(); items.next())
            found.append(items.fieldText(column));
        if (found.size() == items.recordCount())
            outcome.found = found;
    } catch (const StoreError &e) {
        outcome.message += e.text();
    }
    items.reset();
    return outcome;
}

// Every text is either used or refused with a message, and the parser and the table agree on which.
void TestFuzzFilter::verifyFinished(const Outcome &outcome, const QByteArray &where)
{
    QVERIFY2(outcome.parsed == outcome.found.has_value(), where.constData());
    QVERIFY2(outcome.parsed || !outcome.message.isEmpty(), where.constData());
}

void TestFuzzFilter::shuffledTokens()
{
    const QList<QStringList> sound{
        {"Collection", "=", "'Mugs'"},
        {"Collection", "=", "'Mugs'", "And", "Name", "=", "'O''Brien*'"},
        {"Collection", "=", "'Mugs'", "and", "RetailPrice", "=", "2.25", "and", "LimitedEdition", "=", "TRUE"},
        {"Series", "=", "'*'", "AND", "Check1", "=", "FALSE"}};
    const QStringList tokens = grammarTokens();
    Mutator mutator(121226);
    const int iterations = Mutator::iterations(10000);
    for (int i = 0; i < iterations; ++i) {
        QString filter = mutator.shuffle(mutator.pick(sound), tokens);
        if (mutator.chance(25))
            filter = QString::fromUtf8(mutator.mutate(filter.toUtf8(), {"'", "''", "=", " and ", "*", "\xc3", "("}));
        verifyFinished(run(filter), "iteration " + QByteArray::number(i) + ": " + filter.toUtf8());
        if (QTest::currentTestFailed())
            return;
    }
    // The sound filters themselves find what they should.
    QCOMPARE(run(QStringLiteral("Collection = 'Mugs'")).found.value_or(QStringList()).size(), storedNames().size());
    QCOMPARE(run(QStringLiteral("Collection = 'mugs' And Name = 'O''Brien*'")).found,
             std::optional<QStringList>(QStringList{storedNames().front()}));
}

void TestFuzzFilter::typedSearches()
{
    Mutator mutator(20261213);
    const QStringList pieces{"'", "''", "*", "%",  "_",    "\\",     "=", " and ", "(",
                             "$", "-",  "1", ".5", "TRUE", "\u00e9", "😀", " "};
    const int iterations = Mutator::iterations(10000);
    for (int i = 0; i < iterations; ++i) {
        const int position = mutator.below(FindExpression::EntryCount);
        const QString name = mutator.pick(storedNames());
        // Half the time a prefix of a stored name, in the Name entry, which must find it.
        const bool prefix = position == 0 && mutator.chance(50);
        // A prefix ends at a character boundary: what can be typed never holds half a surrogate pair.
        int typed = prefix ? mutator.below(int(name.size())) + 1 : 0;
        if (typed > 0 && typed < name.size() && name.at(typed - 1).isHighSurrogate())
            ++typed;
        QString text = prefix ? name.left(typed) : QString();
        if (!prefix) {
            const int count = mutator.below(6);
            for (int k = 0; k < count; ++k)
                text += mutator.pick(pieces);
        }
        QString error;
        const std::optional<QString> filter = FindExpression::build(Mugs, position, text, &error);
        const QByteArray where = "iteration " + QByteArray::number(i) + ": " + filter.value_or(text).toUtf8();
        if (!filter) {
            QVERIFY2(!error.isEmpty(), where.constData());
            continue;
        }
        const QString column = FieldCatalogue::column(FindExpression::fieldOfEntry(position));
        const Outcome outcome = run(*filter, column);
        verifyFinished(outcome, where.constData());
        // Text entries look for what was typed, as typed: the filter always runs, finds only
        // values that start with the text, and finds the item whose name starts with it.
        if (FindExpression::clauseKind(position) == FindExpression::ClauseKind::Text) {
            QVERIFY2(outcome.found, where.constData());
            for (const QString &value : *outcome.found)
                QVERIFY2(value.startsWith(text, Qt::CaseInsensitive), (where + " found " + value.toUtf8()).constData());
        }
        if (prefix)
            QVERIFY2(outcome.found && outcome.found->contains(name), where.constData());
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_GUILESS_MAIN(TestFuzzFilter)
#include "TestFuzzFilter.moc"
