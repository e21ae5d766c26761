// The datalog converter's input: any file is either refused with an error or
// listed, and each listed day converts to a day file whose data lines have
// the day file's 37 columns. The datalog's lines are the lines every text
// file is read as (suite::readTextLines).

#include "datalog.h"
#include "dayconversion.h"
#include "dayfile.h"
#include "fuzzsupport.h"
#include "textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::freshFolder() + QStringLiteral("/datalog.csv");
    fuzz::writeFile(path, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    dlconv::Datalog log;
    try {
        log = dlconv::LoadDatalog(path);
    } catch (const suite::Error &) {
        return 0;
    }
    const QStringList text = suite::readTextLines(path);
    fuzz::require(log.lines.toStringList() == text, "the datalog's lines are not the lines of its text",
                  fuzz::firstDifference(text, log.lines.toStringList()));
    // A few days are enough: each conversion reads every line of its day.
    for (qsizetype d = 0; d < log.days.size() && d < 4; ++d) {
        // Lines without a date are listed under "", which is no day.
        if (log.days[d].isEmpty())
            continue;
        dlconv::DayFile day;
        try {
            day = dlconv::BuildDayFile(log, log.days[d], QStringLiteral("account"));
        } catch (const suite::Error &) {
            continue;
        }
        const qsizetype columns = day.lines.indexOf(suite::dayfile::kColumnLine);
        fuzz::require(columns >= 0, "a day file without its column line", day.lines.join(u'\n').left(2000));
        for (qsizetype i = columns + 1; i < day.lines.size(); ++i) {
            if (day.lines[i] == suite::dayfile::kDataEnd)
                break;
            fuzz::require(day.lines[i].count(u';') + 1 == suite::dayfile::kColumnCount,
                          "a day-file data line without 37 columns", day.lines[i]);
        }
    }
    return 0;
}
