#pragma once

#include "errors.h"

#include <QApplication>
#include <QString>

#include <cstdio>
#include <exception>
#include <functional>
#include <utility>

namespace suite {

// How a program shows an error that ended an operation: each window installs
// its own (a message box and its protocol line).
using ErrorReporter = std::function<void(const QString &message)>;

// The text of the exception being handled. Call it inside a catch block only.
inline QString currentExceptionMessage()
{
    try {
        throw;
    } catch (const std::exception &e) {
        return messageOf(e);
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler");
    }
}

// Runs a handler's work and hands whatever ends it to the reporter, so that
// no exception crosses the event loop. False when an error ended the work.
inline bool runGuarded(const ErrorReporter &report, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (...) {
        report(currentExceptionMessage());
    }
    return false;
}

// The application object of the programs. Every handler runs inside its
// window's guard; should an exception still leave one, it is caught here,
// where the event loop delivers the event, and reported through the same
// routine: the program keeps running and keeps the settings changed since
// its start.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    ~GuardedApplication() override { reporter() = nullptr; }

    // The window's error routine; without one the message goes to standard
    // error.
    static void setErrorReporter(ErrorReporter report) { reporter() = std::move(report); }

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            reportEscaped(currentExceptionMessage());
        }
        return false;
    }

    // What notify() does with an exception that escaped a handler.
    static void reportEscaped(const QString &message)
    {
        try {
            if (reporter()) {
                reporter()(message);
                return;
            }
        } catch (...) {
            // The routine itself failed: standard error is all that is left.
        }
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        std::fflush(stderr);
    }

private:
    static ErrorReporter &reporter()
    {
        static ErrorReporter report;
        return report;
    }
};

} // namespace suite
