#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace lumora {

// The file-name filter of the data directory: several masks separated by ";",
// each with "*" (any run of characters) and "?" (one character), compared
// without regard to letter case. Blanks around a mask are dropped. A filter
// without any mask matches every name, as an empty filter field always has.
class FileMask {
public:
    explicit FileMask(const QString &filterText);

    bool matches(QStringView name) const;
    bool matchesAll() const { return m_masks.isEmpty(); }

    // The names that match, in their given order.
    QStringList filter(const QStringList &names) const;

private:
    QStringList m_masks;
};

// The prefix the archive gives the day files it has summarised.
inline const QString kArchivedPrefix = QStringLiteral("arch_");

// A name the archive gave a file (or its summary file): never a day file to
// read, fetch or archive, whatever the filter. Compared without regard to
// case, as the masks are.
inline bool IsArchivedName(QStringView name)
{
    return name.startsWith(kArchivedPrefix, Qt::CaseInsensitive);
}

// One mask against one name ("*" and "?", case-insensitive).
bool matchesWildcard(QStringView mask, QStringView name);

} // namespace lumora
