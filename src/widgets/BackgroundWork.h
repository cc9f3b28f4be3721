// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QWidget;

// Told how far a piece of work is: steps done of the whole (a whole of 0 while it is not known).
using WorkProgress = std::function<void(int done, int total)>;

// Runs work on a thread of its own, so the windows go on drawing themselves while it runs, and
// gives its result once it is done. Meanwhile a progress window over parent shows text and how far
// the work is, and keeps input from the windows below. With cancel, the window has a Cancel button
// that calls it (from this thread; the work should then end soon); without, it has none. The work
// must not touch windows, nor the database through Qt's objects: what it needs is taken before.
bool RunInBackground(QWidget *parent, const QString &text, const std::function<bool(const WorkProgress &)> &work,
                     const std::function<void()> &cancel = {});
