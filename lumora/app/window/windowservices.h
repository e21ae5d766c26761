#pragma once

#include "reportsink.h"

#include <QString>

#include <functional>

class QWidget;
struct CommandLineOptions;

// What a page or command needs of the window besides its own controls: the
// core's report sink (status panels, protocol, progress, pending events,
// clock), the texts of the status panels, the reading flag and request, the
// close request, the parent of its dialogs, the command line and the exit
// status. The shared error routine takes it too (errorreport.h).
class WindowServices : public lumora::ReportSink {
public:
    virtual QString statusText(int panel) const = 0;
    void setStatusText(int panel, const QString &text) { setStatus(panel, text); }

    // True while a reading request (download, pass, evaluation) runs.
    virtual bool isReading() const = 0;
    // Runs one reading request unless one is running already; a request
    // arriving during a pass is ignored (returns false). Errors are shown
    // through the shared error routine.
    virtual bool runReadingRequest(const std::function<void()> &work) = 0;
    // Closes the window, after the running pass when one is running.
    virtual void requestClose() = 0;

    // The window itself, as the parent of dialogs and message boxes.
    virtual QWidget *dialogParent() = 0;
    virtual const CommandLineOptions &options() const = 0;

    // Exit status of the program (non-zero after an error under "stop").
    virtual int exitStatus() const = 0;
    virtual void setExitStatus(int status) = 0;
};
