// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/custom/ReportLayout.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class TDataModule1;

struct ReportFolder
{
    qint64 id = 0;
    QString name;
    qint64 parentId = 0; // 0: at the top
    bool starter = false;
};

struct ReportFolderNode
{
    ReportFolder folder;
    QList<ReportFolderNode> children;
};

struct StoredReport
{
    qint64 id = 0;
    qint64 folderId = 0; // 0: at the top
    QString name;
    qint64 size = 0; // bytes of the stored layout
    QDateTime modified;
    QDateTime deleted; // null unless the report is in the recycle bin
    bool starter = false;
};

// A report with the path of its folder, "/"-joined from the top ("" at the top).
struct ReportListing
{
    QString folderPath;
    StoredReport report;
};

// The user's custom reports, kept in folders (FolderTable) and layouts (ItemTable), and the layouts
// built into the program, shown in the read-only folder "Starter Reports".
//
// Names are not empty, hold no slash and have at most 60 characters as a reader counts them; folder
// names are unique among their siblings and report names within their folder, without regard to
// letter case. Deleting a report puts it into the recycle bin; deleting a folder removes it with its
// subfolders and puts every report in them into the recycle bin. A restored report goes back into
// its folder when that still exists, otherwise to the top; a restored or copied report whose name is
// taken there gets " (2)", " (3)", ... added. Emptying the bin deletes its reports for good.
//
// Every change runs in one transaction: it is made whole or not at all, and a failure gives the
// database's reason. Starter reports can be read and copied into a folder of the user's, nothing else.
class ReportStore
{
public:
    static constexpr qint64 TopLevel = 0;
    static constexpr qint64 StarterFolderId = -1; // starter reports have ids -1, -2, ...
    static constexpr int ReportItemType = 1;
    static constexpr int MaxNameLength = 60;

    using StarterProvider = std::function<QList<ReportLayout>()>;

    explicit ReportStore(TDataModule1 &dm, StarterProvider starters = {});
    // The time written into Modified and Deleted; the current time by default.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // Folders, the starter folder first, then by name.
    QList<ReportFolderNode> folderTree(QString *error) const;
    // Nothing for a folder that is not there; nothing with `error` set when the folders cannot be read.
    std::optional<ReportFolder> folder(qint64 id, QString *error = nullptr) const;
    std::optional<qint64> createFolder(qint64 parentId, const QString &name, QString *error);
    bool renameFolder(qint64 id, const QString &name, QString *error);
    bool moveFolder(qint64 id, qint64 newParentId, QString *error);
    bool deleteFolder(qint64 id, QString *error);

    // The reports of a folder that are not in the recycle bin, by name.
    QList<StoredReport> reports(qint64 folderId, QString *error) const;
    // Stores the layout under its name: a new report when reportId is 0, otherwise over that one
    // (which may be given a new name). Gives the report's id.
    std::optional<qint64> save(qint64 folderId, const ReportLayout &layout, QString *error, qint64 reportId = 0);
    // The layout of a report, named as the report is.
    bool load(qint64 reportId, ReportLayout *layout, QString *error) const;
    bool renameReport(qint64 id, const QString &name, QString *error);
    bool moveReport(qint64 id, qint64 folderId, QString *error);
    std::optional<qint64> copyReport(qint64 id, qint64 folderId, QString *error);
    bool deleteReport(qint64 id, QString *error);

    QList<StoredReport> recycleBin(QString *error) const;
    bool restoreReport(qint64 id, QString *error);
    bool emptyRecycleBin(QString *error);

    // Reports not in the recycle bin whose name is this one, letter case aside.
    QList<StoredReport> findByName(const QString &name, QString *error) const;
    // The report at "Folder/Sub/Name" ("Name" at the top, "Starter Reports/Name" built in).
    std::optional<StoredReport> findByPath(const QString &path, QString *error) const;
    // Every report not in the recycle bin: the starter ones, then the top, then folder by folder.
    QList<ReportListing> allReports(QString *error) const;

    // Why a name cannot be used, or "".
    static QString nameProblem(const QString &name, const QString &what);

private:
    struct Data;
    Data read() const;
    QList<ReportLayout> starters() const;
    std::optional<StoredReport> report(const Data &data, qint64 id) const;
    QString now() const;
    bool write(QString *error, const std::function<void(Data &)> &change);
    static QString refusal(qint64 id, const QString &what);

    TDataModule1 &m_dm;
    StarterProvider m_starters;
    std::function<QDateTime()> m_clock;
};
