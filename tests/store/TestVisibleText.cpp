// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/VisibleText.h"

#include <QTest>

class TestVisibleText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lengthAndLeft_data();
    void lengthAndLeft();
};

namespace {

// Turns a UTF-8 literal into a QString and repeats it the given number of times, for the
// multi-unit characters below.
QString repeated(const char *text, int times)
{
    return QString::fromUtf8(text).repeated(times);
}

} // namespace

void TestVisibleText::lengthAndLeft_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("left");

    // length counts the characters a reader sees, not UTF-16 units, and left keeps the first count
    // of them. A count above the length keeps the whole text.
    QTest::newRow("plain") << "Inches" << 6 << 3 << "Inc";
    QTest::newRow("shorter than the limit") << "Mug" << 3 << 30 << "Mug";
    QTest::newRow("empty") << "" << 0 << 3 << "";
    QTest::newRow("blanks kept") << " a b " << 5 << 4 << " a b";
    // Two UTF-16 units each: a field of 30 keeps all 20.
    QTest::newRow("20 emoji in 30") << repeated("😀", 20) << 20 << 30 << repeated("😀", 20);
    // Each emoji takes two UTF-16 units, so keeping 15 of them keeps 30 units. No emoji is split
    // in half.
    QTest::newRow("emoji cut whole") << repeated("😀", 20) << 20 << 15 << repeated("😀", 15);
    QTest::newRow("emoji with skin tone") << repeated("👍🏽", 4) << 4 << 3 << repeated("👍🏽", 3);
    // Each flag is two regional-indicator code points shown as one character, so three flags have
    // length 3.
    QTest::newRow("flags") << repeated("🇩🇪", 3) << 3 << 2 << repeated("🇩🇪", 2);
    // The four people are joined into one character, and "x" is the second, giving a length of 2.
    QTest::newRow("family of four") << QString::fromUtf8("👨‍👩‍👧‍👦x") << 2 << 1
                                    << QString::fromUtf8("👨‍👩‍👧‍👦");
    // A letter and its combining accents are one character.
    QTest::newRow("combining accents") << QString::fromUtf8("e\u0301e\u0301e\u0301") << 3 << 2
                                       << QString::fromUtf8("e\u0301e\u0301");
    QTest::newRow("two accents on one letter")
        << QString::fromUtf8("a\u0301\u0323b") << 2 << 1 << QString::fromUtf8("a\u0301\u0323");
    QTest::newRow("CJK") << QString::fromUtf8("東京都の古銭") << 6 << 4 << QString::fromUtf8("東京都の");
    QTest::newRow("CJK beyond the basic plane") << repeated("𠀋", 5) << 5 << 4 << repeated("𠀋", 4);
    // A count of zero keeps nothing, even from a non-empty text.
    QTest::newRow("nothing") << "abc" << 3 << 0 << "";
}

void TestVisibleText::lengthAndLeft()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    // QTEST compares against the column named in the second argument, which is not fetched
    // separately.
    QTEST(VisibleText::length(text), "length");
    QTEST(VisibleText::left(text, count), "left");
}

QTEST_GUILESS_MAIN(TestVisibleText)
#include "TestVisibleText.moc"
