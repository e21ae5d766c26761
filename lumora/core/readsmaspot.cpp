#include "convert.h"
#include "readers.h"
#include "readsma.h"

namespace lumora {

namespace {

using suite::FieldSplitter;
using suite::toInt;

// The SMA Spot export: one line per sample with values in thousandths
// (decimal commas already removed): power in mW, grid voltage in mV, DC
// voltage in 10 mV, frequency in mHz. It has no temperature and no third
// string, so the sample gets 18 °C and zeros there.
class SpotFormat : public sma::SmaFormat {
public:
    qsizetype maxIgnoredLength() const override { return 120; }

    qint64 power(const FieldSplitter &f) override { return toInt(f[18]) / 1000; }

    QString sampleValues(const FieldSplitter &f, qint64 power) override
    {
        QString out = QString::number(power);
        out += u';';
        out += f[20]; // E_DAY, Wh as written
        out += QLatin1String(";18;");
        out += QString::number(toInt(f[6]) / 100);
        out += u';';
        out += f[4];
        out += u';';
        out += QString::number(toInt(f[7]) / 100);
        out += u';';
        out += f[5];
        out += QLatin1String(";0;0;");
        out += QString::number(toInt(f[14]) / 1000);
        out += u';';
        out += QString::number(toInt(f[22]) / 10);
        return out;
    }
};

} // namespace

void ReadSMASpotFiles(const QStringList &files, SampleList &rawData, ReportSink &sink, const ReaderOptions &options)
{
    SpotFormat format;
    sma::readSmaFiles(files, rawData, sink, options, format);
}

} // namespace lumora
