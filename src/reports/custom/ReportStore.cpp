// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/custom/ReportStore.h"

#include "reports/custom/StarterReports.h"
#include "store/ScopedTransaction.h"
#include "store/SqliteStatement.h"
#include "store/StoreError.h"
#include "store/TDataModule1.h"
#include "store/VisibleText.h"

#include <QRegularExpression>

namespace {

// Folder and report names are unique without regard to case, so "Sales" and "sales" clash.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Orders by name ignoring case and breaks a tie by the exact text, so the order is fixed: "ABC"
// sorts before "abc", and both before "Apple".
bool byName(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

// A null or empty stored value gives an invalid QDateTime, which is how the rest of this file
// tells a report that is not in the recycle bin; other text is read in the ISO form now() writes.
QDateTime stamp(const QVariant &value)
{
    return value.isNull() || value.toString().isEmpty() ? QDateTime()
                                                        : QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

// Runs one statement with its values bound; throws with the database's reason. Gives the new row's id.
qint64 run(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    SqliteStatement statement(db, sql);
    if (!statement.isValid())
        throw StoreError(statement.errorText());
    for (const QVariant &value : values)
        statement.addBindValue(value);
    // One step is enough for INSERT, UPDATE and DELETE; a failure shows only afterwards through
    // failed().
    statement.step();
    if (statement.failed())
        throw StoreError(statement.errorText());
    // Meaningful only after an INSERT; callers of UPDATE and DELETE ignore it.
    return statement.lastInsertId();
}

// The same rule as stamp(): NULL and the empty string both mean the report is not in the recycle
// bin.
const QString NotDeleted = QStringLiteral("(\"Deleted\" IS NULL OR \"Deleted\" = '')");

} // namespace

// A snapshot of both tables, sorted by name; write() takes it inside the transaction, so the
// checks see the same rows the change then writes.
struct ReportStore::Data
{
    QList<ReportFolder> folders;
    QList<StoredReport> reports; // those in the recycle bin too

    // Linear search; the pointer stays valid only while `folders` is not changed.
    const ReportFolder *folder(qint64 id) const
    {
        for (const ReportFolder &f : folders)
            if (f.id == id)
                return &f;
        return nullptr;
    }
    // `except` is the folder being renamed or moved, so it does not clash with itself. At the top
    // level the starter folder's name counts as taken although it has no row.
    bool folderNameTaken(qint64 parentId, const QString &name, qint64 except) const
    {
        if (parentId == TopLevel && sameName(name, StarterReports::folderName()))
            return true;
        for (const ReportFolder &f : folders)
            if (f.parentId == parentId && f.id != except && sameName(f.name, name))
                return true;
        return false;
    }
    // Reports in the recycle bin do not hold their names; callers pass 0 as `except` for a report
    // not yet stored.
    bool reportNameTaken(qint64 folderId, const QString &name, qint64 except) const
    {
        for (const StoredReport &r : reports)
            if (r.folderId == folderId && r.id != except && !r.deleted.isValid() && sameName(r.name, name))
                return true;
        return false;
    }
    // The name, or the name with " (2)", " (3)", ... when it is taken in the folder.
    QString freeReportName(qint64 folderId, const QString &name) const
    {
        if (!reportNameTaken(folderId, name, 0))
            return name;
        // A trailing " (n)" is taken off first, so when "Sales (2)" is taken the names tried are
        // "Sales (2)" and then "Sales (3)", not "Sales (2) (2)".
        static const QRegularExpression numbered(QStringLiteral("^(.*) \\((\\d+)\\)$"));
        const QRegularExpressionMatch m = numbered.match(name);
        const QString base = m.hasMatch() ? m.captured(1) : name;
        for (int n = 2;; ++n) {
            const QString suffix = QStringLiteral(" (%1)").arg(n);
            // The base is cut by visible characters so the numbered name still fits MaxNameLength.
            const QString candidate = VisibleText::left(base, MaxNameLength - int(suffix.size())) + suffix;
            if (!reportNameTaken(folderId, candidate, 0))
                return candidate;
        }
    }
    // Breadth-first: ids grows while it is walked, and its first entry is the folder itself, so
    // moveFolder also refuses a move into the folder itself.
    QList<qint64> subtree(qint64 id) const
    {
        QList<qint64> ids{id};
        for (qsizetype i = 0; i < ids.size(); ++i)
            for (const ReportFolder &f : folders)
                if (f.parentId == ids.at(i))
                    ids.append(f.id);
        return ids;
    }
    QString path(qint64 folderId) const
    {
        QStringList parts;
        // Walks up the parent links until a parent is not in the table, such as TopLevel; with B
        // inside A it gives "A/B". The size test stops a chain of parents that loops.
        for (const ReportFolder *f = folder(folderId); f && parts.size() <= folders.size(); f = folder(f->parentId))
            parts.prepend(f->name);
        return parts.join(u'/');
    }
};

// Without a provider, the starter reports come from StarterReports::layouts.
ReportStore::ReportStore(TDataModule1 &dm, StarterProvider starters)
    : m_dm(dm)
    , m_starters(starters ? std::move(starters) : StarterProvider(&StarterReports::layouts))
{
}

QList<ReportLayout> ReportStore::starters() const
{
    return m_starters();
}

QString ReportStore::now() const
{
    // m_clock, when set, replaces the current time; the stamp is UTC with milliseconds, the form
    // stamp() reads back.
    return (m_clock ? m_clock() : QDateTime::currentDateTimeUtc()).toUTC().toString(Qt::ISODateWithMs);
}

// Checked in this order on a name the callers have already trimmed; a slash is refused because
// findByPath splits paths on it, and the length counts visible characters.
QString ReportStore::nameProblem(const QString &name, const QString &what)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("A %1 needs a name.").arg(what);
    if (name.contains(u'/'))
        return QStringLiteral("The name of a %1 cannot hold a slash (/).").arg(what);
    if (VisibleText::length(name) > MaxNameLength)
        return QStringLiteral("The name of a %1 can have at most %2 characters.").arg(what).arg(MaxNameLength);
    return {};
}

// A negative id is a starter report; callers pass -1 to get the starter text whatever the id.
QString ReportStore::refusal(qint64 id, const QString &what)
{
    if (id < 0)
        return QStringLiteral("The starter reports are built into Curiodex and cannot be changed; copy one into a "
                              "folder of your own to change it.");
    return QStringLiteral("The %1 no longer exists.").arg(what);
}

// A missing table reads as empty rather than as an error, so a database without FolderTable still
// gives a tree holding the starter folder; a failed read throws.
ReportStore::Data ReportStore::read() const
{
    Data data;
    const QSqlDatabase db = m_dm.database();
    if (m_dm.tableExists(QStringLiteral("FolderTable"))) {
        SqliteStatement folders(db, QStringLiteral("SELECT FolderID, Name, ParentID FROM FolderTable"));
        while (folders.step())
            data.folders.append({folders.integer(0), folders.value(1).toString(), folders.integer(2), false});
        // Checked after the loop, since step() returning false ends both a finished and a failed
        // read.
        if (folders.failed() || !folders.isValid())
            throw StoreError(folders.errorText());
    }
    if (m_dm.tableExists(QStringLiteral("ItemTable"))) {
        SqliteStatement items(db,
                              QStringLiteral("SELECT ItemID, FolderID, Name, Size, Modified, Deleted FROM ItemTable"));
        while (items.step())
            data.reports.append({items.integer(0), items.integer(1), items.value(2).toString(), items.integer(3),
                                 stamp(items.value(4)), stamp(items.value(5)), false});
        if (items.failed() || !items.isValid())
            throw StoreError(items.errorText());
    }
    std::sort(data.folders.begin(), data.folders.end(),
              [](const ReportFolder &a, const ReportFolder &b) { return byName(a.name, b.name); });
    std::sort(data.reports.begin(), data.reports.end(),
              [](const StoredReport &a, const StoredReport &b) { return byName(a.name, b.name); });
    return data;
}

// Starter reports have ids -1, -2, ...: id -3 is the layout at index 2. They are built afresh on
// each call, with their size in bytes and no stamps.
std::optional<StoredReport> ReportStore::report(const Data &data, qint64 id) const
{
    if (id < 0) {
        const QList<ReportLayout> layouts = starters();
        const qsizetype index = -id - 1;
        if (index >= layouts.size())
            return std::nullopt;
        return StoredReport{id,
                            StarterFolderId,
                            layouts.at(index).name,
                            qint64(layouts.at(index).toBytes().size()),
                            QDateTime(),
                            QDateTime(),
                            true};
    }
    for (const StoredReport &r : data.reports)
        if (r.id == id)
            return r;
    return std::nullopt;
}

// change() refuses by throwing StoreError; commit() is then skipped and the reason goes to
// `error`. Only StoreError is caught.
bool ReportStore::write(QString *error, const std::function<void(Data &)> &change)
{
    try {
        ScopedTransaction transaction(m_dm.database());
        Data data = read();
        change(data);
        transaction.commit();
        return true;
    } catch (const StoreError &e) {
        if (error)
            *error = e.text();
        return false;
    }
}

// Folders

QList<ReportFolderNode> ReportStore::folderTree(QString *error) const
{
    Data data;
    try {
        data = read();
    } catch (const StoreError &e) {
        if (error)
            *error = e.text();
        return {};
    }
    // f.id != parentId skips a folder recorded as its own parent.
    std::function<QList<ReportFolderNode>(qint64, int)> childrenOf = [&](qint64 parentId, int depth) {
        QList<ReportFolderNode> nodes;
        if (depth > data.folders.size())
            return nodes; // a damaged table whose folders are their own ancestors
        for (const ReportFolder &f : std::as_const(data.folders))
            if (f.parentId == parentId && f.id != parentId)
                nodes.append({f, childrenOf(f.id, depth + 1)});
        return nodes;
    };
    // The starter folder always comes first, with no children, followed by the user's folders from
    // the top level down.
    QList<ReportFolderNode> tree{{{StarterFolderId, StarterReports::folderName(), TopLevel, true}, {}}};
    tree.append(childrenOf(TopLevel, 0));
    return tree;
}

std::optional<ReportFolder> ReportStore::folder(qint64 id, QString *error) const
{
    // Cleared first, so null with an empty `error` means the folder does not exist.
    if (error)
        error->clear();
    if (id == StarterFolderId)
        return ReportFolder{StarterFolderId, StarterReports::folderName(), TopLevel, true};
    try {
        const Data data = read();
        if (const ReportFolder *f = data.folder(id))
            return *f;
    } catch (const StoreError &e) {
        if (error)
            *error = e.text();
    }
    return std::nullopt;
}

std::optional<qint64> ReportStore::createFolder(qint64 parentId, const QString &name, QString *error)
{
    qint64 id = 0;
    const QString trimmed = name.trimmed();
    const bool ok = write(error, [&](Data &data) {
        // Each check refuses with its own text, in order: the name, the parent, then a clash with
        // a sibling.
        if (const QString problem = nameProblem(trimmed, QStringLiteral("folder")); !problem.isEmpty())
            throw StoreError(problem);
        // TopLevel has no row, so only other parents must exist.
        if (parentId != TopLevel && !data.folder(parentId))
            throw StoreError(refusal(parentId, QStringLiteral("folder to put it in")));
        if (data.folderNameTaken(parentId, trimmed, 0))
            throw StoreError(QStringLiteral("There is a folder named \"%1\" there already.").arg(trimmed));
        id = run(m_dm.database(), QStringLiteral("INSERT INTO FolderTable (Name, ParentID) VALUES (?, ?)"),
                 {trimmed, parentId});
    });
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

bool ReportStore::renameFolder(qint64 id, const QString &name, QString *error)
{
    const QString trimmed = name.trimmed();
    return write(error, [&](Data &data) {
        const ReportFolder *f = data.folder(id);
        if (!f)
            throw StoreError(refusal(id, QStringLiteral("folder")));
        if (const QString problem = nameProblem(trimmed, QStringLiteral("folder")); !problem.isEmpty())
            throw StoreError(problem);
        if (data.folderNameTaken(f->parentId, trimmed, id))
            throw StoreError(QStringLiteral("There is a folder named \"%1\" there already.").arg(trimmed));
        run(m_dm.database(), QStringLiteral("UPDATE FolderTable SET Name = ? WHERE FolderID = ?"), {trimmed, id});
    });
}

bool ReportStore::moveFolder(qint64 id, qint64 newParentId, QString *error)
{
    return write(error, [&](Data &data) {
        const ReportFolder *f = data.folder(id);
        if (!f)
            throw StoreError(refusal(id, QStringLiteral("folder")));
        if (newParentId != TopLevel && !data.folder(newParentId))
            throw StoreError(refusal(newParentId, QStringLiteral("folder to move it into")));
        // subtree(id) holds the folder and every folder below it, so moving A into A or into A/B
        // is refused.
        if (data.subtree(id).contains(newParentId))
            throw StoreError(
                QStringLiteral("The folder \"%1\" cannot be moved into itself or into one of its own folders.")
                    .arg(f->name));
        // The folder keeps its name, which must be free among the new parent's children.
        if (data.folderNameTaken(newParentId, f->name, id))
            throw StoreError(QStringLiteral("There is a folder named \"%1\" there already.").arg(f->name));
        run(m_dm.database(), QStringLiteral("UPDATE FolderTable SET ParentID = ? WHERE FolderID = ?"),
            {newParentId, id});
    });
}

bool ReportStore::deleteFolder(qint64 id, QString *error)
{
    return write(error, [&](Data &data) {
        if (!data.folder(id))
            throw StoreError(refusal(id, QStringLiteral("folder")));
        // One stamp for the whole subtree, so its reports go to the recycle bin together;
        // NotDeleted keeps the earlier stamp of reports already there.
        const QString deleted = now();
        for (const qint64 folderId : data.subtree(id)) {
            run(m_dm.database(),
                QStringLiteral("UPDATE ItemTable SET Deleted = ? WHERE FolderID = ? AND ") + NotDeleted,
                {deleted, folderId});
            // Only the folder rows are deleted; their reports stay in ItemTable, and restoreReport
            // puts them back at the top level.
            run(m_dm.database(), QStringLiteral("DELETE FROM FolderTable WHERE FolderID = ?"), {folderId});
        }
    });
}

// Reports

QList<StoredReport> ReportStore::reports(qint64 folderId, QString *error) const
{
    QList<StoredReport> list;
    // Starter reports are listed from the provider with ids -1 to -n in its order, without reading
    // the database.
    if (folderId == StarterFolderId) {
        const QList<ReportLayout> layouts = starters();
        for (qsizetype i = 0; i < layouts.size(); ++i)
            list.append({-(i + 1), StarterFolderId, layouts.at(i).name, qint64(layouts.at(i).toBytes().size()),
                         QDateTime(), QDateTime(), true});
        return list;
    }
    // A read failure gives an empty list with the reason in `error`.
    try {
        const Data data = read();
        for (const StoredReport &r : data.reports)
            if (r.folderId == folderId && !r.deleted.isValid())
                list.append(r);
    } catch (const StoreError &e) {
        if (error)
            *error = e.text();
    }
    return list;
}

std::optional<qint64> ReportStore::save(qint64 folderId, const ReportLayout &layout, QString *error, qint64 reportId)
{
    // reportId 0 saves a new report; any other id overwrites that stored report.
    qint64 id = reportId;
    ReportLayout stored = layout;
    stored.name = layout.name.trimmed();
    const bool ok = write(error, [&](Data &data) {
        // Starter reports and the starter folder cannot be written; refusal(-1) gives the starter
        // text.
        if (folderId == StarterFolderId || reportId < 0)
            throw StoreError(refusal(-1, {}));
        if (const QString problem = nameProblem(stored.name, QStringLiteral("report")); !problem.isEmpty())
            throw StoreError(problem);
        if (folderId != TopLevel && !data.folder(folderId))
            throw StoreError(refusal(folderId, QStringLiteral("folder to save it in")));
        const std::optional<StoredReport> existing = report(data, reportId);
        // A report in the recycle bin cannot be overwritten; it must be restored first.
        if (reportId != 0 && (!existing || existing->deleted.isValid()))
            throw StoreError(refusal(reportId, QStringLiteral("report")));
        if (data.reportNameTaken(folderId, stored.name, reportId))
            throw StoreError(QStringLiteral("There is a report named \"%1\" in this folder already.").arg(stored.name));
        const QByteArray bytes = stored.toBytes();
        // The size stored is that of the serialized layout; the same list serves both statements,
        // the UPDATE adding the id for its WHERE.
        const QVariantList values{folderId, stored.name, qint64(bytes.size()), ReportItemType, now(), bytes};
        if (reportId == 0)
            id = run(m_dm.database(),
                     QStringLiteral("INSERT INTO ItemTable (FolderID, Name, Size, ItemType, Modified, Template) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     values);
        else
            run(m_dm.database(),
                QStringLiteral("UPDATE ItemTable SET FolderID = ?, Name = ?, Size = ?, ItemType = ?, Modified = ?, "
                               "Template = ? WHERE ItemID = ?"),
                values + QVariantList{reportId});
    });
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

bool ReportStore::load(qint64 reportId, ReportLayout *layout, QString *error) const
{
    if (reportId < 0) {
        const QList<ReportLayout> layouts = starters();
        if (-reportId - 1 >= layouts.size()) {
            if (error)
                *error = QStringLiteral("There is no such starter report.");
            return false;
        }
        *layout = layouts.at(-reportId - 1);
        return true;
    }
    SqliteStatement q(m_dm.database(), QStringLiteral("SELECT Name, Template FROM ItemTable WHERE ItemID = ?"));
    q.addBindValue(reportId);
    if (!q.step()) {
        // No row and a failed statement are told apart: only the first gives the "no longer
        // exists" text.
        if (error)
            *error = q.failed() || !q.isValid() ? q.errorText() : refusal(reportId, QStringLiteral("report"));
        return false;
    }
    const QString name = q.value(0).toString();
    ReportLayout read;
    QString problem;
    if (!ReportLayout::fromBytes(q.value(1).toByteArray(), &read, &problem)) {
        if (error)
            *error = QStringLiteral("The report \"%1\" cannot be opened. %2").arg(name, problem);
        return false;
    }
    // The stored Name wins over the name in the bytes, since renameReport changes only that
    // column.
    read.name = name;
    *layout = read;
    return true;
}

bool ReportStore::renameReport(qint64 id, const QString &name, QString *error)
{
    const QString trimmed = name.trimmed();
    return write(error, [&](Data &data) {
        const std::optional<StoredReport> r = report(data, id);
        // Starter reports, unknown ids and reports in the recycle bin are all refused alike.
        if (id < 0 || !r || r->deleted.isValid())
            throw StoreError(refusal(id, QStringLiteral("report")));
        if (const QString problem = nameProblem(trimmed, QStringLiteral("report")); !problem.isEmpty())
            throw StoreError(problem);
        if (data.reportNameTaken(r->folderId, trimmed, id))
            throw StoreError(QStringLiteral("There is a report named \"%1\" in this folder already.").arg(trimmed));
        run(m_dm.database(), QStringLiteral("UPDATE ItemTable SET Name = ?, Modified = ? WHERE ItemID = ?"),
            {trimmed, now(), id});
    });
}

bool ReportStore::moveReport(qint64 id, qint64 folderId, QString *error)
{
    return write(error, [&](Data &data) {
        const std::optional<StoredReport> r = report(data, id);
        if (id < 0 || folderId == StarterFolderId || !r || r->deleted.isValid())
            throw StoreError(refusal(id < 0 || folderId == StarterFolderId ? -1 : id, QStringLiteral("report")));
        if (folderId != TopLevel && !data.folder(folderId))
            throw StoreError(refusal(folderId, QStringLiteral("folder to move it into")));
        // The report keeps its name, which must be free in the target folder.
        if (data.reportNameTaken(folderId, r->name, id))
            throw StoreError(QStringLiteral("There is a report named \"%1\" in that folder already.").arg(r->name));
        run(m_dm.database(), QStringLiteral("UPDATE ItemTable SET FolderID = ? WHERE ItemID = ?"), {folderId, id});
    });
}

std::optional<qint64> ReportStore::copyReport(qint64 id, qint64 folderId, QString *error)
{
    ReportLayout layout;
    // Loaded before the transaction; a starter report loads too, which is how one is copied into a
    // folder of the user's own.
    if (!load(id, &layout, error))
        return std::nullopt;
    qint64 newId = 0;
    const bool ok = write(error, [&](Data &data) {
        if (folderId == StarterFolderId)
            throw StoreError(refusal(-1, {}));
        if (folderId != TopLevel && !data.folder(folderId))
            throw StoreError(refusal(folderId, QStringLiteral("folder to copy it into")));
        // A copy never clashes: a taken name gets the next free number, e.g. "Sales" becomes
        // "Sales (2)".
        layout.name = data.freeReportName(folderId, layout.name);
        const QByteArray bytes = layout.toBytes();
        newId = run(m_dm.database(),
                    QStringLiteral("INSERT INTO ItemTable (FolderID, Name, Size, ItemType, Modified, Template) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {folderId, layout.name, qint64(bytes.size()), ReportItemType, now(), bytes});
    });
    return ok ? std::optional<qint64>(newId) : std::nullopt;
}

bool ReportStore::deleteReport(qint64 id, QString *error)
{
    return write(error, [&](Data &data) {
        const std::optional<StoredReport> r = report(data, id);
        if (id < 0 || !r || r->deleted.isValid())
            throw StoreError(refusal(id, QStringLiteral("report")));
        // Only stamped, not removed; emptyRecycleBin deletes it for good and restoreReport clears
        // the stamp.
        run(m_dm.database(), QStringLiteral("UPDATE ItemTable SET Deleted = ? WHERE ItemID = ?"), {now(), id});
    });
}

QList<StoredReport> ReportStore::recycleBin(QString *error) const
{
    QList<StoredReport> list;
    try {
        for (const StoredReport &r : read().reports)
            if (r.deleted.isValid())
                list.append(r);
    } catch (const StoreError &e) {
        if (error)
            *error = e.text();
    }
    return list;
}

bool ReportStore::restoreReport(qint64 id, QString *error)
{
    return write(error, [&](Data &data) {
        const std::optional<StoredReport> r = report(data, id);
        if (id < 0 || !r || !r->deleted.isValid())
            throw StoreError(id < 0 ? refusal(id, {}) : QStringLiteral("That report is not in the recycle bin."));
        // The report goes back to its folder when that still exists, otherwise to the top level;
        // its name is renumbered if another report has taken it meanwhile.
        const qint64 folderId = data.folder(r->folderId) ? r->folderId : TopLevel;
        run(m_dm.database(),
            QStringLiteral("UPDATE ItemTable SET FolderID = ?, Name = ?, Deleted = NULL WHERE ItemID = ?"),
            {folderId, data.freeReportName(folderId, r->name), id});
    });
}

bool ReportStore::emptyRecycleBin(QString *error)
{
    return write(error, [&](Data &) {
        // Deletes every row whose Deleted is set, reports of deleted folders too; without
        // ItemTable there is nothing to delete.
        if (m_dm.tableExists(QStringLiteral("ItemTable")))
            run(m_dm.database(), QStringLiteral("DELETE FROM ItemTable WHERE NOT ") + NotDeleted);
    });
}

// Finding

QList<StoredReport> ReportStore::findByName(const QString &name, QString *error) const
{
    // Looks in every folder, the starter reports included, comparing the trimmed name without
    // regard to case.
    QList<StoredReport> found;
    for (const ReportListing &l : allReports(error))
        if (sameName(l.report.name, name.trimmed()))
            found.append(l.report);
    return found;
}

std::optional<StoredReport> ReportStore::findByPath(const QString &path, QString *error) const
{
    // Empty parts and the spaces around each part are dropped: " A / B /Report" looks for "Report"
    // in the folder path "A/B", and "Report" alone looks at the top level, whose path is empty.
    QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    for (QString &part : parts)
        part = part.trimmed();
    if (parts.isEmpty())
        return std::nullopt;
    const QString name = parts.takeLast();
    const QString folderPath = parts.join(u'/');
    for (const ReportListing &l : allReports(error))
        if (sameName(l.folderPath, folderPath) && sameName(l.report.name, name))
            return l.report;
    return std::nullopt;
}

QList<ReportListing> ReportStore::allReports(QString *error) const
{
    QList<ReportListing> list;
    // Starter reports come first; when the database cannot be read they are all that is returned.
    for (const StoredReport &r : reports(StarterFolderId, error))
        list.append({StarterReports::folderName(), r});
    Data data;
    try {
        data = read();
    } catch (const StoreError &e) {
        if (error)
            *error = e.text();
        return list;
    }
    // Depth-first from the top level: each folder's reports, then its subfolders, each report
    // paired with the path of its folder.
    std::function<void(qint64, int)> addFolder = [&](qint64 folderId, int depth) {
        const QString path = data.path(folderId);
        for (const StoredReport &r : std::as_const(data.reports))
            if (r.folderId == folderId && !r.deleted.isValid())
                list.append({path, r});
        // The guard comes after the folder's own reports are listed, so those are kept when the
        // walk is cut.
        if (depth > data.folders.size())
            return; // a damaged table whose folders are their own ancestors
        for (const ReportFolder &f : std::as_const(data.folders))
            if (f.parentId == folderId && f.id != folderId)
                addFolder(f.id, depth + 1);
    };
    addFolder(TopLevel, 0);
    return list;
}
