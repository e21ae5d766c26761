#include "convert.h"
#include "readers.h"
#include "readsma.h"
#include "readsupport.h"

namespace lumora {

namespace {

using suite::FieldSplitter;

// The Sunny Boy export carries only date, time, an energy counter and the
// power; the counter does not restart each morning, so a day's energy is
// the counter minus its value at the day's first line. Temperature, grid
// voltage and frequency get fixed values (18 °C, 230 V, 50.00 Hz).
class SunnyBoyFormat : public sma::SmaFormat {
public:
    qsizetype maxIgnoredLength() const override { return 24; }

    void beginSample(const FieldSplitter &f) override
    {
        // Also a line later dropped for zero power starts its day.
        if (f[0] != m_date) {
            m_dayStartCounter = suite::toInt64(f[2]);
            m_date = f[0].toString();
        }
    }

    qint64 power(const FieldSplitter &f) override { return suite::toInt(f[3]); }

    QString sampleValues(const FieldSplitter &f, qint64 power) override
    {
        const qint64 energy = readsupport::checkedSub(suite::toInt64(f[2]), m_dayStartCounter);
        return QString::number(power) + u';' + QString::number(energy) + QLatin1String(";18;0;0;0;0;0;0;230;5000");
    }

private:
    QString m_date;
    qint64 m_dayStartCounter = 0;
};

} // namespace

void ReadSunnyBoyFiles(const QStringList &files, SampleList &rawData, ReportSink &sink, const ReaderOptions &options)
{
    SunnyBoyFormat format;
    sma::readSmaFiles(files, rawData, sink, options, format);
}

} // namespace lumora
