// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CliArguments.h"

#include <QString>
#include <cstdio>
#include <memory>
#include <optional>

class TDataModule1;

// Runs one command of curiodex-cli on the data folder and gives the exit status: 0 when it worked,
// 1 when it failed, 2 for a mistake in the command line. Results go to standard output; failures,
// notes and progress to standard error.
class CliRunner
{
public:
    static constexpr int Failed = 1;
    static constexpr int Misused = 2;

    CliRunner();
    ~CliRunner();

    int run(const QStringList &arguments);

private:
    int collections();
    int create();
    int exportItems();
    int importItems();
    int report();
    int customReport();
    int reportLayouts();
    int publishHtml();
    int backup();
    int restore();
    int check();
    int statistics();

    QString dataFolder() const;

    // Opens the database of the data folder; a missing one is created only when allowed.
    bool openData(bool mayCreate);
    // The collection's name as stored, found without regard to letter case.
    std::optional<QString> findCollection(const QString &name);
    // The collection --collection names ("" without the option); nothing when it is not found
    // (the failure is told).
    std::optional<QString> collectionOption();
    // The custom report named by --layout: by its folder path when the name holds a slash.
    std::optional<qint64> findLayout(const QString &name);
    // The file given by --pdf, --html or --xhtml may be written: refuses the program's own files
    // and folders.
    bool mayWrite(const QString &path);
    // The labels of --fields, which are separated by commas and may be quoted.
    QStringList fieldLabels() const;

    int fail(const QString &text, int status = Failed);
    void note(const QString &text);
    void print(const QString &text);

    std::unique_ptr<CliArguments> m_args;
    std::unique_ptr<TDataModule1> m_dm;
};
