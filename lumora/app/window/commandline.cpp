/*
 * Turns the argument list into option flags by comparing each parameter with a table that pairs
 * both spellings of an option with a pointer to its flag.
 */
#include "commandline.h"

CommandLineOptions CommandLineOptions::parse(const QStringList &arguments)
{
    CommandLineOptions result;
    if (arguments.isEmpty())
        return result;
    result.programPath = arguments.first();
    result.parameters = arguments.mid(1);

    struct Option {
        QLatin1StringView letter;
        QLatin1StringView word;
        bool CommandLineOptions::*flag;
    };
    static const Option table[] = {
        {QLatin1StringView("-o"), QLatin1StringView("--options"), &CommandLineOptions::options},
        {QLatin1StringView("-m"), QLatin1StringView("--month"), &CommandLineOptions::month},
        {QLatin1StringView("-s"), QLatin1StringView("--stop"), &CommandLineOptions::stop},
        {QLatin1StringView("-n"), QLatin1StringView("--noftp"), &CommandLineOptions::noftp},
        {QLatin1StringView("-a"), QLatin1StringView("--sendall"), &CommandLineOptions::sendall},
    };
    // The order and repeats do not matter, as a match just sets its flag to true. Comparison is
    // exact, so "-O" or "-om" sets nothing and merely stays in the parameters.
    for (const QString &p : result.parameters) {
        for (const Option &o : table) {
            if (p == o.letter || p == o.word)
                result.*(o.flag) = true;
        }
    }
    return result;
}
