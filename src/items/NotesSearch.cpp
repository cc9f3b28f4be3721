// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/NotesSearch.h"

#include "store/Table.h"

#include <QTextCursor>
#include <QTextDocument>

NotesSearch::NotesSearch(Table &items)
    : m_items(items)
{
}

NotesSearch::Hit NotesSearch::find(const QString &notes, const QString &text, Options options)
{
    // An empty search text or empty notes counts as a miss, so no document is built for them.
    if (text.isEmpty() || notes.isEmpty())
        return {};
    QTextDocument document;
    document.setPlainText(notes);
    QTextDocument::FindFlags flags;
    if (options.matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (options.wholeWord)
        flags |= QTextDocument::FindWholeWords;
    // Searching from position 0 gives the first occurrence only; the cursor comes back null when
    // there is none.
    const QTextCursor hit = document.find(text, 0, flags);
    if (hit.isNull())
        return {};
    // Length is end minus start, so a hit on "doll" at 12 gives {true, 12, 4}.
    return {true, hit.selectionStart(), hit.selectionEnd() - hit.selectionStart()};
}

NotesSearch::Hit NotesSearch::findNext(const QString &text, Options options)
{
    while (m_items.isOpen() && !m_items.eof()) {
        // A set flag means the current row was the last hit, so the search steps off it before
        // looking again.
        if (m_hit) {
            m_hit = false;
            m_items.next();
            // Past the last row: the row just reported is not searched a second time.
            if (m_items.eof())
                break;
        }
        const Hit hit = find(m_items.fieldText(QStringLiteral("Notes")), text, options);
        if (hit.found) {
            m_hit = true;
            return hit;
        }
        m_items.next();
    }
    // Clearing the flag means that once the table is moved back, its current row is searched
    // rather than skipped.
    m_hit = false;
    return {};
}
