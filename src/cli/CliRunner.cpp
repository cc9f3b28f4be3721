// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliRunner.h"
#include "Version.h"

#include "cli/CliImport.h"
#include "cli/CliProgress.h"
#include "cli/CliStopSignals.h"
#include "collections/CollectionCreator.h"
#include "common/AutomaticBackup.h"
#include "common/CollectionNames.h"
#include "common/DatabaseBackup.h"
#include "common/DatabaseCheck.h"
#include "common/DatabaseRestore.h"
#include "common/OutputGuard.h"
#include "exchange/CsvFile.h"
#include "exchange/CsvReader.h"
#include "exchange/EntryCatalogue.h"
#include "exchange/ItemExporter.h"
#include "exchange/LabelMatcher.h"
#include "reports/custom/CustomReportRun.h"
#include "reports/custom/DataDictionary.h"
#include "reports/custom/ReportStore.h"
#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportPaginator.h"
#include "reports/engine/ReportPdfWriter.h"
#include "reports/html/HtmlReportWriter.h"
#include "reports/html/ReportPagesHtml.h"
#include "reports/printed/PrintedReport.h"
#include "statistics/ChartFile.h"
#include "statistics/StatisticsOutput.h"
#include "statistics/StatisticsQuery.h"
#include "store/BorrowedTable.h"
#include "store/FieldLayout.h"
#include "store/Query.h"
#include "store/QueryStop.h"
#include "store/SchemaCheck.h"
#include "store/StoreError.h"
#include "store/SysConfig.h"
#include "store/TDataModule1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>

CliRunner::CliRunner() = default;
CliRunner::~CliRunner() = default;

int CliRunner::run(const QStringList &arguments)
{
    // The parsed arguments are kept for the command methods, which read their operands and options
    // from them.
    m_args = std::make_unique<CliArguments>(arguments);
    // Help and version are checked before ok(), so they answer even when the rest of the line has
    // a mistake.
    if (m_args->wantsHelp()) {
        print(CliArguments::usage());
        return 0;
    }
    if (m_args->wantsVersion()) {
        print(QStringLiteral("curiodex-cli %1\n").arg(QStringLiteral(CURIODEX_VERSION)));
        return 0;
    }
    if (!m_args->ok())
        return fail(m_args->error() + QStringLiteral("\nTry curiodex-cli --help."), Misused);
    // A StoreError thrown while any command runs ends it with the default failure status and its
    // text.
    try {
        const QString command = m_args->command();
        if (command == u"collections")
            return collections();
        if (command == u"create")
            return create();
        if (command == u"export")
            return exportItems();
        if (command == u"report")
            return report();
        if (command == u"reports")
            return reportLayouts();
        if (command == u"html")
            return publishHtml();
        if (command == u"backup")
            return backup();
        if (command == u"restore")
            return restore();
        if (command == u"check")
            return check();
        if (command == u"stats")
            return statistics();
        // Every command not matched above is handled as import.
        return importItems();
    } catch (const StoreError &e) {
        return fail(e.text());
    }
}

QString CliRunner::dataFolder() const
{
    // A --data-dir given with no value yields an empty folder, which openData() and check() refuse
    // as misuse.
    return m_args->has(QStringLiteral("--data-dir")) ? m_args->value(QStringLiteral("--data-dir"))
                                                     : TDataModule1::defaultDataDirectory();
}

bool CliRunner::openData(bool mayCreate)
{
    const QString folder = dataFolder();
    const QString shown = QDir::toNativeSeparators(folder);
    if (folder.isEmpty()) {
        fail(QStringLiteral("--data-dir needs a folder"), Misused);
        return false;
    }
    m_dm = std::make_unique<TDataModule1>(folder);
    // Only create and restore may open a folder that has no database yet. The others refuse and
    // say whether the folder itself is missing or only the database in it.
    if (!mayCreate && !QFileInfo::exists(m_dm->databasePath())) {
        fail(QFileInfo(folder).isDir() ? QStringLiteral("There is no Curiodex database (Curiodex.db) in %1.").arg(shown)
                                       : QStringLiteral("The data folder %1 does not exist.").arg(shown));
        return false;
    }
    QString error;
    if (!m_dm->open(&error)) {
        fail(error);
        return false;
    }
    // Foreign objects in the database bring a warning on standard error but do not stop the
    // command.
    if (const QStringList foreign = m_dm->foreignObjects(); !foreign.isEmpty())
        std::fprintf(stderr, "curiodex-cli: warning: %s\n",
                     SchemaCheck::foreignWarning(m_dm->databasePath(), foreign).toUtf8().constData());
    return true;
}

std::optional<QString> CliRunner::collectionOption()
{
    // An empty string means that no collection was chosen; nullopt means the one named does not
    // exist, and that has already been reported.
    if (!m_args->has(QStringLiteral("--collection")))
        return QString();
    return findCollection(m_args->value(QStringLiteral("--collection")));
}

std::optional<QString> CliRunner::findCollection(const QString &name)
{
    // The table is given back before any failure is reported. The name returned is read from the
    // table, so later steps use the stored spelling rather than the typed one.
    BorrowedTable types(*m_dm->CollTypesTable);
    std::optional<QString> found;
    types->open();
    if (types->locate(QStringLiteral("CollectionName"), name, true))
        found = types->fieldText(QStringLiteral("CollectionName"));
    types.giveBack();
    if (!found)
        fail(QStringLiteral("There is no collection named %1.").arg(name));
    return found;
}

QStringList CliRunner::fieldLabels() const
{
    // The --fields text is read with the CSV reader, so a label can be quoted as in a line of the
    // file.
    CsvReader reader;
    reader.setText(m_args->value(QStringLiteral("--fields")));
    return reader.readRecord();
}

int CliRunner::collections()
{
    if (!openData(false))
        return Failed;
    QString names;
    for (const QString &name : CollectionNames::load(*m_dm))
        names += name + u'\n';
    print(names);
    return 0;
}

int CliRunner::backup()
{
    if (!openData(false))
        return Failed;
    // The backups folder and the number of copies kept are the program's options.
    m_dm->LoadOptions();
    DatabaseBackup backup(*m_dm);
    backup.setFolder(AutomaticBackup::folderFor(*m_dm, SysConfigRec));
    QString error;
    QString path;
    // With no operand, the backup goes to the backups folder, which keeps BackupKeep copies; with
    // one, it goes to that file.
    if (m_args->operands().isEmpty()) {
        path = backup.toFolder(SysConfigRec.BackupKeep, &error);
    } else if (backup.toFile(m_args->operands().at(0), &error)) {
        path = m_args->operands().at(0);
    }
    // Either way an empty path means failure, and the error says why.
    if (path.isEmpty())
        return fail(error);
    print(QDir::toNativeSeparators(path) + u'\n');
    return 0;
}

int CliRunner::restore()
{
    if (!openData(true))
        return Failed;
    QString error;
    QString kept;
    m_dm->LoadOptions();
    DatabaseRestore restore(*m_dm);
    restore.setBackupsFolder(AutomaticBackup::folderFor(*m_dm, SysConfigRec));
    // The data as it was is set aside and its place is reported in `kept`; the backup's own folder
    // and keep count come from the options loaded above.
    if (!restore.restore(m_args->operands().at(0), SysConfigRec.BackupKeep, &error, &kept))
        return fail(error);
    note(QStringLiteral("the data as it was is kept in %1").arg(QDir::toNativeSeparators(kept)));
    return 0;
}

int CliRunner::check()
{
    // Unlike the other commands, the database is not opened: a data module is built only to learn
    // the file's path, and the file is checked directly.
    const QString folder = dataFolder();
    if (folder.isEmpty())
        return fail(QStringLiteral("--data-dir needs a folder"), Misused);
    const QString path = TDataModule1(folder).databasePath();
    if (!QFileInfo::exists(path))
        return fail(
            QStringLiteral("There is no Curiodex database (Curiodex.db) in %1.").arg(QDir::toNativeSeparators(folder)));
    const QStringList problems = DatabaseCheck::checkFile(path);
    if (problems.isEmpty()) {
        print(QStringLiteral("No problems found.\n"));
        return 0;
    }
    print(problems.join(u'\n') + u'\n');
    // Problems found give the failure status, so scripts can test the result as well as read the
    // list.
    return Failed;
}

int CliRunner::fail(const QString &text, int status)
{
    // The text goes to standard error and the status is returned, so callers can write return
    // fail(...).
    std::fprintf(stderr, "curiodex-cli: %s\n", text.toUtf8().constData());
    return status;
}

void CliRunner::note(const QString &text)
{
    std::fprintf(stderr, "curiodex-cli: note: %s\n", text.toUtf8().constData());
}

void CliRunner::print(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    // Flushed at once, so the text is out before anything the command writes to standard error
    // afterwards.
    std::fflush(stdout);
}

int CliRunner::exportItems()
{
    if (!openData(false))
        return Failed;
    // Operand 0 names the collection and operand 1 the output path.
    const std::optional<QString> collection = findCollection(m_args->operands().at(0));
    if (!collection)
        return Failed;
    const QString path = m_args->operands().at(1);
    const EntryCatalogue catalogue = EntryCatalogue::load(*m_dm, *collection, EntryCatalogue::Use::Export);

    QList<ExportColumn> columns;
    if (m_args->has(QStringLiteral("--fields"))) {
        const QStringList labels = fieldLabels();
        // This is the same blank-label rule that the import applies.
        if (labels.isEmpty() || (labels.size() == 1 && labels.front().trimmed().isEmpty()))
            return fail(QStringLiteral("--fields names no field."), Misused);
        QString unknown;
        const std::optional<QList<int>> positions = LabelMatcher(catalogue).positions(labels, &unknown);
        if (!positions)
            return fail(QStringLiteral("The collection %1 has no field labelled \"%2\".").arg(*collection, unknown));
        // The columns keep the order in which --fields names them.
        for (int i = 0; i < labels.size(); ++i)
            columns.append({catalogue.entry(positions->at(i)), positions->at(i)});
    } else {
        columns = ItemExporter::allColumns(catalogue.entries());
    }

    // A path of "-" sends the CSV to standard output.
    const bool toStandardOutput = path == u"-";
    QFile standardOutput;
    if (toStandardOutput) {
        // The C stream is flushed before the QFile writes to the same stdout, so anything buffered
        // earlier stays ahead of the CSV.
        std::fflush(stdout);
        if (!standardOutput.open(stdout, QIODevice::WriteOnly))
            return fail(QStringLiteral("Cannot write to standard output: %1").arg(standardOutput.errorString()));
    }

    CliProgress progress;
    ItemExporter exporter(*m_dm, *collection);
    exporter.setColumns(columns);
    exporter.setProgress([&progress](int rows) {
        if (progress.due())
            progress.show(QStringLiteral("Exporting row %1").arg(rows));
    });
    const ExportResult result = toStandardOutput ? exporter.write(&standardOutput) : exporter.writeFile(path);
    progress.finish();
    if (!result.ok)
        return fail(toStandardOutput ? QStringLiteral("Cannot write to standard output: %1").arg(result.error)
                                     : result.error);
    // The summary is printed only for a file; on standard output it would end up in the exported
    // data.
    if (!toStandardOutput)
        print(QStringLiteral("Exported %1 items of %2 to %3.\n")
                  .arg(result.rowsWritten)
                  .arg(*collection, QDir::toNativeSeparators(path)));
    return 0;
}

int CliRunner::importItems()
{
    int skipFirst = 0;
    int skipLast = 0;
    // Both counts are checked before the database is opened, so a bad count fails with Misused at
    // once.
    if (!m_args->count(QStringLiteral("--skip-first"), &skipFirst) ||
        !m_args->count(QStringLiteral("--skip-last"), &skipLast))
        return fail(m_args->error(), Misused);
    auto choice = CsvReader::EncodingChoice::Automatic;
    if (m_args->has(QStringLiteral("--encoding"))) {
        // The name is trimmed and lower-cased, so " UTF8 " is taken as utf8.
        const QString name = m_args->value(QStringLiteral("--encoding")).trimmed().toLower();
        if (name == u"utf-8" || name == u"utf8")
            choice = CsvReader::EncodingChoice::Utf8;
        else if (name == u"latin-1" || name == u"latin1" || name == u"iso-8859-1")
            choice = CsvReader::EncodingChoice::Latin1;
        else
            return fail(QStringLiteral("--encoding is utf-8 or latin-1, not \"%1\"")
                            .arg(m_args->value(QStringLiteral("--encoding"))),
                        Misused);
    }
    if (!openData(false))
        return Failed;
    const std::optional<QString> collection = findCollection(m_args->operands().at(0));
    if (!collection)
        return Failed;

    const QString path = m_args->operands().at(1);
    const bool fromStandardInput = path == u"-";
    const QString shownPath = fromStandardInput ? QStringLiteral("standard input") : QDir::toNativeSeparators(path);
    CsvReader reader;
    reader.setEncodingChoice(choice);
    CsvFile file;
    QString error;
    // When the reader refused bad byte sequences, the error gets a hint about their cause, and the
    // message says that nothing was written.
    if (!(fromStandardInput ? file.openStandardInput(&reader, &error) : file.open(path, &reader, &error)))
        return fail(reader.refusedBadSequences()
                        ? error + QStringLiteral(" Nothing has been imported; correct those lines, or give "
                                                 "--encoding latin-1 if the whole file is Latin-1 text.")
                        : error);
    // The note is given only when the encoding was detected; an encoding chosen with --encoding
    // needs no telling.
    if (reader.encoding() == CsvReader::Encoding::Latin1 && choice == CsvReader::EncodingChoice::Automatic)
        note(QStringLiteral("%1 is not UTF-8 text; it has been read as Latin-1.").arg(shownPath));

    // `import` keeps a reference to `reader`, which lives until the end of this function.
    CliImport import(*m_dm, *collection, reader, shownPath);
    import.setStrict(m_args->has(QStringLiteral("--strict")));
    // fieldLabels() is read even without --fields; prepare() uses the labels only when hasLabels
    // is true.
    if (!import.prepare(skipFirst, skipLast, m_args->has(QStringLiteral("--fields")), fieldLabels()))
        return fail(import.error());
    const bool imported = import.run();
    // Notes are shown before the success or failure line, even when the import failed.
    for (const QString &text : import.takeNotes())
        note(text);
    if (!imported)
        return fail(import.error());
    print(QStringLiteral("Imported %1 items into %2.\n").arg(import.rowsWritten()).arg(*collection));
    return 0;
}

int CliRunner::create()
{
    // A new data folder may be created, so that the first collection can be made in it.
    if (!openData(true))
        return Failed;
    QString basedOn;
    if (m_args->has(QStringLiteral("--from"))) {
        const std::optional<QString> source = findCollection(m_args->value(QStringLiteral("--from")));
        if (!source)
            return Failed;
        basedOn = *source;
    }
    // An empty basedOn means the new collection is based on none.
    const CreateResult result = CollectionCreator::create(*m_dm, m_args->operands().at(0), basedOn);
    if (!result.ok)
        return fail(result.error);
    print(QStringLiteral("Created the collection %1.\n").arg(result.name));
    return 0;
}

int CliRunner::report()
{
    const QString kindName = m_args->operands().at(0);
    // custom is taken aside before any of the printed-report checks, which do not hold for it.
    if (kindName == u"custom")
        return customReport();
    const std::optional<PrintedReport::Kind> kind = PrintedReport::kindFromName(kindName);
    if (!kind)
        return fail(QStringLiteral("unknown report %1; it is one of: %2, custom")
                        .arg(kindName, PrintedReport::kindNames().join(QStringLiteral(", "))),
                    Misused);
    // These options belong to custom reports, and naming any of them with a printed report is
    // misuse.
    for (const QString &option :
         {QStringLiteral("--layout"), QStringLiteral("--html"), QStringLiteral("--xhtml"), QStringLiteral("--timeout")})
        if (m_args->has(option))
            return fail(QStringLiteral("%1 goes with the custom report only").arg(option), Misused);
    const QString path = m_args->value(QStringLiteral("--pdf"));
    if (path.isEmpty())
        return fail(QStringLiteral("report needs --pdf FILE"), Misused);
    const bool details = *kind == PrintedReport::Kind::ItemDetails;
    const bool hasItem = m_args->has(QStringLiteral("--item"));
    const bool hasCollection = m_args->has(QStringLiteral("--collection"));
    if (hasItem && !details)
        return fail(QStringLiteral("--item goes with the details report only"), Misused);
    if (m_args->has(QStringLiteral("--no-description")) && (!details || hasItem))
        return fail(QStringLiteral("--no-description goes with the details report of a collection only"), Misused);
    if (!PrintedReport::needsCollection(*kind) && hasCollection)
        return fail(QStringLiteral("%1 covers every collection and takes no --collection").arg(kindName), Misused);
    // The details report takes --collection, --item or both. When both are given, the --collection
    // value wins, and the item only has to exist.
    if (PrintedReport::needsCollection(*kind) && !hasCollection && !hasItem)
        return fail(details ? QStringLiteral("details needs --collection NAME or --item ID")
                            : QStringLiteral("%1 needs --collection NAME").arg(kindName),
                    Misused);
    // -1 stands for no item.
    qint64 itemId = -1;
    if (hasItem) {
        bool ok = false;
        itemId = m_args->value(QStringLiteral("--item")).trimmed().toLongLong(&ok);
        // "12 " gives 12, while "-3" and "abc" are refused.
        if (!ok || itemId < 0)
            return fail(
                QStringLiteral("--item needs an item number, not \"%1\"").arg(m_args->value(QStringLiteral("--item"))),
                Misused);
    }
    // The database is opened only after all argument checks, so misuse never touches it.
    if (!openData(false))
        return Failed;

    PrintedReport::Request request;
    request.kind = *kind;
    request.itemId = itemId;
    request.includeDescription = !m_args->has(QStringLiteral("--no-description"));
    if (hasCollection) {
        const std::optional<QString> collection = findCollection(m_args->value(QStringLiteral("--collection")));
        if (!collection)
            return Failed;
        request.collection = *collection;
    }
    if (hasItem) {
        // The shared query is reset once its one field has been read, leaving it free for other
        // users.
        Query &q = *m_dm->CollectionsQuery;
        q.setSql({QStringLiteral("Select Collection From Collection"), QStringLiteral("Where ID = :ID")});
        q.prepare();
        q.setParamInt(QStringLiteral("ID"), itemId);
        q.open();
        const bool found = !q.eof();
        const QString itemCollection = found ? q.fieldText(QStringLiteral("Collection")) : QString();
        q.reset();
        if (!found)
            return fail(QStringLiteral("There is no item with the number %1.").arg(itemId));
        if (!hasCollection)
            request.collection = itemCollection;
    }

    // Checked before any rows are read, so a refused path costs no rendering.
    if (!mayWrite(path))
        return Failed;

    m_dm->LoadOptions();
    request.reportTitle = SysConfigRec.ReportTitle;
    // Labels come from the collection's field layout; reports over every collection get none.
    if (!request.collection.isEmpty()) {
        m_dm->LoadFieldLayout(request.collection);
        for (const FieldLayoutEntry &entry : FieldLayout)
            request.labels.append(entry.Label);
    }

    ReportPaginator paginator(PrintedReport::definition(request), PrintedReport::rows(m_dm->database(), request));
    QString error;
    int pages = 0;
    // The writer counts the pages, and the count goes into the message.
    if (!ReportPdfWriter::writeFile(paginator, path, m_dm->databasePath(), &error, &pages))
        return fail(error);
    print(QStringLiteral("Wrote %1 %2 of %3 to %4.\n")
              .arg(pages)
              .arg(pages == 1 ? QStringLiteral("page") : QStringLiteral("pages"))
              .arg(paginator.definition().title, QDir::toNativeSeparators(path)));
    return 0;
}

bool CliRunner::mayWrite(const QString &path)
{
    // The program's own files are never written over.
    if (const QString refusal = OutputGuard(m_dm->databasePath()).refusal(path); !refusal.isEmpty()) {
        fail(refusal);
        return false;
    }
    if (QFileInfo(path).isDir()) {
        fail(QStringLiteral("Cannot write %1: it is a folder.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

std::optional<qint64> CliRunner::findLayout(const QString &name)
{
    ReportStore store(*m_dm);
    QString error;
    // A name with a slash is read as a folder path and a report. A plain name must match exactly
    // one report.
    if (name.contains(u'/')) {
        const std::optional<StoredReport> found = store.findByPath(name, &error);
        if (!found)
            fail(error.isEmpty() ? QStringLiteral("There is no custom report at %1; reports lists them.").arg(name)
                                 : error);
        return found ? std::optional<qint64>(found->id) : std::nullopt;
    }
    const QList<StoredReport> found = store.findByName(name, &error);
    if (!error.isEmpty()) {
        fail(error);
        return std::nullopt;
    }
    if (found.isEmpty()) {
        fail(QStringLiteral("There is no custom report named %1; reports lists them.").arg(name));
        return std::nullopt;
    }
    // For example, two reports named Stamps in different folders make the plain name ambiguous,
    // and the user is asked for the path.
    if (found.size() > 1) {
        fail(QStringLiteral("There are %1 custom reports named %2; give the folder's path too, as reports lists it.")
                 .arg(found.size())
                 .arg(name));
        return std::nullopt;
    }
    return found.front().id;
}

int CliRunner::customReport()
{
    // These options belong to the details printed report only.
    for (const QString &option : {QStringLiteral("--item"), QStringLiteral("--no-description")})
        if (m_args->has(option))
            return fail(QStringLiteral("%1 goes with the details report only").arg(option), Misused);
    if (!m_args->has(QStringLiteral("--layout")))
        return fail(QStringLiteral("report custom needs --layout NAME"), Misused);
    QString format;
    // Exactly one output option is allowed: a second one is misuse, and none at all is refused
    // just below.
    for (const QString &option : {QStringLiteral("--pdf"), QStringLiteral("--html"), QStringLiteral("--xhtml")}) {
        if (!m_args->has(option))
            continue;
        if (!format.isEmpty())
            return fail(QStringLiteral("report custom takes one of --pdf, --html and --xhtml"), Misused);
        format = option;
    }
    if (format.isEmpty())
        return fail(QStringLiteral("report custom needs --pdf FILE, --html FILE or --xhtml FILE"), Misused);
    const QString path = m_args->value(format);
    // The format option was given with no file.
    if (path.isEmpty())
        return fail(QStringLiteral("%1 needs a file").arg(format), Misused);
    double timeout = 0;
    if (m_args->has(QStringLiteral("--timeout"))) {
        bool ok = false;
        const QString text = m_args->value(QStringLiteral("--timeout")).trimmed();
        timeout = text.toDouble(&ok);
        // Written as !(timeout > 0) so that a value that is not a number also fails. The upper
        // bound keeps timeout * 1000 well inside qint64.
        if (!ok || !(timeout > 0) || timeout > 1e9)
            return fail(QStringLiteral("--timeout needs a number of seconds above 0, not \"%1\"")
                            .arg(m_args->value(QStringLiteral("--timeout"))),
                        Misused);
    }
    if (!openData(false))
        return Failed;

    const std::optional<QString> chosen = collectionOption();
    if (!chosen)
        return Failed;
    QString collection = *chosen;
    // Without --collection, the first collection lends its field labels; with none, the report
    // cannot run.
    if (collection.isEmpty()) {
        const QStringList names = CollectionNames::load(*m_dm);
        if (names.isEmpty())
            return fail(QStringLiteral("There is no collection yet; a custom report needs one for its field labels."));
        collection = names.front();
    }
    // findLayout() reports its own failure, so this caller only returns.
    const std::optional<qint64> layoutId = findLayout(m_args->value(QStringLiteral("--layout")));
    if (!layoutId)
        return Failed;
    if (!mayWrite(path))
        return Failed;

    QString error;
    ReportLayout layout;
    if (!ReportStore(*m_dm).load(*layoutId, &layout, &error))
        return fail(error);
    m_dm->LoadFieldLayout(collection);
    DataDictionary dictionary;
    if (!CustomReportRun::prepare(*m_dm, collection, &dictionary, &error))
        return fail(error);
    // A query that never ends, a time limit or Ctrl+C: the report stops, and nothing is written.
    auto stop = std::make_shared<QueryStop>();
    // For example, --timeout 2.5 becomes a limit of 2500 ms.
    if (timeout > 0)
        stop->setTimeLimit(std::chrono::milliseconds(qint64(timeout * 1000)));
    // It is held to the end of the function, so the signals reach `stop` while the pages are made
    // and written.
    const CliStopSignals catching(*stop);
    const std::unique_ptr<ReportPages> pages =
        CustomReportRun::pages(m_dm->databasePath(), dictionary, layout, collection, &error, stop);
    if (!pages)
        return fail(error);
    for (const QString &problem : pages->expressionErrors())
        note(problem);
    // After a signal the exit status is 128 plus its number, as shells report it: SIGINT gives 130
    // and SIGTERM 143.
    const auto stopped = [this](const QString &reason) {
        if (const int signal = CliStopSignals::received())
            return fail(QStringLiteral("stopped by %1; %2")
                            .arg(signal == SIGINT ? QStringLiteral("SIGINT") : QStringLiteral("SIGTERM"), reason),
                        128 + signal);
        return fail(reason);
    };
    int written = 0;
    // For PDF the count comes from the pages; the HTML writer reports how many it wrote.
    if (format == u"--pdf") {
        if (!ReportPdfWriter::writeFile(*pages, path, m_dm->databasePath(), &error))
            return stopped(error);
        written = pages->count();
    } else {
        const auto flavour = format == u"--html" ? ReportPagesHtml::Flavour::Html : ReportPagesHtml::Flavour::Xhtml;
        if (!ReportPagesHtml::write(*pages, path, flavour, m_dm->databasePath(), &error, &written))
            return stopped(error);
    }
    print(QStringLiteral("Wrote %1 %2 of %3 to %4.\n")
              .arg(written)
              .arg(written == 1 ? QStringLiteral("page") : QStringLiteral("pages"))
              .arg(layout.name, QDir::toNativeSeparators(path)));
    return 0;
}

int CliRunner::reportLayouts()
{
    if (!openData(false))
        return Failed;
    QString error;
    QString lines;
    for (const ReportListing &listing : ReportStore(*m_dm).allReports(&error))
        lines += listing.folderPath + u'\t' + listing.report.name + u'\n';
    if (!error.isEmpty())
        return fail(error);
    print(lines);
    return 0;
}

int CliRunner::publishHtml()
{
    // The index in this list is the layout number handed to the settings: table is 0, letters 1
    // and pages 2.
    static const QStringList layouts{QStringLiteral("table"), QStringLiteral("letters"), QStringLiteral("pages")};
    const QString layoutName =
        m_args->has(QStringLiteral("--layout")) ? m_args->value(QStringLiteral("--layout")) : layouts.front();
    const int layout = layouts.indexOf(layoutName);
    if (layout < 0)
        return fail(QStringLiteral("--layout is table, letters or pages, not \"%1\"").arg(layoutName), Misused);
    if (!openData(false))
        return Failed;
    const std::optional<QString> collection = findCollection(m_args->operands().at(0));
    if (!collection)
        return Failed;
    m_dm->LoadOptions();
    m_dm->LoadFieldLayout(*collection);

    HtmlReportSettings settings;
    settings.collection = *collection;
    settings.layout = layout;
    settings.customFields = m_args->has(QStringLiteral("--custom-fields"));
    settings.reportTitle = SysConfigRec.ReportTitle;
    settings.labels = HtmlReportWriter::currentLabels();

    // Made absolute so the path printed at the end is complete.
    const QString path = QFileInfo(m_args->operands().at(1)).absoluteFilePath();
    const HtmlReportResult result = HtmlReportWriter(*m_dm).write(settings, path);
    if (!result.ok)
        return fail(result.error);
    print(QDir::toNativeSeparators(path) + u'\n');
    return 0;
}

int CliRunner::statistics()
{
    using StatisticsChoice::Grouping;
    using StatisticsChoice::Measure;
    // Without --format, the output is a table.
    const auto format = StatisticsOutput::formatOf(
        m_args->has(QStringLiteral("--format")) ? m_args->value(QStringLiteral("--format")) : QStringLiteral("table"));
    if (!format)
        return fail(
            QStringLiteral("--format is table, csv or json, not \"%1\"").arg(m_args->value(QStringLiteral("--format"))),
            Misused);
    const bool measured = m_args->has(QStringLiteral("--measure"));
    // Without --measure, items are counted.
    const auto measure = measured ? StatisticsChoice::measureOfKey(m_args->value(QStringLiteral("--measure")))
                                  : std::optional<Measure>(Measure::Count);
    if (!measure)
        return fail(QStringLiteral("--measure is count, retail, purchase, current or insured, not \"%1\"")
                        .arg(m_args->value(QStringLiteral("--measure"))),
                    Misused);
    const QString chartPath = m_args->has(QStringLiteral("--chart"))
                                  ? QFileInfo(m_args->value(QStringLiteral("--chart"))).absoluteFilePath()
                                  : QString();
    // The chart draws one bar per group, so it needs a grouping.
    if (!chartPath.isEmpty() && !m_args->has(QStringLiteral("--by")))
        return fail(QStringLiteral("--chart draws the groups of --by; give --by too"), Misused);
    // The chart format is taken from the file's suffix.
    if (!chartPath.isEmpty() && !ChartFile::formatOf(chartPath))
        return fail(QStringLiteral("--chart writes PNG, SVG or PDF: give the file the suffix .png, .svg or .pdf"),
                    Misused);
    if (!openData(false))
        return Failed;

    const std::optional<QString> chosen = collectionOption();
    if (!chosen)
        return Failed;
    const QString collection = *chosen;
    // Labels are the collection's; over all collections, those of the first.
    const QStringList names = collection.isEmpty() ? CollectionNames::load(*m_dm) : QStringList{collection};
    if (!names.isEmpty())
        m_dm->LoadFieldLayout(names.front());
    // Read only after LoadFieldLayout(), whose layout supplies the labels.
    const QStringList labels = StatisticsChoice::labelsOf();

    Grouping grouping;
    if (m_args->has(QStringLiteral("--by"))) {
        const auto found = StatisticsChoice::groupingOf(m_args->value(QStringLiteral("--by")), labels);
        if (!found)
            return fail(QStringLiteral("--by names a text or list field by its label, or purchase-year, value-year or "
                                       "collection, not \"%1\"")
                            .arg(m_args->value(QStringLiteral("--by"))),
                        Misused);
        grouping = *found;
    }
    // Only a chart is written to a file; the statistics themselves go to standard output.
    if (!chartPath.isEmpty() && !mayWrite(chartPath))
        return Failed;

    const StatisticsQuery query(m_dm->database(), collection);
    QString error;
    const auto summary = query.summary(&error);
    if (!summary)
        return fail(error);
    StatisticsOutput output(collection, *summary, labels);
    if (grouping.kind != Grouping::Kind::None) {
        auto groups = query.groups(grouping, &error);
        if (!groups)
            return fail(error);
        // Groups are sorted largest first only when a measure was asked for and the grouping is
        // not by year. Year groups, and every grouping without --measure, keep the query's order,
        // and the stable sort keeps ties in that order too.
        if (measured && !grouping.isYear())
            std::stable_sort(groups->begin(), groups->end(), [&](const StatisticsGroup &a, const StatisticsGroup &b) {
                return a.totals.amount(*measure) > b.totals.amount(*measure);
            });
        output.setGroups(grouping, *groups);
        if (!chartPath.isEmpty()) {
            const QString title = StatisticsChoice::labelOf(*measure, labels) + QStringLiteral(" by ") +
                                  StatisticsChoice::labelOf(grouping, labels);
            const ChartFigure figure = ChartFigure::layOut(
                ChartFigure::Kind::Bar, title, ChartSlices::of(*groups, grouping, *measure),
                QSizeF(ChartFigure::DefaultWidth, ChartFigure::DefaultHeight), ChartColours::light());
            if (!ChartFile::save(figure, chartPath, m_dm->databasePath(), &error))
                return fail(error);
        }
    }
    // The output is raw bytes and goes to standard output unchanged.
    const QByteArray text = output.write(*format);
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
    return 0;
}
