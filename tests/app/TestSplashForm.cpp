// SPDX-License-Identifier: GPL-3.0-or-later
#include "IsolatedHome.h"
#include "app/KeptPictures.h"
#include "app/SplashPicture.h"
#include "app/TSplashForm.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <memory>

class TestSplashForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pictureInBlackFrame();
    void borderlessInTheMiddle();
    void pictureKeepsItsSizeOnDenseScreens_data();
    void pictureKeepsItsSizeOnDenseScreens();
    void keptPictureIsTheDrawnOne_data();
    void keptPictureIsTheDrawnOne();

private:
    std::unique_ptr<IsolatedHome> m_home;
};

namespace {
// The splash pictures kept in the cache folder.
QStringList keptPictures()
{
    QStringList found;
    QDirIterator it(QStandardPaths::writableLocation(QStandardPaths::CacheLocation), {QStringLiteral("splash-*")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    return found;
}
} // namespace

void TestSplashForm::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_home = std::make_unique<IsolatedHome>();
}

// Also run with the screen scaled by two (TestSplashFormHiDpi): the picture then has twice the
// pixels each way and fills the same room, and what the window shows is that picture pixel for pixel.
void TestSplashForm::pictureInBlackFrame()
{
    TSplashForm splash;
    const qreal ratio = splash.devicePixelRatioF();
    QCOMPARE(splash.picture().devicePixelRatio(), ratio);
    QCOMPARE(splash.picture().deviceIndependentSize(), QSizeF(249, 200));
    QCOMPARE(splash.picture().size(), (QSizeF(249, 200) * ratio).toSize());
    QCOMPARE(splash.size(), QSize(249 + 2 * TSplashForm::FrameWidth, 200 + 2 * TSplashForm::FrameWidth));
    const QImage shown = splash.grab().toImage();
    for (const QPoint corner : {QPoint(0, 0), QPoint(shown.width() - 1, shown.height() - 1), QPoint(0, 100)})
        QCOMPARE(shown.pixelColor(corner), QColor(Qt::black));
    const QRect inside =
        QRect(QPoint(TSplashForm::FrameWidth, TSplashForm::FrameWidth) * ratio, splash.picture().size());
    QCOMPARE(shown.copy(inside).convertToFormat(QImage::Format_RGB32),
             splash.picture().toImage().convertToFormat(QImage::Format_RGB32));
}

void TestSplashForm::borderlessInTheMiddle()
{
    TSplashForm splash;
    QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    QVERIFY((splash.geometry().center() - middle).manhattanLength() <= 2);
}

void TestSplashForm::pictureKeepsItsSizeOnDenseScreens_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
    QTest::newRow("3") << 3.0;
}

// A denser picture is the same picture drawn with more pixels: brought down to 249 by 200 it
// matches the plain one but for the smoothing of edges.
void TestSplashForm::pictureKeepsItsSizeOnDenseScreens()
{
    QFETCH(qreal, ratio);
    const QPixmap dense = DrawSplashPicture(ratio);
    QCOMPARE(dense.devicePixelRatio(), ratio);
    QCOMPARE(dense.size(), QSize(qCeil(249 * ratio), qCeil(200 * ratio)));
    // Within a device pixel when the ratio does not divide the size.
    QVERIFY(qAbs(dense.deviceIndependentSize().width() - 249) < 1);
    QVERIFY(qAbs(dense.deviceIndependentSize().height() - 200) < 1);

    const QImage plain = DrawSplashPicture().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shrunk = dense.toImage()
                              .scaled(plain.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    qint64 difference = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb a = plain.pixel(x, y);
            const QRgb b = shrunk.pixel(x, y);
            difference += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
        }
    }
    const double perPixel = double(difference) / (plain.width() * plain.height());
    QVERIFY2(perPixel < 12, qPrintable(QStringLiteral("mean difference %1").arg(perPixel)));
}

void TestSplashForm::keptPictureIsTheDrawnOne_data()
{
    QTest::addColumn<QByteArray>("kept"); // what lies in the kept file before the start
    QTest::newRow("first start") << QByteArray();
    QTest::newRow("kept before") << QByteArray("drawn");
    QTest::newRow("damaged") << QByteArray("\x89PNG\r\n\x1a\n garbage");
    QTest::newRow("cut short") << QByteArray("half");
    QTest::newRow("another size") << QByteArray("small");
}

// The splash window shows the picture kept by an earlier start; whatever else lies in its place
// is drawn over, and the window never shows less than the drawn picture.
void TestSplashForm::keptPictureIsTheDrawnOne()
{
    QFETCH(QByteArray, kept);
    for (const QString &path : keptPictures())
        QFile::remove(path);
    const QImage drawn = DrawSplashPicture().toImage().convertToFormat(QImage::Format_RGB32);
    if (!kept.isEmpty()) {
        SplashPicture(); // an earlier start keeps the picture
        QCOMPARE(keptPictures().size(), 1);
        const QString path = keptPictures().front();
        if (kept == "small") {
            QImage small(100, 80, QImage::Format_RGB32);
            small.fill(Qt::red);
            KeptPictures::keep(path, small);
            QVERIFY(KeptPictures::read(path, QSize(100, 80)) == small.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        } else if (kept == "half") {
            QFile file(path);
            QVERIFY(file.resize(file.size() / 2));
        } else if (kept != "drawn") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(kept);
        }
    }
    for (int start = 0; start < 2; ++start) {
        const QPixmap shown = SplashPicture();
        QCOMPARE(shown.size(), QSize(249, 200));
        QCOMPARE(shown.toImage().convertToFormat(QImage::Format_RGB32), drawn);
        QCOMPARE(keptPictures().size(), 1);
        QCOMPARE(KeptPictures::read(keptPictures().front(), QSize(249, 200)).convertToFormat(QImage::Format_RGB32),
                 drawn);
    }
}

QTEST_MAIN(TestSplashForm)
#include "TestSplashForm.moc"
