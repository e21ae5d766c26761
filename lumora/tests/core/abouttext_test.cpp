/*
 * Checks the complete about text against fixed inputs, comparing line by line so that a mismatch
 * shows the differing lines.
 */
#include "abouttext.h"

#include <gtest/gtest.h>

TEST(AboutText, LineByLine)
{
    lumora::AboutInputs in;
    in.programFileName = QStringLiteral("Lumora");
    in.versionText = QStringLiteral("V4.6  04/2024");
    in.authorLines = QStringList{"Author", "https://author.example", "mail@author.example"};
    in.inverterId = QStringLiteral("139F0123");
    in.inverterName = QStringLiteral("TLX");
    // Passed without a unit; AboutText appends the W itself, giving 8400W.
    in.peakPower = QStringLiteral("8400");
    in.tariff = QStringLiteral("0.2874");
    in.currency = QStringLiteral("€");
    const QStringList expected{
        "Lumora  V4.6  04/2024",
        "",
        "Author",
        "https://author.example",
        "mail@author.example",
        "",
        "Wechselrichter ID: 139F0123",
        "Wechselrichter Name: TLX",
        "Peakleistung: 8400W",
        "Einspeisevergütung/kWh: 0.2874€",
    };
    // Splitting keeps empty parts, so both blank lines count and a trailing newline would add an
    // eleventh entry.
    EXPECT_EQ(lumora::AboutText(in).split(QLatin1Char('\n')), expected);
}
