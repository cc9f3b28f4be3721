#pragma once

#include "reports/html/HtmlOutput.h"

// Files on disk, each one complete or not replaced at all.
class HtmlDiskOutput : public HtmlOutput
{
public:
    std::unique_ptr<QIODevice> create(const QString &path, QString *error) override;
    bool finish(QIODevice &device, QString *error) override;
};
