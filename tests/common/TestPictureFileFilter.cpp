// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PictureFileFilter.h"
#include "common/PictureHelpers.h"

#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

class TestPictureFileFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offersOnlyWhatCanBeRead();
    void everyOfferedKindLoads();

private:
    // The patterns of the filter's entries after "All", and those of "All".
    static QStringList entryPatterns(QStringList *all);
};

// The filter alternates names and patterns between '|' signs: part 1 holds the "All" patterns
// joined by ';', and parts 3, 5 and on hold one entry each. For "All|*.a;*.b|A|*.a|B|*.b" this
// gives all = *.a, *.b and returns *.a, *.b.
QStringList TestPictureFileFilter::entryPatterns(QStringList *all)
{
    const QStringList parts = PictureFileFilter().split(u'|');
    *all = parts.value(1).split(u';');
    QStringList patterns;
    for (int i = 3; i < parts.size(); i += 2)
        patterns.append(parts[i]);
    return patterns;
}

void TestPictureFileFilter::offersOnlyWhatCanBeRead()
{
    QStringList all;
    const QStringList patterns = entryPatterns(&all);
    // "All" must list exactly the entries' patterns, in the same order.
    QCOMPARE(all, patterns);
    QVERIFY(patterns.contains(QStringLiteral("*.jpg")));
    QVERIFY(patterns.contains(QStringLiteral("*.jpeg")));
    QVERIFY(patterns.contains(QStringLiteral("*.png")));
    for (const QString &pattern : patterns) {
        QVERIFY2(pattern.startsWith(QStringLiteral("*.")), qPrintable(pattern));
        QVERIFY2(CanReadPictureSuffix(pattern.mid(2)), qPrintable(pattern));
    }
    // emf and wmf are checked only where the reader cannot open them; where it can, they may be
    // offered.
    for (const char *unreadable : {"emf", "wmf"})
        if (!CanReadPictureSuffix(QLatin1String(unreadable)))
            QVERIFY(!PictureFileFilter().contains(QLatin1String(unreadable)));
}

void TestPictureFileFilter::everyOfferedKindLoads()
{
    QTemporaryDir folder;
    QImage picture(8, 6, QImage::Format_RGB888);
    picture.fill(QColor(200, 40, 40));
    QStringList all;
    int written = 0;
    for (const QString &pattern : entryPatterns(&all)) {
        const QString suffix = pattern.mid(2);
        // Only kinds Qt can also write are tried, since each picture is saved first.
        if (!QImageWriter::supportedImageFormats().contains(suffix.toLatin1()))
            continue;
        const QString path = folder.filePath(QStringLiteral("picture.") + suffix);
        QVERIFY2(picture.save(path), qPrintable(path));
        const PictureResult loaded = LoadPictureBitmap(path);
        QVERIFY2(loaded.ok(), qPrintable(suffix + QStringLiteral(": ") + loaded.error));
        QCOMPARE(loaded.image.size(), picture.size());
        ++written;
    }
    QVERIFY(written >= 3); // JPEG twice, PNG and BMP at least
}

QTEST_GUILESS_MAIN(TestPictureFileFilter)
#include "TestPictureFileFilter.moc"
