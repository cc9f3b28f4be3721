// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/Money.h"

#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

// Reads an amount from money text: what a user types, what a file holds and what the program
// writes. The one reader of amounts in the program; the item form, the find window, the import and
// the plain amounts of the store all read through it.
//
// The locale's reader takes:
// - the plain amount ("1234.5", "-5.25", ".5") and the locale's currency text ("$1,234.50",
//   "($5.25)", "-1.234,50 €", "1.234,50 kr.", "CHF-1’234.50");
// - blanks, thousands separators, the locale's currency symbol and ISO code and any other
//   currency sign anywhere;
// - one sign anywhere (the minus, the locale's minus, or the plus), or parentheses around the
//   number: either makes the amount negative;
// - the locale's decimal separator when it comes after every point ("1.234,50" in German),
//   otherwise the point ("1234.50" from a file in any locale);
// - four decimals; digits past the fourth round half away from zero.
// Letters (other than the symbol), a second decimal separator, two signs, a sign with
// parentheses or a lone parenthesis make it no amount.
//
// The plain reader (Money::fromText) takes only blanks around an optional leading sign, digits and
// one point: the store's own form of an amount.
class MoneyParser
{
public:
    enum class Status {
        Amount,     // the text is an amount
        Empty,      // nothing but blanks, a sign, a symbol or a decimal separator: no digits
        Unfinished, // an amount but for its closing parenthesis (the amount is given)
        Invalid,    // no amount
        TooLarge    // an amount too large to hold
    };

    struct Result
    {
        Status status = Status::Empty;
        Money amount;
        int wholeDigits = 0; // digits before the decimal separator
        int decimals = 0;    // digits after it, all of them

        bool isAmount() const { return status == Status::Amount; }
    };

    explicit MoneyParser(const QLocale &locale = Money::currencyLocale());

    // The reader of plain amounts only.
    static const MoneyParser &plain();

    Result read(QStringView text) const;
    // The amount, or nothing when the text is no amount (empty text is none either).
    std::optional<Money> amount(QStringView text) const;

private:
    MoneyParser(bool decorated);

    // The length of the locale's currency symbol or ISO code at this place of the text, or 0.
    qsizetype symbolAt(QStringView text, qsizetype at) const;
    bool isMinus(QChar c) const;

    bool m_decorated = false;
    QChar m_decimal = u'.';
    QString m_group;
    QString m_minus;
    QString m_symbol;
    QString m_isoCode;
    // The first units of the two symbols (none for an empty one): most characters are neither.
    QChar m_symbolStart;
    QChar m_isoCodeStart;
};
