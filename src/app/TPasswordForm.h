// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Sets, changes or removes the start-up password.
class TPasswordForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPasswordForm(QWidget *parent = nullptr);

    // The length cap given to each of the three masked boxes.
    static constexpr int MaxPasswordLength = 15;

    QLabel *Label1;
    QLineEdit *Edit1;
    QLabel *Label2;
    QLineEdit *Edit2;
    QLabel *Label3;
    QLineEdit *Edit3;
    QCheckBox *CheckBox1;
    QPushButton *Button1;
    QPushButton *Button2;

public Q_SLOTS:
    void FormCreate();
    void Button1Click();
    void Button2Click();

private:
    // The password in force, read when the form is created; it is empty when protection is off. It
    // is handed to PasswordChange::decide along with the typed entries.
    QString m_storedValue;
};
