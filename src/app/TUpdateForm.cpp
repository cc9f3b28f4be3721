// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TUpdateForm.h"

#include "app/ProgramValues.h"
#include "common/StatusSink.h"
#include "widgets/HelpContext.h"
#include "widgets/MessageBox.h"
#include "widgets/ShellOpen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

TUpdateForm::TUpdateForm(QWidget *parent)
    : QDialog(parent)
    , Memo1(new QPlainTextEdit(this))
    , Label1(new QLabel(this))
    , Button1(new QPushButton(QStringLiteral("Get Info"), this))
    , Button2(new QPushButton(QStringLiteral("Close"), this))
{
    setWindowTitle(QStringLiteral("Update Information"));
    setStatusTip(QStringLiteral("Get update information"));
    setHelpContext(this, 5005);

    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The text is the instructions joined by newlines; the loop below measures the same lines in
    // the memo's font to size the memo.
    Memo1->setPlainText(instructions().join(u'\n'));
    // Big enough to show every line without scrolling.
    const QFontMetrics metrics(Memo1->font());
    int widest = 0;
    for (const QString &line : instructions())
        widest = qMax(widest, metrics.horizontalAdvance(line));
    // Frame and document margin are counted on both sides, and a fixed 16 pixels is added on top.
    const int margins = 2 * (Memo1->frameWidth() + int(Memo1->document()->documentMargin())) + 16;
    // One line more than the instructions is allowed for: their 15 lines give 16 line spacings,
    // plus the margins.
    Memo1->setFixedSize(widest + margins, metrics.lineSpacing() * int(instructions().size() + 1) + margins);
    // Scroll bars are turned off because the fixed size already holds the widest line and every
    // row, and wrapping is off.
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Button1->setDefault(true);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label1);
    bottom->addStretch();
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addLayout(bottom);
    // The dialog takes its layout's size hint and cannot be resized, following the memo's fixed
    // size.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, &TUpdateForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Filling the label is left until the widgets exist.
    FormCreate();
}

// Static, so the constructor calls it three times and each call builds a fresh list.
QStringList TUpdateForm::instructions()
{
    return {
        QStringLiteral("To check for a new version of Curiodex just click the 'Get Info' button.  This will"),
        QStringLiteral("start your web browser and take you to the update page.  Note that you may"),
        QStringLiteral("have to connect to your internet service provider first."),
        QString(),
        QStringLiteral("The update page lists the current version number and instructions for how to"),
        QStringLiteral("download and install the most recent version of the program and help file."),
        QString(),
        QStringLiteral("Your current version number is listed below.  If the update page is not available,"),
        QStringLiteral("please try again later.  If you continue to have problems getting to the update"),
        QStringLiteral("page, then please send us an email to let us know.  Our address is:"),
        QString(),
        SupportAddress(),
        QString(),
        QStringLiteral("You can also visit the update page without having to go through this dialog at"),
        UpdatePageAddress().toString() + u'.',
    };
}

void TUpdateForm::FormCreate()
{
    Label1->setText(QStringLiteral("%1 %2").arg(QStringLiteral("Current Version"), VersionText()));
}

void TUpdateForm::Button1Click()
{
    // The status text stays shown until the dialog ends, when FormClose clears it.
    ShowStatus(QStringLiteral("Starting Browser"));
    QString error;
    // On failure the error text OpenWithShell reports is shown; on success nothing more happens
    // here.
    if (!OpenWithShell(UpdatePageAddress(), &error))
        ShowMessage(MessageKind::Error, error);
}

void TUpdateForm::FormClose()
{
    ClearStatus();
}

// Overriding done runs FormClose however the dialog ends through it: the Close button, Escape or
// closing the window all go through reject and then done.
void TUpdateForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}
