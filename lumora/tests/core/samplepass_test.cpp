#include "samplepass.h"

#include <QDate>
#include <QTime>

#include <gtest/gtest.h>

#include <vector>

using namespace lumora;

namespace {

QString sample(const QString &date, const QString &time, int power, int energy)
{
    return QStringLiteral("%1;%2;%3;%4;35;3456;4100;3400;4000;3300;3900;231;5000;300;6000;0")
        .arg(date, time)
        .arg(power)
        .arg(energy);
}

// A scan as lines of text, so that a failed comparison shows where two
// scans part.
QStringList describe(const SampleScan &scan)
{
    QStringList out;
    for (const SampleDay &day : scan.days)
        out << QStringLiteral("day %1 %2 peak %3 energy %4%5")
                   .arg(day.first)
                   .arg(day.date.view())
                   .arg(day.peak)
                   .arg(day.energy)
                   .arg(day.continuesOpenDay ? QStringLiteral(" continues") : QString());
    for (qsizetype i : scan.broken)
        out << QStringLiteral("broken %1").arg(i);
    for (const QString &date : scan.dates)
        out << QStringLiteral("date ") + date;
    out << QStringLiteral("peak power %1, best energy %2").arg(scan.peakPowerMax).arg(scan.bestEnergy);
    out << QStringLiteral("closing ") + scan.closingDate().toString();
    return out;
}

// Samples whose scan depends on what came before: a day made only of a
// broken sample, a broken last sample of a day, a date whose month is no
// number after a day of another month (and after one of its own month), a
// date that comes back after another, and samples of the archived day.
QStringList edgeSamples()
{
    return {
        sample("2024-06-30", "18:00", 700, 900),   // 0 the archived day goes on
        sample("2024-07-01", "10:00", 1000, 2000), // 1
        sample("2024-07-01", "11:00", 3000, 4000), // 2
        QStringLiteral("2024-07-01;12:00;3000"),   // 3 broken, last of its day
        QStringLiteral("2024-07-02;12:00;x;1"),    // 4 a day of one broken sample
        sample("2024-07-03", "12:00", 2000, 5000), // 5
        sample("2024-1x-04", "12:00", 9000, 9500), // 6 month no number: broken, its power counts
        sample("2024-1x-04", "13:00", 100, 200),   // 7 the same
        sample("2024-08-01", "12:00", 1500, 3000), // 8
        sample("2024-07-03", "14:00", 800, 6000),  // 9 an earlier date again
        sample("2024-07-03", "15:00", 100, 6100),  // 10
        QStringLiteral("garbage"),                 // 11
        sample("2024-08-02", "12:00", 50, 100),    // 12
    };
}

SampleScan joinedAt(const QStringList &raw, const std::vector<qsizetype> &cuts, QStringView openDate)
{
    std::vector<ScannedStretch> stretches;
    qsizetype begin = 0;
    for (qsizetype cut : cuts) {
        stretches.push_back(ScanStretch(raw, begin, cut, openDate));
        begin = cut;
    }
    stretches.push_back(ScanStretch(raw, begin, raw.size(), openDate));
    return JoinStretches(raw, stretches);
}

} // namespace

// The scan of one stretch, worked out by hand.
TEST(SamplePass, OneStretch)
{
    const QStringList raw = edgeSamples();
    const SampleScan scan = ScanSampleRange(raw, 0, raw.size(), u"2024-06-30");
    EXPECT_EQ(describe(scan), (QStringList{
                                  "day 0 2024-06-30 peak 700 energy 900 continues",
                                  "day 1 2024-07-01 peak 3000 energy 4000",
                                  "day 5 2024-07-03 peak 2000 energy 5000",
                                  "day 8 2024-08-01 peak 1500 energy 3000",
                                  "day 9 2024-07-03 peak 800 energy 6100",
                                  "day 12 2024-08-02 peak 50 energy 100",
                                  "broken 3",
                                  "broken 4",
                                  "broken 6",
                                  "broken 7",
                                  "broken 11",
                                  "date 2024-06-30",
                                  "date 2024-07-01",
                                  "date 2024-07-02",
                                  "date 2024-07-03",
                                  "date 2024-1x-04",
                                  "date 2024-08-01",
                                  "date 2024-07-03",
                                  "date garbage",
                                  "date 2024-08-02",
                                  "peak power 9000, best energy 6100",
                                  "closing 2024-08-02",
                              }));
}

// Stretches cut anywhere, scanned each on its own and joined, give the scan
// of the whole list: with one and with two cuts at every place, after an
// archived day and after none.
TEST(SamplePass, StretchesJoinToTheWholeScan)
{
    const QStringList raw = edgeSamples();
    const qsizetype n = raw.size();
    for (QStringView openDate : {QStringView(u"2024-06-30"), QStringView()}) {
        const QStringList whole = describe(ScanSampleRange(raw, 0, n, openDate));
        for (qsizetype a = 0; a <= n; ++a) {
            EXPECT_EQ(describe(joinedAt(raw, {a}, openDate)), whole) << "cut at " << a;
            for (qsizetype b = a; b <= n; ++b)
                EXPECT_EQ(describe(joinedAt(raw, {a, b}, openDate)), whole) << "cuts at " << a << ", " << b;
        }
    }
}

// The scan on all cores equals the scan on one, on a list long enough for
// several stretches, with whole days broken before many day starts.
TEST(SamplePass, AllCoresGiveTheOneCoreScan)
{
    QStringList raw;
    for (int d = 0; d < 700; ++d) {
        const QDate day = QDate(2020, 1, 1).addDays(d);
        const QString date = d % 97 == 5 ? QStringLiteral("2021-1x-01") : day.toString(u"yyyy-MM-dd");
        for (int m = 0; m < 288; ++m) {
            const QString time = QTime(0, 0).addSecs(m * 300).toString(u"hh:mm");
            if (d % 3 == 1 || (m == 287 && d % 5 == 0))
                raw << date + u';' + time + QStringLiteral(";broken");
            else
                raw << sample(date, time, (m * 37 + d) % 4000, m * 10 + d);
        }
    }
    const QStringList one = describe(ScanSampleRange(raw, 0, raw.size(), u"2019-12-31"));
    EXPECT_EQ(describe(ScanSamples(raw, u"2019-12-31")), one);
}
