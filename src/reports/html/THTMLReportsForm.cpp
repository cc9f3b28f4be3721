// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/html/THTMLReportsForm.h"

#include "common/StatusSink.h"
#include "reports/html/HtmlReportWriter.h"
#include "store/StoreError.h"
#include "store/SysConfig.h"
#include "store/TDataModule1.h"
#include "widgets/BusyCursor.h"
#include "widgets/FileDialogs.h"
#include "widgets/HelpContext.h"
#include "widgets/Hints.h"
#include "widgets/MessageBox.h"
#include "widgets/ShellOpen.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const char *LayoutProperty = "layoutNumber";
const QString Hint = QStringLiteral("|Generate HTML formatted reports");

} // namespace

THTMLReportsForm::THTMLReportsForm(QWidget *parent, const QString &collectionName)
    : QDialog(parent)
    , RadioButton1(new QRadioButton(QStringLiteral("Single Table"), this))
    , RadioButton2(new QRadioButton(QStringLiteral("Alphabetical Tables"), this))
    , RadioButton3(new QRadioButton(QStringLiteral("Individual Pages"), this))
    , CheckBox2(new QCheckBox(QStringLiteral("Include Custom Fields"), this))
    , CheckBox1(new QCheckBox(QStringLiteral("Display after saving"), this))
    , Button1(new QPushButton(QStringLiteral("Save"), this))
    , Button2(new QPushButton(QStringLiteral("Close"), this))
    , m_collection(collectionName)
    , m_productTitle(HtmlReportSettings().productTitle)
{
    setWindowTitle(QStringLiteral("HTML Reports"));
    setToolTip(ShortHint(Hint));
    setStatusTip(LongHint(Hint));
    setHelpContext(this, 4001);

    RadioButton1->setChecked(true);
    CheckBox1->setChecked(true);
    const QList<QRadioButton *> radios{RadioButton1, RadioButton2, RadioButton3};
    auto *group = new QGroupBox(this);
    auto *groupLayout = new QVBoxLayout(group);
    for (int i = 0; i < radios.size(); ++i) {
        radios.at(i)->setProperty(LayoutProperty, i);
        groupLayout->addWidget(radios.at(i));
        connect(radios.at(i), &QRadioButton::clicked, this, &THTMLReportsForm::RadioButton1Click);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(CheckBox2);
    layout->addWidget(CheckBox1);
    layout->addLayout(buttons);

    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &THTMLReportsForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

THTMLReportsForm::~THTMLReportsForm() = default;

void THTMLReportsForm::RadioButton1Click()
{
    const QVariant number = sender() ? sender()->property(LayoutProperty) : QVariant();
    if (number.isValid())
        m_layout = number.toInt();
}

void THTMLReportsForm::Button1Click()
{
    if (m_saving)
        return;
    QString offered = QFileInfo(m_lastFile).fileName();
    if (m_layout == HtmlReportSettings::AlphabeticalTables)
        offered = QStringLiteral("Collection Index.HTM");
    else if (m_layout == HtmlReportSettings::IndividualPages)
        offered = QStringLiteral("Detail Index.HTM");
    const QString folder = m_lastFile.isEmpty() ? QString() : QFileInfo(m_lastFile).absolutePath();
    const QString path = ChooseSaveFile(this, QStringLiteral("Save As"), folder, QString::fromLatin1(SaveFilter),
                                        QStringLiteral("HTM"), offered);
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) &&
        ShowMessage(MessageKind::Confirmation, path + QStringLiteral(" already exists.  Overwrite?"),
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    m_lastFile = path;

    m_saving = true;
    Button1->setEnabled(false);
    const auto finished = qScopeGuard([this] {
        m_saving = false;
        Button1->setEnabled(true);
    });

    HtmlReportSettings settings;
    settings.collection = m_collection;
    settings.layout = m_layout;
    settings.customFields = CheckBox2->isChecked();
    settings.reportTitle = SysConfigRec.ReportTitle;
    settings.productTitle = m_productTitle;
    HtmlReportResult result;
    {
        BusyCursor busy;
        try {
            DataModule1->LoadFieldLayout(m_collection);
            settings.labels = HtmlReportWriter::currentLabels();
            result = HtmlReportWriter(*DataModule1).write(settings, path);
        } catch (const StoreError &e) {
            result.error = e.text();
        }
    }
    if (!result.ok) {
        ShowMessage(MessageKind::Error, result.error);
        return;
    }
    if (CheckBox1->isChecked()) {
        ShowStatus(QStringLiteral("Starting Browser"));
        QString error;
        bool opened = false;
        {
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
            const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
            opened = OpenWithShell(QUrl::fromLocalFile(path), &error);
        }
        if (!opened)
            ShowMessage(MessageKind::Error, error);
    }
}

void THTMLReportsForm::done(int result)
{
    if (m_saving)
        return;
    ClearStatus();
    QDialog::done(result);
}
