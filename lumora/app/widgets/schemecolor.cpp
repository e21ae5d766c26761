/*
 * Stores the colour in the button's property, where buttonLclColor() finds it, and paints the
 * matching icon.
 */
#include "schemecolor.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPixmap>

namespace lumora {

void setButtonLclColor(QAbstractButton *button, LclColor c)
{
    button->setProperty(kColorButtonProperty, uint(c));
    QPixmap swatch(16, 16);
    swatch.fill(toQColor(c));
    QPainter painter(&swatch);
    painter.setPen(Qt::darkGray);
    // The outline reaches one pixel past the given size, so 15 frames all 16 pixels.
    painter.drawRect(0, 0, 15, 15);
    painter.end();
    button->setIcon(QIcon(swatch));
    button->setIconSize(QSize(16, 16));
}

} // namespace lumora
