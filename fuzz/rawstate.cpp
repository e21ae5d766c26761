// The raw state ("rawdata.csv" and "arch_days_hist.csv") loaded, evaluated
// and shown in every view:
// - a load either takes every line as a sample record of 16 fields or fails
//   and leaves the lists as they were;
// - the lists it loads are the lines suite::readTextLines reads from the
//   two files;
// - the load, the evaluation and every view give the same on one part as
//   cut into parts (2 to 4 parts of a few lines or bytes, taken from the
//   input), reported lines and messages included;
// - the evaluation and the views report bad lines and go on, they never
//   crash;
// - the comparison's overview of every sample, its days read again, gives
//   the drawing's points.

#include "comparisonoverview.h"
#include "digest.h"
#include "errors.h"
#include "fuzzsupport.h"
#include "rawstate.h"
#include "readingrun.h"
#include "textfile.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// One weight for each month, January first; together they make 100.
const QStringList kWeights = QStringLiteral("2;6;9;11;11;13;13;12;10;6;4;3").split(u';');

// Runs one view and records either its result or its error message, so a view that fails must fail
// with the same message in both runs. Only suite::Error is caught; any other exception leaves the
// target and ends the run.
template <typename View>
void show(fuzz::Digest &digest, View view)
{
    try {
        digest.add(view());
    } catch (const suite::Error &e) {
        digest.add(QStringLiteral("failed"), e.message());
    }
}

// Takes the day, month and year to show from the evaluation, so it is called only after one that
// ran. The views go into the digest in a fixed order, because the two runs are compared line by
// line.
void showEveryView(lumora::DataModel &model, const lumora::EvaluationResult &evaluated, fuzz::Digest &digest)
{
    for (int mode = 0; mode < lumora::kDayModeCount; ++mode) {
        lumora::DayChartInput day;
        day.day = evaluated.shownDay;
        day.mode = mode;
        day.plantPeak = QStringLiteral("4231");
        day.showStrings = true;
        day.smoothing = 3;
        // The peaks add up to the plant's 4231, and the third string, with peak 0, is switched off
        // below.
        day.stringPeak = {QStringLiteral("2000"), QStringLiteral("2231"), QStringLiteral("0")};
        day.stringActive = {true, true, false};
        day.correction = QStringLiteral("1,5");
        day.tariff = QStringLiteral("0,1836");
        day.currency = QStringLiteral("EUR");
        day.powerThreshold = QStringLiteral("100");
        show(digest, [&] { return lumora::ComputeDayChart(model, day); });
    }
    lumora::MonthViewInput month;
    month.month = evaluated.shownMonth;
    month.plantPeak = QStringLiteral("4231");
    month.specificYield = QStringLiteral("850");
    month.monthWeights = kWeights;
    month.correction = QStringLiteral("-2");
    month.tariff = QStringLiteral("0,1836");
    month.currency = QStringLiteral("EUR");
    show(digest, [&] { return lumora::ComputeMonthView(model, month); });
    lumora::YearViewInput year;
    // Assigns only the ViewSettings part, so the year view works with the same peak, yield,
    // weights and tariff as the month view.
    static_cast<lumora::ViewSettings &>(year) = month;
    year.year = evaluated.shownYear;
    year.monthItems = evaluated.monthKeys;
    show(digest, [&] { return lumora::ComputeYearView(model, year); });
    lumora::StatisticsInput stats;
    stats.peakText = QStringLiteral("4231");
    stats.minPowerText = QStringLiteral("100");
    stats.korrEText = QStringLiteral("3");
    stats.specificYieldText = QStringLiteral("850,000");
    stats.monthKey = evaluated.shownMonth;
    stats.histogramStep = 1;
    // One sink serves all the statistics views, so their messages are compared in the order of the
    // views, those of a failing view included.
    fuzz::RecordingSink sink;
    for (int view = 0; view < lumora::kStatViewCount; ++view)
        show(digest, [&] { return lumora::ComputeStatistics(model, view, stats, sink); });
    digest.add(QStringLiteral("statistics reported"), sink.lines);
    // Each period sets the oldest key against the one shown. value(0) gives an empty key when the
    // evaluation found none, so the view has to cope with that too.
    lumora::ComparisonInput compare;
    compare.powerThreshold = QStringLiteral("100");
    const struct {
        lumora::ComparePeriod period;
        QString first, second;
    } periods[] = {
        {lumora::ComparePeriod::Day, evaluated.dayKeys.value(0), evaluated.shownDay},
        {lumora::ComparePeriod::Month, evaluated.monthKeys.value(0), evaluated.shownMonth},
        {lumora::ComparePeriod::Year, evaluated.yearKeys.value(0), evaluated.shownYear},
        {lumora::ComparePeriod::All, QString(), QString()},
    };
    for (const auto &p : periods) {
        compare.period = int(p.period);
        compare.first = p.first;
        compare.second = p.second;
        // Pairs quantities from both ends of the range without trying every combination: if there
        // were 10, the pairs would be 0 and 9, 4 and 5, 8 and 1. Both indices stay within the
        // range.
        for (int quantity = 0; quantity < lumora::kCompareQuantityCount; quantity += 4) {
            compare.left = quantity;
            compare.right = lumora::kCompareQuantityCount - 1 - quantity;
            show(digest, [&] { return lumora::ComputeComparisonChart(model, compare); });
        }
    }
    // The overview of every sample, read three lines at a time: the same on
    // one part as in parts, and its days read again are the drawing's points
    // in the order it shows them.
    compare.period = int(lumora::ComparePeriod::All);
    // The keys are still empty here, left so by the last entry of the table above.
    compare.left = int(lumora::CompareQuantity::P_AC);
    compare.right = int(lumora::CompareQuantity::E_DAY);
    show(digest, [&] {
        lumora::ComparisonOverview overview;
        lumora::ComparisonResult r = lumora::ComputeComparisonOverview(model, compare, overview, 3);
        // Without days there is no first or last one to read again; front() and back() need a list
        // that is not empty.
        if (!overview.days.empty()) {
            const lumora::ComparisonResult whole = lumora::ComputeComparisonChart(model, compare);
            const lumora::ComparisonResult again = lumora::ComputeComparisonDays(
                model, compare, overview, overview.days.front().day, overview.days.back().day);
            const auto byX = [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); };
            QList<QPointF> left = whole.left, right = whole.right;
            // The drawing's points are brought into order of x before the comparison. The sort
            // must be stable: points with the same x keep the order the drawing gave them, and the
            // lists are compared position by position.
            std::stable_sort(left.begin(), left.end(), byX);
            std::stable_sort(right.begin(), right.end(), byX);
            fuzz::require(again.left == left && again.right == right,
                          "the days of the comparison's overview read again are not the drawing's points");
        }
        // The overview's own points join the result, so the digest compares them between the two
        // runs as well. Each day has up to four points a side, and count tells how many of them
        // are filled.
        for (const lumora::ComparisonDay &day : overview.days)
            for (int i = 0; i < 4; ++i) {
                if (i < day.count[0])
                    r.left.append(day.points[0][size_t(i)]);
                if (i < day.count[1])
                    r.right.append(day.points[1][size_t(i)]);
            }
        return r;
    });
}

// The evaluation and every view, as lines.
QStringList evaluateAndShow(lumora::DataModel &model)
{
    // The same fixed settings serve both runs, so a difference in the lines can come only from the
    // cut or the model.
    lumora::EvaluationSettings settings;
    settings.peakText = QStringLiteral("4231");
    settings.monthWeights = kWeights;
    settings.specificYieldText = QStringLiteral("850,000");
    settings.korrEText = QStringLiteral("0");
    settings.tariffText = QStringLiteral("0,1836");
    settings.currencyText = QStringLiteral("EUR");
    fuzz::RecordingSink sink;
    fuzz::Digest digest;
    // Declared outside the try block, so that the check of ran below can still read it when the
    // evaluation throws; it then holds its default values.
    lumora::EvaluationResult evaluated;
    try {
        evaluated = lumora::EvaluateAndPublish(model, settings, sink);
        digest.add(evaluated);
        // The index is read from the model after the evaluation, which may change the model; hence
        // each run gets a model of its own.
        digest.add(QStringLiteral("day index"), model.DayIndex);
    } catch (const suite::Error &e) {
        digest.add(QStringLiteral("evaluation failed"), e.message());
    }
    // Added after a failure too, so the messages reported before the error are compared as well.
    digest.add(QStringLiteral("evaluation reported"), sink.lines);
    if (evaluated.ran)
        showEveryView(model, evaluated, digest);
    return digest.lines;
}

// The outcome of one load: after a failure, error holds the message and the model still has the
// lists that load put in beforehand.
struct Loaded {
    lumora::DataModel model;
    bool loaded = false;
    QString error;
};

Loaded load(const QString &folder, const fuzz::Split &split)
{
    // The cut holds until this function returns, so the next load starts from the standard one.
    const fuzz::ScopedSplit cut(split);
    Loaded l;
    // The lists start with one sample of 16 fields and one day summary. With empty lists, a failed
    // load that cleared them would go unnoticed; these lines also show up if a successful load
    // adds to the lists instead of replacing them.
    l.model.RawData = QStringList{QStringLiteral("2024-06-14;12:00;1000;5000;30;3000;1500;0;0;0;0;230;5000;300;0;0")};
    l.model.DaysHist = {QStringLiteral("2023-01-01;900;4000;09:00;16:00")};
    const lumora::DataModel before = l.model;
    try {
        lumora::LoadRawData(l.model, folder);
        l.loaded = true;
    } catch (const suite::Error &e) {
        l.error = e.message();
        fuzz::require(l.model.RawData == before.RawData && l.model.DaysHist == before.DaysHist,
                      "a failed raw-state load changed the lists");
    }
    return l;
}

} // namespace

// Loads the same folder on one part and in parts, compares the two, checks the lines against a
// plain reading of the files, and then evaluates and shows both models. The order matters: the
// lists are checked before the evaluation gets hold of the models.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString folder = fuzz::freshFolder();
    // Bytes without a header become the samples file, so a plain CSV is a useful input as it
    // stands.
    fuzz::writeFiles(folder, fuzz::splitFiles(data, size, lumora::kRawDataFileName, 3));
    const fuzz::Split split = fuzz::splitOf(data, size);

    Loaded one = load(folder, fuzz::kOnePart);
    Loaded parts = load(folder, split);
    fuzz::require(one.loaded == parts.loaded && one.error == parts.error,
                  "the raw state loads differently in parts",
                  fuzz::describe(split) + QStringLiteral(": \"") + one.error + QStringLiteral("\" against \"")
                      + parts.error + u'"');
    // A load that fails is a valid outcome once both runs agree on the message; load has already
    // checked that the lists were kept.
    if (!one.loaded)
        return 0;
    fuzz::require(one.model.RawData == parts.model.RawData && one.model.DaysHist == parts.model.DaysHist,
                  "the raw state loads other lines in parts",
                  fuzz::describe(split) + u'\n'
                      + fuzz::firstDifference(one.model.RawData.toStringList(), parts.model.RawData.toStringList()));
    fuzz::requireSampleRecords(one.model.RawData, "raw-state load");

    // The loader reads the files as every text file is read.
    const QStringList text = suite::readTextLines(folder + u'/' + lumora::kRawDataFileName);
    fuzz::require(one.model.RawData == text, "the raw state does not load the lines of the text file",
                  fuzz::firstDifference(text, one.model.RawData.toStringList()));
    const QString histPath = folder + u'/' + lumora::kDaysHistFileName;
    // An input need not hold this file. The expected list is then empty, so the summary that load
    // put in must be gone after a successful load.
    const QStringList hist = QFileInfo(histPath).isFile() ? suite::readTextLines(histPath) : QStringList();
    fuzz::require(one.model.DaysHist == hist, "the day summaries are not the lines of their file",
                  fuzz::firstDifference(hist, one.model.DaysHist));

    // The lambda limits the cut to this one call: the lines are complete before the scope ends,
    // and the next run sets its own cut.
    const QStringList shownOnOne = [&] {
        const fuzz::ScopedSplit cut(fuzz::kOnePart);
        return evaluateAndShow(one.model);
    }();
    const QStringList shownInParts = [&] {
        const fuzz::ScopedSplit cut(split);
        return evaluateAndShow(parts.model);
    }();
    // The lines include the error messages and the sinks' reports, so a message that changes its
    // place or wording fails here just as a different value does.
    fuzz::require(shownOnOne == shownInParts, "the evaluation or a view differs in parts",
                  fuzz::describe(split) + u'\n' + fuzz::firstDifference(shownOnOne, shownInParts));
    return 0;
}
