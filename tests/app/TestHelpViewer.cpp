// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HelpTopics.h"
#include "app/HelpViewer.h"
#include "app/HelpWindow.h"
#include "widgets/HelpContext.h"
#include "widgets/MessageBox.h"
#include "widgets/ShellOpen.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

// Each test gets its own main window, with help context 1000, as the owner of the installed help
// viewer.
class TestHelpViewer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void everyContextHasATopic();
    void contentsLeadsToEveryTopic();
    void unknownContextShowsContents();
    void f1OpensTopicOfWindow_data();
    void f1OpensTopicOfWindow();
    void oneWindowIsReused();
    void links();
    void uninstallClosesHelpWindows();

private:
    // Created in init() and deleted in cleanup(), after the viewer is uninstalled.
    QWidget *m_main = nullptr;
};

void TestHelpViewer::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// A new root window per test, with context 1000 set before install, so help windows have an owner
// and F1 has a last-resort topic.
void TestHelpViewer::init()
{
    m_main = new QWidget;
    setHelpContext(m_main, 1000);
    HelpViewer::install(m_main);
    MessageSeam::answerWith({});
}

// Uninstalls before deleting m_main, so the viewer closes its own windows while their owner still
// exists.
void TestHelpViewer::cleanup()
{
    HelpViewer::uninstall();
    delete m_main;
    ShellSeam::reset();
    MessageSeam::reset();
}

// The list must equal HelpTopics::contexts() in value and order. Each topic must show its own
// context, a non-empty title, more than 100 characters of text, and a window title made of the
// prefix plus that title.
void TestHelpViewer::everyContextHasATopic()
{
    const QList<int> contexts{1000, 2001, 2002, 3001, 3002, 4001, 5001, 5002, 5003,
                              5004, 5005, 5006, 5007, 5008, 5009, 6001, 6002, 6003};
    QCOMPARE(HelpTopics::contexts(), contexts);
    QStringList titles;
    for (int context : contexts) {
        HelpWindow *window = HelpViewer::showContext(context);
        QCOMPARE(window->currentContext(), context);
        QVERIFY2(!window->topicTitle().isEmpty(), qPrintable(QString::number(context)));
        QVERIFY(window->Browser->toPlainText().size() > 100);
        QCOMPARE(window->windowTitle(), QStringLiteral("Curiodex Help - ") + window->topicTitle());
        titles.append(window->topicTitle());
    }
    // If the count still equals the number of contexts after removing duplicates, every topic
    // title is distinct.
    titles.removeDuplicates();
    QCOMPARE(titles.size(), contexts.size());
}

// The contents page must link to each topic as "<context>.html", e.g. href="2001.html", except for
// 5003.
void TestHelpViewer::contentsLeadsToEveryTopic()
{
    QFile contents(QStringLiteral(":/help/contents.html"));
    QVERIFY(contents.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(contents.readAll());
    // The menu item "About" has its own topic, reached from the about box's page.
    for (int context : HelpTopics::contexts())
        if (context != 5003)
            QVERIFY2(html.contains(QStringLiteral("href=\"%1.html\"").arg(context)),
                     qPrintable(QString::number(context)));
}

// 4242 is not a known context, so the viewer falls back to the contents page, with current context
// 0.
void TestHelpViewer::unknownContextShowsContents()
{
    HelpWindow *window = HelpViewer::showContext(4242);
    QCOMPARE(window->currentSource(), HelpTopics::contentsUrl());
    QCOMPARE(window->currentContext(), 0);
    QCOMPARE(window->topicTitle(), QStringLiteral("Curiodex Help"));
    // The contents page's title is the window's own name: said once, not twice.
    QCOMPARE(window->windowTitle(), QStringLiteral("Curiodex Help"));
}

// The rows cover three cases: the dialog's own context, a control's context taking precedence over
// its dialog's, and a dialog with none falling back to its owner m_main's 1000.
void TestHelpViewer::f1OpensTopicOfWindow_data()
{
    QTest::addColumn<int>("windowContext");
    QTest::addColumn<int>("editContext");
    QTest::addColumn<int>("shown");
    QTest::newRow("create-collection dialog") << 5006 << 0 << 5006;
    QTest::newRow("a control with its own context") << 6001 << 6002 << 6002;
    QTest::newRow("dialog without one takes its owner's") << 0 << 0 << 1000;
}

// F1 is pressed in the line edit. The topic shown is expected to come from the nearest widget that
// has a context: the edit, then the dialog, then m_main.
void TestHelpViewer::f1OpensTopicOfWindow()
{
    QFETCH(int, windowContext);
    QFETCH(int, editContext);
    QFETCH(int, shown);
    QDialog dialog(m_main);
    auto *edit = new QLineEdit(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(edit);
    if (windowContext)
        setHelpContext(&dialog, windowContext);
    if (editContext)
        setHelpContext(edit, editContext);
    dialog.show();
    QTest::keyClick(edit, Qt::Key_F1);
    HelpWindow *window = HelpViewer::currentWindow();
    QVERIFY(window);
    QCOMPARE(window->currentContext(), shown);
}

// The contents request reuses the window opened for 5001. That window is a child of m_main yet
// still a top-level window.
void TestHelpViewer::oneWindowIsReused()
{
    HelpWindow *first = HelpViewer::showContext(5001);
    HelpWindow *second = HelpViewer::showContents();
    QCOMPARE(first, second);
    QCOMPARE(first->parentWidget(), m_main);
    QVERIFY(first->isWindow());
}

// A relative link such as "5006.html" opens in the same window and enables Back. Back returns to
// the contents page, context 0.
void TestHelpViewer::links()
{
    HelpWindow *window = HelpViewer::showContents();
    Q_EMIT window->Browser->anchorClicked(QUrl(QStringLiteral("5006.html")));
    QCOMPARE(window->currentContext(), 5006);
    QVERIFY(window->BackButton->isEnabled());
    window->BackButton->click();
    QCOMPARE(window->currentContext(), 0);

    // From here the shell seam records external opens. The web link must go to the shell, and the
    // help page must stay where it was.
    ShellSeam::record();
    Q_EMIT window->Browser->anchorClicked(QUrl(QStringLiteral("https://www.vendrolith.example/")));
    QCOMPARE(ShellSeam::opened(), QList<QUrl>{QUrl(QStringLiteral("https://www.vendrolith.example/"))});
    QCOMPARE(window->currentContext(), 0);
}

// With no owner installed, the help window has no parent, so it is not deleted with any widget.
// Only uninstall() can end it, and the QPointer going null shows the window was deleted.
void TestHelpViewer::uninstallClosesHelpWindows()
{
    HelpViewer::uninstall();
    HelpViewer::install(nullptr);
    QPointer<HelpWindow> window = HelpViewer::showContext(5002);
    QVERIFY(window);
    QVERIFY(!window->parentWidget());
    HelpViewer::uninstall();
    QVERIFY(!window);
}

QTEST_MAIN(TestHelpViewer)
#include "TestHelpViewer.moc"
