// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/MoneyValidator.h"

#include "common/MoneyText.h"

MoneyValidator::MoneyValidator(QObject *parent)
    : QValidator(parent)
{
}

// MoneyText's three results map one to one; any other value counts as Invalid. The position is
// ignored and the input is never altered.
QValidator::State MoneyValidator::validate(QString &input, int &) const
{
    switch (MoneyText::validate(input)) {
    case MoneyText::Validity::Acceptable:
        return Acceptable;
    case MoneyText::Validity::Intermediate:
        return Intermediate;
    default:
        return Invalid;
    }
}
