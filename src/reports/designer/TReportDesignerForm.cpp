// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/designer/TReportDesignerForm.h"

#include "reports/custom/CustomReportRun.h"
#include "reports/custom/DesignerCaptions.h"
#include "reports/custom/ReportStore.h"
#include "reports/designer/DesignerCanvas.h"
#include "reports/designer/ReportPropertyPanel.h"
#include "reports/designer/TReportQueryForm.h"
#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/preview/ReportOutput.h"
#include "reports/preview/TReportPreviewForm.h"
#include "store/QueryStop.h"
#include "widgets/MessageBox.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// One hook is shared by every designer. It lives in a function-local static, so it exists on first
// use. setPreviewHook replaces it, and showPreviewWindow calls it, when set, with each preview
// window it opens.
TReportDesignerForm::PreviewHook &previewHook()
{
    static TReportDesignerForm::PreviewHook hook;
    return hook;
}

// The zoom steps must stay in rising order. Zoom In and Zoom Out walk this list, and showZoom
// turns a zoom into a combo index by counting through it. The combo's first entries are added from
// this list in the same order, so an index here is also an index there.
const int ZoomSteps[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};

// The dictionary's columns, dragged by their item-table names.
class ColumnTree : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

protected:
    // Only the first dragged item counts. An item with no column in UserRole (the table's root
    // row) gives no drag data, so it cannot be dragged. The column goes as UTF-8 under the
    // canvas's own MIME type, and the alias goes as plain text.
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override
    {
        if (items.isEmpty() || items.first()->data(0, Qt::UserRole).toString().isEmpty())
            return nullptr;
        auto *data = new QMimeData;
        data->setData(DesignerCanvas::columnMimeType(), items.first()->data(0, Qt::UserRole).toString().toUtf8());
        data->setText(items.first()->text(0));
        return data;
    }
    // Only the canvas's column type is offered, the same type mimeData fills.
    QStringList mimeTypes() const override { return {DesignerCanvas::columnMimeType()}; }
};

} // namespace

// The hook is one static for the whole class, so this changes it for every designer that opens a
// preview afterwards.
void TReportDesignerForm::setPreviewHook(PreviewHook hook)
{
    previewHook() = std::move(hook);
}

// restoreSettings and storeSettings both open this INI file, which sits under the user's writable
// generic configuration folder.
QString TReportDesignerForm::settingsFileName()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Vendrolith/Curiodex.ini"));
}

// The canvas and the property panel are both built on m_editor, which starts from `layout`. The
// Design tab holds the canvas in a scroll area, the Preview tab holds a label, the Fields and
// Outline lists sit on the left and the inspector on the right.
TReportDesignerForm::TReportDesignerForm(const ReportLayout &layout, Context context, QWidget *parent)
    : QDialog(parent), m_editor(layout), m_context(std::move(context))
{
    setWindowTitle(QStringLiteral("Report Designer"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);

    m_canvas = new DesignerCanvas(m_editor);
    m_canvas->setDictionary(m_context.dictionary);
    m_scroll = new QScrollArea;
    m_scroll->setWidget(m_canvas);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // A click on the grey around the page lets go of the selection.
    m_scroll->viewport()->installEventFilter(this);
    // The canvas scroll area is not widget-resizable, so the canvas is sized by hand to its size
    // hint. afterEdit does this again after each change, because the page's drawn size can change
    // with the layout.
    m_canvas->resize(m_canvas->sizeHint());

    m_preview = new QLabel;
    m_preview->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto *previewScroll = new QScrollArea;
    previewScroll->setWidget(m_preview);
    // The preview label may grow with its scroll area. It shows either the rendered first page as
    // a pixmap or a text saying why there is none.
    previewScroll->setWidgetResizable(true);
    m_tabs = new QTabWidget;
    m_tabs->addTab(m_scroll, QStringLiteral("Design"));
    m_tabs->addTab(previewScroll, QStringLiteral("Preview"));

    m_columns = new ColumnTree;
    m_columns->setHeaderLabel(QStringLiteral("Fields"));
    m_columns->setDragEnabled(true);
    m_columns->setDragDropMode(QAbstractItemView::DragOnly);
    fillColumns();

    m_properties = new ReportPropertyPanel(m_editor);
    m_properties->setDictionary(m_context.dictionary);

    // The outline: every band and its elements, those out of sight too.
    m_outline = new QTreeWidget;
    m_outline->setHeaderLabel(QStringLiteral("Outline"));
    m_outline->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(m_outline, &QTreeWidget::itemSelectionChanged, this, &TReportDesignerForm::outlineChosen);
    auto *lists = new QTabWidget;
    lists->addTab(m_columns, QStringLiteral("Fields"));
    lists->addTab(m_outline, QStringLiteral("Outline"));
    m_lists = lists;

    auto *splitter = new QSplitter;
    splitter->addWidget(lists);
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_properties);
    // Index 1 is the Design/Preview tabs, the only pane given a stretch factor.
    splitter->setStretchFactor(1, 1);
    // The page takes what the window gains; the inspector keeps room for a font's whole name.
    splitter->setSizes({170, 500, 260});

    m_status = new QLabel;
    auto *layoutBox = new QVBoxLayout(this);
    layoutBox->setContentsMargins(0, 0, 0, 0);
    layoutBox->setSpacing(0);
    // Both calls need layoutBox, because buildMenus sets the menu bar on it and buildPalette
    // appends the toolbar to it. The palette must be added before the splitter so that the toolbar
    // sits above the page.
    buildMenus();
    buildPalette();
    layoutBox->addWidget(splitter, 1);
    layoutBox->addWidget(m_status);

    connect(m_canvas, &DesignerCanvas::edited, this, &TReportDesignerForm::afterEdit);
    connect(m_canvas, &DesignerCanvas::deleteRequested, this, &TReportDesignerForm::deleteSelected);
    connect(m_canvas, &DesignerCanvas::contextMenuWanted, this, &TReportDesignerForm::showContextMenu);
    connect(m_canvas, &DesignerCanvas::editInPlaceWanted, this, &TReportDesignerForm::editInPlace);
    // When the canvas's selection changes, the inspector follows the current band, the commands
    // are enabled to match, and the outline is rebuilt so its highlighted rows agree.
    connect(m_canvas, &DesignerCanvas::selectionChanged, this, [this] {
        m_properties->showFor(m_canvas->currentBand());
        updateActions();
        fillOutline();
    });
    // After an element is placed, the palette returns to Select, the group's first action, so the
    // next click selects instead of placing another element.
    connect(m_canvas, &DesignerCanvas::placed, this, [this] { m_palette->actions().first()->setChecked(true); });
    connect(m_properties, &ReportPropertyPanel::edited, this, &TReportDesignerForm::afterEdit);
    // The preview runs the report's query, so it is built only when its tab is shown. afterEdit
    // refreshes it again while the tab stays open.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            refreshPreview();
    });

    // This must come after buildMenus and buildPalette. It checks the "grid" and "snap" actions,
    // and its setZoom call reaches the zoom box and updateActions, which reads every named action
    // and the status label.
    restoreSettings();
    // -1 is the "no current band" value, the same one the canvas is given when a click on the grey
    // drops the selection.
    m_properties->showFor(-1);
    updateActions();
    fillOutline();
}

TReportDesignerForm::~TReportDesignerForm()
{
    // Hidden while every part still stands: an edit that finishes as it loses the focus (a zoom
    // typed, a text edited in place) is then handled by a whole window, not half of one.
    hide();
}

// Rebuilds the Fields tree. It holds one root row named by the dictionary's table alias and, under
// it, one row per selectable field. Each field row shows the field's alias and keeps its column in
// UserRole, which ColumnTree::mimeData puts on the drag.
void TReportDesignerForm::fillColumns()
{
    m_columns->clear();
    auto *table = new QTreeWidgetItem(m_columns, {m_context.dictionary.tableAlias()});
    for (const DictionaryField &field : m_context.dictionary.selectableFields()) {
        auto *item = new QTreeWidgetItem(table, {field.alias});
        item->setData(0, Qt::UserRole, field.column);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    }
    // The root is enabled but neither selectable nor draggable, and it has no UserRole data, so
    // mimeData would refuse it anyway.
    table->setFlags(Qt::ItemIsEnabled);
    table->setExpanded(true);
}

// Each command is added to the dialog itself, so its shortcut works anywhere in the window through
// WidgetWithChildrenShortcut. It is also stored in m_actions under `name`, where updateActions,
// showContextMenu and restoreSettings look it up by that name. An empty key leaves the action
// without a shortcut.
QAction *TReportDesignerForm::addAction(const QString &name, const QString &text, const QKeySequence &key,
                                        const std::function<void()> &run)
{
    auto *a = new QAction(text, this);
    if (!key.isEmpty())
        a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, run);
    QDialog::addAction(a);
    m_actions.insert(name, a);
    return a;
}

// Finds the band for a paste that has no point, trying in turn: the canvas's current band, the
// band of the first selected element, the first Detail band, then band 0. It returns -1 only when
// the report has no bands at all.
int TReportDesignerForm::targetBand() const
{
    if (m_canvas->currentBand() >= 0)
        return m_canvas->currentBand();
    if (!m_editor.selection().isEmpty())
        return m_editor.selection().first().band;
    const QList<ReportBand> &bands = m_editor.definition().bands;
    for (int i = 0; i < bands.size(); ++i)
        if (bands[i].kind == ReportBand::Kind::Detail)
            return i;
    return bands.isEmpty() ? -1 : 0;
}

void TReportDesignerForm::buildMenus()
{
    auto *bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    // `edit` wraps a layout change so that afterEdit refreshes the outline, canvas size,
    // inspector, actions and preview after it. Commands that change nothing in the layout (save,
    // data, preview, zoom) are left unwrapped.
    auto edit = [this](const std::function<void()> &change) {
        return [this, change] {
            change();
            afterEdit();
        };
    };

    QMenu *file = bar->addMenu(QStringLiteral("&Report"));
    file->addAction(addAction(QStringLiteral("save"), QStringLiteral("&Save"), QKeySequence::Save, [this] { save(); }));
    file->addAction(addAction(QStringLiteral("query"), QStringLiteral("&Data..."), QKeySequence(Qt::CTRL | Qt::Key_D),
                              [this] { showQuery(); }));
    file->addAction(addAction(QStringLiteral("preview"), QStringLiteral("Print Pre&view"),
                              QKeySequence(Qt::CTRL | Qt::Key_P), [this] { showPreviewWindow(); }));
    file->addSeparator();
    file->addAction(addAction(QStringLiteral("close"), QStringLiteral("&Close"), QKeySequence(), [this] { close(); }));

    QMenu *editMenu = bar->addMenu(QStringLiteral("&Edit"));
    editMenu->addAction(addAction(QStringLiteral("undo"), QStringLiteral("&Undo"), QKeySequence::Undo,
                                  edit([this] { m_editor.undo(); })));
    // setShortcuts replaces the single key given to addAction, so Redo answers to both Ctrl+Y and
    // Ctrl+Shift+Z.
    QAction *redo = addAction(QStringLiteral("redo"), QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y),
                              edit([this] { m_editor.redo(); }));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    editMenu->addAction(redo);
    editMenu->addSeparator();
    // Puts the editor's serialized selection on the clipboard under the editor's own type. An
    // empty result, as with nothing selected, leaves the clipboard as it was. Cut runs this and
    // then deleteSelected, which already calls afterEdit, so Cut is not wrapped in `edit`.
    auto copy = [this] {
        const QByteArray bytes = m_editor.copySelection();
        if (bytes.isEmpty())
            return;
        auto *data = new QMimeData;
        data->setData(LayoutEditor::clipboardType(), bytes);
        QApplication::clipboard()->setMimeData(data);
    };
    editMenu->addAction(addAction(QStringLiteral("cut"), QStringLiteral("Cu&t"), QKeySequence::Cut, [this, copy] {
                                      copy();
                                      deleteSelected();
                                  }));
    editMenu->addAction(addAction(QStringLiteral("copy"), QStringLiteral("&Copy"), QKeySequence::Copy, copy));
    editMenu->addAction(
        addAction(QStringLiteral("paste"), QStringLiteral("&Paste"), QKeySequence::Paste, [this] { paste(); }));
    editMenu->addAction(
        addAction(QStringLiteral("delete"), QStringLiteral("&Delete"), QKeySequence::Delete, [this] { deleteSelected(); }));
    editMenu->addAction(addAction(QStringLiteral("selectAll"), QStringLiteral("Select &All"), QKeySequence::SelectAll,
                                  edit([this] { m_editor.selectAll(); })));

    QMenu *arrange = bar->addMenu(QStringLiteral("&Arrange"));
    using A = LayoutEditor::Align;
    const QList<std::tuple<QString, QString, A>> aligns{
        {QStringLiteral("alignLeft"), QStringLiteral("Align &Left Edges"), A::Left},
        {QStringLiteral("alignRight"), QStringLiteral("Align &Right Edges"), A::Right},
        {QStringLiteral("alignTop"), QStringLiteral("Align &Top Edges"), A::Top},
        {QStringLiteral("alignBottom"), QStringLiteral("Align &Bottom Edges"), A::Bottom},
        {QStringLiteral("alignCentres"), QStringLiteral("Align &Horizontal Centres"), A::HorizontalCentre},
        {QStringLiteral("alignMiddles"), QStringLiteral("Align &Vertical Centres"), A::VerticalCentre}};
    // Each alignment gets its own action under its name. The alignment kind is copied into the
    // lambda by an init-capture, so every action keeps its own value.
    for (const auto &[name, text, how] : aligns)
        arrange->addAction(addAction(name, text, QKeySequence(), edit([this, how = how] { m_editor.align(how); })));
    arrange->addSeparator();
    arrange->addAction(addAction(QStringLiteral("sameWidth"), QStringLiteral("Same &Width"), QKeySequence(),
                                 edit([this] { m_editor.sameWidth(); })));
    arrange->addAction(addAction(QStringLiteral("sameHeight"), QStringLiteral("Same H&eight"), QKeySequence(),
                                 edit([this] { m_editor.sameHeight(); })));
    arrange->addAction(addAction(QStringLiteral("distributeAcross"), QStringLiteral("Distribute &Across"),
                                 QKeySequence(), edit([this] { m_editor.distribute(LayoutEditor::Distribute::Horizontally); })));
    arrange->addAction(addAction(QStringLiteral("distributeDown"), QStringLiteral("Distribute &Down"), QKeySequence(),
                                 edit([this] { m_editor.distribute(LayoutEditor::Distribute::Vertically); })));
    arrange->addSeparator();
    arrange->addAction(addAction(QStringLiteral("front"), QStringLiteral("Bring to &Front"), QKeySequence(),
                                 edit([this] { m_editor.bringToFront(); })));
    arrange->addAction(addAction(QStringLiteral("back"), QStringLiteral("Send to Bac&k"), QKeySequence(),
                                 edit([this] { m_editor.sendToBack(); })));

    QMenu *bands = bar->addMenu(QStringLiteral("&Bands"));
    // Every added band starts with a fixed height: 0.4 for the kinds below and 0.35 for the header
    // and footer of a new group.
    auto addBand = [this](ReportBand::Kind kind, qreal height) {
        ReportBand band;
        band.kind = kind;
        band.height = height;
        m_editor.addBand(band);
    };
    const QList<std::tuple<QString, QString, ReportBand::Kind>> kinds{
        {QStringLiteral("addTitle"), QStringLiteral("Add &Title"), ReportBand::Kind::Title},
        {QStringLiteral("addPageHeader"), QStringLiteral("Add Page &Header"), ReportBand::Kind::PageHeader},
        {QStringLiteral("addColumnHeader"), QStringLiteral("Add &Column Header"), ReportBand::Kind::ColumnHeader},
        {QStringLiteral("addDetail"), QStringLiteral("Add &Detail"), ReportBand::Kind::Detail},
        {QStringLiteral("addChild"), QStringLiteral("Add Detail C&hild"), ReportBand::Kind::DetailChild},
        {QStringLiteral("addSummary"), QStringLiteral("Add &Summary"), ReportBand::Kind::Summary},
        {QStringLiteral("addPageFooter"), QStringLiteral("Add Page &Footer"), ReportBand::Kind::PageFooter}};
    for (const auto &[name, text, kind] : kinds)
        bands->addAction(addAction(name, text, QKeySequence(), edit([addBand, kind = kind] { addBand(kind, 0.4); })));
    // Appends a group level on "Collection" to the existing levels. It then adds a header and a
    // footer band that point to the new level by its index: with two levels already, both bands
    // get group 2.
    bands->addAction(addAction(QStringLiteral("addGroup"), QStringLiteral("Add &Group"), QKeySequence(), edit([this] {
        QList<ReportGroup> groups = m_editor.definition().groupLevels();
        ReportGroup group;
        group.column = QStringLiteral("Collection");
        groups.append(group);
        m_editor.replaceGroups(groups);
        for (ReportBand::Kind kind : {ReportBand::Kind::GroupHeader, ReportBand::Kind::GroupFooter}) {
            ReportBand band;
            band.kind = kind;
            band.height = 0.35;
            band.group = int(groups.size()) - 1;
            m_editor.addBand(band);
        }
    })));
    bands->addSeparator();
    // This is enabled only while a band is current, as updateActions shows. The current band is
    // then cleared, since its index no longer names the band that was removed.
    bands->addAction(addAction(QStringLiteral("removeBand"), QStringLiteral("&Remove Band"), QKeySequence(), edit([this] {
        m_editor.removeBand(m_canvas->currentBand());
        m_canvas->setCurrentBand(-1);
    })));

    QMenu *view = bar->addMenu(QStringLiteral("&View"));
    view->addAction(addAction(QStringLiteral("zoomPage"), QStringLiteral("Whole &Page"), QKeySequence(),
                              [this] { fitZoom(true); }));
    view->addAction(addAction(QStringLiteral("zoomWidth"), QStringLiteral("Page &Width"), QKeySequence(),
                              [this] { fitZoom(false); }));
    view->addAction(addAction(QStringLiteral("zoom100"), QStringLiteral("&100 Percent"), QKeySequence(Qt::CTRL | Qt::Key_0),
                              [this] { setZoom(100); }));
    // Zoom In takes the first step above the current zoom: at 110 it goes to 125. At 400 or more
    // no step is larger, so the zoom stays as it is.
    view->addAction(addAction(QStringLiteral("zoomIn"), QStringLiteral("Zoom &In"), QKeySequence::ZoomIn, [this] {
        for (int step : ZoomSteps)
            if (step > m_canvas->zoom())
                return setZoom(step);
    }));
    // Zoom Out takes the largest step below the current zoom: at 110 it goes to 100. At 25 or less
    // nothing happens.
    view->addAction(addAction(QStringLiteral("zoomOut"), QStringLiteral("Zoom &Out"), QKeySequence::ZoomOut, [this] {
        for (int i = int(std::size(ZoomSteps)) - 1; i >= 0; --i)
            if (ZoomSteps[i] < m_canvas->zoom())
                return setZoom(ZoomSteps[i]);
    }));
    view->addSeparator();
    // The triggered handler does nothing; the toggled connection does the work. A setChecked that
    // changes the state, as restoreSettings does, therefore reaches the canvas too.
    QAction *grid = addAction(QStringLiteral("grid"), QStringLiteral("Show &Grid"), QKeySequence(), [] {});
    grid->setCheckable(true);
    grid->setChecked(true);
    connect(grid, &QAction::toggled, m_canvas, &DesignerCanvas::setShowGrid);
    view->addAction(grid);
    QAction *snap = addAction(QStringLiteral("snap"), QStringLiteral("&Snap to Grid"), QKeySequence(), [] {});
    snap->setCheckable(true);
    snap->setChecked(true);
    // Snapping is the editor's setting rather than the canvas's, since the editor is what places
    // and moves elements.
    connect(snap, &QAction::toggled, this, [this](bool on) { m_editor.setSnapToGrid(on); });
    view->addAction(snap);
}

void TReportDesignerForm::buildPalette()
{
    auto *bar = new QToolBar;
    m_palette = new QActionGroup(this);
    // The group is exclusive: one of Select or a palette kind is always the checked tool.
    m_palette->setExclusive(true);
    QAction *pointer = bar->addAction(QStringLiteral("Select"));
    pointer->setCheckable(true);
    pointer->setChecked(true);
    m_palette->addAction(pointer);
    // Select ends placing. Each kind's button tells the canvas to place that kind at the next
    // click on a band.
    connect(pointer, &QAction::triggered, this, [this] { m_canvas->setPlacing(std::nullopt); });
    m_actions.insert(QStringLiteral("pointer"), pointer);
    for (ReportElement::Kind kind : DesignerCaptions::paletteKinds()) {
        QAction *a = bar->addAction(DesignerCaptions::kindName(kind));
        a->setCheckable(true);
        a->setToolTip(QStringLiteral("Click on a band to place a %1").arg(DesignerCaptions::kindName(kind).toLower()));
        m_palette->addAction(a);
        connect(a, &QAction::triggered, this, [this, kind] { m_canvas->setPlacing(kind); });
        // Kind buttons are filed in m_actions as "place " followed by the kind's caption.
        m_actions.insert(QStringLiteral("place ") + DesignerCaptions::kindName(kind), a);
    }
    // The zoom: a step of the list, a percentage typed in, or the page fitted.
    bar->addSeparator();
    m_zoomBox = new QComboBox;
    m_zoomBox->setEditable(true);
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    // Typed "20" means 20 percent, not the "200%" of the list that begins with it.
    m_zoomBox->setCompleter(nullptr);
    m_zoomBox->setToolTip(QStringLiteral("Zoom"));
    for (int step : ZoomSteps)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(step), step);
    // The fit entries carry negative data, -1 for the whole page and -2 for the width, so the
    // activated handler can tell them from percentages.
    m_zoomBox->addItem(QStringLiteral("Fit Page"), -1);
    m_zoomBox->addItem(QStringLiteral("Fit Width"), -2);
    m_zoomBox->setMaxVisibleItems(m_zoomBox->count());
    // The activated signal comes only from the user's choice, not from showZoom's setCurrentIndex,
    // so showing a zoom does not start another zoom change.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) {
        const int value = m_zoomBox->itemData(index).toInt();
        if (value == -1)
            fitZoom(true);
        else if (value == -2)
            fitZoom(false);
        else
            setZoom(value);
    });
    connect(m_zoomBox->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // "150%" and " 150 " both read as 150, while text such as "wide" fails toInt. For example,
        // typing 150 at zoom 100 sets 150, but typing 100 while a fitted exact zoom of 100.4 shows
        // as 100 keeps 100.4.
        QString typed = m_zoomBox->currentText().trimmed();
        typed.remove(u'%');
        bool ok = false;
        const int percent = typed.toInt(&ok);
        // Refused (no number) or unchanged (a fitted zoom shows rounded): the zoom stays as it is.
        showZoom(ok && percent != m_canvas->zoom() ? percent : m_canvas->exactZoom());
    });
    bar->addWidget(m_zoomBox);
    // layout() is the QVBoxLayout made in the constructor. The bar lands above the page because
    // the constructor adds the splitter only after this call.
    static_cast<QVBoxLayout *>(layout())->addWidget(bar);
}

// A fresh menu is built for each right click and deletes itself when closed. The inspector and
// actions are refreshed first, so the shared Cut, Copy, Delete and arrange commands are enabled
// for the selection at the moment of the click.
void TReportDesignerForm::showContextMenu(const QPoint &pos)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_properties->showFor(m_canvas->currentBand());
    updateActions();
    for (const char *name : {"cut", "copy"})
        menu->addAction(m_actions[QLatin1String(name)]);
    // Unlike the Edit menu's Paste, this one passes `pos`, the click point in canvas coordinates,
    // so the pasted elements land at the click when it lies on a band. It is enabled only while
    // the clipboard holds the editor's type.
    QAction *pasteHere = menu->addAction(QStringLiteral("&Paste"), this, [this, pos] { paste(pos); });
    const QMimeData *data = QApplication::clipboard()->mimeData();
    pasteHere->setEnabled(data && data->hasFormat(LayoutEditor::clipboardType()));
    menu->addAction(m_actions[QStringLiteral("delete")]);
    menu->addSeparator();
    menu->addAction(m_actions[QStringLiteral("front")]);
    menu->addAction(m_actions[QStringLiteral("back")]);
    QMenu *align = menu->addMenu(QStringLiteral("&Align"));
    for (const char *name : {"alignLeft", "alignRight", "alignTop", "alignBottom", "alignCentres", "alignMiddles"})
        align->addAction(m_actions[QLatin1String(name)]);
    // Alignment needs at least two selected elements, the same rule updateActions applies to the
    // separate align actions.
    align->setEnabled(m_editor.selection().size() > 1);
    menu->addSeparator();
    menu->addAction(QStringLiteral("P&roperties"), this, [this] {
        if (QWidget *first = m_properties->firstEditor())
            first->setFocus();
    });
    m_contextMenu = menu;
    menu->popup(m_canvas->mapToGlobal(pos));
}

// Opens a line edit over the element. Calculated and Variable elements edit their expression and
// Text elements edit their text. Any other kind edits its column, shown by the dictionary alias,
// or by the raw column when the dictionary has no such field. The edit is at least 160 pixels wide
// and at least as tall as its own size hint.
void TReportDesignerForm::editInPlace(const ElementRef &ref)
{
    const ReportElement *e = m_editor.element(ref);
    if (!e)
        return;
    using Kind = ReportElement::Kind;
    const bool expression = e->kind == Kind::Calculated || e->kind == Kind::Variable;
    const bool field = !expression && e->kind != Kind::Text;
    QString value = expression ? e->expression : e->text;
    if (field) {
        const DictionaryField *f = m_context.dictionary.byColumn(e->column);
        value = f ? f->alias : e->column;
    }
    auto *edit = new QLineEdit(value, m_canvas);
    edit->setObjectName(QStringLiteral("inPlaceEditor"));
    QRect room = m_canvas->elementRect(ref);
    room.setWidth(qMax(room.width(), 160));
    room.setHeight(qMax(room.height(), edit->sizeHint().height()));
    edit->setGeometry(room);
    edit->selectAll();
    edit->show();
    edit->setFocus();
    m_inPlace = edit;
    // Enter fires both returnPressed and editingFinished, and Escape clears m_inPlace first, so
    // the check on m_inPlace lets only the first call act. The element is fetched again by ref
    // because it may have gone by then.
    auto finish = [this, edit, ref, expression, field](bool keep) {
        if (m_inPlace != edit)
            return;
        m_inPlace = nullptr;
        edit->hide();
        edit->deleteLater();
        m_canvas->setFocus();
        const ReportElement *current = m_editor.element(ref);
        if (!keep || !current)
            return;
        ReportElement changed = *current;
        if (expression) {
            changed.expression = edit->text();
        } else if (field) {
            // The trimmed text is looked up with the dictionary's find. An unknown or unselectable
            // field shows an error and leaves the element unchanged, though the editor has already
            // closed.
            const DictionaryField *f = m_context.dictionary.find(edit->text().trimmed());
            if (!f || !f->selectable) {
                ShowMessage(MessageKind::Error,
                            QStringLiteral("There is no field named \"%1\" to show.").arg(edit->text().trimmed()));
                return;
            }
            changed.column = f->column;
        } else {
            changed.text = edit->text();
        }
        m_editor.replaceElement(ref, changed);
        afterEdit();
    };
    connect(edit, &QLineEdit::returnPressed, this, [finish] { finish(true); });
    connect(edit, &QLineEdit::editingFinished, this, [finish] { finish(true); });
    // The form's eventFilter watches this edit for Escape.
    edit->installEventFilter(this);
}

// m_inPlace is cleared before the edit is hidden. The editingFinished that can follow the loss of
// focus then finds finish returning early, so the old text stays. Returning true keeps the key
// from the dialog, whose own Escape handling would close the window.
bool TReportDesignerForm::eventFilter(QObject *watched, QEvent *event)
{
    // Escape leaves the text in place as it was.
    if (watched == m_inPlace && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        QLineEdit *edit = m_inPlace;
        m_inPlace = nullptr;
        edit->hide();
        edit->deleteLater();
        m_canvas->setFocus();
        return true;
    }
    // Only presses on the viewport itself arrive here, that is on the grey beside the page,
    // because presses on the canvas go to the canvas. The event is passed on, not consumed.
    if (watched == m_scroll->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        m_editor.clearSelection();
        m_canvas->setCurrentBand(-1);
        m_properties->showFor(-1);
        updateActions();
    }
    return QDialog::eventFilter(watched, event);
}

// A paste from the context menu brings `at` in canvas coordinates. Ctrl+V brings none, and then
// the mouse counts only while it is over the canvas. The band under the point wins over
// targetBand. When the editor refuses the paste, nothing is refreshed.
void TReportDesignerForm::paste(std::optional<QPoint> at)
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(LayoutEditor::clipboardType()))
        return;
    // Into the band under the mouse, or the one last clicked.
    const QPoint mouse = at.value_or(m_canvas->mapFromGlobal(QCursor::pos()));
    QPointF inches;
    const int under =
        (at || m_canvas->underMouse()) && m_canvas->rect().contains(mouse) ? m_canvas->bandAt(mouse, &inches) : -1;
    const int band = under >= 0 ? under : targetBand();
    // At the point only when it lies on a band; beside the page, as Ctrl+V places them.
    std::optional<QPointF> where;
    if (at && under >= 0)
        where = inches;
    if (m_editor.paste(band, data->data(LayoutEditor::clipboardType()), where)) {
        m_canvas->setCurrentBand(band);
        afterEdit();
    }
}

// Before deleting, this asks whether columns that only the selection uses should leave the
// report's data too; they are named by alias where the dictionary knows them. With one such column
// the question says "the field", with more "these fields". No, or no such columns, deletes the
// elements and keeps the data.
void TReportDesignerForm::deleteSelected()
{
    const QStringList unused = m_editor.columnsOnlySelectionUses();
    QStringList drop;
    if (!unused.isEmpty()) {
        QStringList names;
        for (const QString &column : unused) {
            const DictionaryField *f = m_context.dictionary.byColumn(column);
            names.append(QStringLiteral("\"%1\"").arg(f ? f->alias : column));
        }
        const QString question =
            QStringLiteral("No element of the report shows %1 any more. Remove %2 from the report's data too?")
                .arg(names.join(QStringLiteral(", ")),
                     unused.size() == 1 ? QStringLiteral("the field") : QStringLiteral("these fields"));
        if (ShowMessage(MessageKind::Confirmation, question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            drop = unused;
    }
    m_editor.deleteSelection(drop);
    afterEdit();
}

// Signals are blocked while the tree is rebuilt. Otherwise clearing and reselecting rows would run
// outlineChosen and rewrite the editor's selection. Aliases are keyed by the lowercased column for
// DesignerCaptions.
void TReportDesignerForm::fillOutline()
{
    const QSignalBlocker blocker(m_outline);
    m_outline->clear();
    const ReportDefinition &definition = m_editor.definition();
    const QHash<QString, QString> labels = [this] {
        QHash<QString, QString> l;
        for (const DictionaryField &f : m_context.dictionary.fields())
            l.insert(f.column.toLower(), f.alias);
        return l;
    }();
    auto describe = [&](const ReportElement &e) {
        const QString text = DesignerCaptions::elementText(e, labels);
        return text.isEmpty() ? DesignerCaptions::kindName(e.kind)
                              : QStringLiteral("%1: %2").arg(DesignerCaptions::kindName(e.kind), text);
    };
    for (int b = 0; b < definition.bands.size(); ++b) {
        auto *band = new QTreeWidgetItem(m_outline, {DesignerCaptions::bandName(definition, definition.bands[b])});
        // Each row stores QPoint(band, element), with element -1 for a band row. Rows for an
        // element's children carry their parent's point, so choosing one selects the parent
        // element.
        band->setData(0, Qt::UserRole, QPoint(b, -1));
        for (int i = 0; i < definition.bands[b].elements.size(); ++i) {
            const ReportElement &e = definition.bands[b].elements[i];
            QString text = describe(e);
            // "Outside the band" is checked first, so an element that is both outside and covered
            // is marked as outside only.
            if (m_editor.isOutsideBand({b, i}))
                text += QStringLiteral(" (outside the band)");
            else if (m_editor.isCovered({b, i}))
                text += QStringLiteral(" (hidden)");
            auto *item = new QTreeWidgetItem(band, {text});
            item->setData(0, Qt::UserRole, QPoint(b, i));
            for (const ReportElement &child : e.children) {
                auto *inner = new QTreeWidgetItem(item, {describe(child)});
                inner->setData(0, Qt::UserRole, QPoint(b, i));
            }
            item->setSelected(m_editor.selection().contains(ElementRef{b, i}));
        }
    }
    m_outline->expandAll();
}

// The editor's selection is rebuilt from the chosen rows. Band rows select no element, and a child
// row picked together with its parent adds nothing twice. The current band becomes the band of the
// last chosen row, or -1 when no row is chosen.
void TReportDesignerForm::outlineChosen()
{
    const QList<QTreeWidgetItem *> chosen = m_outline->selectedItems();
    m_editor.clearSelection();
    int band = -1;
    for (QTreeWidgetItem *item : chosen) {
        const QPoint at = item->data(0, Qt::UserRole).toPoint();
        band = at.x();
        if (at.y() >= 0 && !m_editor.selection().contains(ElementRef{at.x(), at.y()}))
            m_editor.select({at.x(), at.y()}, true);
    }
    m_canvas->setCurrentBand(band);
    m_properties->showFor(band);
    updateActions();
    // The first chosen element is brought into view.
    if (!m_editor.selection().isEmpty()) {
        const QRect r = m_canvas->elementRect(m_editor.selection().first());
        // The margin of half the element's size plus 20 pixels keeps the whole element in view,
        // not only its centre.
        m_scroll->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 20, r.height() / 2 + 20);
    }
    m_canvas->update();
}

// This runs after each change. The preview is rebuilt only while its tab is open, and through a
// zero timer, so the query runs after the current event's handling has finished.
void TReportDesignerForm::afterEdit()
{
    fillOutline();
    m_canvas->resize(m_canvas->sizeHint());
    m_canvas->update();
    m_properties->showFor(m_canvas->currentBand());
    updateActions();
    if (m_tabs->currentIndex() == 1)
        QTimer::singleShot(0, this, &TReportDesignerForm::refreshPreview);
}

// Cut, Copy, Delete and the stacking commands need one selected element, alignment and equal sizes
// need two, and distributing needs three. The status reads, for example, " Report1 (changed) - 100
// percent".
void TReportDesignerForm::updateActions()
{
    const int selected = int(m_editor.selection().size());
    m_actions[QStringLiteral("undo")]->setEnabled(m_editor.canUndo());
    m_actions[QStringLiteral("redo")]->setEnabled(m_editor.canRedo());
    m_actions[QStringLiteral("undo")]->setText(m_editor.canUndo() ? QStringLiteral("&Undo %1").arg(m_editor.undoText())
                                                                  : QStringLiteral("&Undo"));
    m_actions[QStringLiteral("redo")]->setText(m_editor.canRedo() ? QStringLiteral("&Redo %1").arg(m_editor.redoText())
                                                                  : QStringLiteral("&Redo"));
    for (const char *name : {"cut", "copy", "delete", "front", "back"})
        m_actions[QLatin1String(name)]->setEnabled(selected > 0);
    for (const char *name : {"alignLeft", "alignRight", "alignTop", "alignBottom", "alignCentres", "alignMiddles",
                             "sameWidth", "sameHeight"})
        m_actions[QLatin1String(name)]->setEnabled(selected > 1);
    for (const char *name : {"distributeAcross", "distributeDown"})
        m_actions[QLatin1String(name)]->setEnabled(selected > 2);
    m_actions[QStringLiteral("removeBand")]->setEnabled(m_canvas->currentBand() >= 0);
    m_status->setText(QStringLiteral(" %1%2 - %3 percent")
                          .arg(m_editor.layout().name, m_editor.isModified() ? QStringLiteral(" (changed)") : QString())
                          .arg(m_canvas->zoom()));
}

// Menus and settings deal in whole percentages, while showZoom also takes the fractional zooms
// that fitting produces.
void TReportDesignerForm::setZoom(int percent)
{
    showZoom(percent);
}

void TReportDesignerForm::showZoom(qreal percent)
{
    m_canvas->setZoom(percent);
    if (m_zoomBox) {
        // The arrow keys go on from the step the zoom is at, or the last one below it.
        int step = 0;
        // Picks the combo entry at or below the zoom: 110 selects 100%, and 20 selects 25% since
        // the count starts at index 0. The edit text is then set to the real percentage, so the
        // box shows "110%" while arrow keys continue from 100%.
        while (step + 1 < int(std::size(ZoomSteps)) && ZoomSteps[step + 1] <= m_canvas->zoom())
            ++step;
        m_zoomBox->setCurrentIndex(step);
        m_zoomBox->setEditText(QStringLiteral("%1%").arg(m_canvas->zoom()));
    }
    updateActions();
}

void TReportDesignerForm::fitZoom(bool wholePage)
{
    // The room the view has without scroll bars. Fitted to the width, a page taller than the room
    // brings a vertical scroll bar, whose width the page must leave.
    QSize room = m_scroll->maximumViewportSize();
    // First fits with no vertical scroll bar. Only a width fit can turn out taller than the room,
    // and then it is fitted again to the narrower room.
    qreal zoom = m_canvas->zoomToFit(room, wholePage);
    if (!wholePage && m_canvas->sizeAt(zoom).height() > room.height()) {
        room.setWidth(room.width() - m_scroll->verticalScrollBar()->sizeHint().width());
        zoom = m_canvas->zoomToFit(room, false);
    }
    showZoom(zoom);
}

QImage TReportDesignerForm::previewImage() const
{
    // The pixmap is cleared whenever the tab shows a message instead, so the image is then empty.
    return m_preview->pixmap().toImage();
}

QString TReportDesignerForm::previewText() const
{
    return m_preview->text();
}

// The preview's query stops at m_previewLimit, so a slow report cannot hold up the designer. Only
// page 0 is drawn, at 96 pixels per inch: a page of 8.5 by 11 inches becomes 816 by 1056 pixels.
void TReportDesignerForm::refreshPreview()
{
    QString error;
    auto stop = std::make_shared<QueryStop>();
    stop->setTimeLimit(m_previewLimit);
    std::unique_ptr<ReportPages> pages = CustomReportRun::pages(
        m_context.databasePath, m_context.dictionary, m_editor.layout(), m_context.collectionName, &error, stop);
    // A page count is shown when the report is short enough to count at once.
    if (pages && pages->usesPageCount())
        pages->layOutMore(200);
    const LaidOutPage *page = pages ? pages->page(0) : nullptr;
    // Out of time: the page may lack rows or the count, so the tab says why instead.
    if (pages && pages->stopped())
        page = nullptr;
    if (!page) {
        m_preview->setPixmap(QPixmap());
        // The tab shows the pages' own error when there is one, otherwise "The report has no
        // pages.", and when no pages object could be made at all, the error from CustomReportRun.
        m_preview->setText(pages ? (pages->error().isEmpty() ? QStringLiteral("The report has no pages.") : pages->error())
                                 : error);
        return;
    }
    const qreal dpi = 96;
    const QSizeF inches = m_editor.definition().page.pageSize();
    QImage image(qRound(inches.width() * dpi), qRound(inches.height() * dpi), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        ReportRenderer::drawPage(painter, *page, dpi, dpi, pages->pageCount());
    }
    m_preview->setPixmap(QPixmap::fromImage(image));
}

// Unlike the tab, the full preview runs with no time limit. When the first page cannot be laid
// out, no window opens. The window belongs to the designer, deletes itself when closed and opens
// maximized at 100 percent.
void TReportDesignerForm::showPreviewWindow()
{
    QString error;
    std::unique_ptr<ReportPages> pages = CustomReportRun::pages(m_context.databasePath, m_context.dictionary,
                                                                m_editor.layout(), m_context.collectionName, &error);
    if (!pages) {
        ShowMessage(MessageKind::Error, error);
        return;
    }
    if (!ReportOutput::layOutFirstPage(this, *pages))
        return;
    auto *preview = new TReportPreviewForm(std::move(pages), this);
    preview->setWindowFlag(Qt::Window, true);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(m_editor.layout().name);
    preview->enableWebExport();
    preview->setZoom(100);
    preview->showMaximized();
    if (previewHook())
        previewHook()(preview);
}

// The query dialog is modal. Only an accepted dialog changes the layout's query, and that goes
// through afterEdit like any other edit.
void TReportDesignerForm::showQuery()
{
    TReportQueryForm query(m_context.dictionary, m_editor.layout().query, m_context.databasePath, this);
    if (query.exec() != QDialog::Accepted)
        return;
    m_editor.setQuery(query.query());
    afterEdit();
}

// With no store, the designer cannot save. The id returned by the store is kept, so the next save
// goes to the same report rather than adding another. Clearing `unsaved` and marking the editor
// saved together let mayClose close without asking.
bool TReportDesignerForm::save()
{
    if (!m_context.store) {
        ShowMessage(MessageKind::Error, QStringLiteral("The report cannot be saved here."));
        return false;
    }
    QString error;
    const std::optional<qint64> id =
        m_context.store->save(m_context.folderId, m_editor.layout(), &error, m_context.reportId);
    if (!id) {
        ShowMessage(MessageKind::Error, error);
        return false;
    }
    m_context.reportId = *id;
    m_context.unsaved = false;
    m_editor.markSaved();
    updateActions();
    // Saved as it is; what would print wrongly is said at once rather than when it runs.
    if (const QString problem =
            CustomReportRun::dataProblem(m_context.databasePath, m_context.dictionary, m_editor.layout());
        !problem.isEmpty())
        ShowMessage(MessageKind::Warning, QStringLiteral("The report is saved. ") + problem);
    return true;
}

// The question is asked when the layout was edited, or when the context marks it as never saved,
// as with a built-in layout opened as a new report. Yes closes only if the save succeeds, No
// discards, and Cancel keeps the window open.
bool TReportDesignerForm::mayClose()
{
    if (!m_editor.isModified() && !m_context.unsaved)
        return true;
    const QMessageBox::StandardButton answer =
        ShowMessage(MessageKind::Confirmation,
                    QStringLiteral("Save the changes to the report \"%1\"?").arg(m_editor.layout().name),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return save();
    return answer == QMessageBox::No;
}

// Closing the window in any way (its close button, Escape, the Close command) comes here.
void TReportDesignerForm::reject()
{
    if (!mayClose())
        return;
    storeSettings();
    QDialog::reject();
}

void TReportDesignerForm::restoreSettings()
{
    QSettings settings(settingsFileName(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Designer"));
    const QRect placement = settings.value(QStringLiteral("Placement")).toRect();
    // A stored placement is used as it stands. Without a valid one the window takes 80 percent of
    // the available screen, centred and no smaller than its minimum size hint: a 1920 by 1040 room
    // gives 1536 by 832.
    if (placement.isValid()) {
        resize(placement.size());
        move(placement.topLeft());
    } else if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        // The first time: most of the screen, centred, so that the page has room beside the lists.
        const QRect room = screen->availableGeometry();
        const QSize size = (QSizeF(room.size()) * 0.8).toSize().expandedTo(minimumSizeHint());
        resize(size);
        move(room.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    const bool grid = settings.value(QStringLiteral("ShowGrid"), true).toBool();
    const bool snap = settings.value(QStringLiteral("SnapToGrid"), true).toBool();
    m_actions[QStringLiteral("grid")]->setChecked(grid);
    m_actions[QStringLiteral("snap")]->setChecked(snap);
    // setChecked emits toggled only when the state changes, so the canvas and editor are set
    // directly as well. Grid and snap default to on, and the zoom defaults to 100.
    m_canvas->setShowGrid(grid);
    m_editor.setSnapToGrid(snap);
    m_editor.setGridSize(settings.value(QStringLiteral("GridSize"), LayoutEditor::DefaultGrid).toDouble());
    setZoom(settings.value(QStringLiteral("Zoom"), 100).toInt());
}

// reject calls this once the close is allowed. It stores the window's position and size together
// with the grid, snap, grid size and whole-percent zoom that restoreSettings reads back.
void TReportDesignerForm::storeSettings()
{
    QSettings settings(settingsFileName(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Designer"));
    settings.setValue(QStringLiteral("Placement"), QRect(pos(), size()));
    settings.setValue(QStringLiteral("ShowGrid"), m_canvas->showGrid());
    settings.setValue(QStringLiteral("SnapToGrid"), m_editor.snapToGrid());
    settings.setValue(QStringLiteral("GridSize"), m_editor.gridSize());
    settings.setValue(QStringLiteral("Zoom"), m_canvas->zoom());
}
