#pragma once

// Lines of a text in one plain pass over its characters (or bytes), split at
// CR LF, LF or CR as every text file is (textfile.h): a final line end makes
// no empty last line. Nothing is kept and nothing is searched per line, so a
// text of millions of empty or short lines costs one step per character.

#include <QtGlobal>

namespace suite {

// Calls line(start, length) for each line, in order.
template <typename Char, typename Line>
void forEachLine(const Char *text, qsizetype size, Line &&line)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const Char c = text[i];
        if (c != Char('\n') && c != Char('\r'))
            continue;
        line(start, i - start);
        if (c == Char('\r') && i + 1 < size && text[i + 1] == Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size)
        line(start, size - start);
}

} // namespace suite
