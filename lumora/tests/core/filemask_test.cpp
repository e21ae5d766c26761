/*
 * Pins how FileMask reads a list of wildcard masks separated by semicolons: a name must fit one
 * mask as a whole, without regard to case, and a list without masks accepts every name.
 */
#include "filemask.h"

#include <gtest/gtest.h>

using lumora::FileMask;

namespace {

struct MaskCase {
    const char *filter;
    const char *name;
    bool match;
};

} // namespace

TEST(FileMask, MasksWildcardsAndCase)
{
    const MaskCase cases[] = {
        {"*.csv", "pv-250101123000.csv", true},
        {"*.csv", "pv-250101123000.CSV", true},
        {"*.csv", "pv-250101123000.csv.part", false},
        {"pv-*", "PV-250101.csv", true},
        {"pv-*", "arch_pv-250101.csv", false},
        {"pv-??????*.csv", "pv-250101123000.csv", true},
        {"pv-??????*.csv", "pv-2501.csv", false},
        {"?", "", false},
        {"*", "", true},
        {"*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", true},
        {"*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"*.txt;*.csv", "a.csv", true},
        {"*.txt; *.csv ", "a.csv", true},
        {"*.txt;*.csv", "a.dat", false},
        {"", "anything.dat", true},
        {";", "anything.dat", true},
        {"Ä*", "äpfel.csv", true},
        {"a[1].csv", "a[1].csv", true},
        {"a[1].csv", "a1.csv", false},
    };
    for (const MaskCase &c : cases) {
        EXPECT_EQ(FileMask(QString::fromUtf8(c.filter)).matches(QString::fromUtf8(c.name)), c.match)
            << "filter \"" << c.filter << "\" name \"" << c.name << "\"";
    }
}

TEST(FileMask, FilterKeepsOrder)
{
    // "A.CSV" comes after "b.csv", so a filter that sorted its result would fail.
    const QStringList names{"b.csv", "x.txt", "A.CSV", "c.csv.part"};
    EXPECT_EQ(FileMask(QStringLiteral("*.csv")).filter(names), (QStringList{"b.csv", "A.CSV"}));
    EXPECT_TRUE(FileMask(QString()).matchesAll());
}
