#pragma once

#include "reportsink.h"

#include <functional>

class TForm1;

// The main window as the core sees it: status bar panels, protocol memo,
// progress bar, pending events and the clock.
class WindowSink : public lumora::ReportSink {
public:
    explicit WindowSink(TForm1 &form) : m_form(form) {}

    void setStatus(int panel, const QString &text) override;
    void protocol(const QString &line) override;
    void reportError(const QString &message) override;
    void setProgressRange(int minimum, int maximum) override;
    void setProgress(int position) override;
    void processEvents() override;
    QDateTime now() const override;

    // Replaces the wall clock (tests).
    std::function<QDateTime()> clock;

private:
    TForm1 &m_form;
};
