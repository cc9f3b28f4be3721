// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/custom/ReportLayout.h"

#include <QList>

// The report layouts built into the program, shown read-only in the "Starter Reports" folder.
namespace StarterReports {

QString folderName(); // "Starter Reports"
QList<ReportLayout> layouts();

} // namespace StarterReports
