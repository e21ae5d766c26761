#pragma once

#include "readers.h"
#include "testdata.h"
#include "textfile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lumora::test {

// Full paths of the files of a fixture directory, in the order a reading
// pass hands them to the reader (by name, without regard to case).
inline QStringList fixtureFiles(const QString &relativeDir)
{
    const QDir dir(dataPath(relativeDir));
    QStringList paths;
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        paths << dir.absoluteFilePath(name);
    return paths;
}

inline QStringList expectedLines(const QString &relative)
{
    return suite::readTextLines(dataPath(relative));
}

// A file for a case small enough to stand in the test itself.
inline QString writeCaseFile(const QTemporaryDir &dir, const QString &name, const QStringList &lines,
                             const QString &lineEnd = QStringLiteral("\n"))
{
    const QString path = dir.filePath(name);
    suite::writeFileBytes(path, (lines.join(lineEnd) + lineEnd).toUtf8());
    return path;
}

// Field n of every line.
inline QStringList column(const QStringList &lines, int n)
{
    QStringList out;
    for (const QString &line : lines)
        out << line.split(u';').value(n);
    return out;
}

// The reported errors without the detail after the file and the line:
// "Format error in file F, line 3: ..." gives "Format error in file F, line 3".
inline QStringList withoutDetail(const QStringList &errors)
{
    QStringList out;
    for (const QString &e : errors) {
        const qsizetype colon = e.indexOf(QLatin1String(": "));
        out << (colon < 0 ? e : e.left(colon));
    }
    return out;
}

} // namespace lumora::test
