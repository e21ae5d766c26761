/*
 * Checks the splitting of text lines into fields under a strict and a loose rule, mostly from
 * tables of lines and expected fields. Each table row goes through the one-shot function, a reused
 * splitter and the byte cutter, with the splitter as the measure for the cutter. The cutter may
 * refuse a line by returning a negative count, so its results are compared only where it did cut.
 * Further tests cover limits, indexes past the end, reuse and long lines.
 */
#include "errors.h"
#include "fields.h"

#include <gtest/gtest.h>

using suite::FieldSplitter;
using suite::splitFields;
using suite::SplitRule;

namespace {

// An empty fields list means that the line has no field at all, which differs from a list holding
// one empty text.
struct SplitCase {
    const char *line;
    std::vector<const char *> fields;
};

// Reads what the last cut left in the cutter, so call it only after a cut that returned no
// negative count.
QStringList cutFields(const suite::Latin1FieldCutter &cutter)
{
    QStringList fields;
    for (qsizetype i = 0; i < cutter.count(); ++i)
        fields << QString(cutter[i]);
    return fields;
}

// The line kept as bytes is cut as the splitter splits it, whatever the
// limit, or handed back; returns whether it was cut.
bool expectCutAsSplit(SplitRule rule, QChar sep, const QString &line)
{
    FieldSplitter splitter(sep, rule);
    suite::Latin1FieldCutter cutter(char(sep.unicode()), rule);
    // Named because the view passed to cut() only refers to these bytes. The line must hold
    // Latin-1 characters only, as toLatin1() cannot represent others.
    const QByteArray bytes = line.toLatin1();
    bool cut = true;
    // The condition splits the whole line again before each round, so the splitter holds all
    // fields when the body starts. The limits run one past the field count: 0 to 3 for "a;b".
    for (qsizetype k = 0; k <= splitter.split(line) + 1; ++k) {
        const qsizetype n = cutter.cut(QLatin1StringView(bytes), k);
        // One refusal at any limit makes the result false for good. It is no test failure here;
        // the caller decides whether the line should have been cut.
        cut = cut && n >= 0;
        if (n >= 0) {
            // This split also refills the splitter with at most k fields, which the next
            // comparison reads; the two checks must keep their order.
            EXPECT_EQ(n, splitter.split(line, k)) << "limit " << k << ", line: [" << line.toStdString() << "]";
            EXPECT_EQ(cutFields(cutter), splitter.toStringList())
                << "limit " << k << ", line: [" << line.toStdString() << "]";
        }
    }
    return cut;
}

void checkTable(SplitRule rule, QChar sep, const std::vector<SplitCase> &cases)
{
    FieldSplitter splitter(sep, rule);
    for (const SplitCase &c : cases) {
        // The result is dropped on purpose: a table line may be cut or handed back, and only a
        // wrong cut fails.
        expectCutAsSplit(rule, sep, QString::fromUtf8(c.line));
        const QString line = QString::fromUtf8(c.line);
        QStringList expected;
        for (const char *f : c.fields)
            expected << QString::fromUtf8(f);
        EXPECT_EQ(splitFields(line, sep, rule), expected) << "line: [" << c.line << "]";
        splitter.split(line);
        EXPECT_EQ(splitter.toStringList(), expected) << "splitter, line: [" << c.line << "]";
        // A split limited to the first fields gives the same fields.
        for (qsizetype k = 0; k <= expected.size() + 1; ++k) {
            // For three fields the limits 0 to 4 must give 0, 1, 2, 3 and 3 fields.
            EXPECT_EQ(splitter.split(line, k), qMin(k, expected.size()))
                << "limit " << k << ", line: [" << c.line << "]";
            EXPECT_EQ(splitter.toStringList(), expected.first(qMin(k, expected.size())))
                << "limit " << k << ", line: [" << c.line << "]";
        }
    }
}

} // namespace

// Blanks belong to the field, and a separator at the end opens one more, empty field: ";" gives
// two, while an empty line gives none. Inside quotes a separator is text and a doubled quote
// stands for one; a quote left open runs to the end of the line.
TEST(FieldSplitting, StrictRule)
{
    checkTable(SplitRule::Strict, u';',
               {
                   {"", {}},
                   {"a", {"a"}},
                   {"a;b;c", {"a", "b", "c"}},
                   {"a;;b", {"a", "", "b"}},
                   {"a;b;", {"a", "b", ""}},
                   {";", {"", ""}},
                   {";a", {"", "a"}},
                   {"a b;c", {"a b", "c"}},
                   {" a ; b ", {" a ", " b "}},
                   {"a;  ;b", {"a", "  ", "b"}},
                   {"\"x;y\";z", {"x;y", "z"}},
                   {"\"say \"\"hi\"\"\";z", {"say \"hi\"", "z"}},
                   {"\"open", {"open"}},
               });
}

// Blanks and tabs split too, but a run of them counts once, and blanks beside a separator merge
// with it: "a ; b" gives two fields, "a; ;b" three with an empty middle one. Blanks at either end
// of the line add no field.
TEST(FieldSplitting, LooseRule)
{
    checkTable(SplitRule::Loose, u';',
               {
                   {"", {}},
                   {"   ", {}},
                   {"a;b;c", {"a", "b", "c"}},
                   {"2012-05-17 10:00:00;5", {"2012-05-17", "10:00:00", "5"}},
                   {"a   b", {"a", "b"}},
                   {"a; b", {"a", "b"}},
                   {"a ;b", {"a", "b"}},
                   {"a ; b", {"a", "b"}},
                   {"a;;b", {"a", "", "b"}},
                   {"a; ;b", {"a", "", "b"}},
                   {"a;b;", {"a", "b", ""}},
                   {"a;b; ", {"a", "b", ""}},
                   {" a", {"a"}},
                   {"a\tb", {"a", "b"}},
                   {"\"x y\";z", {"x y", "z"}},
                   {"Inverter Type;TLX Pro", {"Inverter", "Type", "TLX", "Pro"}},
                   // A lone blank ends a field; blanks or quotes after it
                   // leave the fields before them as they are.
                   {"2012-05-17 10:00:00;5;x  y", {"2012-05-17", "10:00:00", "5", "x", "y"}},
                   {"a b;c;\"d;e\"", {"a", "b", "c", "d;e"}},
                   {"a b;c; d", {"a", "b", "c", "d"}},
                   {"a b ;c", {"a", "b", "c"}},
                   {" a b", {"a", "b"}},
                   {"a\tb c;d ", {"a", "b", "c", "d"}},
                   {"abcdefgh ijklmnop;qrstuvwx yz", {"abcdefgh", "ijklmnop", "qrstuvwx", "yz"}},
               });
}

TEST(FieldSplitting, OtherSeparatorsAndQuotes)
{
    // The datalog: comma separated, quoted date and time stay one field.
    checkTable(SplitRule::Loose, u',',
               {
                   {"\"05-03-2024 10:15:00\",1,2", {"05-03-2024 10:15:00", "1", "2"}},
                   {"\"a b\", c", {"a b", "c"}},
               });
    // DW Migration: TAB separated, strict, so a blank stays inside a field.
    checkTable(SplitRule::Strict, u'\t',
               {
                   {"2024-05-01 10:00:00\t\"TLX\"\t5", {"2024-05-01 10:00:00", "TLX", "5"}},
                   {"a\t\tb", {"a", "", "b"}},
               });
}

TEST(FieldSplitting, BytesOfAPlainLineAreCutOthersHandedBack)
{
    struct Case {
        const char *line;
        bool cut;
    };
    // A single blank or tab between two fields can be cut. Doubled or leading blanks, a blank
    // before a separator and a quote anywhere must make the cutter hand the line back.
    const Case loose[] = {
        {"a;b;;c;", true},
        {"2012-05-17 10:00:00;5", true},
        {"2012-05-17\t10:00:00;5", true},
        {"a  b", false},
        {" a", false},
        {"a ;b", false},
        {"\"x\";y", false},
        {"x;y;\"z", false},
        {"", true},
    };
    for (const Case &c : loose)
        EXPECT_EQ(expectCutAsSplit(SplitRule::Loose, u';', QString::fromLatin1(c.line)), c.cut) << c.line;
    // Under the strict rule blanks are ordinary text, so a line the loose rule would hand back is
    // cut; a quote still prevents it.
    EXPECT_TRUE(expectCutAsSplit(SplitRule::Strict, u';', QStringLiteral(" a  b ;c\xb0")));
    EXPECT_FALSE(expectCutAsSplit(SplitRule::Strict, u';', QStringLiteral("a;\"b;c\"")));
    suite::Latin1FieldCutter cutter;
    // A limit above the number of fields is no error: the count is 2, so index 2 below is the
    // first invalid one.
    EXPECT_EQ(cutter.cut(QLatin1StringView("a;b"), 5), 2);
    EXPECT_THROW(cutter.field(2), suite::FieldError);
}

TEST(FieldSplitting, FieldPastTheEndIsAnError)
{
    FieldSplitter splitter(u';', SplitRule::Strict);
    EXPECT_EQ(splitter.split(u"a;b"), 2);
    EXPECT_EQ(splitter[1], u"b");
    EXPECT_THROW(splitter.field(2), suite::FieldError);
    EXPECT_THROW(splitter.field(-1), suite::FieldError);
}

TEST(FieldSplitting, SplitterIsReusable)
{
    FieldSplitter splitter(u';', SplitRule::Loose);
    splitter.split(u"1;2;3;4;5");
    splitter.split(u"x;y");
    // The second split must leave nothing of the five fields before it.
    EXPECT_EQ(splitter.count(), 2);
    EXPECT_EQ(splitter[0], u"x");
    // The rule takes effect with the next split; under the loose one "a b" would fall into two
    // fields.
    splitter.setRule(SplitRule::Strict);
    splitter.split(u"a b;c");
    EXPECT_EQ(splitter[0], u"a b");
}

TEST(FieldSplitting, LongLinesAcrossBlockBoundaries)
{
    // Lines far longer than 64 characters, with fields of every length from
    // 0 to 20 so that field ends fall on every position of a block of 16 and
    // of 64 characters, and more fields than a cut makes room for at first.
    QStringList fields;
    for (int i = 0; i < 150; ++i)
        fields << QString(i % 21, QChar(u'a' + i % 26));
    const QString strictLine = fields.join(u';');
    // The fields hold neither blanks nor quotes, so both rules must give the same list.
    for (SplitRule rule : {SplitRule::Strict, SplitRule::Loose}) {
        FieldSplitter splitter(u';', rule);
        splitter.split(strictLine);
        EXPECT_EQ(splitter.toStringList(), fields) << (rule == SplitRule::Loose ? "loose" : "strict");
        EXPECT_EQ(splitter.split(strictLine, 45), 45);
        EXPECT_EQ(splitter.toStringList(), fields.first(45)) << (rule == SplitRule::Loose ? "loose" : "strict");
        EXPECT_TRUE(expectCutAsSplit(rule, u';', strictLine));
    }

    FieldSplitter loose(u';', SplitRule::Loose);
    // A lone blank far into the line splits like a separator.
    QString line = strictLine;
    // The match starts at the separator, so + 5 hits the fifth t: four stay before the blank and
    // 14 after it, 19 in all with the one replaced.
    const qsizetype at = line.indexOf(u";ttttttttttttttttttt;") + 5; // inside a field of 19
    line[at] = u' ';
    QStringList expected = fields;
    const qsizetype f = expected.indexOf(QString(19, u't'));
    expected[f] = QStringLiteral("tttt");
    expected.insert(f + 1, QString(14, u't'));
    loose.split(line);
    EXPECT_EQ(loose.toStringList(), expected);
    EXPECT_TRUE(expectCutAsSplit(SplitRule::Loose, u';', line));
    // Blanks beside a separator, doubled blanks and quotes far into the line.
    QString messy = strictLine;
    // One field becomes two: the quotes keep "m;m" whole, the doubled blank splits once, and the
    // blanks beside the separators vanish.
    messy.replace(QStringLiteral(";mmmmmmmmmmmm;"), QStringLiteral("; \"m;m\"  mm ;"));
    // Starts again from the unchanged fields, since the list was altered for the line before.
    expected = fields;
    const qsizetype m = expected.indexOf(QString(12, u'm'));
    expected[m] = QStringLiteral("m;m");
    expected.insert(m + 1, QStringLiteral("mm"));
    loose.split(messy);
    EXPECT_EQ(loose.toStringList(), expected);
    expectCutAsSplit(SplitRule::Loose, u';', messy);
}
