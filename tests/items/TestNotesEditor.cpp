// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/NotesEditor.h"

#include <QMenu>
#include <QTest>

class TestNotesEditor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void menuItems_data();
    void menuItems();
    void menuEnabling_data();
    void menuEnabling();
    void wordWrapSwitches();
    void changedSinceSet();
};

namespace {
// Separators are shown as "-" so a whole menu can be compared as one list.
QStringList captions(QMenu *menu)
{
    QStringList result;
    for (const QAction *a : menu->actions())
        result.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    return result;
}

// The match uses the caption exactly, including its ampersand, and returns nullptr when no action
// has that text.
QAction *action(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}
} // namespace

void TestNotesEditor::menuItems_data()
{
    QTest::addColumn<NotesEditor::Kind>("kind");
    QTest::addColumn<QStringList>("expected");
    const QStringList common{"&Undo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "Select &All"};
    QTest::newRow("notes box") << NotesEditor::Box << common;
    // The expanded page adds a separator and a Word Wrap item after the common items.
    QTest::newRow("expanded page") << NotesEditor::Page << common + QStringList{"-", "&Word Wrap"};
}

void TestNotesEditor::menuItems()
{
    QFETCH(NotesEditor::Kind, kind);
    QFETCH(QStringList, expected);
    NotesEditor editor(kind);
    // The caller owns the menu returned by createContextMenu, so it is held in a unique_ptr.
    std::unique_ptr<QMenu> menu(editor.createContextMenu());
    QCOMPARE(captions(menu.get()), expected);
}

void TestNotesEditor::menuEnabling_data()
{
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("typed");
    QTest::newRow("fresh text, nothing selected") << false << false;
    QTest::newRow("typed, something selected") << true << true;
}

void TestNotesEditor::menuEnabling()
{
    QFETCH(bool, select);
    QFETCH(bool, typed);
    NotesEditor editor(NotesEditor::Box);
    editor.setNotes("some notes");
    if (typed)
        QTest::keyClicks(&editor, "x");
    if (select)
        editor.selectAll();
    std::unique_ptr<QMenu> menu(editor.createContextMenu());
    // setNotes leaves nothing to undo; only typing enables Undo.
    QCOMPARE(action(menu.get(), "&Undo")->isEnabled(), typed);
    QCOMPARE(action(menu.get(), "Cu&t")->isEnabled(), select);
    QCOMPARE(action(menu.get(), "&Copy")->isEnabled(), select);
    QCOMPARE(action(menu.get(), "&Delete")->isEnabled(), select);
    // Select All is disabled while the whole text is already selected.
    QCOMPARE(action(menu.get(), "Select &All")->isEnabled(), !select);
    // Paste is enabled in both rows.
    QVERIFY(action(menu.get(), "&Paste")->isEnabled());
    if (select) {
        action(menu.get(), "&Delete")->trigger();
        // The selection covered all the text, so Delete leaves the editor empty.
        QVERIFY(editor.toPlainText().isEmpty());
    }
}

void TestNotesEditor::wordWrapSwitches()
{
    NotesEditor editor(NotesEditor::Page);
    QVERIFY(editor.wordWrap());
    std::unique_ptr<QMenu> menu(editor.createContextMenu());
    QAction *wrap = action(menu.get(), "&Word Wrap");
    // The page starts with word wrap on, and its menu item is checkable and shows that.
    QVERIFY(wrap->isCheckable() && wrap->isChecked());
    wrap->trigger();
    QVERIFY(!editor.wordWrap());
    // The menu is rebuilt to show that a new menu reflects the current wrap state.
    menu.reset(editor.createContextMenu());
    QVERIFY(!action(menu.get(), "&Word Wrap")->isChecked());
    QTest::keyClick(&editor, Qt::Key_Tab);
    // Tab inserts a tab character instead of moving focus.
    QCOMPARE(editor.toPlainText(), QStringLiteral("\t"));
}

void TestNotesEditor::changedSinceSet()
{
    NotesEditor editor(NotesEditor::Box);
    editor.setNotes("text");
    QVERIFY(!editor.isChanged());
    QTest::keyClicks(&editor, "y");
    QVERIFY(editor.isChanged());
    editor.setNotes("other");
    // setNotes counts as a fresh start, so the changed flag is cleared even after typing.
    QVERIFY(!editor.isChanged());
    // Line breaks come back as LF, hard spaces as they were.
    editor.setNotes(QStringLiteral("a\r\nb\u00a0c\nd"));
    // CRLF becomes LF, while the no-break space is kept as it was.
    QCOMPARE(editor.notes(), QStringLiteral("a\nb\u00a0c\nd"));
}

QTEST_MAIN(TestNotesEditor)
#include "TestNotesEditor.moc"
