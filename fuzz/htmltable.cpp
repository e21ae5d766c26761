// The owner's HTML page with the yield table put in as the evaluation does
// it (read as byte lines, table in, written back): every line outside the
// table's block keeps its bytes, and the page keeps its number of lines,
// whatever the page, the inverter's identification or the last sample hold.
//
// Input: one byte giving the table's first line, then the page; files named
// "id" and "sample" (see fuzzsupport.h) give the identification and the last
// sample line.

#include "htmltable.h"
#include "fuzzsupport.h"
#include "textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int first = data[0] % 48;
    lumora::YieldTableInput input;
    QByteArray pageBytes;
    for (const fuzz::InputFile &f : fuzz::splitFiles(data + 1, size - 1, QStringLiteral("page.html"))) {
        if (f.name == QLatin1String("id"))
            input.inverterID = suite::decodeText(f.bytes);
        else if (f.name == QLatin1String("sample"))
            input.lastSampleLine = suite::decodeText(f.bytes);
        else
            pageBytes = f.bytes;
    }
    const QString path = fuzz::freshFolder() + QStringLiteral("/page.html");
    fuzz::writeFile(path, pageBytes);
    input.programName = QStringLiteral("Lumora");
    input.specificYieldText = QStringLiteral("850");
    input.htmlPath = path;
    input.totals.PlantPeakPower = 4231;
    input.totals.TotalYield = 12345678;
    input.totals.DayCount = 400;

    const QList<QByteArray> before = suite::splitByteLines(pageBytes);
    QList<QByteArray> page = suite::readByteLines(path);
    if (!lumora::InsertYieldTable(page, first, lumora::HTMLYieldTable(input)))
        return 0;
    suite::writeByteLines(path, page);
    const QList<QByteArray> after = suite::splitByteLines(fuzz::readFile(path));
    fuzz::require(after.size() == before.size(), "the page changed its number of lines",
                  QStringLiteral("%1 lines became %2").arg(before.size()).arg(after.size()));
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (i >= first && i < first + lumora::kYieldTableLines)
            continue;
        fuzz::require(after[i] == before[i], "a page line outside the table changed",
                      QStringLiteral("line %1: ").arg(i + 1) + QString::fromLatin1(before[i].toPercentEncoding()));
    }
    return 0;
}
