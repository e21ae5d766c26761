#pragma once

#include "fields.h"
#include "readers.h"

namespace lumora::sma {

// The two SMA export readers share their file loop, header handling,
// interval rule, drop rule and error handling; a format supplies the rest.
class SmaFormat {
public:
    virtual ~SmaFormat() = default;

    // A data line (after its "," are removed) is longer than this and
    // starts with a digit; shorter lines are headings, totals or blanks.
    virtual qsizetype maxIgnoredLength() const = 0;
    // Runs on every data line before the drop test, dropped or not.
    virtual void beginSample(const suite::FieldSplitter &fields) {}
    // The AC power of the line, W.
    virtual qint64 power(const suite::FieldSplitter &fields) = 0;
    // Sample fields P_AC to F_AC joined with ";".
    virtual QString sampleValues(const suite::FieldSplitter &fields, qint64 power) = 0;
};

void readSmaFiles(const QStringList &files, SampleList &rawData, ReportSink &sink, const ReaderOptions &options,
                  SmaFormat &format);

} // namespace lumora::sma
