#include "fuzzsupport.h"

#include "model.h"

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

const bool kQuiet = [] {
    qInstallMessageHandler(quietMessages);
    return true;
}();

bool isPlainName(const QString &name)
{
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
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    static const QByteArray open("==> ");
    static const QByteArray close(" <==");
    QList<InputFile> files;
    InputFile current{defaultName, {}};
    bool started = false;
    qsizetype pos = 0;
    while (pos < input.size()) {
        qsizetype end = input.indexOf('\n', pos);
        const qsizetype next = end < 0 ? input.size() : end + 1;
        QByteArray line = input.mid(pos, (end < 0 ? input.size() : end) - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith(open) && line.endsWith(close) && line.size() >= open.size() + close.size()
            && files.size() + 1 < maxFiles) {
            if (started || !current.bytes.isEmpty())
                files.append(current);
            const QString name = QString::fromLatin1(line.mid(open.size(), line.size() - open.size() - close.size()));
            current = InputFile{isPlainName(name) ? name : defaultName + QString::number(files.size()), {}};
            started = true;
        } else {
            current.bytes += input.mid(pos, next - pos);
        }
        pos = next;
    }
    if (started || !current.bytes.isEmpty() || files.isEmpty())
        files.append(current);
    return files;
}

QString freshFolder()
{
    static QTemporaryDir root;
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

} // namespace fuzz
