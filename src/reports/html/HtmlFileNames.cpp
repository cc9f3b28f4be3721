#include "reports/html/HtmlFileNames.h"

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
    int end = base.size();
    while (end > 0 && (base.at(end - 1) == u' ' || base.at(end - 1) == u'.'))
        base[--end] = u'_';
    if (base.trimmed().isEmpty())
        base = QStringLiteral("Item");
    if (isDeviceName(base))
        base.prepend(u'_');
    return base;
}

QString HtmlFileNames::pageFor(const QString &itemName)
{
    const QString base = safeBase(itemName);
    QString name = base + QStringLiteral(".HTM");
    for (int n = 2; m_used.contains(name.toCaseFolded()); ++n)
        name = QStringLiteral("%1 (%2).HTM").arg(base).arg(n);
    m_used.insert(name.toCaseFolded());
    return name;
}
