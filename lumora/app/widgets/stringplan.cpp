#include "windowimages.h"

#include <QPainter>
#include <QPainterPath>

#include <vector>

// The plant's module plan: 11 columns by 4 rows of modules on an orange roof.
// The left five columns (green) form string 2, the right six (blue) string 1;
// the first two places of the top row are left free around a roof window.
namespace {

constexpr int kWidth = 655;
constexpr int kHeight = 396;
constexpr int kColumns = 11;
constexpr int kRows = 4;
constexpr int kModuleW = 50;
constexpr int kModuleH = 72;
constexpr int kGap = 4;
constexpr int kLeft = (kWidth - (kColumns * kModuleW + (kColumns - 1) * kGap)) / 2;
constexpr int kTop = 24;
constexpr int kFirstColumnOfString1 = 5; // counted from 0

const QColor kRoof(240, 150, 50);
const QColor kString1(50, 100, 200);
const QColor kString2(50, 160, 70);
const QColor kWire(30, 30, 30);

QRectF moduleRect(int column, int row)
{
    return QRectF(kLeft + column * (kModuleW + kGap), kTop + row * (kModuleH + kGap), kModuleW, kModuleH);
}

bool isFree(int column, int row)
{
    return row == 0 && column < 2;
}

void drawModule(QPainter &p, const QRectF &r, const QColor &color)
{
    p.setPen(QPen(color.darker(170), 1.5));
    p.setBrush(color);
    p.drawRect(r);
    // The cells of the module.
    p.setPen(QPen(color.lighter(125), 0.7));
    for (int i = 1; i < 3; ++i) {
        const qreal x = r.left() + r.width() * i / 3.0;
        p.drawLine(QPointF(x, r.top() + 2), QPointF(x, r.bottom() - 2));
    }
    for (int i = 1; i < 5; ++i) {
        const qreal y = r.top() + r.height() * i / 5.0;
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    }
}

// The modules of a string in wiring order: column by column, down the first
// and up the next.
std::vector<QPointF> wiringPath(int firstColumn, int lastColumn)
{
    std::vector<QPointF> points;
    bool down = true;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        for (int i = 0; i < kRows; ++i) {
            const int row = down ? i : kRows - 1 - i;
            if (!isFree(column, row))
                points.push_back(moduleRect(column, row).center());
        }
        down = !down;
    }
    return points;
}

void connectionPoint(QPainter &p, QPointF at, int number)
{
    const QRectF circle(at.x() - 9, at.y() - 9, 18, 18);
    p.setPen(QPen(kWire, 1.5));
    p.setBrush(Qt::white);
    p.drawEllipse(circle);
    QFont font;
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.drawText(circle, Qt::AlignCenter, QString::number(number));
}

void drawWiring(QPainter &p, const std::vector<QPointF> &path)
{
    QPolygonF line;
    for (const QPointF &pt : path)
        line << pt;
    p.setPen(QPen(kWire, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(line);
    // Connection points: the two ends and two plugs along the chain.
    const size_t n = path.size();
    const size_t at[4] = {0, n / 3, 2 * n / 3, n - 1};
    for (int i = 0; i < 4; ++i)
        connectionPoint(p, path[at[i]], i + 1);
}

void bigNumber(QPainter &p, const QRectF &area, const QString &number)
{
    QFont font;
    font.setPixelSize(150);
    font.setBold(true);
    QPainterPath text;
    text.addText(0, 0, font, number);
    const QRectF bounds = text.boundingRect();
    text.translate(area.center() - bounds.center());
    p.setPen(QPen(QColor(20, 20, 20, 200), 3));
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawPath(text);
}

} // namespace

QPixmap stringPlanPixmap()
{
    QPixmap pixmap(kWidth, kHeight);
    pixmap.fill(kRoof);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // The free area of the top row with its roof window.
    const QRectF free = moduleRect(0, 0).united(moduleRect(1, 0));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(Qt::white);
    p.drawRect(free);
    p.setBrush(QColor(150, 190, 230));
    p.setPen(QPen(QColor(80, 80, 80), 1.5));
    p.drawRect(QRectF(free.center().x() - 18, free.center().y() - 14, 36, 28));

    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            if (!isFree(column, row))
                drawModule(p, moduleRect(column, row), column < kFirstColumnOfString1 ? kString2 : kString1);
        }
    }

    const QRectF string2 = moduleRect(0, 0).united(moduleRect(kFirstColumnOfString1 - 1, kRows - 1));
    const QRectF string1 = moduleRect(kFirstColumnOfString1, 0).united(moduleRect(kColumns - 1, kRows - 1));
    bigNumber(p, string2, QStringLiteral("2"));
    bigNumber(p, string1, QStringLiteral("1"));
    drawWiring(p, wiringPath(0, kFirstColumnOfString1 - 1));
    drawWiring(p, wiringPath(kFirstColumnOfString1, kColumns - 1));

    // Column numbers along the bottom.
    QFont font;
    font.setPixelSize(16);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(40, 40, 40));
    for (int column = 0; column < kColumns; ++column) {
        const QRectF cell = moduleRect(column, kRows - 1);
        p.drawText(QRectF(cell.left(), cell.bottom() + 6, cell.width(), 24), Qt::AlignCenter,
                   QString::number(column + 1));
    }
    return pixmap;
}
