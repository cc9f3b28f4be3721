// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/Money.h"

#include <QLocale>
#include <QString>
#include <optional>

// Reading the text of a money entry field. The field shows its amount with
// Money::toCurrencyString(locale, Money::Decimals::Exact), so every stored amount shows exactly.
namespace MoneyText {

// The most digits a user may type before the decimal point.
constexpr int MaxWholeDigits = 13;

// Reads what a user typed or what the field showed: the currency symbol, blanks and thousands
// separators may stand anywhere; a minus sign or parentheses make it negative; the locale's
// decimal point separates at most four decimals. Empty text (or a sign or symbol alone) is 0.
// Anything else gives nothing.
std::optional<Money> parse(const QString &text, const QLocale &locale = Money::currencyLocale());

enum class Validity { Acceptable, Intermediate, Invalid };

// Whether typing may lead to this text: Invalid for letters, a second decimal point, a fifth
// decimal or more than MaxWholeDigits digits; Intermediate for a sign or symbol without digits.
Validity validate(const QString &text, const QLocale &locale = Money::currencyLocale());

} // namespace MoneyText
