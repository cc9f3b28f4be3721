// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/PicturePreviewDialog.h"

#include "common/PictureHelpers.h"
#include "widgets/FileDialogs.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

// The filter goes through toQtFilter before Qt sees it. The preview label is a child of the
// dialog, so the dialog deletes it.
PicturePreviewDialog::PicturePreviewDialog(QWidget *parent, const QString &caption, const QString &directory,
                                           const QString &filter)
    : QFileDialog(parent, caption, directory, toQtFilter(filter))
    , m_preview(new QLabel(this))
{
    // Qt's own dialog, so that the preview can sit inside it.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile rather than ExistingFile lets the user type and accept the name of a file that is
    // not there yet.
    setFileMode(QFileDialog::AnyFile);
    setSizeGripEnabled(true);

    m_preview->setFixedSize(PreviewSize, PreviewSize);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_preview->setText(QStringLiteral("No preview"));
    // The preview takes a new column to the right of the existing ones and spans all rows. If the
    // layout is not a grid, the cast gives null and the label is placed in no layout.
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(m_preview, 0, grid->columnCount(), grid->rowCount(), 1, Qt::AlignTop);
    // Each change of the highlighted entry refreshes the preview, so it follows the keyboard as
    // well as the mouse.
    connect(this, &QFileDialog::currentChanged, this, &PicturePreviewDialog::showPreview);
    resize(820, 460);
}

void PicturePreviewDialog::showPreview(const QString &path)
{
    const QFileInfo info(path);
    // Nothing is loaded for an empty path or a folder.
    if (path.isEmpty() || info.isDir()) {
        m_preview->setPixmap(QPixmap());
        m_preview->setText(QStringLiteral("No preview"));
        return;
    }
    const PictureResult picture = LoadPictureBitmap(path);
    if (!picture.ok()) {
        m_preview->setPixmap(QPixmap());
        m_preview->setText(QStringLiteral("No preview"));
        return;
    }
    // The picture is fitted into the PreviewSize square with the dialog's window colour as its
    // background.
    const QColor background = palette().color(QPalette::Window);
    m_preview->setPixmap(
        QPixmap::fromImage(FitPictureToImage(picture.image, QSize(PreviewSize, PreviewSize), background)));
}
