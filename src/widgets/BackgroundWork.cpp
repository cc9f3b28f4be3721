// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/BackgroundWork.h"

#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <memory>

bool RunInBackground(QWidget *parent, const QString &text, const std::function<bool(const WorkProgress &)> &work,
                     const std::function<void()> &cancel)
{
    // Giving 0 as both minimum and maximum shows a busy indicator until progress reports a total.
    // An empty button text leaves out the Cancel button.
    QProgressDialog dialog(text, cancel ? QStringLiteral("Cancel") : QString(), 0, 0, parent);
    if (cancel)
        QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&cancel] { cancel(); });
    dialog.setWindowModality(Qt::ApplicationModal);
    // Without this, reaching the maximum would reset or hide the window while the work may still
    // be running.
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    dialog.setMinimumDuration(400);
    dialog.setValue(0);

    // The guard empties when the dialog is destroyed, so progress reports queued after it has gone
    // do nothing.
    QPointer<QProgressDialog> shown(&dialog);
    const WorkProgress progress = [shown](int done, int total) {
        // Handed to the window's thread; dropped when the window is gone.
        QMetaObject::invokeMethod(
            shown.data(),
            [shown, done, total] {
                if (!shown)
                    return;
                shown->setMaximum(total);
                shown->setValue(done);
            },
            Qt::QueuedConnection);
    };
    bool result = false;
    // result and work are captured by reference, which holds only because wait() below returns
    // before this function does.
    std::unique_ptr<QThread> thread(QThread::create([&] { result = work(progress); }));
    QEventLoop loop;
    // finished is emitted from the work thread. The queued connection lets the loop's own thread
    // quit it, and until then the loop keeps the dialog drawn and its Cancel button answering.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec();
    thread->wait();
    return result;
}
