// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TMainMenuForm.h"

#include "app/BackgroundPicture.h"
#include "app/BackgroundView.h"
#include "app/CollectionSelection.h"
#include "app/CollectionSelector.h"
#include "app/HelpTopics.h"
#include "app/HelpViewer.h"
#include "app/MainMenuBuilder.h"
#include "app/ProgramValues.h"
#include "app/TAboutForm.h"
#include "app/TOptionsForm.h"
#include "app/TPasswordForm.h"
#include "app/TRestoreForm.h"
#include "app/TUpdateForm.h"
#include "collections/TCreateCollectionForm.h"
#include "collections/TDeleteCollectionForm.h"
#include "collections/TFieldConfigForm.h"
#include "collections/TListMaintForm.h"
#include "common/AutomaticBackup.h"
#include "common/CollectionNames.h"
#include "common/DatabaseBackup.h"
#include "exchange/TExporterForm.h"
#include "exchange/TImporterForm.h"
#include "items/TAddEditForm.h"
#include "items/TBrowseForm.h"
#include "items/TFindForm.h"
#include "reports/custom/CustomReportRun.h"
#include "reports/custom/DataDictionary.h"
#include "reports/designer/TQuickReportWizard.h"
#include "reports/explorer/TReportExplorerForm.h"
#include "reports/html/THTMLReportsForm.h"
#include "statistics/TStatisticsForm.h"
#include "store/SysConfig.h"
#include "store/TDataModule1.h"
#include "widgets/BackgroundWork.h"
#include "widgets/BusyCursor.h"
#include "widgets/FileDialogs.h"
#include "widgets/HandlerGuard.h"
#include "widgets/HelpContext.h"
#include "widgets/MessageBox.h"
#include "widgets/ModalRun.h"
#include "widgets/ShellOpen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>

// This points at the first main window while it exists. SelectDefaultCollection and
// ShowBackgroundPicture reach the window through it, and the destructor clears it.
TMainMenuForm *MainMenuForm = nullptr;

TMainMenuForm::TMainMenuForm(QWidget *parent)
    : QMainWindow(parent)
    , OvcComboBox1(new CollectionSelector(14, this))
    , Image1(new BackgroundView(this))
    , ToolBar1(nullptr)
    , StatusPanel1(new QLabel(QStringLiteral("Curiodex"), this))
    , StatusPanel2(new QLabel(QStringLiteral("F1=Help"), this))
    , StatusPanel3(new QLabel(this))
{
    // Only the first window made takes the global pointer, so a second one never replaces it.
    if (!MainMenuForm)
        MainMenuForm = this;
    TBrowseForm::setQuickReportHandler([](QWidget *parent, const QString &collectionName) {
        QuickReportFlow::newReportFor(parent, *DataModule1, collectionName);
    });
    // A group of the statistics opens in the browse grid; over all collections, the grid shows the
    // columns of the collection chosen here.
    TStatisticsForm::setBrowseHandler([this](QWidget *parent, const QString &filter, const QString &collection) {
        // An empty collection means the statistics covered every collection, so the grid uses the
        // selector's choice instead.
        TBrowseForm form(parent, filter, collection.isEmpty() ? selectedCollection() : collection);
        form.exec();
    });
    setWindowTitle(DefaultProductTitle());
    setHelpContext(this, HelpTopics::MainWindow);
    setCentralWidget(Image1);
    OvcComboBox1->setToolTip(QStringLiteral("Select Collection"));
    OvcComboBox1->setStatusTip(QStringLiteral("Select Collection to use"));
    connect(OvcComboBox1, &CollectionSelector::selectionChanged, this,
            Guarded(this, &TMainMenuForm::OvcComboBox1SelectionChange));
    MainMenuBuilder::build(*this);
    // The item form's Print shares the detailed item list's preview with the menu command.
    TAddEditForm::setPrintHandler([this](QWidget *form, qint64 id) {
        // The item is given by its id, with no collection. The item form is the parent of a new
        // preview.
        m_reports.showPrinted(ReportWindows::DetailedItemList, QString(), id, form);
    });
    buildStatusBar();
    // Without a window manager to maximise it, the window still fills the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    // The window becomes the status and selector sink. The destructor gives each back only if it
    // still points here, so a sink set later by someone else stays.
    setStatusSink(this);
    setSelectorSink(this);
    // Hints of every window go to the first status panel.
    qApp->installEventFilter(this);
    FormCreate();
}

TMainMenuForm::~TMainMenuForm()
{
    // The static print and browse handlers capture this window, so they are cleared before it
    // goes. Then the application-wide filter is removed.
    FormDestroy();
    TAddEditForm::setPrintHandler({});
    TStatisticsForm::setBrowseHandler({});
    qApp->removeEventFilter(this);
    if (statusSink() == this)
        setStatusSink(nullptr);
    if (selectorSink() == this)
        setSelectorSink(nullptr);
    if (MainMenuForm == this)
        MainMenuForm = nullptr;
}

// There are three sunken panels. The first takes hints and the third takes status text, stretching
// 3 to 2. The middle one is fixed to its text's width plus 24.
void TMainMenuForm::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    for (QLabel *panel : {StatusPanel1, StatusPanel2, StatusPanel3}) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setContentsMargins(4, 0, 4, 0);
        panel->setMinimumWidth(40);
    }
    StatusPanel2->setAlignment(Qt::AlignCenter);
    StatusPanel2->setFixedWidth(StatusPanel2->sizeHint().width() + 24);
    bar->addWidget(StatusPanel1, 3);
    bar->addWidget(StatusPanel2, 0);
    bar->addWidget(StatusPanel3, 2);
}

QString TMainMenuForm::selectedCollection() const
{
    return OvcComboBox1->selectedCollection();
}

void TMainMenuForm::selectCollection(const QString &name)
{
    OvcComboBox1->selectCollection(name);
}

// The collection chosen before is kept if it is still among the names. For example, if the chosen
// "Coins" is no longer listed, indexOf gives -1 and the default collection is chosen instead.
void TMainMenuForm::reloadCollections()
{
    if (!DataModule1)
        return;
    const QStringList names = CollectionNames::load(*DataModule1);
    const QString chosen = selectedCollection();
    OvcComboBox1->setCollections(names);
    // An empty choice skips the lookup and goes straight to the default.
    const int kept = chosen.isEmpty() ? -1 : CollectionSelection::indexOf(names, chosen);
    OvcComboBox1->selectIndex(kept >= 0 ? kept
                                        : CollectionSelection::defaultIndex(names, SysConfigRec.DefaultCollection));
    // The field layout always follows whatever the selector holds now.
    reloadFieldLayout();
}

void TMainMenuForm::reloadFieldLayout()
{
    if (DataModule1)
        DataModule1->LoadFieldLayout(selectedCollection());
}

void TMainMenuForm::showBackgroundPicture()
{
    Image1->setPicture(BackgroundPicture::load(SysConfigRec.BackgroundPicture), SysConfigRec.Centered);
}

void TMainMenuForm::showStatus(const QString &text)
{
    StatusPanel3->setText(text);
}

void TMainMenuForm::clearStatus()
{
    StatusPanel3->clear();
}

void TMainMenuForm::addCollection(const QString &name)
{
    OvcComboBox1->addCollection(name);
    // With nothing chosen (the first collection of a new user), the new one is what to work on.
    if (!selectedCollection().isEmpty())
        return;
    OvcComboBox1->selectCollection(name);
    reloadFieldLayout();
}

void TMainMenuForm::removeCollection(const QString &name)
{
    // When the selector gives false, the choice and the field layout stay as they are.
    if (!OvcComboBox1->removeCollection(name))
        return;
    // The chosen collection went: choose again as at start-up.
    OvcComboBox1->selectIndex(
        CollectionSelection::defaultIndex(OvcComboBox1->collections(), SysConfigRec.DefaultCollection));
    reloadFieldLayout();
}

// Gives false after telling the user. Every item, field, import and export command checks this
// first.
bool TMainMenuForm::requireCollection()
{
    // Items and field setups always belong to a collection: with none chosen there is nothing to
    // work on, and items added under an empty name could never be seen again.
    if (!selectedCollection().isEmpty())
        return true;
    ShowMessage(MessageKind::Information, QStringLiteral("Please choose a collection in the selector first."));
    return false;
}

void TMainMenuForm::AddItem1Click()
{
    if (!requireCollection())
        return;
    TAddEditForm form(this, selectedCollection(), ItemFormMode::Add);
    form.exec();
}

void TMainMenuForm::OpenCollection1Click()
{
    if (!requireCollection())
        return;
    TAddEditForm form(this, selectedCollection(), ItemFormMode::Edit);
    form.exec();
}

void TMainMenuForm::BrowseCollection1Click()
{
    if (!requireCollection())
        return;
    TBrowseForm form(this, QString(), selectedCollection());
    form.exec();
}

void TMainMenuForm::FindItem1Click()
{
    if (!requireCollection())
        return;
    TFindForm form(this, selectedCollection());
    form.exec();
}

// Without an open store there is nothing to back up, so the command does nothing.
void TMainMenuForm::BackUpNow1Click()
{
    if (!DataModule1)
        return;
    const QString folder = AutomaticBackup::folderFor(*DataModule1, SysConfigRec);
    QDir().mkpath(folder); // the dialog opens there
    const QString path =
        ChooseSaveFile(this, QStringLiteral("Back Up Now"), folder, QStringLiteral("Curiodex Databases (*.db)|*.db"),
                       QStringLiteral("db"), DatabaseBackup::nameFor(QDateTime::currentDateTime()));
    // An empty path means the user cancelled the file dialog.
    if (path.isEmpty())
        return;
    QString error;
    // Written off the window's thread: the windows go on drawing themselves meanwhile.
    DatabaseBackup backup(*DataModule1);
    const bool written =
        RunInBackground(this, QStringLiteral("Backing up to %1...").arg(QDir::toNativeSeparators(path)),
                        [&](const WorkProgress &) { return backup.toFile(path, &error); });
    if (!written) {
        ShowMessage(MessageKind::Error, error);
        return;
    }
    ShowMessage(MessageKind::Information,
                QStringLiteral("Your data was backed up to %1.").arg(QDir::toNativeSeparators(path)));
}

void TMainMenuForm::RestoreFromBackup1Click()
{
    if (!DataModule1)
        return;
    // A report keeps reading the data it was made from; it goes before that data is replaced.
    QStringList open;
    // Each open report form is listed by its window title, one per line in the message.
    for (int report = 0; report < ReportWindows::ReportCount; ++report)
        if (QWidget *form = m_reports.form(ReportWindows::Report(report)))
            open.append(form->windowTitle());
    if (!open.isEmpty()) {
        ShowMessage(MessageKind::Information,
                    QStringLiteral("Please close these windows before restoring a backup:\n%1").arg(open.join(u'\n')));
        return;
    }
    TRestoreForm form(this, AutomaticBackup::folderFor(*DataModule1, SysConfigRec), SysConfigRec.BackupKeep);
    form.exec();
}

// Nothing is written when the store is closed or missing. The busy cursor lasts only for the run,
// not while the warning shows.
void TMainMenuForm::writeAutomaticBackup()
{
    if (!DataModule1 || !DataModule1->isOpen())
        return;
    QString error;
    bool written = false;
    {
        BusyCursor busy;
        written = AutomaticBackup(*DataModule1, SysConfigRec).run(&error);
    }
    if (!written)
        ShowMessage(MessageKind::Warning, error);
}

void TMainMenuForm::Exit1Click()
{
    close();
}

void TMainMenuForm::BasicItemValue1Click()
{
    if (!requireCollection())
        return;
    // An item id of -1 asks for every item of the chosen collection. The main window is the parent
    // of a new preview.
    m_reports.showPrinted(ReportWindows::BasicItemValue, selectedCollection(), -1, this);
}

void TMainMenuForm::BriefItemList1Click()
{
    if (!requireCollection())
        return;
    m_reports.showPrinted(ReportWindows::BriefItemList, selectedCollection(), -1, this);
}

void TMainMenuForm::DetailedItemList1Click()
{
    if (!requireCollection())
        return;
    m_reports.showPrinted(ReportWindows::DetailedItemList, selectedCollection(), -1, this);
}

void TMainMenuForm::HTMLReports1Click()
{
    if (!requireCollection())
        return;
    THTMLReportsForm form(this, selectedCollection());
    form.setProductTitle(ProductTitle);
    form.exec();
}

void TMainMenuForm::CollectionValueBasic1Click()
{
    // An empty collection asks the value report for every collection, so no choice is needed.
    m_reports.showPrinted(ReportWindows::CollectionValueBasic, QString(), -1, this);
}

void TMainMenuForm::CollectionValueSummary1Click()
{
    m_reports.showPrinted(ReportWindows::CollectionValueSummary, QString(), -1, this);
}

void TMainMenuForm::CollectionValueDetails1Click()
{
    m_reports.showPrinted(ReportWindows::CollectionValueDetails, QString(), -1, this);
}

// Each use makes another statistics window, with no check for one already open.
void TMainMenuForm::Statistics1Click()
{
    if (!DataModule1)
        return;
    // Not modal, like the print previews: it frees itself when it closes.
    auto *form = new TStatisticsForm(this, selectedCollection());
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}

void TMainMenuForm::ReportBuilder1Click()
{
    if (!DataModule1)
        return;
    // The data dictionary presents the item table under the collection's name and its labels.
    DataDictionary dictionary;
    QString error;
    bool prepared = false;
    {
        BusyCursor busy;
        // The dictionary is prepared under a busy cursor before the explorer is made.
        prepared = CustomReportRun::prepare(*DataModule1, selectedCollection(), &dictionary, &error);
    }
    if (!prepared) {
        // The first line names the list that could not be rebuilt; the rest is the database's reason.
        ShowMessage(MessageKind::Error, error.section(u'\n', 0, 0));
        return;
    }
    // The status panel shows text while the explorer is being built and is cleared as soon as it
    // exists.
    ShowStatus(QStringLiteral("Initializing..."));
    TReportExplorerForm explorer(this, *DataModule1, dictionary, selectedCollection());
    ClearStatus();
    if (!explorer.load(&error)) {
        ShowMessage(MessageKind::Error, QStringLiteral("Error: ") + error);
        return;
    }
    RunModal(explorer);
}

void TMainMenuForm::CreateEditCollection1Click()
{
    // Creating or deleting a collection needs no chosen collection. The form gets the choice,
    // which may be empty.
    TCreateCollectionForm form(this, selectedCollection());
    form.exec();
}

void TMainMenuForm::DeleteCollection1Click()
{
    TDeleteCollectionForm form(this, selectedCollection());
    form.exec();
}

void TMainMenuForm::EditFieldNamesPositions1Click()
{
    if (!requireCollection())
        return;
    TFieldConfigForm form(this, selectedCollection()); // reloads FieldLayout itself when it closes
    form.exec();
}

void TMainMenuForm::DeleteListItems1Click()
{
    if (!requireCollection())
        return;
    TListMaintForm form(this, selectedCollection());
    form.exec();
}

void TMainMenuForm::ImportCollection1Click()
{
    if (!requireCollection())
        return;
    TImporterForm form(this, selectedCollection());
    form.exec();
}

void TMainMenuForm::ExportCollection1Click()
{
    if (!requireCollection())
        return;
    TExporterForm form(this, selectedCollection());
    form.exec();
}

void TMainMenuForm::EnvironmentOptions1Click()
{
    TOptionsForm form(this);
    form.exec();
}

void TMainMenuForm::Password1Click()
{
    TPasswordForm form(this);
    form.exec();
}

void TMainMenuForm::eBay1Click()
{
    QString error;
    if (!OpenWithShell(EbayHomePage(), &error))
        ShowMessage(MessageKind::Error, error);
}

void TMainMenuForm::Contents1Click()
{
    HelpViewer::showContents();
}

void TMainMenuForm::Tutorial1Click()
{
    HelpViewer::showContext(HelpTopics::Tutorial);
}

void TMainMenuForm::FAQ1Click()
{
    HelpViewer::showContext(HelpTopics::Faq);
}

void TMainMenuForm::UpdateInfo1Click()
{
    TUpdateForm form(this);
    form.exec();
}

void TMainMenuForm::About1Click()
{
    TAboutForm form(this);
    form.exec();
}

void TMainMenuForm::FormCreate()
{
    // Help is read from the program's resources, under :/help.
    HelpFilePath = QStringLiteral(":/help");
    HelpViewer::install(this);
    BlankPicture = QImage();
}

// This runs once per window. It is reached both from the first activation and from a queued call
// after the first show, whichever comes first.
void TMainMenuForm::FormActivate()
{
    if (m_activated)
        return;
    // The flag is set before any work. A nested activation during processEvents below, or a
    // failure later on, therefore never runs the setup again.
    m_activated = true;
    if (!DataModule1)
        return;
    // Options come first: the backup folder and the default collection below read SysConfigRec.
    DataModule1->LoadOptions();
    // Copies a stopped backup left in the backups folder.
    DatabaseBackup::removeLeftovers(AutomaticBackup::folderFor(*DataModule1, SysConfigRec));
    const QStringList names = CollectionNames::load(*DataModule1);
    OvcComboBox1->setCollections(names);
    OvcComboBox1->selectIndex(CollectionSelection::defaultIndex(names, SysConfigRec.DefaultCollection));
    // Pending drawing and other events run here, but not user input, so no command can start
    // halfway through the setup.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ProductTitle = DefaultProductTitle();
    reloadFieldLayout();
    showBackgroundPicture();
}

void TMainMenuForm::FormDestroy()
{
    BlankPicture = QImage();
    HelpViewer::uninstall();
}

void TMainMenuForm::OvcComboBox1SelectionChange()
{
    reloadFieldLayout();
}

void TMainMenuForm::ShowHint(const QString &hint)
{
    StatusPanel1->setText(hint);
}

void TMainMenuForm::showForAnotherStart()
{
    // The minimised bit is cleared and maximised is added, keeping any other bits. For example,
    // Minimized with Maximized becomes Maximized.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    show();
    raise();
    activateWindow();
    Q_EMIT shownForAnotherStart();
}

void TMainMenuForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // FormActivate checks the flag itself again, so the queued call from showEvent does nothing
    // once this has run.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_activated)
        RunGuarded([this] { FormActivate(); });
}

void TMainMenuForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Where no window manager activates the window, it still gets ready once it is on screen.
    if (!m_activated)
        QMetaObject::invokeMethod(this, Guarded(this, &TMainMenuForm::FormActivate), Qt::QueuedConnection);
}

void TMainMenuForm::closeEvent(QCloseEvent *event)
{
    // Help windows and report previews close before the main window does. This happens even if
    // closing is later refused.
    HelpViewer::closeAll();
    for (int report = 0; report < ReportWindows::ReportCount; ++report)
        if (QWidget *form = m_reports.form(ReportWindows::Report(report)))
            form->close();
    QMainWindow::closeEvent(event);
    // Closing goes on whatever becomes of the backup.
    if (event->isAccepted())
        RunGuarded([this] { writeAutomaticBackup(); });
}

bool TMainMenuForm::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees status tips of every object in the application. Returning true stops the tip
    // there, so no other handler receives it.
    if (event->type() == QEvent::StatusTip) {
        ShowHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void SelectDefaultCollection()
{
    // The two steps do not depend on each other. The field layout loads for the default collection
    // even with no main window.
    if (MainMenuForm)
        MainMenuForm->selectCollection(SysConfigRec.DefaultCollection);
    if (DataModule1)
        DataModule1->LoadFieldLayout(SysConfigRec.DefaultCollection);
}

void ShowBackgroundPicture()
{
    if (MainMenuForm)
        MainMenuForm->showBackgroundPicture();
}
