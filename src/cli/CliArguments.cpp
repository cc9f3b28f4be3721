// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliArguments.h"

#include "store/TDataModule1.h"

#include <QDir>

namespace {

// Options that take a value, given either as the next argument or after "=" in the same argument;
// a name in neither this list nor flagOptions is refused as unknown.
const QStringList valueOptions = {
    QStringLiteral("--data-dir"),   QStringLiteral("--from"),      QStringLiteral("--fields"),
    QStringLiteral("--skip-first"), QStringLiteral("--skip-last"), QStringLiteral("--collection"),
    QStringLiteral("--item"),       QStringLiteral("--pdf"),       QStringLiteral("--layout"),
    QStringLiteral("--html"),       QStringLiteral("--xhtml"),     QStringLiteral("--timeout"),
    QStringLiteral("--encoding"),   QStringLiteral("--by"),        QStringLiteral("--measure"),
    QStringLiteral("--format"),     QStringLiteral("--chart")};
// Options that stand alone, without a value.
const QStringList flagOptions = {QStringLiteral("--no-description"), QStringLiteral("--custom-fields"),
                                 QStringLiteral("--strict")};

// How one command's arguments must look: its name, how many operands it requires, the options it
// accepts besides --data-dir, and the synopsis quoted in its error messages.
struct CommandShape
{
    const char *name;
    int operands;
    QStringList options;
    const char *synopsis;
    int optionalOperands = 0; // operands that may be left out, after the required ones
};

// The list is built once, on the first call, and searched by name in check.
const QList<CommandShape> &commands()
{
    // Only backup has an optional operand: 0 required plus 1 optional, so "backup" and "backup
    // FILE" pass and "backup A B" does not.
    static const QList<CommandShape> list = {
        {"collections", 0, {}, "collections"},
        {"create", 1, {QStringLiteral("--from")}, "create NAME [--from COLLECTION]"},
        {"export", 2, {QStringLiteral("--fields")}, "export COLLECTION FILE [--fields LABEL,...]"},
        {"import",
         2,
         {QStringLiteral("--fields"), QStringLiteral("--skip-first"), QStringLiteral("--skip-last"),
          QStringLiteral("--encoding"), QStringLiteral("--strict")},
         "import COLLECTION FILE [--skip-first N] [--skip-last M] [--fields LABEL,...] [--encoding utf-8|latin-1] "
         "[--strict]"},
        {"report",
         1,
         {QStringLiteral("--collection"), QStringLiteral("--item"), QStringLiteral("--no-description"),
          QStringLiteral("--pdf"), QStringLiteral("--layout"), QStringLiteral("--html"), QStringLiteral("--xhtml"),
          QStringLiteral("--timeout")},
         "report KIND [--collection NAME] [--item ID] [--no-description] --pdf FILE, or "
         "report custom --layout NAME [--collection NAME] [--timeout SECONDS] (--pdf FILE | --html FILE | "
         "--xhtml FILE)"},
        {"reports", 0, {}, "reports"},
        {"html",
         2,
         {QStringLiteral("--layout"), QStringLiteral("--custom-fields")},
         "html COLLECTION FILE [--layout table|letters|pages] [--custom-fields]"},
        {"backup", 0, {}, "backup [FILE]", 1},
        {"restore", 1, {}, "restore FILE"},
        {"check", 0, {}, "check"},
        {"stats",
         0,
         {QStringLiteral("--collection"), QStringLiteral("--by"), QStringLiteral("--measure"),
          QStringLiteral("--format"), QStringLiteral("--chart")},
         "stats [--collection NAME] [--by LABEL|purchase-year|value-year|collection] "
         "[--measure count|retail|purchase|current|insured] [--format table|csv|json] [--chart FILE]"},
    };
    return list;
}

} // namespace

CliArguments::CliArguments(const QStringList &arguments)
{
    // Once "--" is seen, every later argument is an operand, even one starting with "-".
    bool optionsEnd = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // A bare "-" is an operand, so export and import can take it as FILE. The first non-option
        // argument is the command and the rest are operands, wherever the options fall:
        // "--data-dir D export C -" gives command export and operands C and -.
        if (optionsEnd || !argument.startsWith(u'-') || argument == u"-") {
            if (m_command.isEmpty())
                m_command = argument;
            else
                m_operands.append(argument);
            continue;
        }
        // The "--" itself is consumed and not stored.
        if (argument == u"--") {
            optionsEnd = true;
        } else if (argument == u"--help" || argument == u"-h") {
            // Help and version only set flags; parsing goes on, so a bad option after them still
            // sets the error.
            m_help = true;
        } else if (argument == u"--version" || argument == u"-v") {
            m_version = true;
        } else {
            QString name = argument;
            QString value;
            const qsizetype equals = argument.indexOf(u'=');
            // "=" must come after at least one character to split: "--skip-first=3" gives the name
            // "--skip-first" and the value "3", while "--from=" gives an empty value.
            const bool inline_ = equals > 0;
            if (inline_) {
                name = argument.left(equals);
                value = argument.mid(equals + 1);
            }
            // A flag written with "=" does not match here: "--strict=yes" falls through to the
            // value-option test and is reported as unknown option --strict.
            if (flagOptions.contains(name) && !inline_) {
                // Flags are stored with an empty value, so has() finds them; a second occurrence
                // is an error.
                if (m_options.contains(name)) {
                    m_error = QStringLiteral("%1 is given twice").arg(name);
                    return;
                }
                m_options.insert(name, QString());
                continue;
            }
            // Short options other than -h and -v also end here, so "-x" gives "unknown option -x".
            if (!valueOptions.contains(name)) {
                m_error = QStringLiteral("unknown option %1").arg(name);
                return;
            }
            if (!inline_) {
                // A value option as the last argument has nothing to take.
                if (i + 1 >= arguments.size()) {
                    m_error = QStringLiteral("%1 needs a value").arg(name);
                    return;
                }
                // The next argument becomes the value whatever it looks like: in "--from --strict"
                // the text "--strict" is the value of --from.
                value = arguments.at(++i);
            }
            // Parsing stops at the first problem, so m_error always holds the first one found.
            if (m_options.contains(name)) {
                m_error = QStringLiteral("%1 is given twice").arg(name);
                return;
            }
            m_options.insert(name, value);
        }
    }
    // With --help or --version the command is not checked, so "--help" alone, without a command,
    // is not an error.
    if (!m_help && !m_version)
        check();
}

void CliArguments::check()
{
    // The command is empty when every argument was an option or its value.
    if (m_command.isEmpty()) {
        m_error = QStringLiteral("no command given");
        return;
    }
    for (const CommandShape &shape : commands()) {
        // Names must match exactly, letter case included.
        if (m_command != QLatin1String(shape.name))
            continue;
        // Example: "restore" without an operand has 0 < 1 and gives "restore needs more operands;
        // the command is: restore FILE"; "backup A B" has 2 > 0 + 1 and gives "has too many
        // operands".
        if (m_operands.size() < shape.operands || m_operands.size() > shape.operands + shape.optionalOperands) {
            m_error = QStringLiteral("%1 %2; the command is: %3")
                          .arg(m_command,
                               m_operands.size() < shape.operands ? QStringLiteral("needs more operands")
                                                                  : QStringLiteral("has too many operands"),
                               QLatin1String(shape.synopsis));
            return;
        }
        // --data-dir is accepted by every command; the first other option not in the command's
        // list, in the container's iteration order, is named in the error.
        for (auto it = m_options.cbegin(); it != m_options.cend(); ++it) {
            if (it.key() != u"--data-dir" && !shape.options.contains(it.key())) {
                m_error = QStringLiteral("%1 does not take %2").arg(m_command, it.key());
                return;
            }
        }
        // A matching command ends the check; reaching the end of the loop means no name matched.
        return;
    }
    m_error = QStringLiteral("unknown command %1").arg(m_command);
}

// Reads a whole number of 0 or more from an option, leaving *count at 0 whenever the option is
// absent or invalid; false means the error is set.
bool CliArguments::count(const QString &option, int *count)
{
    *count = 0;
    // An absent option is not an error; its count is 0.
    if (!has(option))
        return true;
    bool ok = false;
    // Surrounding spaces are trimmed, so " 3 " gives 3.
    const QString text = value(option).trimmed();
    const int n = text.toInt(&ok);
    // A leading "+" is refused explicitly, so "+3" fails like "-1" and "abc"; the message quotes
    // the value as given, untrimmed.
    if (!ok || n < 0 || text.startsWith(u'+')) {
        m_error = QStringLiteral("%1 needs a whole number of 0 or more, not \"%2\"").arg(option, value(option));
        return false;
    }
    *count = n;
    return true;
}

// Returns the help text, with %1 replaced by the default data directory written with the
// platform's path separators.
QString CliArguments::usage()
{
    return QStringLiteral("Usage: curiodex-cli [--data-dir DIR] COMMAND [ARGUMENTS]\n"
                          "\n"
                          "Works on the collections of Curiodex from the command line.\n"
                          "\n"
                          "Commands:\n"
                          "  collections\n"
                          "      Lists the collections, one name a line.\n"
                          "  create NAME [--from COLLECTION]\n"
                          "      Creates a collection with the default field setup, or with a copy of the\n"
                          "      field setup of COLLECTION.\n"
                          "  export COLLECTION FILE [--fields LABEL,...]\n"
                          "      Writes the items of the collection to FILE (- for standard output) as\n"
                          "      comma-separated text: a heading line of field labels, then one line per\n"
                          "      item. By default every field, in data field number order, then Notes.\n"
                          "  import COLLECTION FILE [--skip-first N] [--skip-last M] [--fields LABEL,...]\n"
                          "         [--encoding utf-8|latin-1] [--strict]\n"
                          "      Adds one item per line of FILE (- for standard input) to the collection.\n"
                          "      The first N and the last M lines are left out. Without --fields the next\n"
                          "      line is a heading that names each column's field by its label, as the\n"
                          "      export writes it; with --fields the labels name the columns in order and\n"
                          "      there is no heading. Ignore_Field01 to Ignore_Field10 skip a column.\n"
                          "      Every line is checked before any is written; Row numbers in messages\n"
                          "      count the lines imported, blank lines left out.\n"
                          "      The file is read as UTF-8 when it is UTF-8 text, and as Latin-1, with a\n"
                          "      note, when it is not UTF-8 at all. UTF-8 text with some byte sequences\n"
                          "      that are not UTF-8 is refused, naming their lines; --encoding says how\n"
                          "      to read the file instead (utf-8 refuses any such sequence, latin-1\n"
                          "      reads every byte as a letter). A NUL byte is refused with its line.\n"
                          "      Names longer than 40 characters and texts longer than their field are\n"
                          "      cut, money that is no amount is read as 0.00, and a short line leaves\n"
                          "      its last fields at their defaults: a note says how many values were\n"
                          "      so altered and in which rows. With --strict such a file is refused\n"
                          "      and nothing is imported. A quoted value that runs over several lines\n"
                          "      and is followed by more text (a quote left open) is refused with its\n"
                          "      line.\n"
                          "  report KIND [--collection NAME] [--item ID] [--no-description] --pdf FILE\n"
                          "      Writes a printed report to FILE as PDF, the same pages the program's print\n"
                          "      preview shows. FILE is replaced only once the whole report is written.\n"
                          "      KIND is one of:\n"
                          "        details      every item of --collection, one page per item with all its\n"
                          "                     fields and pictures, then a page with its notes (left out\n"
                          "                     with --no-description); with --item ID just that item and\n"
                          "                     its notes\n"
                          "        basic        the item count and the four value totals of --collection\n"
                          "        summary      one line per item of --collection with its values, then the\n"
                          "                     totals\n"
                          "        all-basic    the item count and value totals over every collection\n"
                          "        all-summary  one line per collection with its count and totals\n"
                          "        all-details  per collection its items and totals, then grand totals\n"
                          "      Totals are exact and printed in the currency format of the locale.\n"
                          "  report custom --layout NAME [--collection NAME] [--timeout SECONDS]\n"
                          "                (--pdf FILE | --html FILE | --xhtml FILE)\n"
                          "      Runs a custom report layout (see reports), named alone or by its path,\n"
                          "      \"Starter Reports/Inventory List\" say, and writes its pages to FILE as\n"
                          "      PDF, or as web pages: FILE is the first page, the others go beside it\n"
                          "      numbered (page2.htm, page3.htm, ...), linked by << and >>, with their\n"
                          "      pictures as PNG files. --xhtml writes XHTML 1.0. The field labels are\n"
                          "      those of --collection (the first collection by default); the report\n"
                          "      covers the items of every collection unless its query picks some. A\n"
                          "      layout whose own SQL would do more than read is refused, and so is one\n"
                          "      that calls a function reading does not need or reads the database's\n"
                          "      settings (pragma_...). An expression that cannot be read is named on\n"
                          "      standard error, and its cell says why. With --timeout the report is\n"
                          "      stopped once it has run that many seconds; SIGINT (Ctrl+C) and SIGTERM\n"
                          "      stop it too. A stopped report writes nothing and exits with 1 (128 plus\n"
                          "      the signal's number when a signal stopped it).\n"
                          "  reports\n"
                          "      Lists the custom report layouts, the starter reports included: one line\n"
                          "      each with the folder's path (\"/\"-joined from the top), a tab and the\n"
                          "      layout's name. Reports in the recycle bin are left out.\n"
                          "  html COLLECTION FILE [--layout table|letters|pages] [--custom-fields]\n"
                          "      Publishes the items of the collection as HTML pages. With --layout table\n"
                          "      (the default) FILE is one page with a table of all items; with letters it\n"
                          "      is an index with a link per initial letter, and the tables A.HTM to\n"
                          "      Z.HTM go beside it; with pages it is an index with a link per item, and\n"
                          "      each item's page goes beside it. --custom-fields adds the 25 custom\n"
                          "      fields. Prints the path of FILE.\n"
                          "  backup [FILE]\n"
                          "      Writes a consistent copy of the database, even while another program\n"
                          "      writes to it: to FILE, or into the Backups folder beside the database,\n"
                          "      named by date and time, where the newest 10 copies are kept. Prints the\n"
                          "      path of the copy.\n"
                          "  restore FILE\n"
                          "      Replaces the data with that of the backup FILE. FILE is checked first as\n"
                          "      check does; a damaged file, or one that is not a Curiodex database, is\n"
                          "      refused and the data stays as it is. The current data is kept in the\n"
                          "      Backups folder before it is replaced.\n"
                          "  check\n"
                          "      Runs the database's integrity check and the consistency checks (every\n"
                          "      collection has its 46 field setup rows, every item its collection, every\n"
                          "      list value its field, money values are whole cents, the schema version\n"
                          "      is known) and prints each problem found. The exit status is 1 when there\n"
                          "      is one.\n"
                          "  stats [--collection NAME] [--by LABEL|purchase-year|value-year|collection]\n"
                          "        [--measure count|retail|purchase|current|insured]\n"
                          "        [--format table|csv|json] [--chart FILE]\n"
                          "      Prints the statistics of --collection (all collections by default): the\n"
                          "      item count, the totals of the four values, the gain (current value less\n"
                          "      purchase price) and the insured share of the current value. With --by the\n"
                          "      items are grouped by a text or list field, named by its label in the\n"
                          "      collection, by the year of the purchase or value date (the last four\n"
                          "      digits of the date), or by collection; each group shows its count and\n"
                          "      totals, years of purchase also the cumulative purchase price. Items that\n"
                          "      leave the field empty are the group (none). --measure orders the groups,\n"
                          "      largest first (years stay in order), and is what the chart draws.\n"
                          "      --format csv and json write amounts as exact decimal numbers with a point.\n"
                          "      --chart writes a bar chart of the grouping to FILE as PNG, SVG or PDF, by\n"
                          "      its suffix; the twelve largest groups are drawn and the rest as Other.\n"
                          "\n"
                          "Labels are matched without regard to letter case; in --fields they are\n"
                          "separated by commas, and a label holding a comma is written in double quotes.\n"
                          "\n"
                          "Options:\n"
                          "  --data-dir DIR  the folder that holds Curiodex.db (default: %1)\n"
                          "  -h, --help      shows this text\n"
                          "  -v, --version   shows the version\n"
                          "\n"
                          "The exit status is 0 on success, 1 when the command fails and 2 for a mistake\n"
                          "in the command line.\n")
        .arg(QDir::toNativeSeparators(TDataModule1::defaultDataDirectory()));
}
