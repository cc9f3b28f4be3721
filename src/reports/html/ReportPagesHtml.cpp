// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/html/ReportPagesHtml.h"

#include "common/OutputFile.h"
#include "reports/engine/ReportPages.h"
#include "reports/html/ReportPageMarkup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

namespace ReportPagesHtml {

namespace {

// "report.htm" for the first page, "report2.htm", "report3.htm", ... for the others, and the
// pictures of a page after its name: "report2_1.png".
class PageFiles
{
public:
    explicit PageFiles(const QString &path)
    {
        const QFileInfo info(path);
        m_folder = info.absoluteDir();
        m_base = info.completeBaseName();
        m_suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
        if (m_base.isEmpty()) { // ".htm"
            m_base = m_suffix;
            m_suffix.clear();
        }
    }

    QString pageName(int number) const { return base(number) + m_suffix; }
    QString pictureName(int number, int picture) const { return base(number) + QStringLiteral("_%1.png").arg(picture); }
    QString pathOf(const QString &name) const { return m_folder.filePath(name); }

private:
    QString base(int number) const { return number == 1 ? m_base : m_base + QString::number(number); }

    QDir m_folder;
    QString m_base;
    QString m_suffix;
};

bool writePicture(const QImage &picture, const QString &path, const QString &databasePath, QString *error)
{
    return OutputFile::writeWhole(
        path, databasePath,
        [&picture](QIODevice *device, QString *reason) {
            QImageWriter writer(device, "png");
            if (writer.write(picture.convertToFormat(QImage::Format_RGB888)))
                return true;
            *reason = writer.errorString();
            return false;
        },
        error);
}

bool writeBytes(const QByteArray &bytes, const QString &path, const QString &databasePath, QString *error)
{
    return OutputFile::writeWhole(
        path, databasePath,
        [&bytes](QIODevice *device, QString *reason) {
            if (device->write(bytes) == bytes.size())
                return true;
            *reason = device->errorString();
            return false;
        },
        error);
}

} // namespace

bool write(ReportPages &pages, const QString &path, Flavour flavour, const QString &databasePath, QString *error,
           int *pagesWritten)
{
    QString ignored;
    if (!error)
        error = &ignored;
    int written = 0;
    // The files of this report written so far, taken away again when the report fails. The first
    // page, the one the user named, is written last, so a failed report leaves it as it was.
    QStringList made;
    const auto result = [&](bool ok) {
        if (!ok) {
            for (const QString &file : std::as_const(made))
                QFile::remove(file);
            written = 0;
        }
        if (pagesWritten)
            *pagesWritten = written;
        return ok;
    };
    const auto writeFile = [&](const QByteArray &bytes, const QString &file) {
        if (!writeBytes(bytes, file, databasePath, error))
            return false;
        made.append(file);
        return true;
    };

    const PageFiles files(path);
    // A folder that is not there is named with the page the user chose, before any other is tried.
    if (!QFileInfo(path).absoluteDir().exists()) {
        *error = QStringLiteral("Cannot write %1: No such file or directory").arg(QDir::toNativeSeparators(path));
        return result(false);
    }
    ReportPageMarkup::Frame frame;
    frame.xhtml = flavour == Flavour::Xhtml;
    frame.title = pages.definition().title;
    frame.pageSize = pages.definition().page.pageSize();

    // "Page N of M" waits for the number of pages: all of them are laid out first.
    if (pages.usesPageCount())
        frame.pageCount = pages.count();
    const LaidOutPage *first = pages.page(0);
    std::optional<LaidOutPage> current = first ? std::optional<LaidOutPage>(*first) : std::nullopt;
    if (!current) {
        // A report without rows still gives its one empty page, so the link to it leads somewhere.
        if (!pages.error().isEmpty()) {
            *error = pages.error();
            return result(false);
        }
        current = LaidOutPage{1, {}};
    }
    QByteArray firstPage;
    for (int index = 0; current; ++index) {
        // The page after is laid out first: the link to it is shown only when there is one.
        const LaidOutPage *after = pages.page(index + 1);
        std::optional<LaidOutPage> next = after ? std::optional<LaidOutPage>(*after) : std::nullopt;
        const int number = index + 1;
        frame.previousFile = number > 1 ? files.pageName(number - 1) : QString();
        frame.nextFile = next ? files.pageName(number + 1) : QString();
        frame.pictures.clear();
        for (const PlacedElement &e : current->elements) {
            if (!e.isPicture())
                continue;
            const QString name = files.pictureName(number, int(frame.pictures.size()) + 1);
            if (!writePicture(e.picture, files.pathOf(name), databasePath, error))
                return result(false);
            made.append(files.pathOf(name));
            frame.pictures.append(name);
        }
        const QByteArray markup = ReportPageMarkup::page(*current, frame);
        if (number == 1)
            firstPage = markup;
        else if (!writeFile(markup, files.pathOf(files.pageName(number))))
            return result(false);
        ++written;
        current = std::move(next);
    }
    if (!pages.error().isEmpty()) {
        *error = pages.error();
        return result(false);
    }
    return result(writeFile(firstPage, files.pathOf(files.pageName(1))));
}

QStringList files(ReportPages &pages, const QString &path)
{
    const PageFiles names(path);
    const int count = std::max(pages.count(), 1);
    QStringList out;
    for (int number = 1; number <= count; ++number)
        out.append(names.pathOf(names.pageName(number)));
    for (int number = 1; number <= count; ++number) {
        const LaidOutPage *page = pages.page(number - 1);
        if (!page)
            break;
        int pictures = 0;
        for (const PlacedElement &e : page->elements)
            if (e.isPicture())
                out.append(names.pathOf(names.pictureName(number, ++pictures)));
    }
    return out;
}

} // namespace ReportPagesHtml
