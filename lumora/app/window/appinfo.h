#pragma once

#include <QString>

namespace lumora {
// Version text shown in the protocol header and published files.
inline const QString kVersionText = QStringLiteral("V4.6  04/2024");
// The application's title: the title of its message boxes. The window's
// caption is its own (the inverter's identification follows it).
inline const QString kApplicationTitle = QStringLiteral("Danfoss Inverter");
} // namespace lumora
