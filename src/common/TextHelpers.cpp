// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TextHelpers.h"

QString QuoteSingle(const QString &text)
{
    return u'\'' + text + u'\'';
}

QString QuoteDouble(const QString &text)
{
    return u'"' + text + u'"';
}

QString CsvField(const QString &text)
{
    bool needsQuotes = false;
    // One such character is enough: a,b gives "a,b" and 5" tall gives "5"" tall".
    for (const QChar c : text) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n') {
            needsQuotes = true;
            break;
        }
    }
    if (!needsQuotes)
        return text;
    QString doubled = text;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return QuoteDouble(doubled);
}

QString StripSingleQuotes(const QString &text)
{
    QString result = text;
    result.remove(u'\'');
    return result;
}

bool TextToBool(QStringView text)
{
    // Emptiness is judged on the trimmed text, but the first character is read from the untrimmed
    // text, so " yes" gives false.
    if (text.trimmed().isEmpty())
        return false;
    const QChar first = text.at(0).toUpper();
    return first == u'1' || first == u'T' || first == u'Y';
}
