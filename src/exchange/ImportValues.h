// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/Money.h"

class MoneyParser;
#include <QString>
#include <QStringView>
#include <optional>

// How the import reads one value of a file.
namespace ImportValues {

// The first `length` characters of the text, counted as a reader sees them (VisibleText).
QString cut(const QString &text, int length);
QStringView cut(QStringView text, int length);

// The amount a money value stands for, read by MoneyParser: currency text or a plain amount, with
// its sign; empty text and text that is no amount give 0. Nothing when the amount is too large
// to store. Reads with `parser` when given (the import makes one for all its values).
std::optional<Money> money(QStringView text, const MoneyParser *parser = nullptr);
// Whether money() gives 0 for a text that is not blank: it holds no amount.
bool readsAsZero(QStringView text, const MoneyParser *parser = nullptr);

// A yes/no value: true when the value, blanks around it left out, starts with 1, T or Y in any
// letter case.
bool yesNo(QStringView text);

} // namespace ImportValues
