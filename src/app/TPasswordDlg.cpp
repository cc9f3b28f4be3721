// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TPasswordDlg.h"

#include "app/ProgramValues.h"
#include "widgets/MaskedEdit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPasswordDlg::TPasswordDlg(QWidget *parent)
    : QDialog(parent)
    , Label1(new QLabel(QStringLiteral("Please enter password:"), this))
    , Password(NewMaskedEdit(this))
    , OKBtn(new QPushButton(QStringLiteral("OK"), this))
    , CancelBtn(new QPushButton(QStringLiteral("Cancel"), this))
{
    // The prompt carries the product title, because it appears at start-up before any other
    // window.
    setWindowTitle(DefaultProductTitle());
    Label1->setBuddy(Password);
    // OK is the default button, so Enter in the box presses it; Cancel never becomes the default.
    OKBtn->setDefault(true);
    OKBtn->setAutoDefault(true);
    CancelBtn->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Password);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    Password->setMinimumWidth(260);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKBtn, &QPushButton::clicked, this, &TPasswordDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TPasswordDlg::CancelBtnClick);
    // Focus starts in the box, so the user can type at once.
    Password->setFocus();
}

void TPasswordDlg::OKBtnClick()
{
    // An empty entry beeps and leaves the prompt open, so OK cannot close it empty; Cancel still
    // can.
    if (Password->text().isEmpty()) {
        QApplication::beep();
        Password->setFocus();
        return;
    }
    accept();
}

void TPasswordDlg::CancelBtnClick()
{
    reject();
}

QString PromptPassword()
{
    // The dialog lives on the stack until the function returns, so its box can be read after
    // exec() ends, whichever button closed it.
    TPasswordDlg dialog;
    dialog.exec();
    return dialog.Password->text();
}
