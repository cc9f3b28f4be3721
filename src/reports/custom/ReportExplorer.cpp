// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/custom/ReportExplorer.h"

#include "reports/custom/CustomReportRun.h"
#include "reports/engine/ReportPages.h"
#include "reports/custom/StarterReports.h"
#include "store/TDataModule1.h"

#include <QLocale>

namespace {

// The base name for new folders; createFolder adds " (2)", " (3)" and so on to it when it is
// taken.
const QString NewFolderName = QStringLiteral("New Folder");

// The user's folders below the parent, as the store's tree holds them.
const QList<ReportFolderNode> *childrenOf(const QList<ReportFolderNode> &nodes, qint64 parent)
{
    // The top level is the whole forest. Any other id is searched for depth first through every
    // level. The returned pointer points into `nodes`, so it is only valid while that list lives.
    if (parent == ReportStore::TopLevel)
        return &nodes;
    for (const ReportFolderNode &node : nodes) {
        if (node.folder.id == parent)
            return &node.children;
        if (const QList<ReportFolderNode> *found = childrenOf(node.children, parent))
            return found;
    }
    // Null when no folder in the tree has that id, for example the recycle bin or an id that has
    // gone.
    return nullptr;
}

// Walks depth first, so each folder follows its parent in the list. Skipping a node also skips its
// whole subtree, so starter folders and the excepted folder drop out together with every folder
// inside them.
void addPaths(const QList<ReportFolderNode> &nodes, const QString &above, qint64 except,
              QList<std::pair<qint64, QString>> *list)
{
    for (const ReportFolderNode &node : nodes) {
        if (node.folder.starter || node.folder.id == except)
            continue;
        // Top-level folders have an empty `above` and so get no leading slash; a folder "Silver"
        // in "Coins" becomes "Coins/Silver".
        const QString path = above.isEmpty() ? node.folder.name : above + u'/' + node.folder.name;
        list->append({node.folder.id, path});
        addPaths(node.children, path, except, list);
    }
}

// Copies the store's tree into places recursively, keeping only each folder's id, name and
// children.
ReportExplorer::Place placeOf(const ReportFolderNode &node)
{
    ReportExplorer::Place place{node.folder.id, node.folder.name, {}};
    for (const ReportFolderNode &child : node.children)
        place.children.append(placeOf(child));
    return place;
}

} // namespace

ReportExplorer::ReportExplorer(TDataModule1 &dm, DataDictionary dictionary, QString collectionName,
                               ReportStore::StarterProvider starters)
    : m_dm(dm)
    , m_dictionary(std::move(dictionary))
    , m_collection(std::move(collectionName))
    , m_store(dm, std::move(starters))
{
}

// User folders get an empty text here; their names come from the store's tree.
QString ReportExplorer::placeName(qint64 place)
{
    if (place == AllFolders)
        return QStringLiteral("All Folders");
    if (place == StarterFolder)
        return StarterReports::folderName();
    if (place == RecycleBin)
        return QStringLiteral("Recycle Bin");
    return {};
}

bool ReportExplorer::tree(QList<Place> *places, QString *error) const
{
    QString problem;
    const QList<ReportFolderNode> nodes = m_store.folderTree(&problem);
    // A failed read is recognised by a non-empty problem, not by an empty tree. No folders at all
    // is still success, and "All Folders" then has no children.
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    Place all{AllFolders, placeName(AllFolders), {}};
    for (const ReportFolderNode &node : nodes)
        all.children.append(placeOf(node));
    *places = {all, Place{RecycleBin, placeName(RecycleBin), {}}};
    return true;
}

QList<StoredReport> ReportExplorer::reportsIn(qint64 place, QString *error) const
{
    return place == RecycleBin ? m_store.recycleBin(error) : m_store.reports(place, error);
}

bool ReportExplorer::canCreateFolderIn(qint64 place)
{
    return place == AllFolders || isUserFolder(place);
}

// "All Folders" and the recycle bin can never be renamed, deleted or moved. The starter folder
// passes here, and the store gives the reason when it refuses.
bool ReportExplorer::canChange(const Target &target, qint64 place)
{
    if (target.report)
        return place != RecycleBin;
    return isUserFolder(target.id) || target.id == StarterFolder;
}

bool ReportExplorer::canCopy(const Target &target, qint64 place)
{
    return target.report && place != RecycleBin;
}

bool ReportExplorer::canRun(const Target &target, qint64 place)
{
    return target.report && place != RecycleBin;
}

bool ReportExplorer::canRestore(const Target &target, qint64 place)
{
    return target.report && place == RecycleBin;
}

std::optional<qint64> ReportExplorer::createFolder(qint64 place, QString *error)
{
    QString problem;
    const QList<ReportFolderNode> nodes = m_store.folderTree(&problem);
    const QList<ReportFolderNode> *siblings = childrenOf(nodes, place);
    // The store is asked anyway so that its own reason reaches the user.
    if (!problem.isEmpty() || !siblings) {
        // The store tells why: the folders cannot be read, or the place is no folder of the user's.
        return m_store.createFolder(place, NewFolderName, error);
    }
    // Names are compared without case among the folder's direct children. At the top the starter
    // folder's name also counts as taken.
    auto taken = [&](const QString &name) {
        if (place == AllFolders && name.compare(StarterReports::folderName(), Qt::CaseInsensitive) == 0)
            return true;
        for (const ReportFolderNode &node : *siblings)
            if (node.folder.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QString name = NewFolderName;
    // With "New Folder" and "new folder (2)" already present, n = 2 is taken, so the name becomes
    // "New Folder (3)".
    for (int n = 2; taken(name); ++n)
        name = QStringLiteral("%1 (%2)").arg(NewFolderName).arg(n);
    return m_store.createFolder(place, name, error);
}

bool ReportExplorer::rename(const Target &target, const QString &name, QString *error)
{
    return target.report ? m_store.renameReport(target.id, name, error) : m_store.renameFolder(target.id, name, error);
}

QString ReportExplorer::deleteQuestion(const Target &target) const
{
    // Reports and the fixed places get no question.
    if (target.report || !isUserFolder(target.id))
        return {};
    QString problem;
    const std::optional<ReportFolder> folder = m_store.folder(target.id, &problem);
    // The folder is gone but the read worked: there is nothing to ask about.
    if (!folder && problem.isEmpty())
        return {};
    // When the folders cannot be read the deletion will say why; the question still comes first.
    if (!folder)
        return QStringLiteral("Delete this folder and the folders in it? Their reports go into the recycle bin.");
    return QStringLiteral("Delete the folder \"%1\" and the folders in it? Their reports go into the recycle bin.")
        .arg(folder->name);
}

bool ReportExplorer::remove(const Target &target, QString *error)
{
    return target.report ? m_store.deleteReport(target.id, error) : m_store.deleteFolder(target.id, error);
}

bool ReportExplorer::move(const Target &target, qint64 folder, QString *error)
{
    return target.report ? m_store.moveReport(target.id, folder, error) : m_store.moveFolder(target.id, folder, error);
}

std::optional<qint64> ReportExplorer::copy(qint64 reportId, qint64 folder, QString *error)
{
    return m_store.copyReport(reportId, folder, error);
}

bool ReportExplorer::restore(qint64 reportId, QString *error)
{
    return m_store.restoreReport(reportId, error);
}

QString ReportExplorer::emptyBinQuestion() const
{
    // With no error text a failed read gives an empty list, so no question is asked.
    const qsizetype count = m_store.recycleBin(nullptr).size();
    if (count == 0)
        return {};
    return count == 1 ? QStringLiteral("Delete the report in the recycle bin for good?")
                      : QStringLiteral("Delete the %1 reports in the recycle bin for good?").arg(count);
}

bool ReportExplorer::emptyBin(QString *error)
{
    return m_store.emptyRecycleBin(error);
}

QList<std::pair<qint64, QString>> ReportExplorer::destinations(const Target &target) const
{
    QList<std::pair<qint64, QString>> list{{AllFolders, placeName(AllFolders)}};
    // User folder ids are above 0, so an exception of 0 for a report leaves every user folder in
    // the list.
    addPaths(m_store.folderTree(nullptr), QString(), target.report ? 0 : target.id, &list);
    return list;
}

QString ReportExplorer::databasePath() const
{
    return m_dm.databasePath();
}

std::unique_ptr<ReportPages> ReportExplorer::pages(qint64 reportId, QString *error) const
{
    ReportLayout layout;
    // The stored layout is loaded first; its failure text is passed on unchanged.
    if (!m_store.load(reportId, &layout, error))
        return nullptr;
    return CustomReportRun::pages(databasePath(), m_dictionary, layout, m_collection, error);
}

QString ReportExplorer::sizeText(qint64 bytes)
{
    // Rounds up to whole kilobytes. 1 byte and 1024 bytes both give 1 KB, 1025 bytes give 2 KB,
    // and 0 or fewer bytes give 0 KB.
    const qint64 kilobytes = bytes <= 0 ? 0 : (bytes + 1023) / 1024;
    return QStringLiteral("%1 KB").arg(QLocale().toString(kilobytes));
}

QString ReportExplorer::timeText(const QDateTime &time)
{
    // An invalid time shows as empty text.
    return time.isValid() ? QLocale().toString(time.toLocalTime(), QLocale::ShortFormat) : QString();
}
