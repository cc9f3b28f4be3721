// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/Money.h"
#include "store/Schema.h"

#include <QString>
#include <QVariant>

// Conversion of a column's values between what is stored and what the program reads and writes:
// money as ten-thousandths, yes/no as 0 or 1, whole numbers, texts and bytes.
class ColumnValues
{
public:
    // Text, memo and date columns: compared without regard to case and searched as text.
    static bool isTextKind(ColumnKind kind);

    // The value to store for a value given in any form (text, number, yes/no). An empty text stores
    // nothing for money, yes/no and whole numbers. Throws StoreError for a text the column cannot hold.
    static QVariant stored(const ColumnDef &column, const QVariant &value);

    // The stored value as the program reads it, for telling whether a write changes anything.
    static QString readForm(const ColumnDef &column, const QVariant &stored);

    // The stored value as text: money as its plain amount, yes/no as True or False, nothing as "".
    static QString text(const ColumnDef &column, const QVariant &stored);

    // The stored value as an amount; a money column holds ten-thousandths, other columns text.
    static Money money(const ColumnDef &column, const QVariant &stored);
};
