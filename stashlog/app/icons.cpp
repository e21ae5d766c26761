/*
 * Paints the button images from vector shapes at run time. Each public function hands a drawing
 * lambda to drawn(), which runs it once for each pixmap size and collects the results in one
 * QIcon. Later shapes cover earlier ones, so the order of the drawing calls matters, and a pen or
 * brush stays in force until the next one is set.
 */
#include "icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace stashlog::icons {

namespace {

// Draws on a 16 x 16 canvas, scaled to the pixmap's size.
QIcon drawn(const std::function<void(QPainter &)> &draw)
{
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // At 32 pixels the factor is 2: the point (15.5, 9) lands on (31, 18) and a pen of 0.8
        // becomes 1.6 pixels wide.
        p.scale(size / 16.0, size / 16.0);
        draw(p);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon archive()
{
    return drawn([](QPainter &p) {
        const QColor body(150, 150, 155);
        const QColor top(200, 200, 205);
        p.setPen(QPen(QColor(80, 80, 85), 0.8));
        p.setBrush(body);
        p.drawRect(QRectF(1.5, 3.5, 9, 9));
        p.drawEllipse(QRectF(1.5, 10.5, 9, 4));
        p.setPen(Qt::NoPen);
        // Hides the upper arc of the bottom ellipse. It starts at 1.9, which is 1.5 plus half the
        // pen width, so the side outline stays visible.
        p.drawRect(QRectF(1.9, 8, 8.2, 4.5));
        p.setPen(QPen(QColor(80, 80, 85), 0.8));
        p.setBrush(top);
        p.drawEllipse(QRectF(1.5, 1.5, 9, 4));
        QPainterPath arrow;
        arrow.moveTo(7, 7);
        arrow.lineTo(11, 7);
        arrow.lineTo(11, 4.5);
        arrow.lineTo(15.5, 9);
        arrow.lineTo(11, 13.5);
        arrow.lineTo(11, 11);
        arrow.lineTo(7, 11);
        arrow.closeSubpath();
        p.setPen(QPen(QColor(20, 100, 20), 0.8));
        p.setBrush(QColor(40, 170, 40));
        p.drawPath(arrow);
    });
}

QIcon protocol()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(QColor(20, 40, 110), 0.8));
        p.setBrush(QColor(40, 90, 200));
        QPainterPath disk;
        disk.moveTo(1.5, 1.5);
        disk.lineTo(12.5, 1.5);
        disk.lineTo(14.5, 3.5);
        disk.lineTo(14.5, 14.5);
        disk.lineTo(1.5, 14.5);
        disk.closeSubpath();
        p.drawPath(disk);
        p.setBrush(QColor(220, 225, 235));
        p.drawRect(QRectF(4, 1.5, 7, 4.5));
        p.setBrush(QColor(30, 60, 150));
        p.drawRect(QRectF(8.5, 2.3, 1.6, 3));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 8.5, 9, 6));
    });
}

QIcon close()
{
    return drawn([](QPainter &p) {
        // The round caps reach 1.5 beyond the end points, so the cross spans 2 to 14 and stays
        // inside the canvas.
        p.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    });
}

} // namespace stashlog::icons
