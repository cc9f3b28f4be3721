// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramValues.h"
#include "Version.h"

QString DefaultProductTitle()
{
    return QStringLiteral("Curiodex/Vaultry Edition");
}

// Starts as the default title; readers such as the report windows fall back to DefaultProductTitle
// when it is empty.
QString ProductTitle = DefaultProductTitle();
// The leading colon makes this a Qt resource path.
QString HelpFilePath = QStringLiteral(":/help");
// Default-constructed, so it is a null image.
QImage BlankPicture;

QString VersionText()
{
    // CURIODEX_VERSION comes from Version.h and must be a string literal for QStringLiteral to
    // accept it.
    return QStringLiteral(CURIODEX_VERSION);
}

QUrl UpdatePageAddress()
{
    return QUrl(QStringLiteral("https://www.vendrolith.example/curiodex/update"));
}

QString SupportAddress()
{
    return QStringLiteral("support@vendrolith.example");
}

QUrl EbayHomePage()
{
    return QUrl(QStringLiteral("https://www.ebay.com/"));
}
