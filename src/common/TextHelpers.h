// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Small text helpers shared by the windows, the import and the export.

// 'text' — for collection names in filters; nothing inside is escaped.
QString QuoteSingle(const QString &text);
// "text" — nothing inside is escaped.
QString QuoteDouble(const QString &text);
// One value of a comma-separated line: quoted when it holds a comma, a double quote, CR or LF,
// with inner double quotes doubled; otherwise unchanged.
QString CsvField(const QString &text);
// The text without any single quote.
QString StripSingleQuotes(const QString &text);
// True when the text, upper-cased, starts with 1, T or Y (a leading blank gives false).
bool TextToBool(QStringView text);
