// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HelpTopics.h"

#include "app/ProgramValues.h"

#include <QFileInfo>

namespace {
QUrl ResourceUrl(const QString &fileName)
{
    QString folder = HelpFilePath;
    // The colon of the Qt resource form is dropped; for example, a folder of ":/help" would give
    // qrc:/help/contents.html.
    if (folder.startsWith(u':'))
        folder.remove(0, 1);
    QUrl url;
    url.setScheme(QStringLiteral("qrc"));
    url.setPath(folder + u'/' + fileName);
    return url;
}
} // namespace

QList<int> HelpTopics::contexts()
{
    // The list is kept ascending, as the header promises; hasTopic searches it from the start each
    // time.
    return {1000, 2001, 2002, 3001, 3002, 4001, 5001, 5002, 5003, 5004, 5005, 5006, 5007, 5008, 5009, 6001, 6002, 6003};
}

bool HelpTopics::hasTopic(int context)
{
    return contexts().contains(context);
}

QUrl HelpTopics::contentsUrl()
{
    return ResourceUrl(QStringLiteral("contents.html"));
}

QUrl HelpTopics::topicUrl(int context)
{
    // A context with no topic, such as 9999, falls back to the contents page.
    if (!hasTopic(context))
        return contentsUrl();
    return ResourceUrl(QStringLiteral("%1.html").arg(context));
}

int HelpTopics::contextOf(const QUrl &url)
{
    bool ok = false;
    // The file's base name is the number: qrc:/help/5003.html gives 5003. contents.html fails
    // toInt and gives 0, and so does a number that has no topic.
    const int context = QFileInfo(url.path()).completeBaseName().toInt(&ok);
    return ok && hasTopic(context) ? context : 0;
}
