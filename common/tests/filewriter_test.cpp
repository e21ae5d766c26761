#include "errors.h"
#include "fullfilesystem.h"
#include "textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace suite;

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Every file in the folder, hidden ones too.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

unsigned modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

// A small file and a large one, over an existing file and as a new one: on a
// full disk each is an error, and the old file stays byte for byte.
TEST(FileWriterOnAFullDisk, FailsAndKeepsTheOldFile)
{
    struct Case {
        const char *name;
        qsizetype size;
        bool existing;
    };
    const Case cases[] = {
        {"100 bytes over a file", 100, true},
        {"20000 bytes over a file", 20000, true},
        {"100 bytes as a new file", 100, false},
        {"20000 bytes as a new file", 20000, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::FullFileSystem disk;
        if (!disk.available())
            GTEST_SKIP() << disk.whyUnavailable().toStdString();
        const QString path = disk.filePath(QStringLiteral("plant-240501000000"));
        const QByteArray old("old content\n");
        if (c.existing)
            put(path, old);
        disk.fill();
        EXPECT_THROW(writeFileBytes(path, QByteArray(c.size, 'n')), FileError);
        EXPECT_EQ(bytesOf(path), c.existing ? old : QByteArray("<missing>"));
        EXPECT_EQ(filesIn(disk.path()), c.existing ? QStringList{"plant-240501000000"} : QStringList{});
    }
}

// Files that belong together: when the second does not fit, neither is
// replaced, although the first fits in the one page left free.
TEST(FileWriterOnAFullDisk, FilesWrittenTogetherStayOldWhenOneDoesNotFit)
{
    test::FullFileSystem disk;
    if (!disk.available())
        GTEST_SKIP() << disk.whyUnavailable().toStdString();
    const QString raw = disk.filePath(QStringLiteral("rawdata.csv"));
    const QString hist = disk.filePath(QStringLiteral("arch_days_hist.csv"));
    put(raw, "old samples\n");
    put(hist, "old summaries\n");
    disk.fill(4096);
    EXPECT_THROW(writeFilesTogether({{raw, QByteArray(100, 'r')}, {hist, QByteArray(100, 'h')}}), FileError);
    EXPECT_EQ(bytesOf(raw), QByteArray("old samples\n"));
    EXPECT_EQ(bytesOf(hist), QByteArray("old summaries\n"));
    EXPECT_EQ(filesIn(disk.path()), (QStringList{"arch_days_hist.csv", "rawdata.csv"}));

    // With room for both, both are replaced.
    disk.release();
    writeFilesTogether({{raw, QByteArray(100, 'r')}, {hist, QByteArray(40000, 'h')}});
    EXPECT_EQ(bytesOf(raw), QByteArray(100, 'r'));
    EXPECT_EQ(bytesOf(hist), QByteArray(40000, 'h'));
}

TEST(FileWriter, TemporaryNamesAreHiddenAndMarked)
{
    const QString path = temporaryPathFor(QStringLiteral("/data/plant-240501000000"));
    const QString name = QFileInfo(path).fileName();
    EXPECT_EQ(QFileInfo(path).path(), QStringLiteral("/data"));
    EXPECT_TRUE(name.startsWith(QStringLiteral(".plant-240501000000."))) << name.toStdString();
    EXPECT_TRUE(name.endsWith(QStringLiteral(".lumoratmp"))) << name.toStdString();
    EXPECT_TRUE(isOwnTemporary(name));
    EXPECT_TRUE(isOwnTemporaryOf(name, QStringLiteral("plant-240501000000")));
    EXPECT_FALSE(isOwnTemporaryOf(name, QStringLiteral("plant-24050100000")));
    EXPECT_NE(temporaryPathFor(QStringLiteral("/data/plant-240501000000")), path);
    EXPECT_EQ(QFileInfo(temporaryPathFor(QStringLiteral("rawdata.csv"))).path(), QStringLiteral("."));

    // A name near the longest a folder takes is shortened in its temporary.
    const QString longName(200, QChar(0xe4));
    const QString longTemporary = QFileInfo(temporaryPathFor(QStringLiteral("/data/") + longName)).fileName();
    EXPECT_LE(QFile::encodeName(longTemporary).size(), 255);
    EXPECT_TRUE(isOwnTemporaryOf(longTemporary, longName));

    // Names that only look alike are the owner's.
    for (const char *other : {"plant-260704000000.AhKSee", ".plant-notes", ".x.Ab12Cd34.tmp", ".x.Ab1.lumoratmp",
                              "x.Ab12Cd34.lumoratmp", "..Ab12Cd34.lumoratmp", ".x.Ab12-d34.lumoratmp", ".lumoratmp"})
        EXPECT_FALSE(isOwnTemporary(QString::fromLatin1(other))) << other;
}

TEST(FileWriter, KeepsTheModeWritesThroughLinksAndMakesNewFilesOnRequestOnly)
{
    QTemporaryDir dir;
    const mode_t oldMask = ::umask(022);
    const QString kept = dir.filePath(QStringLiteral("kept"));
    put(kept, "old");
    ::chmod(QFile::encodeName(kept).constData(), 0640);
    writeFileBytes(kept, "new");
    EXPECT_EQ(modeOf(kept), 0640u);
    const QString fresh = dir.filePath(QStringLiteral("fresh"));
    writeFileBytes(fresh, "new");
    EXPECT_EQ(modeOf(fresh), 0644u);
    ::umask(oldMask);

    // Given permissions apply to a file that had others.
    WriteOptions privateFile;
    privateFile.permissions = 0600;
    writeFileBytes(kept, "secret", privateFile);
    EXPECT_EQ(modeOf(kept), 0600u);

    // Through a link: the file it points to is replaced, the link stays.
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(fresh, link));
    writeFileBytes(link, "through the link");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(fresh), QByteArray("through the link"));

    // Only when there is none.
    WriteOptions once;
    once.replaceExisting = false;
    EXPECT_THROW(writeFileBytes(fresh, "other", once), FileError);
    EXPECT_EQ(bytesOf(fresh), QByteArray("through the link"));
    writeFileBytes(dir.filePath(QStringLiteral("made")), "made once", once);
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("made"))), QByteArray("made once"));
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"fresh", "kept", "link", "made"}));
}

TEST(FileWriter, AFileWrittenInPiecesAppearsOnlyWhenPutInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plant-240501000000"));
    put(path, "old");
    {
        PendingFile file(path);
        file.write("first ");
        file.write(QByteArray("second"));
        file.finish();
        EXPECT_EQ(bytesOf(path), QByteArray("old"));
        EXPECT_EQ(file.written(), 12);
        // Dropped before it was put in place.
    }
    EXPECT_EQ(filesIn(dir.path()), QStringList{"plant-240501000000"});
    PendingFile file(path);
    file.write("first second");
    file.finish();
    file.putInPlace();
    EXPECT_EQ(bytesOf(path), QByteArray("first second"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{"plant-240501000000"});
}

// Leftovers go, and nothing else: not the owner's files that look alike, not
// a link, not the temporary of a write still under way.
TEST(FileWriter, RemovesOnlyLeftoversOfItsOwnWrites)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QDir d(dir.path());
    const QStringList leftovers{".plant-240501000000.Ab12Cd34.lumoratmp", ".rawdata.csv.Zz99Yy88.lumoratmp"};
    const QStringList owners{"plant-240501000000", "plant-260704000000.AhKSee", ".plant-notes", ".x.Ab12Cd34.tmp",
                             ".x.Ab1.lumoratmp"};
    for (const QString &name : leftovers + owners)
        put(d.filePath(name), "x");
    put(elsewhere.filePath(QStringLiteral("target")), "not ours to remove");
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("target")),
                            d.filePath(QStringLiteral(".link.Ab12Cd34.lumoratmp"))));
    ASSERT_TRUE(d.mkdir(QStringLiteral(".folder.Ab12Cd34.lumoratmp")));
    PendingFile running(d.filePath(QStringLiteral("plant-240502000000")));
    running.write("under way");
    PendingFile finished(d.filePath(QStringLiteral("plant-240503000000")));
    finished.write("finished, not yet in place");
    finished.finish();

    // An empty folder text is no folder at all, never the working folder.
    EXPECT_TRUE(removeOwnTemporaries(QString()).isEmpty());

    // With a target, only its leftovers.
    EXPECT_EQ(removeOwnTemporaries(dir.path(), QStringLiteral("rawdata.csv")), QStringList{leftovers[1]});
    EXPECT_EQ(removeOwnTemporaries(dir.path()), QStringList{leftovers[0]});
    QStringList left = filesIn(dir.path());
    for (const QString &name : owners + QStringList{".link.Ab12Cd34.lumoratmp"})
        EXPECT_TRUE(left.removeOne(name)) << name.toStdString();
    EXPECT_EQ(left, (QStringList{QFileInfo(running.temporaryPath()).fileName(),
                                 QFileInfo(finished.temporaryPath()).fileName()}));
    EXPECT_TRUE(d.exists(QStringLiteral(".folder.Ab12Cd34.lumoratmp")));
    EXPECT_EQ(bytesOf(elsewhere.filePath(QStringLiteral("target"))), QByteArray("not ours to remove"));

    running.finish();
    running.putInPlace();
    finished.putInPlace();
    EXPECT_EQ(bytesOf(d.filePath(QStringLiteral("plant-240502000000"))), QByteArray("under way"));
    EXPECT_EQ(bytesOf(d.filePath(QStringLiteral("plant-240503000000"))), QByteArray("finished, not yet in place"));
}
