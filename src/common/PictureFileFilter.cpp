// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PictureFileFilter.h"

#include <QImageReader>
#include <QStringList>

namespace {
struct PictureKind
{
    const char *description;
    const char *suffix;
};

// Every kind of picture file the dialogs may offer, in the order they offer them.
constexpr PictureKind Kinds[] = {
    {"JPEG Image File (*.jpg)", "jpg"}, {"JPEG Image File (*.jpeg)", "jpeg"},  {"Bitmaps (*.bmp)", "bmp"},
    {"Icons (*.ico)", "ico"},           {"Enhanced Metafiles (*.emf)", "emf"}, {"Metafiles (*.wmf)", "wmf"},
    {"PNG Images (*.png)", "png"},      {"GIF Images (*.gif)", "gif"},
};
} // namespace

bool CanReadPictureSuffix(const QString &suffix)
{
    const QString lower = suffix.toLower();
    // JPEG files are decoded by the program's own reader; the rest need one of Qt's.
    if (lower == QLatin1String("jpg") || lower == QLatin1String("jpeg"))
        return true;
    return QImageReader::supportedImageFormats().contains(lower.toLatin1());
}

QString PictureFileFilter()
{
    QStringList patterns;
    QStringList entries;
    for (const PictureKind &kind : Kinds) {
        const QString suffix = QLatin1String(kind.suffix);
        if (!CanReadPictureSuffix(suffix))
            continue;
        const QString pattern = QStringLiteral("*.") + suffix;
        patterns.append(pattern);
        entries.append(QLatin1String(kind.description) + u'|' + pattern);
    }
    const QString all = patterns.join(u';');
    return QStringLiteral("All (%1)|%1|").arg(all) + entries.join(u'|');
}
