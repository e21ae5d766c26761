#pragma once

#include <QString>

namespace lumora {
// Version text shown in the protocol header and published files.
inline const QString kVersionText = QStringLiteral("V4.6  04/2024");
} // namespace lumora
