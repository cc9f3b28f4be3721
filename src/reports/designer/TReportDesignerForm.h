// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/custom/DataDictionary.h"
#include "reports/custom/LayoutEditor.h"

#include <QDialog>
#include <QHash>
#include <chrono>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <functional>
#include <optional>

class DesignerCanvas;
class ReportPropertyPanel;
class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QScrollArea;
class QTabWidget;
class QTreeWidget;
class ReportStore;
class TReportPreviewForm;

// The report designer: the layout's bands and elements drawn on a page with rulers and a grid, the
// palette, the data dictionary's columns to drag onto the page, the object inspector, the query
// tools, a preview page with real data, and saving into the report explorer's tables. Every change
// can be undone and redone. Its placement and options are kept in "Curiodex.ini".
class TReportDesignerForm : public QDialog
{
    Q_OBJECT

public:
    struct Context
    {
        ReportStore *store = nullptr;
        qint64 folderId = 0;
        qint64 reportId = 0; // 0: a report not saved yet
        DataDictionary dictionary;
        QString databasePath;
        QString collectionName;
        // The layout is not stored anywhere yet (made by the wizard): closing asks even without edits.
        bool unsaved = false;
    };

    TReportDesignerForm(const ReportLayout &layout, Context context, QWidget *parent = nullptr);
    ~TReportDesignerForm() override;

    // The settings file of the designer's placement and options.
    static QString settingsFileName();

    LayoutEditor &editor() { return m_editor; }
    DesignerCanvas *canvas() const { return m_canvas; }
    ReportPropertyPanel *propertyPanel() const { return m_properties; }
    QTreeWidget *columnTree() const { return m_columns; }
    // The bands and their elements, those hidden behind others or outside their band marked;
    // choosing in it selects on the page.
    QTreeWidget *outline() const { return m_outline; }
    qint64 reportId() const { return m_context.reportId; }
    QAction *action(const QString &name) const { return m_actions.value(name); }
    // The page the preview tab shows, drawn from the rows when it was last brought up to date.
    QImage previewImage() const;
    // What the preview tab says instead of a page: why there is none.
    QString previewText() const;
    // The preview tab gives up laying out its page after this long, with a message.
    static constexpr std::chrono::milliseconds DefaultPreviewLimit{5000};
    void setPreviewLimit(std::chrono::milliseconds limit) { m_previewLimit = limit; }

    // Stores the layout in the explorer's tables; false (after telling the user) when it cannot.
    bool save();
    void showQuery();
    // Pastes the clipboard's elements into the band under the mouse (at `at`, canvas pixels, when
    // given) or the band last clicked.
    void paste(std::optional<QPoint> at = std::nullopt);
    // Deletes the selected elements; a field of the data no other element shows may go with them.
    void deleteSelected();
    // The right-click menu of the page at the point (canvas pixels): cut, copy, paste there, delete,
    // order, align, properties.
    void showContextMenu(const QPoint &pos);
    QMenu *contextMenu() const { return m_contextMenu; }
    // An editor over the element for its text, its expression or (data texts) its field's label;
    // Enter keeps, Escape drops.
    void editInPlace(const ElementRef &ref);
    QLineEdit *inPlaceEditor() const { return m_inPlace; }
    // The tool bar's zoom box: 25 to 400 percent, "Fit Page", "Fit Width", or a percentage typed in.
    QComboBox *zoomBox() const { return m_zoomBox; }
    void showPreviewWindow();
    void refreshPreview();
    void setZoom(int percent);
    void fitZoom(bool wholePage);

    // Made by the preview command, for tests to look at; the window owns it.
    using PreviewHook = std::function<void(TReportPreviewForm *)>;
    static void setPreviewHook(PreviewHook hook);

protected:
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildPalette();
    void fillColumns();
    QAction *addAction(const QString &name, const QString &text, const QKeySequence &key,
                       const std::function<void()> &run);
    void afterEdit();
    void fillOutline();
    void outlineChosen();
    void updateActions();
    // Asks about unsaved changes; true when the window may close.
    bool mayClose();
    void restoreSettings();
    void storeSettings();
    int targetBand() const;
    // Sets the page's zoom (a fraction of a percent for a fitted page) and shows it in the zoom box.
    void showZoom(qreal percent);

    LayoutEditor m_editor;
    Context m_context;
    DesignerCanvas *m_canvas = nullptr;
    ReportPropertyPanel *m_properties = nullptr;
    QTreeWidget *m_columns = nullptr;
    QTreeWidget *m_outline = nullptr;
    QTabWidget *m_lists = nullptr;
    QScrollArea *m_scroll = nullptr;
    QTabWidget *m_tabs = nullptr;
    QLabel *m_preview = nullptr;
    std::chrono::milliseconds m_previewLimit = DefaultPreviewLimit;
    QLabel *m_status = nullptr;
    QActionGroup *m_palette = nullptr;
    QHash<QString, QAction *> m_actions;
    QPointer<QMenu> m_contextMenu;
    QComboBox *m_zoomBox = nullptr;
    QPointer<QLineEdit> m_inPlace;
};
