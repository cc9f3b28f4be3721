// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/VisibleLengthValidator.h"

#include "store/VisibleText.h"

#include <QLineEdit>
#include <QTextBoundaryFinder>

VisibleLengthValidator::VisibleLengthValidator(int maximum, QObject *parent)
    : QValidator(parent)
    , m_maximum(maximum)
{
}

void VisibleLengthValidator::limit(QLineEdit *edit, int maximum)
{
    // The edit is the parent, so the validator is deleted with it.
    edit->setValidator(new VisibleLengthValidator(maximum, edit));
}

QValidator::State VisibleLengthValidator::validate(QString &input, int &pos) const
{
    const int excess = VisibleText::length(input) - m_maximum;
    if (excess <= 0)
        return Acceptable;
    // What was just typed or pasted ends at the cursor: its last characters go first.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, input);
    finder.setPosition(qBound(0, pos, int(input.size())));
    qsizetype start = finder.position();
    for (int n = 0; n < excess; ++n) {
        const qsizetype previous = finder.toPreviousBoundary();
        // Reaching the start of the text stops early; the check below then trims what is left.
        if (previous < 0)
            break;
        start = previous;
    }
    const qsizetype end = qBound(qsizetype(0), qsizetype(pos), input.size());
    input.remove(start, end - start);
    pos = int(start);
    // If removal before the cursor was not enough, the text is cut to its first maximum characters
    // and the cursor is kept inside it.
    if (VisibleText::length(input) > m_maximum) {
        input = VisibleText::left(input, m_maximum);
        pos = qMin(pos, int(input.size()));
    }
    return Acceptable;
}
