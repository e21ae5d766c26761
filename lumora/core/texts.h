#pragma once

#include <QString>

// Lumora's resource texts, one constant per identifier, in alphabetical order
// of identifier.
namespace lumora::res {

inline const QString rserrorinv = QStringLiteral("Wechselrichter Fehler");

} // namespace lumora::res
