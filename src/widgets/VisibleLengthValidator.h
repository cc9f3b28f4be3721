// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QValidator>

class QLineEdit;

// Keeps a line edit to at most so many characters as a reader sees them (VisibleText), where the
// edit's own maximum length counts UTF-16 units: a field of 30 takes 30 emoji, accented letters
// or CJK characters. What is typed or pasted beyond the limit is dropped, from the end of what
// was put in, as the edit's own limit does.
class VisibleLengthValidator : public QValidator
{
    Q_OBJECT
public:
    VisibleLengthValidator(int maximum, QObject *parent = nullptr);

    // Limits the edit to `maximum` characters with a validator owned by the edit.
    static void limit(QLineEdit *edit, int maximum);

    int maximum() const { return m_maximum; }
    State validate(QString &input, int &pos) const override;

private:
    int m_maximum;
};
