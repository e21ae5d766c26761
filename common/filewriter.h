#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace suite {

// Every file the programs write goes through this writer. The new content
// goes to a temporary file in the target's folder; it is written whole,
// synced to the disk and its size on the disk compared with what was meant
// before it takes the target's name in one rename, and the folder is synced
// after that. So the target is always either its complete old or its complete
// new version, also after a full disk, a kill or a power cut. Any failure
// throws FileError, removes the temporary and leaves the old file as it was.
//
// A target that is a symbolic link is written through it: the file it points
// to is replaced, the link stays.

struct WriteOptions {
    // The file's permission bits, set before a byte is written (the settings
    // file holds account data: 0600). Without them an existing file keeps its
    // own, and a new one gets 0666 less the umask.
    std::optional<unsigned> permissions;
    // False: the file is made only when there is none, and a file of that
    // name, also one made meanwhile by another program, is never replaced
    // (FileError).
    bool replaceExisting = true;
};

// One file on its way to the disk, for content that comes in pieces (a
// download): write() the pieces, then finish() and putInPlace(). Destroyed
// before putInPlace(), it removes its temporary and the target stays as it was.
class PendingFile {
public:
    // Creates the temporary. Throws FileError.
    explicit PendingFile(const QString &path, const WriteOptions &options = {});
    ~PendingFile();
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    // Throws FileError.
    void write(const char *data, qsizetype size);
    void write(const QByteArray &bytes) { write(bytes.constData(), bytes.size()); }
    qint64 written() const { return m_written; }

    // Syncs the content to the disk, checks that all of it is there and
    // closes the temporary. Throws FileError.
    void finish();
    // Gives the finished temporary the target's name and syncs the folder.
    // Throws FileError.
    void putInPlace();

    // The path as given, and the file that is written (a link's target).
    QString path() const { return m_path; }
    QString temporaryPath() const { return m_temporary; }

private:
    [[noreturn]] void fail(const QString &what, int error);
    void discard();

    QString m_path;
    QString m_target;
    QString m_temporary;
    bool m_replace = true;
    int m_fd = -1;
    // Holds the temporary's lock from finish() until it is in place, so that
    // a program starting meanwhile does not take it for a leftover.
    int m_lockFd = -1;
    qint64 m_written = 0;
    bool m_finished = false;
    bool m_placed = false;
};

void writeFileBytes(const QString &path, const QByteArray &bytes, const WriteOptions &options = {});

// Syncs a folder, so that the renames made in it (the archive's) survive a
// power cut. Throws FileError.
void syncRenamesIn(const QString &folder);

// Files that belong together (a sample list and its day summaries): every
// file is written and checked in its temporary first, and only when all of
// them are are they put in place, in the given order. A failure before that
// leaves every old file as it was.
struct FileBytes {
    QString path;
    QByteArray bytes;
};
void writeFilesTogether(const QList<FileBytes> &files);

// Temporary files. Their names begin with "." and end with kTemporarySuffix,
// so that no file-name mask of the owner's (which never begins with ".")
// takes one for a day file, and a leftover of a killed run is known as the
// programs' own and removed at the next start.
inline constexpr char kTemporarySuffix[] = ".lumoratmp";

// A fresh temporary name for a file that is to take the name of path: in the
// same folder (a rename never crosses file systems), "." + the file name + "."
// + eight random letters or digits + kTemporarySuffix. A file name too long
// for that is shortened in the temporary's name.
QString temporaryPathFor(const QString &path);
// Whether a file name (without folder) is one that temporaryPathFor makes;
// the second form only for a temporary of the file name target.
bool isOwnTemporary(const QString &fileName);
bool isOwnTemporaryOf(const QString &fileName, const QString &target);

// Removes the leftovers of interrupted writes in a folder: regular files
// whose names isOwnTemporary takes (with target, isOwnTemporaryOf), and of
// those only the ones no writer holds, so that another program writing there
// at this moment loses nothing. Nothing else is touched; an empty folder text
// removes nothing. Returns the names removed.
QStringList removeOwnTemporaries(const QString &folder, const QString &target = QString());

} // namespace suite
