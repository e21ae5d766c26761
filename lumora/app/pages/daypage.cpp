/*
 * Draws the chart of one day and keeps the day selector, arrow buttons, calendar and comparison
 * page in step with it. The text of cbAuswerteTag is the current day; the page keeps no copy.
 * Choosing a day changes the selector first, then emits dayChosen, then calls refresh. There the
 * controls and settings are gathered into a DayChartInput, ComputeDayChart works out the lines and
 * texts from the model, and applyResult puts them on the chart and labels. Which strings count as
 * active is read from a property on the three marker widgets, not from a field.
 */
#include "daypage.h"

#include "busycursor.h"
#include "chartkit.h"
#include "colorpalette.h"
#include "errors.h"
#include "helpers.h"
#include "model.h"
#include "monthview.h"
#include "plantsettings.h"
#include "radiogroup.h"
#include "schemecolor.h"
#include "settingskeys.h"
#include "settingsstore.h"
#include "viewchart.h"
#include "windowservices.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QToolButton>

using namespace lumora;

namespace {

// Width of an error mark: a few minutes on the time axis, half a volt on the
// sweep's voltage axis.
constexpr double kErrorMarkSeconds = 180.0;
constexpr double kErrorMarkVolts = 0.5;
// The colour kept under this property name is also the on/off flag of a string: a valid colour
// means active, a missing or invalid one inactive.
constexpr char kMarkerColorProperty[] = "stringMarkerColor";

QString dayText(const DayPage::Controls &c)
{
    return c.cbAuswerteTag->currentText();
}

// Looks up the text and not currentIndex, because in an editable box a typed text need not belong
// to the current item. Gives -1 when no item matches exactly, including upper and lower case.
int dayIndex(const DayPage::Controls &c)
{
    const QComboBox *box = c.cbAuswerteTag;
    const int exact = box->findText(box->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    return exact >= 0 ? exact : -1;
}

} // namespace

DayPage::DayPage(WindowServices &window, const DataModel &model, suite::SettingsStore &store,
                 const PlantSettings &settings, const ColorPalette &colors, const Controls &controls)
    : m_window(window), m_model(model), m_store(store), m_settings(settings), m_colors(colors), m_c(controls)
{
    QCustomPlot *plot = m_c.chTag;
    m_kit = new ChartKit(plot);
    for (int k = 0; k < 3; ++k)
        m_strings[size_t(k)] = m_kit->addLine(stringColor(k), 1);
    m_total = m_kit->addLine(totalColor(), 2);
    // The plot takes ownership of the bars, so the page does not delete them.
    m_errorMarks = new QCPBars(plot->xAxis, plot->yAxis);
    m_errorMarks->setBrush(QColor(Qt::red));
    m_errorMarks->setPen(QPen(QColor(Qt::red)));
    m_kit->setTimeOfDayAxis(plot->xAxis);
    plot->yAxis->setLabel(QString());
    m_kit->enableZoomAndPan();
    m_kit->enableZoomResetOnRelease();

    // The selector also redraws on a double click into its text.
    if (QLineEdit *edit = m_c.cbAuswerteTag->lineEdit())
        edit->installEventFilter(this);
}

DayPage::~DayPage() = default;

bool DayPage::eventFilter(QObject *watched, QEvent *event)
{
    // The event is passed on after the callback, so the double click still selects text in the
    // line edit as usual.
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_c.cbAuswerteTag->lineEdit() && m_c.selectorChange)
        m_c.selectorChange();
    return QObject::eventFilter(watched, event);
}

// k has to be 0, 1 or 2; it indexes the array of roles unchecked.
QColor DayPage::stringColor(int k) const
{
    const ColorRole roles[3] = {ColorRole::DayString1, ColorRole::DayString2, ColorRole::DayString3};
    return m_colors.colorOf(roles[k]);
}

QColor DayPage::totalColor() const
{
    return m_colors.colorOf(ColorRole::DayTotal);
}

// Turns the string's marker on as well as colouring it. Without autoFillBackground a plain widget
// would not paint the Window colour set in its palette.
void DayPage::setStringMarker(QWidget *marker, const QColor &color)
{
    marker->setProperty(kMarkerColorProperty, color);
    QPalette p = marker->palette();
    p.setColor(QPalette::Window, color);
    marker->setPalette(p);
    marker->setAutoFillBackground(true);
}

void DayPage::clearStringMarker(QWidget *marker)
{
    // Setting an invalid QVariant removes a dynamic property, which is what makes
    // isStringMarkerActive answer false afterwards.
    marker->setProperty(kMarkerColorProperty, QVariant());
    marker->setPalette(QPalette());
}

bool DayPage::isStringMarkerActive(const QWidget *marker)
{
    return marker->property(kMarkerColorProperty).value<QColor>().isValid();
}

DayChartInput DayPage::gatherInput() const
{
    const Controls &ui = m_c;
    DayChartInput in;
    in.day = dayText(m_c);
    in.mode = ui.RadioGroup2->itemIndex();
    in.plantPeak = m_settings.peakText();
    in.showStrings = m_settings.showStrings();
    in.smoothing = m_settings.smoothing();
    const std::array<QString, 3> peaks = m_settings.stringPeakTexts();
    in.stringPeak = {peaks[0], peaks[1], peaks[2]};
    in.stringActive = {isStringMarkerActive(ui.Shape1), isStringMarkerActive(ui.Shape2),
                       isStringMarkerActive(ui.Shape3)};
    in.correction = m_settings.correctionText();
    in.tariff = m_settings.tariffText();
    in.currency = m_settings.currencyText();
    in.powerThreshold = m_settings.minPowerText();
    return in;
}

// Inactive markers are skipped, because setStringMarker would switch them on and the next drawing
// would count their strings as active.
void DayPage::recolourMarkers()
{
    QWidget *const markers[3] = {m_c.Shape1, m_c.Shape2, m_c.Shape3};
    for (int k = 0; k < 3; ++k)
        if (isStringMarkerActive(markers[k]))
            setStringMarker(markers[k], stringColor(k));
}

// A result has three ways out. Not drawn: the old chart and labels stay. Drawn but incomplete: the
// partial chart is shown and ConversionError is thrown, without afterRedraw. Complete:
// afterRedraw, if set, gets the day.
void DayPage::refresh()
{
    DayChartInput in = gatherInput();
    // Modes outside the group (no item chosen yet) draw as the default mode.
    if (in.mode < 0 || in.mode >= kDayModeCount)
        in.mode = int(DayMode::Power);
    const DayChartResult r = ComputeDayChart(m_model, in);
    // Comes before the check below, so the markers take over changed scheme colours even when no
    // chart is drawn.
    recolourMarkers();
    if (!r.drawn)
        return;
    suite::BusyCursor busy;
    // Applied before the error is thrown, so the chart already shows what could be computed when
    // the message appears.
    applyResult(r);
    if (!r.complete)
        throw suite::ConversionError(r.error);
    if (m_c.afterRedraw)
        m_c.afterRedraw(in.day);
}

void DayPage::applyResult(const DayChartResult &r)
{
    const Controls &ui = m_c;
    QCustomPlot *plot = ui.chTag;
    const bool sweep = r.mode == DayMode::Sweep;

    // Axes as every mode but the sweep has them.
    m_kit->setTimeOfDayAxis(plot->xAxis);
    plot->xAxis->setLabel(QString());
    plot->yAxis->setLabelColor(QColor(Qt::black));
    // The pens are set at each drawing because the colour page can have changed the colours since
    // the lines were created.
    for (int k = 0; k < 3; ++k)
        m_strings[size_t(k)]->setPen(QPen(stringColor(k), 1));
    m_total->setPen(QPen(totalColor(), 2));

    m_kit->clearData();
    m_errorMarks->data()->clear();
    // A fixed range left over from a sweep would otherwise make a time chart span volts.
    m_kit->clearFixedKeyRange();

    plot->yAxis->setLabel(r.leftAxisTitle);
    if (r.leftAxisForcedVisible)
        plot->yAxis->setVisible(true);
    // The sweep's limits come in tenths of a volt: 3000 and 6000 give an axis from 300 to 600.
    // Limits with from above to stand for no range, and none is set.
    if (sweep) {
        m_kit->setNumberAxis(plot->xAxis);
        plot->xAxis->setLabel(r.bottomAxisTitle);
        m_window.setProgressRange(0, kSweepProgressMax);
        m_window.setProgress(0);
        // The sweep's extent is the voltage range it scanned.
        if (r.sweepFrom <= r.sweepTo)
            m_kit->setFixedKeyRange(r.sweepFrom / 10.0, r.sweepTo / 10.0);
    }

    // Keys: seconds of the day on the time axis, volts in the sweep.
    const auto key = [sweep](double x) { return sweep ? x : ChartKit::timeOfDayKey(x); };
    // The true passed to setData tells QCustomPlot that the keys are sorted already, so it does
    // not sort them. The points must therefore arrive in ascending order, since the graph finds
    // the visible ones by binary search.
    for (int k = 0; k < 3; ++k) {
        QVector<double> xs, ys;
        xs.reserve(r.strings[size_t(k)].size());
        ys.reserve(r.strings[size_t(k)].size());
        for (const QPointF &p : r.strings[size_t(k)]) {
            xs.append(key(p.x()));
            ys.append(p.y());
        }
        // The sweep's points are in voltage order already; the others in time.
        m_strings[size_t(k)]->setData(xs, ys, true);
    }
    {
        QVector<double> xs, ys;
        xs.reserve(r.total.size());
        ys.reserve(r.total.size());
        for (const QPointF &p : r.total) {
            xs.append(ChartKit::timeOfDayKey(p.x()));
            ys.append(p.y());
        }
        m_total->setData(xs, ys, true);
    }
    // The error marks stand at the sample's time also in the sweep, where the
    // axis shows volts; there they fall outside the scanned range.
    m_errorMarks->setWidth(sweep ? kErrorMarkVolts : kErrorMarkSeconds);
    for (double x : r.errorMarks)
        m_errorMarks->addData(sweep ? x : ChartKit::timeOfDayKey(x), kErrorMarkHeight);

    // Labels, status text, protocol, navigation and the end of the progress bar are left out for
    // an incomplete result, so the labels still show the figures of the last complete drawing.
    if (!r.complete) {
        m_kit->setTitle(r.title);
        m_kit->resetZoom();
        return;
    }

    m_kit->setTitle(r.title);
    m_window.setStatusText(2, r.statusText);
    m_window.protocol(r.statusText);
    ui.Label3->setText(r.peakLabel);
    ui.Label5->setText(r.yieldLabel);
    ui.Label20->setText(r.specificLabel);
    ui.Label7->setText(r.moneyLabel);
    updateNavigation();
    if (sweep)
        m_window.setProgress(kSweepProgressMax);
    // Runs last, so that the shown extent is taken from the new data and the fixed range rather
    // than from those before.
    m_kit->resetZoom();
}

void DayPage::clear()
{
    m_kit->clearData();
    // The error marks were created beside the kit and not through its addLine, so they are emptied
    // separately, as in applyResult.
    m_errorMarks->data()->clear();
    m_kit->setTitle(QString());
    for (QLabel *l : {m_c.Label3, m_c.Label5, m_c.Label20, m_c.Label7})
        l->clear();
    m_c.chTag->replot();
}

void DayPage::setDay(const QString &day)
{
    setSelectorText(m_c.cbAuswerteTag, day);
}

void DayPage::openShownDay()
{
    // A shown sweep gives way to the power chart; the other modes stay as they are.
    if (m_c.RadioGroup2->itemIndex() == int(DayMode::Sweep))
        m_c.RadioGroup2->setItemIndex(int(DayMode::Power));
    refresh();
}

QStringList DayPage::dayItems() const
{
    return itemTexts(m_c.cbAuswerteTag);
}

void DayPage::followComparisonDays()
{
    // The signal carries the selector's text, so the selector must hold the new day before this is
    // called.
    Q_EMIT dayChosen(dayText(m_c));
}

void DayPage::updateNavigation()
{
    const DayNavigation n = DayNavigationState(dayIndex(m_c), m_c.cbAuswerteTag->count());
    m_c.SpeedButton1->setEnabled(n.back);
    m_c.SpeedButton2->setEnabled(n.forward);
}

void DayPage::showPickedDay()
{
    // Without the blocker, setting the date here would send the calendar's change signals as if
    // the user had picked a day.
    const QSignalBlocker block(m_c.DateEdit1);
    m_c.DateEdit1->setDate(suite::toQDate(DecodeDateKey(dayText(m_c))));
}

void DayPage::SpeedButton1Click()
{
    QComboBox *box = m_c.cbAuswerteTag;
    const int next = SteppedSelectorIndex(dayIndex(m_c), box->count(), -1);
    // A negative index means there is no day to step to: selector and chart stay, and just the
    // arrows and the calendar are brought into line below.
    if (next >= 0) {
        box->setCurrentIndex(next);
        followComparisonDays();
        refresh();
    }
    // applyResult updates the arrows for a complete drawing; this call also covers a click without
    // a step and a day for which nothing was drawn.
    updateNavigation();
    showPickedDay();
}

void DayPage::SpeedButton2Click()
{
    QComboBox *box = m_c.cbAuswerteTag;
    const int next = SteppedSelectorIndex(dayIndex(m_c), box->count(), +1);
    if (next >= 0) {
        box->setCurrentIndex(next);
        followComparisonDays();
        refresh();
    }
    updateNavigation();
    showPickedDay();
}

void DayPage::cbAuswerteTagChange()
{
    // Calendar and comparison page follow before refresh, which can throw; they then already show
    // the chosen day.
    showPickedDay();
    followComparisonDays();
    refresh();
}

void DayPage::DateEdit1AcceptDate(const QDate &date, bool acceptDate)
{
    if (!acceptDate)
        return;
    QComboBox *box = m_c.cbAuswerteTag;
    QStringList days;
    days.reserve(box->count());
    for (int i = 0; i < box->count(); ++i)
        days.append(box->itemText(i));
    const QString day = PickedDay(days, suite::fromQDate(date), box->currentText());
    const int index = box->findText(day, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Selecting the item keeps the box's index and text together. A day that is no item is shown
    // as text, and dayIndex then gives -1 for it.
    if (index >= 0)
        box->setCurrentIndex(index);
    else
        box->setEditText(day);
    followComparisonDays();
    refresh();
}

void DayPage::RadioGroup2Click()
{
    const int mode = m_c.RadioGroup2->itemIndex();
    // Stored before the drawing, so the choice of mode is kept even if refresh throws.
    m_store.setValue(key::Tagesanzeige, QString::number(mode));
    // The yield correction works on the energy curve only.
    if (m_c.MenuItem3)
        m_c.MenuItem3->setEnabled(mode == int(DayMode::Yield));
    refresh();
}
