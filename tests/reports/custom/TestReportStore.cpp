// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TestDatabase.h"
#include "reports/custom/ReportStore.h"

#include <QSqlQuery>
#include <QTest>

// Custom reports kept in folders: the folder tree, saving and reading layouts, the recycle bin and
// the read-only starter reports.
class TestReportStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function, so every test starts from a new database, a store whose
    // clock always returns one fixed instant, and the three nested folders A, A/B and A/B/C.
    void init();
    // The store was built from m_db->dm(), so it is destroyed first and never outlives the
    // database it was given.
    void cleanup();

    void folderTree();
    void folderNames_data();
    void folderNames();
    void moveRefused_data();
    void moveRefused();
    void saveAndLoad();
    void reportRefusals_data();
    void reportRefusals();
    void copyNames();
    void recycleBin();
    void deletedFolder();
    void starterReadOnly_data();
    void starterReadOnly();
    void findAndList();

private:
    // Creates a folder under parent, or at the top by default. On refusal it prints the store's
    // message and returns 0, which no created folder had in these tests, so a caller can check the
    // id.
    qint64 folder(const QString &name, qint64 parent = ReportStore::TopLevel);
    // Saves a fresh layout with this name as a new report in folderId. It returns the new id, or 0
    // after printing the store's message.
    qint64 saved(const QString &name, qint64 folderId);
    // Gives one "folder path, tab, report name" line per report from allReports, in the store's
    // order. Reports at the top level have an empty path, as in "\tDear".
    QStringList listing();
    // Counts the rows of a table directly in SQL. A failed query or a missing result gives -1,
    // which no expected count matches.
    int rows(const QString &table);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ReportStore> m_store;
    qint64 m_a = 0, m_b = 0, m_c = 0; // A, A/B, A/B/C
};

namespace {
// Sets both the report name and the definition title to name; the title is what load() later shows
// came through a save, copy or rename.
ReportLayout layoutNamed(const QString &name)
{
    ReportLayout layout;
    layout.name = name;
    layout.definition.title = name;
    return layout;
}

// Handed to the store as a callable rather than a list. Its one report "Item List" appears under
// "Starter Reports" at the head of each expected listing.
QList<ReportLayout> oneStarter()
{
    return {layoutNamed(QStringLiteral("Item List"))};
}
} // namespace

void TestReportStore::init()
{
    m_db = std::make_unique<TestDatabase>();
    // An empty string from DataModule1Create means the tables were created without an error
    // message.
    QVERIFY(m_db->dm().DataModule1Create().isEmpty());
    m_store = std::make_unique<ReportStore>(m_db->dm(), oneStarter);
    // The fixed clock makes the stored Modified text and the recycle bin's deleted time exact
    // values that the tests can compare.
    m_store->setClock([] { return QDateTime(QDate(2026, 5, 1), QTime(10, 0), Qt::UTC); });
    m_a = folder(QStringLiteral("A"));
    m_b = folder(QStringLiteral("B"), m_a);
    m_c = folder(QStringLiteral("C"), m_b);
}

void TestReportStore::cleanup()
{
    m_store.reset();
    m_db.reset();
}

// Any creation error is only printed here, so a broken setup shows up as a 0 id and a later failed
// check.
qint64 TestReportStore::folder(const QString &name, qint64 parent)
{
    QString error;
    const std::optional<qint64> id = m_store->createFolder(parent, name, &error);
    if (!id)
        qWarning("%s", qPrintable(error));
    return id.value_or(0);
}

qint64 TestReportStore::saved(const QString &name, qint64 folderId)
{
    QString error;
    const std::optional<qint64> id = m_store->save(folderId, layoutNamed(name), &error);
    if (!id)
        qWarning("%s", qPrintable(error));
    return id.value_or(0);
}

QStringList TestReportStore::listing()
{
    QStringList lines;
    QString error;
    for (const ReportListing &l : m_store->allReports(&error))
        lines.append(l.folderPath + u'\t' + l.report.name);
    return lines;
}

int TestReportStore::rows(const QString &table)
{
    QSqlQuery q(m_db->dm().database());
    // The table name is joined into the SQL as given. The `&&` makes q.next() run only after a
    // successful exec.
    return q.exec(QStringLiteral("SELECT count(*) FROM ") + table) && q.next() ? q.value(0).toInt() : -1;
}

void TestReportStore::folderTree()
{
    QString error;
    // The padded name is stored trimmed, and the tree below shows "Coins" without the spaces.
    QVERIFY(m_store->renameFolder(m_c, QStringLiteral("  Coins  "), &error));
    // C moves from A/B to directly under A. This leaves A with two children and B with none.
    QVERIFY(m_store->moveFolder(m_c, m_a, &error));
    const QList<ReportFolderNode> tree = m_store->folderTree(&error);
    // The starter folder comes first as a node of its own, even though FolderTable does not hold
    // it (see the row counts in folderNames).
    QCOMPARE(tree.size(), 2);
    QCOMPARE(tree.at(0).folder.name, QStringLiteral("Starter Reports"));
    QVERIFY(tree.at(0).folder.starter);
    QCOMPARE(tree.at(1).folder.name, QStringLiteral("A"));
    QCOMPARE(tree.at(1).children.size(), 2);
    QCOMPARE(tree.at(1).children.at(0).folder.name, QStringLiteral("B"));
    QCOMPARE(tree.at(1).children.at(1).folder.name, QStringLiteral("Coins"));
    QVERIFY(tree.at(1).children.at(0).children.isEmpty());
}

void TestReportStore::folderNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // "" when accepted

    QTest::newRow("plain") << "Prices"
                           << "";
    // There are 59 x's plus "e" and a combining accent: 61 UTF-16 units but 60 characters as a
    // reader sees them. It is accepted, so the limit counts what is read, not code units.
    QTest::newRow("60 characters as read") << QString(59, u'x') + QString::fromUtf8("e\u0301") << "";
    QTest::newRow("61 characters") << QString(61, u'x') << "The name of a folder can have at most 60 characters.";
    // Spaces alone trim to nothing and count as no name.
    QTest::newRow("empty") << "   "
                           << "A folder needs a name.";
    QTest::newRow("slash") << "a/b"
                           << "The name of a folder cannot hold a slash (/).";
    // B already sits in A. "b" clashes with it regardless of case, and the message quotes the name
    // as it was asked for.
    QTest::newRow("sibling, case aside") << "b"
                                         << "There is a folder named \"b\" there already.";
}

void TestReportStore::folderNames()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    // Other is a second folder in A, used to check that renaming refuses the same names that
    // creation refuses.
    const qint64 other = folder(QStringLiteral("Other"), m_a);
    QString error;
    const std::optional<qint64> id = m_store->createFolder(m_a, name, &error);
    QCOMPARE(bool(id), message.isEmpty());
    QCOMPARE(error, message);
    // A, B, C and Other make 4 rows, and one accepted folder makes 5. The starter folder is not a
    // row.
    QCOMPARE(rows(QStringLiteral("FolderTable")), message.isEmpty() ? 5 : 4);
    if (!message.isEmpty()) {
        // For a refused name, renaming Other fails with the identical message and leaves its name
        // as it was.
        QVERIFY(!m_store->renameFolder(other, name, &error));
        QCOMPARE(error, message);
        QCOMPARE(m_store->folder(other)->name, QStringLiteral("Other"));
    }
}

void TestReportStore::moveRefused_data()
{
    QTest::addColumn<int>("into"); // 0: itself, 1: its child, 2: its grandchild, 3: a starter folder, 4: missing
    QTest::addColumn<QString>("message");

    // Moving A below itself, its child B or its grandchild C all give this one message. This shows
    // the check follows the whole chain of descendants, not just direct children.
    const QString own = QStringLiteral("The folder \"A\" cannot be moved into itself or into one of its own folders.");
    QTest::newRow("itself") << 0 << own;
    QTest::newRow("its child") << 1 << own;
    QTest::newRow("its grandchild") << 2 << own;
    // Only the start of the message is fixed here, because moveRefused compares with startsWith.
    QTest::newRow("starter folder") << 3 << "The starter reports are built into Curiodex";
    // 999 is an id that no folder here has.
    QTest::newRow("missing folder") << 4 << "The folder to move it into no longer exists.";
}

void TestReportStore::moveRefused()
{
    QFETCH(int, into);
    QFETCH(QString, message);
    // The into column indexes this array: 0 to 2 are A and its descendants, 3 is the starter
    // folder and 4 is a missing id.
    const qint64 targets[] = {m_a, m_b, m_c, ReportStore::StarterFolderId, 999};
    QString error;
    QVERIFY(!m_store->moveFolder(m_a, targets[into], &error));
    QVERIFY2(error.startsWith(message), qPrintable(error));
    // After a refusal the tree is unchanged: A is still at the top and B is still inside A.
    QCOMPARE(m_store->folder(m_a)->parentId, ReportStore::TopLevel);
    QCOMPARE(m_store->folder(m_b)->parentId, m_a);
}

void TestReportStore::saveAndLoad()
{
    const qint64 id = saved(QStringLiteral("Prices"), m_b);
    QVERIFY(id > 0);
    QSqlQuery q(m_db->dm().database());
    // The row is read back with SQL to check the stored form, not just what load() returns.
    QVERIFY(q.exec(QStringLiteral("SELECT FolderID, Name, Size, ItemType, Modified, Deleted, length(Template), "
                                  "typeof(Template) FROM ItemTable")) &&
            q.next());
    QCOMPARE(q.value(0).toLongLong(), m_b);
    QCOMPARE(q.value(1).toString(), QStringLiteral("Prices"));
    // Size holds the byte length of the serialized layout.
    QCOMPARE(q.value(2).toLongLong(), qint64(layoutNamed(QStringLiteral("Prices")).toBytes().size()));
    QCOMPARE(q.value(3).toInt(), ReportStore::ReportItemType);
    // Modified is stored as ISO text with milliseconds and a Z suffix, taken from the fixed clock.
    QCOMPARE(q.value(4).toString(), QStringLiteral("2026-05-01T10:00:00.000Z"));
    // A NULL Deleted marks a report that is not in the recycle bin.
    QVERIFY(q.value(5).isNull());
    // Template holds exactly Size bytes and is stored as a blob, not as text.
    QCOMPARE(q.value(6).toLongLong(), q.value(2).toLongLong());
    QCOMPARE(q.value(7).toString(), QStringLiteral("blob"));
    // Releases the open SELECT result before the store runs its own statements on the same
    // connection.
    q.finish();

    QString error;
    ReportLayout layout = layoutNamed(QStringLiteral("Prices, renamed"));
    layout.definition.title = QStringLiteral("New title");
    // Passing the id as the fourth argument overwrites that report instead of adding one, and the
    // same id comes back. With value_or(-1), a refusal cannot equal the id.
    QCOMPARE(m_store->save(m_b, layout, &error, id).value_or(-1), id);
    // The rename changes only the name. The load shows "Dear" together with the title from the
    // earlier save.
    QVERIFY(m_store->renameReport(id, QStringLiteral("Dear"), &error));
    ReportLayout read;
    QVERIFY2(m_store->load(id, &read, &error), qPrintable(error));
    QCOMPARE(read.name, QStringLiteral("Dear"));
    QCOMPARE(read.definition.title, QStringLiteral("New title"));
    // TopLevel takes the report out of every folder, so its listing line has an empty path.
    QVERIFY(m_store->moveReport(id, ReportStore::TopLevel, &error));
    QCOMPARE(listing(), (QStringList{"Starter Reports\tItem List", "\tDear"}));
}

void TestReportStore::reportRefusals_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");

    // For save and rename, the message quotes the name as asked ("prices"). For move it quotes the
    // moving report's own name ("Prices").
    QTest::newRow("save under a taken name") << "save"
                                             << "There is a report named \"prices\" in this folder already.";
    QTest::newRow("rename to a taken name") << "rename"
                                            << "There is a report named \"prices\" in this folder already.";
    QTest::newRow("move onto a taken name") << "move"
                                            << "There is a report named \"Prices\" in that folder already.";
    QTest::newRow("damaged layout") << "load"
                                    << "The report \"Prices\" cannot be opened. The report layout is damaged";
}

void TestReportStore::reportRefusals()
{
    QFETCH(QString, action);
    QFETCH(QString, message);
    // There are two reports in A and a "Prices" in A/B, so moving the latter into A finds its name
    // taken.
    const qint64 first = saved(QStringLiteral("Prices"), m_a);
    const qint64 second = saved(QStringLiteral("Values"), m_a);
    const qint64 elsewhere = saved(QStringLiteral("Prices"), m_b);
    QString error;
    if (action == u"save") {
        // A new report named "prices" clashes with "Prices" regardless of case.
        QVERIFY(!m_store->save(m_a, layoutNamed(QStringLiteral("prices")), &error));
    } else if (action == u"rename") {
        QVERIFY(!m_store->renameReport(second, QStringLiteral("prices"), &error));
    } else if (action == u"move") {
        QVERIFY(!m_store->moveReport(elsewhere, m_a, &error));
    } else {
        QSqlQuery damage(m_db->dm().database());
        // Replaces the stored layout bytes with a blob that load() cannot read as a layout.
        QVERIFY(damage.exec(QStringLiteral("UPDATE ItemTable SET Template = X'7B7B' WHERE ItemID = %1").arg(first)));
        ReportLayout layout = layoutNamed(QStringLiteral("kept"));
        // A failed load leaves the caller's layout exactly as it was passed in.
        QVERIFY(!m_store->load(first, &layout, &error));
        QCOMPARE(layout.name, QStringLiteral("kept"));
    }
    QVERIFY2(error.startsWith(message), qPrintable(error));
    // Each refusal, the damaged load included, leaves the listing as it was built above.
    QCOMPARE(listing(), (QStringList{"Starter Reports\tItem List", "A\tPrices", "A\tValues", "A/B\tPrices"}));
}

void TestReportStore::copyNames()
{
    const qint64 id = saved(QStringLiteral("Prices"), m_a);
    QString error;
    // A copy into the same folder takes the next free numbered name, here "Prices (2)", as the
    // load below shows.
    const std::optional<qint64> copy = m_store->copyReport(id, m_a, &error);
    QVERIFY2(copy, qPrintable(error));
    // Copying "Prices (2)" gives "Prices (3)", not "Prices (2) (2)", per the listing.
    QVERIFY(m_store->copyReport(*copy, m_a, &error));
    // A/B has no "Prices", so the copy there keeps the plain name.
    QVERIFY(m_store->copyReport(id, m_b, &error));
    const qint64 longId = saved(QString(60, u'L'), m_a);
    // The suffix " (2)" is 4 characters, so the 60-character name is cut to 56 to stay within the
    // limit: 56 + 4 = 60.
    QVERIFY(m_store->copyReport(longId, m_a, &error));
    ReportLayout read;
    QVERIFY(m_store->load(*copy, &read, &error));
    QCOMPARE(read.name, QStringLiteral("Prices (2)"));
    QCOMPARE(listing(),
             (QStringList{"Starter Reports\tItem List", "A\t" + QString(56, u'L') + " (2)", "A\t" + QString(60, u'L'),
                          "A\tPrices", "A\tPrices (2)", "A\tPrices (3)", "A/B\tPrices"}));
}

void TestReportStore::recycleBin()
{
    const qint64 id = saved(QStringLiteral("Prices"), m_b);
    QString error;
    // Deleting moves the report to the recycle bin rather than removing its row.
    QVERIFY(m_store->deleteReport(id, &error));
    // reports() of a folder leaves out reports that are in the bin.
    QVERIFY(m_store->reports(m_b, &error).isEmpty());
    const QList<StoredReport> bin = m_store->recycleBin(&error);
    QCOMPARE(bin.size(), 1);
    QCOMPARE(bin.front().deleted, QDateTime(QDate(2026, 5, 1), QTime(10, 0), Qt::UTC));
    // A report already in the bin cannot be deleted again.
    QVERIFY(!m_store->deleteReport(id, &error));
    saved(QStringLiteral("Prices"), m_b); // takes the name meanwhile
    // The restore succeeds although "Prices" is taken. save() refuses taken names, so the new
    // report kept "Prices" and the restored one became "Prices (2)".
    QVERIFY2(m_store->restoreReport(id, &error), qPrintable(error));
    QCOMPARE(listing(), (QStringList{"Starter Reports\tItem List", "A/B\tPrices", "A/B\tPrices (2)"}));
    QVERIFY(m_store->recycleBin(&error).isEmpty());

    QVERIFY(m_store->deleteReport(id, &error));
    // Emptying the bin removes the deleted rows. The single row left is the report saved
    // meanwhile, and starter reports have no rows here.
    QVERIFY(m_store->emptyRecycleBin(&error));
    QCOMPARE(rows(QStringLiteral("ItemTable")), 1);
    // A report removed from the bin can no longer be restored.
    QVERIFY(!m_store->restoreReport(id, &error));
}

void TestReportStore::deletedFolder()
{
    const qint64 inB = saved(QStringLiteral("In B"), m_b);
    saved(QStringLiteral("In C"), m_c);
    saved(QStringLiteral("In A"), m_a);
    QString error;
    // Deleting B also removes C and sends the reports of both to the bin, while A and its report
    // stay.
    QVERIFY(m_store->deleteFolder(m_b, &error));
    QCOMPARE(listing(), (QStringList{"Starter Reports\tItem List", "A\tIn A"}));
    // Only A remains in FolderTable.
    QCOMPARE(rows(QStringLiteral("FolderTable")), 1);
    // The bin holds "In B" and "In C".
    QCOMPARE(m_store->recycleBin(&error).size(), 2);
    QVERIFY(m_store->restoreReport(inB, &error)); // its folder is gone: back at the top
    QCOMPARE(listing(), (QStringList{"Starter Reports\tItem List", "\tIn B", "A\tIn A"}));
    // A folder that is gone cannot be the parent of a new one.
    QVERIFY(!m_store->createFolder(m_b, QStringLiteral("X"), &error));

    // A folder that is gone is told from folders that cannot be read.
    QVERIFY(!m_store->folder(m_b, &error));
    // No error text means the folder is simply absent.
    QVERIFY(error.isEmpty());
    // Renaming a column that the store reads makes every folder query fail.
    QVERIFY(QSqlQuery(m_db->dm().database()).exec(QStringLiteral("ALTER TABLE FolderTable RENAME COLUMN Name TO Other")));
    QVERIFY(!m_store->folder(m_a, &error));
    // Now the failure comes with a message, unlike the missing folder above.
    QVERIFY(!error.isEmpty());
}

void TestReportStore::starterReadOnly_data()
{
    QTest::addColumn<QString>("action");
    // Each row is one way of changing the starter folder or its report, and every one must be
    // refused.
    QTest::newRow("save into") << "save into";
    QTest::newRow("save over") << "save over";
    QTest::newRow("rename") << "rename";
    QTest::newRow("move") << "move";
    QTest::newRow("move into") << "move into";
    QTest::newRow("delete") << "delete";
    QTest::newRow("copy into") << "copy into";
    QTest::newRow("folder inside") << "folder inside";
}

void TestReportStore::starterReadOnly()
{
    QFETCH(QString, action);
    // The id of the one starter report. A null error pointer is accepted by reports().
    const qint64 starter = m_store->reports(ReportStore::StarterFolderId, nullptr).front().id;
    const qint64 own = saved(QStringLiteral("Own"), m_a);
    const ReportLayout layout = layoutNamed(QStringLiteral("Changed"));
    QString error;
    bool done = true;
    if (action == u"save into")
        done = bool(m_store->save(ReportStore::StarterFolderId, layout, &error));
    else if (action == u"save over")
        done = bool(m_store->save(m_a, layout, &error, starter));
    else if (action == u"rename")
        done = m_store->renameReport(starter, QStringLiteral("Mine"), &error);
    else if (action == u"move")
        done = m_store->moveReport(starter, m_a, &error);
    else if (action == u"move into")
        done = m_store->moveReport(own, ReportStore::StarterFolderId, &error);
    else if (action == u"delete")
        done = m_store->deleteReport(starter, &error);
    else if (action == u"copy into")
        done = bool(m_store->copyReport(own, ReportStore::StarterFolderId, &error));
    else
        done = bool(m_store->createFolder(ReportStore::StarterFolderId, QStringLiteral("X"), &error));
    // Every action is refused with the same opening words, and the listing shows that nothing
    // changed.
    QVERIFY(!done);
    QVERIFY2(error.startsWith(QStringLiteral("The starter reports are built into")), qPrintable(error));
    QCOMPARE(listing(), (QStringList{"Starter Reports\tItem List", "A\tOwn"}));

    // Copying a starter report out into A is allowed, and the copy keeps its definition, title
    // included.
    const std::optional<qint64> copy = m_store->copyReport(starter, m_a, &error);
    QVERIFY2(copy, qPrintable(error));
    ReportLayout read;
    QVERIFY(m_store->load(*copy, &read, &error));
    QCOMPARE(read.definition.title, QStringLiteral("Item List"));
}

void TestReportStore::findAndList()
{
    saved(QStringLiteral("Prices"), m_c);
    saved(QStringLiteral("Prices"), ReportStore::TopLevel);
    const qint64 gone = saved(QStringLiteral("Gone"), m_a);
    QString error;
    // The deleted report stays in the bin, so the lookups below must not find it.
    QVERIFY(m_store->deleteReport(gone, &error));
    QCOMPARE(listing(), (QStringList{"Starter Reports\tItem List", "\tPrices", "A/B/C\tPrices"}));
    // Name lookup ignores case and finds reports in any folder: the one at the top and the one in
    // A/B/C.
    QCOMPARE(m_store->findByName(QStringLiteral("PRICES"), &error).size(), 2);
    // Reports in the recycle bin are not found by name.
    QVERIFY(m_store->findByName(QStringLiteral("Gone"), &error).isEmpty());
    // A path is folder names and then the report name, separated by slashes and compared without
    // regard to case.
    QCOMPARE(m_store->findByPath(QStringLiteral("a/b/c/prices"), &error)->folderId, m_c);
    // A path with no folder part means the top level.
    QCOMPARE(m_store->findByPath(QStringLiteral("Prices"), &error)->folderId, ReportStore::TopLevel);
    // The starter folder is reached by its shown name.
    QVERIFY(m_store->findByPath(QStringLiteral("Starter Reports/Item List"), &error)->starter);
    // "Prices" is in A/B/C, not directly in A, so no report is found. Not finding one leaves the
    // error empty.
    QVERIFY(!m_store->findByPath(QStringLiteral("A/Prices"), &error));
    QVERIFY(error.isEmpty());
}

QTEST_GUILESS_MAIN(TestReportStore)
#include "TestReportStore.moc"
