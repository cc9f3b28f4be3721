// SPDX-License-Identifier: GPL-3.0-or-later
#include "IsolatedHome.h"
#include "app/CheckStartupPassword.h"
#include "app/Password.h"
#include "app/PasswordStore.h"

#include <QFile>
#include <QLocale>
#include <QTest>
#include <memory>

// Drives CheckStartupPassword with scripted answers inside an isolated home, so the password file
// it reads and writes is a temporary one.
class TestCheckStartupPassword : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void passesWithoutAsking_data();
    void passesWithoutAsking();
    void tries_data();
    void tries();
    void settingsWithoutValue_data();
    void settingsWithoutValue();

private:
    // A prompt that gives the answers in turn and counts how often it was asked.
    PasswordPrompt answering(const QStringList &answers)
    {
        m_answers = answers;
        m_asked = 0;
        // The lambda captures this, so the prompt is valid only while the test object lives. When
        // answers run out it gives a placeholder instead of failing, and m_asked still counts the
        // extra call.
        return [this] {
            ++m_asked;
            return m_answers.isEmpty() ? QStringLiteral("(not expected)") : m_answers.takeFirst();
        };
    }

    std::unique_ptr<IsolatedHome> m_home;
    QStringList m_answers;
    int m_asked = 0;
};

void TestCheckStartupPassword::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Made once for the whole run, before any QSettings is used, and kept until the test object
    // goes.
    m_home = std::make_unique<IsolatedHome>();
}

void TestCheckStartupPassword::init()
{
    // Each test function starts with no password file.
    QFile::remove(PasswordStore::fileName());
}

void TestCheckStartupPassword::passesWithoutAsking_data()
{
    QTest::addColumn<bool>("writeMarker");
    QTest::newRow("no settings") << false;
    // Both a missing file and a stored no-password marker must pass without a single prompt.
    QTest::newRow("marker stored") << true;
}

void TestCheckStartupPassword::passesWithoutAsking()
{
    QFETCH(bool, writeMarker);
    QString error;
    if (writeMarker)
        QVERIFY(PasswordStore::write(NoPasswordMarker(), &error));
    // answering({}) would give the placeholder if asked, but the count must stay 0.
    QVERIFY(CheckStartupPassword(answering({})));
    QCOMPARE(m_asked, 0);
}

void TestCheckStartupPassword::tries_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<int>("asked");
    // Stored upper-cased, so an entry in any case matches.
    QTest::newRow("right at once") << QStringList{"Secret"} << true << 1;
    QTest::newRow("other case") << QStringList{"sEcReT"} << true << 1;
    QTest::newRow("right at the third try") << QStringList{"one", "two", "secret"} << true << 3;
    // At most three prompts: the fourth answer, though right, is never asked for.
    QTest::newRow("three wrong end it") << QStringList{"one", "two", "three", "secret"} << false << 3;
    // An empty entry ends the check at once with failure and counts as one prompt.
    QTest::newRow("empty entry ends it at once") << QStringList{"", "secret"} << false << 1;
    QTest::newRow("empty after a wrong one") << QStringList{"one", "", "secret"} << false << 2;
}

void TestCheckStartupPassword::tries()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, passes);
    QFETCH(int, asked);
    QString error;
    // The stored value is the password upper-cased and then scrambled.
    QVERIFY(PasswordStore::write(ScramblePassword(UpperCasePassword(QStringLiteral("Secret"))), &error));
    QCOMPARE(CheckStartupPassword(answering(answers)), passes);
    QCOMPARE(m_asked, asked);
}

void TestCheckStartupPassword::settingsWithoutValue_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("passes");
    // With an empty file, only an empty entry matches: "x" fails, then "" passes on the second
    // prompt.
    QTest::newRow("only an empty entry matches") << QStringList{"x", ""} << true;
    QTest::newRow("typed text does not") << QStringList{"a", "b", "c"} << false;
}

void TestCheckStartupPassword::settingsWithoutValue()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, passes);
    // Opening WriteOnly and closing at once creates an empty file at the password path.
    QFile file(PasswordStore::fileName());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(CheckStartupPassword(answering(answers)), passes);
}

QTEST_GUILESS_MAIN(TestCheckStartupPassword)
#include "TestCheckStartupPassword.moc"
