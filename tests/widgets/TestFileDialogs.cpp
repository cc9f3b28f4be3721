// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/FileDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestFileDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void startFolder_data();
    void startFolder();
};

void TestFileDialogs::cleanup()
{
    // Resets the seam after each row, so queued answers and recorded folders do not carry into the
    // next row.
    FileDialogSeam::reset();
}

void TestFileDialogs::startFolder_data()
{
    QTest::addColumn<QString>("given"); // relative to a scratch folder; "" stays empty
    QTest::addColumn<bool>("kept");
    QTest::newRow("existing folder") << "pictures" << true;
    QTest::newRow("existing folder with a separator at the end") << "pictures/" << true;
    QTest::newRow("folder that is gone") << "gone" << false;
    QTest::newRow("inside a folder that is gone") << "gone/deeper" << false;
    // A path that exists but is a file is not kept, just like a missing folder.
    QTest::newRow("a file, not a folder") << "pictures/wall.jpg" << false;
    QTest::newRow("nothing remembered") << "" << false;
}

void TestFileDialogs::startFolder()
{
    QFETCH(QString, given);
    QFETCH(bool, kept);
    QTemporaryDir scratch;
    QVERIFY(QDir(scratch.path()).mkdir(QStringLiteral("pictures")));
    QFile file(scratch.filePath(QStringLiteral("pictures/wall.jpg")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // An empty "given" stays empty instead of turning into the scratch folder's path.
    const QString directory = given.isEmpty() ? QString() : scratch.filePath(given);
    // Anything that is not kept falls back to the home folder.
    const QString expected = kept ? directory : QDir::homePath();
    QCOMPARE(DialogStartFolder(directory), expected);

    // Every dialog opens there.
    FileDialogSeam::setNextFileNames({QString(), QString(), QString(), QString()});
    // The four empty names queued just above answer the four dialogs in turn, so no dialog waits
    // for a user. The seam records the folder each dialog was told to start in.
    ChooseOpenFile(nullptr, QStringLiteral("Open"), directory, QStringLiteral("All (*.*)|*.*"));
    ChooseSaveFile(nullptr, QStringLiteral("Save"), directory, QStringLiteral("All (*.*)|*.*"));
    ChooseOpenPicture(nullptr, QStringLiteral("Picture"), directory, QStringLiteral("All (*.*)|*.*"));
    ChooseFolder(nullptr, QStringLiteral("Folder"), directory);
    // QStringList(4, expected) holds four copies, one for each dialog in call order.
    QCOMPARE(FileDialogSeam::askedFolders(), QStringList(4, expected));
}

QTEST_MAIN(TestFileDialogs)
#include "TestFileDialogs.moc"
