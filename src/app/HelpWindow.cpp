// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HelpWindow.h"

#include "app/HelpTopics.h"
#include "widgets/MessageBox.h"
#include "widgets/ShellOpen.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

// As a Qt::Window, the help window is a top-level window of its own, yet it is still a child of
// the owner and is deleted with it.
HelpWindow::HelpWindow(QWidget *owner)
    : QWidget(owner, Qt::Window)
    , Browser(new QTextBrowser(this))
    , ContentsButton(new QToolButton(this))
    , BackButton(new QToolButton(this))
    , ForwardButton(new QToolButton(this))
{
    // Closing deletes the window; HelpViewer then finds a null pointer in its list.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(680, 560);

    // The ampersands mark the Alt shortcuts for the buttons.
    ContentsButton->setText(QStringLiteral("&Contents"));
    BackButton->setText(QStringLiteral("&Back"));
    ForwardButton->setText(QStringLiteral("&Forward"));
    ContentsButton->setIcon(QIcon(QStringLiteral(":/icons/help.svg")));
    BackButton->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    ForwardButton->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    for (QToolButton *b : {ContentsButton, BackButton, ForwardButton}) {
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
    }
    // The buttons start disabled; the browser's backwardAvailable and forwardAvailable signals
    // switch them on as history builds up.
    BackButton->setEnabled(false);
    ForwardButton->setEnabled(false);

    // The browser follows no link on its own: each click goes to openLink, which chooses between a
    // help page and the desktop's handler.
    Browser->setOpenLinks(false);
    Browser->document()->setDocumentMargin(10);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ContentsButton);
    buttons->addWidget(BackButton);
    buttons->addWidget(ForwardButton);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(buttons);
    layout->addWidget(Browser);

    // Contents goes through showContents, so it gets the same same-page check and title update as
    // a topic.
    connect(ContentsButton, &QToolButton::clicked, this, &HelpWindow::showContents);
    connect(BackButton, &QToolButton::clicked, Browser, &QTextBrowser::backward);
    connect(ForwardButton, &QToolButton::clicked, Browser, &QTextBrowser::forward);
    connect(Browser, &QTextBrowser::backwardAvailable, BackButton, &QToolButton::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, ForwardButton, &QToolButton::setEnabled);
    connect(Browser, &QTextBrowser::anchorClicked, this, &HelpWindow::openLink);
    // Every page change, including Back and Forward, renames the window.
    connect(Browser, &QTextBrowser::sourceChanged, this, &HelpWindow::updateTitle);
}

void HelpWindow::showContents()
{
    showSource(HelpTopics::contentsUrl());
}

void HelpWindow::showTopic(int context)
{
    showSource(HelpTopics::topicUrl(context));
}

void HelpWindow::showSource(const QUrl &url)
{
    // The page already on show is not set again. The title is still refreshed below, since
    // sourceChanged comes only with a new source.
    if (Browser->source() != url)
        Browser->setSource(url);
    updateTitle();
}

int HelpWindow::currentContext() const
{
    // The result is 0 on the contents page and on any other page outside the topics.
    return HelpTopics::contextOf(Browser->source());
}

QUrl HelpWindow::currentSource() const
{
    return Browser->source();
}

QString HelpWindow::topicTitle() const
{
    return Browser->documentTitle();
}

void HelpWindow::openLink(const QUrl &url)
{
    // Resource links and relative links (such as "5002.html" on the contents page) are resolved
    // against the page on show and opened here. Anything else, such as a web link, goes to the
    // desktop's handler, and a failure is shown as an error.
    if (url.scheme() == QLatin1String("qrc") || url.isRelative()) {
        showSource(Browser->source().resolved(url));
        return;
    }
    QString error;
    if (!OpenWithShell(url, &error))
        ShowMessage(MessageKind::Error, error);
}

void HelpWindow::updateTitle()
{
    const QString caption = QStringLiteral("Curiodex Help");
    // The title comes from the page's own HTML title, trimmed; a page titled "Searching" would
    // give "Curiodex Help - Searching".
    const QString title = topicTitle().trimmed();
    // The contents page is called what the window is called: its name is said once.
    setWindowTitle(title.isEmpty() || title == caption ? caption : caption + QStringLiteral(" - ") + title);
}
