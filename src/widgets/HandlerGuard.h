// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

// The window edge: handlers of buttons, menu commands, focus changes and dialog closes run through
// here, so that no exception ever crosses Qt's own code. A store failure (or any other exception)
// is shown in an error box with its own text, and the window goes on.

// Shows a failure in an error box (a general text when it has none), after putting back any busy
// cursor. A failure while a failure is being shown only goes to the log.
void ShowFailure(const QString &text);

// Shows the exception being handled (call it inside a catch block): a store error's text, another
// exception's message, or the general text.
void ShowCurrentFailure();

// Runs the handler; gives false when it failed (the failure has then been shown).
bool RunGuarded(const std::function<void()> &handler);

// A window's handler as a slot that runs it guarded:
//     connect(Button1, &QPushButton::clicked, this, Guarded(this, &TAddEditForm::Button1Click));
template<typename Window, typename... Args>
auto Guarded(Window *window, void (Window::*handler)(Args...))
{
    return [window, handler](Args... args) { RunGuarded([&] { (window->*handler)(args...); }); };
}
