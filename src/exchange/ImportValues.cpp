// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ImportValues.h"

#include "common/TextHelpers.h"
#include "store/MoneyParser.h"
#include "store/VisibleText.h"

namespace ImportValues {

QString cut(const QString &text, int length)
{
    return VisibleText::left(text, length);
}

QStringView cut(QStringView text, int length)
{
    return VisibleText::left(text, length);
}

std::optional<Money> money(QStringView text, const MoneyParser *parser)
{
    // Without a parser a new MoneyParser is made for this one call; passing one lets a whole
    // import share it.
    const MoneyParser::Result read = parser ? parser->read(text) : MoneyParser().read(text);
    switch (read.status) {
    case MoneyParser::Status::Amount:
        return read.amount;
    // Only a too-large amount gives nothing, so the caller can tell it apart from text that holds
    // no amount.
    case MoneyParser::Status::TooLarge:
        return std::nullopt;
    case MoneyParser::Status::Empty:
    case MoneyParser::Status::Unfinished:
    case MoneyParser::Status::Invalid:
        break;
    }
    // Empty, unfinished and invalid text all come out as a zero amount.
    return Money();
}

bool readsAsZero(QStringView text, const MoneyParser *parser)
{
    // Blank text also gives 0 from money(), but it is not counted here, so an empty cell is not
    // reported as altered.
    if (text.trimmed().isEmpty())
        return false;
    const MoneyParser::Status status = (parser ? parser->read(text) : MoneyParser().read(text)).status;
    // Amount and TooLarge are not counted: the first is read as it stands, and money() gives
    // nothing for the second, not 0.
    return status == MoneyParser::Status::Empty || status == MoneyParser::Status::Unfinished ||
           status == MoneyParser::Status::Invalid;
}

bool yesNo(QStringView text)
{
    // Blanks are trimmed before TextToBool, so " yes" reads like "yes".
    return TextToBool(text.trimmed());
}

} // namespace ImportValues
