/*
 * Records what the tested code reports in public fields for the test to read, and turns untaken
 * errors and bad panel numbers into test failures.
 */
#include "recordingsink.h"

#include <gtest/gtest.h>

namespace lumora::test {

RecordingSink::RecordingSink(QDateTime now) : clock(std::move(now)) {}

RecordingSink::~RecordingSink()
{
    if (!errors.isEmpty())
        ADD_FAILURE() << "unexpected error reports: " << errors.join(QStringLiteral(" | ")).toStdString();
}

void RecordingSink::setStatus(int panel, const QString &text)
{
    // ADD_FAILURE does not leave the function, so the return is what keeps the index within the
    // three-element arrays.
    if (panel < 0 || panel > 2) {
        ADD_FAILURE() << "status panel " << panel << " does not exist";
        return;
    }
    status[panel] = text;
    statusHistory[panel].append(text);
}

void RecordingSink::protocol(const QString &line)
{
    protocolLines.append(line);
}

void RecordingSink::reportError(const QString &message)
{
    errors.append(message);
}

void RecordingSink::setProgressRange(int minimum, int maximum)
{
    progressMin = minimum;
    progressMax = maximum;
}

void RecordingSink::setProgress(int position)
{
    progressPositions.append(position);
}

QStringList RecordingSink::takeErrors()
{
    QStringList out;
    // The swap empties the member in the same step, so the destructor no longer counts the taken
    // errors.
    out.swap(errors);
    return out;
}

} // namespace lumora::test
