// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace {
bool recording = false;
// What OpenWithShell gives while recording; true unless record(false) was called.
bool recordedResult = true;
QList<QUrl> openedList;
} // namespace

bool OpenWithShell(const QUrl &url, QString *error)
{
    // A missing local file fails before the recording check, so such a URL never lands in
    // opened().
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        if (error)
            *error = QStringLiteral("The file %1 does not exist.").arg(url.toLocalFile());
        return false;
    }
    if (recording) {
        // Every URL that gets this far is remembered, whether the recorded result is success or
        // failure.
        openedList.append(url);
        if (!recordedResult && error)
            *error = QStringLiteral("No program is set up to open %1.").arg(url.toString());
        return recordedResult;
    }
    if (QDesktopServices::openUrl(url))
        return true;
    if (error)
        *error = QStringLiteral("No program is set up to open %1.").arg(url.toDisplayString());
    return false;
}

namespace ShellSeam {
void record(bool succeed)
{
    recording = true;
    recordedResult = succeed;
}

const QList<QUrl> &opened()
{
    return openedList;
}

void reset()
{
    recording = false;
    recordedResult = true;
    // Leaves recording off and the result true, as before the first record call.
    openedList.clear();
}
} // namespace ShellSeam
