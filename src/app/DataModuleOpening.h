// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <thread>

class QThread;
class TDataModule1;

// Opens the data module and creates its missing tables on a thread of its own, while start-up
// makes the main window on the main thread. finish() waits for it and hands the database
// connection to the thread that called the constructor, where every later use of it happens; a
// failure thrown while opening is thrown again by finish(). Nothing may use the data module
// between the constructor and finish().
class DataModuleOpening
{
public:
    struct Result
    {
        bool opened = false;
        QString error;        // why it could not be opened
        QStringList failures; // tables that could not be created, as DataModule1Create gives them
    };

    explicit DataModuleOpening(TDataModule1 &dataModule);
    DataModuleOpening(const DataModuleOpening &) = delete;
    DataModuleOpening &operator=(const DataModuleOpening &) = delete;

    Result finish();

private:
    TDataModule1 &m_dataModule;
    QThread *m_owner;
    Result m_result;
    std::exception_ptr m_failure;
    std::jthread m_thread; // joined by finish(), or when the object goes
};
