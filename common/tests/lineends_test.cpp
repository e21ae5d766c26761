/*
 * Checks that walking a text with a callback for each line gives the same lines as splitting it
 * into a list. The walk reports a start and a length, which the test cuts out of the text and
 * compares with the splitter's result, so the two must change together.
 */
#include "lineends.h"
#include "textfile.h"

#include <gtest/gtest.h>

// The one-pass walk gives the lines the text files are split into, over
// characters and over bytes alike.
TEST(LineEnds, LinesAsTheTextFilesSplitThem)
{
    const QByteArray texts[] = {"",       "a",        "a\n",         "\n",     "\n\n",        "\r",    "\r\r\n",
                                "a\r\nb", "a\rb\r",   "a\r\n\r\nb\n", "x\n\r",  "\r\n\n\r",     "ab\r\r"};
    for (const QByteArray &bytes : texts) {
        const QString text = QString::fromLatin1(bytes);
        QStringList fromChars;
        suite::forEachLine(text.constData(), text.size(),
                           [&](qsizetype start, qsizetype length) { fromChars.append(text.mid(start, length)); });
        // Percent encoding makes the CR and LF of a failing text visible, as %0D and %0A.
        EXPECT_EQ(fromChars, suite::splitLines(text)) << bytes.toPercentEncoding().constData();
        QList<QByteArray> fromBytes;
        suite::forEachLine(bytes.constData(), bytes.size(),
                           [&](qsizetype start, qsizetype length) { fromBytes.append(bytes.mid(start, length)); });
        EXPECT_EQ(fromBytes, suite::splitByteLines(bytes)) << bytes.toPercentEncoding().constData();
    }
}
