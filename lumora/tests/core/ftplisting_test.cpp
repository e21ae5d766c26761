#include "ftplisting.h"

#include <gtest/gtest.h>

using namespace lumora;

TEST(FtpListing, NameListLinesEndAtAnyLineBreak)
{
    struct Case {
        QByteArray body;
        QStringList names;
    };
    const QList<Case> cases{
        {"", {}},
        {"a.csv", {"a.csv"}},
        {"a.csv\r\nb.csv\r\n", {"a.csv", "b.csv"}},
        {"a.csv\nb.csv", {"a.csv", "b.csv"}},
        {"a.csv\rb.csv\r", {"a.csv", "b.csv"}},
        {"\r\n\r\na.csv\n\n\rb.csv\r\n\r\n", {"a.csv", "b.csv"}},
        {" a b.csv \n", {" a b.csv "}},
        {"\xc3\xa4.csv\r\n", {QStringLiteral("ä.csv")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseNameList(c.body), c.names) << c.body.toStdString();
}

TEST(FtpListing, NamesOfTheFilterThatAreFileNames)
{
    const QStringList names{".",
                            "..",
                            "wr..csv",
                            "wr-1.csv",
                            "WR-2.CSV",
                            "readme.txt",
                            "wr-x/../../e.csv",
                            "wr-\\e.csv",
                            QStringLiteral("wr-\x07.csv"),
                            QString::fromUtf8("wr-\xc2\x85.csv"), // NEL, a control character beyond ASCII
                            "",
                            "..."};
    const ListedNames all = FilterListedNames(names, QStringLiteral("*"));
    EXPECT_EQ(all.accepted, (QStringList{"wr..csv", "wr-1.csv", "WR-2.CSV", "readme.txt", "..."}));
    EXPECT_EQ(
        all.skipped,
        (QStringList{"Skipped file name from server: \".\"", "Skipped file name from server: \"..\"",
                     "Skipped file name from server: \"wr-x/../../e.csv\"",
                     "Skipped file name from server: \"wr-\\e.csv\"", "Skipped file name from server: \"wr-\\x07.csv\"",
                     "Skipped file name from server: \"wr-\\x85.csv\"", "Skipped file name from server: \"\""}));
    // Names the filter does not take are dropped without a line.
    const ListedNames day = FilterListedNames(names, QStringLiteral("wr-*.csv; *.txt"));
    EXPECT_EQ(day.accepted, (QStringList{"wr-1.csv", "WR-2.CSV", "readme.txt"}));
    EXPECT_EQ(day.skipped.size(), 4);
    // A filter without any mask takes nothing, as the local search.
    for (const char *filter : {"", " ; "}) {
        const ListedNames none = FilterListedNames(names, QString::fromUtf8(filter));
        EXPECT_TRUE(none.accepted.isEmpty() && none.skipped.isEmpty()) << filter;
    }
}

// What the programs leave on a server when an upload is cut off midway, or in
// a folder when a write is, is never a file to fetch, whatever the filter.
TEST(FtpListing, TemporariesOfUploadsAndWritesAreNoNamesToFetch)
{
    const QStringList names{".arch_days_hist.csv.lumoratmp", ".plant-240603235500.Ab3dEfG7.lumoratmp",
                            "plant-240603235500", ".hidden-day"};
    EXPECT_EQ(FilterListedNames(names, QStringLiteral("*")).accepted,
              (QStringList{"plant-240603235500", ".hidden-day"}));
    EXPECT_TRUE(FilterListedNames(names, QStringLiteral("*")).skipped.isEmpty());
}
