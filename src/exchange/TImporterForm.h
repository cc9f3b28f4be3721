// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/CsvFile.h"
#include "exchange/CsvReader.h"
#include "exchange/CsvRecordIndex.h"
#include "exchange/EntryCatalogue.h"
#include "exchange/ItemImporter.h"

#include <QDialog>

class FieldListPair;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QToolButton;
class TextGridModel;

// The import wizard: brings the lines of a comma-separated file into a collection, one new item
// per line. Page "Select File" picks the file; page "Assign Fields" shows its raw lines, the
// leading and trailing lines to leave out and the fields that take the file's columns in turn
// (chosen one by one, or all at once from a first line that names them, "Assign from heading");
// page "Verify Fields" shows the file cut into those columns. Finish checks every row, then
// writes them all.
class TImporterForm : public QDialog
{
    Q_OBJECT

public:
    enum Page { SelectFile, AssignFields, VerifyFields };

    TImporterForm(QWidget *parent, const QString &collectionName);
    ~TImporterForm() override;

    QString collectionName() const { return m_collection; }
    // The entry catalogue (ListBox3): labels by data field number, "Notes", the ten Ignore_Fields.
    const EntryCatalogue &catalogue() const { return m_catalogue; }
    Page page() const;
    const TextGridModel &rawLines() const { return *m_rawLines; }
    const TextGridModel &verifyRows() const { return *m_verifyRows; }

    // Page "Select File".
    QLabel *Label1;
    QLineEdit *Edit1; // "File Name"
    QToolButton *SpeedButton1;
    QComboBox *EncodingBox; // "Automatic", "UTF-8", "Latin-1"; choosing reads the file again
    QLabel *EncodingNote;   // says when the file is read as Latin-1
    // Page "Assign Fields".
    QLabel *Label2;
    QTableView *StringGrid1; // the raw lines
    QLabel *Label3;
    QSpinBox *SpinEdit1; // lines left out at the top
    QLabel *Label4;
    QSpinBox *SpinEdit2; // lines left out at the bottom
    QLabel *Label5;
    QListWidget *ListBox1; // "Available fields"
    QLabel *Label6;
    QListWidget *ListBox2;     // "Fields to import"
    QPushButton *Button5;      // ">>"
    QPushButton *Button6;      // "<<"
    QPushButton *Button7;      // "Assign from heading"
    QToolButton *SpeedButton2; // up
    QToolButton *SpeedButton3; // down
    // Page "Verify Fields".
    QLabel *Label7;
    QTableView *StringGrid2; // the verify table
    QLabel *VerifyNote;      // what the import would alter of the values, and what stops it
    // Always.
    QStackedWidget *Notebook1;
    QLabel *PageTitle;
    QPushButton *Button1; // "<< Back"
    QPushButton *Button2; // ">> Next"
    QPushButton *Button3; // "Finish"
    QPushButton *Button4; // "Close"

public Q_SLOTS:
    void SpeedButton1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void FormActivate();

public:
    bool ListBoxDragOver(QObject *sender, QObject *source);
    void ListBoxDragDrop(QObject *sender, QObject *source);
    // Reads the file named in the edit box (once through, noting where its lines and records
    // start). False, with the error shown, when it cannot be read; the lines of a file read
    // before are then dropped too.
    bool LoadRawFile();

protected:
    void changeEvent(QEvent *event) override;
    void done(int result) override;

private:
    void FormCreate();
    QWidget *makeSelectFilePage();
    QWidget *makeAssignFieldsPage();
    QWidget *makeVerifyFieldsPage();
    void showPage(Page page);
    // Whether Next may be pressed on the first page: a file has been read, or a name typed since.
    bool canLeaveSelectFile() const;
    // Reads the file the box names, enabling Next when it was read.
    bool readNamedFile();
    void BuildVerifyColumns();
    void FillVerifyGrid();
    void FitVerifyColumns();
    // The chosen fields as the importer's columns.
    QList<ImportColumn> importColumns() const;

    QString m_collection;
    EntryCatalogue m_catalogue;
    FieldListPair *m_lists = nullptr;
    TextGridModel *m_rawLines;
    TextGridModel *m_verifyRows;
    // The chosen file, streamed, and where its lines and records start: the views read what they
    // show from the file, so the window holds no more of a large file than a few blocks of it.
    CsvReader m_file;
    CsvFile m_source;
    CsvRecordIndex m_index;
    std::vector<qint32> m_verifyRecords; // the record shown in each row of the verify table
    QString m_filePath;
    QString m_fileName; // as shown to the user
    bool m_fileRead = false;
    bool m_nameTyped = false; // the box's name has been typed since a file was last read
    QString m_verifyProblem; // why the rows shown must not be imported, or ""
    bool m_activated = false;
    bool m_importing = false;
};
