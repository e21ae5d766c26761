/*
 * Turns the raw bytes of a fuzz run into named files in a scratch folder and ends the process at
 * the first property that does not hold. splitFiles cuts the input, and writeFiles joins the names
 * to the folder as they come, so it relies on the names splitFiles lets through. splitOf draws a
 * cut of the work from the same bytes, and ScopedSplit puts it into force. The recording sink and
 * firstDifference then serve to compare two runs line by line. The scratch folder is shared by all
 * calls, so a target calls freshFolder once, before it writes.
 */
#include "fuzzsupport.h"

#include "model.h"
#include "parallel.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

namespace fuzz {

namespace {

// Qt's warnings (a file that cannot be opened, a bad date) would flood the
// fuzzer's output; they are no findings.
void quietMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

// The handler goes in while the globals are initialised, so no target has to call anything; the
// bool is there only to have an initialiser that runs.
const bool kQuiet = [] {
    qInstallMessageHandler(quietMessages);
    return true;
}();

bool isPlainName(const QString &name)
{
    // The first character may be neither a dot nor a dash, which rules out "." and ".."; the
    // length is 1 to 64 characters.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]{0,63}$"));
    return plain.match(name).hasMatch();
}

} // namespace

void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "\n*** broken: %s\n%s\n", what, detail.toLocal8Bit().constData());
    std::fflush(stderr);
    __builtin_trap();
}

QList<InputFile> splitFiles(const uint8_t *data, size_t size, const QString &defaultName, int maxFiles)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    static const QByteArray open("==> ");
    static const QByteArray close(" <==");
    QList<InputFile> files;
    QString name = defaultName;
    bool started = false;
    qsizetype contentStart = 0; // where the bytes of the current file begin
    for (qsizetype pos = 0; pos < input.size();) {
        const qsizetype end = input.indexOf('\n', pos);
        const qsizetype next = end < 0 ? input.size() : end + 1;
        QByteArrayView line = input.sliced(pos, (end < 0 ? input.size() : end) - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        // The size test keeps the two markers from overlapping: "==> <==" starts and ends right
        // but has only 7 characters, which would give a name of length -1. The count leaves room
        // for the file still open: with maxFiles 3, a header met once two files are stored stays
        // content of the third.
        if (line.startsWith(open) && line.endsWith(close) && line.size() >= open.size() + close.size()
            && files.size() + 1 < maxFiles) {
            const QByteArray bytes = input.sliced(contentStart, pos - contentStart).toByteArray();
            // Empty bytes before the first header are no file, but a header followed by nothing
            // still gives an empty one.
            if (started || !bytes.isEmpty())
                files.append(InputFile{name, bytes});
            const QString given =
                QString::fromLatin1(line.sliced(open.size(), line.size() - open.size() - close.size()));
            name = isPlainName(given) ? given : defaultName + QString::number(files.size());
            started = true;
            contentStart = next;
        }
        pos = next;
    }
    const QByteArray rest = input.sliced(contentStart).toByteArray();
    // An empty input still gives one empty file of the default name, so the list is never empty.
    if (started || !rest.isEmpty() || files.isEmpty())
        files.append(InputFile{name, rest});
    return files;
}

QString freshFolder()
{
    static QTemporaryDir root;
    // The path is the same on each call, so a second call deletes what was written after the
    // first.
    QDir run(root.filePath(QStringLiteral("run")));
    run.removeRecursively();
    QDir(root.path()).mkpath(QStringLiteral("run"));
    return run.absolutePath();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        fail("the scratch file cannot be written", path);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail("the scratch file cannot be read", path);
    return file.readAll();
}

QStringList writeFiles(const QString &folder, const QList<InputFile> &files)
{
    // The map sorts and drops duplicates at once: files b, a, b give the paths of a and b, with b
    // holding the later bytes.
    std::map<QString, QByteArray> byName;
    for (const InputFile &f : files)
        byName[f.name] = f.bytes;
    QStringList paths;
    for (const auto &[name, bytes] : byName) {
        const QString path = folder + u'/' + name;
        writeFile(path, bytes);
        paths.append(path);
    }
    return paths;
}

void requireSampleRecords(const QStringList &rawData, const char *producer)
{
    for (qsizetype i = 0; i < rawData.size(); ++i) {
        // An empty line counts as one field and fails, while an empty list passes.
        if (rawData[i].count(u';') + 1 != lumora::record::RawFieldCount)
            fail(producer, QStringLiteral("sample line %1 has not 16 fields: %2").arg(i).arg(rawData[i].left(400)));
    }
}

bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QDateTime QuietSink::now() const
{
    return QDateTime(QDate(2024, 6, 15), QTime(12, 0));
}

void RecordingSink::setStatus(int panel, const QString &text)
{
    lines.append(QStringLiteral("status %1: ").arg(panel) + text);
}

void RecordingSink::protocol(const QString &line)
{
    lines.append(QStringLiteral("protocol: ") + line);
}

void RecordingSink::reportError(const QString &message)
{
    lines.append(QStringLiteral("error: ") + message);
}

Split splitOf(const uint8_t *data, size_t size)
{
    // FNV-1a over the input.
    quint64 h = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 1099511628211ull;
    // Half of the cuts take parts of 1 to 3 items, so that a handful of
    // day files is cut too.
    const qsizetype sizes = (h >> 16) & 1 ? 24 : 3;
    // The parts come from h % 3, the least size from other bits. An empty input leaves h at its
    // start value: the remainder 2 gives 4 parts, bit 16 is clear so sizes is 3, and the least
    // part is 1 + 1 = 2.
    return Split{2 + int(h % 3), 1 + qsizetype((h >> 8) % sizes)};
}

QString describe(const Split &split)
{
    return QStringLiteral("%1 parts of at least %2").arg(split.parts).arg(split.leastPart);
}

ScopedSplit::ScopedSplit(const Split &split)
{
    suite::SetPartCount(split.parts);
    suite::SetLeastPartSize(split.leastPart);
}

ScopedSplit::~ScopedSplit()
{
    // Zero brings back the standard cut, not the values set before, so an inner scope would also
    // end the cut of an outer one.
    suite::SetPartCount(0);
    suite::SetLeastPartSize(0);
}

QString firstDifference(const QStringList &expected, const QStringList &actual)
{
    const qsizetype n = std::min(expected.size(), actual.size());
    for (qsizetype i = 0; i < n; ++i)
        if (expected[i] != actual[i])
            return QStringLiteral("line %1:\n  expected: %2\n  actual:   %3")
                .arg(i + 1)
                .arg(expected[i].left(300), actual[i].left(300));
    // Callers build this text even when the lists are equal, since arguments are evaluated before
    // the check. value(n) then gives an empty string, where indexing past the end is not allowed.
    return QStringLiteral("%1 lines against %2; first extra: %3")
        .arg(expected.size())
        .arg(actual.size())
        .arg((expected.size() > n ? expected.value(n) : actual.value(n)).left(300));
}

} // namespace fuzz
