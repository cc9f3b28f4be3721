// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/FieldListPair.h"

#include "widgets/MessageBox.h"

#include <QDropEvent>
#include <QListWidget>

namespace {

const QString NoSelection = QStringLiteral("You must select an item in the list!");

void setUpForDragging(QListWidget *list)
{
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setDragEnabled(true);
    list->setDragDropMode(QAbstractItemView::DragDrop);
    // A drop never lets the list remove the dragged entry itself: the pair moves entries.
    list->setDefaultDropAction(Qt::CopyAction);
    list->viewport()->setAcceptDrops(true);
}

} // namespace

FieldListPair::FieldListPair(QListWidget *available, QListWidget *chosen, QObject *parent)
    : QObject(parent)
    , m_available(available)
    , m_chosen(chosen)
    , m_availableViewport(available->viewport())
    , m_chosenViewport(chosen->viewport())
{
    // Drag events reach the viewport, not the list widget. Both viewports are filtered by this
    // pair, and both lists get the same drag settings.
    for (QListWidget *list : {m_available, m_chosen}) {
        setUpForDragging(list);
        list->viewport()->installEventFilter(this);
    }
}

void FieldListPair::fill(const QStringList &available, const QStringList &chosen)
{
    // Both lists start empty. A text repeated within one given list is added once, but a text may
    // stand in both lists.
    m_available->clear();
    m_chosen->clear();
    for (const QString &text : available)
        addIfAbsent(m_available, text, true);
    for (const QString &text : chosen)
        addIfAbsent(m_chosen, text, false);
}

QStringList FieldListPair::chosenEntries() const
{
    QStringList entries;
    for (int i = 0; i < m_chosen->count(); ++i)
        entries.append(m_chosen->item(i)->text());
    return entries;
}

// One pass both checks for a duplicate and finds the place. The place stays at the end until the
// first entry that sorts after the text. For example, "Cost" into "Artist, Date" sorted goes to
// row 1. Unsorted, it always stays at the end.
bool FieldListPair::addIfAbsent(QListWidget *list, const QString &text, bool sorted)
{
    int place = list->count();
    for (int i = 0; i < list->count(); ++i) {
        const QString other = list->item(i)->text();
        const int order = other.compare(text, Qt::CaseInsensitive);
        if (order == 0)
            return false;
        if (sorted && order > 0 && place == list->count())
            place = i;
    }
    list->insertItem(place, text);
    return true;
}

bool FieldListPair::hasSelection(QListWidget *list) const
{
    // A current item that is not selected does not count, so a move right after another one asks
    // for a new selection.
    if (list->currentItem() && list->currentItem()->isSelected())
        return true;
    ShowMessage(MessageKind::Information, NoSelection);
    list->setFocus();
    return false;
}

void FieldListPair::move(QListWidget *from, QListWidget *to, bool sorted)
{
    if (!hasSelection(from))
        return;
    const int row = from->currentRow();
    // When the target already holds the text, nothing moves and the entry stays where it is.
    if (!addIfAbsent(to, from->item(row)->text(), sorted))
        return;
    // takeItem only detaches the item, so it is deleted here. Clearing the current row makes the
    // next move need a fresh selection.
    delete from->takeItem(row);
    from->setCurrentRow(-1);
}

void FieldListPair::choose()
{
    move(m_available, m_chosen, false);
}

void FieldListPair::giveBack()
{
    move(m_chosen, m_available, true);
}

void FieldListPair::swapWith(int offset)
{
    if (!hasSelection(m_chosen))
        return;
    const int row = m_chosen->currentRow();
    const int other = row + offset;
    // Moving the top entry up or the bottom entry down does nothing, without a message.
    if (other < 0 || other >= m_chosen->count())
        return;
    // The same item object is taken out and put back. For example, row 2 with offset -1 goes to
    // row 1, and the entry that was at row 1 ends up at row 2. Making it current again keeps it
    // selected for repeated moves.
    QListWidgetItem *item = m_chosen->takeItem(row);
    m_chosen->insertItem(other, item);
    m_chosen->setCurrentItem(item);
}

void FieldListPair::moveUp()
{
    swapWith(-1);
}

void FieldListPair::moveDown()
{
    swapWith(1);
}

bool FieldListPair::acceptsDrag(QObject *)
{
    return true;
}

void FieldListPair::drop(QObject *source)
{
    // The move acts on the current selection of the source list, not on the dropped data or the
    // drop position.
    if (source == m_available)
        choose();
    else
        giveBack();
}

bool FieldListPair::eventFilter(QObject *watched, QEvent *event)
{
    // The guarded pointers turn null once a list or viewport is destroyed. From then on, every
    // event goes to the base filter.
    const bool ours =
        !m_available.isNull() && !m_chosen.isNull() && (watched == m_availableViewport || watched == m_chosenViewport);
    if (!ours)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        if (acceptsDrag(drag->source())) {
            // A copy action keeps the view from removing the dragged item itself; move() does
            // that.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        }
        // The event is consumed whether or not it was accepted, so the list's own drag handling
        // never runs.
        return true;
    }
    case QEvent::Drop: {
        auto *dropEvent = static_cast<QDropEvent *>(event);
        dropEvent->setDropAction(Qt::CopyAction);
        dropEvent->accept();
        // Returning true keeps the list from inserting the dropped data; only drop() changes the
        // lists.
        drop(dropEvent->source());
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
