#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

#include "datetime.h"
#include "errors.h"
#include "fields.h"

namespace dlconv {

// The datalog export of a Danfoss inverter, as its tooling writes it:
//   line 0      the inverter's serial number
//   line 1      the inverter's type
//   lines 0..7  the header, shown as it is
//   lines 8..   data lines: "DD-MM-YYYY HH:MM:SS", then the values separated
//               by ","; quoted values may hold blanks. One of lines 6..12 may
//               be the column line of the newer layout with an S0 input.
// Line numbers here count from 0, as the format is described.
constexpr int kHeaderLineCount = 8;
constexpr int kFirstDataLine = 8;
// A data line splits into more than this many fields.
constexpr int kMinDataFields = 50;

// A file that is refused as a datalog.
class DatalogError : public suite::Error {
public:
    using suite::Error::Error;
};

// The directory of the executable, with a trailing "/".
QString GetAppDir();

// The day of a line as "yyyy-mm-dd": characters 2 to 11 (counting from 1)
// split at "-" into day, month and year. Empty when they are not three parts.
// Throws suite::ConversionError when the three parts are no date.
QString GetLineDate(QStringView line);

// Hour and minute of a line (characters 2 to 21 split at ":" and blanks) as a
// time of day; the datalog's seconds are never used. Midnight (0) when the
// line has no time. Throws suite::ConversionError when hour or minute are no
// time.
suite::DateTime GetLineTime(QStringView line);

// A header text as the status bar and the day files show it: trailing blanks
// and control characters removed, then only the characters from blank to "~"
// kept, ";" dropped.
QString CleanHeaderText(QStringView text);

// The text without any double quote.
QString RemoveQuotes(QStringView text);

// The datalog's splitting rule: "," with a blank also ending a field, a quoted
// value (the date and time among them) staying one field.
QStringList SplitDatalogLine(QStringView line);

// The fields of one datalog line as the conversion reads them: split by the
// datalog's rule, but only as far as the conversion reads, so that a line of
// millions of "," costs no more than a short one. Fields are views into the
// line (which must outlive them); a field the line does not have is empty.
class DatalogFields {
public:
    DatalogFields();
    // Returns the number of fields split (at most 56).
    qsizetype split(QStringView line);
    // More than 50 fields: a data line.
    bool isDataLine() const;
    QStringView operator[](qsizetype i) const;

private:
    suite::FieldSplitter m_splitter;
};

// The lines of a datalog: its decoded text and where each line starts, split
// at CRLF, LF or CR as suite::splitLines splits. A datalog of millions of
// short or empty lines costs its text and four bytes a line, not a string
// each.
class DatalogText {
public:
    DatalogText() = default;
    // Throws DatalogError for a text of 2^32 characters or more.
    explicit DatalogText(QString text);

    qsizetype size() const { return qsizetype(m_starts.size()); }
    bool isEmpty() const { return m_starts.empty(); }
    // Line i, valid as long as the list.
    QStringView operator[](qsizetype i) const;
    QStringList toStringList() const;

private:
    QString m_text;
    std::vector<quint32> m_starts;
};

// True when one of lines 6 to 12 is the column line of the newer layout: more
// than 50 fields, field 46 holding "S0-". In that layout every field from 46
// on stands one place later.
bool IsS0Layout(const DatalogText &lines);

// A loaded datalog.
struct Datalog {
    QString path;         // the file it was read from
    DatalogText lines;    // every line, in file order
    QString inverterType; // cleaned line 1
    QString serial;       // cleaned line 0
    QStringList days;     // ascending; "" first when a line had no date
    bool s0Layout = false;
    QHash<QString, QList<int>> dayLines; // day -> its line numbers from line 8 on, in order

    bool isEmpty() const { return lines.isEmpty(); }
};

// Reads the lines of a datalog. Throws DatalogError when the file is too short
// for its header and one line of data, suite::FileError when it cannot be read.
DatalogText ReadDatalogLines(const QString &path);

// Lists the days of read datalog lines. afterLine runs after each line (the
// window lets pending events run there). Throws DatalogError when a line holds
// a date or time that does not exist, or when no line holds a day.
Datalog ListDatalogDays(const QString &path, DatalogText lines, const std::function<void()> &afterLine = {});

// Both steps: reads a datalog and lists its days. afterLine runs after each line of the
// listing (the window lets pending events run there). Throws DatalogError
// when the file is too short for its header and one data line, holds a
// date or time that does not exist or no day at all, suite::FileError when it
// cannot be read.
Datalog LoadDatalog(const QString &path, const std::function<void()> &afterLine = {});

} // namespace dlconv
