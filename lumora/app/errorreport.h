#pragma once

#include <QString>

#include <exception>
#include <functional>

class TForm1;

// The one place where an error that ends an operation meets the user: the
// message goes to the protocol and into a critical message box. Under the
// "stop" option (nobody waits at the screen) it goes to standard error
// instead and the program will end with a non-zero exit status.
void ShowError(TForm1 &form, const QString &message);
void ShowError(TForm1 &form, const std::exception &error);

// Runs a handler's work and catches, at the handler's edge, whatever ends
// it, so that no exception crosses the event loop. Returns false when an
// error ended the work.
bool runGuarded(TForm1 &form, const std::function<void()> &work);

// Replaces the message box (tests record the message instead). Returns the
// previous handler; an empty function restores the message box.
using ErrorDialog = std::function<void(TForm1 &form, const QString &message)>;
ErrorDialog setErrorDialog(ErrorDialog dialog);
