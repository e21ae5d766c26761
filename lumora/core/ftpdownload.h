#pragma once

#include "ftpclient.h"
#include "ftpsession.h"
#include "reportsink.h"

#include <QString>
#include <QStringList>

namespace lumora {

// The download run that starts every reading pass: fetches the day files the
// datawarehouse server has and the data directory lacks.
struct FtpDownloadConfig {
    bool ftpAllowed = false;  // FTP with the datawarehouse allowed
    bool noFtpOption = false; // command-line option "noftp"
    FtpAccount account;       // the datawarehouse account
    QString fileFilter;       // ";"-separated masks of the day files
    QString localDirectory;   // the data directory
    int inverterType = 0;     // input type (3: SMA Spot)
    bool noFileList = false;  // no file-name lists in the log
    int downloadRunCount = 0; // runs that passed their preconditions so far
};

struct FtpDownloadResult {
    bool started = false;     // the preconditions held and the server was asked
    bool failed = false;      // the listing or a download failed
    QStringList downloaded;   // names fetched, in the server's order
    int downloadRunCount = 0; // the count after this run (at most 100)
};

inline constexpr int kMaxDownloadRunCount = 100;

// One download run. Everything it finds or fails at goes to the log (the
// sink's protocol) and status panel 2; it throws nothing. The lamp shows the
// download while it runs, the error colour after a failed step, and idle at
// the end. Names that the server reports but that cannot be a file of the data
// directory ("/", "\", control characters, "." and "..") are skipped with a
// log line, and so are names the server refuses to send (a folder whose name
// matches the filter, a file it cannot read, the part before a CR of a name
// that holds one): the files listed after them still arrive. Every file is fetched binary and
// reaches the disk before it appears under its name, only when complete. The
// local copies are found by the same search as the reading pass, so a filter
// without any mask finds nothing here either, neither on the server nor in
// the data directory; a name whose archived copy "arch_" + name is in the
// data directory counts as present. A local day file of 0 bytes counts as
// missing when the server's copy is longer. With input type SMA Spot the
// newest local day file is fetched again whole on every run and replaces the
// local copy once complete, so that the part the inverter wrote since the
// last run is added; a server's copy shorter than the local one is not taken
// (a log line names the file), and when that one fetch fails it is logged
// and the files after it are still fetched.
FtpDownloadResult DownloadMissingFiles(const FtpDownloadConfig &config, FtpClient &client, ReportSink &sink,
                                       const ShowFtpStatus &showStatus);

} // namespace lumora
