// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <random>

// Makes inputs for the fuzzing tests: random changes of seed bytes, and texts put together from
// a grammar's tokens. A fixed seed gives the same inputs on every run, so a failure can be
// repeated by its iteration number.
class Mutator
{
public:
    explicit Mutator(quint32 seed)
        : m_random(seed)
    {
    }

    // How many inputs a fuzzing test tries: CURIODEX_FUZZ_ITERATIONS when set, else the default.
    static int iterations(int fallback)
    {
        bool ok = false;
        const int n = qEnvironmentVariableIntValue("CURIODEX_FUZZ_ITERATIONS", &ok);
        return ok && n > 0 ? n : fallback;
    }

    // The first input a fuzzing test runs: CURIODEX_FUZZ_FIRST when set, else 0. The inputs before
    // it are still made (and thrown away), so a long run split into ranges over several processes
    // tries exactly the inputs of one run.
    static int firstIteration()
    {
        bool ok = false;
        const int n = qEnvironmentVariableIntValue("CURIODEX_FUZZ_FIRST", &ok);
        return ok && n > 0 ? n : 0;
    }

    int below(int n) { return n <= 1 ? 0 : int(std::uniform_int_distribution<int>(0, n - 1)(m_random)); }
    bool chance(int percent) { return below(100) < percent; }
    template<typename T>
    const T &pick(const QList<T> &from)
    {
        return from.at(below(int(from.size())));
    }

    // One to four random changes of the bytes: flipped bits, bytes put in or taken out, a piece
    // repeated, a fragment spliced in, a very long field or very many columns.
    QByteArray mutate(QByteArray bytes, const QList<QByteArray> &fragments)
    {
        const int changes = 1 + below(4);
        for (int i = 0; i < changes; ++i) {
            const int at = below(int(bytes.size()) + 1);
            switch (below(8)) {
            case 0:
                if (!bytes.isEmpty())
                    bytes[below(int(bytes.size()))] ^= char(1 << below(8));
                break;
            case 1:
                bytes.insert(at, char(below(256)));
                break;
            case 2:
                bytes.remove(at, 1 + below(16));
                break;
            case 3: {
                const int length = below(int(bytes.size()) - at + 1);
                bytes.insert(at, bytes.mid(at, length).repeated(1 + below(4)));
                break;
            }
            case 4:
            case 5:
                bytes.insert(at, pick(fragments));
                break;
            case 6:
                bytes.insert(at, QByteArray(1 + below(70000), chance(50) ? 'x' : '"'));
                break;
            case 7:
                bytes.insert(at, QByteArray(1 + below(3000), ','));
                break;
            }
        }
        return bytes;
    }

    // Tokens joined with random spacing, some dropped, some repeated, their order partly shuffled.
    QString shuffle(QStringList tokens, const QStringList &extra)
    {
        const int changes = below(6);
        for (int i = 0; i < changes; ++i) {
            const int at = below(int(tokens.size()) + 1);
            switch (below(4)) {
            case 0:
                tokens.insert(at, pick(extra));
                break;
            case 1:
                if (!tokens.isEmpty())
                    tokens.removeAt(below(int(tokens.size())));
                break;
            case 2:
                if (tokens.size() > 1)
                    tokens.swapItemsAt(below(int(tokens.size())), below(int(tokens.size())));
                break;
            case 3:
                if (!tokens.isEmpty())
                    tokens.insert(at, tokens.at(below(int(tokens.size()))));
                break;
            }
        }
        static const QStringList spaces{QStringLiteral(" "), QString(), QStringLiteral("  "), QStringLiteral("\t"),
                                        QStringLiteral("\n")};
        QString text;
        for (const QString &token : tokens)
            text += token + pick(spaces);
        return text;
    }

private:
    std::mt19937 m_random;
};
