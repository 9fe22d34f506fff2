/*
 * Draws the update dialog's picture on a transparent square pixmap: a gold coin with a rouble
 * sign, circled by two blue arcs whose arrowheads make a refresh sign.
 */
#include "plugins/dialog/UpdatePicture.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

QPixmap UpdatePicture()
{
    // One size for width and height; the coin's rectangle, 14 to 75, leaves 14 pixels on every
    // side, and the ring's, 5 to 84, leaves 5.
    constexpr int Side = 89;
    QPixmap picture(Side, Side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    // The coin.
    QRadialGradient gold(QPointF(34, 30), 52);
    gold.setColorAt(0, QColor(0xFF, 0xE8, 0x8A));
    gold.setColorAt(1, QColor(0xC8, 0x8A, 0x12));
    painter.setPen(QPen(QColor(0x8A, 0x5A, 0x08), 2));
    painter.setBrush(gold);
    painter.drawEllipse(QRectF(14, 14, 61, 61));

    // The rouble sign.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(36);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x6A, 0x40, 0x00));
    // The same rectangle as the coin with AlignCenter centres the sign on the coin.
    painter.drawText(QRectF(14, 14, 61, 61), Qt::AlignCenter, QString(QChar(0x20BD)));

    // Two arrows around it: a refresh.
    QPen arrow(QColor(0x1F, 0x6F, 0xC5), 5, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(arrow);
    painter.setBrush(Qt::NoBrush);
    const QRectF ring(5, 5, 79, 79);
    // Qt angles are in sixteenths of a degree, counter-clockwise from three o'clock: the arcs run
    // from 30° to 150° and from 210° to 330°, leaving 60° gaps at the left and the right.
    painter.drawArc(ring, 30 * 16, 120 * 16);
    painter.drawArc(ring, 210 * 16, 120 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1F, 0x6F, 0xC5));
    QPainterPath head;
    // Each triangle sits at the counter-clockwise end of an arc: the ring's point at 150° is about
    // (10.3, 24.8), beside the first triangle, and the one at 330° is about (78.7, 64.3), beside
    // the second.
    head.moveTo(10, 30);
    head.lineTo(22, 24);
    head.lineTo(8, 16);
    head.closeSubpath();
    head.moveTo(79, 59);
    head.lineTo(67, 65);
    head.lineTo(81, 73);
    head.closeSubpath();
    painter.drawPath(head);
    return picture;
}
