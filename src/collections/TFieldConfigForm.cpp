// SPDX-License-Identifier: GPL-3.0-or-later
#include "collections/TFieldConfigForm.h"

#include "collections/FieldBox.h"
#include "collections/FieldDropCorrection.h"
#include "collections/FieldSetupSaver.h"
#include "store/StoreError.h"
#include "store/TDataModule1.h"
#include "widgets/BusyCursor.h"
#include "widgets/HandlerGuard.h"
#include "widgets/HelpContext.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowPlacement.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

// Page1 and Page2 are created without a parent; addTab reparents them to the notebook.
TFieldConfigForm::TFieldConfigForm(QWidget *parent, const QString &collectionName)
    : QDialog(parent)
    , OvcNotebook1(new QTabWidget(this))
    , Page1(new QWidget)
    , Page2(new QWidget)
    , RadioButton1(new QRadioButton(QStringLiteral("Edit Names"), this))
    , RadioButton2(new QRadioButton(QStringLiteral("Arrange Fields"), this))
    , RadioButton3(new QRadioButton(QStringLiteral("Show/Hide Fields"), this))
    , CheckBox1(new QCheckBox(QStringLiteral("Snap Fields"), this))
    , Button1(new QPushButton(QStringLiteral("Save"), this))
    , Button2(new QPushButton(QStringLiteral("Close"), this))
    , m_collection(collectionName)
{
    CenterOnFirstShow(this);
    setWindowTitle(QStringLiteral("Configure ") + collectionName + QStringLiteral(" fields"));
    setStatusTip(QStringLiteral("Configure collection field names and positions"));
    setHelpContext(this, 5007);

    Page1->setObjectName(QStringLiteral("Page1"));
    Page2->setObjectName(QStringLiteral("Page2"));
    // Both pages get the same fixed size, which is the area the boxes are arranged in.
    for (QWidget *page : {Page1, Page2})
        page->setFixedSize(PageWidth, PageHeight);
    OvcNotebook1->addTab(Page1, QStringLiteral("Description"));
    OvcNotebook1->addTab(Page2, QStringLiteral("Custom Fields"));
    OvcNotebook1->setFixedWidth(FieldDropCorrection::NotebookWidth);

    // There is one FieldBox per field number, placed on that field's page, and OvcEdit is indexed
    // by that number. The event filter sends the boxes' mouse events through eventFilter.
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n) {
        auto *box = new FieldBox(n, pageOf(n));
        box->installEventFilter(this);
        OvcEdit[size_t(n)] = box;
    }

    // A QButtonGroup is exclusive by default, so exactly one mode button is checked at a time.
    auto *modes = new QButtonGroup(this);
    for (QRadioButton *b : {RadioButton1, RadioButton2, RadioButton3})
        modes->addButton(b);
    RadioButton1->setChecked(true);
    // Snapping starts switched on.
    CheckBox1->setChecked(true);
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);

    auto *controls = new QHBoxLayout;
    controls->addWidget(RadioButton1);
    controls->addWidget(RadioButton2);
    controls->addWidget(RadioButton3);
    controls->addSpacing(12);
    controls->addWidget(CheckBox1);
    controls->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(OvcNotebook1);
    layout->addLayout(controls);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // buttonToggled fires for both the button turned off and the button turned on. Passing only on
    // == true runs modeChanged once per switch.
    connect(modes, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *, bool on) {
        if (on)
            modeChanged();
    });
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TFieldConfigForm::Button1Click));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // The boxes are filled from FieldLayout before modeChanged sets their cursors.
    LayoutToControls();
    modeChanged();
}

QWidget *TFieldConfigForm::pageOf(int number) const
{
    // Page number 1 maps to Page1; any other page number maps to Page2.
    return FieldCatalogue::page(number) == 1 ? Page1 : Page2;
}

TFieldConfigForm::Mode TFieldConfigForm::mode() const
{
    // When neither RadioButton2 nor RadioButton3 is checked, the mode is EditNames.
    if (RadioButton2->isChecked())
        return Mode::ArrangeFields;
    if (RadioButton3->isChecked())
        return Mode::ShowHideFields;
    return Mode::EditNames;
}

FieldBoxStates TFieldConfigForm::boxStates() const
{
    FieldBoxStates states;
    for (size_t n = 0; n < states.size(); ++n)
        states[n] = {OvcEdit[n]->text(), OvcEdit[n]->pos(), OvcEdit[n]->hiddenMark()};
    return states;
}

void TFieldConfigForm::LayoutToControls()
{
    const FieldBoxStates states = FieldLayoutTransfer::LayoutToControls(FieldLayout);
    for (size_t n = 0; n < states.size(); ++n) {
        FieldBox *box = OvcEdit[n];
        box->moveTo(states[n].position);
        box->setHiddenMark(states[n].hidden);
        box->setLabelText(states[n].text);
    }
    // Tab order is applied after all boxes are filled.
    applyTabOrder();
}

void TFieldConfigForm::applyTabOrder()
{
    // Tab moves through each page's boxes in the order the item form uses.
    for (int page : {1, 2}) {
        // The boxes of the current page are collected first and then sorted.
        QList<FieldBox *> boxes;
        for (FieldBox *box : OvcEdit)
            if (FieldCatalogue::page(box->number()) == page)
                boxes.append(box);
        // stable_sort keeps equal TabOrder values in field number order. Since ControlsToLayout
        // leaves TabOrder alone, moving boxes does not change this order.
        std::stable_sort(boxes.begin(), boxes.end(), [](const FieldBox *a, const FieldBox *b) {
            return FieldLayout[size_t(a->number())].TabOrder < FieldLayout[size_t(b->number())].TabOrder;
        });
        // Each box is linked to the next one, so the chain follows the sorted list.
        for (int i = 1; i < boxes.size(); ++i)
            QWidget::setTabOrder(boxes[i - 1], boxes[i]);
    }
}

void TFieldConfigForm::FormShow()
{
    // Tab order is reapplied on every show.
    applyTabOrder();
}

void TFieldConfigForm::FormActivate()
{
    // Only the first activation moves the window, 25 pixels down from where it stands.
    if (m_activated)
        return;
    m_activated = true;
    move(x(), y() + 25);
}

void TFieldConfigForm::modeChanged()
{
    // The cursor follows the mode: an I-beam for editing names, four arrows for arranging and a
    // hand for showing or hiding.
    Qt::CursorShape shape = Qt::IBeamCursor;
    if (mode() == Mode::ArrangeFields)
        shape = Qt::SizeAllCursor;
    else if (mode() == Mode::ShowHideFields)
        shape = Qt::PointingHandCursor;
    for (FieldBox *box : OvcEdit)
        box->setCursor(shape);
}

bool TFieldConfigForm::FieldMouseDown(FieldBox *box, Qt::MouseButton button, const QPoint &globalPos)
{
    if (mode() == Mode::EditNames)
        return false;
    // Other buttons are swallowed and do nothing.
    if (button != Qt::LeftButton)
        return true;
    if (mode() == Mode::ArrangeFields) {
        // The start position of the box and of the pointer are kept. For example, a box at
        // (40,100) pressed at global (500,300) and dragged to (530,290) moves to (70,90).
        m_dragged = box;
        m_dragStartBox = box->pos();
        m_dragStartPointer = globalPos;
        box->bringToFront();
        return true;
    }
    // Field 0 cannot be hidden; the click only shows a message.
    if (box->number() == 0) {
        ShowMessage(MessageKind::Error, QStringLiteral("You can not hide a required field"));
        return true;
    }
    box->setHiddenMark(!box->hiddenMark());
    return true;
}

void TFieldConfigForm::dragTo(const QPoint &globalPos)
{
    if (m_dragged)
        m_dragged->moveTo(m_dragStartBox + (globalPos - m_dragStartPointer));
}

void TFieldConfigForm::drop()
{
    if (!m_dragged)
        return;
    // std::exchange clears m_dragged before the move, so a later release finds nothing to drop.
    FieldBox *box = std::exchange(m_dragged, nullptr);
    // The released box is kept inside the page and, when CheckBox1 is checked, snapped to the
    // grid.
    box->moveTo(FieldDropCorrection::correct(box->pos(), box->size(), CheckBox1->isChecked()));
}

bool TFieldConfigForm::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<FieldBox *>(watched);
    // Objects that are not boxes, and every event in EditNames mode, go to the base class, so
    // editing works normally there.
    if (!box || mode() == Mode::EditNames)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        return FieldMouseDown(box, mouse->button(), mouse->globalPosition().toPoint());
    }
    case QEvent::MouseMove:
        // The box follows the pointer only while it is the one being dragged and the left button
        // is held.
        if (m_dragged == box && (static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton))
            dragTo(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        // Moves are swallowed in these modes even when nothing is dragged, so the box itself never
        // sees them.
        return true;
    case QEvent::MouseButtonRelease:
        if (m_dragged == box && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            drop();
        return true;
    // The context menu is swallowed, so the box's own menu never opens while arranging or
    // showing/hiding.
    case QEvent::ContextMenu:
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

bool TFieldConfigForm::LabelsComplete()
{
    const int n = FieldLayoutTransfer::firstEmptyLabel(boxStates());
    if (n < 0)
        return true;
    // The notebook switches to the page of the empty field before focusing it.
    OvcNotebook1->setCurrentWidget(pageOf(n));
    OvcEdit[size_t(n)]->setFocus();
    ShowMessage(MessageKind::Information, QStringLiteral("A Value is Required for this Field"));
    return false;
}

void TFieldConfigForm::ControlsToLayout()
{
    // The global FieldLayout is overwritten here, and that table is what Button1Click then saves.
    FieldLayoutTransfer::ControlsToLayout(boxStates(), FieldLayout);
}

void TFieldConfigForm::Button1Click()
{
    // An empty label stops the save before FieldLayout is touched.
    if (!LabelsComplete())
        return;
    ControlsToLayout();
    SaveResult result;
    {
        BusyCursor busy;
        result = FieldSetupSaver::save(*DataModule1, m_collection, FieldLayout);
    }
    // A successful save shows no message.
    if (!result.ok)
        ShowMessage(MessageKind::Error, result.error);
}

bool TFieldConfigForm::FormCloseQuery()
{
    try {
        // This runs on every close, saved or not. A failing load shows its message but never
        // blocks the close, because true is returned either way.
        DataModule1->LoadFieldLayout(m_collection);
    } catch (const StoreError &e) {
        ShowMessage(MessageKind::Error, e.text());
    }
    return true;
}

bool TFieldConfigForm::event(QEvent *event)
{
    // Activation is handled before the event goes on to the base class.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TFieldConfigForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs after the base class has handled the show.
    FormShow();
}

void TFieldConfigForm::done(int result)
{
    // Any pending drag is forgotten before the dialog closes.
    m_dragged = nullptr;
    if (FormCloseQuery())
        QDialog::done(result);
}
