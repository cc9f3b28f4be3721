// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

// The style of every window: the platform's own (or the one chosen with -style), except that the
// arrows of the menu bar's and tool bars' overflow buttons are read only when such a button is
// first drawn. The buttons are made with the main window and stay hidden unless the window is too
// narrow for its menus or tool buttons; reading their pictures at once would make the program
// look through every image format it knows while it starts.
class ProgramStyle : public QProxyStyle
{
    Q_OBJECT

public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
