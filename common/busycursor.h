#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace suite {

// The hourglass for the length of a scope; nested guards stack. For the
// windows of the programs only: the core never shows a cursor.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace suite
