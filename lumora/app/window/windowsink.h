#pragma once

#include "reportsink.h"

#include <functional>

class QProgressBar;
class WindowServices;

// The window as the core sees it: status bar panels and protocol memo of
// the window, its progress bar, pending events and the clock.
class WindowSink : public lumora::ReportSink {
public:
    explicit WindowSink(WindowServices &window) : m_window(window) {}

    void setStatus(int panel, const QString &text) override;
    void protocol(const QString &line) override;
    void reportError(const QString &message) override;
    void setProgressRange(int minimum, int maximum) override;
    void setProgress(int position) override;
    void processEvents() override;
    QDateTime now() const override;

    // Replaces the wall clock (tests).
    std::function<QDateTime()> clock;
    // The window's progress bar.
    QProgressBar *progressBar = nullptr;

private:
    WindowServices &m_window;
};
