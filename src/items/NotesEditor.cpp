// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/NotesEditor.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>

NotesEditor::NotesEditor(Kind kind, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_kind(kind)
{
    // The box moves focus with Tab. The page keeps Tab as a character and shows a horizontal
    // scroll bar only when lines are unwrapped.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(kind == Page ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(kind == Box);
    // Both kinds start with word wrap on.
    setWordWrap(true);
}

void NotesEditor::setNotes(const QString &text)
{
    setPlainText(text);
    // Clearing the modified flag after setPlainText means loaded text does not count as a change.
    markUnchanged();
}

QString NotesEditor::notes() const
{
    // toRawText keeps hard spaces; the Unicode paragraph and line separators are turned into LF.
    QString text = document()->toRawText();
    for (QChar &c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    return text;
}

bool NotesEditor::isChanged() const
{
    return document()->isModified();
}

void NotesEditor::markUnchanged()
{
    document()->setModified(false);
}

void NotesEditor::setWordWrap(bool on)
{
    setLineWrapMode(on ? WidgetWidth : NoWrap);
}

QMenu *NotesEditor::createContextMenu()
{
    auto *menu = new QMenu(this);
    // The selection is read once, when the menu is built. It enables Cut, Copy and Delete, and
    // disables Select All.
    const bool selected = textCursor().hasSelection();
    menu->addAction(QStringLiteral("&Undo"), this, &QPlainTextEdit::undo)->setEnabled(document()->isUndoAvailable());
    menu->addSeparator();
    menu->addAction(QStringLiteral("Cu&t"), this, &QPlainTextEdit::cut)->setEnabled(selected);
    menu->addAction(QStringLiteral("&Copy"), this, &QPlainTextEdit::copy)->setEnabled(selected);
    // Paste is always enabled.
    menu->addAction(QStringLiteral("&Paste"), this, &QPlainTextEdit::paste);
    menu->addAction(QStringLiteral("&Delete"), this, [this] { textCursor().removeSelectedText(); })
        ->setEnabled(selected);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Select &All"), this, &QPlainTextEdit::selectAll)->setEnabled(!selected);
    if (m_kind == Page) {
        menu->addSeparator();
        // Only the page's menu toggles word wrap, with a check mark showing its current state.
        QAction *wrap = menu->addAction(QStringLiteral("&Word Wrap"), this, [this] { setWordWrap(!wordWrap()); });
        wrap->setCheckable(true);
        wrap->setChecked(wordWrap());
    }
    return menu;
}

void NotesEditor::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu();
    // popup() returns at once, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
