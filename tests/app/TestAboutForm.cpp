// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramValues.h"
#include "app/TAboutForm.h"
#include "app/TSplashForm.h"
#include "widgets/HelpContext.h"

#include <QLabel>
#include <QLocale>
#include <QTest>

// Checks the about box. The window title uses a fixed name, while the status tip and first label
// show ProductTitle as it was set.
class TestAboutForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void showsTitleVersionAndPicture();
};

void TestAboutForm::initTestCase()
{
    // A fixed locale keeps any locale-dependent text the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestAboutForm::showsTitleVersionAndPicture()
{
    // Set before the form is built, so the form shows this title.
    ProductTitle = QStringLiteral("Curiodex/Vaultry Edition");
    TAboutForm form;
    QCOMPARE(form.windowTitle(), QStringLiteral("About Curiodex"));
    QCOMPARE(helpContext(&form), 5004);
    QCOMPARE(form.statusTip(), QStringLiteral("About Curiodex/Vaultry Edition"));
    QCOMPARE(form.Label1->text(), QStringLiteral("Curiodex/Vaultry Edition"));
    QCOMPARE(form.Label5->text(), QStringLiteral("Version 2.1.0.0"));
    QVERIFY(form.Label5->font().bold());
    QCOMPARE(form.Image1->pixmap().size(), QSize(249, 200));
    // The about picture must match the splash form's picture pixel for pixel, at 249 by 200.
    QCOMPARE(form.Image1->pixmap().toImage(), TSplashForm().picture().toImage());
}

QTEST_MAIN(TestAboutForm)
#include "TestAboutForm.moc"
