// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/html/HtmlFileNames.h"

#include <QFile>

namespace {

bool isDeviceName(const QString &base)
{
    const QString upper = base.section(u'.', 0, 0).trimmed().toUpper();
    static const QSet<QString> devices{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                       QStringLiteral("NUL")};
    if (devices.contains(upper))
        return true;
    return upper.size() == 4 && (upper.startsWith(QLatin1String("COM")) || upper.startsWith(QLatin1String("LPT"))) &&
           upper.at(3).isDigit();
}

// Blanks and dots at the end of a name become `_`: some systems drop them.
void guardEnd(QString &base)
{
    int end = base.size();
    while (end > 0 && (base.at(end - 1) == u' ' || base.at(end - 1) == u'.'))
        base[--end] = u'_';
}

// The base cut by whole characters until base and suffix fit in the file system's limit, which
// counts the bytes of the name in the file system's encoding.
QString fitted(QString base, const QString &suffix)
{
    while (!base.isEmpty() && QFile::encodeName(base + suffix).size() > HtmlFileNames::MaxFileNameBytes) {
        base.chop(1);
        if (!base.isEmpty() && base.back().isHighSurrogate())
            base.chop(1);
        guardEnd(base);
    }
    return base + suffix;
}

} // namespace

void HtmlFileNames::reserve(const QString &fileName)
{
    m_used.insert(fileName.toCaseFolded());
}

QString HtmlFileNames::safeBase(const QString &name)
{
    QString base;
    base.reserve(name.size());
    for (const QChar c : name) {
        if (c.unicode() < 32 || c.unicode() == 127 || QStringLiteral("/\\:*?\"<>|").contains(c))
            base += u'_';
        else
            base += c;
    }
    for (int i = 0; i < base.size() && base.at(i) == u'.'; ++i)
        base[i] = u'_';
    if (base.size() > MaxBaseLength) {
        base.truncate(MaxBaseLength);
        if (base.back().isHighSurrogate())
            base.chop(1);
    }
    guardEnd(base);
    if (base.trimmed().isEmpty())
        base = QStringLiteral("Item");
    if (isDeviceName(base))
        base.prepend(u'_');
    return base;
}

QString HtmlFileNames::pageFor(const QString &itemName)
{
    const QString base = safeBase(itemName);
    QString name = fitted(base, QStringLiteral(".HTM"));
    for (int n = 2; m_used.contains(name.toCaseFolded()); ++n)
        name = fitted(base, QStringLiteral(" (%1).HTM").arg(n));
    m_used.insert(name.toCaseFolded());
    return name;
}
