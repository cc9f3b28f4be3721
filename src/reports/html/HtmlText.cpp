// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/html/HtmlText.h"

#include <QFileInfo>
#include <QUrl>

namespace HtmlText {

QString escaped(const QString &text)
{
    QString result;
    appendEscaped(result, text);
    return result;
}

QString escapedLines(const QString &text)
{
    QString lines = escaped(text);
    // CR LF pairs are replaced first, so each pair gives one `<br>` and not two; then a lone CR
    // counts as a line end. For example, "a\r\nb\rc" gives "a<br>b<br>c".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // The text is escaped before this step, so the `<br>` put in here is the only markup the
    // result holds.
    return lines.replace(u'\n', QStringLiteral("<br>"));
}

void appendEscaped(QByteArray &out, QByteArrayView text)
{
    // Runs of bytes that need no entity are copied in one append each. Multi-byte UTF-8 sequences
    // hold only bytes of 0x80 and above, so matching the four ASCII bytes one at a time never
    // splits a character.
    qsizetype plain = 0; // start of the bytes not yet appended
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char *entity = nullptr;
        switch (text[i]) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '"':
            entity = "&quot;";
            break;
        default:
            continue;
        }
        out.append(text.sliced(plain, i - plain));
        out.append(entity);
        plain = i + 1;
    }
    // This appends the tail after the last entity, or the whole text when none was found. Empty
    // text appends nothing.
    out.append(text.sliced(plain));
}

void appendEscaped(QString &out, QStringView text)
{
    qsizetype plain = 0; // start of the characters not yet appended
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Surrogates never match the four characters, so a surrogate pair is copied through whole.
        const char16_t c = text[i].unicode();
        const char *entity = nullptr;
        switch (c) {
        case u'&':
            entity = "&amp;";
            break;
        case u'<':
            entity = "&lt;";
            break;
        case u'>':
            entity = "&gt;";
            break;
        case u'"':
            entity = "&quot;";
            break;
        default:
            continue;
        }
        out.append(text.mid(plain, i - plain));
        out.append(QLatin1String(entity));
        plain = i + 1;
    }
    out.append(text.mid(plain));
}

QString relativeLink(const QString &fileName)
{
    // toPercentEncoding encodes the UTF-8 bytes and leaves only unreserved ASCII as it is, so the
    // Latin-1 conversion loses nothing. For example, "my file#1.html" gives "my%20file%231.html".
    return QString::fromLatin1(QUrl::toPercentEncoding(fileName));
}

namespace {

bool isDosPath(const QString &path)
{
    if (path.contains(u'\\'))
        return true;
    // The drive letter must be ASCII, so a non-ASCII letter followed by a colon is taken as a
    // local path.
    return path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter() && path.at(0).unicode() < 128;
}

} // namespace

QString pictureSource(const QString &path)
{
    if (path.trimmed().isEmpty())
        return {};
    if (isDosPath(path)) {
        QString converted = path;
        // Every colon becomes `|`, not only the drive's.
        converted.replace(u':', u'|').replace(u'\\', u'/');
        // A share on another machine (\\server\folder) names that machine as the URL's host.
        const bool share = converted.startsWith(QLatin1String("//"));
        while (converted.startsWith(u'/'))
            converted.remove(0, 1);
        return (share ? QStringLiteral("file://") : QStringLiteral("file:///")) +
               QString::fromLatin1(QUrl::toPercentEncoding(converted, "/|"));
    }
    // Other paths are made absolute against the current directory before they become a file URL.
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

} // namespace HtmlText
