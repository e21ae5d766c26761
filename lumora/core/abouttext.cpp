/*
 * Builds the about box's text as a list of lines and joins them at the end, so no line feed
 * follows the last one.
 */
#include "abouttext.h"

#include "texts.h"

namespace lumora {

QString AboutText(const AboutInputs &in)
{
    QStringList lines;
    lines << in.programFileName + QStringLiteral("  ") + in.versionText << QString();
    // Appends each author line as its own entry, then a blank line.
    lines << in.authorLines << QString();
    lines << res::rswr + QStringLiteral(" ID: ") + in.inverterId;
    lines << res::rswr + QLatin1Char(' ') + res::rsname + QStringLiteral(": ") + in.inverterName;
    lines << res::rspeakl + QStringLiteral(": ") + in.peakPower + QStringLiteral("W");
    // Tariff and currency join without a blank: "0.12" and "EUR" give "0.12EUR".
    lines << res::rseegv + QStringLiteral("/kWh: ") + in.tariff + in.currency;
    return lines.join(QLatin1Char('\n'));
}

} // namespace lumora
