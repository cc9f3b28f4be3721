// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/custom/ReportLayout.h"

#include "reports/layout/ReportDefinitionJson.h"
#include "reports/custom/ReportQueryJson.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <functional>

namespace {
// The top-level keys of the stored document. toJson writes them and fromJson reads them.
const QString VersionKey = QStringLiteral("schemaVersion");
const QString NameKey = QStringLiteral("name");
const QString DefinitionKey = QStringLiteral("definition");
const QString QueryKey = QStringLiteral("query");

using UpgradeStep = std::function<bool(QJsonObject &document, QString *error)>;

// Format 0 kept the report's name under "title".
bool nameFromTitle(QJsonObject &document, QString *)
{
    // "title" becomes "name" only when there is no name yet; "title" is removed either way.
    if (!document.contains(NameKey) && document.contains(QStringLiteral("title")))
        document.insert(NameKey, document.value(QStringLiteral("title")));
    document.remove(QStringLiteral("title"));
    return true;
}

// Step n turns a document of format n into one of format n + 1.
const QList<UpgradeStep> &upgradeSteps()
{
    // The index of a step is the format it reads. A new format needs one more step here, and the
    // static_assert fails until the count is brought in line.
    static const QList<UpgradeStep> steps{nameFromTitle};
    static_assert(ReportLayout::CurrentSchemaVersion == 1, "one upgrade step for each older format");
    return steps;
}
} // namespace

QJsonObject ReportLayout::toJson() const
{
    // Always writes the current format number, so a saved document never needs upgrading.
    return QJsonObject{{VersionKey, CurrentSchemaVersion},
                       {NameKey, name},
                       {DefinitionKey, ReportDefinitionJson::toJson(definition)},
                       {QueryKey, ReportQueryJson::toJson(query)}};
}

QByteArray ReportLayout::toBytes() const
{
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

bool ReportLayout::fromJson(const QJsonObject &document, ReportLayout *layout, QString *error)
{
    auto failWith = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const QJsonValue versionValue = document.value(VersionKey);
    // A missing or non-numeric version gives -1 and is refused. The value must also be a whole
    // number, so 1.5 fails the qint64 round trip.
    const double number = versionValue.toDouble(-1);
    if (!versionValue.isDouble() || number < 0 || number != double(qint64(number)))
        return failWith(QStringLiteral("This is not a Curiodex report layout: it has no format number."));
    if (number > CurrentSchemaVersion)
        return failWith(QStringLiteral("This report was saved by a newer version of Curiodex (layout format %1); "
                                       "this version reads format %2 and older.")
                            .arg(qint64(number))
                            .arg(CurrentSchemaVersion));
    // Upgrades a copy, leaving the caller's document alone. A format 0 document runs step 0 and is
    // then marked format 1.
    QJsonObject upgraded = document;
    for (int version = int(number); version < CurrentSchemaVersion; ++version) {
        QString problem;
        if (!upgradeSteps().at(version)(upgraded, &problem))
            return failWith(QStringLiteral("The report layout of format %1 cannot be brought up to date: %2")
                                .arg(version)
                                .arg(problem));
        upgraded.insert(VersionKey, version + 1);
    }

    // The layout is built in a local copy and only assigned at the end, so any failure leaves
    // `layout` untouched.
    ReportLayout l;
    const QJsonValue nameValue = upgraded.value(NameKey);
    // A name of only spaces counts as no name.
    if (!nameValue.isString() || nameValue.toString().trimmed().isEmpty())
        return failWith(QStringLiteral("The report layout has no name."));
    l.name = nameValue.toString();
    const QJsonValue definitionValue = upgraded.value(DefinitionKey);
    if (!definitionValue.isObject())
        return failWith(QStringLiteral("The report layout \"%1\" has no layout of bands.").arg(l.name));
    QString problem;
    if (!ReportDefinitionJson::fromJson(definitionValue.toObject(), &l.definition, &problem))
        return failWith(QStringLiteral("The layout of the report \"%1\" cannot be read: %2").arg(l.name, problem));
    const QJsonValue queryValue = upgraded.value(QueryKey);
    // A missing query is accepted. toObject then gives an empty object, and ReportQueryJson
    // decides what that means.
    if (!queryValue.isUndefined() && !queryValue.isObject())
        return failWith(QStringLiteral("The data of the report \"%1\" should be an object.").arg(l.name));
    if (!ReportQueryJson::fromJson(queryValue.toObject(), &l.query, &problem))
        return failWith(QStringLiteral("Report \"%1\": %2").arg(l.name, problem));
    *layout = l;
    return true;
}

bool ReportLayout::fromBytes(const QByteArray &bytes, ReportLayout *layout, QString *error)
{
    // The size is checked before parsing. For 8 MB and 1 byte, (8388609 + 1048575) >> 20 = 9, so
    // the text reads 9 MB against 8 MB.
    if (bytes.size() > MostBytes) {
        if (error)
            *error = QStringLiteral("The report layout takes %1 MB, more than the %2 MB a layout may take.")
                         .arg((bytes.size() + (1 << 20) - 1) >> 20)
                         .arg(MostBytes >> 20);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = QStringLiteral("The report layout is damaged: %1 at byte %2.")
                         .arg(parseError.errorString())
                         .arg(parseError.offset);
        return false;
    }
    if (!document.isObject()) {
        if (error)
            *error = QStringLiteral("This is not a Curiodex report layout: it is not a JSON object.");
        return false;
    }
    return fromJson(document.object(), layout, error);
}
