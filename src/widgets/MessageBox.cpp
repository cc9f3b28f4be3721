// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/MessageBox.h"

#include <QApplication>

namespace {
// While set, it answers every message in place of a box.
MessageSeam::Responder responder;
// Filled by the responder that answerWith installs.
QList<MessageSeam::Asked> askedList;
// Answers still to be given, taken from the front.
QList<QMessageBox::StandardButton> answers;

// The button a scripted run presses once its answers are used up: the first of this order that the
// box has, so Yes|No gives Yes. It falls back to Ok when none match.
QMessageBox::StandardButton firstButton(QMessageBox::StandardButtons buttons)
{
    for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel,
                                          QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore})
        if (buttons & b)
            return b;
    return QMessageBox::Ok;
}
} // namespace

QMessageBox::StandardButton ShowMessage(MessageKind kind, const QString &text, QMessageBox::StandardButtons buttons,
                                        const QString &caption)
{
    // The responder gets the kind, text and buttons, but not the caption.
    if (responder)
        return responder({kind, text, buttons});
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title = caption;
    switch (kind) {
    case MessageKind::Information:
        icon = QMessageBox::Information;
        break;
    case MessageKind::Confirmation:
        icon = QMessageBox::Question;
        // Default titles apply only when the caller gives no caption.
        if (title.isEmpty())
            title = QStringLiteral("Confirm");
        break;
    case MessageKind::Warning:
        icon = QMessageBox::Warning;
        if (title.isEmpty())
            title = QStringLiteral("Warning");
        break;
    case MessageKind::Error:
        icon = QMessageBox::Critical;
        if (title.isEmpty())
            title = QStringLiteral("Error");
        break;
    }
    // An Information message with no caption is titled with the program name.
    if (title.isEmpty())
        title = QStringLiteral("Curiodex");
    QMessageBox box(icon, title, text, buttons, QApplication::activeWindow());
    // exec gives the standard button that was pressed.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

namespace MessageSeam {
void setResponder(Responder r)
{
    responder = std::move(r);
}

void answerWith(const QList<QMessageBox::StandardButton> &list)
{
    // Drops the records of any earlier answerWith and replaces any responder that was already set.
    askedList.clear();
    answers = list;
    responder = [](const Asked &a) {
        askedList.append(a);
        if (!answers.isEmpty())
            return answers.takeFirst();
        return firstButton(a.buttons);
    };
}

const QList<Asked> &asked()
{
    return askedList;
}

void reset()
{
    // With no responder, real boxes show again.
    responder = nullptr;
    askedList.clear();
    answers.clear();
}
} // namespace MessageSeam
