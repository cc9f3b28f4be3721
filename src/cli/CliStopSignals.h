// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QueryStop;

// While it lives, SIGINT and SIGTERM cancel the stop instead of ending the program at once, so that
// a long command ends cleanly: its query is interrupted and nothing half written is left behind.
// A second signal ends the program as the system would.
class CliStopSignals
{
public:
    explicit CliStopSignals(QueryStop &stop);
    ~CliStopSignals();
    CliStopSignals(const CliStopSignals &) = delete;
    CliStopSignals &operator=(const CliStopSignals &) = delete;

    // The signal that came, or 0.
    static int received();
};
