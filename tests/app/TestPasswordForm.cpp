// SPDX-License-Identifier: GPL-3.0-or-later
#include "IsolatedHome.h"
#include "app/Password.h"
#include "app/PasswordStore.h"
#include "app/TPasswordForm.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <memory>

// Tests of the password settings form against a real settings file, with message boxes and the
// step that makes the file private replaced through seams.
class TestPasswordForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void opensForState_data();
    void opensForState();
    void okPaths_data();
    void okPaths();
    void cancelWritesNothing();
    void setButNotPrivateSaysSoAndCloses();
    void entriesAreLimited();

private:
    // Created once in initTestCase and kept for the whole run, so every test's settings file lies
    // in the same isolated folder.
    std::unique_ptr<IsolatedHome> m_home;
};

void TestPasswordForm::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_home = std::make_unique<IsolatedHome>();
}

void TestPasswordForm::init()
{
    // Each test starts with no settings file.
    QFile::remove(PasswordStore::fileName());
    // An empty answer list, so the messages recorded for each test start empty.
    MessageSeam::answerWith({});
}

void TestPasswordForm::cleanup()
{
    // Both seams are reset, so a replaced privacy step from one test cannot reach the next.
    MessageSeam::reset();
    PasswordStoreSeam::reset();
}

void TestPasswordForm::opensForState_data()
{
    QTest::addColumn<QString>("stored"); // "-" for no settings
    QTest::addColumn<bool>("inForce");
    QTest::newRow("no settings") << "-" << false;
    // The no-password marker counts as no password in force, just like having no settings at all.
    QTest::newRow("marker") << NoPasswordMarker() << false;
    // Only a stored scrambled password enables the current-password box and its label and ticks
    // the check box.
    QTest::newRow("password") << ScramblePassword(QStringLiteral("OLD")) << true;
}

void TestPasswordForm::opensForState()
{
    QFETCH(QString, stored);
    QFETCH(bool, inForce);
    QString error;
    // A "-" row writes nothing, so the form reads from a missing file.
    if (stored != QLatin1String("-"))
        QVERIFY(PasswordStore::write(stored, &error));
    TPasswordForm form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Password"));
    QCOMPARE(form.Edit1->isEnabled(), inForce);
    QCOMPARE(form.Label1->isEnabled(), inForce);
    QCOMPARE(form.CheckBox1->isChecked(), inForce);
}

void TestPasswordForm::okPaths_data()
{
    QTest::addColumn<QString>("before"); // plain password in force, "-" for no settings
    QTest::addColumn<bool>("protect");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("verify");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("after"); // plain password in force, "marker", or "-" for no settings

    const QString notVerified = QStringLiteral("You did not correctly verify your new password");
    const QString notCurrent = QStringLiteral("You must enter your current password");
    // The verify text differs from the new password only in case yet is accepted, and the store
    // ends up holding the upper-case form, scrambled.
    QTest::newRow("set") << "-" << true << ""
                         << "Abc"
                         << "ABC"
                         << ""
                         << "ABC";
    QTest::newRow("set, not verified") << "-" << true << ""
                                       << "Abc"
                                       << "Abd" << notVerified << "-";
    // The current password "old" matches the stored "OLD" regardless of case, and the new password
    // is stored upper-cased.
    QTest::newRow("change") << "OLD" << true << "old"
                            << "New"
                            << "nEW"
                            << ""
                            << "NEW";
    // A wrong current password brings a message, and the old password stays in force.
    QTest::newRow("change, wrong current") << "OLD" << true << "bad"
                                           << "New"
                                           << "New" << notCurrent << "OLD";
    QTest::newRow("change, not verified") << "OLD" << true << "Old"
                                          << "New"
                                          << "Now" << notVerified << "OLD";
    // Unticking the box writes the marker without asking for the current password.
    QTest::newRow("remove needs no current") << "OLD" << false << ""
                                             << ""
                                             << ""
                                             << ""
                                             << "marker";
    // Even with no settings, unticking writes a file holding the marker instead of leaving none.
    QTest::newRow("turn off without settings") << "-" << false << ""
                                               << ""
                                               << ""
                                               << ""
                                               << "marker";
}

void TestPasswordForm::okPaths()
{
    QFETCH(QString, before);
    QFETCH(bool, protect);
    QFETCH(QString, current);
    QFETCH(QString, newPassword);
    QFETCH(QString, verify);
    QFETCH(QString, message);
    QFETCH(QString, after);

    QString error;
    if (before != QLatin1String("-"))
        QVERIFY(PasswordStore::write(ScramblePassword(before), &error));
    TPasswordForm form;
    form.show();
    form.CheckBox1->setChecked(protect);
    form.Edit1->setText(current);
    form.Edit2->setText(newPassword);
    form.Edit3->setText(verify);
    // The fields are set as a user would fill them, then the OK slot is called directly.
    form.Button1Click();

    if (message.isEmpty()) {
        QVERIFY(MessageSeam::asked().isEmpty());
        // When no message is expected, none may be asked and the form must close as accepted.
        QCOMPARE(form.result(), int(QDialog::Accepted));
    } else {
        QCOMPARE(MessageSeam::asked().size(), 1);
        QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Information);
        QCOMPARE(MessageSeam::asked().first().text, message);
        QVERIFY(form.isVisible());
        // A message about the current password sends the focus to the current-password box; any
        // other message sends it to the new-password box.
        QCOMPARE(form.focusWidget(), message.contains(QStringLiteral("current")) ? form.Edit1 : form.Edit2);
    }

    if (after == QLatin1String("-"))
        QVERIFY(!PasswordStore::exists());
    else if (after == QLatin1String("marker"))
        QCOMPARE(PasswordStore::value(), NoPasswordMarker());
    else
        QCOMPARE(PasswordStore::value(), ScramblePassword(after));
}

void TestPasswordForm::cancelWritesNothing()
{
    TPasswordForm form;
    form.show();
    form.CheckBox1->setChecked(true);
    form.Edit2->setText(QStringLiteral("abc"));
    form.Edit3->setText(QStringLiteral("abc"));
    // Cancel with a valid entry still writes nothing, not even the marker.
    form.Button2Click();
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QVERIFY(!PasswordStore::exists());
}

void TestPasswordForm::setButNotPrivateSaysSoAndCloses()
{
    QStringList narrowed;
    // The privacy step is replaced so that it records the file it was given and reports failure.
    PasswordStoreSeam::setMakePrivate([&narrowed](const QString &file) {
        narrowed.append(file);
        return false;
    });
    TPasswordForm form;
    form.show();
    form.CheckBox1->setChecked(true);
    form.Edit2->setText(QStringLiteral("abc"));
    form.Edit3->setText(QStringLiteral("abc"));
    // A real mouse click goes through the button's signal rather than a direct slot call.
    QTest::mouseClick(form.Button1, Qt::LeftButton);

    // The privacy step is asked exactly once, for the settings file.
    QCOMPARE(narrowed, QStringList{PasswordStore::fileName()});
    // Failing to make the file private does not undo the write: the password is stored and in
    // force.
    QCOMPARE(PasswordStore::value(), ScramblePassword(QStringLiteral("ABC")));
    QVERIFY(PasswordStore::isProtected());
    QCOMPARE(MessageSeam::asked().size(), 1);
    QCOMPARE(MessageSeam::asked().first().kind, MessageKind::Warning);
    QVERIFY(MessageSeam::asked().first().text.startsWith(QStringLiteral("The password is set, but ")));
    // The warning names the file using the platform's own separators.
    QVERIFY(MessageSeam::asked().first().text.contains(QDir::toNativeSeparators(PasswordStore::fileName())));
    // Despite the warning, the form closes as accepted.
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(!form.isVisible());
}

void TestPasswordForm::entriesAreLimited()
{
    TPasswordForm form;
    for (QLineEdit *edit : {form.Edit1, form.Edit2, form.Edit3}) {
        // Each entry is limited to 15 characters, the key length that TestPassword checks.
        QCOMPARE(edit->maxLength(), 15);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
    }
}

QTEST_MAIN(TestPasswordForm)
#include "TestPasswordForm.moc"
