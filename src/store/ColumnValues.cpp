// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ColumnValues.h"

#include "store/StoreError.h"

bool ColumnValues::isTextKind(ColumnKind kind)
{
    return kind == ColumnKind::Text || kind == ColumnKind::Memo || kind == ColumnKind::DateTime;
}

QVariant ColumnValues::stored(const ColumnDef &column, const QVariant &value)
{
    // A null value stores null for every kind of column.
    if (value.isNull())
        return {};
    switch (column.kind) {
    case ColumnKind::Money: {
        // A number is taken as a whole amount and scaled to stored units, e.g. 5 stores 5 ×
        // Money::Scale.
        if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
            return value.toLongLong() * Money::Scale;
        const std::optional<Money> amount = Money::fromText(value.toString());
        // Text that is not an amount stores null when it is blank and throws otherwise.
        if (!amount) {
            if (value.toString().trimmed().isEmpty())
                return {};
            throw StoreError(QStringLiteral("'%1' is not a valid amount for %2.").arg(value.toString(), column.name));
        }
        return amount->units();
    }
    case ColumnKind::Logical: {
        // A bool stores 1 or 0; text accepts True, False, 1 or 0, case-insensitively and trimmed,
        // e.g. " true " stores 1.
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? 1 : 0;
        const QString t = value.toString().trimmed();
        if (t.isEmpty())
            return {};
        if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || t == u"1")
            return 1;
        if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0 || t == u"0")
            return 0;
        throw StoreError(QStringLiteral("'%1' is not True or False for %2.").arg(value.toString(), column.name));
    }
    case ColumnKind::Integer:
    case ColumnKind::AutoInc: {
        // Only a blank string stores null; anything else goes through its text, so " 42 " stores
        // 42 and "4.5" throws.
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return {};
        bool ok = false;
        const qlonglong n = value.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw StoreError(QStringLiteral("'%1' is not a whole number for %2.").arg(value.toString(), column.name));
        return n;
    }
    case ColumnKind::Blob:
        return value.toByteArray();
    default:
        return value.toString();
    }
}

QString ColumnValues::readForm(const ColumnDef &column, const QVariant &stored)
{
    // Null reads as "0" for number, money and yes/no columns, so storing 0 over null counts as no
    // change; for text and byte columns it reads as "".
    if (stored.isNull())
        return isTextKind(column.kind) || column.kind == ColumnKind::Blob ? QString() : QStringLiteral("0");
    if (column.kind == ColumnKind::Blob)
        return QString::fromLatin1(stored.toByteArray().toHex());
    return stored.toString();
}

QString ColumnValues::text(const ColumnDef &column, const QVariant &stored)
{
    if (stored.isNull())
        return {};
    switch (column.kind) {
    case ColumnKind::Money:
        return Money::fromUnits(stored.toLongLong()).toPlainString();
    case ColumnKind::Logical:
        // Any non-zero number reads as True.
        return stored.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return stored.toString();
    }
}

Money ColumnValues::money(const ColumnDef &column, const QVariant &stored)
{
    if (column.kind == ColumnKind::Money)
        return Money::fromUnits(stored.toLongLong());
    // A text that is not an amount gives Money(), with no error.
    return Money::fromText(stored.toString()).value_or(Money());
}
