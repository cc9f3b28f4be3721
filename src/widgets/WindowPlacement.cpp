// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QToolBar>
#include <QWidget>
#include <optional>

namespace {

// Child of the window it watches, so it dies with the window if the window is never shown. On the
// first Show it centres the window, stops watching and deletes itself, leaving later shows alone.
class FirstShowCentering : public QObject
{
public:
    explicit FirstShowCentering(QWidget *window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            CenterOnScreen(static_cast<QWidget *>(watched));
            watched->removeEventFilter(this);
            deleteLater();
        }
        // Returning false lets every event reach the window as usual.
        return false;
    }
};

// Writes the window's place whenever it is hidden (a dialog that ends, a window that closes).
class PlacementKeeper : public QObject
{
public:
    // Owned by the window, so it lives as long as the window and catches every hide.
    PlacementKeeper(QWidget *window, const QString &name)
        : QObject(window)
        , m_name(name)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched == parent()) {
            const auto *window = static_cast<QWidget *>(watched);
            // pos() is the frame's top-left and size() is the client size. These match how
            // RememberPlacement applies them with move and resize.
            const QRect kept(window->pos(), window->size());
            // A new QSettings is opened for each hide; it writes to the file when it goes out of
            // scope.
            QSettings settings(PlacementSettingsFile(), QSettings::IniFormat);
            settings.beginGroup(m_name);
            settings.setValue(QStringLiteral("Left"), kept.left());
            settings.setValue(QStringLiteral("Top"), kept.top());
            settings.setValue(QStringLiteral("Width"), kept.width());
            settings.setValue(QStringLiteral("Height"), kept.height());
        }
        return false;
    }

private:
    QString m_name;
};

// All four values must read as integers and the size must be positive. A missing key fails toInt,
// so a partly written group gives nothing.
std::optional<QRect> keptPlacement(const QString &name)
{
    QSettings settings(PlacementSettingsFile(), QSettings::IniFormat);
    settings.beginGroup(name);
    bool ok[4] = {};
    const QRect kept(
        settings.value(QStringLiteral("Left")).toInt(&ok[0]), settings.value(QStringLiteral("Top")).toInt(&ok[1]),
        settings.value(QStringLiteral("Width")).toInt(&ok[2]), settings.value(QStringLiteral("Height")).toInt(&ok[3]));
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || kept.width() <= 0 || kept.height() <= 0)
        return std::nullopt;
    // A screen that has gone since would leave the window out of reach.
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(kept))
            return kept;
    return std::nullopt;
}

} // namespace

// Each visible tool bar is compared in screen coordinates. Only the top moves, and height and left
// are kept. For example, a bar at y 0 with height 40 has bottom 39, so a rect starting at y 10
// moves to y 40.
QRect BelowToolBars(const QWidget *owner, const QRect &first)
{
    QRect placed = first;
    // Without an owner the rect is given back unchanged.
    if (!owner)
        return placed;
    for (const QToolBar *bar : owner->window()->findChildren<QToolBar *>()) {
        if (!bar->isVisible())
            continue;
        const QRect covered(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        if (placed.intersects(covered))
            placed.moveTop(covered.bottom() + 1);
    }
    return placed;
}

QString PlacementSettingsFile()
{
    // The file sits in the generic config folder, and callers open it as an INI file.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vendrolith/Curiodex.ini");
}

void RememberPlacement(QWidget *window, const QString &name, const QRect &first)
{
    // Size and position come together from one source: the kept place, or else first.
    const QRect place = keptPlacement(name).value_or(first);
    window->resize(place.size());
    window->move(place.topLeft());
    new PlacementKeeper(window, name);
}

void CenterOnScreen(QWidget *window)
{
    // Falls back to the primary screen when the window has no screen yet; with no screen at all
    // the window stays where it is.
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // frameGeometry includes the frame, so the whole window is centred on the available area,
    // which leaves out task bars.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void CenterOnFirstShow(QWidget *window)
{
    // The watcher is owned by the window as its parent; nothing is kept here.
    new FirstShowCentering(window);
}
