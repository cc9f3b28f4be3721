// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/TDataModule1.h"

#include "store/BorrowedQuery.h"
#include "store/BorrowedTable.h"
#include "store/FieldLayout.h"
#include "store/OptionValues.h"
#include "store/SchemaCheck.h"
#include "store/ScopedTransaction.h"
#include "store/SqliteStatement.h"
#include "store/StoreError.h"
#include "store/SysConfig.h"
#include "store/TextOrder.h"
#include "store/VisibleText.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <atomic>
#include <sqlite3.h>

// Set by the first module constructed while it is empty. It is cleared only by that same module's
// destructor.
TDataModule1 *DataModule1 = nullptr;

namespace {
// Gives each module its own Qt connection name, since the destructor closes and removes its
// connection by that name.
std::atomic<int> connectionCounter{0};

void exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    // The failing statement is added to the message so the user sees what was refused.
    if (!q.exec(sql))
        throw StoreError(QStringLiteral("%1\nStatement: %2").arg(SqliteStatement::reason(q.lastError()), sql));
}
} // namespace

TDataModule1::TDataModule1(const QString &dataDirectory)
    : m_directory(dataDirectory)
    , m_connection(QStringLiteral("curiodex_%1").arg(++connectionCounter))
{
    if (!DataModule1)
        DataModule1 = this;
}

TDataModule1::~TDataModule1()
{
    // The tables and queries are built on this connection, so they are destroyed before the
    // connection is closed and removed.
    OptionsTable.reset();
    CollTypesTable.reset();
    CollectionsTable.reset();
    FieldSetupTable.reset();
    ListsTable.reset();
    GridTable.reset();
    FolderTable.reset();
    ItemTable.reset();
    TableTable.reset();
    FieldTable.reset();
    CollectionsQuery.reset();
    FieldSetupQuery.reset();
    ImporterQuery.reset();
    if (QSqlDatabase::contains(m_connection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
    if (DataModule1 == this)
        DataModule1 = nullptr;
}

QString TDataModule1::defaultDataDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Vendrolith/Curiodex");
}

QString TDataModule1::databasePath() const
{
    return QDir(m_directory).filePath(QStringLiteral("Curiodex.db"));
}

QSqlDatabase TDataModule1::database() const
{
    return QSqlDatabase::database(m_connection, false);
}

bool TDataModule1::isOpen() const
{
    return QSqlDatabase::contains(m_connection) && database().isOpen();
}

bool TDataModule1::open(QString *error)
{
    // Every failure closes the connection if it exists, so isOpen stays false afterwards. error
    // may be null.
    auto failWith = [&](const QString &text) {
        if (error)
            *error = text;
        if (QSqlDatabase::contains(m_connection))
            database().close();
        return false;
    };

    const QString folder = QDir::toNativeSeparators(m_directory);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(m_directory))
        return failWith(QStringLiteral("The data folder %1 could not be created.").arg(folder));
    const QFileInfo dirInfo(m_directory);
    const QFileInfo fileInfo(databasePath());
    if (!dirInfo.isWritable())
        return failWith(QStringLiteral("The data folder %1 cannot be written to. Check its permissions.").arg(folder));
    // Permissions are checked only for an existing file; a missing one is created when the
    // database opens.
    if (fileInfo.exists() && (!fileInfo.isReadable() || !fileInfo.isWritable()))
        return failWith(
            QStringLiteral("The database %1 cannot be opened for reading and writing. Check its permissions.")
                .arg(QDir::toNativeSeparators(databasePath())));

    QSqlDatabase db = QSqlDatabase::contains(m_connection)
                          ? database()
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(databasePath());
    // Waits up to 5000 ms for another writer's lock before failing as busy. The BEGIN IMMEDIATE in
    // ScopedTransaction waits under this same timeout.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return failWith(QStringLiteral("The database %1 could not be opened: %2")
                            .arg(QDir::toNativeSeparators(databasePath()), db.lastError().text()));
    // checkReadable fills error itself, so the connection is only closed here rather than going
    // through failWith.
    if (!checkReadable(error)) {
        db.close();
        return false;
    }
    if (!TextOrder::install(db))
        return failWith(QStringLiteral("The database %1 could not be prepared for use: the text order was refused.")
                            .arg(QDir::toNativeSeparators(databasePath())));
    try {
        // The version is read before anything is set: a database of a newer version is left exactly as it is.
        const int current = storedVersion();
        if (current > SchemaVersion)
            return failWith(newerVersionText());
        // A new database is made with pages of 16 KiB: a large collection is written and read in a
        // quarter as many pages, with fewer levels in its indexes, and takes less room. A database
        // made before keeps the page size it has (it cannot change under a write-ahead log). The
        // connection's temporary tables keep pages of 4 KiB, whose cache then stays small.
        exec(db, QStringLiteral("PRAGMA main.page_size = %1").arg(NewPageSize));
        exec(db, QStringLiteral("PRAGMA temp.page_size = 4096"));
        // Comes after the page sizes so that a new, empty file takes its page size before the
        // write-ahead log is on.
        exec(db, QStringLiteral("PRAGMA journal_mode = WAL"));
        // With a write-ahead log, FULL syncs the log on every commit, so a committed change
        // survives a power loss.
        exec(db, QStringLiteral("PRAGMA synchronous = FULL"));
        // A negative value counts KiB rather than pages, so the limit holds whatever the page
        // size.
        exec(db, QStringLiteral("PRAGMA cache_size = -32768")); // 32 MiB of pages
        // No memory map of the file: every page read through it stays in the program's memory, so
        // reading a large collection once would grow the program by the size of the file. Pages
        // go through the cache above, whose size bounds what they cost.
        exec(db, QStringLiteral("PRAGMA mmap_size = 0"));
        upgrade(current);
    } catch (const StoreError &e) {
        return failWith(QStringLiteral("The database %1 could not be prepared for use: %2")
                            .arg(QDir::toNativeSeparators(databasePath()), e.text()));
    }
    createObjects();
    findForeignObjects();
    // The baseline taken here already includes the writes made by upgrade and table creation, so
    // changedSinceOpen counts only later writes.
    markUnchanged();
    return true;
}

void TDataModule1::findForeignObjects()
{
    // Only the list of foreign objects from the comparison is kept.
    m_foreign = SchemaCheck::compare(SqliteStatement::handle(database()), SchemaVersion).foreign;
}

int TDataModule1::storedVersion() const
{
    QSqlQuery version(database());
    // A new file reads 0 here, which upgrade treats as needing every step.
    if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next())
        throw StoreError(SqliteStatement::reason(version.lastError()));
    return version.value(0).toInt();
}

QString TDataModule1::newerVersionText() const
{
    return QStringLiteral(
               "The database %1 was written by a newer version of Curiodex and cannot be opened by this one.")
        .arg(QDir::toNativeSeparators(databasePath()));
}

bool TDataModule1::reopen(QString *error)
{
    try {
        const int current = storedVersion();
        if (current > SchemaVersion) {
            if (error)
                *error = newerVersionText();
            return false;
        }
        upgrade(current);
    } catch (const StoreError &e) {
        if (error)
            *error = QStringLiteral("The database %1 could not be prepared for use: %2")
                         .arg(QDir::toNativeSeparators(databasePath()), e.text());
        return false;
    }
    createObjects();
    // The report designer's and browse tables a restored file may lack; the program goes on
    // without them as it does at start-up.
    DataModule1Create();
    findForeignObjects();
    markUnchanged();
    return true;
}

qint64 TDataModule1::totalChanges() const
{
    sqlite3 *db = isOpen() ? SqliteStatement::handle(database()) : nullptr;
    // Counts the rows changed on this connection since it opened; a closed module reports 0.
    return db ? qint64(sqlite3_total_changes64(db)) : 0;
}

bool TDataModule1::changedSinceOpen() const
{
    // For example, a baseline of 12 and a count of 15 means three rows were written. A change that
    // was later undone by another write still counts.
    return totalChanges() != m_changesAtOpen;
}

void TDataModule1::markUnchanged()
{
    m_changesAtOpen = totalChanges();
}

bool TDataModule1::checkReadable(QString *error)
{
    QSqlQuery q(database());
    // This is the first read of the file, so a damaged file or one that is not SQLite fails here
    // before anything writes to it.
    if (q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && q.next())
        return true;
    if (error)
        *error = QStringLiteral("The database %1 is damaged or is not a Curiodex database (%2). It has been left as it "
                                "is; restore it from a backup or move it away to start with an empty one.")
                     .arg(QDir::toNativeSeparators(databasePath()), q.lastError().text());
    return false;
}

void TDataModule1::upgrade(int fromVersion)
{
    // Ordered steps; each runs in its own transaction and records the version it reaches.
    const QSqlDatabase db = database();
    // A version-0 file gets the core tables and version 1 in a single transaction, so a failure
    // leaves neither behind.
    if (fromVersion < 1) {
        ScopedTransaction transaction(db);
        createCoreTables();
        exec(db, QStringLiteral("PRAGMA user_version = 1"));
        transaction.commit();
    }
}

void TDataModule1::createCoreTables()
{
    const QSqlDatabase db = database();
    for (const TableDef *def : Schema::coreTables()) {
        // Existing tables are skipped, so a file holding only some of the tables is completed
        // rather than rebuilt.
        if (tableExists(def->name))
            continue;
        for (const QString &statement : def->createStatements())
            exec(db, statement);
        // A newly made options table gets exactly one row of defaults.
        if (def == &Schema::options())
            exec(db,
                 QStringLiteral("INSERT INTO \"Options\" (\"BackgroundPicture\", \"Centered\", \"PicturesDirectory\", "
                                "\"ReportTitle\", \"DefaultCollection\", \"AutoClear\", \"HTabs\") "
                                "VALUES ('', 1, '', '', '', 0, 1)"));
    }
}

void TDataModule1::createObjects()
{
    const QSqlDatabase db = database();
    OptionsTable = std::make_unique<Table>(db, Schema::options());
    CollTypesTable = std::make_unique<Table>(db, Schema::collectionType());
    CollectionsTable = std::make_unique<Table>(db, Schema::collection());
    FieldSetupTable = std::make_unique<Table>(db, Schema::fieldSetup());
    ListsTable = std::make_unique<Table>(db, Schema::lists());
    GridTable = std::make_unique<Table>(db, Schema::gridTable());
    FolderTable = std::make_unique<Table>(db, Schema::folderTable());
    ItemTable = std::make_unique<Table>(db, Schema::itemTable());
    TableTable = std::make_unique<Table>(db, Schema::tableTable());
    FieldTable = std::make_unique<Table>(db, Schema::fieldTable());
    CollectionsQuery = std::make_unique<Query>(db);
    CollectionsQuery->setSql({QStringLiteral("select * from collection"), QStringLiteral("Order By Name")});
    FieldSetupQuery = std::make_unique<Query>(db);
    FieldSetupQuery->setSql({QStringLiteral("select * from FieldSetup")});
    ImporterQuery = std::make_unique<Query>(db);
    ImporterQuery->setSql(importerStatement());
}

QStringList TDataModule1::importerStatement()
{
    QStringList columns{QStringLiteral("Name"), QStringLiteral("Collection")};
    // Name is already in the list above, so the catalogue loop starts at field 1.
    for (int n = 1; n < FieldCatalogue::FieldCount; ++n)
        columns.append(FieldCatalogue::column(n));
    // The measures follow the weight in this statement.
    columns.removeAll(QStringLiteral("DMeasure"));
    // If Weight were absent, indexOf would give -1 and DMeasure would go first.
    columns.insert(columns.indexOf(QStringLiteral("Weight")) + 1, QStringLiteral("DMeasure"));
    columns.append(QStringLiteral("Notes"));
    QStringList lines{QStringLiteral("update collection"), QStringLiteral("set")};
    for (int i = 0; i < columns.size(); ++i)
        lines.append(
            QStringLiteral("%1 = :%1%2").arg(columns[i], i + 1 < columns.size() ? QStringLiteral(",") : QString()));
    lines.append(QStringLiteral("where"));
    lines.append(QStringLiteral("ID = :ID"));
    return lines;
}

bool TDataModule1::tableExists(const QString &name) const
{
    QString bare = name;
    // Strips a ".DB" suffix, so "Collection.DB" is looked up as "Collection". The name comparison
    // ignores letter case.
    if (bare.endsWith(QStringLiteral(".DB"), Qt::CaseInsensitive))
        bare.chop(3);
    QSqlQuery q(database());
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    q.addBindValue(bare);
    return q.exec() && q.next();
}

void TDataModule1::createTable(const TableDef &definition)
{
    const QSqlDatabase db = database();
    ScopedTransaction transaction(db);
    // Any existing table is dropped, so this always rebuilds the table empty. The transaction
    // makes the drop and the create happen together or not at all.
    exec(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(Schema::quoted(definition.name)));
    for (const QString &statement : definition.createStatements())
        exec(db, statement);
    transaction.commit();
}

QStringList TDataModule1::DataModule1Create()
{
    QStringList failures;
    auto createIfMissing = [&](const TableDef &def, const QString &message) {
        // A missing table is attempted, and a failure is collected rather than thrown, so the
        // remaining tables are still tried.
        if (tableExists(def.name))
            return true;
        try {
            createTable(def);
        } catch (const StoreError &e) {
            failures.append(message + QStringLiteral("\n\n") + e.text());
        }
        return false;
    };
    createIfMissing(Schema::folderTable(), QStringLiteral("Could not create Folder table"));
    createIfMissing(Schema::itemTable(), QStringLiteral("Could not create Item table"));
    createIfMissing(Schema::gridTable(), QStringLiteral("Could not create Grid table"));
    return failures;
}

void TDataModule1::LoadOptions()
{
    BorrowedTable t(*OptionsTable);
    t->open();
    SysConfigRecord rec;
    rec.BackgroundPicture = t->fieldText(QStringLiteral("BackgroundPicture"));
    rec.Centered = t->fieldBool(QStringLiteral("Centered"));
    rec.PicturesDirectory = t->fieldText(QStringLiteral("PicturesDirectory"));
    rec.ReportTitle = t->fieldText(QStringLiteral("ReportTitle"));
    rec.DefaultCollection = t->fieldText(QStringLiteral("DefaultCollection"));
    rec.AutoClear = t->fieldBool(QStringLiteral("AutoClear"));
    rec.HTabs = t->fieldBool(QStringLiteral("HTabs"));
    t.giveBack();
    // OptionValues is read after the Options columns, on top of the same record.
    OptionValues::read(database(), rec);
    // After this, SysConfigRec never holds an empty pictures folder.
    if (rec.PicturesDirectory.isEmpty())
        rec.PicturesDirectory = defaultPicturesDirectory();
    // The record is built locally and assigned at the end, so an exception above leaves
    // SysConfigRec unchanged.
    SysConfigRec = rec;
}

void TDataModule1::LoadFieldLayout(const QString &collectionName)
{
    BorrowedQuery borrowed(*FieldSetupQuery);
    Query &q = *borrowed;
    // Two passes: fields up to 20, then fields from 21, each ordered by position. counter restarts
    // at 0 in each pass, so the first field of the second pass also gets TabOrder 0.
    for (const QString &condition : {QStringLiteral("Where Collection = :CollectionName and DataFieldNumber < 21"),
                                     QStringLiteral("Where Collection = :CollectionName and DataFieldNumber > 20")}) {
        q.setSql({QStringLiteral("Select * From FieldSetup"), condition,
                  QStringLiteral("Order By TopPosition, LeftPosition")});
        q.prepare();
        q.setParamText(QStringLiteral("CollectionName"), collectionName);
        q.open();
        int counter = 0;
        while (!q.eof()) {
            const qint64 n = q.fieldInt(QStringLiteral("DataFieldNumber"));
            // Checked before indexing FieldLayout, which a bad number would overrun.
            if (!FieldCatalogue::isField(int(n)))
                throw StoreError(QStringLiteral("The field setup of %1 has a row for field number %2, which is not "
                                                "between 0 and 45.")
                                     .arg(collectionName)
                                     .arg(n));
            FieldLayoutEntry &entry = FieldLayout[size_t(n)];
            entry.Label = VisibleText::left(q.fieldText(QStringLiteral("DataFieldLabel")), MaxLabelLength);
            entry.LeftPosition = int(q.fieldInt(QStringLiteral("LeftPosition")));
            entry.TopPosition = int(q.fieldInt(QStringLiteral("TopPosition")));
            entry.TabOrder = counter++;
            entry.IsVisible = q.fieldBool(QStringLiteral("IsVisible"));
            q.next();
        }
        q.close();
    }
}

void TDataModule1::CreateTableTable()
{
    // Closed before its table is dropped and recreated.
    TableTable->close();
    createTable(Schema::tableTable());
}

void TDataModule1::RegisterItemTable(const QString &alias)
{
    BorrowedTable t(*TableTable);
    t->open();
    t->insert();
    t->setFieldText(QStringLiteral("TableName"), QStringLiteral("Collection.DB"));
    t->setFieldText(QStringLiteral("TableAlias"), alias);
    t->post();
}

void TDataModule1::CreateFieldTable()
{
    FieldTable->close();
    createTable(Schema::fieldTable());
}

void TDataModule1::FillDataDictionary()
{
    struct Row
    {
        QString field, alias;
        bool selectable, searchable, sortable;
        QString type;
    };
    QList<Row> rows;
    const QString text = QStringLiteral("dtString");
    rows.append({QStringLiteral("ID"), QStringLiteral("ID"), false, false, false, QStringLiteral("dtAutoinc")});
    // Name's alias comes from FieldLayout, so the layout must already be loaded for the labels to
    // be right.
    rows.append({QStringLiteral("Name"), FieldLayout[0].Label, true, true, true, text});
    rows.append({QStringLiteral("Collection"), QStringLiteral("Collection Name"), true, true, true, text});
    for (int n = 1; n < FieldCatalogue::FieldCount; ++n) {
        QString type = text;
        if (FieldCatalogue::entryKind(n) == FieldCatalogue::EntryKind::Money)
            type = QStringLiteral("dtCurrency");
        else if (FieldCatalogue::entryKind(n) == FieldCatalogue::EntryKind::CheckBox)
            type = QStringLiteral("dtBoolean");
        rows.append({FieldCatalogue::column(n), FieldLayout[size_t(n)].Label, true, true, true, type});
    }
    // The six image columns are selectable and searchable but not sortable.
    for (int i = 1; i <= 6; ++i)
        rows.append({QStringLiteral("Image%1").arg(i), QStringLiteral("Image%1").arg(i), true, true, false, text});
    rows.append({QStringLiteral("Notes"), QStringLiteral("Notes"), true, false, false, QStringLiteral("dtMemo")});

    auto flag = [](bool b) { return b ? QStringLiteral("T") : QStringLiteral("F"); };
    // One transaction covers every insert, so the dictionary is written whole or not at all and is
    // committed once rather than once per row.
    ScopedTransaction transaction(database());
    BorrowedTable t(*FieldTable);
    t->open();
    for (const Row &r : rows)
        t->insertRecord({QStringLiteral("Collection.DB"), r.field, r.alias, flag(r.selectable), flag(r.searchable),
                         flag(r.sortable), r.type, flag(false), flag(false)});
    t.giveBack();
    transaction.commit();
}
