#pragma once

// The walk over the day sequence that the statistics views share: first one
// day per archived summary line, then one day per run of sample lines of the
// same date. Internal to the statistics views.

#include "convert.h"
#include "fields.h"
#include "model.h"

#include <QStringView>

namespace lumora::stat {

// Splits with the loose rule (a blank also ends a field), as the summaries
// and samples have always been read; numbers are decimal integers.
class StatFields {
public:
    void split(QStringView line) { m_fields.split(line); }
    QStringView operator[](int i) const { return m_fields.field(i); }
    int number(int i) const { return suite::toInt(m_fields.field(i)); }

private:
    suite::FieldSplitter m_fields{QLatin1Char(';'), suite::SplitRule::Loose};
};

// The date of a line: its first 10 characters.
inline QStringView lineDate(QStringView line)
{
    return QStringView(line).left(10);
}

// Walks the day sequence. onSummary(fields, line) runs for every archived
// line in order; for the samples, onSample(fields, line) runs for every line,
// after onClose(date) has closed the day before whenever the date changes,
// and onClose runs once more for the last day. Every sample counts for the
// day of its own date, so a date that comes back later opens a day again.
template <class OnSummary, class OnSample, class OnClose>
void walkDays(const DataModel &model, StatFields &fields, OnSummary onSummary, OnSample onSample, OnClose onClose)
{
    for (const QString &line : model.DaysHist) {
        fields.split(line);
        onSummary(fields, line);
    }
    QStringView current;
    bool open = false;
    for (const QStringView line : std::as_const(model.RawData)) {
        const QStringView date = lineDate(line);
        if (!open || date != current) {
            if (open)
                onClose(current);
            current = date;
            open = true;
        }
        fields.split(line);
        onSample(fields, line);
    }
    if (open)
        onClose(current);
}

} // namespace lumora::stat
