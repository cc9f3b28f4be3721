// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <utility>

// Names under which the values of an enumeration are written in a document.
template<typename E, size_t N>
using JsonNames = std::array<std::pair<E, const char *>, N>;

template<typename E, size_t N>
QString jsonNameOf(const JsonNames<E, N> &names, E value)
{
    for (const auto &[v, name] : names)
        if (v == value)
            return QString::fromLatin1(name);
    return {};
}

// Reads the values of a JSON document with their types and ranges checked. The first fault is kept
// with the place where it was met ("Band 2, element 3, style: "size" should be a number from 1 to
// 500."); readers of nested objects share it. After a fault, reads leave their targets as they are,
// so a document can be read straight through and the fault asked for at the end. Counted things
// (elements, bands, ...) are limited over the whole document, so that a hostile document cannot
// make the program build millions of values.
class JsonReader
{
public:
    explicit JsonReader(const QJsonObject &object);

    bool ok() const { return m_state->fault.isEmpty(); }
    // The first fault, beginning with a capital letter; empty when there was none.
    QString error() const;
    // Keeps `what` as the fault, prefixed with where this reader is, unless one is kept already.
    void fail(const QString &what) const;

    // A reader of the object under `key` (an empty one when the key is missing), named `name`.
    JsonReader object(const char *key, const QString &name) const;
    // A reader of the list's item `index`, named "`what` index+1" (one-based, as users count).
    JsonReader item(const QJsonArray &list, int index, const QString &what) const;

    QJsonValue value(const char *key) const { return m_object.value(QLatin1String(key)); }
    bool has(const char *key) const { return !value(key).isUndefined(); }
    // The list under `key`; empty when missing or not a list (then a fault).
    QJsonArray array(const char *key) const;
    // The list under `key` of exactly `count` numbers; empty when missing or faulty.
    QList<qreal> numbers(const char *key, int count) const;

    // Each get leaves `out` as it is when the key is missing or its value is faulty.
    void get(const char *key, QString *out) const;
    void get(const char *key, bool *out) const;
    void get(const char *key, qreal *out, qreal lowest, qreal highest) const;
    void get(const char *key, int *out, int lowest, int highest) const;
    // A colour written "#rrggbb" or "#aarrggbb"; an empty text is no colour.
    void get(const char *key, QColor *out) const;

    template<typename E, size_t N>
    void getName(const char *key, const JsonNames<E, N> &names, E *out, bool required = false) const
    {
        const QJsonValue v = value(key);
        if (v.isUndefined()) {
            if (required)
                fail(QStringLiteral("\"%1\" is missing.").arg(QLatin1String(key)));
            return;
        }
        if (const std::optional<E> e = lookUp(key, names, v))
            *out = *e;
    }
    template<typename E, size_t N>
    std::optional<E> lookUp(const char *key, const JsonNames<E, N> &names, const QJsonValue &v) const
    {
        if (!v.isString()) {
            fail(QStringLiteral("\"%1\" should be a text.").arg(QLatin1String(key)));
            return std::nullopt;
        }
        for (const auto &[e, name] : names)
            if (v.toString() == QLatin1String(name))
                return e;
        fail(QStringLiteral("the %1 \"%2\" is not known.").arg(QLatin1String(key), v.toString()));
        return std::nullopt;
    }

    // Counts one more `what` ("elements") in the whole document; past `limit` a fault naming the
    // limit, and false.
    bool count(const QString &what, int limit) const;

private:
    struct State
    {
        QString fault;
        QHash<QString, int> counts;
    };
    JsonReader(std::shared_ptr<State> state, QJsonObject object, QString where);
    QString inside(const QString &name) const;

    std::shared_ptr<State> m_state;
    QJsonObject m_object;
    QString m_where;
};
