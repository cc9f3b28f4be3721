// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Text made safe for a page: markup characters written as entities, so a value shows as
// itself and never becomes an element or attribute.
namespace HtmlText {

// `&`, `<`, `>` and `"` as entities; everything else as it is.
QString escaped(const QString &text);
// The same, with each line end (CR LF, LF or CR) written as `<br>`.
QString escapedLines(const QString &text);
// The same as escaped(), appended to `out`.
void appendEscaped(QString &out, QStringView text);
// The same for UTF-8 text, appended to UTF-8 bytes.
void appendEscaped(QByteArray &out, QByteArrayView text);

// The address of a file beside the page, percent-encoded (UTF-8) so blanks, `#`, `?` and `%`
// in its name still lead to it.
QString relativeLink(const QString &fileName);

// The source address of a picture: a file URL of the stored path. A path stored in the
// DOS/Windows form (drive letter or backslashes) has its colons written as `|` and its
// backslashes as `/` (C:\Pictures\vase.jpg gives file:///C|/Pictures/vase.jpg; a share
// \\server\pics\a.jpg gives file://server/pics/a.jpg). Empty for an empty path.
QString pictureSource(const QString &path);

} // namespace HtmlText
