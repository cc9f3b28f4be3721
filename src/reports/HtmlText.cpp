/*
 * Turns text and file paths into pieces of HTML. Text is entity-escaped, and file names become
 * percent-encoded relative links. Picture paths become file URLs: paths in drive-letter or
 * backslash form are rewritten by hand, and other paths go through QUrl as local files.
 */
#include "reports/HtmlText.h"

#include <QFileInfo>
#include <QUrl>

namespace HtmlText {

QString escaped(const QString &text)
{
    QString result;
    // Each escaped character grows to four to six characters, so an eighth extra is reserved up
    // front to cover a few of them without regrowing.
    result.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            result += QLatin1String("&amp;");
            break;
        case u'<':
            result += QLatin1String("&lt;");
            break;
        case u'>':
            result += QLatin1String("&gt;");
            break;
        case u'"':
            result += QLatin1String("&quot;");
            break;
        default:
            result += c;
        }
    }
    return result;
}

QString relativeLink(const QString &fileName)
{
    // Every character outside the unreserved set is encoded, the slash included: "a b/c.htm"
    // becomes "a%20b%2Fc.htm".
    return QString::fromLatin1(QUrl::toPercentEncoding(fileName));
}

namespace {

bool isDosPath(const QString &path)
{
    // A backslash anywhere counts, and so does an ASCII letter followed by a colon, as in
    // "C:pic.jpg".
    if (path.contains(u'\\'))
        return true;
    return path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter() && path.at(0).unicode() < 128;
}

} // namespace

QString pictureSource(const QString &path)
{
    if (path.trimmed().isEmpty())
        return {};
    if (isDosPath(path)) {
        QString converted = path;
        converted.replace(u':', u'|').replace(u'\\', u'/');
        // A share on another machine (\\server\folder) names that machine as the URL's host.
        const bool share = converted.startsWith(QLatin1String("//"));
        // The leading slashes are stripped so that the prefix alone decides how many slashes
        // follow "file:".
        while (converted.startsWith(u'/'))
            converted.remove(0, 1);
        return (share ? QStringLiteral("file://") : QStringLiteral("file:///")) +
               QString::fromLatin1(QUrl::toPercentEncoding(converted, "/|"));
    }
    // A relative path is resolved against the current working directory before it becomes a URL.
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

} // namespace HtmlText
