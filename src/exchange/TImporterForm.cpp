// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/TImporterForm.h"

#include "common/StatusSink.h"
#include "exchange/CsvFile.h"
#include "exchange/CsvImportRows.h"
#include "exchange/FieldListPair.h"
#include "exchange/HeadingAssignment.h"
#include "exchange/ImportAlterations.h"
#include "exchange/ItemImporter.h"
#include "exchange/TextGridModel.h"
#include "store/StoreError.h"
#include "store/TDataModule1.h"
#include "widgets/BusyCursor.h"
#include "widgets/FileDialogs.h"
#include "widgets/HandlerGuard.h"
#include "widgets/HelpContext.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowPlacement.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The title of each page, looked up by its Page value in showPage(), so the order must stay
// SelectFile, AssignFields, VerifyFields.
const QStringList PageNames = {QStringLiteral("Select File"), QStringLiteral("Assign Fields"),
                               QStringLiteral("Verify Fields")};

// Builds the read-only grid that both pages use: the texts cannot be edited, long values stay on
// one line, and there is no row header, since the verify table numbers its rows in column 0
// instead.
QTableView *makeGrid(QWidget *parent, TextGridModel *model)
{
    auto *grid = new QTableView(parent);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    // Rows one line of text high, so the grid shows as many lines as its height allows.
    const int rowHeight = grid->fontMetrics().height() + 4;
    grid->verticalHeader()->setMinimumSectionSize(rowHeight);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    // Fixed sections keep every row at the one-line height set above; the user cannot drag a row
    // taller.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The user can still drag columns wider or narrower; FitVerifyColumns only sets the starting
    // widths.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    return grid;
}

// Holds how many lines to leave out at one end of the file, from 0 to 999, starting at 0.
QSpinBox *makeSkipCount(QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setRange(0, 999);
    spin->setValue(0);
    return spin;
}

} // namespace

// m_catalogue starts out built from an empty list and is loaded from the store in FormCreate. Both
// grid models are children of the dialog, so they are deleted along with it.
TImporterForm::TImporterForm(QWidget *parent, const QString &collectionName)
    : QDialog(parent)
    , m_collection(collectionName)
    , m_catalogue(QStringList(), EntryCatalogue::Use::Import)
    , m_rawLines(new TextGridModel(this))
    , m_verifyRows(new TextGridModel(this))
{
    setWindowTitle(QStringLiteral("Import Data Into ") + collectionName + QStringLiteral(" Collection"));
    setStatusTip(QStringLiteral("Import collection"));
    setHelpContext(this, 6001);

    // The pages are added in Page order, so the stack index equals the Page value that page() and
    // showPage() use. They must be built before the loop and the connects below, because they
    // create Button5 to Button7, the list boxes and the tool buttons those lines use.
    Notebook1 = new QStackedWidget(this);
    Notebook1->addWidget(makeSelectFilePage());
    Notebook1->addWidget(makeAssignFieldsPage());
    Notebook1->addWidget(makeVerifyFieldsPage());
    PageTitle = new QLabel(this);
    QFont titleFont = PageTitle->font();
    titleFont.setBold(true);
    PageTitle->setFont(titleFont);
    Button1 = new QPushButton(QStringLiteral("<< Back"), this);
    Button2 = new QPushButton(QStringLiteral(">> Next"), this);
    Button3 = new QPushButton(QStringLiteral("Finish"), this);
    Button4 = new QPushButton(QStringLiteral("Close"), this);
    // With auto-default off, no button becomes the dialog's default, so Return in the file name
    // box goes to its returnPressed handler and does not also press a button.
    for (QPushButton *button : {Button1, Button2, Button3, Button4, Button5, Button6, Button7})
        button->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    buttons->addWidget(Button4);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageTitle);
    layout->addWidget(Notebook1, 1);
    layout->addLayout(buttons);

    // FieldListPair works on the two list boxes that makeAssignFieldsPage created, so it can only
    // be built after the pages.
    m_lists = new FieldListPair(ListBox1, ListBox2, this);
    connect(SpeedButton1, &QToolButton::clicked, this, &TImporterForm::SpeedButton1Click);
    connect(Button5, &QPushButton::clicked, this, &TImporterForm::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TImporterForm::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TImporterForm::Button7Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TImporterForm::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TImporterForm::SpeedButton3Click);
    connect(Button1, &QPushButton::clicked, this, &TImporterForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TImporterForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, Guarded(this, &TImporterForm::Button3Click));
    // Close rejects the dialog, and rejecting ends in done(), which ignores the request while an
    // import runs.
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    // The field lists are filled before the first page is shown. Next starts out disabled, because
    // no file has been read and no name has been typed.
    FormCreate();
    showPage(SelectFile);
    resize(640, 480);
}

TImporterForm::~TImporterForm() = default;

QWidget *TImporterForm::makeSelectFilePage()
{
    auto *page = new QWidget(this);
    Label1 = new QLabel(QStringLiteral("File Name"), page);
    Edit1 = new QLineEdit(page);
    SpeedButton1 = new QToolButton(page);
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Choose the file to import"));
    Label1->setBuddy(Edit1);
    auto *row = new QHBoxLayout;
    row->addWidget(Edit1, 1);
    row->addWidget(SpeedButton1);
    auto *encodingLabel = new QLabel(QStringLiteral("&Encoding"), page);
    EncodingBox = new QComboBox(page);
    // Each item carries its CsvReader::EncodingChoice as an int; LoadRawFile converts the current
    // item's data back, so the order of the items does not matter.
    EncodingBox->addItem(QStringLiteral("Automatic"), int(CsvReader::EncodingChoice::Automatic));
    EncodingBox->addItem(QStringLiteral("UTF-8"), int(CsvReader::EncodingChoice::Utf8));
    EncodingBox->addItem(QStringLiteral("Latin-1"), int(CsvReader::EncodingChoice::Latin1));
    EncodingBox->setToolTip(QStringLiteral("Automatic reads UTF-8 text as UTF-8 and text that is not UTF-8 at all "
                                           "as Latin-1"));
    encodingLabel->setBuddy(EncodingBox);
    auto *encodingRow = new QHBoxLayout;
    encodingRow->addWidget(encodingLabel);
    encodingRow->addWidget(EncodingBox);
    encodingRow->addStretch();
    EncodingNote = new QLabel(page);
    EncodingNote->setWordWrap(true);
    // Choosing an encoding rereads the named file at once, even when the same item is picked
    // again. With an empty box there is nothing to read.
    connect(EncodingBox, &QComboBox::activated, this, [this] {
        if (!Edit1->text().isEmpty())
            readNamedFile();
    });
    // A typed name is read on Return or Next, never letter by letter; until then the lines of a
    // file read before stay, but Next reads the typed one first.
    connect(Edit1, &QLineEdit::textEdited, this, [this] {
        // Marks the name as not yet read. Next stays enabled as long as the typed name is not
        // blank, even before the file is read.
        m_nameTyped = true;
        Button2->setEnabled(canLeaveSelectFile());
    });
    connect(Edit1, &QLineEdit::returnPressed, this, [this] {
        // Return reads the file only when the name was typed after the last read and is not blank;
        // pressing Return on a name already read does nothing.
        if (m_nameTyped && canLeaveSelectFile())
            readNamedFile();
    });
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Label1);
    layout->addLayout(row);
    layout->addLayout(encodingRow);
    layout->addWidget(EncodingNote);
    layout->addStretch();
    return page;
}

QWidget *TImporterForm::makeAssignFieldsPage()
{
    auto *page = new QWidget(this);
    Label2 = new QLabel(QStringLiteral("View the raw data"), page);
    StringGrid1 = makeGrid(page, m_rawLines);
    // The raw lines have no headings, so TextGridModel gives them one column, which stretches to
    // the grid's width.
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    Label3 = new QLabel(QStringLiteral("&Ignore the first"), page);
    // The two skip counts are given to m_index.rows() and CsvImportRows in FillVerifyGrid and
    // again in Button3Click, so the verify table and the import leave out the same lines.
    SpinEdit1 = makeSkipCount(page);
    Label4 = new QLabel(QStringLiteral("I&gnore the last"), page);
    SpinEdit2 = makeSkipCount(page);
    Label3->setBuddy(SpinEdit1);
    Label4->setBuddy(SpinEdit2);
    Button7 = new QPushButton(QStringLiteral("Assign from heading"), page);
    Button7->setToolTip(QStringLiteral("Assign every column whose first line names a field of the collection"));
    Label5 = new QLabel(QStringLiteral("Available fields"), page);
    ListBox1 = new QListWidget(page);
    Label6 = new QLabel(QStringLiteral("Fields to import"), page);
    ListBox2 = new QListWidget(page);
    Label5->setBuddy(ListBox1);
    Label6->setBuddy(ListBox2);
    Button5 = new QPushButton(QStringLiteral(">>"), page);
    Button6 = new QPushButton(QStringLiteral("<<"), page);
    SpeedButton2 = new QToolButton(page);
    SpeedButton2->setArrowType(Qt::UpArrow);
    SpeedButton2->setToolTip(QStringLiteral("Move the selected field up"));
    SpeedButton3 = new QToolButton(page);
    SpeedButton3->setArrowType(Qt::DownArrow);
    SpeedButton3->setToolTip(QStringLiteral("Move the selected field down"));

    auto *skips = new QHBoxLayout;
    skips->addWidget(Label3);
    skips->addWidget(SpinEdit1);
    skips->addWidget(new QLabel(QStringLiteral("lines"), page));
    skips->addSpacing(16);
    skips->addWidget(Label4);
    skips->addWidget(SpinEdit2);
    skips->addWidget(new QLabel(QStringLiteral("lines"), page));
    skips->addStretch();
    skips->addWidget(Button7);
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(Button5);
    moves->addWidget(Button6);
    moves->addStretch();
    auto *order = new QVBoxLayout;
    order->addStretch();
    order->addWidget(SpeedButton2);
    order->addWidget(SpeedButton3);
    order->addStretch();
    auto *lists = new QGridLayout;
    lists->addWidget(Label5, 0, 0);
    lists->addWidget(Label6, 0, 2);
    lists->addWidget(ListBox1, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(ListBox2, 1, 2);
    lists->addLayout(order, 1, 3);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Label2);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(skips);
    layout->addLayout(lists, 2);
    return page;
}

QWidget *TImporterForm::makeVerifyFieldsPage()
{
    auto *page = new QWidget(this);
    Label7 = new QLabel(QStringLiteral("View the data in the assigned columns"), page);
    StringGrid2 = makeGrid(page, m_verifyRows);
    VerifyNote = new QLabel(page);
    VerifyNote->setWordWrap(true);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Label7);
    layout->addWidget(StringGrid2, 1);
    layout->addWidget(VerifyNote);
    return page;
}

// If the store cannot be read, the error is shown and the catalogue stays the one the constructor
// built from an empty list. The lists are still filled from it.
void TImporterForm::FormCreate()
{
    try {
        m_catalogue = EntryCatalogue::load(*DataModule1, m_collection, EntryCatalogue::Use::Import);
    } catch (const StoreError &e) {
        ShowMessage(MessageKind::Error, e.text());
    }
    // Every entry of the catalogue starts out available, and the catalogue's name label starts out
    // as the one field to import.
    m_lists->fill(m_catalogue.entries(), {m_catalogue.nameLabel()});
}

TImporterForm::Page TImporterForm::page() const
{
    // The stack index is the Page value, because the pages were added in enum order.
    return Page(Notebook1->currentIndex());
}

void TImporterForm::showPage(Page page)
{
    Notebook1->setCurrentIndex(page);
    PageTitle->setText(PageNames.at(page));
    // Back is off only on the first page and Finish only on the last. Next is on for the middle
    // page, on the first page only when canLeaveSelectFile() allows it, and never on the last.
    Button1->setEnabled(page != SelectFile);
    Button2->setEnabled(page == AssignFields || (page == SelectFile && canLeaveSelectFile()));
    Button3->setEnabled(page == VerifyFields);
    // The verify table is rebuilt each time its page is entered, so changes to the fields or the
    // skip counts on the page before show up.
    if (page == VerifyFields) {
        BuildVerifyColumns();
        FillVerifyGrid();
    }
}

void TImporterForm::SpeedButton1Click()
{
    const QString chosen = ChooseOpenFile(this, QStringLiteral("Import From"), QFileInfo(Edit1->text()).absolutePath(),
                                          QStringLiteral("Comma Separated Files (*.csv)|*.csv"));
    // A cancelled dialog returns an empty name, which leaves the box and any file read before
    // unchanged.
    if (chosen.isEmpty())
        return;
    // The chosen name is shown with native separators and read at once, so Next becomes enabled
    // without pressing Return.
    Edit1->setText(QDir::toNativeSeparators(chosen));
    readNamedFile();
}

bool TImporterForm::canLeaveSelectFile() const
{
    // While a typed name is waiting, a non-blank name is enough, because Button2Click reads it
    // before moving on. Otherwise the last read must have worked. For example, after a.csv is read
    // and "  " is typed over it, Next is off.
    return m_nameTyped ? !Edit1->text().trimmed().isEmpty() : m_fileRead;
}

bool TImporterForm::readNamedFile()
{
    Button2->setEnabled(false); // also while a message about the file is shown
    const bool read = LoadRawFile();
    Button2->setEnabled(read);
    return read;
}

bool TImporterForm::LoadRawFile()
{
    BusyCursor busy;
    // The box shows native separators; the path is turned back to '/' form for CsvFile, the index
    // and the later reopening in Button3Click.
    const QString path = QDir::fromNativeSeparators(Edit1->text());
    // The flag is cleared before reading, so a failed read is not tried again on Return until the
    // name is edited. canLeaveSelectFile() then depends on m_fileRead, which stays false.
    m_nameTyped = false;
    QString error;
    // The encoding must be set before open() so the file is decoded with the current choice.
    m_file.setEncodingChoice(CsvReader::EncodingChoice(EncodingBox->currentData().toInt()));
    // A failed choice leaves nothing of a file read before: its lines could otherwise be imported
    // under the new name.
    m_rawLines->setRows({}, false);
    m_verifyRows->setRows({}, true);
    m_index.clear();
    // The failure message comes from open() itself; only a failure to build the index gets the
    // file's name added below.
    m_fileRead = m_source.open(path, &m_file, &error);
    if (m_fileRead && !m_index.build(path, m_file, &error)) {
        error = QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), error);
        // The reader's text is dropped, so Button7Click and FillVerifyGrid find no lines in a file
        // that failed to index.
        m_file.setText(QString());
        m_fileRead = false;
    }
    // The advice is added to whatever error there is, but it is only shown when the read failed,
    // together with that error.
    if (m_file.refusedBadSequences())
        error += QStringLiteral("\n\nCorrect those lines, or choose Latin-1 under Encoding if the whole file is "
                                "Latin-1 text.");
    // The note appears only when Automatic fell back to Latin-1. An explicit Latin-1 choice, or a
    // failed read, shows no note.
    const bool latin1 = m_fileRead && m_file.encoding() == CsvReader::Encoding::Latin1 &&
                        m_file.encodingChoice() == CsvReader::EncodingChoice::Automatic;
    EncodingNote->setText(latin1 ? QStringLiteral("The file is not UTF-8 text; it is read as Latin-1.") : QString());
    // Both names are cleared on failure, so FillVerifyGrid and Finish cannot refer to a file that
    // was not read.
    m_filePath = m_fileRead ? path : QString();
    m_fileName = m_fileRead ? QDir::toNativeSeparators(path) : QString();
    // Each raw line is one row with one cell, fetched from the index only when the grid shows it,
    // and not numbered.
    if (m_fileRead)
        m_rawLines->setSource(
            int(m_index.lines().lineCount()), [this](int row) { return QStringList{m_index.lines().line(row)}; },
            false);
    if (!m_fileRead)
        ShowMessage(MessageKind::Error, error);
    return m_fileRead;
}

void TImporterForm::Button1Click()
{
    // Back is ignored during an import and on the first page; otherwise it steps to the page
    // before in enum order.
    if (page() != SelectFile && !m_importing)
        showPage(Page(page() - 1));
}

void TImporterForm::Button2Click()
{
    if (page() == VerifyFields || m_importing)
        return;
    // On the first page a waiting name is read before the wizard moves on. If the read fails, the
    // wizard stays put, and LoadRawFile has already shown the error.
    if (page() == SelectFile && (!canLeaveSelectFile() || (m_nameTyped && !readNamedFile())))
        return;
    // The pages follow the enum, so adding one moves to the next page; the VerifyFields page was
    // already ruled out above.
    showPage(Page(page() + 1));
}

void TImporterForm::Button5Click()
{
    m_lists->choose();
}

void TImporterForm::Button6Click()
{
    m_lists->giveBack();
}

// The file's first line names the columns: each column gets the field of its heading, the line
// itself is left out, and the columns no field takes are listed.
void TImporterForm::Button7Click()
{
    QStringList heading;
    // No lines are skipped, and returning false after the first record stops the reading, so only
    // the first line is read.
    CsvImportRows(m_file, 0, 0).forEach([&heading](int, const QStringList &values) {
        heading = values;
        return false;
    });
    if (heading.isEmpty()) {
        ShowMessage(MessageKind::Information, QStringLiteral("The file has no line to take the headings from."));
        return;
    }
    // Names in the heading are matched to entries case-insensitively, as the check below assumes;
    // for example, a column headed "title" is taken by the field "Title".
    const HeadingAssignment assignment(m_catalogue, heading);
    // The assigned entries leave the available list, except the Name field's, which stands in both.
    QStringList available;
    for (const QString &entry : m_catalogue.entries()) {
        if (entry == m_catalogue.nameLabel() || !assignment.entries().contains(entry, Qt::CaseInsensitive))
            available.append(entry);
    }
    m_lists->fill(available, assignment.entries());
    // The skip count at the top is set to exactly 1, replacing any count set before, so the
    // heading line itself is not imported; the count at the bottom is left as it was.
    SpinEdit1->setValue(1);
    const QString message = assignment.message();
    if (!message.isEmpty())
        ShowMessage(MessageKind::Information, message);
}

void TImporterForm::SpeedButton2Click()
{
    m_lists->moveUp();
}

void TImporterForm::SpeedButton3Click()
{
    m_lists->moveDown();
}

// Both drag handlers hand over to FieldListPair, which decides what may be dropped and moves the
// entries between the two lists.
bool TImporterForm::ListBoxDragOver(QObject *, QObject *source)
{
    return FieldListPair::acceptsDrag(source);
}

void TImporterForm::ListBoxDragDrop(QObject *, QObject *source)
{
    m_lists->drop(source);
}

void TImporterForm::BuildVerifyColumns()
{
    // Column 0 has an empty heading because it shows the row numbers. Every field heading gets a
    // leading space, for example "Title" becomes " Title".
    QStringList headings{QString()};
    for (const QString &entry : m_lists->chosenEntries())
        headings.append(u' ' + entry);
    m_verifyRows->setHeadings(headings);
}

// Each column as wide as its widest value or heading, at least as wide as "XXXXX" for the row
// numbers and twice its label for the others, and no wider than about sixty characters unless
// that label asks for more; the user can still resize them.
void TImporterForm::FitVerifyColumns()
{
    const QStringList entries = m_lists->chosenEntries();
    const QFontMetrics metrics(StringGrid2->font());
    const int widest = 60 * metrics.averageCharWidth();
    StringGrid2->resizeColumnsToContents();
    // Column 0 holds the row numbers, and column c holds entry c-1, so the loop runs up to
    // entries.size() inclusive.
    for (int column = 0; column <= entries.size(); ++column) {
        const int least = column == 0 ? metrics.horizontalAdvance(QStringLiteral("XXXXX"))
                                      : 2 * metrics.horizontalAdvance(entries.at(column - 1));
        // For example, with an average character width of 7 px the cap is 420 px. A column whose
        // contents want 600 px gets 420, but if its label measures 250 px the floor is 500, and
        // 500 wins.
        StringGrid2->setColumnWidth(column, qMax(least, qMin(StringGrid2->columnWidth(column), widest)));
    }
}

QList<ImportColumn> TImporterForm::importColumns() const
{
    QList<ImportColumn> columns;
    // The columns follow the order of "Fields to import", which is the order of the columns in the
    // file.
    for (const QString &entry : m_lists->chosenEntries()) {
        const QString heading = u' ' + entry;
        columns.append({heading, m_catalogue.find(heading.trimmed())});
    }
    return columns;
}

void TImporterForm::FillVerifyGrid()
{
    const qsizetype columns = m_lists->chosenEntries().size();
    // The record numbers left after skipping lines at both ends are kept, so the reader below can
    // map each table row to its record.
    m_verifyRecords = m_index.rows(SpinEdit1->value(), SpinEdit2->value());
    m_verifyRows->setSource(
        int(m_verifyRecords.size()),
        [this, columns](int row) {
            // Values past the chosen fields are dropped and short records are padded, so every row
            // has exactly one value per field. For example, with 3 fields, the record "a,b" shows
            // as "a", "b", "".
            QStringList values = m_index.record(m_verifyRecords[size_t(row)]).mid(0, columns);
            while (values.size() < columns)
                values.append(QString());
            return values;
        },
        true);
    // One pass over the rows as the import reads them (streamed, nothing held) finds what it would
    // alter and whether the file ends inside a quoted value.
    CsvImportRows source(m_file, SpinEdit1->value(), SpinEdit2->value());
    ItemImporter importer(*DataModule1, m_collection);
    importer.setColumns(importColumns());
    ImportAlterations alterations;
    // Returning true keeps reading, so every row that would be imported is checked.
    source.forEach([&](int number, const QStringList &values) {
        importer.findAlterations(number, values, &alterations);
        return true;
    });
    // An empty result means the file was read without trouble. The text is kept so that Finish
    // refuses to import while it is not empty.
    m_verifyProblem = source.readingProblem(m_fileName);
    // The widths are fitted after the new rows and headings are in place, so the measuring sees
    // them.
    FitVerifyColumns();
    // What the import would change of the values is told before anything is written.
    QStringList note = alterations.summary();
    // A reading problem goes first, above the list of what the import would change.
    if (!m_verifyProblem.isEmpty())
        note.prepend(m_verifyProblem);
    VerifyNote->setText(note.join(u'\n'));
}

void TImporterForm::Button3Click()
{
    if (m_importing)
        return;
    // No rows are left once the skipped lines are taken out, so there is nothing to write.
    if (m_verifyRows->rowCount() == 0) {
        ShowMessage(MessageKind::Information, QStringLiteral("Nothing to do!"));
        return;
    }
    // A reading problem found while verifying stops the import before the file is opened again,
    // and its message is shown once more.
    if (!m_verifyProblem.isEmpty()) {
        ShowMessage(MessageKind::Information, m_verifyProblem);
        return;
    }
    // While the flag is set, Back, Next and Close do nothing and done() refuses to close the
    // dialog. Next is already off on this page.
    m_importing = true;
    for (QPushButton *button : {Button1, Button3, Button4})
        button->setEnabled(false);
    // The guard runs on every return below and enables Back and Close again. Finish is enabled
    // again only on the failure paths, so after a successful import it stays off.
    const auto finished = qScopeGuard([this] {
        m_importing = false;
        Button1->setEnabled(true);
        Button4->setEnabled(true);
    });

    const QList<ImportColumn> columns = importColumns();
    // The rows shown are those of the file: it is read again, a record at a time, and checked as
    // it is written, as curiodex-cli does, so that the import holds no more of a large file than
    // the reader's buffer.
    CsvReader reader;
    // The same encoding choice as the preview. With Automatic, the reopened file is detected
    // again.
    reader.setEncodingChoice(m_file.encodingChoice());
    CsvFile file;
    QString error;
    // If the file cannot be opened, Finish is enabled again so the import can be tried once more
    // after the message.
    if (!file.open(m_filePath, &reader, &error)) {
        Button3->setEnabled(true);
        ShowMessage(MessageKind::Error, error);
        return;
    }
    // The same skip counts as the verify table, so the rows written are those that were shown, as
    // long as the file has not changed.
    CsvImportRows source(reader, SpinEdit1->value(), SpinEdit2->value());
    ItemImporter importer(*DataModule1, m_collection);
    importer.setColumns(columns);
    importer.setSourceBytes(reader.size());
    ImportResult result;
    {
        BusyCursor busy;
        // The importer is given the rows and a function that reports the reading problem, which it
        // can ask for after reading. The busy cursor ends before any message box appears.
        result = importer.checkAndWrite(source.source(), [&] { return source.readingProblem(m_fileName); });
    }
    if (result.ok) {
        // After success the dialog stays open; only the status text is cleared.
        ShowMessage(MessageKind::Information, QStringLiteral("Import Complete!"));
        ClearStatus();
        return;
    }
    Button3->setEnabled(true);
    // A failure about a row is shown as information, and any other failure as an error.
    ShowMessage(result.rowMessage ? MessageKind::Information : MessageKind::Error, result.error);
}

void TImporterForm::FormActivate()
{
    // The dialog is placed only on its first activation, so later activations do not move it back.
    if (m_activated)
        return;
    m_activated = true;
    CenterOnScreen(this);
    // After centring, the dialog is moved 25 pixels down.
    move(x(), y() + 25);
}

void TImporterForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Placement waits until the window actually becomes active, which is when it has been shown.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TImporterForm::done(int result)
{
    // Close, Escape and the window's close button all end up here through reject(), so while an
    // import runs they are all ignored.
    if (m_importing)
        return;
    ClearStatus();
    QDialog::done(result);
}
