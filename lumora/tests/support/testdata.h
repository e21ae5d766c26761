#pragma once

#include "textfile.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace lumora::test {

// Path of a fixture file below lumora/tests/data.
inline QString dataPath(const QString &relative)
{
    return QStringLiteral(LUMORA_TEST_DATA_DIR "/") + relative;
}

// The bytes of a file; "<missing>" when it cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Copies the files below `from` into `to`, keeping their sub-folders.
inline void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(source, target);
    }
}

// The files of a folder by name, hidden ones too; sub-folders are left out.
using Files = QMap<QString, QByteArray>;

inline Files filesOf(const QString &dir)
{
    Files files;
    for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, readAll(QDir(dir).filePath(name)));
    return files;
}

// Makes a folder hold exactly the given files; false when it cannot.
inline bool putFiles(const QString &dir, const Files &files)
{
    QDir folder(dir);
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (!folder.remove(name))
            return false;
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile f(folder.filePath(it.key()));
        if (!f.open(QIODevice::WriteOnly) || f.write(it.value()) != it.value().size())
            return false;
    }
    return true;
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
               << "expected " << expected.size() << " lines, got " << actual.size()
               << "; first extra line: " << (expected.size() > actual.size() ? expected[n] : actual[n]).toStdString();
    return ::testing::AssertionSuccess();
}

// Compares two lists of chart points, each coordinate to within the
// tolerance (the values are sums and quotients of reals).
inline void expectPoints(const QList<QPointF> &actual, const QList<QPointF> &expected, const char *what,
                         double tolerance = 1e-9)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (qsizetype i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x(), expected[i].x(), tolerance) << what << " point " << i;
        EXPECT_NEAR(actual[i].y(), expected[i].y(), tolerance) << what << " point " << i;
    }
}

} // namespace lumora::test
