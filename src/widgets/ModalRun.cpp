// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ModalRun.h"

#include <QDialog>

namespace {
// Empty until setHandler is called; while it is empty, RunModal runs the dialog's own exec loop.
ModalSeam::Handler handler;
}

int RunModal(QDialog &dialog)
{
    if (handler)
        return handler(dialog);
    return dialog.exec();
}

namespace ModalSeam {
void setHandler(Handler h)
{
    handler = std::move(h);
}

void reset()
{
    // Later calls to RunModal run real modal loops again.
    handler = {};
}
} // namespace ModalSeam
