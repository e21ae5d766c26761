#pragma once

#include <QDateTime>
#include <QString>

namespace lumora {

// How the core talks back to whoever runs it: the main window shows these in
// its status bar, protocol memo and progress bar; tests record them.
class ReportSink {
public:
    virtual ~ReportSink() = default;

    // Text of status panel 0 (inverter), 1 (identification) or 2 (messages).
    virtual void setStatus(int panel, const QString &text) = 0;
    // A line added to the protocol memo.
    virtual void protocol(const QString &line) = 0;
    // A failure the operation reports and goes on past (a bad line, a bad
    // file). The window writes it to the protocol and to status panel 2.
    virtual void reportError(const QString &message) = 0;
    virtual void setProgressRange(int minimum, int maximum) = 0;
    virtual void setProgress(int position) = 0;
    // Lets the event loop handle pending events between steps.
    virtual void processEvents() = 0;
    // The current local (wall-clock) time.
    virtual QDateTime now() const = 0;
};

// A sink that shows nothing; for callers that want no feedback.
class NullSink : public ReportSink {
public:
    void setStatus(int, const QString &) override {}
    void protocol(const QString &) override {}
    void reportError(const QString &) override {}
    void setProgressRange(int, int) override {}
    void setProgress(int) override {}
    void processEvents() override {}
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace lumora
