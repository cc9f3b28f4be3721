// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/designer/ReportPropertyPanel.h"

#include "reports/custom/DesignerCaptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using Kind = ReportElement::Kind;

// Built once on the first call and shared by every colour row afterwards; the list order is the
// order the colour choices offer.
const QList<std::pair<QString, QColor>> &namedColours()
{
    static const QList<std::pair<QString, QColor>> colours = {
        {QStringLiteral("Black"), Qt::black},           {QStringLiteral("White"), Qt::white},
        {QStringLiteral("Grey"), QColor(0x80, 0x80, 0x80)}, {QStringLiteral("Silver"), QColor(0xc0, 0xc0, 0xc0)},
        {QStringLiteral("Red"), QColor(0xc0, 0, 0)},    {QStringLiteral("Maroon"), QColor(0x80, 0, 0)},
        {QStringLiteral("Green"), QColor(0, 0x80, 0)},  {QStringLiteral("Blue"), QColor(0, 0, 0xc0)},
        {QStringLiteral("Navy"), QColor(0, 0, 0x80)},   {QStringLiteral("Teal"), QColor(0, 0x80, 0x80)},
        {QStringLiteral("Yellow"), QColor(0xff, 0xff, 0x99)}, {QStringLiteral("Light Blue"), QColor(0xdd, 0xe8, 0xf8)},
    };
    return colours;
}

// Kinds that show a value taken from the data, so only these get the Field choice and, with Text
// and SystemVariable, the Pattern row.
bool isData(Kind k)
{
    return k == Kind::Field || k == Kind::MoneyField || k == Kind::YesNoField || k == Kind::Memo ||
           k == Kind::RichText || k == Kind::Picture || k == Kind::Calculation || k == Kind::Sum;
}

// Kinds that draw no text; when any selected element is one of these, the font, alignment and
// format rows are left out.
bool showsText(Kind k)
{
    return k != Kind::Shape && k != Kind::Line && k != Kind::Image && k != Kind::Picture && k != Kind::Region;
}

} // namespace

// The heading sits above the scroll area, so it stays visible while a long list of properties
// scrolls.
ReportPropertyPanel::ReportPropertyPanel(LayoutEditor &editor, QWidget *parent) : QWidget(parent), m_editor(editor)
{
    m_heading = new QLabel;
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_heading);
    // Down only: every edit fits the panel's width, a label above its edit where both do not fit
    // side by side.
    auto *scroll = new QScrollArea;
    // Lets the body follow the area's width so the growing fields below use the panel's width
    // instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body = new QWidget;
    m_form = new QFormLayout(m_body);
    // Fields stretch to the row width, and with WrapLongRows a label that leaves no room moves
    // above its field.
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    scroll->setWidget(m_body);
    layout->addWidget(scroll);
}

QString ReportPropertyPanel::heading() const
{
    return m_heading->text();
}

QWidget *ReportPropertyPanel::editorFor(const QString &label) const
{
    // Rows are searched from the top and the first label that matches wins.
    for (int row = 0; row < m_form->rowCount(); ++row) {
        auto *l = qobject_cast<QLabel *>(m_form->itemAt(row, QFormLayout::LabelRole)
                                             ? m_form->itemAt(row, QFormLayout::LabelRole)->widget()
                                             : nullptr);
        // The label text may carry '&' mnemonic markers; dropping them lets callers ask for "Font
        // size" however the label is written.
        if (l && l->text().remove(u'&') == label)
            return m_form->itemAt(row, QFormLayout::FieldRole)->widget();
    }
    return nullptr;
}

QWidget *ReportPropertyPanel::firstEditor() const
{
    // Row 0 is the top row; with an empty form there is no field item and null is returned.
    QLayoutItem *item = m_form->rowCount() > 0 ? m_form->itemAt(0, QFormLayout::FieldRole) : nullptr;
    return item ? item->widget() : nullptr;
}

void ReportPropertyPanel::clear()
{
    // removeRow deletes the row's label and field widgets, so no editor from the previous target
    // survives a rebuild.
    while (m_form->rowCount() > 0)
        m_form->removeRow(0);
}

void ReportPropertyPanel::showFor(int band)
{
    // While after() is emitting edited(), a handler that asks for a refresh would delete the very
    // editor whose signal is still being handled; the request is dropped instead.
    if (m_applying)
        return;
    m_band = band;
    clear();
    const QList<ElementRef> &selection = m_editor.selection();
    // The whole selection is kept as the targets; allShown and changeElement both work on this
    // list, not only on the element whose values are displayed.
    m_targets = selection;
    if (!selection.isEmpty()) {
        // Values shown come from the first selected element; with several, its kind name is then
        // replaced by a count, e.g. three elements give "3 elements selected".
        showElement(selection.first());
        if (selection.size() > 1)
            m_heading->setText(QStringLiteral("%1 elements selected").arg(selection.size()));
    } else if (band >= 0 && band < m_editor.definition().bands.size())
        showBand(band);
    else
        showReport();
}

void ReportPropertyPanel::after()
{
    // The flag covers only the emit, so showFor works normally again once the listeners have
    // returned.
    m_applying = true;
    Q_EMIT edited();
    m_applying = false;
}

// Every element shown takes the change, in one step of the history.
void ReportPropertyPanel::changeElement(const ElementRef &, const std::function<void(ReportElement &)> &change)
{
    // Every target is copied, changed and collected first, and the editor receives them in one
    // call, so three selected elements changed together give a single history step.
    QList<std::pair<ElementRef, ReportElement>> changed;
    for (const ElementRef &ref : std::as_const(m_targets)) {
        // A reference that no longer resolves is skipped rather than stopping the change for the
        // others.
        if (const ReportElement *current = m_editor.element(ref)) {
            ReportElement e = *current;
            change(e);
            changed.append({ref, e});
        }
    }
    m_editor.replaceElements(changed);
    after();
}

bool ReportPropertyPanel::allShown(const std::function<bool(const ReportElement &)> &holds) const
{
    // With no targets the loop never runs and the result is true; a target that no longer resolves
    // makes it false.
    for (const ElementRef &ref : m_targets)
        if (const ReportElement *e = m_editor.element(ref); !e || !holds(*e))
            return false;
    return true;
}

void ReportPropertyPanel::changeBand(int band, const std::function<void(ReportBand &)> &change)
{
    // An index outside the definition's bands is ignored, so a stale band number changes nothing.
    if (band < 0 || band >= m_editor.definition().bands.size())
        return;
    // The band is copied, changed and handed back whole, so the editor sees one replacement it can
    // record as one step.
    ReportBand b = m_editor.definition().bands[band];
    change(b);
    m_editor.replaceBand(band, b);
    after();
}

void ReportPropertyPanel::addNumber(const QString &label, double value, double low, double high, int decimals,
                                  const std::function<void(double)> &apply)
{
    auto *spin = new QDoubleSpinBox;
    spin->setRange(low, high);
    spin->setDecimals(decimals);
    // Whole-number fields step by 1, others by 0.125.
    spin->setSingleStep(decimals > 0 ? 0.125 : 1);
    spin->setValue(value);
    // Without keyboard tracking, typing intermediate digits does not report values; the change is
    // applied only when editing finishes.
    spin->setKeyboardTracking(false);
    connect(spin, &QDoubleSpinBox::editingFinished, this, [spin, value, apply] {
        // Adding 1 to both sides keeps qFuzzyCompare usable near zero: for a value of 0, comparing
        // 0 with 0 directly never counts as equal, while 1 against 1 does, so an unchanged spin
        // box does not record a step.
        if (!qFuzzyCompare(spin->value() + 1, value + 1))
            apply(spin->value());
    });
    m_form->addRow(label, spin);
}

void ReportPropertyPanel::addText(const QString &label, const QString &value,
                                const std::function<void(const QString &)> &apply)
{
    auto *edit = new QLineEdit(value);
    edit->setCursorPosition(0); // a text longer than the edit shows its beginning
    connect(edit, &QLineEdit::editingFinished, this, [edit, value, apply] {
        // Leaving the edit without changing its text applies nothing, so no empty history step is
        // made.
        if (edit->text() != value)
            apply(edit->text());
    });
    m_form->addRow(label, edit);
}

void ReportPropertyPanel::addCheck(const QString &label, bool value, const std::function<void(bool)> &apply)
{
    auto *check = new QCheckBox;
    check->setChecked(value);
    // Connected after setChecked, so setting the shown value does not itself count as an edit.
    connect(check, &QCheckBox::toggled, this, apply);
    m_form->addRow(label, check);
}

void ReportPropertyPanel::addChoice(const QString &label, const QStringList &texts, int current,
                                  const std::function<void(int)> &apply)
{
    auto *box = new QComboBox;
    // A small minimum contents length stops long entries from widening the narrow panel.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(6);
    box->addItems(texts);
    box->setCurrentIndex(current);
    // activated is emitted only for a choice made by the user, not for the setCurrentIndex above,
    // so building the row applies nothing.
    connect(box, &QComboBox::activated, this, apply);
    m_form->addRow(label, box);
}

void ReportPropertyPanel::addColour(const QString &label, const QColor &value, bool allowNone,
                                  const std::function<void(const QColor &)> &apply)
{
    QStringList names;
    QList<QColor> colours;
    // "None" stands for an invalid QColor and is offered only where an absent colour is allowed,
    // such as fills and backgrounds.
    if (allowNone) {
        names.append(QStringLiteral("None"));
        colours.append(QColor());
    }
    for (const auto &[name, colour] : namedColours()) {
        names.append(name);
        colours.append(colour);
    }
    // A colour outside the named list is added at the end under its hex name, so the current value
    // can always be shown and chosen again.
    int current = int(colours.indexOf(value));
    if (current < 0) {
        names.append(value.name());
        colours.append(value);
        current = int(colours.size()) - 1;
    }
    // The index the combo reports is turned back into a colour through the parallel list captured
    // here.
    addChoice(label, names, current, [colours, apply](int index) { apply(colours.value(index)); });
}

void ReportPropertyPanel::showElement(const ElementRef &ref)
{
    // Values shown are the first target's; the rows that follow are chosen by what all targets
    // share.
    const ReportElement &e = *m_editor.element(ref);
    m_heading->setText(DesignerCaptions::kindName(e.kind));
    const QRectF box = m_editor.shownBox(ref);
    // The range 0 to 50 bounds each position; width and height start at the editor's minimum size
    // instead, so no element can be sized to nothing.
    addNumber(QStringLiteral("Left"), box.left(), 0, 50, 3, [=](double v) {
        changeElement(ref, [&](ReportElement &x) { x.box.moveLeft(v); });
    });
    addNumber(QStringLiteral("Top"), box.top(), 0, 50, 3, [=](double v) {
        changeElement(ref, [&](ReportElement &x) { x.box.moveTop(v); });
    });
    addNumber(QStringLiteral("Width"), box.width(), LayoutEditor::MinimumSize, 50, 3, [=](double v) {
        changeElement(ref, [&](ReportElement &x) { x.box.setWidth(v); });
    });
    addNumber(QStringLiteral("Height"), box.height(), LayoutEditor::MinimumSize, 50, 3, [=](double v) {
        changeElement(ref, [&](ReportElement &x) { x.box.setHeight(v); });
    });

    // Text shows the element's text; data and system variable kinds use the same member as their
    // pattern.
    if (allShown([](const ReportElement &x) {
            return x.kind == Kind::Text || isData(x.kind) || x.kind == Kind::SystemVariable;
        }))
        addText(e.kind == Kind::Text ? QStringLiteral("Text") : QStringLiteral("Pattern"), e.text,
                [=](const QString &v) { changeElement(ref, [&](ReportElement &x) { x.text = v; }); });
    if (allShown([](const ReportElement &x) {
            // A Calculation that counts needs no column, so the Field row is left out for it.
            return isData(x.kind) && !(x.kind == Kind::Calculation && x.aggregate == ReportElement::Aggregate::Count);
        })) {
        QStringList labels;
        QStringList columns;
        for (const DictionaryField &f : m_dictionary.selectableFields()) {
            labels.append(f.alias);
            columns.append(f.column);
        }
        // Stays at -1 when the element's column is not among the selectable fields, which leaves
        // the combo empty rather than showing a wrong field.
        int current = -1;
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].compare(e.column, Qt::CaseInsensitive) == 0)
                current = i;
        addChoice(QStringLiteral("Field"), labels, current, [=](int i) {
            changeElement(ref, [&](ReportElement &x) { x.column = columns.value(i); });
        });
    }
    if (allShown([](const ReportElement &x) { return x.kind == Kind::Calculation; })) {
        // The index is cast straight to the Aggregate enum, so this list has to stay in the enum's
        // order.
        addChoice(QStringLiteral("Calculation"), {"Sum", "Count", "Minimum", "Maximum", "Average"}, int(e.aggregate),
                  [=](int i) { changeElement(ref, [&](ReportElement &x) { x.aggregate = ReportElement::Aggregate(i); }); });
    }
    if (allShown([](const ReportElement &x) {
            return x.kind == Kind::Calculation || x.kind == Kind::Count || x.kind == Kind::Sum;
        })) {
        // The index in this list, not the enum value, is what the combo uses; a scope not in it
        // gives -1 and no entry is selected.
        const QList<ReportElement::Scope> scopes{ReportElement::Scope::Group, ReportElement::Scope::Page,
                                                 ReportElement::Scope::Report};
        addChoice(QStringLiteral("Over"), {"Group", "Page", "Report"}, int(scopes.indexOf(e.scope)), [=](int i) {
            changeElement(ref, [&](ReportElement &x) { x.scope = scopes.value(i); });
        });
    }
    if (allShown([](const ReportElement &x) { return x.kind == Kind::Variable; }))
        addText(QStringLiteral("Name"), e.name,
                [=](const QString &v) { changeElement(ref, [&](ReportElement &x) { x.name = v; }); });
    if (allShown([](const ReportElement &x) { return x.kind == Kind::Calculated || x.kind == Kind::Variable; }))
        addText(QStringLiteral("Expression"), e.expression,
                [=](const QString &v) { changeElement(ref, [&](ReportElement &x) { x.expression = v; }); });
    if (allShown([](const ReportElement &x) { return x.kind == Kind::SystemVariable; })) {
        QStringList names;
        // Every System value from 0 up to CollectionName is listed, so the combo index equals the
        // enum value.
        for (int i = 0; i <= int(ReportElement::System::CollectionName); ++i)
            names.append(DesignerCaptions::systemName(ReportElement::System(i)));
        addChoice(QStringLiteral("Variable"), names, int(e.variable), [=](int i) {
            changeElement(ref, [&](ReportElement &x) { x.variable = ReportElement::System(i); });
        });
    }
    if (allShown([](const ReportElement &x) { return x.kind == Kind::Image; }))
        addText(QStringLiteral("Picture file"), e.fileName,
                [=](const QString &v) { changeElement(ref, [&](ReportElement &x) { x.fileName = v; }); });
    if (allShown([](const ReportElement &x) { return x.kind == Kind::Shape; })) {
        // Shape kinds above 2 are shown at the last entry so the index stays within the three
        // choices.
        addChoice(QStringLiteral("Shape"), {"Rectangle", "Rounded Rectangle", "Ellipse"},
                  qMin(2, int(e.shape.kind)), [=](int i) {
                      changeElement(ref, [&](ReportElement &x) { x.shape.kind = ReportShape::Kind(i); });
                  });
    }
    if (allShown([](const ReportElement &x) { return x.kind == Kind::Line; })) {
        addChoice(QStringLiteral("Direction"), {"Horizontal", "Vertical"},
                  e.shape.kind == ReportShape::Kind::VerticalLine ? 1 : 0, [=](int i) {
                      changeElement(ref, [&](ReportElement &x) {
                          // Any choice other than 1 is stored as a horizontal line.
                          x.shape.kind = i == 1 ? ReportShape::Kind::VerticalLine : ReportShape::Kind::HorizontalLine;
                      });
                  });
    }
    if (allShown([](const ReportElement &x) {
            return x.kind == Kind::Shape || x.kind == Kind::Line || x.kind == Kind::Region;
        })) {
        addColour(QStringLiteral("Pen colour"), e.shape.penColor, false, [=](const QColor &c) {
            changeElement(ref, [&](ReportElement &x) { x.shape.penColor = c; });
        });
        addNumber(QStringLiteral("Pen width"), e.shape.penWidth, 0.25, 20, 2, [=](double v) {
            changeElement(ref, [&](ReportElement &x) { x.shape.penWidth = v; });
        });
        // Lines have no fill, so the Fill row appears only when no line is among the targets.
        if (allShown([](const ReportElement &x) { return x.kind != Kind::Line; }))
            addColour(QStringLiteral("Fill"), e.shape.fillColor, true, [=](const QColor &c) {
                changeElement(ref, [&](ReportElement &x) { x.shape.fillColor = c; });
            });
    }
    if (allShown([](const ReportElement &x) { return showsText(x.kind); })) {
        auto *font = new QFontComboBox;
        font->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        font->setMinimumContentsLength(6);
        font->setCurrentFont(QFont(e.style.family));
        // Long font names then show their beginning in the narrow combo.
        font->lineEdit()->setCursorPosition(0);
        // The family is read from the combo itself when a font is chosen, not from the index it
        // passes.
        connect(font, &QFontComboBox::activated, this, [=](int) {
            changeElement(ref, [&](ReportElement &x) { x.style.family = font->currentFont().family(); });
        });
        m_form->addRow(QStringLiteral("Font"), font);
        addNumber(QStringLiteral("Font size"), e.style.pointSize, 4, 96, 1, [=](double v) {
            changeElement(ref, [&](ReportElement &x) { x.style.pointSize = v; });
        });
        addCheck(QStringLiteral("Bold"), e.style.bold,
                 [=](bool on) { changeElement(ref, [&](ReportElement &x) { x.style.bold = on; }); });
        addCheck(QStringLiteral("Italic"), e.style.italic,
                 [=](bool on) { changeElement(ref, [&](ReportElement &x) { x.style.italic = on; }); });
        addCheck(QStringLiteral("Underline"), e.style.underline,
                 [=](bool on) { changeElement(ref, [&](ReportElement &x) { x.style.underline = on; }); });
        addColour(QStringLiteral("Text colour"), e.style.color, false,
                  [=](const QColor &c) { changeElement(ref, [&](ReportElement &x) { x.style.color = c; }); });
        const QList<Qt::Alignment> aligns{Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        int align = 0;
        // The last horizontal flag present wins, e.g. AlignHCenter | AlignVCenter gives 1
        // (Centre); with none present the row shows Left.
        for (int i = 0; i < aligns.size(); ++i)
            if (e.alignment & aligns[i])
                align = i;
        addChoice(QStringLiteral("Alignment"), {"Left", "Centre", "Right"}, align, [=](int i) {
            // The stored alignment is replaced by the single horizontal flag, so any other flags
            // it held are not kept.
            changeElement(ref, [&](ReportElement &x) { x.alignment = aligns.value(i); });
        });
        addCheck(QStringLiteral("Word wrap"), e.wordWrap,
                 [=](bool on) { changeElement(ref, [&](ReportElement &x) { x.wordWrap = on; }); });
        addCheck(QStringLiteral("Stretch"), e.stretch,
                 [=](bool on) { changeElement(ref, [&](ReportElement &x) { x.stretch = on; }); });
        // The combo index is cast to the format enum, so these four texts follow its order.
        addChoice(QStringLiteral("Format"), {"As stored", "Money", "Date", "Number"}, int(e.format.kind), [=](int i) {
            changeElement(ref, [&](ReportElement &x) { x.format.kind = ReportDisplayFormat::Kind(i); });
        });
        // Date pattern and Decimals appear only when every target already has that format; a newly
        // picked format shows its extra row once the panel is rebuilt.
        if (allShown([](const ReportElement &x) { return x.format.kind == ReportDisplayFormat::Kind::Date; }))
            addText(QStringLiteral("Date pattern"), e.format.datePattern, [=](const QString &v) {
                changeElement(ref, [&](ReportElement &x) { x.format.datePattern = v; });
            });
        if (allShown([](const ReportElement &x) { return x.format.kind == ReportDisplayFormat::Kind::Number; }))
            addNumber(QStringLiteral("Decimals"), e.format.decimals, 0, 10, 0, [=](double v) {
                changeElement(ref, [&](ReportElement &x) { x.format.decimals = int(v); });
            });
    }
    addColour(QStringLiteral("Background"), e.background, true,
              [=](const QColor &c) { changeElement(ref, [&](ReportElement &x) { x.background = c; }); });
    // Each side is one bit of the border mask and gets its own check box.
    const QList<std::pair<QString, int>> sides{{QStringLiteral("Border left"), ReportBorder::Left},
                                               {QStringLiteral("Border top"), ReportBorder::Top},
                                               {QStringLiteral("Border right"), ReportBorder::Right},
                                               {QStringLiteral("Border bottom"), ReportBorder::Bottom}};
    for (const auto &[label, side] : sides)
        addCheck(label, e.border.sides & side, [=, side = side](bool on) {
            // Only this side's bit changes: with Left | Top set, unchecking Top leaves Left.
            changeElement(ref, [&](ReportElement &x) { x.border.sides = on ? x.border.sides | side : x.border.sides & ~side; });
        });
    addNumber(QStringLiteral("Border width"), e.border.width, 0.25, 20, 2,
              [=](double v) { changeElement(ref, [&](ReportElement &x) { x.border.width = v; }); });
}

void ReportPropertyPanel::showBand(int band)
{
    // The caller keeps the band index within the definition's bands.
    const ReportBand &b = m_editor.definition().bands[band];
    m_heading->setText(QStringLiteral("Band: %1").arg(DesignerCaptions::bandName(m_editor.definition(), b)));
    addNumber(QStringLiteral("Height"), b.height, 0, 20, 3,
              [=](double v) { changeBand(band, [&](ReportBand &x) { x.height = v; }); });
    addCheck(QStringLiteral("Visible"), b.printed,
             [=](bool on) { changeBand(band, [&](ReportBand &x) { x.printed = on; }); });
    addCheck(QStringLiteral("Keep together"), b.keepTogether,
             [=](bool on) { changeBand(band, [&](ReportBand &x) { x.keepTogether = on; }); });
    addCheck(QStringLiteral("New page before"), b.newPageBefore,
             [=](bool on) { changeBand(band, [&](ReportBand &x) { x.newPageBefore = on; }); });
    addCheck(QStringLiteral("New page after"), b.newPageAfter,
             [=](bool on) { changeBand(band, [&](ReportBand &x) { x.newPageAfter = on; }); });
    // Columns and spacing are offered only on detail bands.
    if (b.kind == ReportBand::Kind::Detail) {
        addNumber(QStringLiteral("Columns"), b.columns, 1, 12, 0,
                  [=](double v) { changeBand(band, [&](ReportBand &x) { x.columns = int(v); }); });
        addNumber(QStringLiteral("Column spacing"), b.columnSpacing, 0, 5, 3,
                  [=](double v) { changeBand(band, [&](ReportBand &x) { x.columnSpacing = v; }); });
    }
    const bool grouped = b.kind == ReportBand::Kind::GroupHeader || b.kind == ReportBand::Kind::GroupFooter;
    if (!grouped)
        return;
    const int level = b.group;
    QList<ReportGroup> groups = m_editor.definition().groupLevels();
    // The list is padded with default groups so the band's level can be indexed even when no group
    // is stored for it yet.
    while (groups.size() <= level)
        groups.append(ReportGroup());
    // Each group change copies the list captured when the panel was built, changes the band's
    // level and hands the editor the whole list in one step.
    auto changeGroup = [=](const std::function<void(ReportGroup &)> &change) {
        QList<ReportGroup> g = groups;
        change(g[level]);
        m_editor.replaceGroups(g);
        after();
    };
    QStringList labels;
    QStringList columns;
    // Only sortable fields can be grouped by.
    for (const DictionaryField &f : m_dictionary.selectableFields())
        if (f.sortable) {
            labels.append(f.alias);
            columns.append(f.column);
        }
    int current = -1;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(groups[level].column, Qt::CaseInsensitive) == 0)
            current = i;
    addChoice(QStringLiteral("Group by"), labels, current,
              [=](int i) { changeGroup([&](ReportGroup &g) { g.column = columns.value(i); }); });
    addCheck(QStringLiteral("Keep group together"), groups[level].keepTogether,
             [=](bool on) { changeGroup([&](ReportGroup &g) { g.keepTogether = on; }); });
    addCheck(QStringLiteral("Repeat header on new page"), groups[level].repeatHeaderOnNewPage,
             [=](bool on) { changeGroup([&](ReportGroup &g) { g.repeatHeaderOnNewPage = on; }); });
    addCheck(QStringLiteral("Group starts a new page"), groups[level].newPageBefore,
             [=](bool on) { changeGroup([&](ReportGroup &g) { g.newPageBefore = on; }); });
    addCheck(QStringLiteral("New page after group"), groups[level].newPageAfter,
             [=](bool on) { changeGroup([&](ReportGroup &g) { g.newPageAfter = on; }); });
}

void ReportPropertyPanel::showReport()
{
    m_heading->setText(QStringLiteral("Report"));
    const ReportLayout &layout = m_editor.layout();
    addText(QStringLiteral("Name"), layout.name, [=](const QString &v) {
        // Surrounding spaces are removed before the name is stored.
        m_editor.setName(v.trimmed());
        after();
    });
    // Index in this list matches the Paper texts below; a paper not in it is shown as the first
    // entry through qMax.
    const QList<QPageSize::PageSizeId> papers{QPageSize::Letter, QPageSize::Legal, QPageSize::A4, QPageSize::A5};
    // The page setup is read afresh from the definition on each change, so earlier edits to other
    // page settings are kept.
    auto changePage = [=](const std::function<void(ReportPageSetup &)> &change) {
        ReportPageSetup page = m_editor.definition().page;
        change(page);
        m_editor.setPageSetup(page);
        after();
    };
    addChoice(QStringLiteral("Paper"), {"Letter", "Legal", "A4", "A5"}, qMax(0, int(papers.indexOf(layout.definition.page.paper))),
              [=](int i) { changePage([&](ReportPageSetup &p) { p.paper = papers.value(i); }); });
    addChoice(QStringLiteral("Orientation"), {"Portrait", "Landscape"},
              layout.definition.page.orientation == QPageLayout::Landscape ? 1 : 0, [=](int i) {
                  changePage([&](ReportPageSetup &p) {
                      p.orientation = i == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
                  });
              });
    const QMarginsF m = layout.definition.page.margins;
    addNumber(QStringLiteral("Left margin"), m.left(), 0, 4, 3,
              [=](double v) { changePage([&](ReportPageSetup &p) { p.margins.setLeft(v); }); });
    addNumber(QStringLiteral("Right margin"), m.right(), 0, 4, 3,
              [=](double v) { changePage([&](ReportPageSetup &p) { p.margins.setRight(v); }); });
    addNumber(QStringLiteral("Top margin"), m.top(), 0, 4, 3,
              [=](double v) { changePage([&](ReportPageSetup &p) { p.margins.setTop(v); }); });
    addNumber(QStringLiteral("Bottom margin"), m.bottom(), 0, 4, 3,
              [=](double v) { changePage([&](ReportPageSetup &p) { p.margins.setBottom(v); }); });
}
