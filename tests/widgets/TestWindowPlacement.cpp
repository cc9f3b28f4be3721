// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/IsolatedHome.h"
#include "widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QWidget>

// A window opens where it was last closed, or at its first place.
class TestWindowPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstOrKeptPlace_data()
    {
        QTest::addColumn<QVariantList>("kept"); // Left, Top, Width, Height as stored; empty: none
        QTest::addColumn<QRect>("expected");
        // The place a window gets when nothing usable is kept; every row but "kept" expects it.
        const QRect first(20, 20, 600, 200);
        QTest::newRow("nothing kept") << QVariantList{} << first;
        QTest::newRow("kept") << QVariantList{100, 80, 700, 300} << QRect(100, 80, 700, 300);
        // A kept place far from any screen gives way to the first place.
        QTest::newRow("kept on a screen that went") << QVariantList{90000, 90000, 700, 300} << first;
        // A Left that is not a number makes the whole kept place be ignored.
        QTest::newRow("damaged") << QVariantList{"x", 80, 700, 300} << first;
        // A zero width is not taken as a kept place.
        QTest::newRow("no size") << QVariantList{100, 80, 0, 300} << first;
    }

    void firstOrKeptPlace()
    {
        QFETCH(QVariantList, kept);
        QFETCH(QRect, expected);
        // The placement settings file lies under this home's config folder, as keptWhenHidden
        // checks.
        IsolatedHome home;
        if (!kept.isEmpty()) {
            // The settings are written when this object goes out of scope at the end of the block,
            // before RememberPlacement reads them.
            QSettings settings(PlacementSettingsFile(), QSettings::IniFormat);
            settings.beginGroup(QStringLiteral("Sample"));
            const QStringList keys{"Left", "Top", "Width", "Height"};
            // The keys follow the same order as the kept values: Left, Top, Width, Height.
            for (int i = 0; i < 4; ++i)
                settings.setValue(keys.at(i), kept.at(i));
        }
        QWidget window;
        RememberPlacement(&window, QStringLiteral("Sample"), QRect(20, 20, 600, 200));
        QCOMPARE(QRect(window.pos(), window.size()), expected);
    }

    void keptWhenHidden()
    {
        IsolatedHome home;
        {
            // The window is destroyed at the end of this block, so a later window can get this
            // place only from the settings file.
            QWidget window;
            RememberPlacement(&window, QStringLiteral("Sample"), QRect(20, 20, 600, 200));
            window.show();
            window.move(60, 70);
            window.resize(640, 280);
            // Hiding is what stores the moved and resized place under Sample.
            window.hide();
        }
        QVERIFY(PlacementSettingsFile().startsWith(home.path("config")));
        QWidget other; // another window keeps its own place
        RememberPlacement(&other, QStringLiteral("Other"), QRect(5, 5, 300, 100));
        QCOMPARE(QRect(other.pos(), other.size()), QRect(5, 5, 300, 100));
        QWidget again;
        RememberPlacement(&again, QStringLiteral("Sample"), QRect(20, 20, 600, 200));
        // The place set by move and resize before hiding comes back.
        QCOMPARE(QRect(again.pos(), again.size()), QRect(60, 70, 640, 280));
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "TestWindowPlacement.moc"
