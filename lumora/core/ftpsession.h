#pragma once

#include "ftpclient.h"
#include "reportsink.h"

#include <QString>

#include <functional>

namespace lumora {

// The FTP lamp in the window's head. Its colour is the whole state of the FTP
// work: idle between operations, the kind of operation while one runs, and
// the error colour after a failure.
enum class FtpLamp { Idle, Download, Upload, Test, Error };

// Shows a lamp state at once, pending events included, so that it is visible
// during the blocking call that follows.
using ShowFtpStatus = std::function<void(FtpLamp)>;

// One of the two accounts: the inverter's datawarehouse or the owner's web
// space ("homepage").
struct FtpAccount {
    QString host;
    QString user;
    QString password;
    QString folder; // as typed; normalised on use
};

enum class FtpAccountKind { Datawarehouse, Homepage };

// The remote folder as the client changes to it: blanks trimmed, "\" turned
// into "/", one leading "/" dropped and a trailing "/" added, so that
// "\pv\data" and "/pv/data/" both give "pv/data/". Empty text gives empty
// text (no folder change, the login folder is used); a bare "/" or "\" gives
// "/", the server's root.
QString NormalizeFtpFolder(const QString &folderText);

// Connects and logs in with the account, then changes into its folder. They
// throw what the client throws; the caller ends the operation with
// DisconnectFTP in every case. Transfers are binary for both accounts.
void ConnectFTPDatawarehouse(FtpClient &client, const FtpAccount &account);
void ConnectFTPHomepage(FtpClient &client, const FtpAccount &account);

// Closes the connection and puts the lamp back to idle.
void DisconnectFTP(FtpClient &client, const ShowFtpStatus &showStatus);

// The connection test of one account: checks that password, host and user
// are given, connects, and shows the server's current folder in status panel
// 2 and the log. A failure shows the client's message there and leaves the
// lamp in the error colour. It does not ask whether FTP is allowed.
void TestFtpConnection(FtpClient &client, const FtpAccount &account, FtpAccountKind kind, ReportSink &sink,
                       const ShowFtpStatus &showStatus);

} // namespace lumora
