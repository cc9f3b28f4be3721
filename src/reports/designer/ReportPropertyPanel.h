// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/custom/DataDictionary.h"
#include "reports/custom/LayoutEditor.h"

#include <QWidget>

class QFormLayout;
class QLabel;

// The object inspector: the properties of the selected element (of several, those they share, set
// for all of them at once), or of the band last clicked, or of the report itself, each edited in
// place; every edit is one step of the editor's history.
class ReportPropertyPanel : public QWidget
{
    Q_OBJECT

public:
    ReportPropertyPanel(LayoutEditor &editor, QWidget *parent = nullptr);

    void setDictionary(const DataDictionary &dictionary) { m_dictionary = dictionary; }
    // Shows what is selected in the editor, else the band (-1: none), else the report.
    void showFor(int band);
    // The editor widget of a property by its label ("Left", "Font size", ...), for keyboard use
    // and tests.
    QWidget *editorFor(const QString &label) const;
    QString heading() const;
    // The first property's editor, where the keyboard starts; null when none is shown.
    QWidget *firstEditor() const;

Q_SIGNALS:
    void edited();

private:
    void clear();
    void showElement(const ElementRef &ref);
    void showBand(int band);
    void showReport();
    // Adds a row whose edits go through `apply`.
    void addNumber(const QString &label, double value, double low, double high, int decimals,
                   const std::function<void(double)> &apply);
    void addText(const QString &label, const QString &value, const std::function<void(const QString &)> &apply);
    void addCheck(const QString &label, bool value, const std::function<void(bool)> &apply);
    void addChoice(const QString &label, const QStringList &texts, int current, const std::function<void(int)> &apply);
    void addColour(const QString &label, const QColor &value, bool allowNone,
                   const std::function<void(const QColor &)> &apply);
    // Changes every element shown (the whole selection).
    void changeElement(const ElementRef &ref, const std::function<void(ReportElement &)> &change);
    // True when every element shown has the property.
    bool allShown(const std::function<bool(const ReportElement &)> &holds) const;
    void changeBand(int band, const std::function<void(ReportBand &)> &change);
    void after();

    LayoutEditor &m_editor;
    DataDictionary m_dictionary;
    QLabel *m_heading;
    QWidget *m_body = nullptr;
    QFormLayout *m_form = nullptr;
    int m_band = -1;
    QList<ElementRef> m_targets; // the elements shown: the selection
    bool m_applying = false;
};
