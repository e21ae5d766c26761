// lumora_gen: writes a data directory of synthetic datawarehouse day files, as
// a TLX Pro inverter of a 10 kW plant in central Europe would upload them:
// one file per day, 5-minute samples from before sunrise to after sunset.
//
//   lumora_gen DIR [--years N] [--start YYYY-MM-DD] [--account NAME]
//                  [--interval MINUTES] [--seed S]
//
// The output depends only on the options (the random generator is seeded).

#include "dayfile.h"
#include "errors.h"
#include "textfile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPeakPower = 9800.0; // W on a clear June noon
const char *const kInverterType = "TLXPro10k";
const char *const kSerial = "139F1234AB";

struct Options {
    QString dir;
    int years = 10;
    QDate start{2015, 1, 1};
    QString account = QStringLiteral("plant");
    int intervalMinutes = 5;
    unsigned seed = 4711;
};

// European summer time: last Sunday of March to last Sunday of October.
bool isSummerTime(const QDate &d)
{
    // Qt counts Monday as 1 and Sunday as 7, so the remainder is the number of days since the last
    // Sunday. 31 October 2024 is a Thursday (4), which gives 27 October; a month ending on a
    // Sunday steps back 0 days.
    const auto lastSunday = [&](int month) {
        QDate last(d.year(), month, QDate(d.year(), month, 1).daysInMonth());
        return last.addDays(-(last.dayOfWeek() % 7));
    };
    // The changeover day in March already counts as summer time, the one in October no longer
    // does; a date has one offset for all its samples.
    return d >= lastSunday(3) && d < lastSunday(10);
}

// The kind of sky of one day, and how it lets the sun through.
class Sky {
public:
    explicit Sky(std::mt19937 &rng) : m_rng(rng) {}

    void newDay()
    {
        const double r = uniform(0, 1);
        // Splits the draw into 45 % clear, 35 % mixed and 20 % overcast days.
        m_kind = r < 0.45 ? Clear : r < 0.8 ? Mixed : Overcast;
        // Drawn for each kind of day, though only a mixed day reads it as the start of its
        // drifting cover.
        m_cover = uniform(0.3, 0.9);
    }

    // Share of the clear-sky power that reaches the panels now.
    double factor()
    {
        switch (m_kind) {
        case Clear:
            return uniform(0.95, 1.0);
        case Mixed:
            // Clouds drift; their edges briefly lift the power above clear sky.
            m_cover = std::clamp(m_cover + uniform(-0.25, 0.25), 0.0, 1.0);
            // A cover of 0.5 lets about 0.58 through. Full cover would give 0.08 and is raised to
            // 0.12; no cover reaches the upper limit of 1.08.
            return std::clamp(1.08 - m_cover + uniform(-0.05, 0.05), 0.12, 1.08);
        case Overcast:
            return uniform(0.08, 0.3);
        }
        return 1.0;
    }

    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(m_rng); }

private:
    enum Kind { Clear, Mixed, Overcast };
    // The generator belongs to the caller and must outlive this object. Each draw advances it, so
    // adding or moving a draw changes all the output after it for the same seed.
    std::mt19937 &m_rng;
    Kind m_kind = Clear;
    double m_cover = 0.5;
};

// The format must take exactly one double, and the text must fit into 31 characters: snprintf
// returns the length the whole text needs, and append copies that many characters from buf.
void appendf(std::string &out, const char *format, double value)
{
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, format, value);
    out.append(buf, size_t(n));
}

void appendInt(std::string &out, long value)
{
    out += std::to_string(value);
}

// One data line of 37 fields in the order of the column line.
struct Sample {
    QDate date;
    int minuteOfDay = 0;
    // Seconds, not minutes: 300 stands for a 5-minute step.
    int interval = 300;
    bool night = false;
    double power = 0;     // W
    double dayEnergy = 0; // Wh as the inverter reports it
    int temperature = 20;
    int gridVoltage = 230;
    double frequency = 50.0;
    double stringVoltage[3] = {0, 0, 0};
    double stringCurrent[3] = {0, 0, 0};
    int errorCode = 0;
    int insulation = 1800;
};

// The fields are written by position only, so their order and number here must agree with the
// column line in the file's head.
void appendDataLine(std::string &out, const Sample &s)
{
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:00", s.date.year(), s.date.month(), s.date.day(),
                  s.minuteOfDay / 60, s.minuteOfDay % 60);
    const long power = std::lround(s.power);
    // Current of one phase, with the power spread evenly over three: 6900 W at 230 V gives 10 A.
    const double acCurrent = s.power / (3.0 * s.gridVoltage);
    appendInt(out, s.interval);
    out += ';';
    out += stamp;
    out += ';';
    out += kSerial;
    out += ';';
    appendInt(out, power);
    out += ';';
    appendf(out, "%.3f", s.dayEnergy / 1000.0);
    out += ';';
    appendInt(out, s.temperature);
    for (int phase = 0; phase < 4; ++phase) {
        out += ';';
        // Four voltages: the common value first, then the three phases 1 V below, equal and 1 V
        // above. 230 gives 230, 229, 230, 231.
        appendInt(out, s.night ? 0 : s.gridVoltage + (phase == 0 ? 0 : phase - 2));
    }
    out += ';';
    appendf(out, "%.3f", acCurrent * 3.0);
    out += ';';
    if (s.night)
        out += '0'; // the inverter's night value: a short F_AC
    else
        appendf(out, "%.2f", s.frequency);
    for (int i = 0; i < 3; ++i) {
        out += ';';
        appendf(out, "%.1f", s.stringVoltage[i]);
        out += ';';
        appendf(out, "%.3f", s.stringCurrent[i]);
    }
    // This literal brings the separators on both sides of its field, so the error code follows
    // without one.
    out += s.night ? ";0;" : ";1;";
    appendInt(out, s.errorCode);
    out += ";0";
    for (int phase = 0; phase < 3; ++phase) {
        out += ';';
        appendf(out, "%.3f", acCurrent);
    }
    for (int phase = 0; phase < 3; ++phase) {
        out += ';';
        // By day the second phase gets 1 W more: 6900 W becomes 2300, 2301, 2300.
        appendInt(out, std::lround(s.power / 3.0) + (phase == 1 && !s.night ? 1 : 0));
    }
    for (int phase = 0; phase < 3; ++phase) {
        out += ';';
        if (s.night)
            out += '0';
        else
            appendf(out, "%.2f", s.frequency);
    }
    out += ';';
    appendInt(out, s.night ? 0 : s.insulation);
    // Six constant fields bring the line to its 37.
    out += ";0;100.0;0;1.0000;0;0\n";
}

// Generates one day after another and carries state between them: the random sequence and the
// energy total of the day before. The dates must therefore come in ascending order without gaps,
// and a day's text depends on the days generated before it.
class PlantModel {
public:
    explicit PlantModel(unsigned seed) : m_rng(seed), m_sky(m_rng) {}

    // The text of the day file of one date.
    std::string dayFile(const QDate &date, const QString &account, int intervalMinutes)
    {
        const QString yyyymmdd = date.toString(QStringLiteral("yyyyMMdd"));
        std::string out;
        out.reserve(64 * 1024);
        const auto line = [&](const QString &text) {
            out += text.toStdString();
            out += '\n';
        };
        line(suite::dayfile::identificationLine(yyyymmdd, account, QString::fromLatin1(kInverterType)));
        line(suite::dayfile::kDefStart);
        line(suite::dayfile::definitionLine(QString::fromLatin1(kSerial), QString::fromLatin1(kInverterType)));
        line(suite::dayfile::kDefEnd);
        line(suite::dayfile::kDataStart);
        line(suite::dayfile::kColumnLine);

        // Day length and solar noon for about 50 degrees north.
        const double season = std::sin(2 * kPi * (date.dayOfYear() - 80) / 365.25);
        // season runs from -1 in winter over 0 on day 80 to 1 in summer, so the day lasts from 7.8
        // to 16.2 hours.
        const double dayLength = 12.0 + 4.2 * season; // hours
        const double noon = 12.3 + (isSummerTime(date) ? 1.0 : 0.0);
        // Around 21 June the noon of 13.3 less 8.1 hours gives 5.2, which is minute 312 or 05:12.
        const double rise = (noon - dayLength / 2) * 60; // minutes of the day
        const double set = (noon + dayLength / 2) * 60;
        // Scales the peak power by 0.29 in midwinter up to 0.95 in midsummer.
        const double seasonal = 0.62 + 0.33 * season; // low winter sun, haze
        const int step = intervalMinutes;
        // Rounds outwards to whole steps counted from midnight. A sunrise at minute 312 with a
        // step of 5 gives (312 - 45) / 5 = 53.4, cut to 53, so the first sample is at minute 265,
        // 04:25.
        const int first = int(std::floor((rise - 45) / step)) * step;
        const int last = int(std::ceil((set + 45) / step)) * step;

        // Has to come before the samples, since factor() works from the kind and cover chosen
        // here.
        m_sky.newDay();
        // Now and then the inverter still reports yesterday's total in the
        // first samples of the morning, before its counter resets.
        int staleSamples = m_sky.uniform(0, 1) < 0.25 ? int(m_sky.uniform(1, 4)) : 0;
        double energy = 0;
        const double ambient = 9.0 + 9.0 * season;
        // The second condition keeps a late last sample from running past midnight into a time the
        // date does not have.
        for (int minute = first; minute <= last && minute < 24 * 60; minute += step) {
            Sample s;
            s.date = date;
            s.minuteOfDay = minute;
            s.interval = step * 60;
            // 0 at sunrise and 1 at sunset; outside that range the sun is set to 0, and so is the
            // power.
            const double x = (minute - rise) / (set - rise);
            const double sun = (x > 0 && x < 1) ? std::sin(kPi * x) : 0.0;
            // The limit also makes the first and last minutes of daylight night: on a day of 16.2
            // hours about 9 minutes at each end.
            s.night = sun < 0.03;
            if (!s.night) {
                s.power = kPeakPower * seasonal * std::pow(sun, 1.3) * m_sky.factor();
                // The power counts as constant over the whole step: 6000 W for 5 minutes adds 500
                // Wh.
                energy += s.power * step / 60.0;
                s.gridVoltage = 229 + int(m_sky.uniform(0, 6));
                s.frequency = 50.0 + m_sky.uniform(-0.04, 0.04);
                // The AC side gets 96.5 % of the DC power, so 9650 W needs 10000 W from the
                // strings. The shares below add up to 1, which keeps the sum of the strings equal
                // to this.
                const double dcPower = s.power / 0.965;
                const double shares[3] = {0.4, 0.4, 0.2};
                for (int i = 0; i < 3; ++i) {
                    s.stringVoltage[i] = 250.0 + 110.0 * std::pow(sun, 0.25) + m_sky.uniform(-3, 3) - 8.0 * i;
                    // The voltage cannot be near zero here: with sun at least 0.03 even the third
                    // string stays above 270 V.
                    s.stringCurrent[i] = dcPower * shares[i] / s.stringVoltage[i];
                }
                s.insulation = 1500 + int(m_sky.uniform(0, 700));
                if (m_sky.uniform(0, 1) < 0.002) {
                    static const int codes[] = {105, 201, 307, 1101};
                    // The draw stays below 4, so cutting it to int gives an index from 0 to 3.
                    s.errorCode = codes[int(m_sky.uniform(0, 4))];
                }
            }
            s.temperature = int(std::lround(ambient + 28.0 * s.power / kPeakPower));
            s.dayEnergy = energy;
            if (staleSamples > 0) {
                --staleSamples;
                // Replaces only the reported value; energy itself goes on counting. On the first
                // day of a run there is no earlier total and this is 0.
                s.dayEnergy = m_previousTotal;
            }
            appendDataLine(out, s);
        }
        // Kept for the stale morning samples of the next call, so it may change only after the
        // loop has used the old value.
        m_previousTotal = energy;
        line(suite::dayfile::kDataEnd);
        return out;
    }

private:
    std::mt19937 m_rng;
    // Refers to m_rng of this object; a copied PlantModel would go on drawing from the generator
    // of the one it was copied from.
    Sky m_sky;
    double m_previousTotal = 0;
};

int usage()
{
    std::fprintf(stderr, "usage: lumora_gen DIR [--years N] [--start YYYY-MM-DD] [--account NAME] "
                         "[--interval MINUTES] [--seed S]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    Options opt;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        // An option that lacks its value matches none of the branches that need one and ends in
        // the usage text.
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (a == QLatin1String("--years") && hasValue)
            opt.years = args[++i].toInt(&ok);
        else if (a == QLatin1String("--start") && hasValue)
            ok = (opt.start = QDate::fromString(args[++i], Qt::ISODate)).isValid();
        else if (a == QLatin1String("--account") && hasValue)
            opt.account = args[++i];
        else if (a == QLatin1String("--interval") && hasValue)
            opt.intervalMinutes = args[++i].toInt(&ok);
        else if (a == QLatin1String("--seed") && hasValue)
            opt.seed = args[++i].toUInt(&ok);
        else if (!a.startsWith(QLatin1String("--")) && opt.dir.isEmpty())
            opt.dir = a;
        else
            ok = false;
        if (!ok)
            return usage();
    }
    // The account name becomes part of every file name.
    if (opt.dir.isEmpty() || opt.years < 1 || opt.intervalMinutes < 1 || opt.intervalMinutes > 60
        || opt.account.isEmpty() || opt.account.contains(QLatin1Char('/')) || opt.account == QLatin1String("..")
        || opt.account == QLatin1String("."))
        return usage();
    // mkpath also succeeds when the directory exists already, so a second run writes into the same
    // one.
    if (!QDir().mkpath(opt.dir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(opt.dir));
        return 1;
    }

    PlantModel plant(opt.seed);
    // Exclusive: 10 years from 1 January 2015 end with the file of 31 December 2024.
    const QDate end = opt.start.addYears(opt.years);
    int files = 0;
    qint64 bytes = 0;
    try {
        for (QDate d = opt.start; d < end; d = d.addDays(1)) {
            const std::string text = plant.dayFile(d, opt.account, opt.intervalMinutes);
            // The first file of the defaults is plant-150101235500: account, two-digit date and a
            // fixed time of 23:55:00.
            const QString name =
                opt.account + QLatin1Char('-') + d.toString(QStringLiteral("yyMMdd")) + QStringLiteral("235500");
            suite::writeFileBytes(QDir(opt.dir).filePath(name), QByteArray::fromStdString(text));
            // Counted after the write, so a file whose write throws is not included.
            ++files;
            bytes += qint64(text.size());
        }
    } catch (const suite::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("%d day files, %lld bytes written to %s\n", files, static_cast<long long>(bytes), qPrintable(opt.dir));
    return 0;
}
