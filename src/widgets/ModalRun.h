// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QDialog;

// Runs a modal window until it closes and gives its result. Commands run their windows through it
// so that tests can look at a window and close it without a modal loop.
int RunModal(QDialog &dialog);

namespace ModalSeam {
// While a handler is set no modal loop runs: the handler gets the window and gives its result.
using Handler = std::function<int(QDialog &dialog)>;
void setHandler(Handler handler);
void reset();
} // namespace ModalSeam
