/*
 * Converts stored setting texts into the values of their controls and back, and picks the start
 * view; nothing here keeps state.
 */
#include "settingsrules.h"

#include "fields.h"

#include <QFileInfo>

namespace lumora {

QStringList storedListItems(QStringView text)
{
    return suite::splitFields(text, QLatin1Char(';'), suite::SplitRule::Loose);
}

std::optional<QStringList> targetWeightCells(QStringView stored)
{
    const QStringList items = storedListItems(stored);
    // The default of Sollertrag ends with ";" and so gives 13 items, the last one empty: more than
    // 12 is normal, and the cut below drops the surplus.
    if (items.size() < 12)
        return std::nullopt;
    return items.mid(0, 12);
}

QString buildTargetWeights(const QStringList &cells)
{
    QString text;
    for (const QString &cell : cells) {
        text += cell;
        text += u';';
    }
    return text;
}

std::array<std::optional<QString>, 3> stringPeakTexts(QStringView stored)
{
    const QStringList items = storedListItems(stored);
    std::array<std::optional<QString>, 3> texts;
    for (int i = 0; i < 3 && i < items.size(); ++i)
        texts[size_t(i)] = items[i];
    return texts;
}

QString buildStringPeaks(const QString &string1, const QString &string2, const QString &string3)
{
    return string1 + u';' + string2 + u';' + string3;
}

int startStatisticsView(int storedView, int histogramStep)
{
    // With step 2, view 7 becomes 3; with step 4 it stays 7. View -1 passes unchanged.
    if (histogramStep > 3 || storedView < 6)
        return storedView;
    return 3;
}

QString htmlRemoteFileName(const QString &localPath)
{
    return QFileInfo(localPath).fileName();
}

} // namespace lumora
