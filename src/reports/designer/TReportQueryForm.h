// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/custom/DataDictionary.h"
#include "reports/custom/ReportQuery.h"

#include <QDialog>
#include <chrono>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

// The query tools of the report designer: the report's fields, conditions and sort order picked from
// the data dictionary under the collection's labels, and a page for a statement of the user's own.
// Only what the dictionary allows is offered: no column that is not selectable, no condition on a
// column that is not searchable, no sort by one that is not sortable. A statement of the user's own
// is accepted only when it is one statement that only reads.
class TReportQueryForm : public QDialog
{
    Q_OBJECT

public:
    TReportQueryForm(const DataDictionary &dictionary, const ReportQuery &query, const QString &databasePath,
                     QWidget *parent = nullptr);

    // The query as the window holds it; after OK, as it was accepted.
    ReportQuery query() const { return m_query; }

    // The labels each kind of choice offers, in the dictionary's order.
    QStringList fieldChoices() const;
    QStringList conditionChoices() const;
    QStringList sortChoices() const;

    void accept() override;

    // Adds a condition or sort row, set to the first column offered.
    void AddConditionClick();
    void AddSortClick();
    void AddFieldClick();
    void RemoveFieldClick();
    void MoveFieldClick(int step);
    // Checks the statement and runs it for a trial, which gives up after trialLimit() with a message.
    void CheckSqlClick();
    static constexpr std::chrono::milliseconds DefaultTrialLimit{5000};
    std::chrono::milliseconds trialLimit() const { return m_trialLimit; }
    void setTrialLimit(std::chrono::milliseconds limit) { m_trialLimit = limit; }
    // Fills the data page with the first rows the choices (or the statement) read.
    void ShowDataClick();
    static constexpr int PreviewRows = 100;

    QTabWidget *Pages;
    QLabel *AvailableLabel;
    QListWidget *AvailableList;
    QLabel *ChosenLabel;
    QListWidget *ChosenList;
    QPushButton *AddFieldBtn;
    QPushButton *RemoveFieldBtn;
    QPushButton *FieldUpBtn;
    QPushButton *FieldDownBtn;
    QLabel *FieldsHint;
    QTableWidget *ConditionGrid;
    QPushButton *AddConditionBtn;
    QPushButton *RemoveConditionBtn;
    QTableWidget *SortGrid;
    QPushButton *AddSortBtn;
    QPushButton *RemoveSortBtn;
    QPlainTextEdit *SqlEdit;
    QPushButton *CheckSqlBtn;
    QTreeWidget *SqlColumns;
    QTableWidget *DataGrid;
    QLabel *DataNote;
    QDialogButtonBox *Buttons;

private:
    enum class Offer { Fields, Conditions, Sort };
    QList<const DictionaryField *> offered(Offer offer) const;
    QComboBox *columnBox(Offer offer, const QString &column) const;
    void addConditionRow(const QueryCondition &condition);
    void addSortRow(const QuerySortKey &key);
    void fillAvailable();
    void updateFieldsHint();
    // An empty statement page starts from the statement the choices make.
    void startSql();
    // The query the window's choices make; false with the first refusal.
    bool collect(ReportQuery *query, QString *error) const;

    DataDictionary m_dictionary;
    QString m_databasePath;
    ReportQuery m_query;
    std::chrono::milliseconds m_trialLimit = DefaultTrialLimit;
    QString m_startingSql;
};
