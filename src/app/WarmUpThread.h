// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <thread>

// Runs one piece of start-up preparation on a thread of its own while start-up goes on, so that
// the first window finds it done instead of doing it itself: reading the system's font list (every
// font configuration file), or connecting to the session bus, which the accessibility support of
// the first window shown asks for (where no bus runs, that means looking for a bus launcher along
// the path and starting it). Both may be done from any thread. The object waits for the thread
// when it goes.
class WarmUpThread
{
public:
    explicit WarmUpThread(std::function<void()> work);
    ~WarmUpThread();
    WarmUpThread(const WarmUpThread &) = delete;
    WarmUpThread &operator=(const WarmUpThread &) = delete;

private:
    std::thread m_thread;
};
