// The statistics views and the comparison read the samples on all cores, in
// ranges of lines joined afterwards. Whatever the cut, the result must be the
// one that a single range gives: same bars, points, texts, errors and order.
#include "comparison.h"
#include "recordingsink.h"
#include "statistics.h"
#include "viewparts.h"

#include <QDate>

#include <gtest/gtest.h>

#include <cstring>

using namespace lumora;

namespace {

// Cuts the lists into parts of at least `lines` lines while it lives.
class PartSize {
public:
    explicit PartSize(qsizetype lines) { SetViewPartSize(lines); }
    ~PartSize() { SetViewPartSize(0); }
};

constexpr qsizetype kOnePart = qsizetype(1) << 40;

QString sample(QDate date, const char *time, int pac, int eday, int twr, int uac, int fac)
{
    return QStringLiteral("%1;%2;%3;%4;%5;3000;2000;2900;1000;0;0;%6;%7;300;3000;0")
        .arg(date.toString(Qt::ISODate), QLatin1String(time))
        .arg(pac)
        .arg(eday)
        .arg(twr)
        .arg(uac)
        .arg(fac);
}

// Days every 9 days over fourteen months, so that 2023 is a complete year,
// with one to four samples a day and the cases the days' joining must keep:
// a first sample at 00:00, a day without production, equal peaks on two
// days, a date that comes back later, and, in the middle and at the end, a
// date of June split by a line of July (one day for the month comparison,
// two for the per-day views).
QStringList plant()
{
    static const char *const times[] = {"06:10", "11:45", "13:05", "19:50"};
    QStringList lines;
    int n = 0;
    for (QDate d(2022, 12, 20); d <= QDate(2024, 2, 10); d = d.addDays(9), ++n) {
        if (n == 25) // the middle of the list
            lines << sample(QDate(2023, 6, 30), "12:00", 3000, 20000, 30, 231, 5001)
                  << sample(QDate(2023, 7, 2), "12:00", 3100, 21000, 31, 232, 5002)
                  << sample(QDate(2023, 6, 30), "13:00", 2000, 25000, 32, 233, 5003);
        const int samples = 1 + n % 4;
        for (int s = 0; s < samples; ++s) {
            const char *time = n % 11 == 3 && s == 0 ? "00:00" : times[s];
            const int pac = n % 13 == 5 ? 80 : (n % 7 == 2 ? 4200 : 500 + 300 * ((n * 5 + s * 3) % 11));
            lines << sample(d, time, pac, 1000 * (s + 1) + 137 * (n % 17), n % 5 - 1, 214 + (n + s) % 6,
                            4958 + (n * 3 + s) % 7);
        }
    }
    lines << sample(QDate(2023, 6, 29), "12:00", 3000, 20000, 30, 231, 5001)
          << sample(QDate(2023, 7, 1), "12:00", 3100, 21000, 31, 232, 5002)
          << sample(QDate(2023, 6, 29), "13:00", 2000, 25000, 32, 233, 5003)
          << sample(QDate(2023, 1, 8), "10:00", 1500, 9000, 5, 229, 4999);
    return lines;
}

StatisticsChart statistics(const DataModel &m, int view, const StatisticsInput &in, QList<int> &progress)
{
    test::RecordingSink sink;
    StatisticsChart c = ComputeStatistics(m, view, in, sink);
    progress = sink.progressPositions;
    return c;
}

void expectSame(const StatisticsChart &a, const StatisticsChart &b)
{
    EXPECT_EQ(a.error, b.error);
    EXPECT_EQ(a.resultLine, b.resultLine);
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.bottomAxisTitle, b.bottomAxisTitle);
    EXPECT_EQ(a.averageLine, b.averageLine);
    EXPECT_EQ(a.targetLine, b.targetLine);
    ASSERT_EQ(a.bars.size(), b.bars.size());
    for (qsizetype i = 0; i < a.bars.size(); ++i) {
        EXPECT_EQ(a.bars[i].x, b.bars[i].x) << "bar " << i;
        EXPECT_EQ(a.bars[i].y, b.bars[i].y) << "bar " << i;
        EXPECT_EQ(a.bars[i].label, b.bars[i].label) << "bar " << i;
        EXPECT_EQ(a.bars[i].color, b.bars[i].color) << "bar " << i;
    }
    EXPECT_EQ(a.startLine, b.startLine);
    EXPECT_EQ(a.endLine, b.endLine);
}

// The list and its shorter beginnings and ends, every `stride`-th of them:
// cut into as many parts as there are cores, each of them is cut at other
// places of the list (on two cores at its middle).
QList<QStringList> windows(const QStringList &lines, qsizetype stride)
{
    QList<QStringList> out;
    for (qsizetype length = lines.size(); length >= 2; length -= stride) {
        out << lines.first(length);
        if (length < lines.size())
            out << lines.last(length);
    }
    return out;
}

// Every view over the list cut at many places (see windows()).
void expectCutsChangeNothing(const DataModel &whole, qsizetype stride = 1)
{
    struct Input {
        bool noDST;
        int step;
        const char *month;
    };
    for (const Input &i : {Input{false, 1, "2023-06"}, Input{true, 3, "2024-01"}}) {
        StatisticsInput in;
        in.peakText = QStringLiteral("4380");
        in.minPowerText = QStringLiteral("100");
        in.korrEText = QStringLiteral("3");
        in.specificYieldText = QStringLiteral("850");
        in.monthKey = QString::fromLatin1(i.month);
        in.noDST = i.noDST;
        in.histogramStep = i.step;
        for (const QStringList &lines : windows(whole.RawData, stride)) {
            DataModel m = whole;
            m.RawData = lines;
            for (int view = 0; view < kStatViewCount; ++view) {
                SCOPED_TRACE(testing::Message() << "view " << view << ", lines from " << lines.first().toStdString()
                                                << " to " << lines.last().toStdString() << ", step " << i.step);
                QList<int> oneProgress, cutProgress;
                StatisticsChart one, cut;
                {
                    const PartSize size(kOnePart);
                    one = statistics(m, view, in, oneProgress);
                }
                {
                    const PartSize size(1);
                    cut = statistics(m, view, in, cutProgress);
                }
                expectSame(one, cut);
                EXPECT_EQ(oneProgress, cutProgress);
            }
        }
    }
}

ComparisonResult comparison(const DataModel &m, const ComparisonInput &in, qsizetype partSize)
{
    const PartSize size(partSize);
    return ComputeComparisonChart(m, in);
}

void expectSame(const ComparisonResult &a, const ComparisonResult &b)
{
    EXPECT_EQ(a.statusText, b.statusText);
    EXPECT_EQ(a.firstLine, b.firstLine);
    EXPECT_EQ(a.errors, b.errors);
    ASSERT_EQ(a.left.size(), b.left.size());
    ASSERT_EQ(a.right.size(), b.right.size());
    // Exactly the same numbers, not merely close ones (an empty list may
    // have no data at all to compare).
    const auto sameBits = [](const QList<QPointF> &x, const QList<QPointF> &y) {
        return x.isEmpty() || std::memcmp(x.constData(), y.constData(), size_t(x.size()) * sizeof(QPointF)) == 0;
    };
    EXPECT_TRUE(sameBits(a.left, b.left));
    EXPECT_TRUE(sameBits(a.right, b.right));
}

} // namespace

TEST(ViewParts, StatisticsAreTheSameHoweverTheSamplesAreCut)
{
    DataModel m;
    m.DaysHist = {QStringLiteral("2022-11-30;3900;15000;06:00;20:00"),
                  QStringLiteral("2022-12-20;4300;9000;7:05;12:00")};
    m.RawData = plant();
    expectCutsChangeNothing(m, 3);
}

// A line that does not convert ends a view where it stands: the days before
// it are drawn, those after it are not, however far the cut lies from it.
TEST(ViewParts, StatisticsStopAtTheSameBadLineHoweverTheSamplesAreCut)
{
    const QStringList lines = plant();
    for (qsizetype bad : {qsizetype(0), lines.size() / 3, lines.size() - 1}) {
        for (const char *fault : {"2023-03-01;12:00;x;1;1;0;0;0;0;0;0;1;1;300;0;0", "2023-03-01;12:00"}) {
            SCOPED_TRACE(testing::Message() << "bad line " << bad << ": " << fault);
            DataModel m;
            m.RawData = lines;
            m.RawData.insert(bad, QString::fromLatin1(fault));
            expectCutsChangeNothing(m, 11);
        }
        // A bad line in the place of a sample, with the sample's date.
        DataModel m;
        m.RawData = lines;
        m.RawData[bad] = lines[bad].left(17) + QStringLiteral("4x4;12");
        expectCutsChangeNothing(m, 11);
    }
}

TEST(ViewParts, ComparisonIsTheSameHoweverTheSamplesAreCut)
{
    DataModel whole;
    whole.RawData = plant();
    // A line without a number and one without its later fields: reported in
    // line order, and a point drawn before the failing quantity stands.
    whole.RawData.insert(20, QStringLiteral("2023-05-01;12:00;1200;x;20;3000"));
    whole.RawData.insert(40, QStringLiteral("2023-08-01;12:00;1500;7000"));
    for (const QStringList &lines : windows(whole.RawData, 3)) {
        DataModel m;
        m.RawData = lines;
        QStringView previous;
        for (qsizetype i = 0; i < m.RawData.size(); ++i) {
            const QStringView date = QStringView(m.RawData[i]).left(10);
            if (date != previous)
                m.DayIndex << date.toString() + QString::number(i);
            previous = date;
        }
        struct Case {
            ComparePeriod period;
            CompareQuantity left, right;
            const char *first, *second;
            bool noDst;
        };
        const Case cases[] = {
            {ComparePeriod::All, CompareQuantity::P_AC, CompareQuantity::E_DAY, "", "", false},
            {ComparePeriod::All, CompareQuantity::U_AC, CompareQuantity::P_DC, "", "", true},
            {ComparePeriod::Year, CompareQuantity::T_WR, CompareQuantity::E_DAY, "2023", "2023", false},
            {ComparePeriod::Month, CompareQuantity::P_AC, CompareQuantity::R_DC, "2023-06", "2023-06", true},
            {ComparePeriod::Day, CompareQuantity::P_AC, CompareQuantity::P_AC, "2023-06-29", "2023-01-08", false},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message()
                         << lines.size() << " lines from " << lines.first().toStdString() << ", period "
                         << int(c.period) << ", left " << int(c.left) << ", right " << int(c.right));
            ComparisonInput in;
            in.period = int(c.period);
            in.left = int(c.left);
            in.right = int(c.right);
            in.first = QString::fromLatin1(c.first);
            in.second = QString::fromLatin1(c.second);
            in.noDst = c.noDst;
            in.powerThreshold = QStringLiteral("100");
            expectSame(comparison(m, in, kOnePart), comparison(m, in, 1));
        }
    }
}
