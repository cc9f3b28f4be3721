// SPDX-License-Identifier: GPL-3.0-or-later
// Times report expressions: parsing a typical calculated value, and evaluating it for every row of
// a large list of rows held in memory, against the same calculation written out in C++ on the same
// rows. Each figure is the best of three runs.
//
//   bench_report_expression [row count]          (default: 100000)

#include "reports/expression/ReportExpression.h"
#include "store/Money.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Times a report expression against the same calculation written out in C++, over rows held in
// memory. Each Item is exposed to the expression through ItemContext, which answers its three
// field names. The loop sets context.item to one row at a time before each evaluate call. The
// formatted results and the sums of units feed checksums, so the work has a visible result and the
// two sides can be compared at the end. A second, purely arithmetic expression is timed the same
// way, so the cost of formatting doesn't hide the cost of evaluating.
const QString Source = QStringLiteral(
    "If(Value > 100 And Not LimitedEdition, Upper(Left(Name, 10)) & \": \" & Text(Value * 1.08), \"-\")");

// One row held in memory; limited is what the expression reads as LimitedEdition.
struct Item
{
    QString name;
    Money value;
    bool limited = false;
};

class ItemContext : public ReportExpressionContext
{
public:
    // Must point at a row before field is called; each loop sets it afresh for every row.
    const Item *item = nullptr;

    // Matches the three names without regard to case; any other name returns false and leaves
    // *value as it was.
    bool field(const QString &name, QVariant *value) const override
    {
        if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
            *value = item->name;
        else if (name.compare(QLatin1String("Value"), Qt::CaseInsensitive) == 0)
            *value = QVariant::fromValue(item->value);
        else if (name.compare(QLatin1String("LimitedEdition"), Qt::CaseInsensitive) == 0)
            *value = item->limited;
        else
            return false;
        return true;
    }
};

// Runs once three times and keeps the shortest time in seconds; every run is timed in full.
double best(const std::function<void()> &once)
{
    double fastest = -1;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        once();
        const double seconds = timer.nsecsElapsed() / 1e9;
        fastest = fastest < 0 ? seconds : std::min(fastest, seconds);
    }
    return fastest;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A missing argument gives 100000 rows; a zero, negative or non-numeric argument gives 1 row.
    const int rows = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;

    std::vector<Item> items(rows);
    // Row 2, for example, gets 2 * 1234 = 2468 units. Every seventh row, starting with row 0, is
    // limited.
    for (int i = 0; i < rows; ++i)
        items[i] = {QStringLiteral("Porcelain vase no. %1").arg(i), Money::fromUnits(qint64(i % 5000) * 1234),
                    i % 7 == 0};

    // Each timed run parses the source 10,000 times and discards the result.
    const int parses = 10000;
    const double parsing = best([&] {
        for (int i = 0; i < parses; ++i)
            ReportExpression::parse(Source);
    });

    const ReportExpression expression = ReportExpression::parse(Source);
    qsizetype checksum = 0;
    const double evaluating = best([&] {
        ItemContext context;
        for (const Item &item : items) {
            context.item = &item;
            checksum += expression.evaluate(context).toString().size();
        }
    });

    qsizetype bareChecksum = 0;
    const double bare = best([&] {
        const Money hundred = Money::fromWhole(100);
        for (const Item &item : items) {
            QString text = QStringLiteral("-");
            if (item.value > hundred && !item.limited) {
                // Value * 1.08 written out with rounding half away from zero, since integer
                // division truncates toward zero: 1234 units give (133272 + 50) / 100 = 1333.
                const Money taxed =
                    Money::fromUnits((item.value.units() * 108 + (item.value.units() < 0 ? -50 : 50)) / 100);
                text = item.name.left(10).toUpper() + QStringLiteral(": ") +
                       taxed.toCurrencyString(Money::currencyLocale(), Money::Decimals::Exact);
            }
            bareChecksum += text.size();
        }
    });

    // Arithmetic alone, where no formatting hides the cost of the evaluation.
    const ReportExpression sum = ReportExpression::parse(QStringLiteral("Value * 1.08 + 1"));
    qint64 units = 0;
    const double summing = best([&] {
        ItemContext context;
        for (const Item &item : items) {
            context.item = &item;
            units += sum.evaluate(context).value<Money>().units();
        }
    });
    qint64 bareUnits = 0;
    const double bareSumming = best([&] {
        for (const Item &item : items) {
            const qint64 v = item.value.units() * 108;
            // Money::Scale is added for the "+ 1", so both sums agree only while one whole is
            // Scale units.
            bareUnits += (v + (v < 0 ? -50 : 50)) / 100 + Money::Scale;
        }
    });

    std::printf("parse: %.2f us per expression (%d parses)\n", parsing * 1e6 / parses, parses);
    std::printf("evaluate: %.3f s for %d rows (%.0f ns per row)\n", evaluating, rows, evaluating * 1e9 / rows);
    std::printf("written out in C++: %.3f s (%.0f ns per row), %.1f times faster\n", bare, bare * 1e9 / rows,
                evaluating / bare);
    std::printf("arithmetic (Value * 1.08 + 1): %.0f ns per row, written out in C++: %.1f ns per row\n",
                summing * 1e9 / rows, bareSumming * 1e9 / rows);
    // The message shows only the two string checksums, even when it is the unit sums that differ.
    if (checksum != bareChecksum || units != bareUnits)
        std::printf("warning: the results differ (%lld, %lld)\n", qlonglong(checksum), qlonglong(bareChecksum));
    return 0;
}
