/*
 * Passes the core's reports on to the main form, its progress bar and Qt's event loop.
 */
#include "windowsink.h"

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QCoreApplication>

void WindowSink::setStatus(int panel, const QString &text)
{
    m_form.setStatusText(panel, text);
}

void WindowSink::protocol(const QString &line)
{
    m_form.protocol(line);
}

void WindowSink::reportError(const QString &message)
{
    m_form.setStatusText(2, message);
    m_form.protocol(message);
}

void WindowSink::setProgressRange(int minimum, int maximum)
{
    m_form.ui->ProgressBar1->setRange(minimum, qMax(minimum, maximum));
}

void WindowSink::setProgress(int position)
{
    m_form.ui->ProgressBar1->setValue(position);
}

void WindowSink::processEvents()
{
    // Handlers of the window can run before this returns, so callers must expect state to change.
    QCoreApplication::processEvents();
}

QDateTime WindowSink::now() const
{
    // An empty clock tests false, which selects the system time.
    return clock ? clock() : QDateTime::currentDateTime();
}
