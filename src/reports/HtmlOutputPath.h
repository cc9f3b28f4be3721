#pragma once

#include <QString>

class TDataModule1;

// Whether a page may be written to this path: never over the program's database or its
// companion files. False with a text for the user when it may not. Every page the HTML
// publisher writes passes through here.
bool checkHtmlOutputPath(const TDataModule1 &dm, const QString &path, QString *error);
