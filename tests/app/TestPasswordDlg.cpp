// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramValues.h"
#include "app/TPasswordDlg.h"

#include <QLineEdit>
#include <QLocale>
#include <QTest>

// GUI tests of the start-up password prompt: how it looks, and how its OK and Cancel buttons close
// it.
class TestPasswordDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void looks();
    void okOnEmptyStaysOpen();
    void okCloses();
    void cancelKeepsTheText();
};

void TestPasswordDlg::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestPasswordDlg::looks()
{
    TPasswordDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Curiodex/Vaultry Edition"));
    // Typed characters are masked.
    QCOMPARE(dialog.Password->echoMode(), QLineEdit::Password);
    QCOMPARE(dialog.Password->maxLength(), 32767); // the start-up prompt does not limit the length
}

void TestPasswordDlg::okOnEmptyStaysOpen()
{
    TPasswordDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The OK slot is called directly while the box is still empty.
    dialog.OKBtnClick();
    // An empty entry leaves the dialog open and puts the focus back into the password box, ready
    // for another try.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.focusWidget(), dialog.Password);
}

void TestPasswordDlg::okCloses()
{
    TPasswordDlg dialog;
    dialog.show();
    QTest::keyClicks(dialog.Password, QStringLiteral("secret"));
    // Return in the box triggers OK, so the dialog closes as accepted and the typed text stays in
    // the box.
    QTest::keyClick(dialog.Password, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Password->text(), QStringLiteral("secret"));
}

void TestPasswordDlg::cancelKeepsTheText()
{
    TPasswordDlg dialog;
    dialog.show();
    // setText is enough here, since only the text left in the box matters after Cancel.
    dialog.Password->setText(QStringLiteral("typed"));
    dialog.CancelBtnClick();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // PromptPassword gives the box's text whichever button closed the prompt.
    QCOMPARE(dialog.Password->text(), QStringLiteral("typed"));
}

QTEST_MAIN(TestPasswordDlg)
#include "TestPasswordDlg.moc"
