/*
 * Matches file names against masks separated by ";": the constructor keeps the masks that are not
 * blank, and a name passes as soon as one of them fits.
 */
#include "filemask.h"

namespace lumora {

namespace {

bool sameChar(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

} // namespace

bool matchesWildcard(QStringView mask, QStringView name)
{
    // Greedy scan with one backtrack point: the last "*" seen. Linear in
    // practice, and never exponential on masks like "*a*a*a*b".
    qsizetype m = 0, n = 0;
    qsizetype starMask = -1, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == u'?' || sameChar(mask[m], name[n]))) {
            ++m;
            ++n;
        } else if (starMask >= 0) {
            // Let the last star take one more character and retry the mask behind it: "*ab" on
            // "aab" fails at the second "a", then matches from index 1.
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // The name is used up; trailing stars may stand for nothing, so "a*" matches "a", but any
    // other rest is a mismatch.
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

FileMask::FileMask(const QString &filterText)
{
    for (const QString &part : filterText.split(u';', Qt::SkipEmptyParts)) {
        const QString mask = part.trimmed();
        if (!mask.isEmpty())
            m_masks.append(mask);
    }
}

bool FileMask::matches(QStringView name) const
{
    if (m_masks.isEmpty())
        return true;
    for (const QString &mask : m_masks) {
        if (matchesWildcard(mask, name))
            return true;
    }
    return false;
}

QStringList FileMask::filter(const QStringList &names) const
{
    QStringList out;
    for (const QString &name : names) {
        if (matches(name))
            out.append(name);
    }
    return out;
}

} // namespace lumora
