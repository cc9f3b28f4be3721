// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Filter texts that select one collection's rows of a table. Every filter on a collection name is
// made here, so that a name holding a single quote (names created by the program hold none; a
// database written elsewhere might) selects its own rows everywhere.
namespace CollectionFilter {

// "Collection = 'name'", a single quote inside the name doubled.
QString of(const QString &name);

} // namespace CollectionFilter
