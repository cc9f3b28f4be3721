// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/engine/ReportRow.h"

#include <QString>

// The rows of a report, read forward once.
class ReportRowSource
{
public:
    virtual ~ReportRowSource() = default;
    // The next row; false at the end or on a failure (then error() says why).
    virtual bool next(ReportRow *row) = 0;
    virtual QString error() const { return {}; }
};
