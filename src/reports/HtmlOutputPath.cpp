#include "reports/HtmlOutputPath.h"

#include "store/TDataModule1.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString comparable(const QString &path)
{
    const QFileInfo info(path);
    const QString canonicalFolder = QFileInfo(info.absolutePath()).canonicalFilePath();
    const QString folder = canonicalFolder.isEmpty() ? info.absolutePath() : canonicalFolder;
    return QDir(folder).filePath(info.fileName());
}

} // namespace

bool checkHtmlOutputPath(const TDataModule1 &dm, const QString &path, QString *error)
{
    const QString target = comparable(path);
    const QString database = comparable(dm.databasePath());
    for (const QString &suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (target.compare(database + suffix, Qt::CaseInsensitive) == 0) {
            if (error)
                *error = QStringLiteral("%1 belongs to the program's database and cannot be replaced by a page.")
                             .arg(QDir::toNativeSeparators(path));
            return false;
        }
    }
    return true;
}
