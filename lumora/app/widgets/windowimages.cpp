/*
 * Paints the button pictures as vector drawings with QPainter, in logical units on a square of 16,
 * 20 or 24. windowIcon asks windowPixmap for two resolutions; windowPixmap takes the side length
 * from windowImageSize, prepares a transparent pixmap, and drawImage picks the routine for the
 * picture. The shape helpers leave their pen and brush set on the shared painter, so a routine
 * sets its own again before it draws further shapes. Coordinates are fixed numbers, which ties
 * each drawing to the side length windowImageSize returns for it.
 */
#include "windowimages.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kOutline(60, 60, 60);
const QColor kYellow(250, 205, 60);
const QColor kBlue(40, 100, 200);
const QColor kGreen(40, 160, 60);
const QColor kRed(210, 40, 40);
const QColor kGrey(150, 150, 150);

QPen outline(qreal width = 0.8)
{
    return QPen(kOutline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A page with a folded corner.
void document(QPainter &p, QRectF r)
{
    QPainterPath page;
    // The fold takes 30 % of the width. The page in drawReadData is 10 wide, so its corner is cut
    // from (8.5, 0.5) to (11.5, 3.5).
    const qreal fold = r.width() * 0.3;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    p.setPen(outline());
    p.setBrush(Qt::white);
    p.drawPath(page);
    // These two lines meet inside the cut corner and make the flap; without them the page would
    // just look clipped.
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// An arrow head at tip pointing in the direction of angle (degrees, 0 = right).
void arrowHead(QPainter &p, QPointF tip, qreal angle, qreal size, const QColor &color)
{
    // Saving keeps the caller's coordinates, pen and brush untouched by the shift, the turn and
    // the colours set below.
    p.save();
    p.translate(tip);
    p.rotate(angle);
    QPolygonF head;
    // The head is laid out pointing right with its tip on the origin, so the shift puts the tip
    // exactly on the given point and the turn pivots around it.
    head << QPointF(0, 0) << QPointF(-size, -size * 0.6) << QPointF(-size, size * 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(head);
    p.restore();
}

// Needs from to lie more than 1.6 widths away from to, since the shaft is shortened by that much.
void straightArrow(QPainter &p, QPointF from, QPointF to, qreal width, const QColor &color)
{
    const QLineF line(from, to);
    QLineF shaft = line;
    // setLength keeps the start and the direction and moves the end. At width 1.6 the shaft ends
    // 2.56 before the tip while the head is 3.84 long, so the two overlap without a gap and the
    // blunt shaft end stays hidden behind the point.
    shaft.setLength(line.length() - width * 1.6);
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(shaft);
    // QLineF counts angles counter-clockwise, but QPainter turns clockwise, hence the minus sign:
    // a line rising to the right at 47 degrees needs a turn of -47.
    arrowHead(p, to, -line.angle(), width * 2.4, color);
}

// The darker back with its tab is painted first and the front over it, so the order of the two
// decides what stays visible.
void folder(QPainter &p, QRectF r, bool open)
{
    p.setPen(outline());
    p.setBrush(kYellow.darker(115));
    QPainterPath back;
    back.moveTo(r.left(), r.bottom());
    back.lineTo(r.left(), r.top() + 1.5);
    back.lineTo(r.left() + r.width() * 0.35, r.top() + 1.5);
    back.lineTo(r.left() + r.width() * 0.45, r.top() + 3);
    back.lineTo(r.right(), r.top() + 3);
    back.lineTo(r.right(), r.bottom());
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(kYellow);
    if (open) {
        QPolygonF front;
        // The open front leans to the right and reaches one unit beyond r, so the caller must
        // leave that room: drawOpenFolder's folder ends at 13 and its front at 14 of 16.
        front << QPointF(r.left(), r.bottom()) << QPointF(r.left() + r.width() * 0.2, r.top() + r.height() * 0.4)
              << QPointF(r.right() + 1, r.top() + r.height() * 0.4) << QPointF(r.right() - r.width() * 0.1, r.bottom());
        p.drawPolygon(front);
    } else {
        // The closed front covers the lower 65 %, which leaves the tab and a strip of the back
        // showing above it.
        p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.35, r.width(), r.height() * 0.65));
    }
}

// Every part is a fraction of r, which lets one routine serve the 14, 21 and 11 unit wide disks.
void floppy(QPainter &p, QRectF r, const QColor &body)
{
    p.setPen(outline());
    p.setBrush(body);
    QPainterPath disk;
    const qreal cut = r.width() * 0.15;
    disk.moveTo(r.topLeft());
    disk.lineTo(r.right() - cut, r.top());
    disk.lineTo(r.right(), r.top() + cut);
    disk.lineTo(r.bottomRight());
    disk.lineTo(r.bottomLeft());
    disk.closeSubpath();
    p.drawPath(disk);
    // Shutter and label.
    p.setBrush(QColor(210, 210, 215));
    p.drawRect(QRectF(r.left() + r.width() * 0.25, r.top(), r.width() * 0.45, r.height() * 0.32));
    p.setBrush(body.darker(160));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(r.left() + r.width() * 0.52, r.top() + r.height() * 0.05, r.width() * 0.1, r.height() * 0.2));
    p.setPen(outline(0.6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(r.left() + r.width() * 0.18, r.top() + r.height() * 0.5, r.width() * 0.64, r.height() * 0.5));
}

void drawReadData(QPainter &p)
{
    document(p, QRectF(1.5, 0.5, 10, 13));
    // Two green circular arrows, one above and one below the centre.
    const QRectF ring(5.5, 5.5, 9.5, 9.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGreen, 1.6, Qt::SolidLine, Qt::FlatCap));
    // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock. The arcs
    // cover 30 to 160 and 210 to 340 degrees and leave a gap of 50 degrees on each side for the
    // arrow heads.
    p.drawArc(ring, 30 * 16, 130 * 16);
    p.drawArc(ring, 210 * 16, 130 * 16);
    // The left head points down and the right one up, so both continue the counter-clockwise run
    // of the arcs.
    arrowHead(p, QPointF(ring.center().x() - 4.2, ring.center().y() - 1.0), 100, 3.0, kGreen);
    arrowHead(p, QPointF(ring.center().x() + 4.2, ring.center().y() + 1.0), -80, 3.0, kGreen);
}

void drawHand(QPainter &p)
{
    p.setPen(outline(0.7));
    p.setBrush(kYellow);
    const qreal fingerX[4] = {4.2, 6.6, 9.0, 11.4};
    const qreal fingerTop[4] = {3.0, 1.2, 1.5, 3.2};
    for (int i = 0; i < 4; ++i)
        p.drawRoundedRect(QRectF(fingerX[i] - 1.1, fingerTop[i], 2.2, 9.0), 1.1, 1.1);
    // Thumb to the left, raised.
    p.save();
    // The origin moves to the root of the thumb first, so that the turn to the left pivots there.
    p.translate(3.5, 10.5);
    p.rotate(-40);
    p.drawRoundedRect(QRectF(-1.1, -4.5, 2.2, 5.5), 1.1, 1.1);
    p.restore();
    // The palm comes last because it has to cover the lower ends of the fingers and the thumb: the
    // fingers end between 10.2 and 12.2, the palm starts at 8.
    p.drawRoundedRect(QRectF(3.0, 8.0, 9.6, 7.3), 2.5, 2.5);
}

void drawOpenFolder(QPainter &p)
{
    folder(p, QRectF(0.5, 4.5, 12.5, 10), true);
    straightArrow(p, QPointF(8.5, 8.0), QPointF(14.5, 1.5), 1.6, kBlue);
}

void drawArrowButton(QPainter &p, bool left)
{
    p.setPen(QPen(kGrey.darker(130), 1));
    p.setBrush(QColor(215, 215, 215));
    p.drawRoundedRect(QRectF(0.5, 0.5, 19, 19), 2, 2);
    QPolygonF arrow;
    arrow << QPointF(4, 10) << QPointF(10, 4) << QPointF(10, 7.5) << QPointF(16, 7.5) << QPointF(16, 12.5)
          << QPointF(10, 12.5) << QPointF(10, 16);
    if (!left) {
        // The right arrow is the left one mirrored about x = 10, the middle of the 20 unit button:
        // the tip moves from 4 to 16.
        for (QPointF &pt : arrow)
            pt.setX(20 - pt.x());
    }
    p.setPen(QPen(kBlue.darker(140), 0.8));
    p.setBrush(kBlue);
    p.drawPolygon(arrow);
}

void drawLineChart(QPainter &p)
{
    p.setPen(QPen(kOutline, 1.0));
    p.drawLine(QPointF(1.5, 1), QPointF(1.5, 14.5));
    p.drawLine(QPointF(1.5, 14.5), QPointF(15, 14.5));
    QPolygonF line;
    line << QPointF(2.5, 12) << QPointF(5.5, 8) << QPointF(8.5, 10) << QPointF(11.5, 4) << QPointF(14.5, 6);
    p.setPen(QPen(kBlue, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(line);
    p.setPen(QPen(kRed, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF second;
    second << QPointF(2.5, 13) << QPointF(6.5, 11) << QPointF(10.5, 12) << QPointF(14.5, 9);
    p.drawPolyline(second);
}

void drawDrive(QPainter &p)
{
    p.setPen(outline());
    QLinearGradient shade(0, 4, 0, 13);
    shade.setColorAt(0, QColor(200, 200, 200));
    shade.setColorAt(1, QColor(120, 120, 120));
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(1, 5, 14, 7.5), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen.lighter(130));
    p.drawEllipse(QRectF(11.5, 9.5, 2, 2));
    p.setPen(QPen(QColor(90, 90, 90), 0.6));
    // Draws slots at 3, 4.5, 6 and 7.5; the bound of 9 keeps them clear of the lamp that starts at
    // 11.5.
    for (qreal x = 3; x < 9; x += 1.5)
        p.drawLine(QPointF(x, 9.5), QPointF(x, 11.5));
}

void drawCraneCar(QPainter &p)
{
    // Hook on its rope.
    p.setPen(QPen(kOutline, 0.8));
    p.drawLine(QPointF(8, 0), QPointF(8, 4));
    p.setBrush(Qt::NoBrush);
    // Three quarters of a circle, from the left through the bottom and the right up to the rope;
    // the upper left quarter stays open as the mouth of the hook.
    p.drawArc(QRectF(6.5, 3.5, 3, 3), 180 * 16, 270 * 16);
    p.drawLine(QPointF(8, 6.5), QPointF(4, 8.5));
    p.drawLine(QPointF(8, 6.5), QPointF(12, 8.5));
    // The car hanging below it.
    p.setPen(outline(0.7));
    p.setBrush(kRed);
    QPainterPath body;
    body.moveTo(1, 13);
    body.lineTo(1, 11);
    body.lineTo(4, 10.8);
    body.lineTo(5.5, 8.5);
    body.lineTo(10.5, 8.5);
    body.lineTo(12.5, 10.8);
    body.lineTo(15, 11.2);
    body.lineTo(15, 13);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(180, 220, 250));
    p.drawRect(QRectF(6, 9.2, 4, 1.6));
    p.setBrush(kOutline);
    p.drawEllipse(QRectF(2.8, 12, 2.8, 2.8));
    p.drawEllipse(QRectF(10.4, 12, 2.8, 2.8));
}

void drawQuestion(QPainter &p)
{
    p.setPen(outline());
    p.setBrush(Qt::white);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(0.5, 0.5, 15, 11.5), 3, 3);
    QPolygonF tail;
    tail << QPointF(3.5, 11.5) << QPointF(2.5, 15.5) << QPointF(7.5, 11.5);
    QPainterPath tailPath;
    tailPath.addPolygon(tail);
    // The tail starts at 11.5, half a unit inside the bubble's lower edge at 12. Uniting the
    // overlapping shapes removes the edge between them, so a single outline runs around both.
    p.drawPath(bubble.united(tailPath));
    QFont font;
    // A pixel size ties the letter to the picture's units; a point size would vary with the
    // screen's resolution and could outgrow the bubble.
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kBlue);
    p.drawText(QRectF(0.5, 0.5, 15, 11.5), Qt::AlignCenter, QStringLiteral("?"));
}

void drawPowerLimit(QPainter &p)
{
    p.setPen(QPen(kRed, 1.0, Qt::DotLine));
    p.drawLine(QPointF(0.5, 13.5), QPointF(15.5, 13.5));
    QPolygonF triangle;
    triangle << QPointF(8, 1.5) << QPointF(14, 11.5) << QPointF(2, 11.5);
    p.setPen(QPen(kRed.darker(130), 0.8));
    p.setBrush(kRed);
    p.drawPolygon(triangle);
}

void drawHeap(QPainter &p)
{
    p.setPen(outline(0.6));
    p.setBrush(kBlue);
    p.drawRect(QRectF(1, 10, 5, 5));
    p.setBrush(kGreen);
    p.drawEllipse(QRectF(6, 10, 5, 5));
    p.setBrush(kYellow);
    p.drawRect(QRectF(10.5, 11, 4.5, 4));
    p.setBrush(kRed);
    QPolygonF triangle;
    triangle << QPointF(6, 4.5) << QPointF(9.5, 10) << QPointF(2.5, 10);
    p.drawPolygon(triangle);
    p.setBrush(QColor(160, 80, 200));
    p.drawEllipse(QRectF(8.5, 5.5, 4.5, 4.5));
    p.setBrush(QColor(250, 140, 40));
    p.drawRect(QRectF(5, 1, 4, 3.5));
}

void drawBrushCanvas(QPainter &p)
{
    // Canvas on its easel.
    p.setPen(outline());
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 4.5, 15, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue.lighter(140));
    p.drawRect(QRectF(4, 6, 6, 5));
    p.setBrush(kGreen.lighter(130));
    p.drawRect(QRectF(8, 12, 8, 6));
    p.setPen(QPen(kOutline, 1));
    p.drawLine(QPointF(6, 19.5), QPointF(4, 23.5));
    p.drawLine(QPointF(14, 19.5), QPointF(16, 23.5));
    // The brush across it.
    p.save();
    // The brush is laid out upright and turned by 40 degrees about (17, 9). Its tip at (0, 8)
    // lands near (11.9, 15.1) on the canvas, the handle's end near (22.8, 2.1), still inside the
    // 24 units.
    p.translate(17, 9);
    p.rotate(40);
    p.setPen(outline(0.7));
    p.setBrush(QColor(170, 110, 60));
    p.drawRoundedRect(QRectF(-1.2, -9, 2.4, 10), 1, 1);
    p.setBrush(kGrey);
    p.drawRect(QRectF(-1.6, 1, 3.2, 2.5));
    p.setBrush(kRed);
    QPainterPath tip;
    tip.moveTo(-1.6, 3.5);
    tip.lineTo(1.6, 3.5);
    tip.quadTo(1.4, 7, 0, 8);
    tip.quadTo(-1.4, 7, -1.6, 3.5);
    p.drawPath(tip);
    p.restore();
}

void drawFolderGreen(QPainter &p)
{
    folder(p, QRectF(1, 6, 18, 15), false);
    straightArrow(p, QPointF(13, 16), QPointF(22.5, 6.5), 2.2, kGreen);
}

void drawFloppyDocument(QPainter &p)
{
    // The disk goes first, as the page overlaps its upper right corner.
    floppy(p, QRectF(0.5, 3.5, 11, 11.5), kBlue);
    document(p, QRectF(8, 0.5, 7.5, 9.5));
    p.setPen(QPen(kGrey, 0.6));
    for (qreal y = 4; y < 9; y += 1.5)
        p.drawLine(QPointF(9.2, y), QPointF(13.8, y));
}

void drawImage(QPainter &p, WindowImage image)
{
    // There is no default, so a compiler that checks enum switches can point out a picture without
    // a routine; such a value would leave the pixmap transparent.
    switch (image) {
    case WindowImage::ReadData:
        drawReadData(p);
        break;
    case WindowImage::Close:
        drawHand(p);
        break;
    case WindowImage::OpenFolder:
        drawOpenFolder(p);
        break;
    case WindowImage::Floppy:
        floppy(p, QRectF(1, 1, 14, 14), kBlue);
        break;
    case WindowImage::ArrowLeft:
        drawArrowButton(p, true);
        break;
    case WindowImage::ArrowRight:
        drawArrowButton(p, false);
        break;
    case WindowImage::LineChart:
        drawLineChart(p);
        break;
    case WindowImage::Drive:
        drawDrive(p);
        break;
    case WindowImage::CraneCar:
        drawCraneCar(p);
        break;
    case WindowImage::Question:
        drawQuestion(p);
        break;
    case WindowImage::PowerLimit:
        drawPowerLimit(p);
        break;
    case WindowImage::Heap:
        drawHeap(p);
        break;
    case WindowImage::BrushCanvas:
        drawBrushCanvas(p);
        break;
    case WindowImage::FolderGreen:
        drawFolderGreen(p);
        break;
    case WindowImage::FloppyGrey:
        floppy(p, QRectF(1.5, 1.5, 21, 21), kGrey);
        break;
    case WindowImage::FloppyDocument:
        drawFloppyDocument(p);
        break;
    }
}

} // namespace

// The result must match the units the picture is drawn in. A new 20 or 24 unit picture needs a
// case here, otherwise it falls to 16 and is cut off at the right and the bottom.
int windowImageSize(WindowImage image)
{
    switch (image) {
    case WindowImage::ArrowLeft:
    case WindowImage::ArrowRight:
        return 20;
    case WindowImage::BrushCanvas:
    case WindowImage::FolderGreen:
    case WindowImage::FloppyGrey:
        return 24;
    default:
        return 16;
    }
}

QPixmap windowPixmap(WindowImage image, qreal devicePixelRatio)
{
    const int size = windowImageSize(image);
    // Rounding matters for fractional ratios: 16 units at 1.1 are 17.6 and give 18 pixels.
    QPixmap pixmap(qRound(size * devicePixelRatio), qRound(size * devicePixelRatio));
    // The ratio has to be set before the painter opens on the pixmap, as it makes the painter
    // scale logical units: at 2.0 a 16 unit drawing fills 32 pixels.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's contents are undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawImage(p, image);
    return pixmap;
}

QIcon windowIcon(WindowImage image)
{
    QIcon icon;
    icon.addPixmap(windowPixmap(image, 1.0));
    icon.addPixmap(windowPixmap(image, 2.0));
    return icon;
}
