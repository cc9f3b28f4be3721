#include "reports/designer/TReportDesignerForm.h"

#include "reports/custom/CustomReportRun.h"
#include "reports/custom/DesignerCaptions.h"
#include "reports/custom/ReportStore.h"
#include "reports/designer/DesignerCanvas.h"
#include "reports/designer/ReportPropertyPanel.h"
#include "reports/designer/TReportQueryForm.h"
#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/preview/TReportPreviewForm.h"
#include "store/QueryStop.h"
#include "widgets/MessageBox.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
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

TReportDesignerForm::PreviewHook &previewHook()
{
    static TReportDesignerForm::PreviewHook hook;
    return hook;
}

const int ZoomSteps[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};

// The dictionary's columns, dragged by their item-table names.
class ColumnTree : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

protected:
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override
    {
        if (items.isEmpty() || items.first()->data(0, Qt::UserRole).toString().isEmpty())
            return nullptr;
        auto *data = new QMimeData;
        data->setData(DesignerCanvas::columnMimeType(), items.first()->data(0, Qt::UserRole).toString().toUtf8());
        data->setText(items.first()->text(0));
        return data;
    }
    QStringList mimeTypes() const override { return {DesignerCanvas::columnMimeType()}; }
};

} // namespace

void TReportDesignerForm::setPreviewHook(PreviewHook hook)
{
    previewHook() = std::move(hook);
}

QString TReportDesignerForm::settingsFileName()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Vendrolith/Curiodex.ini"));
}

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
    m_canvas->resize(m_canvas->sizeHint());

    m_preview = new QLabel;
    m_preview->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto *previewScroll = new QScrollArea;
    previewScroll->setWidget(m_preview);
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

    auto *splitter = new QSplitter;
    splitter->addWidget(m_columns);
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_properties);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({150, 500, 220});

    m_status = new QLabel;
    auto *layoutBox = new QVBoxLayout(this);
    layoutBox->setContentsMargins(0, 0, 0, 0);
    layoutBox->setSpacing(0);
    buildMenus();
    buildPalette();
    layoutBox->addWidget(splitter, 1);
    layoutBox->addWidget(m_status);

    connect(m_canvas, &DesignerCanvas::edited, this, &TReportDesignerForm::afterEdit);
    connect(m_canvas, &DesignerCanvas::selectionChanged, this, [this] {
        m_properties->showFor(m_canvas->currentBand());
        updateActions();
    });
    connect(m_canvas, &DesignerCanvas::placed, this, [this] { m_palette->actions().first()->setChecked(true); });
    connect(m_properties, &ReportPropertyPanel::edited, this, &TReportDesignerForm::afterEdit);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            refreshPreview();
    });

    restoreSettings();
    m_properties->showFor(-1);
    updateActions();
}

TReportDesignerForm::~TReportDesignerForm() = default;

void TReportDesignerForm::fillColumns()
{
    m_columns->clear();
    auto *table = new QTreeWidgetItem(m_columns, {m_context.dictionary.tableAlias()});
    for (const DictionaryField &field : m_context.dictionary.selectableFields()) {
        auto *item = new QTreeWidgetItem(table, {field.alias});
        item->setData(0, Qt::UserRole, field.column);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    }
    table->setFlags(Qt::ItemIsEnabled);
    table->setExpanded(true);
}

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
    QAction *redo = addAction(QStringLiteral("redo"), QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y),
                              edit([this] { m_editor.redo(); }));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    editMenu->addAction(redo);
    editMenu->addSeparator();
    auto copy = [this] {
        const QByteArray bytes = m_editor.copySelection();
        if (bytes.isEmpty())
            return;
        auto *data = new QMimeData;
        data->setData(LayoutEditor::clipboardType(), bytes);
        QApplication::clipboard()->setMimeData(data);
    };
    editMenu->addAction(addAction(QStringLiteral("cut"), QStringLiteral("Cu&t"), QKeySequence::Cut, edit([this, copy] {
                                      copy();
                                      m_editor.cutSelection();
                                  })));
    editMenu->addAction(addAction(QStringLiteral("copy"), QStringLiteral("&Copy"), QKeySequence::Copy, copy));
    editMenu->addAction(addAction(QStringLiteral("paste"), QStringLiteral("&Paste"), QKeySequence::Paste, edit([this] {
                                      const QMimeData *data = QApplication::clipboard()->mimeData();
                                      if (data && data->hasFormat(LayoutEditor::clipboardType()))
                                          m_editor.paste(targetBand(), data->data(LayoutEditor::clipboardType()));
                                  })));
    editMenu->addAction(addAction(QStringLiteral("delete"), QStringLiteral("&Delete"), QKeySequence::Delete,
                                  edit([this] { m_editor.deleteSelection(); })));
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
    view->addAction(addAction(QStringLiteral("zoomIn"), QStringLiteral("Zoom &In"), QKeySequence::ZoomIn, [this] {
        for (int step : ZoomSteps)
            if (step > m_canvas->zoom())
                return setZoom(step);
    }));
    view->addAction(addAction(QStringLiteral("zoomOut"), QStringLiteral("Zoom &Out"), QKeySequence::ZoomOut, [this] {
        for (int i = int(std::size(ZoomSteps)) - 1; i >= 0; --i)
            if (ZoomSteps[i] < m_canvas->zoom())
                return setZoom(ZoomSteps[i]);
    }));
    view->addSeparator();
    QAction *grid = addAction(QStringLiteral("grid"), QStringLiteral("Show &Grid"), QKeySequence(), [] {});
    grid->setCheckable(true);
    grid->setChecked(true);
    connect(grid, &QAction::toggled, m_canvas, &DesignerCanvas::setShowGrid);
    view->addAction(grid);
    QAction *snap = addAction(QStringLiteral("snap"), QStringLiteral("&Snap to Grid"), QKeySequence(), [] {});
    snap->setCheckable(true);
    snap->setChecked(true);
    connect(snap, &QAction::toggled, this, [this](bool on) { m_editor.setSnapToGrid(on); });
    view->addAction(snap);
}

void TReportDesignerForm::buildPalette()
{
    auto *bar = new QToolBar;
    m_palette = new QActionGroup(this);
    m_palette->setExclusive(true);
    QAction *pointer = bar->addAction(QStringLiteral("Select"));
    pointer->setCheckable(true);
    pointer->setChecked(true);
    m_palette->addAction(pointer);
    connect(pointer, &QAction::triggered, this, [this] { m_canvas->setPlacing(std::nullopt); });
    m_actions.insert(QStringLiteral("pointer"), pointer);
    for (ReportElement::Kind kind : DesignerCaptions::paletteKinds()) {
        QAction *a = bar->addAction(DesignerCaptions::kindName(kind));
        a->setCheckable(true);
        a->setToolTip(QStringLiteral("Click on a band to place a %1").arg(DesignerCaptions::kindName(kind).toLower()));
        m_palette->addAction(a);
        connect(a, &QAction::triggered, this, [this, kind] { m_canvas->setPlacing(kind); });
        m_actions.insert(QStringLiteral("place ") + DesignerCaptions::kindName(kind), a);
    }
    static_cast<QVBoxLayout *>(layout())->addWidget(bar);
}

void TReportDesignerForm::afterEdit()
{
    m_canvas->resize(m_canvas->sizeHint());
    m_canvas->update();
    m_properties->showFor(m_canvas->currentBand());
    updateActions();
    if (m_tabs->currentIndex() == 1)
        QTimer::singleShot(0, this, &TReportDesignerForm::refreshPreview);
}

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

void TReportDesignerForm::setZoom(int percent)
{
    m_canvas->setZoom(percent);
    updateActions();
}

void TReportDesignerForm::fitZoom(bool wholePage)
{
    const QSize room = m_scroll->viewport()->size();
    const QSize size = m_canvas->sizeHint();
    qreal factor = qreal(room.width()) / size.width();
    if (wholePage)
        factor = qMin(factor, qreal(room.height()) / size.height());
    setZoom(qBound(25, int(m_canvas->zoom() * factor), 400));
}

QImage TReportDesignerForm::previewImage() const
{
    return m_preview->pixmap().toImage();
}

QString TReportDesignerForm::previewText() const
{
    return m_preview->text();
}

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

void TReportDesignerForm::showPreviewWindow()
{
    QString error;
    std::unique_ptr<ReportPages> pages = CustomReportRun::pages(m_context.databasePath, m_context.dictionary,
                                                                m_editor.layout(), m_context.collectionName, &error);
    if (!pages) {
        ShowMessage(MessageKind::Error, error);
        return;
    }
    auto *preview = new TReportPreviewForm(std::move(pages), this);
    preview->setWindowFlag(Qt::Window, true);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setZoom(100);
    preview->showMaximized();
    if (previewHook())
        previewHook()(preview);
}

void TReportDesignerForm::showQuery()
{
    TReportQueryForm query(m_context.dictionary, m_editor.layout().query, m_context.databasePath, this);
    if (query.exec() != QDialog::Accepted)
        return;
    m_editor.setQuery(query.query());
    afterEdit();
}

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
    return true;
}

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
    if (placement.isValid()) {
        resize(placement.size());
        move(placement.topLeft());
    } else {
        resize(600, 400);
        move(100, 50);
    }
    const bool grid = settings.value(QStringLiteral("ShowGrid"), true).toBool();
    const bool snap = settings.value(QStringLiteral("SnapToGrid"), true).toBool();
    m_actions[QStringLiteral("grid")]->setChecked(grid);
    m_actions[QStringLiteral("snap")]->setChecked(snap);
    m_canvas->setShowGrid(grid);
    m_editor.setSnapToGrid(snap);
    m_editor.setGridSize(settings.value(QStringLiteral("GridSize"), LayoutEditor::DefaultGrid).toDouble());
    m_canvas->setZoom(settings.value(QStringLiteral("Zoom"), 100).toInt());
}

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
