/*
 * Passes the core's reports on to the window services, the progress bar and Qt's event loop;
 * progressBar starts out null and must be set before either progress method runs.
 */
#include "windowsink.h"

#include "windowservices.h"

#include <QCoreApplication>
#include <QProgressBar>

void WindowSink::setStatus(int panel, const QString &text)
{
    m_window.setStatus(panel, text);
}

void WindowSink::protocol(const QString &line)
{
    m_window.protocol(line);
}

void WindowSink::reportError(const QString &message)
{
    m_window.setStatus(2, message);
    m_window.protocol(message);
}

void WindowSink::setProgressRange(int minimum, int maximum)
{
    // A maximum below the minimum is raised to it: (5, 3) becomes the range 5 to 5.
    progressBar->setRange(minimum, qMax(minimum, maximum));
}

void WindowSink::setProgress(int position)
{
    progressBar->setValue(position);
}

void WindowSink::processEvents()
{
    QCoreApplication::processEvents();
}

QDateTime WindowSink::now() const
{
    return clock ? clock() : QDateTime::currentDateTime();
}
