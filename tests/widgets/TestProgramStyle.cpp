// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ProgramStyle.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

class TestProgramStyle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void iconsDrawAsTheBaseStylesDo_data();
    void iconsDrawAsTheBaseStylesDo();
    void overflowButtonsShowTheirArrows();
};

void TestProgramStyle::iconsDrawAsTheBaseStylesDo_data()
{
    // direction -1 passes no option at all. Otherwise, an option with that layout direction is
    // given to both styles.
    QTest::addColumn<QStyle::StandardPixmap>("icon");
    QTest::addColumn<int>("direction"); // -1: no option
    QTest::newRow("horizontal overflow") << QStyle::SP_ToolBarHorizontalExtensionButton << -1;
    // Both directions are tried with an explicit option, so a difference in how the option's
    // direction is handled would show up in the pixels.
    QTest::newRow("horizontal overflow, right to left")
        << QStyle::SP_ToolBarHorizontalExtensionButton << int(Qt::RightToLeft);
    QTest::newRow("horizontal overflow, left to right")
        << QStyle::SP_ToolBarHorizontalExtensionButton << int(Qt::LeftToRight);
    QTest::newRow("vertical overflow") << QStyle::SP_ToolBarVerticalExtensionButton << -1;
    QTest::newRow("other icon") << QStyle::SP_MessageBoxWarning << -1;
}

// Whether read at once or when first drawn, every icon is the base style's.
void TestProgramStyle::iconsDrawAsTheBaseStylesDo()
{
    QFETCH(QStyle::StandardPixmap, icon);
    QFETCH(int, direction);
    ProgramStyle style;
    QStyleOption option;
    const QStyleOption *given = nullptr;
    if (direction >= 0) {
        option.direction = Qt::LayoutDirection(direction);
        given = &option;
    }
    // Both icons get the same option pointer, whether it is null or not.
    const QIcon ours = style.standardIcon(icon, given);
    const QIcon base = style.baseStyle()->standardIcon(icon, given);
    QVERIFY(!ours.isNull());
    const QImage expected = base.pixmap(QSize(16, 16)).toImage();
    // The base must draw something, so the comparison below is not between two null images.
    QVERIFY(!expected.isNull());
    QCOMPARE(ours.pixmap(QSize(16, 16)).toImage(), expected);
}

// A menu bar and a tool bar too narrow for their contents show overflow buttons with arrows.
void TestProgramStyle::overflowButtonsShowTheirArrows()
{
    // QApplication takes ownership of the style passed here.
    QApplication::setStyle(new ProgramStyle);
    QMainWindow window;
    // Twelve long menu titles and thirty commands cannot fit in 200 pixels, so both bars need
    // their overflow buttons.
    for (int i = 0; i < 12; ++i)
        window.menuBar()->addMenu(QStringLiteral("Menu number %1").arg(i));
    QToolBar *bar = window.addToolBar(QStringLiteral("Tools"));
    for (int i = 0; i < 30; ++i)
        bar->addAction(QStringLiteral("Command %1").arg(i));
    window.resize(200, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // These are the object names Qt gives the menu bar's and the tool bar's overflow buttons.
    for (const char *name : {"qt_menubar_ext_button", "qt_toolbar_ext_button"}) {
        const auto *button = window.findChild<QToolButton *>(QString::fromLatin1(name));
        QVERIFY2(button && button->isVisible(), name);
        const QImage arrow = button->icon().pixmap(QSize(16, 16)).toImage();
        // Any pixel with non-zero alpha counts as a drawn arrow, and the scan stops at the first
        // one.
        bool drawn = false;
        for (int y = 0; y < arrow.height() && !drawn; ++y)
            for (int x = 0; x < arrow.width() && !drawn; ++x)
                drawn = qAlpha(arrow.pixel(x, y)) > 0;
        QVERIFY2(drawn, name);
    }
}

QTEST_MAIN(TestProgramStyle)
#include "TestProgramStyle.moc"
