// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WarmUpThread.h"

// The thread starts at once, running work.
WarmUpThread::WarmUpThread(std::function<void()> work)
    : m_thread(std::move(work))
{
}

// The join is needed because destroying a joinable std::thread calls std::terminate.
WarmUpThread::~WarmUpThread()
{
    if (m_thread.joinable())
        m_thread.join();
}
