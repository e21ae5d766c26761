// The server's name listing: whatever the body of an NLST reply holds, every
// name kept for transfer is one plain file name that matches the filter.
// Input: the first line is the filter, the rest the listing's body.

#include "ftplisting.h"
#include "filemask.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype end = input.indexOf('\n');
    const QString filter = QString::fromUtf8(end < 0 ? input : input.left(end));
    const QByteArray body = end < 0 ? QByteArray() : input.mid(end + 1);
    const QStringList names = lumora::ParseNameList(body);
    const lumora::ListedNames listed = lumora::FilterListedNames(names, filter);
    const lumora::FileMask mask(filter);
    for (const QString &name : listed.accepted) {
        fuzz::require(fuzz::isPlainFileName(name), "a listed name that is no plain file name was accepted", name);
        fuzz::require(mask.matches(name), "a listed name that does not match the filter was accepted", name);
        fuzz::require(names.contains(name), "an accepted name that the listing does not hold", name);
    }
    return 0;
}
