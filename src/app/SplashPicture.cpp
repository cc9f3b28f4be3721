// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SplashPicture.h"

#include "app/KeptPictures.h"
#include "app/ProgramValues.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <utility>

namespace {
// Size in screen pixels. DrawSplashPicture and SplashPicture both multiply it by the device pixel
// ratio to get the device pixels.
constexpr int Width = 249;
constexpr int Height = 200;

// A glass-fronted cabinet with shelves of small treasures.
void DrawCabinet(QPainter &p, const QRectF &r)
{
    // The body of the cabinet is filled with this colour, and the shelves use it too, so they read
    // as part of the frame.
    const QColor wood(0x8a, 0x55, 0x2c);
    const QColor woodDark(0x5c, 0x36, 0x1a);
    p.setPen(QPen(woodDark, 2));
    p.setBrush(wood);
    p.drawRoundedRect(r, 3, 3);

    // The glass is inset 6 pixels on every side. For the cabinet at (22, 30, 80 by 132) this gives
    // glass at (28, 36, 68 by 120).
    const QRectF glass = r.adjusted(6, 6, -6, -6);
    QLinearGradient pane(glass.topLeft(), glass.bottomRight());
    pane.setColorAt(0, QColor(0xfd, 0xf3, 0xdc));
    pane.setColorAt(1, QColor(0xe9, 0xd4, 0xa8));
    p.setPen(QPen(woodDark, 1));
    p.setBrush(pane);
    p.drawRect(glass);

    // Two shelves split the glass into three bays. With a glass height of 120, the gap is 40 and
    // the shelves lie at y 76 and 116. Each is 4 pixels thick and centred on its line.
    const qreal shelfGap = glass.height() / 3;
    for (int i = 1; i < 3; ++i) {
        const qreal y = glass.top() + i * shelfGap;
        p.fillRect(QRectF(glass.left(), y - 2, glass.width(), 4), wood);
    }

    // Bottom shelf: three coins.
    const qreal baseY = glass.bottom() - 4;
    // Three 12-pixel coins sit 15 pixels apart, starting 6 pixels in and standing 4 pixels above
    // the glass's bottom edge. At a glass left of 28 they span x 34 to 76, well inside the glass,
    // which ends at 96.
    for (int i = 0; i < 3; ++i) {
        const QRectF coin(glass.left() + 6 + i * 15, baseY - 12, 12, 12);
        // The gradient's centre is moved up and left of the coin's centre, so the light part falls
        // on that side.
        QRadialGradient gold(coin.center() - QPointF(2, 2), 8);
        gold.setColorAt(0, QColor(0xff, 0xe8, 0x8a));
        gold.setColorAt(1, QColor(0xc9, 0x8f, 0x16));
        p.setPen(QPen(QColor(0x8c, 0x5e, 0x07), 1));
        p.setBrush(gold);
        p.drawEllipse(coin);
    }

    // Middle shelf: a vase and a little box.
    const qreal midY = glass.top() + 2 * shelfGap - 2;
    // The vase's base runs from vx+4 to vx+12 and its mouth from vx+5 to vx+11, 22 pixels higher.
    // The curves bulge outward between them.
    QPainterPath vase;
    const qreal vx = glass.left() + 12;
    vase.moveTo(vx + 4, midY);
    vase.cubicTo(vx - 4, midY - 10, vx + 2, midY - 18, vx + 5, midY - 22);
    vase.lineTo(vx + 11, midY - 22);
    vase.cubicTo(vx + 14, midY - 18, vx + 20, midY - 10, vx + 12, midY);
    vase.closeSubpath();
    p.setPen(QPen(QColor(0x1f, 0x4e, 0x8c), 1));
    p.setBrush(QColor(0x3f, 0x7f, 0xcf));
    p.drawPath(vase);
    p.setBrush(QColor(0xb8, 0x3a, 0x3a));
    p.setPen(QPen(QColor(0x70, 0x1e, 0x1e), 1));
    p.drawRect(QRectF(glass.right() - 20, midY - 12, 13, 12));

    // Top shelf: a stamp and a toy car.
    const qreal topY = glass.top() + shelfGap - 2;
    p.setPen(QPen(QColor(0x6b, 0x6b, 0x6b), 1, Qt::DotLine));
    p.setBrush(QColor(0xf6, 0xf6, 0xf6));
    p.drawRect(QRectF(glass.left() + 6, topY - 18, 14, 17));
    p.fillRect(QRectF(glass.left() + 9, topY - 15, 8, 9), QColor(0x3c, 0x9a, 0x5a));
    p.setPen(QPen(QColor(0x27, 0x27, 0x27), 1));
    p.setBrush(QColor(0xe0, 0x7b, 0x1a));
    p.drawRoundedRect(QRectF(glass.right() - 26, topY - 10, 20, 7), 2, 2);
    p.setBrush(QColor(0x33, 0x33, 0x33));
    p.drawEllipse(QRectF(glass.right() - 24, topY - 5, 5, 5));
    p.drawEllipse(QRectF(glass.right() - 13, topY - 5, 5, 5));
}
} // namespace

QPixmap DrawSplashPicture(qreal devicePixelRatio)
{
    // The pixmap is rounded up to whole device pixels. A ratio of 1.5 gives 374 by 300, because
    // 249 times 1.5 is 373.5.
    QPixmap pixmap(qCeil(Width * devicePixelRatio), qCeil(Height * devicePixelRatio));
    // With the ratio set, everything below is drawn in screen coordinates of 249 by 200, and the
    // painter scales it to the device pixels.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, Height);
    sky.setColorAt(0, QColor(0x1d, 0x2f, 0x4f));
    sky.setColorAt(1, QColor(0x3b, 0x5f, 0x8f));
    p.fillRect(0, 0, Width, Height, sky);

    // A soft light behind the cabinet.
    QRadialGradient glow(QPointF(62, 96), 80);
    glow.setColorAt(0, QColor(255, 236, 190, 110));
    glow.setColorAt(1, QColor(255, 236, 190, 0));
    p.fillRect(0, 0, Width, Height, glow);

    // The cabinet takes the left part of the picture, and the lettering starts at x 108, to its
    // right.
    DrawCabinet(p, QRectF(22, 30, 80, 132));

    QFont title(QStringLiteral("Liberation Serif"));
    title.setPixelSize(30);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0xff, 0xe6, 0xa6));
    p.drawText(QRectF(108, 48, 136, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Curiodex"));

    QFont edition(QStringLiteral("Liberation Sans"));
    edition.setPixelSize(14);
    edition.setItalic(true);
    p.setFont(edition);
    p.setPen(QColor(0xe8, 0xee, 0xf6));
    p.drawText(QRectF(110, 84, 134, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vaultry Edition"));

    // The rule between the edition line and the version is drawn half-transparent.
    p.setPen(QPen(QColor(0xff, 0xe6, 0xa6, 160), 1));
    p.drawLine(QPointF(110, 110), QPointF(236, 110));

    QFont small(QStringLiteral("Liberation Sans"));
    small.setPixelSize(11);
    p.setFont(small);
    p.setPen(QColor(0xc9, 0xd6, 0xe8));
    p.drawText(QRectF(110, 116, 134, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Version %1").arg(VersionText()));
    p.drawText(QRectF(110, 132, 134, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("for the collector in you"));
    p.drawText(QRectF(110, 170, 134, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vendrolith Software"));
    return pixmap;
}

QPixmap SplashPicture(qreal devicePixelRatio)
{
    // This is the same rounded-up size that DrawSplashPicture makes, passed with the key so the
    // picture got back matches this ratio.
    const QSize pixels(qCeil(Width * devicePixelRatio), qCeil(Height * devicePixelRatio));
    // The key holds the ratio in hundredths, so a ratio of 1.5 gives splash-150. The lambda draws
    // the picture afresh and turns it into an image.
    QImage image = KeptPictures::get(QStringLiteral("splash-%1").arg(qRound(devicePixelRatio * 100)), pixels,
                                     [devicePixelRatio] { return DrawSplashPicture(devicePixelRatio).toImage(); });
    // The pixmap takes the image's pixels as they are, without a copy.
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    // The ratio is set on the pixmap itself, so it is laid out at 249 by 200 screen pixels,
    // whatever ratio the image carried.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}
