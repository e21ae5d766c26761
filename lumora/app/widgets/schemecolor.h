#pragma once

#include "colorscheme.h"

#include <QColor>
#include <QVariant>
#include <QWidget>

class QAbstractButton;

namespace lumora {

// The one place where scheme colours ($00BBGGRR) meet Qt's colours.
inline QColor toQColor(LclColor c)
{
    return QColor(lclRed(c), lclGreen(c), lclBlue(c));
}

inline LclColor toLclColor(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return lclColor(rgb.red(), rgb.green(), rgb.blue());
}

// A colour button keeps its colour in this dynamic property (an LclColor), so
// that every chart reads the colour from its button when it draws, as the
// colour page leaves it.
inline constexpr char kColorButtonProperty[] = "lclColor";

// The colour a colour button shows: its role's default until the colour page
// has set one.
inline LclColor buttonLclColor(const QWidget *button)
{
    const QVariant v = button ? button->property(kColorButtonProperty) : QVariant();
    if (v.isValid())
        return LclColor(v.toUInt());
    if (button)
        if (const auto role = colorRoleOfButton(button->objectName()))
            return defaultColor(*role);
    return color::clBlack;
}

inline QColor buttonColor(const QWidget *button)
{
    return toQColor(buttonLclColor(button));
}

// Gives a colour button its colour and shows it as a swatch beside the
// caption. Only the colour page calls this (it also stores the scheme).
void setButtonLclColor(QAbstractButton *button, LclColor c);

} // namespace lumora
