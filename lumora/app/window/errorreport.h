#pragma once

#include <QString>

#include <exception>
#include <functional>

class WindowServices;

// Exit statuses of a run under the "stop" option besides 0: an error ended
// it or a step of it failed, or the pass found no day file to read.
constexpr int kErrorExitStatus = 1;
constexpr int kNothingFoundExitStatus = 2;

// The one place where an error that ends an operation meets the user: the
// message goes to the protocol and into a critical message box. Under the
// "stop" option (nobody waits at the screen) it goes to standard error
// instead and the program will end with a non-zero exit status.
void ShowError(WindowServices &window, const QString &message);
void ShowError(WindowServices &window, const std::exception &error);

// Under the "stop" option, a pass that found nothing to read is told on
// standard error with the window's status text (and the data directory named
// when it is missing), and the program ends with its own exit status: a
// scheduled run that reads nothing must not look like one that worked.
void ReportNothingFound(WindowServices &window, const QString &directory);

// Under the "stop" option, a step that failed without ending the run (the
// upload of the published files) is told on standard error and the program
// ends with the error status: a scheduled run whose files did not reach the
// web space must not look like one that worked. Otherwise nothing happens
// here; the step has shown its failure in the status bar and the protocol.
void ReportFailedStep(WindowServices &window, const QString &message);

// Runs a handler's work and catches, at the handler's edge, whatever ends
// it, so that no exception crosses the event loop. Returns false when an
// error ended the work.
bool runGuarded(WindowServices &window, const std::function<void()> &work);

// Replaces the message box (tests record the message instead). Returns the
// previous handler; an empty function restores the message box.
using ErrorDialog = std::function<void(WindowServices &window, const QString &message)>;
ErrorDialog setErrorDialog(ErrorDialog dialog);
