// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/ItemFields.h"

#include "items/MoneyEdit.h"
#include "store/VisibleText.h"
#include "widgets/DropDownRows.h"
#include "widgets/VisibleLengthValidator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

using FieldCatalogue::EntryKind;

namespace {

// Widths are in pixels, as setGeometry takes them. Text, list and check-box controls start this
// wide; applyLayout widens a check box further when its caption needs more room.
constexpr int WideWidth = 153;
constexpr int NarrowWidth = 113; // money and custom number fields
// The width of the unit pickers (Measure fields).
constexpr int UnitWidth = 57;
constexpr int CheckBoxHeight = 17;
// The number of rows SetDropDownRows gets for list boxes and unit pickers.
constexpr int ListRows = 7;

int controlWidth(int field)
{
    switch (FieldCatalogue::entryKind(field)) {
    case EntryKind::Money:
        return NarrowWidth;
    case EntryKind::Measure:
        return UnitWidth;
    default:
        // Fields 33 to 36 take the narrow width whatever their kind; every other non-money,
        // non-unit field is wide.
        return field >= 33 && field <= 36 ? NarrowWidth : WideWidth;
    }
}

// Sorted as a list shows its entries: letter case aside, then by case.
bool listOrder(const QString &a, const QString &b)
{
    // A strict weak order, so std::sort and std::upper_bound can both use it. For "banana",
    // "apple" and "Apple": the case-insensitive compare ties the two apples, the ordinal compare
    // then puts "Apple" first, and the result is Apple, apple, banana.
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

// A label shows its text as typed: an ampersand is no shortcut marker.
QString literalCaption(const QString &text)
{
    // "R&D" becomes "R&&D", which a QCheckBox shows as "R&D" with no shortcut key.
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

QWidget *createControl(int field, QWidget *page)
{
    // The column name becomes the control's object name, so the control can be found by the column
    // it edits.
    const QString name = FieldCatalogue::column(field);
    QWidget *control = nullptr;
    switch (FieldCatalogue::entryKind(field)) {
    case EntryKind::Text: {
        auto *edit = new QLineEdit(page);
        VisibleLengthValidator::limit(edit, FieldCatalogue::maxLength(field));
        control = edit;
        break;
    }
    case EntryKind::DropDown: {
        auto *box = new QComboBox(page);
        // The box is editable, but with NoInsert, Enter does not add the typed text as an item.
        // Its items come only from setListValues and addListValue.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        SetDropDownRows(box, ListRows);
        VisibleLengthValidator::limit(box->lineEdit(), FieldCatalogue::maxLength(field));
        // Typing completes inline from the box's items, whatever the letter case.
        box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        box->completer()->setCompletionMode(QCompleter::InlineCompletion);
        control = box;
        break;
    }
    case EntryKind::Measure: {
        auto *box = new QComboBox(page);
        // Unit pickers are not editable. They hold the catalogue's fixed choices and show none
        // (index -1) until show() picks one.
        box->addItems(FieldCatalogue::measureChoices(field));
        SetDropDownRows(box, ListRows);
        box->setCurrentIndex(-1);
        control = box;
        break;
    }
    case EntryKind::Money:
        control = new MoneyEdit(page);
        break;
    case EntryKind::CheckBox:
        control = new QCheckBox(literalCaption(FieldCatalogue::defaultLabel(field)), page);
        break;
    }
    control->setObjectName(name);
    // The dynamic property carries the field number on the widget itself.
    control->setProperty("DataFieldNumber", field);
    // Check boxes are 17 pixels high; every other control is ControlHeight (21).
    const int height =
        FieldCatalogue::entryKind(field) == EntryKind::CheckBox ? CheckBoxHeight : ItemFields::ControlHeight;
    // Each control starts at the catalogue's default place; applyLayout later moves it.
    control->setGeometry(FieldCatalogue::defaultLeft(field), FieldCatalogue::defaultTop(field), controlWidth(field),
                         height);
    return control;
}

} // namespace

ItemFields::ItemFields(QWidget *descriptionPage, QWidget *customPage)
{
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n) {
        // Fields on page 1 go on the description page; every other field goes on the custom page.
        QWidget *page = FieldCatalogue::page(n) == 1 ? descriptionPage : customPage;
        m_controls[n] = createControl(n, page);
        const EntryKind kind = FieldCatalogue::entryKind(n);
        // Unit pickers and check boxes get no label, so their m_labels entry stays nullptr from
        // the value-initialised array.
        if (kind == EntryKind::Measure || kind == EntryKind::CheckBox)
            continue;
        auto *label = new QLabel(FieldCatalogue::defaultLabel(n), page);
        label->setObjectName(QStringLiteral("Label") + FieldCatalogue::column(n));
        label->setTextFormat(Qt::PlainText);
        // Field 0 is the one field missingRequiredField insists on, and its label is bold.
        if (n == 0) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        // A control whose top is 40 gets its label at 40 - 14 = 26.
        label->move(FieldCatalogue::defaultLeft(n), FieldCatalogue::defaultTop(n) - LabelOffset);
        label->adjustSize();
        m_labels[n] = label;
    }
}

QLineEdit *ItemFields::textEdit(int field) const
{
    // at() throws std::out_of_range for a field outside 0 to 45. qobject_cast gives nullptr when
    // the control is not a QLineEdit. A MoneyEdit is one, so money fields also yield a pointer
    // here.
    return qobject_cast<QLineEdit *>(m_controls.at(field));
}

QComboBox *ItemFields::comboBox(int field) const
{
    return qobject_cast<QComboBox *>(m_controls.at(field));
}

MoneyEdit *ItemFields::moneyEdit(int field) const
{
    return qobject_cast<MoneyEdit *>(m_controls.at(field));
}

QCheckBox *ItemFields::checkBox(int field) const
{
    return qobject_cast<QCheckBox *>(m_controls.at(field));
}

int ItemFields::listFieldOf(const QWidget *widget) const
{
    for (const int n : FieldCatalogue::listFields()) {
        const QWidget *box = m_controls.at(n);
        // A null widget gives -1. isAncestorOf also matches the combo box's child widgets, such as
        // its line edit, so focus inside an editable box still maps to its field.
        if (widget && (widget == box || box->isAncestorOf(widget)))
            return n;
    }
    return -1;
}

void ItemFields::setListValues(const QHash<int, QStringList> &values)
{
    for (const int n : FieldCatalogue::listFields()) {
        // A field missing from the hash gets an empty list, so its box is emptied.
        QStringList sorted = values.value(n);
        std::sort(sorted.begin(), sorted.end(), listOrder);
        QComboBox *box = comboBox(n);
        box->clear();
        box->addItems(sorted);
        // After filling, no item is current and the edit text is empty.
        box->setCurrentIndex(-1);
        box->clearEditText();
    }
}

QStringList ItemFields::listValues(int field) const
{
    QStringList values;
    if (const QComboBox *box = comboBox(field))
        for (int i = 0; i < box->count(); ++i)
            values.append(box->itemText(i));
    return values;
}

void ItemFields::addListValue(int field, const QString &value)
{
    QComboBox *box = comboBox(field);
    // Inserting into an empty box makes the new item current, which replaces the edit text. The
    // text typed is saved here and put back afterwards.
    const QString typed = box->currentText();
    const QStringList values = listValues(field);
    // upper_bound needs the items already in listOrder, as setListValues and this method leave
    // them. A value equal to existing items goes after them; a value already present is inserted
    // again.
    const auto at = std::upper_bound(values.cbegin(), values.cend(), value, listOrder);
    box->insertItem(int(at - values.cbegin()), value);
    box->setEditText(typed);
}

void ItemFields::applyLayout(const FieldLayoutTable &layout)
{
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n) {
        const FieldLayoutEntry &entry = layout[n];
        QWidget *control = m_controls[n];
        // The layout's positions replace the default ones for every control, labelled or not.
        control->move(entry.LeftPosition, entry.TopPosition);
        control->setVisible(entry.IsVisible);
        // The caption is cut to at most MaxLabelLength with VisibleText::left.
        const QString caption = VisibleText::left(entry.Label, MaxLabelLength);
        if (QLabel *label = m_labels[n]) {
            label->move(entry.LeftPosition, entry.TopPosition - LabelOffset);
            label->setText(caption);
            label->adjustSize();
            label->setVisible(entry.IsVisible);
        }
        if (QCheckBox *box = checkBox(n)) {
            box->setText(literalCaption(caption));
            // The check box is at least WideWidth wide, and wider when its caption's size hint
            // needs more. Its height stays as it is.
            box->resize(std::max(WideWidth, box->sizeHint().width()), box->height());
        }
    }
    applyTabOrder(layout);
}

void ItemFields::applyTabOrder(const FieldLayoutTable &layout)
{
    // Each page is ordered on its own; setTabOrder is never called across the two pages.
    for (const int page : {1, 2}) {
        QList<int> fields;
        for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
            if (FieldCatalogue::page(n) == page)
                fields.append(n);
        // stable_sort keeps field-number order among equal ranks. Fields 21, 22 and 23 with ranks
        // 3, 1 and 1 tab as 22, 23, 21.
        std::stable_sort(fields.begin(), fields.end(),
                         [&layout](int a, int b) { return layout[a].TabOrder < layout[b].TabOrder; });
        // Each consecutive pair is chained, so n fields take n - 1 calls.
        for (int i = 1; i < fields.size(); ++i)
            QWidget::setTabOrder(m_controls[fields[i - 1]], m_controls[fields[i]]);
    }
}

void ItemFields::show(const ItemRecord &record)
{
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n) {
        switch (FieldCatalogue::entryKind(n)) {
        case EntryKind::Text:
            textEdit(n)->setText(record.text(n));
            // Putting the cursor at 0 shows the start of a text longer than the control.
            textEdit(n)->setCursorPosition(0);
            break;
        case EntryKind::DropDown: {
            QComboBox *box = comboBox(n);
            // The lookup is exact and case-sensitive. A stored value that is not in the list
            // leaves no item current, but setEditText still shows it, and it is not added to the
            // list.
            box->setCurrentIndex(box->findText(record.text(n), Qt::MatchFixedString | Qt::MatchCaseSensitive));
            box->setEditText(record.text(n));
            box->lineEdit()->setCursorPosition(0);
            break;
        }
        case EntryKind::Measure: {
            const QStringList choices = FieldCatalogue::measureChoices(n);
            int index = -1;
            // Units match whatever their letter case, and the first match wins. An unknown unit
            // leaves the picker empty.
            for (int i = 0; i < choices.size() && index < 0; ++i)
                if (choices[i].compare(record.text(n), Qt::CaseInsensitive) == 0)
                    index = i;
            comboBox(n)->setCurrentIndex(index);
            break;
        }
        case EntryKind::Money:
            moneyEdit(n)->setValue(record.money(n));
            break;
        case EntryKind::CheckBox:
            checkBox(n)->setChecked(record.isChecked(n));
            break;
        }
    }
}

void ItemFields::readInto(ItemRecord &record) const
{
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n) {
        switch (FieldCatalogue::entryKind(n)) {
        case EntryKind::Text:
            record.setText(n, textEdit(n)->text());
            break;
        case EntryKind::DropDown:
            record.setText(n, comboBox(n)->currentText());
            break;
        case EntryKind::Measure:
            // A picker with no unit chosen gives empty text.
            record.setText(n, comboBox(n)->currentIndex() >= 0 ? comboBox(n)->currentText() : QString());
            break;
        case EntryKind::Money:
            record.setMoney(n, moneyEdit(n)->value());
            break;
        case EntryKind::CheckBox:
            record.setChecked(n, checkBox(n)->isChecked());
            break;
        }
    }
}

void ItemFields::clear()
{
    // A default record has every text empty, every amount default and every box unchecked.
    show(ItemRecord());
}
