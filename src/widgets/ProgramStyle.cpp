// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ProgramStyle.h"

#include "widgets/DeferredIcon.h"

#include <QPointer>
#include <QStyleOption>
#include <optional>

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // Only the option's direction chooses between these arrows; the option and the widget may be
    // gone by the time the icon is drawn, so the direction is kept instead of them.
    std::optional<Qt::LayoutDirection> direction;
    if (option)
        direction = option->direction;
    const QPointer<QStyle> base = baseStyle();
    return DeferredIcon([base, icon, direction] {
        if (!base)
            return QIcon();
        if (!direction)
            return base->standardIcon(icon);
        QStyleOption withDirection;
        withDirection.direction = *direction;
        return base->standardIcon(icon, &withDirection);
    });
}
