#pragma once

#include "textfile.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace lumora::test {

// Path of a fixture file below lumora/tests/data.
inline QString dataPath(const QString &relative)
{
    return QStringLiteral(LUMORA_TEST_DATA_DIR "/") + relative;
}

// Compares two lists of lines and, when they differ, names the first
// differing line.
inline ::testing::AssertionResult sameLines(const QStringList &expected, const QStringList &actual)
{
    const qsizetype n = qMin(expected.size(), actual.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (expected[i] != actual[i])
            return ::testing::AssertionFailure()
                   << "first difference at line " << (i + 1) << "\n  expected: " << expected[i].toStdString()
                   << "\n  actual:   " << actual[i].toStdString();
    }
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure()
               << "expected " << expected.size() << " lines, got " << actual.size() << "; first extra line: "
               << (expected.size() > actual.size() ? expected[n] : actual[n]).toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace lumora::test
