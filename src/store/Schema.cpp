// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Schema.h"

#include "store/FieldCatalogue.h"

// Walks the columns in definition order and returns the first whose name matches without regard to
// case, so "name" gives 1 for Collection (ID is 0, Name is 1); -1 when no column matches.
int TableDef::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The pointer points into this definition's column list and stays valid only while that list is
// unchanged; the definitions Schema returns are const function-local statics, so theirs last for
// the rest of the program.
const ColumnDef *TableDef::column(const QString &name) const
{
    const int i = columnIndex(name);
    return i < 0 ? nullptr : &columns[i];
}

namespace {

// Turns a column kind into the type written in CREATE TABLE: Memo and DateTime are kept as TEXT,
// Logical and Money as INTEGER, and AutoInc carries the whole primary key clause, so the ID column
// of Collection becomes "ID" INTEGER PRIMARY KEY AUTOINCREMENT.
QString sqlType(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Text:
    case ColumnKind::Memo:
    case ColumnKind::DateTime:
        return QStringLiteral("TEXT");
    case ColumnKind::Integer:
    case ColumnKind::Logical:
    case ColumnKind::Money:
        return QStringLiteral("INTEGER");
    case ColumnKind::AutoInc:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case ColumnKind::Blob:
        return QStringLiteral("BLOB");
    }
    // Reached only for a value outside the enumeration, which is then declared as text.
    return QStringLiteral("TEXT");
}

// Case-sensitive text; a size of 0 leaves the length unlimited.
ColumnDef text(const char *name, int size = 0)
{
    return {QString::fromLatin1(name), ColumnKind::Text, size};
}

ColumnDef noCaseText(const char *name, int size)
{
    return {QString::fromLatin1(name), ColumnKind::Text, size, true};
}

// Any kind, case-sensitive and without a size; a text column made this way has no length limit.
ColumnDef of(const char *name, ColumnKind kind)
{
    return {QString::fromLatin1(name), kind, 0};
}

// Column order is ID, Name, Collection, one column per catalogue field, Image1 to Image6, and
// Notes. Money fields become Money columns, check boxes Logical ones, and every other field
// case-insensitive text limited to the field's maxLength.
TableDef makeCollection()
{
    using namespace FieldCatalogue;
    TableDef t;
    t.name = QStringLiteral("Collection");
    t.fileName = QStringLiteral("Collection.DB");
    t.key = QStringLiteral("ID");
    t.columns.append(of("ID", ColumnKind::AutoInc));
    t.columns.append(noCaseText("Name", 40));
    t.columns.append(noCaseText("Collection", 30));
    // Starts at 1, so catalogue field 0 gets no column from this loop.
    for (int n = 1; n < FieldCount; ++n) {
        const FieldInfo &f = field(n);
        switch (f.kind) {
        case EntryKind::Money:
            t.columns.append(of(f.column, ColumnKind::Money));
            break;
        case EntryKind::CheckBox:
            t.columns.append(of(f.column, ColumnKind::Logical));
            break;
        default:
            t.columns.append(noCaseText(f.column, f.maxLength));
        }
    }
    // Six picture columns, Image1 through Image6, as case-insensitive text without a length limit.
    for (int i = 1; i <= 6; ++i)
        t.columns.append({QStringLiteral("Image%1").arg(i), ColumnKind::Text, 0, true});
    t.columns.append({QStringLiteral("Notes"), ColumnKind::Memo, 0, true});
    t.secondaryOrders = {QStringLiteral("Name"), QStringLiteral("Collection")};
    // Among the tables defined here, only Collection sets this; every other one keeps the false
    // default.
    t.caseInsensitiveFilter = true;
    // Both indexes are non-unique and compare without regard to case; createStatements turns the
    // first into CREATE INDEX "CollectionByName" ON "Collection" ("Collection" COLLATE NOCASE,
    // "Name" COLLATE NOCASE).
    t.indexes = {
        {QStringLiteral("CollectionByName"), {QStringLiteral("Collection"), QStringLiteral("Name")}, false, true},
        {QStringLiteral("ItemName"), {QStringLiteral("Name")}, false, true},
    };
    return t;
}

TableDef makeCollectionType()
{
    TableDef t;
    t.name = QStringLiteral("CollectionType");
    t.fileName = QStringLiteral("CollectionType.DB");
    // No identity column: rows are told apart by SQLite's implicit rowid.
    t.key = QStringLiteral("rowid");
    t.columns = {noCaseText("CollectionName", 30)};
    t.primaryOrder = {QStringLiteral("CollectionName")};
    // Unique and case-insensitive, so the database refuses a second name that differs from one
    // already there only in the case of a to z.
    t.indexes = {{QStringLiteral("CollectionTypeName"), {QStringLiteral("CollectionName")}, true, true}};
    return t;
}

TableDef makeFieldSetup()
{
    TableDef t;
    t.name = QStringLiteral("FieldSetup");
    t.fileName = QStringLiteral("FieldSetup.DB");
    t.key = QStringLiteral("ID");
    t.columns = {of("ID", ColumnKind::AutoInc),
                 noCaseText("Collection", 30),
                 of("DataFieldNumber", ColumnKind::Integer),
                 text("DataFieldLabel", 30),
                 of("LeftPosition", ColumnKind::Integer),
                 of("TopPosition", ColumnKind::Integer),
                 of("IsVisible", ColumnKind::Logical)};
    t.indexes = {{QStringLiteral("FieldSetupCollection"),
                  {QStringLiteral("Collection"), QStringLiteral("DataFieldNumber")},
                  false,
                  true}};
    return t;
}

TableDef makeLists()
{
    TableDef t;
    t.name = QStringLiteral("Lists");
    t.fileName = QStringLiteral("Lists.DB");
    t.key = QStringLiteral("rowid");
    // Values is an SQL keyword; it works as a column name only because createStatements quotes
    // every identifier.
    t.columns = {noCaseText("Collection", 30), of("DataFieldNumber", ColumnKind::Integer), text("Values", 30)};
    t.secondaryOrders = {QStringLiteral("Collection")};
    t.indexes = {{QStringLiteral("ListsCollection"),
                  {QStringLiteral("Collection"), QStringLiteral("DataFieldNumber")},
                  false,
                  true}};
    return t;
}

TableDef makeOptions()
{
    TableDef t;
    t.name = QStringLiteral("Options");
    t.fileName = QStringLiteral("Options.DB");
    t.key = QStringLiteral("rowid");
    t.columns = {text("BackgroundPicture", 192),  of("Centered", ColumnKind::Logical),
                 text("PicturesDirectory"),       text("ReportTitle", 25),
                 text("DefaultCollection", 30),   of("AutoClear", ColumnKind::Logical),
                 of("HTabs", ColumnKind::Logical)};
    return t;
}

TableDef makeGridTable()
{
    TableDef t;
    t.name = QStringLiteral("GridTable");
    t.fileName = QStringLiteral("GridTable.DB");
    t.key = QStringLiteral("rowid");
    t.columns = {text("CollectionName", 30), text("GridData", 50)};
    t.primaryOrder = {QStringLiteral("CollectionName")};
    // Unique but case-sensitive, unlike the CollectionType index: "Books" and "books" may both be
    // stored.
    t.indexes = {{QStringLiteral("GridTableIndex1"), {QStringLiteral("CollectionName")}, true, false}};
    return t;
}

TableDef makeFolderTable()
{
    TableDef t;
    t.name = QStringLiteral("FolderTable");
    t.fileName = QStringLiteral("FolderTable.DB");
    t.key = QStringLiteral("FolderID");
    // No indexes are defined, so createStatements gives only the CREATE TABLE statement for this
    // table.
    t.columns = {of("FolderID", ColumnKind::AutoInc), text("Name", 60), of("ParentID", ColumnKind::Integer)};
    return t;
}

TableDef makeItemTable()
{
    TableDef t;
    t.name = QStringLiteral("ItemTable");
    t.fileName = QStringLiteral("ItemTable.DB");
    t.key = QStringLiteral("ItemID");
    t.columns = {
        of("ItemID", ColumnKind::AutoInc),   of("FolderID", ColumnKind::Integer), text("Name", 60),
        of("Size", ColumnKind::Integer),     of("ItemType", ColumnKind::Integer), of("Modified", ColumnKind::DateTime),
        of("Deleted", ColumnKind::DateTime), of("Template", ColumnKind::Blob)};
    return t;
}

TableDef makeTableTable()
{
    TableDef t;
    t.name = QStringLiteral("TableTable");
    t.fileName = QStringLiteral("TableTable.DB");
    t.key = QStringLiteral("rowid");
    t.columns = {text("TableName", 60), text("TableAlias", 60)};
    t.primaryOrder = {QStringLiteral("TableName")};
    t.indexes = {{QStringLiteral("TableTableIndex1"), {QStringLiteral("TableName")}, true, false}};
    return t;
}

TableDef makeFieldTable()
{
    TableDef t;
    t.name = QStringLiteral("FieldTable");
    t.fileName = QStringLiteral("FieldTable.DB");
    t.key = QStringLiteral("rowid");
    t.columns = {text("TableName", 60), text("FieldName", 60), text("FieldAlias", 60),
                 text("Selectable", 1), text("Searchable", 1), text("Sortable", 1),
                 text("DataType", 60),  text("AutoSearch", 1), text("Mandatory", 1)};
    t.indexes = {
        {QStringLiteral("FieldTableIndex1"), {QStringLiteral("TableName"), QStringLiteral("FieldName")}, true, false}};
    return t;
}

} // namespace

// The first statement is always CREATE TABLE, followed by one CREATE INDEX per index in the order
// of indexes; SchemaCheck pairs index i with statement i + 1. Sizes do not appear in the SQL, only
// names, types and collations.
QStringList TableDef::createStatements() const
{
    QStringList columnsSql;
    for (const ColumnDef &c : columns)
        columnsSql.append(Schema::quoted(c.name) + u' ' + sqlType(c.kind) +
                          (c.noCase ? QStringLiteral(" COLLATE NOCASE") : QString()));
    // For CollectionType this gives CREATE TABLE "CollectionType" ("CollectionName" TEXT COLLATE
    // NOCASE).
    QStringList statements{QStringLiteral("CREATE TABLE %1 (%2)").arg(Schema::quoted(name), columnsSql.join(u", "))};
    for (const IndexDef &index : indexes) {
        QStringList parts;
        for (const QString &c : index.columns)
            parts.append(Schema::quoted(c) + (index.noCase ? QStringLiteral(" COLLATE NOCASE") : QString()));
        statements.append(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                              .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), Schema::quoted(index.name),
                                   Schema::quoted(name), parts.join(u", ")));
    }
    return statements;
}

namespace Schema {

// Each accessor builds its definition on the first call and returns the same object afterwards, so
// the pointers in coreTables and allTables can be compared by address.
#define CURIODEX_TABLE(fn, maker)                                                                                      \
    const TableDef &fn()                                                                                               \
    {                                                                                                                  \
        static const TableDef def = maker();                                                                           \
        return def;                                                                                                    \
    }
CURIODEX_TABLE(collection, makeCollection)
CURIODEX_TABLE(collectionType, makeCollectionType)
CURIODEX_TABLE(fieldSetup, makeFieldSetup)
CURIODEX_TABLE(lists, makeLists)
CURIODEX_TABLE(options, makeOptions)
CURIODEX_TABLE(gridTable, makeGridTable)
CURIODEX_TABLE(folderTable, makeFolderTable)
CURIODEX_TABLE(itemTable, makeItemTable)
CURIODEX_TABLE(tableTable, makeTableTable)
CURIODEX_TABLE(fieldTable, makeFieldTable)
#undef CURIODEX_TABLE

QList<const TableDef *> coreTables()
{
    // Exactly five tables; SchemaCheck marks a table as required when its pointer is in this list.
    return {&collection(), &collectionType(), &fieldSetup(), &lists(), &options()};
}

QList<const TableDef *> allTables()
{
    // The five core tables come first, in the same order as coreTables.
    return {&collection(), &collectionType(), &fieldSetup(), &lists(),      &options(),
            &gridTable(),  &folderTable(),    &itemTable(),  &tableTable(), &fieldTable()};
}

// Strips one trailing ".DB" in any case, then compares names ignoring case, so "collection.db",
// "Collection.DB" and "COLLECTION" all give collection(); nullptr when nothing matches.
const TableDef *find(const QString &name)
{
    QString bare = name;
    if (bare.endsWith(QStringLiteral(".DB"), Qt::CaseInsensitive))
        bare.chop(3);
    for (const TableDef *t : allTables())
        if (t->name.compare(bare, Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

// Wraps the identifier in double quotes and doubles any quote inside it: Options becomes
// "Options", and a"b becomes "a""b".
QString quoted(const QString &identifier)
{
    QString escaped = identifier;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

} // namespace Schema
