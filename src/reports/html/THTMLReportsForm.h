// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;

// Publishes the items of one collection as HTML pages: one table, tables by initial letter, or
// a page per item. Stays open after each save, so several layouts can be written in one visit.
class THTMLReportsForm : public QDialog
{
    Q_OBJECT

public:
    THTMLReportsForm(QWidget *parent, const QString &collectionName);
    ~THTMLReportsForm() override;

    QString collectionName() const { return m_collection; }
    // 0 Single Table, 1 Alphabetical Tables, 2 Individual Pages.
    int layoutNumber() const { return m_layout; }
    // The title written at the foot of every page.
    void setProductTitle(const QString &title) { m_productTitle = title; }
    // The file the save dialog last held; empty before the first save.
    QString lastFile() const { return m_lastFile; }

    QRadioButton *RadioButton1; // "Single Table"
    QRadioButton *RadioButton2; // "Alphabetical Tables"
    QRadioButton *RadioButton3; // "Individual Pages"
    QCheckBox *CheckBox2;       // "Include Custom Fields"
    QCheckBox *CheckBox1;       // "Display after saving"
    QPushButton *Button1;       // "Save"
    QPushButton *Button2;       // "Close"

    static constexpr const char *SaveFilter = "Hypertext Markup Language (*.htm;*.html)|*.htm;*.html";

public Q_SLOTS:
    void RadioButton1Click();
    void Button1Click();

protected:
    void done(int result) override;

private:
    QString m_collection;
    QString m_productTitle;
    QString m_lastFile;
    int m_layout = 0;
    bool m_saving = false;
};
