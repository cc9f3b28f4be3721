// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/html/HtmlText.h"

#include <QDir>
#include <QTest>

// Tests of HtmlText: escaping of text and UTF-8 bytes, link encoding of file names, and turning
// picture paths into file URLs.
class TestHtmlText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void escaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("markup") << "<script>alert(1)</script>"
                                << "&lt;script&gt;alert(1)&lt;/script&gt;";
        // '&' is escaped before anything else, so an existing "&amp;" is escaped again into
        // "&amp;amp;" and not kept as an entity.
        QTest::newRow("ampersand first") << "A & B &amp;"
                                         << "A &amp; B &amp;amp;";
        // Double quotes become &quot;, while single quotes stay as they are.
        QTest::newRow("quotes") << "say \"hi\" 'you'"
                                << "say &quot;hi&quot; 'you'";
        // Non-ASCII letters are written as they are, not as entities.
        QTest::newRow("letters kept") << "Café 日本の人形"
                                      << "Café 日本の人形";
    }
    void escaped()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(HtmlText::escaped(text), expected);
        // Table pages escape the stored UTF-8 bytes directly: the same text.
        QByteArray bytes("<TD>");
        HtmlText::appendEscaped(bytes, text.toUtf8());
        QCOMPARE(QString::fromUtf8(bytes), QStringLiteral("<TD>") + expected);
    }

    void relativeLink_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Bell.HTM"
                               << "Bell.HTM";
        // A blank, '#' and '%' are percent-encoded, so a file name cannot be read as a fragment or
        // as an escape.
        QTest::newRow("blank, hash, percent") << "Bell #1 100%.HTM"
                                              << "Bell%20%231%20100%25.HTM";
        // Non-ASCII letters are encoded as their UTF-8 bytes: "é" gives "%C3%A9".
        QTest::newRow("non-ASCII as UTF-8") << "Café.HTM"
                                            << "Caf%C3%A9.HTM";
        QTest::newRow("quote and ampersand") << "A&\"B\".HTM"
                                             << "A%26%22B%22.HTM";
    }
    void relativeLink()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, expected);
        QCOMPARE(HtmlText::relativeLink(fileName), expected);
    }

    void pictureSource_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // An empty or blank path gives an empty source, meaning no picture.
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blank") << "  "
                               << "";
        QTest::newRow("DOS path") << "C:\\Pictures\\vase.jpg"
                                  << "file:///C|/Pictures/vase.jpg";
        QTest::newRow("DOS path with blank") << "D:\\My Pictures\\a#b.jpg"
                                             << "file:///D|/My%20Pictures/a%23b.jpg";
        // A network share keeps its server name as the URL host, with two slashes after "file:".
        QTest::newRow("network share") << "\\\\server\\pics\\a.jpg"
                                       << "file://server/pics/a.jpg";
        QTest::newRow("Linux path") << "/home/ann/pictures/vase.jpg"
                                    << "file:///home/ann/pictures/vase.jpg";
        // Blanks, '#' and non-ASCII letters are percent-encoded, the letters as UTF-8.
        QTest::newRow("Linux path, awkward") << "/home/ann/my pics/#1 Café.jpg"
                                             << "file:///home/ann/my%20pics/%231%20Caf%C3%A9.jpg";
    }
    void pictureSource()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(HtmlText::pictureSource(path), expected);
    }

    // A bare file name is made into an absolute file URL; only its start and its end are checked.
    void relativePicturePathBecomesAbsolute()
    {
        const QString source = HtmlText::pictureSource(QStringLiteral("vase.jpg"));
        QVERIFY(source.startsWith(QLatin1String("file:///")));
        QVERIFY(source.endsWith(QLatin1String("/vase.jpg")));
    }
};

QTEST_GUILESS_MAIN(TestHtmlText)
#include "TestHtmlText.moc"
