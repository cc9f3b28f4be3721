// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CollectionSelector.h"

#include "app/CollectionSelection.h"
#include "common/CollectionNames.h"
#include "widgets/DropDownRows.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QSignalBlocker>

CollectionSelector::CollectionSelector(int visibleRows, QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    setMaxVisibleItems(visibleRows);
    setInsertPolicy(QComboBox::NoInsert);
    // The width is set for at least 24 characters rather than for the longest name.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(24);
    // The clock runs from construction; its elapsed milliseconds go to the search with each key,
    // so letters typed apart in time can be told apart.
    m_clock.start();
    // Every index change is passed on as selectionChanged; the quiet functions hold a
    // QSignalBlocker, so only user choices get through.
    connect(this, &QComboBox::currentIndexChanged, this, &CollectionSelector::selectionChanged);
}

void CollectionSelector::setCollections(const QStringList &names)
{
    QStringList sorted = names;
    CollectionNames::sort(sorted);
    // The blocker keeps clearing and refilling silent. addItems makes the first entry current in
    // an empty box, and setCurrentIndex(-1) undoes that.
    const QSignalBlocker blocker(this);
    clear();
    addItems(sorted);
    setCurrentIndex(-1);
}

void CollectionSelector::showPopup()
{
    // The list's view and its scrolling-list rule are made when the list first drops down: made
    // with the selector, they would cost every start of the program before its window shows.
    if (!m_listMade) {
        m_listMade = true;
        SetDropDownRows(this, maxVisibleItems());
        view()->installEventFilter(this);
    }
    QComboBox::showPopup();
}

QStringList CollectionSelector::collections() const
{
    QStringList names;
    for (int i = 0; i < count(); ++i)
        names.append(itemText(i));
    return names;
}

void CollectionSelector::addCollection(const QString &name)
{
    const QSignalBlocker blocker(this);
    const QString selected = selectedCollection();
    // Read before the insert: inserting into an empty box makes the new entry current, so "none
    // selected" has to be restored explicitly, and a selection is found again by its name.
    const bool noneSelected = currentIndex() < 0;
    // insertionIndex is given the current rows, so the name lands in its sorted place among them.
    insertItem(CollectionNames::insertionIndex(collections(), name), name);
    if (noneSelected)
        setCurrentIndex(-1);
    else
        setCurrentIndex(findText(selected, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

bool CollectionSelector::removeCollection(const QString &name)
{
    const int index = CollectionSelection::indexOf(collections(), name);
    // A name that is not listed changes nothing and gives false.
    if (index < 0)
        return false;
    const QSignalBlocker blocker(this);
    // Worked out before removeItem, which shifts the later rows. With A, B, C and C selected,
    // removing A finds C again at row 1. With the removed row selected, the empty name leaves none
    // selected instead of letting Qt move to a neighbour.
    const bool wasSelected = index == currentIndex();
    const QString selected = selectedCollection();
    removeItem(index);
    selectCollection(wasSelected ? QString() : selected);
    return wasSelected;
}

void CollectionSelector::selectCollection(const QString &name)
{
    // An empty name selects none without searching the rows.
    selectIndex(name.isEmpty() ? -1 : CollectionSelection::indexOf(collections(), name));
}

void CollectionSelector::selectIndex(int index)
{
    const QSignalBlocker blocker(this);
    setCurrentIndex(index);
}

QString CollectionSelector::selectedCollection() const
{
    return currentIndex() < 0 ? QString() : currentText();
}

bool CollectionSelector::typeAhead(const QKeyEvent *event, int *found)
{
    const QString text = event->text();
    // Keys with no printable text (arrows, Enter), and Ctrl or Alt chords, go to the combo box's
    // own handling.
    if (text.isEmpty() || !text.at(0).isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // A blank only continues a search; on its own it opens the list as usual.
    if (text.at(0).isSpace() && !m_search.isSearching(m_clock.elapsed()))
        return false;
    *found = m_search.type(text, m_clock.elapsed(), collections());
    return true;
}

void CollectionSelector::keyPressEvent(QKeyEvent *event)
{
    int found = -1;
    if (!typeAhead(event, &found)) {
        QComboBox::keyPressEvent(event);
        return;
    }
    // No blocker is used here, so a jump made by typing counts as the user's choice and emits
    // selectionChanged.
    if (found >= 0 && found != currentIndex())
        setCurrentIndex(found);
    // The key is accepted even when nothing matched, so it goes neither to QComboBox's own key
    // search nor to the parent.
    event->accept();
}

bool CollectionSelector::eventFilter(QObject *watched, QEvent *event)
{
    // In the open list, typing only moves the highlight; the selection changes when the user picks
    // a row, as the list normally does.
    if (watched == view() && event->type() == QEvent::KeyPress) {
        int found = -1;
        if (typeAhead(static_cast<QKeyEvent *>(event), &found)) {
            if (found >= 0)
                view()->setCurrentIndex(model()->index(found, modelColumn(), rootModelIndex()));
            // The key is consumed whether or not an entry matched.
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}
