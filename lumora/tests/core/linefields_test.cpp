#include "linefields.h"

#include "errors.h"
#include "fields.h"

#include <gtest/gtest.h>

using namespace lumora;

namespace {

// What the general loose splitter makes of a record of 16 fields: its first
// four fields, or nothing when the line is no such record.
QStringList generalRecord(QStringView line)
{
    suite::FieldSplitter splitter(QLatin1Char(';'), suite::SplitRule::Loose);
    if (splitter.split(line, 17) != 16)
        return {};
    QStringList out;
    for (int i = 0; i < 4; ++i)
        out << splitter.field(i).toString();
    return out;
}

QStringList quickRecord(QStringView line)
{
    LineFields fields;
    try {
        fields.splitRecord(line, 16, 4);
    } catch (const suite::FieldError &) {
        return {};
    }
    QStringList out;
    for (int i = 0; i < 4; ++i)
        out << fields[i].toString();
    return out;
}

} // namespace

// The quick cut at ";" gives what the general loose splitter gives, for a
// sample line changed at every place: a blank, a quote or a separator put in,
// a character taken out, the line cut short. Short and long lines take
// different ways through the quick cut.
TEST(LineFields, QuickCutAgreesWithTheGeneralSplitter)
{
    const QString bases[] = {
        QStringLiteral("2024-07-01;12:00;3000;5000;35;3456;4100;3400;4000;3300;3900;231;5000;300;6000;0"),
        QStringLiteral("2024-07-01;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15"),
        QStringLiteral("2024-07-01;12:00;123456789;123456789;35;3456;4100;3400;4000;3300;3900;231;5000;300;6000;0"),
        QStringLiteral("d;t;p;e;;;;;;;;;;;;"),
    };
    for (const QString &base : bases) {
        for (qsizetype k = 0; k <= base.size(); ++k) {
            for (QStringView insert : {QStringView(u" "), QStringView(u"\""), QStringView(u";"), QStringView(u"\t")}) {
                QString line = base;
                line.insert(k, insert);
                EXPECT_EQ(quickRecord(line), generalRecord(line)) << line.toStdString();
            }
            QString shorter = base;
            shorter.remove(k, 1);
            EXPECT_EQ(quickRecord(shorter), generalRecord(shorter)) << shorter.toStdString();
            const QString cut = base.left(k);
            EXPECT_EQ(quickRecord(cut), generalRecord(cut)) << cut.toStdString();
        }
        EXPECT_FALSE(quickRecord(base).isEmpty()) << base.toStdString();
    }
}

// The first fields of a line, as the views take them, are those the general
// loose splitter gives, whatever the line holds after them.
TEST(LineFields, FirstFieldsAsTheGeneralSplitterGivesThem)
{
    const QString base = QStringLiteral("2024-07-01;12:00;3000;5000;35;3456;4100;3400;4000;3300;3900;231;5000;300;6000;0");
    suite::FieldSplitter general(QLatin1Char(';'), suite::SplitRule::Loose);
    LineFields fields;
    for (qsizetype k = 0; k <= base.size(); ++k) {
        for (QStringView insert : {QStringView(u" "), QStringView(u"\""), QStringView(u";"), QStringView(u"  "),
                                   QStringView(u"\u00e9"), QStringView(u"\u20ac")}) {
            QString line = base;
            line.insert(k, insert);
            const QByteArray latin1 = line.toLatin1();
            const bool fitsLatin1 = QString::fromLatin1(latin1) == line;
            for (const qsizetype want : {1, 3, 4, 12, 16}) {
                const qsizetype expected = general.split(line, want);
                for (const SampleText text : {SampleText(QStringView(line)), SampleText(QLatin1StringView(latin1))}) {
                    if (!text.isWide() && !fitsLatin1)
                        continue;
                    ASSERT_EQ(fields.split(text, want), expected) << line.toStdString() << " / " << want;
                    for (int i = 0; i < int(expected); ++i)
                        EXPECT_EQ(fields[i].toString(), general.field(i).toString()) << line.toStdString();
                }
            }
        }
    }
}
