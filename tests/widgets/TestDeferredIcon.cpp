// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/DeferredIcon.h"

#include <QApplication>
#include <QToolButton>
#include <QtTest>

class TestDeferredIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawsAsTheFileDoes_data();
    void drawsAsTheFileDoes();
    void missingFileDrawsNothing();
};

void TestDeferredIcon::drawsAsTheFileDoes_data()
{
    QTest::addColumn<QIcon::Mode>("mode");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("normal") << QIcon::Normal << 1.0;
    QTest::newRow("disabled") << QIcon::Disabled << 1.0;
    QTest::newRow("dense screen") << QIcon::Normal << 2.0;
    QTest::newRow("disabled, dense screen") << QIcon::Disabled << 3.0;
}

// The icon is read when it is first drawn, and then draws exactly what the file's own icon draws,
// greyed when disabled and sharp on dense screens.
void TestDeferredIcon::drawsAsTheFileDoes()
{
    QFETCH(QIcon::Mode, mode);
    QFETCH(qreal, ratio);
    const QString path = QStringLiteral(":/icons/find.svg");
    const QIcon deferred = DeferredIcon(path);
    QVERIFY(!deferred.isNull());
    QToolButton button;
    button.setIcon(deferred); // a tool bar's button takes it without reading the file
    const QImage expected = QIcon(path).pixmap(QSize(16, 16), ratio, mode).toImage();
    const QImage drawn = deferred.pixmap(QSize(16, 16), ratio, mode).toImage();
    QCOMPARE(drawn.size(), QSize(16, 16) * ratio);
    QCOMPARE(drawn.devicePixelRatio(), ratio);
    QCOMPARE(drawn, expected);
}

void TestDeferredIcon::missingFileDrawsNothing()
{
    const QIcon icon = DeferredIcon(QStringLiteral(":/icons/no-such-icon.svg"));
    QVERIFY(icon.pixmap(QSize(16, 16)).isNull());
    QVERIFY(icon.isNull());
}

QTEST_MAIN(TestDeferredIcon)
#include "TestDeferredIcon.moc"
