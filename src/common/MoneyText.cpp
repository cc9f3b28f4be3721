// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/MoneyText.h"

#include "store/MoneyParser.h"

namespace MoneyText {

Validity validate(const QString &text, const QLocale &locale)
{
    // Blank or whitespace-only text is accepted before the parser runs.
    if (text.trimmed().isEmpty())
        return Validity::Acceptable;
    const MoneyParser::Result read = MoneyParser(locale).read(text);
    switch (read.status) {
    case MoneyParser::Status::Empty:
    case MoneyParser::Status::Unfinished:
        return Validity::Intermediate;
    case MoneyParser::Status::Amount:
        // An amount is accepted only with at most four decimals and at most MaxWholeDigits (13)
        // digits before the point. For example, "1.23456" has five decimals, so it is Invalid.
        if (read.decimals <= 4 && read.wholeDigits <= MaxWholeDigits)
            return Validity::Acceptable;
        return Validity::Invalid;
    case MoneyParser::Status::Invalid:
    case MoneyParser::Status::TooLarge:
        break;
    }
    return Validity::Invalid;
}

std::optional<Money> parse(const QString &text, const QLocale &locale)
{
    // Intermediate text also gets past this test and is read again below.
    if (validate(text, locale) == Validity::Invalid)
        return std::nullopt;
    const MoneyParser::Result read = MoneyParser(locale).read(text);
    return read.status == MoneyParser::Status::Empty ? Money() : read.amount;
}

} // namespace MoneyText
