// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/TDataModule1.h"

#include <QTemporaryDir>
#include <cstdio>

// Opens the data module on its folder for a benchmark; prints why when it cannot.
inline bool openBenchDatabase(TDataModule1 &dm)
{
    QString error;
    if (dm.open(&error))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
}

// A database of its own in a temporary folder, for one benchmark; the folder goes with it.
class BenchDatabase
{
public:
    BenchDatabase()
        : m_dm(m_dir.path())
    {
    }
    bool open() { return openBenchDatabase(m_dm); }
    TDataModule1 &dm() { return m_dm; }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    TDataModule1 m_dm;
};
