/*
 * Converts colours and whole colour schemes between their numeric values and the text kept in
 * scheme files, and maps colour roles to button object names and back. A position is the shared
 * key: the role's number, its place in the scheme array and its item in the scheme text are the
 * same index. Saving goes from the array through buildColorMatrix into the file lines; loading
 * first picks the scheme line with findColorSchemeLine, then parseColorMatrix reads it item by
 * item through colorFromString.
 */
#include "colorscheme.h"

#include "fields.h"

namespace lumora {

namespace {

struct NamedColor {
    const char *name;
    LclColor value;
};

// The order decides which name a colour gets when two names share a value:
// the first one is written, both are read.
constexpr NamedColor kNamedColors[] = {
    {"clBlack", color::clBlack},
    {"clMaroon", color::clMaroon},
    {"clGreen", color::clGreen},
    {"clOlive", color::clOlive},
    {"clNavy", color::clNavy},
    {"clPurple", color::clPurple},
    {"clTeal", color::clTeal},
    {"clGray", color::clGray},
    {"clSilver", color::clSilver},
    {"clRed", color::clRed},
    {"clLime", color::clLime},
    {"clYellow", color::clYellow},
    {"clBlue", color::clBlue},
    {"clFuchsia", color::clFuchsia},
    {"clAqua", color::clAqua},
    {"clWhite", color::clWhite},
    {"clMoneyGreen", color::clMoneyGreen},
    {"clSkyBlue", color::clSkyBlue},
    {"clCream", color::clCream},
    {"clMedGray", color::clMedGray},
    // Older names of two of the colours above; read only.
    {"clLtGray", color::clSilver},
    {"clDkGray", color::clGray},
};

// Must equal the number of entries before the read-only names; a colour added there without
// raising this count pushes the last one out of reach of colorToString, which then writes it as a
// number.
constexpr int kWrittenNames = 20;

} // namespace

QString colorButtonName(ColorRole role)
{
    return QStringLiteral("ColorButton%1").arg(int(role) + 1);
}

std::optional<ColorRole> colorRoleOfButton(const QString &objectName)
{
    static const QString prefix = QStringLiteral("ColorButton");
    if (!objectName.startsWith(prefix))
        return std::nullopt;
    bool ok = false;
    const QStringView digits = QStringView(objectName).mid(prefix.size());
    const int n = digits.toInt(&ok);
    // Refusing a leading zero or plus keeps the mapping one to one with colorButtonName:
    // "ColorButton7" gives index 6, "ColorButton07" gives none.
    if (!ok || n < 1 || n > kColorRoleCount || digits.startsWith(u'0') || digits.startsWith(u'+'))
        return std::nullopt;
    return ColorRole(n - 1);
}

const ColorScheme &defaultColorScheme()
{
    using namespace color;
    // Values stand in ColorRole order, so the 13th, clSkyBlue, belongs to YearIncompleteMonth. An
    // omitted trailing value would silently become 0, which is black.
    static const ColorScheme scheme = {
        clRed,   clBlue, clBlue,    clLime,       clFuchsia, clRed,   clSkyBlue,    clGreen,   clBlue,  clRed,
        clGreen, clBlue, clSkyBlue, clMoneyGreen, clBlue,    clGreen, clMoneyGreen, clSkyBlue, clGreen, clRed,
    };
    return scheme;
}

// A value above $00FFFFFF is still written as a number, but colorFromString will not read it back.
QString colorToString(LclColor c)
{
    for (int i = 0; i < kWrittenNames; ++i)
        if (kNamedColors[i].value == c)
            return QString::fromLatin1(kNamedColors[i].name);
    return QStringLiteral("$%1").arg(c, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<LclColor> colorFromString(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (const NamedColor &named : kNamedColors)
        if (t.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return named.value;

    QStringView digits = t;
    int base = 10;
    if (digits.startsWith(u'$')) {
        digits = digits.mid(1);
        base = 16;
    } else if (digits.startsWith(u"0x", Qt::CaseInsensitive)) {
        digits = digits.mid(2);
        base = 16;
    }
    if (digits.isEmpty())
        return std::nullopt;
    // Checked by hand because toULongLong would also accept a leading plus sign, or a second "0x"
    // after "$".
    for (QChar ch : digits) {
        const bool ok =
            base == 16 ? (ch.isDigit() || (ch.toLower() >= u'a' && ch.toLower() <= u'f')) : (ch >= u'0' && ch <= u'9');
        if (!ok)
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong v = digits.toULongLong(&ok, base);
    // A number too long for 64 bits clears ok; "16777215" is the largest decimal accepted and
    // gives white.
    if (!ok || v > 0xFFFFFF)
        return std::nullopt;
    return LclColor(v);
}

QString buildColorMatrix(const ColorScheme &scheme)
{
    QString text;
    for (LclColor c : scheme) {
        text += colorToString(c);
        text += u';';
    }
    return text;
}

// Check outcome before using colors: if the third item is bad, badIndex is 2 and the first two
// colours are already filled in.
ColorMatrixParse parseColorMatrix(QStringView text)
{
    ColorMatrixParse result;
    const QStringList items = suite::splitFields(text, QLatin1Char(';'), suite::SplitRule::Loose);
    result.itemCount = int(items.size());
    if (items.size() < kColorRoleCount) {
        result.outcome = ColorMatrixParse::Outcome::TooFewItems;
        return result;
    }
    for (int i = 0; i < kColorRoleCount; ++i) {
        const std::optional<LclColor> c = colorFromString(items[i]);
        if (!c) {
            result.outcome = ColorMatrixParse::Outcome::BadItem;
            result.badItem = items[i];
            result.badIndex = i;
            return result;
        }
        result.colors[size_t(i)] = *c;
    }
    result.outcome = ColorMatrixParse::Outcome::Applied;
    return result;
}

QStringList colorSchemeFileLines(const QString &programFileName, const QString &versionText, const QString &title,
                                 suite::DateTime savedAt, const ColorScheme &scheme)
{
    return {programFileName + QStringLiteral(" (") + versionText + QStringLiteral(") - ") + title + QStringLiteral(": ")
                + suite::formatDateTime(u"yyyy-mm-dd hh:nn:ss", savedAt),
            QString(), buildColorMatrix(scheme)};
}

std::optional<QString> findColorSchemeLine(const QStringList &lines)
{
    for (const QString &line : lines) {
        // Without a ";" the index is -1, which fails the test below as well. Any text from
        // buildColorMatrix passes the length test, since twenty times the shortest item, "clRed;",
        // already makes 120 characters.
        const qsizetype semicolon = line.indexOf(u';');
        // A ";" among the first two characters marks a note, not a scheme.
        if (semicolon >= 2 && line.size() > 80)
            return line;
    }
    return std::nullopt;
}

QString proposedColorSchemeFileName(suite::DateTime now)
{
    // Saves within the same hour get the same proposal, as minutes are left out.
    return QStringLiteral("ColorMatrix_") + suite::formatDateTime(u"mmddhh", now) + QStringLiteral(".clm");
}

} // namespace lumora
