// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/Query.h"
#include "store/Table.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>

// Owns the database and every shared table and statement object for the whole run.
// Windows borrow these objects for one operation and reset them afterwards.
class TDataModule1
{
public:
    static constexpr int SchemaVersion = 1;
    // The page size of a database made new.
    static constexpr int NewPageSize = 16384;

    // The database lives in dataDirectory as "Curiodex.db"; nothing is opened yet.
    explicit TDataModule1(const QString &dataDirectory = defaultDataDirectory());
    ~TDataModule1();
    TDataModule1(const TDataModule1 &) = delete;
    TDataModule1 &operator=(const TDataModule1 &) = delete;

    // The user's data folder for the program.
    static QString defaultDataDirectory();
    QString dataDirectory() const { return m_directory; }
    QString databasePath() const;

    // Opens (creating on first use) the database with its core tables and brings an older
    // database up to date. On failure gives a text for the user and leaves every file as it was.
    bool open(QString *error);
    bool isOpen() const;
    // After the data was replaced within the open connection (a restore): brings it up to date,
    // creates the tables it lacks and makes every shared table and statement object afresh, so
    // nothing read before is used again. Call it only while no window holds one of those objects.
    // On failure gives a text for the user.
    bool reopen(QString *error);

    // Whether the program's own connection wrote any row since the database was opened (or since
    // markUnchanged). It counts every row the connection inserted, updated or deleted, whichever
    // code wrote it (SQLite's total changes of the connection), and never counts what other
    // programs (curiodex-cli) write. A write that was rolled back still counts.
    bool changedSinceOpen() const;
    // What the database holds that the program did not make (a trigger, a view, a table or an
    // index of its own), named for the user, as found when it was opened; such objects run with
    // the program's statements, so the caller warns of them.
    QStringList foreignObjects() const { return m_foreign; }
    void markUnchanged();

    // Creates the report designer and browse tables that are missing. Gives the texts of the
    // failures to show ("Could not create Folder table", ..., each with the database's reason); the program
    // goes on without them.
    QStringList DataModule1Create();

    // Options row into SysConfigRec. Throws StoreError.
    void LoadOptions();
    // The collection's field setup rows into FieldLayout. Throws StoreError.
    void LoadFieldLayout(const QString &collectionName);

    // Data dictionary for the custom report designer, in this order. Throw StoreError.
    void CreateTableTable();
    void RegisterItemTable(const QString &alias);
    void CreateFieldTable();
    void FillDataDictionary();

    bool tableExists(const QString &name) const;
    // Creates the table empty, replacing any table of that name.
    void createTable(const TableDef &definition);

    QSqlDatabase database() const;

    std::unique_ptr<Table> OptionsTable;
    std::unique_ptr<Table> CollTypesTable;
    std::unique_ptr<Table> CollectionsTable;
    std::unique_ptr<Table> FieldSetupTable;
    std::unique_ptr<Table> ListsTable;
    std::unique_ptr<Table> GridTable;
    std::unique_ptr<Table> FolderTable;
    std::unique_ptr<Table> ItemTable;
    std::unique_ptr<Table> TableTable;
    std::unique_ptr<Table> FieldTable;
    std::unique_ptr<Query> CollectionsQuery;
    std::unique_ptr<Query> FieldSetupQuery;
    std::unique_ptr<Query> ImporterQuery;

    // The default statement of ImporterQuery.
    static QStringList importerStatement();

private:
    bool checkReadable(QString *error);
    void createCoreTables();
    void upgrade(int fromVersion);
    // PRAGMA user_version of the open database. Throws StoreError.
    int storedVersion() const;
    QString newerVersionText() const;
    qint64 totalChanges() const;
    void createObjects();
    void findForeignObjects();

    QString m_directory;
    QString m_connection;
    qint64 m_changesAtOpen = 0;
    QStringList m_foreign;
};

// The data module of the running program (set while one exists).
extern TDataModule1 *DataModule1;
