/*
 * Runs the save and copy commands that the charts share. Each command asks the state callback for
 * the active page and looks its chart up in the table filled through setChart(); for a page
 * without a chart, nothing is written or copied. Saving goes from the state to a proposed name,
 * then to a chooser or the file dialog, and last to the chart's PNG output.
 */
#include "charttools.h"

#include "chartkit.h"
#include "datetime.h"
#include "texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace lumora {

namespace {
// The save dialog is shared with the colour scheme and the protocol, so it
// keeps their filters; the first one is PNG.
const QString kSaveFilters = QStringLiteral("PNG (*.png);;ColorMatrix (*.clm);;alle Dateien (*.*)");
// Must stay equal to the first entry of kSaveFilters, as the dialog can only preselect a filter
// from its own list.
const QString kPngFilter = QStringLiteral("PNG (*.png)");
} // namespace

QString ProposedChartFileName(const QDateTime &now, int pageIndex, bool simulationShown, const QString &limitItem)
{
    // mid(1, 2) skips the first character, so " 70%" gives "70"; a shorter item yields fewer
    // characters, not an error.
    if (simulationShown)
        return res::rsanalyse + limitItem.mid(1, 2) + QStringLiteral("_1.png");
    return QStringLiteral("chart_") + suite::formatDateTime(u"yyyymmdd", suite::fromQDateTime(now)) + QLatin1Char('_')
           + QString::number(pageIndex + 1) + QStringLiteral(".png");
}

ChartTools::ChartTools(QWidget *window, std::function<State()> state)
    : QObject(window), m_window(window), m_state(std::move(state)),
      m_processEvents([] { QCoreApplication::processEvents(); })
{
}

void ChartTools::setChart(int pageIndex, ChartKit *chart)
{
    if (pageIndex >= 0 && pageIndex < kChartPages)
        m_charts[size_t(pageIndex)] = chart;
}

ChartKit *ChartTools::chart(int pageIndex) const
{
    return pageIndex >= 0 && pageIndex < kChartPages ? m_charts[size_t(pageIndex)] : nullptr;
}

QString ChartTools::chooseWithDialog(const QString &title, const QString &proposedName)
{
    QFileDialog dialog(m_window, title, m_directory, kSaveFilters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectNameFilter(kPngFilter);
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().constFirst();
    // Reached only after an accepted choice, so cancelling leaves the start folder as it was.
    m_directory = QFileInfo(path).absolutePath();
    return path;
}

void ChartTools::MenuItem1Click()
{
    const State s = m_state();
    if (s.rawDataEmpty)
        return;
    const QString proposed = ProposedChartFileName(s.now, s.pageIndex, s.simulationShown, s.limitItem);
    // A chooser that is set replaces the dialog entirely; m_directory is then neither read nor
    // updated.
    const QString path = m_chooser ? m_chooser(res::titsave1, proposed) : chooseWithDialog(res::titsave1, proposed);
    if (path.isEmpty())
        return;
    if (m_processEvents)
        m_processEvents();
    // The page is read again: it is the one shown when the dialog closed.
    if (ChartKit *c = chart(m_state().pageIndex))
        c->savePng(path);
}

void ChartTools::MenuItem6Click()
{
    if (ChartKit *c = chart(m_state().pageIndex))
        c->copyToClipboard();
}

} // namespace lumora
