/*
 * Shows one day's samples as a chart with its figures. The handlers first put a day into the
 * selector or note a new mode, then call refresh, which gathers the controls' texts, has
 * ComputeDayChart work out curves and labels, and lets applyResult put them on the plot. The
 * selector's text is the shared key: navigation, date picker and comparison selectors are derived
 * from it, so it has to be set before they are updated. Errors in the samples are thrown only
 * after the usable part has been drawn.
 */
#include "daypage.h"

#include "backupcommands.h"
#include "busycursor.h"
#include "chartkit.h"
#include "errors.h"
#include "helpers.h"
#include "mainwindow.h"
#include "monthview.h"
#include "schemecolor.h"
#include "settingskeys.h"
#include "ui_mainwindow.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>

using namespace lumora;

namespace {

// Width of an error mark: a few minutes on the time axis, half a volt on the
// sweep's voltage axis.
constexpr double kErrorMarkSeconds = 180.0;
constexpr double kErrorMarkVolts = 0.5;
// A marker counts as active through this property, not through its palette, because an inactive
// marker has a background colour too.
constexpr char kMarkerColorProperty[] = "stringMarkerColor";

QString dayText(const TForm1 &form)
{
    return form.ui->cbAuswerteTag->currentText();
}

// Searches for the text instead of using currentIndex, which can still point to the last chosen
// item after another day was typed in. A text that is not in the list gives -1.
int dayIndex(const TForm1 &form)
{
    const QComboBox *box = form.ui->cbAuswerteTag;
    const int exact = box->findText(box->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    return exact >= 0 ? exact : -1;
}

} // namespace

DayPage::DayPage(TForm1 &form) : m_form(form)
{
    QCustomPlot *plot = m_form.ui->chTag;
    m_kit = new ChartKit(plot);
    for (int k = 0; k < 3; ++k)
        m_strings[size_t(k)] = m_kit->addLine(stringColor(k), 1);
    m_total = m_kit->addLine(totalColor(), 2);
    // The plot takes ownership of the bars, so they are not deleted here.
    m_errorMarks = new QCPBars(plot->xAxis, plot->yAxis);
    m_errorMarks->setBrush(QColor(Qt::red));
    m_errorMarks->setPen(QPen(QColor(Qt::red)));
    m_kit->setTimeOfDayAxis(plot->xAxis);
    plot->yAxis->setLabel(QString());
    m_kit->enableZoomAndPan();
    m_kit->enableZoomResetOnRelease();

    // The selector also redraws on a double click into its text.
    if (QLineEdit *edit = m_form.ui->cbAuswerteTag->lineEdit())
        edit->installEventFilter(this);
}

DayPage::~DayPage() = default;

bool DayPage::eventFilter(QObject *watched, QEvent *event)
{
    // The event is passed on afterwards, so the edit still does its own double click selection.
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_form.ui->cbAuswerteTag->lineEdit())
        m_form.cbAuswerteTagChange();
    return QObject::eventFilter(watched, event);
}

// k has to be 0, 1 or 2; it is not checked.
QColor DayPage::stringColor(int k) const
{
    QWidget *const buttons[3] = {m_form.ui->ColorButton3, m_form.ui->ColorButton4, m_form.ui->ColorButton5};
    return buttonColor(buttons[k]);
}

QColor DayPage::totalColor() const
{
    return buttonColor(m_form.ui->ColorButton6);
}

void DayPage::setStringMarker(QWidget *marker, const QColor &color)
{
    // Property and palette are set together, so that the colour shown and the active state cannot
    // drift apart.
    marker->setProperty(kMarkerColorProperty, color);
    QPalette p = marker->palette();
    p.setColor(QPalette::Window, color);
    marker->setPalette(p);
    // A plain child widget does not paint its Window colour unless this is on.
    marker->setAutoFillBackground(true);
}

void DayPage::clearStringMarker(QWidget *marker)
{
    // Setting an invalid QVariant removes a dynamic property, and the empty palette lets the
    // marker inherit its parent's colours again.
    marker->setProperty(kMarkerColorProperty, QVariant());
    marker->setPalette(QPalette());
}

bool DayPage::isStringMarkerActive(const QWidget *marker)
{
    // A missing property converts to an invalid colour, so a marker that was never set counts as
    // inactive.
    return marker->property(kMarkerColorProperty).value<QColor>().isValid();
}

DayChartInput DayPage::gatherInput() const
{
    const Ui::TForm1 &ui = *m_form.ui;
    DayChartInput in;
    // The numbers are handed over as typed; nothing is converted or checked here.
    in.day = dayText(m_form);
    in.mode = ui.RadioGroup2->itemIndex();
    in.plantPeak = ui.edPeak->text();
    in.showStrings = ui.CheckBox8->isChecked();
    in.smoothing = ui.TrackBar2->value();
    in.stringPeak = {ui.LabeledEdit17->text(), ui.LabeledEdit18->text(), ui.LabeledEdit19->text()};
    in.stringActive = {isStringMarkerActive(ui.Shape1), isStringMarkerActive(ui.Shape2),
                       isStringMarkerActive(ui.Shape3)};
    in.correction = ui.edKorrFak->text();
    in.tariff = ui.edVerg->text();
    in.currency = ui.edEuro->text();
    in.powerThreshold = ui.edMinPower->text();
    return in;
}

void DayPage::recolourMarkers()
{
    // Inactive markers have to be left out, because setStringMarker would make them active.
    QWidget *const markers[3] = {m_form.ui->Shape1, m_form.ui->Shape2, m_form.ui->Shape3};
    for (int k = 0; k < 3; ++k)
        if (isStringMarkerActive(markers[k]))
            setStringMarker(markers[k], stringColor(k));
}

void DayPage::refresh()
{
    // Only this copy of the mode is corrected below, the radio group stays as it is: with no item
    // chosen, -1 draws as Power.
    DayChartInput in = gatherInput();
    // Modes outside the group (no item chosen yet) draw as the default mode.
    if (in.mode < 0 || in.mode >= kDayModeCount)
        in.mode = int(DayMode::Power);
    // Computed before the plot is touched, so when there is nothing to draw the previous chart
    // stays.
    const DayChartResult r = ComputeDayChart(m_form.Model, in);
    recolourMarkers();
    if (!r.drawn)
        return;
    suite::BusyCursor busy;
    // The partial chart goes up before the error is thrown, so the user sees the curves up to the
    // bad sample. The throw also keeps an incomplete day from being written back below.
    applyResult(r);
    if (!r.complete)
        throw suite::ConversionError(r.error);
    if (m_form.RestoreMode)
        writeRestoredDay(in.day);
}

// Puts a computed result on the plot. It first undoes what an earlier sweep may have left, then
// sets axes, curves and error marks, and touches the figures beside the chart only when the result
// is complete.
void DayPage::applyResult(const DayChartResult &r)
{
    Ui::TForm1 &ui = *m_form.ui;
    QCustomPlot *plot = ui.chTag;
    const bool sweep = r.mode == DayMode::Sweep;

    // Axes as every mode but the sweep has them.
    m_kit->setTimeOfDayAxis(plot->xAxis);
    plot->xAxis->setLabel(QString());
    plot->yAxis->setLabelColor(QColor(Qt::black));
    for (int k = 0; k < 3; ++k)
        m_strings[size_t(k)]->setPen(QPen(stringColor(k), 1));
    m_total->setPen(QPen(totalColor(), 2));

    m_kit->clearData();
    m_errorMarks->data()->clear();
    // A range fixed by an earlier sweep is in volts and would make no sense on the time axis.
    m_kit->clearFixedKeyRange();

    plot->yAxis->setLabel(r.leftAxisTitle);
    if (r.leftAxisForcedVisible)
        plot->yAxis->setVisible(true);
    // The sweep limits come in tenths of a volt: 1505 to 4000 gives an axis from 150.5 to 400.0.
    // If the lower limit is above the upper one, no range is fixed.
    if (sweep) {
        m_kit->setNumberAxis(plot->xAxis);
        plot->xAxis->setLabel(r.bottomAxisTitle);
        ui.ProgressBar1->setRange(0, kSweepProgressMax);
        ui.ProgressBar1->setValue(0);
        // The sweep's extent is the voltage range it scanned.
        if (r.sweepFrom <= r.sweepTo)
            m_kit->setFixedKeyRange(r.sweepFrom / 10.0, r.sweepTo / 10.0);
    }

    // Keys: seconds of the day on the time axis, volts in the sweep.
    const auto key = [sweep](double x) { return sweep ? x : ChartKit::timeOfDayKey(x); };
    // The last argument of setData promises sorted keys, and the plot does not sort them again.
    // Whoever changes the order of the computed points has to sort them here or pass false.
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
    // The bars are centred on their key and as wide as set above. On the time axis 180 seconds
    // means 90 on each side, so a mark at 12:00:00 covers 11:58:30 to 12:01:30.
    for (double x : r.errorMarks)
        m_errorMarks->addData(sweep ? x : ChartKit::timeOfDayKey(x), kErrorMarkHeight);

    // Leaves status text, figures and navigation as they were, since they would describe a day
    // that was not fully read. The progress bar of a sweep stays at 0.
    if (!r.complete) {
        m_kit->setTitle(r.title);
        m_kit->resetZoom();
        return;
    }

    m_kit->setTitle(r.title);
    m_form.setStatusText(2, r.statusText);
    m_form.protocol(r.statusText);
    ui.Label3->setText(r.peakLabel);
    ui.Label5->setText(r.yieldLabel);
    ui.Label20->setText(r.specificLabel);
    ui.Label7->setText(r.moneyLabel);
    updateNavigation();
    if (sweep)
        ui.ProgressBar1->setValue(kSweepProgressMax);
    // Comes last, as in the branch above, when the data and a fixed range are in place.
    m_kit->resetZoom();
}

void DayPage::clear()
{
    m_kit->clearData();
    m_errorMarks->data()->clear();
    m_kit->setTitle(QString());
    for (QLabel *l : {m_form.ui->Label3, m_form.ui->Label5, m_form.ui->Label20, m_form.ui->Label7})
        l->clear();
    // Clearing data does not repaint a plot by itself.
    m_form.ui->chTag->replot();
}

void DayPage::writeRestoredDay(const QString &dayKey)
{
    m_form.backupCommands->writeRestoredDay(dayKey);
}

void DayPage::followComparisonDays()
{
    Ui::TForm1 &ui = *m_form.ui;
    // Only item 0 of the comparison's period choice works with day keys; for the others a day
    // would not fit the selectors.
    if (ui.RadioGroup3->itemIndex() != 0)
        return;
    const QString day = dayText(m_form);
    ui.cbxTagrot->setCurrentText(day);
    ui.cbxTagblau->setCurrentText(day);
}

void DayPage::updateNavigation()
{
    // A typed day that is not in the list goes in as index -1.
    const DayNavigation n = DayNavigationState(dayIndex(m_form), m_form.ui->cbAuswerteTag->count());
    m_form.ui->SpeedButton1->setEnabled(n.back);
    m_form.ui->SpeedButton2->setEnabled(n.forward);
}

void DayPage::showPickedDay()
{
    // Without the block, setting the date would emit the picker's change signals as if the user
    // had picked a day.
    const QSignalBlocker block(m_form.ui->DateEdit1);
    m_form.ui->DateEdit1->setDate(suite::toQDate(DecodeDateKey(dayText(m_form))));
}

void DayPage::SpeedButton1Click()
{
    QComboBox *box = m_form.ui->cbAuswerteTag;
    // A negative result means there is no day to step to, so nothing is redrawn. Otherwise the
    // selector moves first, because followComparisonDays and refresh both read its text.
    const int next = SteppedSelectorIndex(dayIndex(m_form), box->count(), -1);
    if (next >= 0) {
        box->setCurrentIndex(next);
        followComparisonDays();
        refresh();
    }
    updateNavigation();
    showPickedDay();
}

void DayPage::SpeedButton2Click()
{
    QComboBox *box = m_form.ui->cbAuswerteTag;
    // Mirrors SpeedButton1Click with a step of +1 through the list.
    const int next = SteppedSelectorIndex(dayIndex(m_form), box->count(), +1);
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
    // Set before the drawing, so the picker follows the selector even if refresh throws.
    showPickedDay();
    followComparisonDays();
    refresh();
}

void DayPage::DateEdit1AcceptDate(const QDate &date, bool acceptDate)
{
    if (!acceptDate)
        return;
    QComboBox *box = m_form.ui->cbAuswerteTag;
    QStringList days;
    days.reserve(box->count());
    for (int i = 0; i < box->count(); ++i)
        days.append(box->itemText(i));
    // PickedDay may return a key that is not in the list. It then goes in as edit text, and
    // dayIndex gives -1 for it until such an item exists.
    const QString day = PickedDay(days, suite::fromQDate(date), box->currentText());
    const int index = box->findText(day, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        box->setCurrentIndex(index);
    else
        box->setEditText(day);
    followComparisonDays();
    refresh();
}

void DayPage::RadioGroup2Click()
{
    const int mode = m_form.ui->RadioGroup2->itemIndex();
    // Stored before the drawing, so the choice is kept even if refresh throws.
    m_form.XMLPropStorage1.setValue(key::Tagesanzeige, QString::number(mode));
    // The yield correction works on the energy curve only.
    if (m_form.MenuItem3)
        m_form.MenuItem3->setEnabled(mode == int(DayMode::Yield));
    refresh();
}
