// The portal import files, written as the evaluation writes them, from a
// raw state of the input ("rawdata.csv", "arch_days_hist.csv") and the
// inverter's identification and name as a reader found them (files "id" and
// "name"); the day of the newest sample is "today":
// - every line of the four files is one statement of plain code and closed
//   string literals (escapes only \\, \" and \uXXXX; no raw quote, line
//   break or control character inside): no text of the input ends a string
//   or starts a statement of its own;
// - the identification and name read back from "base_vars.js" as they were.

#include "errors.h"
#include "evaluation.h"
#include "fuzzsupport.h"
#include "portalfiles.h"
#include "rawstate.h"
#include "readingrun.h"
#include "textfile.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The code outside string literals and the literals' texts as JavaScript
// reads them; false when the line is no such statement.
bool readStatement(QStringView line, QString &code, QStringList &strings, QString &why)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c != u'"') {
            const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
                               || QStringView(u"_.,()[]=+- ").contains(c);
            if (!plain) {
                why = QStringLiteral("character %1 outside a string").arg(c.unicode());
                return false;
            }
            code += c;
            continue;
        }
        QString text;
        for (++i;; ++i) {
            if (i >= line.size()) {
                why = QStringLiteral("a string is not closed");
                return false;
            }
            const QChar s = line[i];
            if (s == u'"')
                break;
            if (s.unicode() < 0x20 || s.unicode() == 0x2028 || s.unicode() == 0x2029) {
                why = QStringLiteral("raw character %1 in a string").arg(s.unicode());
                return false;
            }
            if (s != u'\\') {
                text += s;
                continue;
            }
            if (i + 1 < line.size() && (line[i + 1] == u'\\' || line[i + 1] == u'"')) {
                text += line[++i];
            } else if (i + 5 < line.size() && line[i + 1] == u'u' && isHex(line[i + 2]) && isHex(line[i + 3])
                       && isHex(line[i + 4]) && isHex(line[i + 5])) {
                text += QChar(char16_t(line.mid(i + 2, 4).toUInt(nullptr, 16)));
                i += 5;
            } else {
                why = QStringLiteral("an escape JavaScript reads otherwise");
                return false;
            }
        }
        code += QStringLiteral("\"\"");
        strings.append(text);
    }
    return true;
}

QString inputText(const QList<fuzz::InputFile> &files, const QString &name)
{
    for (const fuzz::InputFile &f : files)
        if (f.name == name)
            return suite::decodeText(f.bytes);
    return QString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<fuzz::InputFile> files = fuzz::splitFiles(data, size, lumora::kRawDataFileName, 5);
    const QString root = fuzz::freshFolder();
    const QString state = root + QStringLiteral("/state");
    const QString web = root + QStringLiteral("/web");
    QDir().mkpath(state);
    QDir().mkpath(web);
    QList<fuzz::InputFile> stateFiles;
    for (const fuzz::InputFile &f : files)
        if (f.name == lumora::kRawDataFileName || f.name == lumora::kDaysHistFileName)
            stateFiles.append(f);
    fuzz::writeFiles(state, stateFiles);

    lumora::DataModel model;
    try {
        lumora::LoadRawData(model, state);
    } catch (const suite::Error &) {
        return 0;
    }
    lumora::EvaluationSettings settings;
    settings.peakText = QStringLiteral("4231");
    settings.monthWeights = QStringLiteral("2;6;9;11;11;13;13;12;10;6;4;3").split(u';');
    settings.specificYieldText = QStringLiteral("850,000");
    settings.korrEText = QStringLiteral("0");
    settings.inverterName = inputText(files, QStringLiteral("name"));
    settings.inverterID = inputText(files, QStringLiteral("id"));
    fuzz::QuietSink sink;
    lumora::EvaluationResult evaluated;
    try {
        evaluated = lumora::EvaluateAndPublish(model, settings, sink);
    } catch (const suite::Error &) {
        return 0;
    }
    if (!evaluated.ran)
        return 0;

    lumora::PortalFilesConfig config;
    config.htmlPath = web + QStringLiteral("/index.html");
    config.writeFiles = true;
    lumora::PortalPlant plant;
    plant.peakText = settings.peakText;
    plant.plantPeakPower = 4231;
    plant.monthWeights = settings.monthWeights;
    plant.specificYieldText = settings.specificYieldText;
    plant.inverterTypeText = QStringLiteral("Danfoss TLX Pro");
    plant.inverterID = settings.inverterID;
    plant.inverterName = settings.inverterName;
    plant.activeStringCount = evaluated.strings.count;
    const QDate today = QDate::fromString(evaluated.lastDate, QStringLiteral("yyyy-MM-dd"));
    QStringList written = lumora::WritePortalBaseVars(config, plant, sink);
    written += lumora::WritePortalFiles(config, evaluated.portalMonthLines, evaluated.portalDayLines, model.RawData,
                                        evaluated.strings.count, today, sink);

    for (const QString &path : written) {
        for (const QString &line : suite::readTextLines(path)) {
            QString code, why;
            QStringList strings;
            fuzz::require(readStatement(line, code, strings, why), "a portal line is no plain statement",
                          QFileInfo(path).fileName() + QStringLiteral(": ") + why + QStringLiteral(": ") + line.left(300));
            if (code.startsWith(QLatin1String("WRInfo[0]=new Array(")))
                fuzz::require(strings.value(1) == plant.inverterID && strings.value(2) == plant.inverterName,
                              "the inverter's identification or name reads back otherwise", line.left(300));
        }
    }
    return 0;
}
