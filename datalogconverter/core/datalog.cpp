#include "datalog.h"

#include "convert.h"
#include "fields.h"
#include "lineends.h"
#include "textfile.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <limits>
#include <set>

namespace dlconv {

namespace {

// The datalog's timestamp starts after the opening quote: characters 2 to 11
// (counting from 1) hold the date, 2 to 21 date and time.
QStringView dateChars(QStringView line)
{
    return line.mid(1, 10);
}
QStringView dateTimeChars(QStringView line)
{
    return line.mid(1, 20);
}
// Date and time as a message quotes them: without the closing quote.
QStringView quotedDateTime(QStringView line)
{
    return line.mid(1, 19);
}

// The conversion reads fields up to 55 (in the newer layout); fields after
// them are never read, so a line is split no further.
constexpr qsizetype kFieldsRead = 56;

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// Whether the date characters can split into three parts: each part after
// the first needs a "-" or a blank before it.
bool mayHoldDate(QStringView dateText)
{
    int ends = 0;
    for (QChar c : dateText)
        if (c == QLatin1Char('-') || c.unicode() <= u' ')
            ++ends;
    return ends >= 2;
}

} // namespace

QString GetAppDir()
{
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString GetLineDate(QStringView line)
{
    if (!mayHoldDate(dateChars(line)))
        return {};
    const QStringList parts = suite::splitFields(dateChars(line), QLatin1Char('-'), suite::SplitRule::Loose);
    if (parts.size() <= 2)
        return {};
    const int day = suite::toInt(parts[0]);
    const int month = suite::toInt(parts[1]);
    const int year = suite::toInt(parts[2]);
    if (!suite::isValidDate(year, month, day))
        throw suite::ConversionError(QStringLiteral("\"%1\" is not a valid date").arg(dateChars(line)));
    return QStringLiteral("%1-%2-%3").arg(year, 4, 10, QLatin1Char('0')).arg(twoDigits(month), twoDigits(day));
}

suite::DateTime GetLineTime(QStringView line)
{
    const QStringList parts = suite::splitFields(dateTimeChars(line), QLatin1Char(':'), suite::SplitRule::Loose);
    if (parts.size() <= 3)
        return 0.0;
    suite::DateTime time = 0.0;
    int hour = 0;
    int minute = 0;
    if (!suite::tryToInt(parts[1], hour) || !suite::tryToInt(parts[2], minute)
        || !suite::tryEncodeTime(hour, minute, 0, 0, time))
        throw suite::ConversionError(QStringLiteral("\"%1\" is not a valid time").arg(quotedDateTime(line)));
    return time;
}

QString CleanHeaderText(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].unicode() <= u' ')
        --end;
    QString out;
    out.reserve(end);
    for (QChar c : text.first(end)) {
        if (c.unicode() >= u' ' && c.unicode() <= u'~' && c != QLatin1Char(';'))
            out += c;
    }
    return out;
}

QString RemoveQuotes(QStringView text)
{
    QString out = text.toString();
    out.remove(QLatin1Char('"'));
    return out;
}

QStringList SplitDatalogLine(QStringView line)
{
    return suite::splitFields(line, QLatin1Char(','), suite::SplitRule::Loose, QLatin1Char('"'));
}

DatalogFields::DatalogFields() : m_splitter(QLatin1Char(','), suite::SplitRule::Loose, QLatin1Char('"')) {}

qsizetype DatalogFields::split(QStringView line)
{
    return m_splitter.split(line, kFieldsRead);
}

bool DatalogFields::isDataLine() const
{
    return m_splitter.count() > kMinDataFields;
}

QStringView DatalogFields::operator[](qsizetype i) const
{
    return i < m_splitter.count() ? m_splitter.field(i) : QStringView();
}

DatalogText::DatalogText(QString text) : m_text(std::move(text))
{
    if (quint64(m_text.size()) > quint64(std::numeric_limits<quint32>::max()))
        throw DatalogError(QStringLiteral("The datalog is too large: %1 characters.").arg(m_text.size()));
    const char16_t *chars = reinterpret_cast<const char16_t *>(m_text.constData());
    // Every line but an unended last one ends at a CR or an LF.
    m_starts.reserve(size_t(std::count(chars, chars + m_text.size(), u'\n')
                            + std::count(chars, chars + m_text.size(), u'\r') + 1));
    suite::forEachLine(chars, m_text.size(), [&](qsizetype start, qsizetype) { m_starts.push_back(quint32(start)); });
}

QStringView DatalogText::operator[](qsizetype i) const
{
    const qsizetype start = m_starts[size_t(i)];
    qsizetype end = i + 1 < size() ? qsizetype(m_starts[size_t(i) + 1]) : m_text.size();
    // The line end before the next line (or at the text's end): LF, CR or
    // CR LF. A line holds neither character, so what ends it is its end.
    if (end > start && m_text[end - 1] == u'\n')
        --end;
    if (end > start && m_text[end - 1] == u'\r')
        --end;
    return QStringView(m_text).sliced(start, end - start);
}

QStringList DatalogText::toStringList() const
{
    QStringList lines;
    lines.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        lines.append((*this)[i].toString());
    return lines;
}

bool IsS0Layout(const DatalogText &lines)
{
    constexpr int kS0Field = 46;
    DatalogFields fields;
    for (int i = 6; i <= 12 && i < lines.size(); ++i) {
        fields.split(lines[i]);
        if (fields.isDataLine() && fields[kS0Field].contains(QLatin1String("S0-")))
            return true;
    }
    return false;
}

DatalogText ReadDatalogLines(const QString &path)
{
    DatalogText lines(suite::readText(path));
    if (lines.size() <= kFirstDataLine)
        throw DatalogError(QStringLiteral("\"%1\" is no datalog: it has %2 lines, but a datalog has %3 header "
                                          "lines and at least one line of data.")
                               .arg(path)
                               .arg(lines.size())
                               .arg(kHeaderLineCount));
    return lines;
}

Datalog ListDatalogDays(const QString &path, DatalogText lines, const std::function<void()> &afterLine)
{
    Datalog log;
    log.path = path;
    log.lines = std::move(lines);
    const qsizetype count = log.lines.size();
    if (count <= kFirstDataLine)
        throw DatalogError(QStringLiteral("\"%1\" is no datalog: it has no line of data.").arg(path));

    std::set<QString> days;
    QString previousDay;
    for (int i = kFirstDataLine; i < count; ++i) {
        const QStringView line = log.lines[i];
        QString day;
        try {
            day = GetLineDate(line);
            // A dated line's time becomes the sample's timestamp: check it now,
            // so that no conversion can fail on it later.
            if (!day.isEmpty())
                GetLineTime(line);
        } catch (const suite::ConversionError &e) {
            throw DatalogError(
                QStringLiteral("\"%1\" is no datalog: line %2: %3.").arg(path).arg(i + 1).arg(e.message()));
        }
        // Lines of one day stand together: the list is asked once per run.
        if (i == kFirstDataLine || day != previousDay) {
            days.insert(day);
            previousDay = day;
        }
        if (!day.isEmpty())
            log.dayLines[day].append(i);
        if (afterLine)
            afterLine();
    }
    if (log.dayLines.isEmpty())
        throw DatalogError(QStringLiteral("\"%1\" is no datalog: it holds no day; none of its lines from line %2 on "
                                          "begins with a date.")
                               .arg(path)
                               .arg(kFirstDataLine + 1));
    for (const QString &day : days)
        log.days.append(day);
    log.inverterType = CleanHeaderText(log.lines[1]);
    log.serial = CleanHeaderText(log.lines[0]);
    log.s0Layout = IsS0Layout(log.lines);
    return log;
}

Datalog LoadDatalog(const QString &path, const std::function<void()> &afterLine)
{
    return ListDatalogDays(path, ReadDatalogLines(path), afterLine);
}

} // namespace dlconv
