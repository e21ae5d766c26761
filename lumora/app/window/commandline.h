#pragma once

#include <QString>
#include <QStringList>

// The program's command line: its path, the parameters as given, and the
// five options, each accepted as one dash and its letter or two dashes and
// its word ("-o" / "--options").
struct CommandLineOptions {
    QString programPath;
    QStringList parameters; // everything after the program path, as given
    bool options = false;   // start on the settings page
    bool month = false;     // start on the month page (wins over options)
    bool stop = false;      // end the program after the first reading pass
    bool noftp = false;     // no FTP transfer at all
    bool sendall = false;   // all days into the portal day file

    static CommandLineOptions parse(const QStringList &arguments);
};
