// SPDX-License-Identifier: GPL-3.0-or-later
#include "collections/CollectionCreator.h"

#include "common/TextHelpers.h"
#include "store/BorrowedQuery.h"
#include "store/BorrowedTable.h"
#include "store/FieldCatalogue.h"
#include "store/ScopedTransaction.h"
#include "store/StoreError.h"
#include "store/TDataModule1.h"
#include "store/VisibleText.h"

#include <array>
#include <optional>

namespace {

// Counted by VisibleText::length on the name after apostrophes are stripped, so 31 visible
// characters are refused.
constexpr int MaxNameLength = 30;

// One FieldSetup row; its members are in the order writeCollection inserts them, after the empty
// first column and the collection name.
struct FieldSetupRec
{
    int DataFieldNumber = 0;
    QString DataFieldLabel;
    QVariant LeftPosition;
    QVariant TopPosition;
    bool IsVisible = true;
};

using Setup = std::array<FieldSetupRec, FieldCatalogue::FieldCount>;

// Row n holds data field number n with the catalogue's default label and place, and is visible.
Setup defaultSetup()
{
    Setup setup;
    for (int n = 0; n < FieldCatalogue::FieldCount; ++n)
        setup[size_t(n)] = {n, FieldCatalogue::defaultLabel(n), FieldCatalogue::defaultLeft(n),
                            FieldCatalogue::defaultTop(n), true};
    return setup;
}

// The source's rows by data field number. Fields the source lacks keep the default row, so the
// new collection always has all 46. Gives an error text when the source cannot serve as a template.
std::optional<Setup> copiedSetup(TDataModule1 &dm, const QString &source, QString *error)
{
    Setup setup = defaultSetup();
    // Marks the field numbers already read, so that a number appearing twice is refused.
    std::array<bool, FieldCatalogue::FieldCount> seen{};
    int rows = 0;
    BorrowedQuery q(*dm.FieldSetupQuery);
    q->setSql({QStringLiteral("Select * from FieldSetup"), QStringLiteral("Where Collection = :BasedOnCollection")});
    q->prepare();
    q->setParamText(QStringLiteral("BasedOnCollection"), source);
    q->open();
    for (; !q->eof(); q->next()) {
        // Counted before the row is read, so a source with one row more than FieldCount fails
        // here.
        if (++rows > FieldCatalogue::FieldCount) {
            *error = QStringLiteral("The collection %1 has more than %2 field setup rows, so its setup cannot be "
                                    "copied. Nothing was created.")
                         .arg(source)
                         .arg(FieldCatalogue::FieldCount);
            return std::nullopt;
        }
        const qint64 n = q->fieldInt(QStringLiteral("DataFieldNumber"));
        // The range check comes first, so seen is never indexed out of bounds; for field 50 the
        // message says numbers run from 0 to 45.
        if (!FieldCatalogue::isField(int(n)) || seen[size_t(n)]) {
            *error = QStringLiteral("The collection %1 has a field setup row for field number %2 that cannot be "
                                    "copied (%3). Nothing was created.")
                         .arg(source)
                         .arg(n)
                         .arg(FieldCatalogue::isField(int(n)) ? QStringLiteral("it appears twice")
                                                              : QStringLiteral("numbers run from 0 to 45"));
            return std::nullopt;
        }
        seen[size_t(n)] = true;
        // Stored at index n, so the order of the source's rows does not matter.
        setup[size_t(n)] = {int(n), q->fieldText(QStringLiteral("DataFieldLabel")),
                            q->fieldValue(QStringLiteral("LeftPosition")), q->fieldValue(QStringLiteral("TopPosition")),
                            q->fieldBool(QStringLiteral("IsVisible"))};
    }
    q.giveBack();
    // A source with no rows, such as a name that does not exist, is refused instead of silently
    // getting the default setup.
    if (rows == 0) {
        *error = QStringLiteral("The collection %1 has no field setup to copy. Nothing was created.").arg(source);
        return std::nullopt;
    }
    return setup;
}

// The spelling of an existing collection of that name in any letter case (accented letters
// included), if there is one.
std::optional<QString> existingName(TDataModule1 &dm, const QString &name)
{
    // A full scan comparing with Qt::CaseInsensitive; it stops at the first match.
    BorrowedTable types(*dm.CollTypesTable);
    std::optional<QString> found;
    types->open();
    for (types->first(); !types->eof() && !found; types->next()) {
        const QString existing = types->fieldText(QStringLiteral("CollectionName"));
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            found = existing;
    }
    return found;
}

void writeCollection(TDataModule1 &dm, const QString &name, const Setup &setup)
{
    ScopedTransaction transaction(dm.database());
    // Field setup rows left under this name without a collection row would double the new ones.
    {
        BorrowedQuery q(*dm.FieldSetupQuery);
        q->setSql({QStringLiteral("Delete From FieldSetup Where Collection = :CollName")});
        q->prepare();
        q->setParamText(QStringLiteral("CollName"), name);
        q->execSql();
    }
    {
        BorrowedTable fieldSetup(*dm.FieldSetupTable);
        fieldSetup->open();
        // The first column is passed as an empty QVariant, followed by the name and the record's
        // five members.
        for (const FieldSetupRec &r : setup)
            fieldSetup->insertRecord(
                {QVariant(), name, r.DataFieldNumber, r.DataFieldLabel, r.LeftPosition, r.TopPosition, r.IsVisible});
    }
    {
        BorrowedTable types(*dm.CollTypesTable);
        types->open();
        types->insertRecord({name});
    }
    transaction.commit();
}

} // namespace

// The steps are: clean the name, check it, check in the transaction that it is free, build the
// setup, then write it; any refusal returns with ok false.
CreateResult CollectionCreator::create(TDataModule1 &dm, const QString &name, const QString &basedOn)
{
    CreateResult result;
    // Apostrophes are removed before any check, so "'''" becomes empty and is refused at the next
    // step with a message naming the original text.
    result.name = StripSingleQuotes(name);
    if (name.isEmpty()) {
        result.error = QStringLiteral("You must enter a Collection name!");
        return result;
    }
    if (result.name.trimmed().isEmpty()) {
        result.error = QStringLiteral("The Collection name \"%1\" holds nothing but apostrophes and blanks, and "
                                      "apostrophes are removed from names. Enter a name with letters or digits.")
                           .arg(name);
        return result;
    }
    if (const int length = VisibleText::length(result.name); length > MaxNameLength) {
        result.error = QStringLiteral("A Collection name can have at most %1 characters; \"%2\" has %3.")
                           .arg(MaxNameLength)
                           .arg(result.name)
                           .arg(length);
        return result;
    }

    try {
        // The name is checked in the transaction that writes, so no other program can take it in between.
        ScopedTransaction transaction(dm.database());
        // If "Coins" exists and "coins" is asked for, the second message names the stored spelling
        // "Coins" and explains that letter case is ignored.
        if (const std::optional<QString> existing = existingName(dm, result.name)) {
            result.error =
                *existing == result.name
                    ? QStringLiteral("A Collection named %1 already exists. Choose another name.").arg(*existing)
                    : QStringLiteral("A Collection named %1 already exists (names are compared without "
                                     "regard to letter case). Choose another name.")
                          .arg(*existing);
            return result;
        }
        Setup setup;
        // An empty basedOn takes the catalogue's defaults; otherwise the source's rows must pass
        // every check of copiedSetup, or its error text is returned.
        if (basedOn.isEmpty()) {
            setup = defaultSetup();
        } else {
            QString error;
            const std::optional<Setup> copied = copiedSetup(dm, basedOn, &error);
            if (!copied) {
                result.error = error;
                return result;
            }
            setup = *copied;
        }
        writeCollection(dm, result.name, setup);
        transaction.commit();
    } catch (const StoreError &e) {
        result.error = QStringLiteral("The Collection %1 could not be created; nothing was written.\n\n%2")
                           .arg(result.name, e.text());
        return result;
    }
    // Reached only after the commit, so ok is true only when the collection was written.
    result.ok = true;
    return result;
}
