// SPDX-License-Identifier: GPL-3.0-or-later
#include "IsolatedHome.h"
#include "app/Password.h"
#include "app/PasswordStore.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTest>
#include <memory>
#include <unistd.h>

// Tests of the settings file holding the scrambled password: reading without creating it, private
// permissions on writing, which values count as protected, and a failing write.
class TestPasswordStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void nothingStoredCreatesNothing();
    void writeCreatesPrivateFile();
    void protectedByValue_data();
    void protectedByValue();
    void settingsWithoutTheValueReadAsEmptyPassword();
    void unwritableFolderGivesError();

private:
    // Kept for the whole run; initTestCase checks that the settings file lies inside its folder.
    std::unique_ptr<IsolatedHome> m_home;
};

void TestPasswordStore::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_home = std::make_unique<IsolatedHome>();
    QVERIFY(PasswordStore::fileName().startsWith(m_home->dir.path()));
}

void TestPasswordStore::init()
{
    // Before each test the file is removed and the folder made writable again, because
    // unwritableFolderGivesError takes away its write permission and later writes would otherwise
    // fail.
    QFile::remove(PasswordStore::fileName());
    QFile::setPermissions(QFileInfo(PasswordStore::fileName()).absolutePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestPasswordStore::nothingStoredCreatesNothing()
{
    QVERIFY(!PasswordStore::exists());
    QCOMPARE(PasswordStore::value(), QString());
    QVERIFY(!PasswordStore::isProtected());
    // Reading must not create the settings.
    QVERIFY(!QFileInfo::exists(PasswordStore::fileName()));
}

void TestPasswordStore::writeCreatesPrivateFile()
{
    QString error;
    QVERIFY2(PasswordStore::write(ScramblePassword(QStringLiteral("SECRET")), &error), qPrintable(error));
    QVERIFY(PasswordStore::exists());
    QCOMPARE(PasswordStore::value(), ScramblePassword(QStringLiteral("SECRET")));
    // The group and other bits, every one of which must be clear on the file.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFile::permissions(PasswordStore::fileName()) & others, QFileDevice::Permissions());
    // The owner keeps both read and write access.
    QVERIFY(QFile::permissions(PasswordStore::fileName()).testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    // Writing again keeps the file private.
    QVERIFY(PasswordStore::write(NoPasswordMarker(), &error));
    QCOMPARE(PasswordStore::value(), NoPasswordMarker());
    QCOMPARE(QFile::permissions(PasswordStore::fileName()) & others, QFileDevice::Permissions());
}

void TestPasswordStore::protectedByValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("isProtected");
    // Only the exact marker means no password; every other value, even an empty one, counts as
    // protected.
    QTest::newRow("marker") << NoPasswordMarker() << false;
    QTest::newRow("scrambled password") << ScramblePassword(QStringLiteral("ABC")) << true;
    QTest::newRow("empty text counts as a password") << QString() << true;
    // A text that is not the marker itself counts as a password, however much it looks like the
    // marker.
    QTest::newRow("text like the marker") << "316570825" << true;
}

void TestPasswordStore::protectedByValue()
{
    QFETCH(QString, value);
    QFETCH(bool, isProtected);
    QString error;
    QVERIFY(PasswordStore::write(value, &error));
    QCOMPARE(PasswordStore::isProtected(), isProtected);
}

void TestPasswordStore::settingsWithoutTheValueReadAsEmptyPassword()
{
    // An empty file: the settings exist but hold no password value.
    QFile file(PasswordStore::fileName());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(PasswordStore::exists());
    // A missing value reads as the empty string and, like the empty row above, counts as
    // protected.
    QCOMPARE(PasswordStore::value(), QString());
    QVERIFY(PasswordStore::isProtected());
}

void TestPasswordStore::unwritableFolderGivesError()
{
    // The super-user ignores folder permissions, so the failure cannot be produced.
    if (geteuid() == 0)
        QSKIP("The super-user can write into any folder.");
    const QString folder = QFileInfo(PasswordStore::fileName()).absolutePath();
    // The owner keeps read and search access but loses write access.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QString error;
    QVERIFY(!PasswordStore::write(QStringLiteral("X"), &error));
    QVERIFY(error.contains(QStringLiteral("could not be saved")));
    // A failed write leaves no file behind.
    QVERIFY(!PasswordStore::exists());
}

QTEST_GUILESS_MAIN(TestPasswordStore)
#include "TestPasswordStore.moc"
