// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/JsonReader.h"

#include <QLocale>

// Each top-level reader gets a fresh State, so it starts with no fault and no counts; readers made
// by object() and item() go through the private constructor and share this State, so one fault and
// one set of counts cover the whole document.
JsonReader::JsonReader(const QJsonObject &object)
    : JsonReader(std::make_shared<State>(), object, QString())
{
}

JsonReader::JsonReader(std::shared_ptr<State> state, QJsonObject object, QString where)
    : m_state(std::move(state))
    , m_object(std::move(object))
    , m_where(std::move(where))
{
}

QString JsonReader::error() const
{
    // Faults are kept as written, mostly starting in lower case ("the document holds more
    // than..."), so only the first character is raised here; a fault that starts with a quote mark
    // stays as it is.
    QString text = m_state->fault;
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

void JsonReader::fail(const QString &what) const
{
    // Only the first fault is kept, so later faults caused by it cannot hide it. With m_where
    // "Band 2, element 3" and what "\"size\" should be...", the kept text is "Band 2, element 3:
    // \"size\" should be...".
    if (ok())
        m_state->fault = m_where.isEmpty() ? what : m_where + QStringLiteral(": ") + what;
}

QString JsonReader::inside(const QString &name) const
{
    // Places are joined with ", ", so "Band 2" inside, then "element 3", gives "Band 2, element
    // 3".
    return m_where.isEmpty() ? name : m_where + QStringLiteral(", ") + name;
}

JsonReader JsonReader::object(const char *key, const QString &name) const
{
    const QJsonValue v = value(key);
    // A missing key is not a fault: toObject() of an undefined value is an empty object, so every
    // read through the child finds nothing and leaves its target unchanged.
    if (!v.isUndefined() && !v.isObject())
        fail(QStringLiteral("\"%1\" should be an object.").arg(QLatin1String(key)));
    return JsonReader(m_state, v.toObject(), inside(name));
}

JsonReader JsonReader::item(const QJsonArray &list, int index, const QString &what) const
{
    // Users count from one, so index 0 with what "Band" is named "Band 1".
    const QString name = QStringLiteral("%1 %2").arg(what).arg(index + 1);
    if (!list.at(index).isObject())
        fail(QStringLiteral("%1 should be an object.").arg(name));
    return JsonReader(m_state, list.at(index).toObject(), inside(name));
}

QJsonArray JsonReader::array(const char *key) const
{
    const QJsonValue v = value(key);
    if (v.isUndefined())
        return {};
    if (!v.isArray()) {
        fail(QStringLiteral("\"%1\" should be a list.").arg(QLatin1String(key)));
        return {};
    }
    return v.toArray();
}

QList<qreal> JsonReader::numbers(const char *key, int count) const
{
    // Without this check a missing key would reach the size test below with zero items and be
    // reported as a fault.
    if (!has(key))
        return {};
    const QJsonArray list = array(key);
    QList<qreal> out;
    for (const QJsonValue &v : list)
        if (v.isDouble())
            out.append(v.toDouble());
    // Both sizes are needed: list.size() catches a wrong length and out.size() catches items that
    // are not numbers. With count 3, [1, "a", 2] gives list 3 and out 2, so it fails.
    if (list.size() != count || out.size() != count) {
        fail(QStringLiteral("\"%1\" should be a list of %2 numbers.").arg(QLatin1String(key)).arg(count));
        return {};
    }
    return out;
}

void JsonReader::get(const char *key, QString *out) const
{
    const QJsonValue v = value(key);
    if (v.isUndefined())
        return;
    if (!v.isString())
        return fail(QStringLiteral("\"%1\" should be a text.").arg(QLatin1String(key)));
    *out = v.toString();
}

void JsonReader::get(const char *key, bool *out) const
{
    const QJsonValue v = value(key);
    if (v.isUndefined())
        return;
    if (!v.isBool())
        return fail(QStringLiteral("\"%1\" should be true or false.").arg(QLatin1String(key)));
    *out = v.toBool();
}

void JsonReader::get(const char *key, qreal *out, qreal lowest, qreal highest) const
{
    const QJsonValue v = value(key);
    if (v.isUndefined())
        return;
    if (!v.isDouble() || v.toDouble() < lowest || v.toDouble() > highest)
        return fail(QStringLiteral("\"%1\" should be a number from %2 to %3.")
                        .arg(QLatin1String(key))
                        .arg(lowest)
                        .arg(highest));
    *out = v.toDouble();
}

void JsonReader::get(const char *key, int *out, int lowest, int highest) const
{
    const QJsonValue v = value(key);
    if (v.isUndefined())
        return;
    // The range tests come before the cast, so qint64(d) only sees values inside the int range.
    // The last test refuses fractions: 2.5 becomes 2 after the cast, which differs, so it fails.
    const double d = v.toDouble(-1e300);
    if (!v.isDouble() || d < lowest || d > highest || d != double(qint64(d)))
        return fail(QStringLiteral("\"%1\" should be a whole number from %2 to %3.")
                        .arg(QLatin1String(key))
                        .arg(lowest)
                        .arg(highest));
    *out = int(d);
}

void JsonReader::get(const char *key, QColor *out) const
{
    const QJsonValue v = value(key);
    if (v.isUndefined())
        return;
    const QString text = v.toString();
    // An empty text means "no colour" and gives an invalid QColor on purpose. Any other text must
    // start with '#', so colour names such as "red" are refused.
    if (v.isString() && text.isEmpty()) {
        *out = QColor();
        return;
    }
    const QColor color = v.isString() && text.startsWith(u'#') ? QColor::fromString(text) : QColor();
    if (!color.isValid())
        return fail(QStringLiteral("\"%1\" should be a colour such as \"#336699\".").arg(QLatin1String(key)));
    *out = color;
}

bool JsonReader::count(const QString &what, int limit) const
{
    // operator[] inserts zero for a new kind, and the counts live in the shared State, so the
    // limit holds across all nested readers. With limit 1000 the 1001st call fails, and so does
    // every call after it.
    int &n = m_state->counts[what];
    if (++n <= limit)
        return true;
    // The English locale groups digits, so 100000 is written as "100,000".
    fail(QStringLiteral("the document holds more than %1 %2, the most it may hold.")
             .arg(QLocale(QLocale::English).toString(limit), what));
    return false;
}
