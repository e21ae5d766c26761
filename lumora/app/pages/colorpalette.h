#pragma once

#include "colorscheme.h"

#include <QColor>

// The colours the charts paint in, as the colour page's buttons hold them
// when a chart draws.
class ColorPalette {
public:
    virtual ~ColorPalette() = default;
    virtual QColor colorOf(lumora::ColorRole role) const = 0;
    // The face colour of the window's buttons (bars drawn "in the
    // background").
    virtual QColor buttonFace() const = 0;
};
