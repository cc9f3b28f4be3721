#pragma once

#include "reports/DataDictionary.h"
#include "reports/ReportLayout.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TDataModule1;

// The quick-report wizard: starts from the collection's visible columns in the grid's order and
// lets the user choose the columns and their order, one grouping, totals of the money columns and
// the sort order; OK builds a banded layout for the designer.
class TQuickReportWizard : public QDialog
{
    Q_OBJECT

public:
    // `visibleColumns`: the grid's visible columns in its order, chosen at first.
    TQuickReportWizard(const DataDictionary &dictionary, const QStringList &visibleColumns,
                       const QString &collectionName, QWidget *parent = nullptr);

    // The layout built when OK was pressed.
    ReportLayout layout() const { return m_layout; }
    void accept() override;
    void MoveClick(int step);

    QLineEdit *NameEdit;
    QListWidget *ColumnList;
    QPushButton *UpBtn;
    QPushButton *DownBtn;
    QComboBox *GroupBox;
    QCheckBox *TotalsCheck;
    QComboBox *SortBox;
    QCheckBox *DescendingCheck;
    QCheckBox *OnlyCollectionCheck;

private:
    DataDictionary m_dictionary;
    QString m_collection;
    ReportLayout m_layout;
};

// Runs the wizard for the collection and opens its layout in the designer, which saves it into the
// folder (the top when 0). Messages tell the user when the data dictionary cannot be prepared.
namespace QuickReportFlow {

void run(QWidget *parent, TDataModule1 &dm, const QString &collectionName, const QStringList &visibleColumns,
         qint64 folderId = 0);

} // namespace QuickReportFlow
