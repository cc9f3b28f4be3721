// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TPasswordForm.h"

#include "app/PasswordChange.h"
#include "app/PasswordStore.h"
#include "widgets/HelpContext.h"
#include "widgets/MaskedEdit.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The three boxes are masked and limited to MaxPasswordLength characters.
TPasswordForm::TPasswordForm(QWidget *parent)
    : QDialog(parent)
    , Label1(new QLabel(QStringLiteral("Current &Password"), this))
    , Edit1(NewMaskedEdit(this, MaxPasswordLength))
    , Label2(new QLabel(QStringLiteral("&New Password"), this))
    , Edit2(NewMaskedEdit(this, MaxPasswordLength))
    , Label3(new QLabel(QStringLiteral("&Verify Password"), this))
    , Edit3(NewMaskedEdit(this, MaxPasswordLength))
    , CheckBox1(new QCheckBox(QStringLiteral("&Enable Password Protection"), this))
    , Button1(new QPushButton(QStringLiteral("&OK"), this))
    , Button2(new QPushButton(QStringLiteral("&Cancel"), this))
{
    setWindowTitle(QStringLiteral("Password"));
    setStatusTip(QStringLiteral("Enable and set password"));
    setHelpContext(this, 6003);
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit2);
    Label3->setBuddy(Edit3);
    Button1->setDefault(true);

    auto *fields = new QFormLayout;
    fields->addRow(Label1, Edit1);
    fields->addRow(Label2, Edit2);
    fields->addRow(Label3, Edit3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(CheckBox1);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    Edit1->setMinimumWidth(180);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, &TPasswordForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TPasswordForm::Button2Click);
    FormCreate();
}

void TPasswordForm::FormCreate()
{
    // The stored value is cleared first, so when no protection is in force it stays empty and not
    // a leftover value.
    m_storedValue.clear();
    const bool inForce = PasswordStore::isProtected();
    if (inForce)
        m_storedValue = PasswordStore::value();
    // The current-password field is enabled only while a password is in force; Button1Click passes
    // this enabled state on to the decision.
    Label1->setEnabled(inForce);
    Edit1->setEnabled(inForce);
    CheckBox1->setChecked(inForce);
    (inForce ? Edit1 : Edit2)->setFocus();
}

void TPasswordForm::Button1Click()
{
    // All the entries and the stored value go to PasswordChange::decide. It gives either the value
    // to write, or a message and the field that should get focus.
    PasswordChange::Entries entries;
    entries.protect = CheckBox1->isChecked();
    entries.currentEnabled = Edit1->isEnabled();
    entries.storedValue = m_storedValue;
    entries.current = Edit1->text();
    entries.newPassword = Edit2->text();
    entries.verify = Edit3->text();
    const PasswordChange::Outcome outcome = PasswordChange::decide(entries);
    // A refused entry shows the message, moves focus to the field the outcome names, and keeps the
    // dialog open.
    if (!outcome.ok()) {
        ShowMessage(MessageKind::Information, outcome.message);
        (outcome.focus == PasswordChange::Focus::Current ? Edit1 : Edit2)->setFocus();
        return;
    }
    QString error;
    QString notPrivate;
    // If writing fails, the error is shown and the dialog stays open, so the user can try again or
    // cancel.
    if (!PasswordStore::write(outcome.value, &error, &notPrivate)) {
        ShowMessage(MessageKind::Error, error);
        return;
    }
    // The new password is in force either way: the dialog is done.
    if (!notPrivate.isEmpty())
        ShowMessage(MessageKind::Warning, notPrivate);
    accept();
}

void TPasswordForm::Button2Click()
{
    reject();
}
