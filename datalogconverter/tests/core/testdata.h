/*
 * Builds the paths of test data files and compares line lists, so that a failed check shows what
 * differs.
 */
#pragma once

#include "textfile.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace dlconv::test {

inline QString dataPath(const QString &relative)
{
    // DLC_TEST_DATA_DIR must be defined as a string literal, since it is joined with "/" at
    // compile time.
    return QStringLiteral(DLC_TEST_DATA_DIR "/") + relative;
}

// Compares line lists and names the first line that differs.
inline ::testing::AssertionResult sameLines(const QStringList &expected, const QStringList &actual)
{
    const qsizetype n = qMin(expected.size(), actual.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (expected[i] != actual[i])
            return ::testing::AssertionFailure()
                   << "first difference at line " << (i + 1) << "\n  expected: " << expected[i].toStdString()
                   << "\n  actual:   " << actual[i].toStdString();
    }
    // Reached only when the shared lines agree: 3 lines against 5 fail here by their counts.
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure() << "expected " << expected.size() << " lines, got " << actual.size();
    return ::testing::AssertionSuccess();
}

} // namespace dlconv::test
