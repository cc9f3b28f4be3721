// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BackgroundPicture.h"

#include <QLocale>
#include <QTest>

// Runs BackgroundPicture::load over good and bad files and checks only the size of the image it
// gives.
class TestBackgroundPicture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void load_data();
    void load();
};

void TestBackgroundPicture::initTestCase()
{
    // A fixed locale keeps the run the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestBackgroundPicture::load_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size"); // (0, 0) for a blank background
    // CURIODEX_TEST_DATA is a string macro naming the folder of test pictures.
    const QString pictures = QStringLiteral(CURIODEX_TEST_DATA "/pictures/");
    QTest::newRow("no file named") << QString() << QSize(0, 0);
    QTest::newRow("missing file") << pictures + "deleted.jpg" << QSize(0, 0);
    // Every failure case must give a 0 by 0 image: no name, a missing file, a folder or damaged
    // data.
    QTest::newRow("a folder") << pictures << QSize(0, 0);
    QTest::newRow("damaged JPEG") << pictures + "garbage.jpg" << QSize(0, 0);
    QTest::newRow("damaged PNG") << pictures + "garbage.png" << QSize(0, 0);
    // Sizes differ between rows, so a swapped or rotated load would fail: 10 by 30 tall, 40 by 20
    // wide.
    QTest::newRow("PNG") << pictures + "tall-green.png" << QSize(10, 30);
    QTest::newRow("JPEG") << pictures + "wide-red.jpg" << QSize(40, 20);
}

void TestBackgroundPicture::load()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage image = BackgroundPicture::load(path);
    QCOMPARE(image.size(), size);
}

// No widgets are needed to load an image, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestBackgroundPicture)
#include "TestBackgroundPicture.moc"
