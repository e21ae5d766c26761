// The file mask and the check of listed names. Input: the first line is the
// filter, every further line a name. A mask compares without regard to
// letter case and matches the plain name it spells; "*" matches every name; a
// name that passes the check is one plain file name.

#include "filemask.h"
#include "ftpclient.h"
#include "fuzzsupport.h"
#include "textfile.h"

namespace {

bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0x7E || c.unicode() < 0x20)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines =
        suite::splitLines(suite::decodeText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))));
    if (lines.isEmpty())
        return 0;
    const QString filter = lines.first();
    const lumora::FileMask mask(filter);
    const lumora::FileMask everything(QStringLiteral("*"));
    const QString literal = filter.trimmed();
    if (!literal.isEmpty() && isAscii(literal) && !literal.contains(u'*') && !literal.contains(u'?')
        && !literal.contains(u';'))
        fuzz::require(mask.matches(literal), "a mask does not match the name it spells", literal);
    for (qsizetype i = 1; i < lines.size() && i < 64; ++i) {
        const QString &name = lines[i];
        const bool matches = mask.matches(name);
        fuzz::require(everything.matches(name), "\"*\" does not match a name", name);
        if (isAscii(filter) && isAscii(name)) {
            fuzz::require(mask.matches(name.toUpper()) == matches && mask.matches(name.toLower()) == matches,
                          "a mask compares with regard to letter case", filter + QStringLiteral(" / ") + name);
        }
        if (lumora::FtpClient::isSafeName(name))
            fuzz::require(fuzz::isPlainFileName(name), "a name that is no plain file name passed the check", name);
    }
    return 0;
}
