// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QPrinter;
class QWidget;

// The system's print dialog for the printer, with a choice of pages; false when the user cancels.
// Every print dialog of the program goes through it, so tests can answer it.
bool ChoosePrinter(QWidget *parent, QPrinter *printer);

namespace PrintDialogSeam {
// While a responder is set no dialog is shown: the responder sets up the printer and answers.
using Responder = std::function<bool(QPrinter *printer)>;
void setResponder(Responder responder);
// How many times the dialog was asked for since the last reset.
int asked();
void reset();
} // namespace PrintDialogSeam
