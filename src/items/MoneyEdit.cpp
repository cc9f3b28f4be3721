// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/MoneyEdit.h"

#include "common/MoneyText.h"
#include "items/MoneyValidator.h"

#include <QApplication>
#include <QFocusEvent>

MoneyEdit::MoneyEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // The validator is parented to this widget, so it is deleted with it.
    setValidator(new MoneyValidator(this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // inputRejected fires when the validator refuses a key; the widget beeps.
    connect(this, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
    // The field starts out showing a zero amount in the currency format.
    setValue(Money());
}

Money MoneyEdit::value() const
{
    // value_or turns any text MoneyText::parse cannot read into Money().
    return MoneyText::parse(text()).value_or(Money());
}

void MoneyEdit::setValue(Money amount)
{
    setText(amount.toCurrencyString(Money::currencyLocale(), Money::Decimals::Exact));
}

void MoneyEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    selectAll();
    // A click that gives the focus would put the cursor where it lands; keep the selection.
    m_selectOnRelease = event->reason() == Qt::MouseFocusReason;
}

void MoneyEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    m_selectOnRelease = false;
    // Leaving the field rewrites its text in the currency format. This is skipped when focus goes
    // to a popup or another window, so text still being typed is not reformatted under the user.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        setValue(value());
}

void MoneyEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    // If the focusing click cleared the selection, the whole text is selected again. A part the
    // user selected by dragging stays selected.
    if (m_selectOnRelease && !hasSelectedText())
        selectAll();
    // Only the first release after gaining focus by mouse does this.
    m_selectOnRelease = false;
}
