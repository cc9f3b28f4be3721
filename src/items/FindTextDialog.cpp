// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/FindTextDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FindTextDialog::FindTextDialog(QWidget *parent)
    : QDialog(parent)
    , m_text(new QLineEdit(this))
    , m_wholeWord(new QCheckBox(QStringLiteral("Match &whole word only"), this))
    , m_matchCase(new QCheckBox(QStringLiteral("Match &case"), this))
    , m_findNext(new QPushButton(QStringLiteral("&Find Next"), this))
{
    setWindowTitle(QStringLiteral("Find"));
    // Not modal, so the window beside it stays usable while the dialog is open.
    setModal(false);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto *label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    // The buddy lets the label's N shortcut put the focus in the text field.
    label->setBuddy(m_text);

    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_text, 0, 1);
    auto *options = new QVBoxLayout;
    options->addWidget(m_wholeWord);
    options->addWidget(m_matchCase);
    options->addStretch();
    grid->addLayout(options, 1, 0, 1, 2);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_findNext);
    buttons->addWidget(cancel);
    buttons->addStretch();
    // The buttons take column 2 across both rows, beside the text and the options.
    grid->addLayout(buttons, 0, 2, 2, 1);
    grid->setColumnMinimumWidth(1, 180);
    // The dialog keeps the size of its layout and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // As the default button, Enter in the text field presses Find Next.
    m_findNext->setDefault(true);
    // Find Next starts disabled and stays enabled only while there is text to find.
    m_findNext->setEnabled(false);
    connect(m_text, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_findNext->setEnabled(!text.isEmpty()); });
    // A click only emits findNext(); the dialog stays open for the next search.
    connect(m_findNext, &QPushButton::clicked, this, &FindTextDialog::findNext);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString FindTextDialog::findText() const
{
    return m_text->text();
}

void FindTextDialog::setFindText(const QString &text)
{
    m_text->setText(text);
    // The whole text is selected, so typing replaces the previous search.
    m_text->selectAll();
}

NotesSearch::Options FindTextDialog::options() const
{
    // Brace initialisation is positional: match case fills the first member of Options, whole word
    // the second.
    return {m_matchCase->isChecked(), m_wholeWord->isChecked()};
}

void FindTextDialog::setOptions(NotesSearch::Options options)
{
    m_matchCase->setChecked(options.matchCase);
    m_wholeWord->setChecked(options.wholeWord);
}
