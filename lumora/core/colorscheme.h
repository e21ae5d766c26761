#pragma once

#include "datetime.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace lumora {

// A colour as the colour scheme writes it: $00BBGGRR, red in the low byte.
// Scheme files and the stored scheme keep colours in this form, so it stays
// the one the whole program passes around; the window converts to QColor at
// the last moment (app/schemecolor.h).
using LclColor = quint32;

inline constexpr LclColor lclColor(int red, int green, int blue)
{
    return LclColor(red & 0xFF) | (LclColor(green & 0xFF) << 8) | (LclColor(blue & 0xFF) << 16);
}
inline constexpr int lclRed(LclColor c)
{
    return int(c & 0xFF);
}
inline constexpr int lclGreen(LclColor c)
{
    return int((c >> 8) & 0xFF);
}
inline constexpr int lclBlue(LclColor c)
{
    return int((c >> 16) & 0xFF);
}

// The named colours of the scheme's text form.
namespace color {
inline constexpr LclColor clBlack = 0x000000;
inline constexpr LclColor clMaroon = 0x000080;
inline constexpr LclColor clGreen = 0x008000;
inline constexpr LclColor clOlive = 0x008080;
inline constexpr LclColor clNavy = 0x800000;
inline constexpr LclColor clPurple = 0x800080;
inline constexpr LclColor clTeal = 0x808000;
inline constexpr LclColor clGray = 0x808080;
inline constexpr LclColor clSilver = 0xC0C0C0;
inline constexpr LclColor clRed = 0x0000FF;
inline constexpr LclColor clLime = 0x00FF00;
inline constexpr LclColor clYellow = 0x00FFFF;
inline constexpr LclColor clBlue = 0xFF0000;
inline constexpr LclColor clFuchsia = 0xFF00FF;
inline constexpr LclColor clAqua = 0xFFFF00;
inline constexpr LclColor clWhite = 0xFFFFFF;
inline constexpr LclColor clMoneyGreen = 0xC0DCC0;
inline constexpr LclColor clSkyBlue = 0xF0CAA6;
inline constexpr LclColor clCream = 0xF0FBFF;
inline constexpr LclColor clMedGray = 0xA4A0A0;
} // namespace color

// The 20 colour roles, in the order of the colour buttons ColorButton1 to
// ColorButton20 and of the items of a scheme text.
enum class ColorRole {
    ComparisonLeft,      // ColorButton1: comparison chart, left axis, first period
    ComparisonRight,     // ColorButton2: comparison chart, right axis, second period
    DayString1,          // ColorButton3
    DayString2,          // ColorButton4
    DayString3,          // ColorButton5
    DayTotal,            // ColorButton6
    MonthDayBars,        // ColorButton7
    TargetLine,          // ColorButton8: month, year and statistics target lines
    TargetReached,       // ColorButton9
    TargetMissed,        // ColorButton10
    Average,             // ColorButton11: statistics average lines
    YearFullMonth,       // ColorButton12
    YearIncompleteMonth, // ColorButton13
    YearTargetBars,      // ColorButton14
    StatPower,           // ColorButton15
    StatYield,           // ColorButton16
    StatIncomplete,      // ColorButton17
    StatHistogram,       // ColorButton18
    StatStart,           // ColorButton19
    StatEnd,             // ColorButton20
};

inline constexpr int kColorRoleCount = 20;

using ColorScheme = std::array<LclColor, kColorRoleCount>;

// The object name of the role's colour button: "ColorButton1" ...
QString colorButtonName(ColorRole role);
// The role of a colour button by its object name; none for other names.
std::optional<ColorRole> colorRoleOfButton(const QString &objectName);

const ColorScheme &defaultColorScheme();
inline LclColor defaultColor(ColorRole role)
{
    return defaultColorScheme()[size_t(role)];
}

// A colour's text: its name where it has one ("clSkyBlue"), otherwise "$"
// and eight upper-case hexadecimal digits of the $00BBGGRR value.
QString colorToString(LclColor c);
// Reads a colour name (any letter case) or a number ("$00F0CAA6", "0xF0CAA6",
// decimal). None for any other text and for numbers outside $00000000 to
// $00FFFFFF (the system colours of other programs cannot be shown).
std::optional<LclColor> colorFromString(QStringView text);

// The scheme text: every colour's text followed by ";".
QString buildColorMatrix(const ColorScheme &scheme);

// Result of reading a scheme text. The items are split at ";" and at blanks;
// fewer than 20 items leave the scheme alone (the stored default "clBlue;" is
// such a text). With 20 or more the first 20 must all be colours: one that is
// not applies nothing, and badItem/badIndex name it. Items past the 20th are
// ignored.
struct ColorMatrixParse {
    enum class Outcome { Applied, TooFewItems, BadItem };
    Outcome outcome = Outcome::TooFewItems;
    ColorScheme colors{};
    QString badItem;
    int badIndex = -1; // 0-based
    int itemCount = 0;
};
ColorMatrixParse parseColorMatrix(QStringView text);

// The three lines of a colour-scheme file (*.clm): the program's file name,
// " (", the version text, ") - ", the title, ": ", the time of saving; an
// empty line; the scheme text.
QStringList colorSchemeFileLines(const QString &programFileName, const QString &versionText, const QString &title,
                                 suite::DateTime savedAt, const ColorScheme &scheme);

// The line of a scheme file that holds the scheme: the first line longer than
// 80 characters whose first ";" stands at position 3 or later (1-based), so
// that headers and short notes before it are passed over. None when there is
// no such line.
std::optional<QString> findColorSchemeLine(const QStringList &lines);

// The proposed file name for saving a scheme: "ColorMatrix_" + month, day and
// hour as "mmddhh" + ".clm".
QString proposedColorSchemeFileName(suite::DateTime now);

} // namespace lumora
