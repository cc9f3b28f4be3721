// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Password.h"

#include <QLocale>
#include <QTest>

class TestPassword : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void scramble_data();
    void scramble();
    void scrambleTwiceGivesTheText_data();
    void scrambleTwiceGivesTheText();
    void upperCase_data();
    void upperCase();
    void matches_data();
    void matches();
};

void TestPassword::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The scramble rows below rely on a key of 15 characters; with another length the wrap-around
    // row and the expected strings no longer hold.
    QCOMPARE(PasswordKey().size(), 15);
}

void TestPassword::scramble_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("scrambled");
    QTest::newRow("empty") << QString() << QString();
    // Position 0 takes its key letter from the end of the key, so a lone "A" gives the same
    // character that starts the sixteen-A row below.
    QTest::newRow("first letter takes the last key letter") << "A"
                                                            << "9";
    QTest::newRow("key walked backwards") << "ABC"
                                          << "9+4";
    // A character equal to the key letter at its position comes out unchanged.
    QTest::newRow("character equal to its key letter stays") << "x"
                                                             << "x";
    QTest::newRow("equal letters inside a word") << "OPEN SESAME"
                                                 << "792>A!1<-  ";
    QTest::newRow("word") << "SECRET"
                          << "+,4\"$&";
    // With 15 key letters, position 15 wraps to the same key letter as position 0, so the first
    // and the sixteenth "A" both become "9".
    QTest::newRow("sixteenth character takes the last key letter again") << "AAAAAAAAAAAAAAAA"
                                                                         << "9(61 35.-,$);079";
    // Characters outside ASCII are scrambled too, still giving one output character for each input
    // character.
    QTest::newRow("beyond ASCII") << QStringLiteral("\u00c91") << QStringLiteral("\u00b1X");
}

void TestPassword::scramble()
{
    QFETCH(QString, text);
    QFETCH(QString, scrambled);
    QCOMPARE(ScramblePassword(text), scrambled);
    // Scrambling never changes the length, the empty row included.
    QCOMPARE(ScramblePassword(text).size(), text.size());
}

void TestPassword::scrambleTwiceGivesTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("letters") << "CURIODEX";
    QTest::newRow("key itself") << "vqzhemlotrapwix";
    // 255 characters make the key wrap 17 times (255 / 15), so the inverse is checked far past one
    // key cycle.
    QTest::newRow("long") << QString(255, u'Z');
    QTest::newRow("punctuation") << "!@#$%^&*()_+{}|";
}

void TestPassword::scrambleTwiceGivesTheText()
{
    QFETCH(QString, text);
    // Scrambling is its own inverse, so applying it twice must give back the input.
    QCOMPARE(ScramblePassword(ScramblePassword(text)), text);
}

void TestPassword::upperCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("upper");
    QTest::newRow("letters") << "Secret"
                             << "SECRET";
    QTest::newRow("digits and signs stay") << "a1-b2_c3!"
                                           << "A1-B2_C3!";
    // Only a to z are upper-cased; accented letters stay as they are, unlike a locale-aware
    // conversion.
    QTest::newRow("only a to z change") << QStringLiteral("\u00e9t\u00e9") << QStringLiteral("\u00e9T\u00e9");
    QTest::newRow("empty") << QString() << QString();
}

void TestPassword::upperCase()
{
    QFETCH(QString, text);
    QFETCH(QString, upper);
    QCOMPARE(UpperCasePassword(text), upper);
}

void TestPassword::matches_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("match");
    // The stored value is the scrambled upper-case form, as the password form writes it.
    const QString secret = ScramblePassword(QStringLiteral("SECRET"));
    QTest::newRow("same") << secret << "SECRET" << true;
    // Lower and mixed case both match, so the typed text is compared without regard to case
    // against the scrambled stored value.
    QTest::newRow("lower case") << secret << "secret" << true;
    QTest::newRow("mixed case") << secret << "SeCrEt" << true;
    QTest::newRow("other") << secret << "secrets" << false;
    QTest::newRow("empty typed") << secret << "" << false;
    // A stored value that was never scrambled does not match its own plain text.
    QTest::newRow("stored as typed, not scrambled") << "SECRET"
                                                    << "SECRET" << false;
    // Both empty match, since scrambling the empty text gives the empty text, as the empty row of
    // scramble_data shows.
    QTest::newRow("empty stored matches empty typed") << ""
                                                      << "" << true;
}

void TestPassword::matches()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, match);
    // The typed text comes first, the stored value second.
    QCOMPARE(PasswordMatches(typed, stored), match);
}

QTEST_GUILESS_MAIN(TestPassword)
#include "TestPassword.moc"
