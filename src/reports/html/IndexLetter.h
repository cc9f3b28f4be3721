// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QStringView>

// The page of the Alphabetical Tables a name belongs on: the letter A to Z it begins with, in either
// case; an accented Latin letter counts as its base letter (Á, À and Ä as A, Ø as O, Æ as A, ß as S).
// A name that begins otherwise (a digit, a sign, a letter of another script, nothing) goes on the
// "Other" page, so no item is left out.
namespace IndexLetter {

// 'A' to 'Z', or a null character for the "Other" page.
QChar of(QStringView name);

} // namespace IndexLetter
