// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/FileDialogs.h"

#include "widgets/PicturePreviewDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {
// Names set by the seam, each taken from the front by the next dialog.
QStringList queued;
// These three lists get one entry per question, so equal indexes describe the same question.
QStringList askedList;
QStringList askedFolderList;
QStringList askedFileNameList;
// Set by setNextFileName(s) and cleared only by reset. Once the queue runs out, later dialogs get
// "" (a cancel) instead of showing.
bool scripted = false;

// Gives false when nothing is scripted, so the caller shows the real dialog. Otherwise it records
// the question and hands back the next queued name.
bool takeScripted(const QString &what, const QString &caption, const QString &folder, QString *name,
                  const QString &offered = QString())
{
    if (!scripted)
        return false;
    askedList.append(what + QStringLiteral(": ") + caption);
    askedFolderList.append(folder);
    askedFileNameList.append(offered);
    *name = queued.isEmpty() ? QString() : queued.takeFirst();
    return true;
}
} // namespace

QString DialogStartFolder(const QString &directory)
{
    // A path that no longer exists, or that names a file, is not a directory and falls back to the
    // home folder.
    if (!directory.isEmpty() && QFileInfo(directory).isDir())
        return directory;
    return QDir::homePath();
}

QString toQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList result;
    // The bar-separated parts are taken in description/pattern pairs. A last unpaired part is
    // ignored.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        // Qt separates the patterns of one filter with spaces.
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
        // Qt reads the patterns from the last parentheses of the description.
        const int open = description.lastIndexOf(u'(');
        // "Comma Separated Files (*.csv)|*.csv" becomes "Comma Separated Files (*.csv)". A
        // description that starts with "(" is kept whole, since open is 0.
        if (open > 0)
            description = description.left(open).trimmed();
        result.append(QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return result.join(QStringLiteral(";;"));
}

QString ChooseOpenFile(QWidget *parent, const QString &caption, const QString &directory, const QString &filter)
{
    const QString folder = DialogStartFolder(directory);
    QString name;
    if (takeScripted(QStringLiteral("open"), caption, folder, &name))
        return name;
    return QFileDialog::getOpenFileName(parent, caption, folder, toQtFilter(filter));
}

QString ChooseSaveFile(QWidget *parent, const QString &caption, const QString &directory, const QString &filter,
                       const QString &defaultSuffix, const QString &fileName)
{
    const QString folder = DialogStartFolder(directory);
    QString name;
    if (takeScripted(QStringLiteral("save"), caption, folder, &name, fileName))
        return name;
    QFileDialog dialog(parent, caption, folder, toQtFilter(filter));
    // The offered name is given as a full path under the start folder.
    if (!fileName.isEmpty())
        dialog.selectFile(QDir(folder).filePath(fileName));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The suffix is added when the user types a name without one.
    dialog.setDefaultSuffix(defaultSuffix);
    // The windows ask their own question before replacing a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString ChooseOpenPicture(QWidget *parent, const QString &caption, const QString &directory, const QString &filter)
{
    const QString folder = DialogStartFolder(directory);
    QString name;
    if (takeScripted(QStringLiteral("picture"), caption, folder, &name))
        return name;
    // This dialog gets the filter still in its bar-separated form.
    PicturePreviewDialog dialog(parent, caption, folder, filter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString ChooseFolder(QWidget *parent, const QString &caption, const QString &directory)
{
    const QString folder = DialogStartFolder(directory);
    QString name;
    if (takeScripted(QStringLiteral("folder"), caption, folder, &name))
        return name;
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

namespace FileDialogSeam {
void setNextFileName(const QString &name)
{
    // Turns scripting on even when name is "", so that call answers a cancel.
    scripted = true;
    queued.append(name);
}

void setNextFileNames(const QStringList &names)
{
    scripted = true;
    queued.append(names);
}

const QStringList &asked()
{
    return askedList;
}

const QStringList &askedFolders()
{
    return askedFolderList;
}

const QStringList &askedFileNames()
{
    return askedFileNameList;
}

void reset()
{
    // Clearing scripted brings the real dialogs back.
    scripted = false;
    queued.clear();
    askedList.clear();
    askedFolderList.clear();
    askedFileNameList.clear();
}
} // namespace FileDialogSeam
