#pragma once

#include <QIcon>

// The button images, drawn for this program at 16 x 16 and twice that size.
namespace stashlog::icons {

QIcon archive();  // a grey database cylinder with a green arrow pointing right
QIcon protocol(); // a blue floppy disk
QIcon close();    // a red cross

} // namespace stashlog::icons
