#pragma once

// Shared pieces of the fuzz targets: the input split into named files, a
// scratch folder per run, and the checks whose failure is a finding.

#include "reportsink.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Ends the run as a finding (libFuzzer keeps the input) when a property that
// must always hold does not.
[[noreturn]] void fail(const char *what, const QString &detail = QString());
inline void require(bool holds, const char *what, const QString &detail = QString())
{
    if (!holds)
        fail(what, detail);
}

// One file of a fuzz input.
struct InputFile {
    QString name;
    QByteArray bytes;
};

// A fuzz input holds one or more files, each introduced by a line
// "==> name <==" (the form `head` gives several files in); bytes before the
// first such line form a file of the default name. A name that is no plain
// file name takes the default name with its number, so that no input writes
// outside the scratch folder.
QList<InputFile> splitFiles(const uint8_t *data, size_t size, const QString &defaultName, int maxFiles = 8);

// An empty folder for this run; the previous run's folder is removed.
QString freshFolder();

// Writes the files into the folder; returns their full paths in name order
// (later files of the same name replace earlier ones).
QStringList writeFiles(const QString &folder, const QList<InputFile> &files);
void writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

// Every line of the sample list is a sample record of exactly 16 fields.
void requireSampleRecords(const QStringList &rawData, const char *producer);

// One name of a file in a folder: not empty, not "." or "..", without "/",
// "\\" or control characters.
bool isPlainFileName(const QString &name);

// A sink that shows nothing, with a fixed clock so that a finding replays.
class QuietSink : public lumora::NullSink {
public:
    QDateTime now() const override;
};

// A sink that keeps every status text, protocol line and reported error in
// order, to compare two runs by what the window would show (progress is
// left out: parts report it as they go).
class RecordingSink : public QuietSink {
public:
    void setStatus(int panel, const QString &text) override;
    void protocol(const QString &line) override;
    void reportError(const QString &message) override;
    QStringList lines;
};

// How work is cut into parts: a number of parts and the least size of a
// part (bytes, lines or files alike; 0 for each kind's standard size).
struct Split {
    int parts = 1;
    qsizetype leastPart = 0;
};
// One part: the run every other cut is compared with.
inline constexpr Split kOnePart{1, 0};
// A cut into 2 to 4 parts of at least 1 to 24 items (half of the cuts 1 to
// 3), taken from the input's bytes, so that a finding replays with the same
// cut. (More parts cost
// threads, which the sanitizers make slow to start, and reach no other
// path: a middle part is a middle part.)
Split splitOf(const uint8_t *data, size_t size);
QString describe(const Split &split);

// Cuts all work as given while it lives; the cut by cores comes back after.
class ScopedSplit {
public:
    explicit ScopedSplit(const Split &split);
    ~ScopedSplit();
    ScopedSplit(const ScopedSplit &) = delete;
    ScopedSplit &operator=(const ScopedSplit &) = delete;
};

// The first line where two lists differ, for a finding's detail.
QString firstDifference(const QStringList &expected, const QStringList &actual);

} // namespace fuzz
