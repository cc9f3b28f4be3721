// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/StatusSink.h"

#include <QCoreApplication>

namespace {

StatusSink *installedSink = nullptr;

void LetTextShow()
{
    // processEvents needs an application object; without one the text only reaches the sink.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void setStatusSink(StatusSink *sink)
{
    installedSink = sink;
}

StatusSink *statusSink()
{
    return installedSink;
}

void ShowStatus(const QString &text)
{
    if (!installedSink)
        return;
    installedSink->showStatus(text);
    // The sink gets the text before events run, so the repaint they trigger shows the new text.
    LetTextShow();
}

void ClearStatus()
{
    if (!installedSink)
        return;
    installedSink->clearStatus();
    LetTextShow();
}
