// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>

// A number that changes whenever rows of the database change, whether written through this
// connection or by another one (another program such as curiodex-cli): for telling that something
// read earlier may be out of date. 0 for a connection that is not open.
qint64 DataStamp(const QSqlDatabase &db);
