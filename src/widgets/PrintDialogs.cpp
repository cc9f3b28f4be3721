// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/PrintDialogs.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {
PrintDialogSeam::Responder responder;
// Counts only the calls that the responder answers; real dialogs are not counted.
int askedCount = 0;
} // namespace

bool ChoosePrinter(QWidget *parent, QPrinter *printer)
{
    if (responder) {
        ++askedCount;
        return responder(printer);
    }
    QPrintDialog dialog(printer, parent);
    // PrintPageRange offers the from-to page choice in the dialog.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    return dialog.exec() == QDialog::Accepted;
}

namespace PrintDialogSeam {
void setResponder(Responder r)
{
    responder = std::move(r);
}

int asked()
{
    return askedCount;
}

void reset()
{
    responder = {};
    // Zeroes the count along with the responder, so asked() counts from this reset.
    askedCount = 0;
}
} // namespace PrintDialogSeam
