#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

namespace lumora {

// How the stored list values go into their controls and back.

// The items of a stored list: split at ";" and also at blanks; a trailing
// ";" gives a last empty item.
QStringList storedListItems(QStringView text);

// The monthly target weights (Sollertrag) for the grid's 12 cells, January to
// December; none when the list has fewer than 12 items (the grid then keeps
// its cells). Items past the 12th are ignored.
std::optional<QStringList> targetWeightCells(QStringView stored);
// The stored form: every cell followed by ";".
QString buildTargetWeights(const QStringList &cells);

// The peak powers of strings 1 to 3 (PeakString). The program writes three
// items without a trailing ";", the default has one; both give the same
// three texts. A missing item leaves its edit as it is.
std::array<std::optional<QString>, 3> stringPeakTexts(QStringView stored);
// The stored form: the three texts separated by ";".
QString buildStringPeaks(const QString &string1, const QString &string2, const QString &string3);

// The statistics view shown at start: the stored one, except that a histogram
// view (6 to 9) over every sample or nearly every one (step 3 or less) would
// make the start slow, so the yield view 3 is shown instead.
int startStatisticsView(int storedView, int histogramStep);

// The remote name of the HTML file: the file-name part of the local path.
QString htmlRemoteFileName(const QString &localPath);

} // namespace lumora
