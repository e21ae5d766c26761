// The colour scheme: a scheme text or scheme file that applies gives
// colours that, written again, read back as the same scheme; each colour's
// text reads back as that colour.

#include "colorscheme.h"
#include "fuzzsupport.h"

#include "textfile.h"

namespace {

void requireSchemeReadsBack(const lumora::ColorScheme &colors)
{
    for (lumora::LclColor c : colors) {
        const std::optional<lumora::LclColor> back = lumora::colorFromString(lumora::colorToString(c));
        fuzz::require(back && *back == c, "a colour does not read back as written", lumora::colorToString(c));
    }
    const lumora::ColorMatrixParse again = lumora::parseColorMatrix(lumora::buildColorMatrix(colors));
    fuzz::require(again.outcome == lumora::ColorMatrixParse::Outcome::Applied && again.colors == colors,
                  "a scheme text does not read back as written", lumora::buildColorMatrix(colors));
    const QStringList file =
        lumora::colorSchemeFileLines(QStringLiteral("Lumora"), QStringLiteral("4.6"), QStringLiteral("Farbschema"),
                                     suite::DateTime(45000.5), colors);
    const std::optional<QString> line = lumora::findColorSchemeLine(file);
    fuzz::require(line.has_value(), "a scheme file has no scheme line", file.join(u'\n'));
    const lumora::ColorMatrixParse fromFile = lumora::parseColorMatrix(*line);
    fuzz::require(fromFile.outcome == lumora::ColorMatrixParse::Outcome::Applied && fromFile.colors == colors,
                  "a scheme file does not read back as written", file.join(u'\n'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = suite::decodeText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    // As a scheme file and as the stored scheme text.
    const std::optional<QString> line = lumora::findColorSchemeLine(suite::splitLines(text));
    for (const QString &scheme : {line.value_or(QString()), text}) {
        const lumora::ColorMatrixParse parsed = lumora::parseColorMatrix(scheme);
        if (parsed.outcome == lumora::ColorMatrixParse::Outcome::Applied)
            requireSchemeReadsBack(parsed.colors);
    }
    // Single colour texts: one that reads gives a colour whose text reads
    // back as the same colour.
    for (const QString &item : text.split(u';')) {
        if (const std::optional<lumora::LclColor> c = lumora::colorFromString(item)) {
            const std::optional<lumora::LclColor> back = lumora::colorFromString(lumora::colorToString(*c));
            fuzz::require(back && *back == *c, "a colour does not read back as written", item);
        }
    }
    return 0;
}
