// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/html/HtmlFileNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Tests of HtmlFileNames: safeBase turns an item name into a file name base, and pageFor hands out
// page names that fit the file system and never repeat, ignoring case.
class TestHtmlFileNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs an item name with the base safeBase must return. Every character a file
    // system refuses becomes one underscore, so the length is kept: "x:*?\"<>|y" has nine
    // characters and gives "x_______y", also nine.
    void safeBase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Bell"
                               << "Bell";
        QTest::newRow("non-ASCII kept") << "日本の人形"
                                        << "日本の人形";
        QTest::newRow("separators") << "a/b\\c"
                                    << "a_b_c";
        QTest::newRow("reserved characters") << "x:*?\"<>|y"
                                             << "x_______y";
        QTest::newRow("control characters") << QString("a\tb\nc") << "a_b_c";
        // ".." would name the parent folder, so each dot becomes an underscore.
        QTest::newRow("parent folder") << ".."
                                       << "__";
        QTest::newRow("leading dots") << "..hidden"
                                      << "__hidden";
        // A trailing dot and a trailing blank are replaced one for one, not dropped: "Bell. "
        // gives "Bell__".
        QTest::newRow("trailing blank and dot") << "Bell. "
                                                << "Bell__";
        // An empty name still yields a usable base, "Item", not an empty file name.
        QTest::newRow("empty") << ""
                               << "Item";
        // A reserved device name keeps its letters but gets an underscore in front.
        QTest::newRow("device name") << "con"
                                     << "_con";
        // Blanks, digits, '#' and '%' pass through unchanged; making them fit a link is left to
        // HtmlText::relativeLink.
        QTest::newRow("digits kept") << "12 Drummers"
                                     << "12 Drummers";
        QTest::newRow("hash and percent kept") << "#1 100%"
                                               << "#1 100%";
    }
    void safeBase()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(HtmlFileNames::safeBase(name), expected);
    }

    // A name of 300 letters is cut to exactly MaxBaseLength characters.
    void longNamesAreCut()
    {
        const QString base = HtmlFileNames::safeBase(QString(300, u'x'));
        QCOMPARE(base.size(), HtmlFileNames::MaxBaseLength);
        // A letter outside the basic plane is never cut in half.
        const QString emoji = QString(HtmlFileNames::MaxBaseLength - 1, u'x') + QString::fromUtf8("😀😀");
        // The emoji row puts MaxBaseLength - 1 letters before two surrogate pairs, so a plain cut
        // at MaxBaseLength would end on the high half of the first emoji.
        QVERIFY(!HtmlFileNames::safeBase(emoji).back().isHighSurrogate());
    }

    // Letters outside ASCII take several bytes each: the name is cut to what the file system takes,
    // and a page of that name can be written.
    void namesFitTheFileSystem_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::newRow("three bytes") << QStringLiteral("日");
        QTest::newRow("two bytes") << QStringLiteral("é");
        QTest::newRow("four bytes") << QString::fromUtf8("😀");
    }
    void namesFitTheFileSystem()
    {
        QFETCH(QString, letter);
        QTemporaryDir dir;
        HtmlFileNames names;
        const QString name = letter.repeated(300);
        // The same name is asked for twice, so the second page carries a suffix and must still fit
        // MaxFileNameBytes in the local file name encoding.
        for (const QString &page : {names.pageFor(name), names.pageFor(name)}) {
            QVERIFY2(QFile::encodeName(page).size() <= HtmlFileNames::MaxFileNameBytes, qPrintable(page));
            QVERIFY(page.startsWith(letter.repeated(10)));
            // chopped(4) drops ".HTM", so this checks that the cut base does not end in half a
            // surrogate pair.
            QVERIFY(!page.chopped(4).back().isHighSurrogate());
            QFile file(dir.filePath(page));
            // Creating the file in a temporary folder shows that the file system accepts the name.
            QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
        }
        // Two files means the two calls gave two different names.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }

    void namesAreUniqueIgnoringCase()
    {
        HtmlFileNames names;
        // reserve marks a name as taken without returning a page, so "detail index" later gets
        // "(2)".
        names.reserve(QStringLiteral("Detail Index.HTM"));
        QCOMPARE(names.pageFor(QStringLiteral("Bell")), QStringLiteral("Bell.HTM"));
        // Names are compared ignoring case: "bell" collides with "Bell.HTM" and gets "(2)". For
        // the second "Bell", "(2)" is already taken by "bell (2)", so it gets "(3)".
        QCOMPARE(names.pageFor(QStringLiteral("bell")), QStringLiteral("bell (2).HTM"));
        QCOMPARE(names.pageFor(QStringLiteral("Bell")), QStringLiteral("Bell (3).HTM"));
        // A name that already ends like a suffix gets a further suffix of its own.
        QCOMPARE(names.pageFor(QStringLiteral("Bell (2)")), QStringLiteral("Bell (2) (2).HTM"));
        QCOMPARE(names.pageFor(QStringLiteral("a/b")), QStringLiteral("a_b.HTM"));
        // "a/b" became "a_b" above, so the literal "a_b" collides with it.
        QCOMPARE(names.pageFor(QStringLiteral("a_b")), QStringLiteral("a_b (2).HTM"));
        QCOMPARE(names.pageFor(QStringLiteral("detail index")), QStringLiteral("detail index (2).HTM"));
    }
};

QTEST_GUILESS_MAIN(TestHtmlFileNames)
#include "TestHtmlFileNames.moc"
