#include "archiverun.h"

#include "dayfile.h"
#include "dayfilenames.h"
#include "errors.h"
#include "lineends.h"
#include "textfile.h"
#include "texts.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace stashlog {

namespace {

// A month file holds its data lines plus the six header lines and "[wr_ende]".
constexpr qsizetype kFrameLines = 7;
// Data lines are long; markers, identification and definition lines, and the
// fragments an interrupted upload leaves, are not.
constexpr qsizetype kDataLineAbove = 100;

const QString kArchiveFolder = QStringLiteral("arc");

bool isDataLine(QByteArrayView line)
{
    // The column line of a day file contains "INTERVAL".
    return line.size() > kDataLineAbove && !line.contains("INT");
}

// Appends the data lines of a day file, each with its bytes as they were.
// The file is walked line by line, not split into a list: a file of
// millions of short lines costs no more than its bytes.
void appendDataLines(const QString &path, QList<QByteArray> &out)
{
    const QByteArray bytes = suite::readFileBytes(path);
    suite::forEachLine(bytes.constData(), bytes.size(), [&](qsizetype start, qsizetype length) {
        const QByteArrayView line(bytes.constData() + start, length);
        if (isDataLine(line))
            out.append(line.toByteArray());
    });
}

class ArchiveRun {
public:
    ArchiveRun(const ArchiveRunConfig &config, ArchiveReport &report) : m_config(config), m_report(report) {}

    ArchiveRunResult run()
    {
        m_report.clearProtocol();
        // An empty directory or mask would archive from the root of the file
        // system or every file of the directory.
        if (m_config.dataDir.trimmed().isEmpty() || m_config.mask.isEmpty()) {
            m_report.protocol(res::errsettings);
            m_report.protocol(QString());
            return m_result;
        }
        m_archiveDir = withTrailingDelimiter(m_config.dataDir) + kArchiveFolder + QLatin1Char('/');
        // Only the last level is created: a data directory that does not
        // exist is no place for an archive.
        if (!QFileInfo(m_archiveDir).isDir() && QDir().mkdir(m_archiveDir))
            m_report.protocol(m_archiveDir + res::rescreated);
        if (!QFileInfo(m_archiveDir).isDir()) {
            m_report.protocol(res::errarchdir);
            return m_result;
        }

        QStringList files = findDayFiles(m_config.dataDir, m_config.mask);
        m_report.protocol(QString::number(files.size()) + res::resfilesfound);
        m_report.protocol(QString());
        if (files.isEmpty())
            return m_result;
        std::stable_sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });

        try {
            archive(files);
        } catch (const suite::Error &e) {
            // The month being collected is neither written nor reported.
            m_report.protocol(e.message());
            m_report.protocol(QString());
            m_result.failed = true;
        }
        return m_result;
    }

private:
    void archive(const QStringList &files)
    {
        m_monthKey = GetMonthKey(files.first(), m_config.today);
        m_firstDayKey = m_previousDayKey = GetDayKey(files.first());
        if (m_monthKey.isEmpty()) {
            m_report.protocol(res::errfilename);
            return;
        }
        AddArchiveHeader(m_out, m_monthKey);
        for (const QString &file : files) {
            const QString monthKey = GetMonthKey(file, m_config.today);
            if (monthKey != m_monthKey) {
                SaveMonthFile(m_monthKey);
                m_out.clear();
                m_monthKey = monthKey;
                m_gap = false;
                AddArchiveHeader(m_out, m_monthKey);
                m_firstDayKey = GetDayKey(file);
            }
            if (IsDayGap(file, m_previousDayKey))
                m_gap = true;
            m_previousDayKey = GetDayKey(file);
            appendDataLines(file, m_out);
        }
        SaveMonthFile(m_monthKey);
        m_report.protocol(QString());
        m_report.protocol(QString::number(m_result.monthFiles) + res::resfiles + res::reswith
                          + QString::number(m_result.dataLines) + res::resdatasets + res::resin + m_archiveDir
                          + QLatin1Char(' ') + res::rescreated);
    }

    void SaveMonthFile(const QString &monthKey)
    {
        // Files of the running month (or names without a key) are collected
        // under an empty key and never written.
        if (monthKey.isEmpty())
            return;
        if (m_firstDayKey != QLatin1String("01")) {
            m_report.protocol(monthKey + res::errfirstday);
            m_report.protocol(QString());
            return;
        }
        m_out.append(suite::dayfile::kDataEnd.toLatin1());
        const QString name = QStringLiteral("Stashlog_") + monthKey + QStringLiteral(".csv");
        // Written whole through a temporary file: a failure leaves no half
        // month behind and an older file of the month as it was.
        suite::writeByteLines(m_archiveDir + name, m_out);
        const qint64 dataLines = m_out.size() - kFrameLines;
        ++m_result.monthFiles;
        m_result.dataLines += dataLines;
        m_report.protocol(name + res::reswith + QString::number(dataLines) + res::resdatasets + res::ressaved);
        m_report.processEvents();
        if (m_gap) {
            m_report.protocol(name + res::errlck);
            m_report.protocol(QString());
        }
    }

    const ArchiveRunConfig &m_config;
    ArchiveReport &m_report;
    ArchiveRunResult m_result;
    QString m_archiveDir;
    QList<QByteArray> m_out;
    QString m_monthKey;
    QString m_firstDayKey;
    QString m_previousDayKey;
    bool m_gap = false;
};

} // namespace

void AddArchiveHeader(QList<QByteArray> &out, const QString &monthKey)
{
    // The month file stands in for a day file of a fixed inverter; the
    // three columns after S_COS_PHI carry the day energy with and without
    // the day-start offset.
    out.append((monthKey + QStringLiteral("01;000000;webserver;WWS4a;+0100")).toUtf8());
    out.append(suite::dayfile::kDefStart.toLatin1());
    out.append(QByteArrayLiteral("047315K608;Inverter Type;WWS4a;047315K608"));
    out.append(suite::dayfile::kDefEnd.toLatin1());
    out.append(suite::dayfile::kDataStart.toLatin1());
    out.append((suite::dayfile::kColumnLine
                + QStringLiteral(";Current_Day_Energy;current_Day_Offset;ccEnergyOfDay_WithoutOffset"))
                   .toLatin1());
}

ArchiveRunResult runArchive(const ArchiveRunConfig &config, ArchiveReport &report)
{
    return ArchiveRun(config, report).run();
}

QStringList removeArchiveLeftovers(const QString &dataDir)
{
    if (dataDir.trimmed().isEmpty())
        return {};
    return suite::removeOwnTemporaries(withTrailingDelimiter(dataDir) + kArchiveFolder);
}

void runMaskTest(const QString &dataDir, const QString &mask, ArchiveReport &report)
{
    if (!dataDir.isEmpty() && !mask.isEmpty() && QFileInfo(dataDir).isDir()) {
        const qsizetype found = findDayFiles(dataDir, mask).size();
        report.clearProtocol();
        report.protocol(QString::number(found) + res::resfilesfound);
    } else {
        report.protocol(res::errsettings);
        report.protocol(res::errfilename);
    }
    report.protocol(QString());
}

} // namespace stashlog
