// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DataModuleOpening.h"

#include "store/TDataModule1.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QThread>
#include <utility>

DataModuleOpening::DataModuleOpening(TDataModule1 &dataModule)
    : m_dataModule(dataModule)
    , m_owner(QThread::currentThread())
{
    m_thread = std::jthread([this] {
        try {
            m_result.opened = m_dataModule.open(&m_result.error);
            if (m_result.opened)
                m_result.failures = m_dataModule.DataModule1Create();
        } catch (...) {
            m_failure = std::current_exception();
        }
        // The connection belongs to the thread that made it; it is given to the owner's thread
        // before this one ends (only the thread it belongs to may give it away).
        if (const QSqlDatabase db = m_dataModule.database(); db.isValid())
            db.driver()->moveToThread(m_owner);
    });
}

DataModuleOpening::Result DataModuleOpening::finish()
{
    if (m_thread.joinable())
        m_thread.join();
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    return m_result;
}
