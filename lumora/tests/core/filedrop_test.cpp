/*
 * Checks, by tables of cases, how a dropped path is turned into a name prefix and into settings.
 * The prefix cases are pure string work, while the drop cases need a real file and folder, since
 * the outcome depends on what the path points to. An empty optional in the result means that the
 * drop leaves that setting alone.
 */
#include "filedrop.h"

#include "textfile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using lumora::DecideDrop;
using lumora::DropResult;
using lumora::DropTarget;
using lumora::GetFilePrefix;

// The prefix is the file name up to its first dot or hyphen, whichever comes first:
// "/data/my.plant-2406" gives "my". A name starting with either gives an empty prefix.
TEST(FileDrop, FilePrefix)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/data/plant-240601235500", "plant"},
        {"/data/plant.csv", "plant"},
        {"/data/my.plant-2406", "my"},
        {"/data/plant", "plant"},
        {"/data/-240601", ""},
        {"/data/.hidden", ""},
        {"plant-1", "plant"},
        {"/data.d/plant", "plant"},
    };
    for (const auto &[path, prefix] : cases)
        EXPECT_EQ(GetFilePrefix(QString::fromUtf8(path)), QString::fromUtf8(prefix)) << path;
}

TEST(FileDrop, WhatEachTargetTakes)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString dayFile = dir.filePath(QStringLiteral("plant-240601235500"));
    suite::writeTextLines(dayFile, {"x"});
    const QString missing = dir.filePath(QStringLiteral("gone-240601"));

    struct Case {
        const char *name;
        DropTarget target;
        QString dropped;
        std::optional<QString> dataDirectory, htmlFile, filter, account;
    };
    // On the data directory, a path that is no folder yields its parent with a slash at the end,
    // so even the missing name is accepted there, though not as a filter.
    const Case cases[] = {
        {"folder on data directory", DropTarget::DataDirectory, folder, folder, {}, {}, {}},
        {"file on data directory", DropTarget::DataDirectory, dayFile, folder + QLatin1Char('/'), {}, {}, {}},
        {"missing name on data directory", DropTarget::DataDirectory, missing, folder + QLatin1Char('/'), {}, {}, {}},
        {"file on HTML file", DropTarget::HtmlFile, dayFile, {}, dayFile, {}, {}},
        {"folder on HTML file", DropTarget::HtmlFile, folder, {}, {}, {}, {}},
        {"file on filter", DropTarget::Filter, dayFile, {}, {}, QStringLiteral("plant-*"), QStringLiteral("plant")},
        {"folder on filter", DropTarget::Filter, folder, {}, {}, {}, {}},
        {"missing file on filter", DropTarget::Filter, missing, {}, {}, {}, {}},
        {"file elsewhere", DropTarget::None, dayFile, {}, {}, {}, {}},
    };
    for (const Case &c : cases) {
        const DropResult r = DecideDrop(c.target, c.dropped);
        EXPECT_EQ(r.dataDirectory, c.dataDirectory) << c.name;
        EXPECT_EQ(r.htmlFile, c.htmlFile) << c.name;
        EXPECT_EQ(r.filter, c.filter) << c.name;
        EXPECT_EQ(r.account, c.account) << c.name;
    }
}
