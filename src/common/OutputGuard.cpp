// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/OutputGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace {

// The empty suffix stands for the database file itself; the others name its companion files.
const char *const CompanionSuffixes[] = {"", "-wal", "-shm", "-journal"};

// As the system does: at most this many links are followed in a row.
constexpr int MaxLinks = 40;

bool sameFile(const QString &a, const QString &b)
{
    // The error_code overload does not throw: a path that does not exist, or any other failure,
    // gives false. So this test can only match files that already exist.
    std::error_code error;
    return std::filesystem::equivalent(QFile::encodeName(a).toStdString(), QFile::encodeName(b).toStdString(), error) &&
           !error;
}

} // namespace

OutputGuard::OutputGuard(const QString &databasePath)
    : m_databasePath(databasePath)
{
}

QString OutputGuard::resolved(const QString &path)
{
    QFileInfo info(QFileInfo(path).absoluteFilePath());
    // At most MaxLinks links are followed, which ends a loop of links. symLinkTarget() gives an
    // absolute path, so a relative link still lands in the right folder.
    for (int links = 0; links < MaxLinks && info.isSymLink(); ++links)
        info.setFile(info.symLinkTarget());
    const QString folder = info.absolutePath();
    // Only the folder is made canonical, so a file that does not exist yet still resolves. When
    // the folder does not exist either, canonicalFilePath() is empty, and cleanPath() is used
    // instead to remove "." and "..".
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    return QDir(canonicalFolder.isEmpty() ? QDir::cleanPath(folder) : canonicalFolder).filePath(info.fileName());
}

QStringList OutputGuard::protectedFiles() const
{
    QStringList files;
    if (m_databasePath.isEmpty())
        return files;
    // The companion files lie beside the database as it is named and, when that name is a link,
    // beside the file it leads to.
    for (const QString &database : {QFileInfo(m_databasePath).absoluteFilePath(), resolved(m_databasePath)}) {
        for (const char *suffix : CompanionSuffixes) {
            const QString file = database + QLatin1String(suffix);
            if (!files.contains(file))
                files.append(file);
        }
    }
    return files;
}

QString OutputGuard::refusal(const QString &target) const
{
    if (target.isEmpty())
        return QString();
    const QString reached = resolved(target);
    for (const QString &file : protectedFiles()) {
        // resolved() catches relative names, ".." and symbolic links; sameFile() also catches a
        // hard link to an existing protected file, which has a different path.
        if (reached == resolved(file) || sameFile(target, file)) {
            return QStringLiteral("Cannot write %1: it is the program's own database (%2) or one of its companion "
                                  "files, and writing over it would destroy every collection. Choose another file.")
                .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(m_databasePath));
        }
    }
    return QString();
}
