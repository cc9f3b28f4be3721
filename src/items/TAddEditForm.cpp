// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/TAddEditForm.h"

#include "collections/ListValues.h"
#include "common/PictureHelpers.h"
#include "common/StatusSink.h"
#include "items/FindTextDialog.h"
#include "items/ItemFields.h"
#include "items/NotesEditor.h"
#include "items/PicturePanel.h"
#include "store/FieldLayout.h"
#include "store/StoreError.h"
#include "store/SysConfig.h"
#include "store/TDataModule1.h"
#include "widgets/BusyCursor.h"
#include "widgets/FileDialogs.h"
#include "widgets/HandlerGuard.h"
#include "widgets/HelpContext.h"
#include "widgets/Hints.h"
#include "widgets/MessageBox.h"
#include "widgets/ShellOpen.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextCursor>
#include <QUrl>
#include <utility>

namespace {
// One handler in a function-local static is shared by every item form; Print's visibility is read
// only in setUpForMode, so set it before the form is built.
TAddEditForm::PrintHandler &printHandler()
{
    static TAddEditForm::PrintHandler handler;
    return handler;
}

constexpr int Margin = 6;
constexpr int NotebookWidth = 534;
constexpr int NotebookHeight = 436;
constexpr int RightLeft = 546;
constexpr int RightWidth = 217;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
// With the 479-pixel client height, the command row's top is 479 - 25 - 6 = 448.
constexpr int ButtonTop = TAddEditForm::ClientHeight - ButtonHeight - Margin;

// The wait cursor while the item table is written; restored on every path.

void letPendingMessagesRun()
{
    // Lets queued paint, layout and focus events run inside a handler; user input is held back, so
    // no click is handled halfway through.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QPushButton *commandButton(const QString &caption, QWidget *parent, int left, int top, int width = ButtonWidth)
{
    auto *button = new QPushButton(caption, parent);
    // Not auto-default, so Enter in a field does not press the focused button.
    button->setAutoDefault(false);
    button->setGeometry(left, top, width, ButtonHeight);
    return button;
}

} // namespace

TAddEditForm::TAddEditForm(QWidget *parent, const QString &collectionName, ItemFormMode mode, const QString &searchText)
    : QDialog(parent)
    , m_editor(*DataModule1, collectionName, mode)
    , m_search(*DataModule1->CollectionsTable)
    , m_searchText(searchText)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    setFont(font);
    setFixedSize(ClientWidth, ClientHeight);
    setSizeGripEnabled(false);

    createPages();
    createPictureGroup();
    createButtons();
    FindDialog1 = new FindTextDialog(this);
    connect(FindDialog1, &FindTextDialog::findNext, this, Guarded(this, &TAddEditForm::FindDialog1Find));

    setHelpContext(this, 2002);
    // The list values are loaded before setUpForMode fills the fields from the first item or
    // clears them.
    m_fields->setListValues(ListValues::load(*DataModule1, collectionName));
    setUpForMode();
    // focusChanged is application-wide, so leaving a field is detected here rather than in each
    // control.
    connect(qApp, &QApplication::focusChanged, this, Guarded(this, &TAddEditForm::focusMoved));
}

TAddEditForm::~TAddEditForm()
{
    // Drops the application-wide focusChanged connection, so a destroyed form is not called.
    disconnect(qApp, nullptr, this, nullptr);
}

void TAddEditForm::createPages()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(Margin, Margin, NotebookWidth, NotebookHeight);
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    TabSheet3 = new QWidget;
    PageControl1->addTab(TabSheet1, QStringLiteral("Description"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Custom Fields"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Notes (Expanded)"));
    // ItemFields builds its controls on the Description and Custom Fields pages.
    m_fields = std::make_unique<ItemFields>(TabSheet1, TabSheet2);

    // A zero-margin layout makes the expanded notes fill the whole third page.
    RichEdit2 = new NotesEditor(NotesEditor::Page, TabSheet3);
    RichEdit2->setObjectName(QStringLiteral("RichEdit2"));
    auto *fill = new QGridLayout(TabSheet3);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(RichEdit2);
}

void TAddEditForm::createPictureGroup()
{
    GroupBox1 = new QGroupBox(QStringLiteral(" Pictures "), this);
    GroupBox1->setGeometry(RightLeft, 2, RightWidth, 282);
    Panel1 = new PicturePanel(GroupBox1);
    // Centres the 201-pixel panel in the 217-pixel group: (217 - 201) / 2 = 8.
    Panel1->move((RightWidth - PicturePanel::PanelSize) / 2, 18);
    for (int slot = 1; slot <= PictureSlots::Count; ++slot) {
        auto *radio = new QRadioButton(QString::number(slot), GroupBox1);
        // The radios sit 34 pixels apart from x 8, so slot 6 spans 178 to 212 inside the 217-pixel
        // group.
        radio->setGeometry(8 + (slot - 1) * 34, 224, 34, 18);
        connect(radio, &QRadioButton::clicked, this, [this, slot] { PictureButtonsClick(slot); });
        PictureButtons[slot - 1] = radio;
    }
    // Slot 1 is checked to match PictureSlots, which starts on slot 1.
    PictureButtons[0]->setChecked(true);
    Button5 = commandButton(QStringLiteral("Load"), GroupBox1, 8, 248, 63);
    Button6 = commandButton(QStringLiteral("View"), GroupBox1, 77, 248, 63);
    Button7 = commandButton(QStringLiteral("Clear"), GroupBox1, 146, 248, 63);
    connect(Button5, &QPushButton::clicked, this, &TAddEditForm::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TAddEditForm::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TAddEditForm::Button7Click);

    RichEdit1 = new NotesEditor(NotesEditor::Box, this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(RightLeft, 292, RightWidth, 129);
}

void TAddEditForm::createButtons()
{
    Button3 = commandButton(QStringLiteral("Delete"), this, Margin, ButtonTop);
    Button4 = commandButton(QStringLiteral("Print"), this, Margin + 81, ButtonTop);
    DBNavigator1 = new RecordNavigator(this);
    DBNavigator1->move(Margin + 168, ButtonTop);
    Button8 = commandButton(QStringLiteral("Clear"), this, 464, ButtonTop);
    CheckBox1 = new QCheckBox(QStringLiteral("Auto."), this);
    CheckBox1->setGeometry(RightLeft, ButtonTop + 4, 56, 17);
    Button1 = commandButton(QStringLiteral("Save"), this, 606, ButtonTop);
    Button2 = commandButton(QStringLiteral("Close"), this, ClientWidth - Margin - ButtonWidth, ButtonTop);
    // Delete, Print and the navigator stay hidden unless setUpForMode shows them for a mode that
    // edits stored items.
    Button3->hide();
    Button4->hide();
    DBNavigator1->hide();
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TAddEditForm::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TAddEditForm::Button2Click));
    connect(Button3, &QPushButton::clicked, this, Guarded(this, &TAddEditForm::Button3Click));
    connect(Button4, &QPushButton::clicked, this, Guarded(this, &TAddEditForm::Button4Click));
    connect(Button8, &QPushButton::clicked, this, Guarded(this, &TAddEditForm::Button8Click));
    connect(DBNavigator1, &RecordNavigator::clicked, this, Guarded(this, &TAddEditForm::DBNavigator1Click));
}

void TAddEditForm::setUpForMode()
{
    switch (mode()) {
    case ItemFormMode::Add:
        // Add mode takes Auto. from the configuration and starts with empty fields.
        CheckBox1->setChecked(SysConfigRec.AutoClear);
        ClearFields();
        break;
    case ItemFormMode::Edit:
    // Edit and NotesSearch call start() on the editor before ShowItem reads its current item; in
    // these modes the navigator is shown.
    case ItemFormMode::NotesSearch:
        // Print shows only while a print handler is set.
        Button4->setVisible(bool(printHandler()));
        Button3->show();
        DBNavigator1->show();
        Button8->hide();
        CheckBox1->hide();
        m_editor.start();
        ShowItem();
        break;
    // EditOne shows the row already current in the table, with no navigator; the browse window
    // moves the table there before creating the form.
    case ItemFormMode::EditOne:
        Button4->setVisible(bool(printHandler()));
        Button3->show();
        Button8->hide();
        CheckBox1->hide();
        ShowItem();
        break;
    }
    setWindowTitle(m_editor.caption());
    setStatusTip(LongHint(hint()));
    setHelpContext(this, m_editor.helpContext());
}

void TAddEditForm::showEvent(QShowEvent *event)
{
    // Centring and the tab order are applied on the first show only, so a later show keeps the
    // form where it is.
    if (!m_shownOnce) {
        m_shownOnce = true;
        CenterOnScreen(this);
        m_fields->applyTabOrder(FieldLayout);
    }
    QDialog::showEvent(event);
}

void TAddEditForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Runs on each activation; FormActivate returns at once after the first.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        RunGuarded([this] { FormActivate(); });
}

void TAddEditForm::FormActivate()
{
    if (m_activated)
        return;
    m_activated = true;
    // Moves the form 25 pixels down, once, after it was centred on the first show.
    move(x(), y() + 25);
    ApplyLayout();
    // Lets the move and the layout take effect before the find dialog is placed against the form's
    // frame.
    letPendingMessagesRun();
    if (mode() == ItemFormMode::NotesSearch) {
        // Clearing the hit flag makes the first Find Next search the current row rather than step
        // off it.
        m_search.restart();
        FindDialog1->setFindText(m_searchText);
        placeFindDialog();
        FindDialog1->show();
    }
}

// Beside the form where the screen has room: right, below, left or above; else over its corner.
void TAddEditForm::placeFindDialog()
{
    // Sized first, so its frame size is known when the places are tested.
    FindDialog1->adjustSize();
    const QSize size = FindDialog1->frameGeometry().size();
    const QRect form = frameGeometry();
    // With no screen the rectangle is empty, contains no place, and the fallback is used.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    // Tried in order: right of the form, tops aligned; below it, right edges aligned; left of it,
    // tops aligned; above it, right edges aligned.
    const QList<QPoint> places = {{form.right() + 1, form.top()},
                                  {form.right() - size.width() + 1, form.bottom() + 1},
                                  {form.left() - size.width(), form.top()},
                                  {form.right() - size.width() + 1, form.top() - size.height()}};
    for (const QPoint &place : places) {
        if (screen.contains(QRect(place, size))) {
            FindDialog1->move(place);
            return;
        }
    }
    // The fallback overlaps the form's top-right corner, 40 pixels down.
    FindDialog1->move(form.right() - size.width(), form.top() + 40);
}

void TAddEditForm::ApplyLayout()
{
    m_fields->applyLayout(FieldLayout);
}

// Reads the notes from the notes box only, so edits on the Notes page count only once they have
// been copied into it.
ItemRecord TAddEditForm::readForm() const
{
    ItemRecord record;
    m_fields->readInto(record);
    m_pictures.storeInto(record);
    record.setNotes(RichEdit1->notes());
    return record;
}

void TAddEditForm::ShowItem()
{
    // m_shown is read back from the controls after they are filled, so it holds what the controls
    // make of m_stored; Save passes both with the edited values to keepUnchanged.
    m_stored = m_editor.currentItem();
    m_fields->show(m_stored);
    RichEdit1->setNotes(m_stored.notes());
    RichEdit2->setNotes(m_stored.notes());
    m_pictures.showItem(m_stored);
    // Checks radio 1 and loads slot 1's picture into the panel.
    PictureButtonsClick(1);
    m_shown = readForm();
    updateNavigator();
}

void TAddEditForm::ClearFields()
{
    // An empty record gives empty fields and six empty picture slots.
    m_stored = ItemRecord();
    m_fields->clear();
    RichEdit1->setNotes(QString());
    RichEdit2->setNotes(QString());
    m_pictures.showItem(m_stored);
    PictureButtonsClick(1);
    m_shown = readForm();
}

void TAddEditForm::updateNavigator()
{
    DBNavigator1->setPosition(m_editor.atStart(), m_editor.atEnd());
}

void TAddEditForm::focusName()
{
    // Shows the Description page, which holds control 0, and lets the switch take effect before
    // the control takes the focus.
    PageControl1->setCurrentIndex(0);
    letPendingMessagesRun();
    m_fields->control(0)->setFocus();
}

void TAddEditForm::Button1Click()
{
    // Copies edits on the Notes page into the notes box, which readForm reads, when the focus is
    // still on that page.
    if (focusWidget() == RichEdit2)
        RichEdit2Exit();
    const ItemRecord edited = readForm();
    const QString missing = ItemEditor::missingRequiredField(edited, FieldLayout);
    // A missing required field stops the save; the message names it and the focus goes to the
    // first field.
    if (!missing.isEmpty()) {
        ShowMessage(MessageKind::Information, missing, QMessageBox::Ok);
        focusName();
        return;
    }
    // keepUnchanged takes the stored record, the values as shown, and the edited values, and
    // yields the record to write.
    const ItemRecord record = ItemRecord::keepUnchanged(m_stored, m_shown, edited);
    {
        // The scope ends the busy cursor before anything after it; if save throws, m_stored and
        // m_shown keep their old values.
        BusyCursor wait;
        m_editor.save(record);
    }
    // The saved record becomes the base for the next Save.
    m_stored = record;
    m_shown = edited;
    updateNavigator();
    // In Add mode with Auto. checked, the form is emptied for the next item.
    if (mode() == ItemFormMode::Add && CheckBox1->isChecked()) {
        ClearFields();
        focusName();
    }
}

void TAddEditForm::Button2Click()
{
    reject();
}

void TAddEditForm::done(int result)
{
    // The clean-up runs once, however often done is called, as when Close is followed by a reject
    // from the browse window.
    if (!m_closed) {
        m_closed = true;
        FindDialog1->close();
        m_editor.finish();
        ClearStatus();
    }
    QDialog::done(result);
}

void TAddEditForm::Button3Click()
{
    const QString name = m_editor.currentName();
    if (ShowMessage(MessageKind::Confirmation, QStringLiteral("Are you sure you want to delete ") + name + u'?',
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    try {
        // After the delete, ShowItem shows whatever row the table is on, and the caption is set
        // again.
        m_editor.removeCurrent();
        ShowStatus(QStringLiteral("Deleted ") + name + QStringLiteral(" from ") + collectionName());
        ShowItem();
        setWindowTitle(m_editor.caption());
    } catch (const StoreError &e) {
        ShowMessage(MessageKind::Error, QStringLiteral("Could not delete ") + name + QStringLiteral("\n\n") + e.text(),
                    QMessageBox::Abort);
    }
}

void TAddEditForm::setPrintHandler(PrintHandler handler)
{
    printHandler() = std::move(handler);
}

void TAddEditForm::Button4Click()
{
    Table &items = m_editor.items();
    // Does nothing with no handler, a closed table or no current row.
    if (!printHandler() || !items.isOpen() || items.eof())
        return;
    printHandler()(this, items.fieldInt(QStringLiteral("ID")));
}

void TAddEditForm::Button5Click()
{
    // Opens in the configured pictures directory, or the default one when none is set.
    const QString directory =
        SysConfigRec.PicturesDirectory.isEmpty() ? defaultPicturesDirectory() : SysConfigRec.PicturesDirectory;
    const QString path = ChooseOpenPicture(this, QStringLiteral("Open"), directory, PictureSlots::openFilter());
    if (path.isEmpty())
        return;
    PictureResult picture;
    {
        BusyCursor wait;
        picture = LoadPictureBitmap(path);
    }
    if (!picture.ok()) {
        ShowMessage(MessageKind::Error, picture.error, QMessageBox::Ok);
        return;
    }
    // On a failed load, neither the panel nor the slot's path has changed yet.
    Panel1->showPicture(picture.image);
    m_pictures.setCurrentPath(path);
}

void TAddEditForm::Button6Click()
{
    const QString path = m_pictures.currentPath();
    if (path.isEmpty())
        return;
    QString reason;
    // OpenWithShell fills reason when it fails; the path and reason are shown together.
    if (!OpenWithShell(QUrl::fromLocalFile(path), &reason))
        ShowMessage(MessageKind::Information,
                    QStringLiteral("Cannot view image ") + path + QStringLiteral("\n\n") + reason, QMessageBox::Ok);
}

void TAddEditForm::Button7Click()
{
    // Clears the current slot only; the other five slots keep their paths.
    Panel1->clearPicture();
    m_pictures.clearCurrent();
}

void TAddEditForm::Button8Click()
{
    // Button8 shows in Add mode only.
    ClearFields();
}

void TAddEditForm::DBNavigator1Click(RecordNavigator::Button button)
{
    switch (button) {
    case RecordNavigator::First:
        m_editor.first();
        break;
    case RecordNavigator::Prior:
        m_editor.prior();
        break;
    case RecordNavigator::Next:
        m_editor.next();
        break;
    case RecordNavigator::Last:
        m_editor.last();
        break;
    }
    // ShowItem after every move refreshes the controls and the navigator's enabled buttons.
    ShowItem();
}

void TAddEditForm::PictureButtonsClick(int slot)
{
    // choose ignores numbers outside 1 to 6, so the radio is picked by current():
    // PictureButtonsClick(9) rechecks the slot already chosen.
    m_pictures.choose(slot);
    PictureButtons[m_pictures.current() - 1]->setChecked(true);
    showPictureOfSlot();
}

void TAddEditForm::showPictureOfSlot()
{
    const QString path = m_pictures.currentPath();
    if (path.isEmpty()) {
        Panel1->clearPicture();
        return;
    }
    // A picture that fails to load gives no message; its error becomes the panel's tool tip.
    const PictureResult picture = LoadPictureBitmap(path);
    if (picture.ok())
        Panel1->showPicture(picture.image);
    else
        Panel1->clearPicture(picture.error);
}

void TAddEditForm::DropDownListExit(int dataFieldNumber)
{
    const QString text = m_fields->comboBox(dataFieldNumber)->currentText();
    // An empty entry, or one already in the list, asks nothing.
    if (text.isEmpty() || ListValues::contains(m_fields->listValues(dataFieldNumber), text))
        return;
    if (ShowMessage(MessageKind::Information, text + QStringLiteral(" is not in this list.  Add it?"),
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The value is stored in the list table before it is added to the combo box.
    ListValues::LearnListValue(*DataModule1, collectionName(), dataFieldNumber, text);
    ShowStatus(QStringLiteral("Added ") + text);
    m_fields->addListValue(dataFieldNumber, text);
}

void TAddEditForm::RichEdit1Exit()
{
    // Copies only when changed, and marks the box unchanged, so the next exit does not copy again.
    if (!RichEdit1->isChanged())
        return;
    RichEdit2->setNotes(RichEdit1->notes());
    RichEdit1->markUnchanged();
}

void TAddEditForm::RichEdit2Exit()
{
    // The mirror of RichEdit1Exit, copying the Notes page into the notes box.
    if (!RichEdit2->isChanged())
        return;
    RichEdit1->setNotes(RichEdit2->notes());
    RichEdit2->markUnchanged();
}

void TAddEditForm::FindDialog1Find()
{
    // The search moves the item table's current row, and ShowItem shows that row whether there was
    // a hit or not.
    const NotesSearch::Hit hit = m_search.findNext(FindDialog1->findText(), FindDialog1->options());
    ShowItem();
    if (!hit.found) {
        ShowMessage(MessageKind::Information, QStringLiteral("End Of Data Reached"), QMessageBox::Ok);
        return;
    }
    PageControl1->setCurrentIndex(0);
    letPendingMessagesRun();
    RichEdit1->setFocus();
    QTextCursor selection = RichEdit1->textCursor();
    // The anchor goes to the hit's start and the cursor to its end, selecting hit.length
    // characters in the notes box.
    selection.setPosition(hit.position);
    selection.setPosition(hit.position + hit.length, QTextCursor::KeepAnchor);
    RichEdit1->setTextCursor(selection);
}

void TAddEditForm::focusMoved(QWidget *old, QWidget *now)
{
    // Only a move to another control of this form leaves a control; a message box or another
    // window taking the focus does not.
    if (!old || !now || !isAncestorOf(old) || !isAncestorOf(now))
        return;
    if (old == RichEdit1)
        RichEdit1Exit();
    if (old == RichEdit2)
        RichEdit2Exit();
    // A negative number means the old control is not a list field; moving within the same list
    // field is not leaving it.
    const int field = m_fields->listFieldOf(old);
    if (field < 0 || m_fields->listFieldOf(now) == field)
        return;
    // The mouse button is still down while the click moves the focus.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        // A click moved the focus: ask once the button is up, so the click still completes.
        m_pendingListExit = field;
        // An application-wide filter catches the release wherever it happens.
        qApp->installEventFilter(this);
        return;
    }
    DropDownListExit(field);
}

bool TAddEditForm::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is removed on the first release, and m_pendingListExit is reset to -1 before the
    // question, so the list is left only once.
    if (m_pendingListExit >= 0 && event->type() == QEvent::MouseButtonRelease) {
        qApp->removeEventFilter(this);
        RunGuarded([this] { DropDownListExit(std::exchange(m_pendingListExit, -1)); });
    }
    // The release is not consumed, so it still reaches the control that was clicked.
    return QDialog::eventFilter(watched, event);
}
