// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/custom/DataDictionary.h"
#include "reports/custom/QuickReport.h"
#include "reports/custom/ReportLayout.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TDataModule1;

// The quick-report wizard: starts from the collection's visible columns in the grid's order (the
// first six chosen, as many as a page shows well) and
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
    // An empty layout with the name (and the collection choice), to draw from scratch.
    void BlankClick();
    void MoveClick(int step);
    // Where the widest texts of the chosen columns come from (by default none: labels decide).
    using Sampler = std::function<QHash<QString, QString>(const QStringList &columns, const QString &collection)>;
    void setSampler(Sampler sampler) { m_sampler = std::move(sampler); }

    QLineEdit *NameEdit;
    QListWidget *ColumnList;
    QPushButton *UpBtn;
    QPushButton *DownBtn;
    QComboBox *GroupBox;
    QCheckBox *GroupPageCheck;
    QCheckBox *TotalsCheck;
    QComboBox *SortBox;
    QCheckBox *DescendingCheck;
    QCheckBox *OnlyCollectionCheck;
    QPushButton *BlankBtn;

private:
    DataDictionary m_dictionary;
    QString m_collection;
    QuickReportChoices choices() const;
    Sampler m_sampler;

    ReportLayout m_layout;
};

// The designer opened from the browse window and the report explorer.
namespace QuickReportFlow {

// The grid's visible columns of the collection, in its order (every data column when the grid's
// layout cannot be read).
QStringList visibleColumns(TDataModule1 &dm, const QString &collectionName);

// Runs the wizard and opens its layout in the designer, which saves it into the folder (the top
// when 0). True when the report was saved.
bool newReport(QWidget *parent, TDataModule1 &dm, const DataDictionary &dictionary, const QString &collectionName,
               qint64 folderId = 0);

// The same from the browse window: the data dictionary is made for the collection first (a message
// tells the user when it cannot be).
void newReportFor(QWidget *parent, TDataModule1 &dm, const QString &collectionName);

// Opens a stored layout in the designer. Built-in layouts cannot be changed: one opens as a new
// report for the folder `saveTo`. True when the report was saved.
bool openReport(QWidget *parent, TDataModule1 &dm, const DataDictionary &dictionary, const QString &collectionName,
                qint64 reportId, qint64 saveTo = 0);

} // namespace QuickReportFlow
