#pragma once

#include <QIODevice>
#include <QString>
#include <memory>

// Where the pages go: files on disk, or a recorder in tests.
class HtmlOutput
{
public:
    virtual ~HtmlOutput() = default;

    // A device to write the file to, replacing it; nullptr with the system's reason when it cannot
    // be created.
    virtual std::unique_ptr<QIODevice> create(const QString &path, QString *error) = 0;

    // Completes the file written to the device; false with the system's reason.
    virtual bool finish(QIODevice &device, QString *error) = 0;
};
