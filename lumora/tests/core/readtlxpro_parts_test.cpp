// The TLX Pro reader cuts a long file list into parts read on all cores.
// Whatever the cut, a call must come out as reading the files in order does.

#include "errors.h"
#include "readers.h"
#include "readertesting.h"
#include "readtlxpro.h"
#include "recordingsink.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <typeinfo>

using namespace lumora;
using lumora::test::RecordingSink;

namespace {

// What a call leaves behind: the samples, everything the window was told,
// and the error that ended it.
struct Outcome {
    SampleList rawData;
    QStringList statusHistory[3];
    QStringList protocolLines;
    QStringList errors; // reported files that gave no sample
    QList<int> progressPositions;
    int processEventsCalls = 0;
    QString errorType;
    QString error;
};

Outcome readInParts(const QStringList &files, int parts, bool noReduction = false,
                    TlxText text = TlxText::BytesWhereAscii)
{
    Outcome out;
    // A pass appends to what earlier passes read.
    out.rawData = {QStringLiteral("2024-05-01;12:00;1;1;1;1;1;1;1;1;1;1;1;300;1;0")};
    RecordingSink sink;
    ReaderOptions options;
    options.noReduction = noReduction;
    try {
        ReadTLXProFilesInParts(files, out.rawData, sink, options, parts, text);
    } catch (const suite::Error &e) {
        out.errorType = QString::fromLatin1(typeid(e).name());
        out.error = e.message();
    }
    for (int panel = 0; panel < 3; ++panel)
        out.statusHistory[panel] = sink.statusHistory[panel];
    out.protocolLines = sink.protocolLines;
    out.errors = sink.takeErrors();
    out.progressPositions = sink.progressPositions;
    out.processEventsCalls = sink.processEventsCalls;
    return out;
}

void expectSame(const Outcome &inOrder, const Outcome &inParts)
{
    EXPECT_TRUE(lumora::test::sameLines(inOrder.rawData, inParts.rawData));
    for (int panel = 0; panel < 3; ++panel)
        EXPECT_EQ(inOrder.statusHistory[panel], inParts.statusHistory[panel]) << "panel " << panel;
    EXPECT_EQ(inOrder.protocolLines, inParts.protocolLines);
    EXPECT_EQ(inOrder.errors, inParts.errors);
    EXPECT_EQ(inOrder.progressPositions, inParts.progressPositions);
    EXPECT_EQ(inOrder.processEventsCalls, inParts.processEventsCalls);
    EXPECT_EQ(inOrder.errorType, inParts.errorType);
    EXPECT_EQ(inOrder.error, inParts.error);
}

// Reads the files in every number of parts from one to one per file, and
// in order with every file decoded first; gives the outcome of reading them
// in order.
Outcome expectEveryCutReadsAsInOrder(const QStringList &files, bool noReduction = false)
{
    const Outcome inOrder = readInParts(files, 1, noReduction);
    {
        SCOPED_TRACE("decoded");
        expectSame(inOrder, readInParts(files, 1, noReduction, TlxText::Decoded));
    }
    for (int parts = 2; parts <= files.size(); ++parts) {
        SCOPED_TRACE(parts);
        expectSame(inOrder, readInParts(files, parts, noReduction));
    }
    return inOrder;
}

// Writes day files as the datawarehouse does, with the quirks that carry
// state from one file to the next when asked.
class DayFiles {
public:
    struct Day {
        QString date;            // YYYY-MM-DD
        int samples = 12;        // data lines, 10:00 onwards at 5 minutes
        int firstEnergy = 12345; // Wh of E_DAY in the first sample
        QString type = QStringLiteral("TLXPro10k");
        bool head = true;          // the lines before the first data line written
        bool definitionEnd = true; // "[wr_def_end]" written
        bool dataEnd = true;       // "[wr_ende]" written
        QString errorCode = QStringLiteral("0");
        QString badEnergyAt = {}; // a sample time whose E_DAY is empty
    };

    // The file's path; names sort in the order of writing.
    QString write(const Day &d)
    {
        QStringList lines;
        if (d.head)
            lines = head(d);
        for (int i = 0; i < d.samples; ++i) {
            const QString time = QStringLiteral("%1:%2:00")
                                     .arg(10 + i * 5 / 60, 2, 10, QLatin1Char('0'))
                                     .arg(i * 5 % 60, 2, 10, QLatin1Char('0'));
            const int wh = d.firstEnergy + 50 * i;
            const QString energy = time == d.badEnergyAt
                                       ? QString()
                                       : QStringLiteral("%1.%2").arg(wh / 1000).arg(wh % 1000, 3, 10, QLatin1Char('0'));
            // Every third sample is a night line (short F_AC).
            const QString frequency = i % 3 == 2 ? QStringLiteral("0") : QStringLiteral("50.01");
            const QString code = i == 1 ? d.errorCode : QStringLiteral("0");
            lines << QStringLiteral("300;%1 %2;139F1234AB;%3;%4;14;228;228;229;227;0.041;%5;212.4;0.061;209.8;0.058;"
                                    "0.0;0.000;1;%6;0;0.041;0.041;0.041;9;9;10;50.01;50.01;50.01;2100;0;100.0;0;"
                                    "1.0000;0;0")
                         .arg(d.date, time, QString::number(900 + 7 * i), energy, frequency, code);
        }
        if (d.dataEnd)
            lines << QStringLiteral("[wr_ende]");
        const QString name = QStringLiteral("plant-%1").arg(m_count++, 4, 10, QLatin1Char('0'));
        return lumora::test::writeCaseFile(m_dir, name, lines);
    }

    // The file's first line alone: no block, no sample.
    QString writeHeaderOnly()
    {
        return lumora::test::writeCaseFile(m_dir, QStringLiteral("plant-%1").arg(m_count++, 4, 10, QLatin1Char('0')),
                                           {QStringLiteral("20240501;000000;plant;TLXPro10k;+0100")});
    }

    // A path in the directory where no file is.
    QString missing() { return m_dir.filePath(QStringLiteral("plant-%1").arg(m_count++, 4, 10, QLatin1Char('0'))); }

private:
    static QStringList head(const Day &d)
    {
        QStringList lines = {QString(d.date).remove(u'-') + QStringLiteral(";000000;plant;TLXPro10k;+0100"),
                             QStringLiteral("[wr_def_start]"),
                             QStringLiteral("139F1234AB;Inverter Type;%1;139F1234AB").arg(d.type)};
        if (d.definitionEnd)
            lines << QStringLiteral("[wr_def_end]");
        return lines << QStringLiteral("[wr]")
                     << QStringLiteral("INTERVAL;TIMESTAMP;SERIAL;P_AC;E_DAY;T_WR;U_AC;U_AC_1;U_AC_2;U_AC_3;I_AC;F_AC;"
                                       "U_DC_1;I_DC_1;U_DC_2;I_DC_2;U_DC_3;I_DC_3;S;E_WR;M_WR;I_AC_1;I_AC_2;I_AC_3;"
                                       "P_AC_1;P_AC_2;P_AC_3;F_AC_1;F_AC_2;F_AC_3;R_DC;PC;PCS;PCS_LL;COS_PHI;"
                                       "COS_PHI_LL;S_COS_PHI");
    }

    QTemporaryDir m_dir;
    int m_count = 0;
};

DayFiles::Day day(const char *date)
{
    DayFiles::Day d;
    d.date = QString::fromLatin1(date);
    return d;
}

} // namespace

TEST(ReadTLXProFilesInParts, EveryCutReadsAsInOrder)
{
    DayFiles dir;
    QStringList files;
    // No sample in the first file: the next one starts the first day of the
    // call, which keeps its raw E_DAY.
    files << dir.writeHeaderOnly();
    DayFiles::Day withCode = day("2024-05-17");
    withCode.errorCode = QStringLiteral("105");
    files << dir.write(withCode);
    DayFiles::Day openData = day("2024-05-18");
    openData.dataEnd = false;
    // The rest of a day without the lines before its data counts only in an
    // open data block.
    DayFiles::Day rest = day("2024-05-18");
    rest.head = false;
    rest.firstEnergy = 16000;
    files << dir.write(openData) << dir.write(rest) << dir.write(day("2024-05-19")) << dir.write(rest);
    // Two files of one day: the second goes on with the first one's offset.
    DayFiles::Day later = day("2024-05-20");
    later.firstEnergy = 20000;
    files << dir.write(day("2024-05-20")) << dir.write(later);
    // A fragment of a day: no day-start offset.
    DayFiles::Day fragment = day("2024-05-21");
    fragment.samples = 3;
    files << dir.write(fragment);
    // An open definition block takes the next file's lines as definitions.
    DayFiles::Day openDefinition = day("2024-05-22");
    openDefinition.definitionEnd = false;
    files << dir.write(openDefinition) << dir.write(day("2024-05-23"));
    // A file without a sample hands on the day before it.
    DayFiles::Day otherType = day("2024-05-24");
    otherType.type = QStringLiteral("TLXPro8k");
    otherType.firstEnergy = 30000;
    files << dir.write(day("2024-05-24")) << dir.writeHeaderOnly() << dir.write(otherType)
          << dir.write(day("2024-05-25"));
    // The last day again, after the next one.
    files << dir.write(day("2024-05-24")) << dir.write(day("2024-05-26"));

    const Outcome reduced = expectEveryCutReadsAsInOrder(files);
    EXPECT_TRUE(reduced.error.isEmpty());
    EXPECT_EQ(reduced.protocolLines.size(), 1);
    // The rest of a day after a closed block gives no sample and is named.
    EXPECT_EQ(reduced.errors.size(), 1);
    EXPECT_GT(expectEveryCutReadsAsInOrder(files, true).rawData.size(), reduced.rawData.size());

    // An error in a middle file ends the call there, keeping the samples
    // before it, whichever part the file falls into.
    DayFiles::Day bad = day("2024-05-27");
    bad.badEnergyAt = QStringLiteral("10:15:00");
    QStringList withBadLine = files;
    withBadLine.insert(7, dir.write(bad));
    EXPECT_EQ(expectEveryCutReadsAsInOrder(withBadLine).progressPositions.size(), 7);
    QStringList withMissingFile = files;
    withMissingFile.insert(4, dir.missing());
    EXPECT_EQ(expectEveryCutReadsAsInOrder(withMissingFile).progressPositions.size(), 4);
    // Of two errors the first ends the call.
    QStringList withTwoErrors = withBadLine;
    withTwoErrors.insert(11, dir.missing());
    EXPECT_EQ(expectEveryCutReadsAsInOrder(withTwoErrors).error, readInParts(withBadLine, 1).error);
}

TEST(ReadTLXProFilesInParts, FixtureDayFilesReadAsInOrder)
{
    // Every fixture day file of the reader's tests in one call, among them an
    // open data block, two days in a row and an unreadable E_DAY.
    QStringList files;
    for (const char *dir :
         {"after_end", "garbage_values", "night", "open_end", "short_lines", "two_days", "type_blank", "bad_eday"}) {
        for (const QString &path : lumora::test::fixtureFiles(QStringLiteral("tlxpro/") + QString::fromLatin1(dir))) {
            if (QFileInfo(path).fileName().startsWith(QLatin1String("plant-")))
                files << path;
        }
    }
    ASSERT_EQ(files.size(), 11);
    EXPECT_FALSE(expectEveryCutReadsAsInOrder(files).error.isEmpty());
}

TEST(ReadTLXProFilesInParts, LongListReadsAsInOrder)
{
    // Two months of days, some of them with the quirks that carry state over
    // a file's end, cut as the cores would cut them and finer.
    DayFiles dir;
    QStringList files;
    const QDate first(2024, 3, 1);
    for (int i = 0; i < 60; ++i) {
        DayFiles::Day d;
        d.date = first.addDays(i).toString(Qt::ISODate);
        d.dataEnd = i % 7 != 3;
        d.definitionEnd = i % 11 != 5;
        d.samples = i % 13 == 6 ? 2 : 12 + i % 5;
        if (i % 9 == 4)
            d.errorCode = QStringLiteral("201");
        files << dir.write(d);
        if (i % 5 == 1)
            files << dir.write(d); // a second file of the day
    }
    const Outcome inOrder = readInParts(files, 1);
    EXPECT_GT(inOrder.rawData.size(), 500);
    for (int parts : {2, 3, 5, 8, 16, 31, int(files.size())}) {
        SCOPED_TRACE(parts);
        expectSame(inOrder, readInParts(files, parts));
    }

    RecordingSink sink;
    QStringList rawData{inOrder.rawData.first().toString()};
    ReadTLXProFiles(files, rawData, sink, ReaderOptions());
    EXPECT_TRUE(lumora::test::sameLines(inOrder.rawData, rawData));
    EXPECT_EQ(sink.protocolLines, inOrder.protocolLines);
    EXPECT_EQ(sink.progressPositions, inOrder.progressPositions);
}

TEST(ReadTLXProFilesInParts, AsciiFilesReadAsBytesAsDecoded)
{
    // The lines a file kept as bytes hands to the decoded reading: quotes,
    // blanks that do not stand alone, definitions; and files in a row that
    // are read one way and the other.
    const auto line = [](const char *timestamp, const char *energy = "12.345") {
        return QByteArray("300;") + timestamp + ";139F1234AB;950;" + energy
               + ";14;228;228;229;227;0.041;50.01;212.4;0.061;209.8;0.058;0.0;0.000;1;0;0;0.041;0.041;0.041;9;9;"
                 "10;50.01;50.01;50.01;2100;0;100.0;0;1.0000;0;0";
    };
    const auto file = [](const QByteArrayList &data, const QByteArray &lineEnd = "\n",
                         const QByteArray &definition = "139F1234AB;Inverter Type;TLXPro10k;139F1234AB") {
        QByteArrayList lines = {"20240518;000000;plant;TLXPro10k;+0100",
                                "[wr_def_start]",
                                definition,
                                "[wr_def_end]",
                                "[wr]",
                                "INTERVAL;TIMESTAMP;SERIAL;P_AC;E_DAY;T_WR;U_AC;U_AC_1;U_AC_2;U_AC_3;I_AC;F_AC;U_DC_1;"
                                "I_DC_1;U_DC_2;I_DC_2;U_DC_3;I_DC_3;S;E_WR;M_WR;I_AC_1;I_AC_2;I_AC_3;P_AC_1;P_AC_2;"
                                "P_AC_3;F_AC_1;F_AC_2;F_AC_3;R_DC;PC;PCS;PCS_LL;COS_PHI;COS_PHI_LL;S_COS_PHI"};
        return (lines + data + QByteArrayList{"[wr_ende]"}).join(lineEnd) + lineEnd;
    };
    // Values with points in every place, in every column a sample copies;
    // every other line ends at R_DC, so that its last field ends the line.
    QByteArrayList pointLines;
    const QByteArrayList values = {"1.2.3.4.5.6.7.8.9", "123456.789", "1234567.8", ".", "..", "0.", "0.0", "0.000",
                                   "000.000", "12345678", "1.23456789012", "0.0.1", "....", "7.", ".5", "00.000",
                                   "3.1", "12.34.5", "0000", "0.00"};
    for (int i = 0; i < values.size(); ++i) {
        QByteArrayList columns = line(QStringLiteral("2024-05-18 10:%1:00").arg(i, 2, 10, QLatin1Char('0')).toLatin1())
                                     .split(';');
        int k = i;
        for (int column : {0, 3, 5, 6, 11, 12, 13, 14, 15, 16, 17, 19, 30})
            columns[column] = values[k++ % values.size()];
        if (i % 2 == 1)
            columns = columns.mid(0, 31);
        pointLines << columns.join(';');
    }
    // A file that ends in a data line, without a line end.
    QByteArray lastLineAtTheEnd = file({line("2024-05-18 10:00:00")});
    lastLineAtTheEnd.chop(QByteArray("[wr_ende]\n").size());
    lastLineAtTheEnd += pointLines.last();
    struct Case {
        const char *what;
        QList<QByteArray> files;
    };
    const Case cases[] = {
        {"points in every place", {file(pointLines), lastLineAtTheEnd}},
        {"plain lines, CRLF and CR",
         {file({line("2024-05-18 10:00:00"), line("2024-05-18 10:05:00")}, "\r\n"),
          file({line("2024-05-19 10:00:00")}, "\r")}},
        {"quotes",
         {file(
             {line("\"2024-05-18\" 10:00:00"), line("2024-05-18 10:05:00", "\"12.5\""), line("2024-05-18 10:10:00")})}},
        {"a quoted separator", {file({line("2024-05-18 10:00:00"), line("2024-05-18 10:05:00", "\"1;2\"")})}},
        {"blanks",
         {file({line("2024-05-18  10:00:00"), " " + line("2024-05-18 10:05:00"), line("2024-05-18\t10:10:00"),
                line("2024-05-18 10:15:00") + " ", line("2024-05-18 10:20:00", "12.3 45"),
                line("2024-05-18 10:25:00").replace(";14;", "; 14 ;")})}},
        {"a NUL and other control characters",
         {file({line("2024-05-18 10:00:00", QByteArray("12\0"
                                                       "345",
                                                       6)
                                                .constData()),
                line("2024-05-18\x01"
                     "10:05:00"),
                line("2024-05-18 10:10:00")})}},
        {"definitions with blanks and quotes",
         {file({line("2024-05-18 10:00:00")}, "\n", "139F1234AB;Inverter Type;TLX Pro 10k;Inverter Group"),
          file({line("2024-05-19 10:00:00")}, "\n", "\"139F;1234\";Inverter Type;\"TLX \"\"Pro\"\"\";x")}},
        {"a column line opens the block, stray lines",
         {"20240518;000000;plant\n[wr_def_start]\n[wr_def_end]\nINTERVAL;TIMESTAMP;" + QByteArray(40, ';') + "\n"
              + line("2024-05-18 10:00:00") + "\n",
          "20240519;000000;plant\n" + line("2024-05-19 10:00:00") + "\n"}},
        {"ASCII, UTF-8 and Latin-1 files in a row",
         {file({line("2024-05-18 10:00:00")}),
          file({line("2024-05-19 10:00:00")}, "\n", "139F;Inverter Type;T\xc2\xb0;x"),
          file({line("2024-05-20 10:00:00")}, "\n", "139F;Inverter Type;T\xb0;x"),
          file({line("2024-05-21 10:00:00")})}},
        {"a day that does not exist", {file({line("2024-05-18 10:00:00"), line("2024-02-30 10:05:00")})}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        QStringList files;
        for (const QByteArray &bytes : c.files) {
            QFile out(dir.filePath(QStringLiteral("plant-%1").arg(files.size())));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
            files << out.fileName();
        }
        for (bool noReduction : {false, true}) {
            const Outcome decoded = readInParts(files, 1, noReduction, TlxText::Decoded);
            EXPECT_GT(decoded.rawData.size(), 1);
            expectSame(decoded, readInParts(files, 1, noReduction));
            expectSame(decoded, readInParts(files, int(files.size()), noReduction));
        }
    }
}
