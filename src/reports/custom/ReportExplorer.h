// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/custom/DataDictionary.h"
#include "reports/custom/ReportStore.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

class ReportPages;
class TDataModule1;

// What the report explorer works on, without its window: the tree of places ("All Folders" with the
// starter folder and the user's folders in it, then the recycle bin), the reports each place shows,
// and the commands on folders and reports, each giving a text for the user when it cannot be done.
// Reports run over the database for the collection the dictionary was built for.
class ReportExplorer
{
public:
    // Places of the tree besides the user's folders (whose ids are the folders' ids, above 0).
    static constexpr qint64 AllFolders = ReportStore::TopLevel;
    static constexpr qint64 StarterFolder = ReportStore::StarterFolderId;
    static constexpr qint64 RecycleBin = -2;

    struct Place
    {
        qint64 id = AllFolders;
        QString name;
        QList<Place> children;
    };

    // What a command works on: a report, or a place of the tree.
    struct Target
    {
        bool report = false;
        qint64 id = AllFolders;
    };

    ReportExplorer(TDataModule1 &dm, DataDictionary dictionary, QString collectionName,
                   ReportStore::StarterProvider starters = {});

    ReportStore &store() { return m_store; }
    TDataModule1 &dataModule() { return m_dm; }
    const DataDictionary &dictionary() const { return m_dictionary; }
    QString collectionName() const { return m_collection; }

    // The two top places: "All Folders" with the starter folder and the user's folders, and
    // "Recycle Bin". False with the store's reason when the folders cannot be read.
    bool tree(QList<Place> *places, QString *error) const;
    // The reports a place shows: a folder's own (none for "All Folders" beyond those kept at the top),
    // the starter reports, or those in the recycle bin.
    QList<StoredReport> reportsIn(qint64 place, QString *error) const;

    static bool isUserFolder(qint64 place) { return place > 0; }
    // Whether the command applies at all (the window disables it otherwise). A command that applies
    // may still be refused by the store, with its reason (starter reports cannot be changed).
    static bool canCreateFolderIn(qint64 place);
    static bool canChange(const Target &target, qint64 place); // rename, delete, move
    static bool canCopy(const Target &target, qint64 place);
    static bool canRun(const Target &target, qint64 place); // preview, print, export
    static bool canRestore(const Target &target, qint64 place);

    // A new folder in the place, named "New Folder" ("New Folder (2)", ... when that is taken).
    std::optional<qint64> createFolder(qint64 place, QString *error);
    bool rename(const Target &target, const QString &name, QString *error);
    // The question asked before deleting, or "" when none is asked (a report goes to the bin).
    QString deleteQuestion(const Target &target) const;
    bool remove(const Target &target, QString *error);
    bool move(const Target &target, qint64 folder, QString *error);
    std::optional<qint64> copy(qint64 reportId, qint64 folder, QString *error);
    bool restore(qint64 reportId, QString *error);
    // The question asked before emptying the bin, or "" when it is empty.
    QString emptyBinQuestion() const;
    bool emptyBin(QString *error);

    // The folders the target can be moved or copied into, each with its path ("All Folders" for the
    // top): never the starter folder, nor a folder into itself or its own folders.
    QList<std::pair<qint64, QString>> destinations(const Target &target) const;

    // The report's pages over the database, or null with a text for the user.
    std::unique_ptr<ReportPages> pages(qint64 reportId, QString *error) const;
    QString databasePath() const;

    // How the list shows a size ("1 KB": whole kilobytes, rounded up) and a time (local, short).
    static QString sizeText(qint64 bytes);
    static QString timeText(const QDateTime &time);
    static QString placeName(qint64 place); // the names of the fixed places

private:
    TDataModule1 &m_dm;
    DataDictionary m_dictionary;
    QString m_collection;
    ReportStore m_store;
};
