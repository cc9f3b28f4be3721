// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/DropDownProbe.h"
#include "widgets/DropDownRows.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

class TestDropDownRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsItsRowsInEveryStyle_data();
    void showsItsRowsInEveryStyle();
    void setTwiceKeepsOneRule();
};

void TestDropDownRows::showsItsRowsInEveryStyle_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("shown");
    // Every style the platform offers is tried, both editable and not. The style name goes into
    // the row name so a failure points to its style.
    for (const QString &style : QStyleFactory::keys()) {
        for (bool editable : {false, true}) {
            const QString name = style + (editable ? QStringLiteral(", editable") : QString());
            QTest::newRow(qPrintable(name + QStringLiteral(": 44 entries, 7 rows")))
                << style << editable << 44 << 7 << 7;
            QTest::newRow(qPrintable(name + QStringLiteral(": 30 entries, 14 rows")))
                << style << editable << 30 << 14 << 14;
            // When there are fewer entries than allowed rows, the list shows every entry and no
            // empty space counts as a row: 4 shown, not 7.
            QTest::newRow(qPrintable(name + QStringLiteral(": fewer entries than rows")))
                << style << editable << 4 << 7 << 4;
        }
    }
}

void TestDropDownRows::showsItsRowsInEveryStyle()
{
    QFETCH(QString, style);
    QFETCH(bool, editable);
    QFETCH(int, entries);
    QFETCH(int, rows);
    QFETCH(int, shown);
    // The style is set for the whole application before the box is made, so the box and its list
    // are built in that style.
    QApplication::setStyle(QStyleFactory::create(style));
    QComboBox box;
    box.setEditable(editable);
    for (int n = 0; n < entries; ++n)
        box.addItem(QStringLiteral("Entry %1").arg(n));
    // Besides maxVisibleItems (checked below), this writes a "combobox-popup" rule into the box's
    // style sheet, as setTwiceKeepsOneRule shows.
    SetDropDownRows(&box, rows);
    box.show();
    // The box must be on screen before the probe opens the list, so that the list has real
    // geometry to measure.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(visibleDropDownRows(&box), shown);
    QCOMPARE(box.maxVisibleItems(), rows);
}

void TestDropDownRows::setTwiceKeepsOneRule()
{
    QComboBox box;
    // An existing rule of the box's own must survive. A second call must replace the first call's
    // popup rule rather than add another one.
    box.setStyleSheet(QStringLiteral("QComboBox { color: black; }"));
    SetDropDownRows(&box, 7);
    SetDropDownRows(&box, 9);
    QCOMPARE(box.maxVisibleItems(), 9);
    QCOMPARE(box.styleSheet().count(QStringLiteral("combobox-popup")), 1);
    QVERIFY(box.styleSheet().contains(QStringLiteral("color: black")));
}

QTEST_MAIN(TestDropDownRows)
#include "TestDropDownRows.moc"
