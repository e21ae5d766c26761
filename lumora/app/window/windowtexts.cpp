/*
 * Writes the resource texts into the window's controls: captions, hints, tab titles and the item
 * lists of radio groups. ApplyWindowTexts runs one helper per kind of control and ends with
 * ApplyMoneyLabels, which can also be called alone when the currency text has changed. Small
 * setters at the top take a text and an optional hint, and leave the hint a control already has
 * when none is given. The four result summaries are described once, as rows of label pointers, and
 * both entry points walk the same rows.
 */
#include "windowtexts.h"

#include "deployment.h"
#include "radiogroup.h"
#include "texts.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QTabWidget>

namespace res = lumora::res;

namespace {

void caption(QAbstractButton *button, const QString &text, const QString &hint = QString())
{
    button->setText(text);
    // An empty hint means "not given": the button keeps the tool tip it already has, so this
    // helper cannot be used to clear one.
    if (!hint.isEmpty())
        button->setToolTip(hint);
}

void label(QLabel *label, const QString &text, const QString &hint = QString())
{
    label->setText(text);
    if (!hint.isEmpty())
        label->setToolTip(hint);
}

void tab(QTabWidget *pages, QWidget *page, const QString &text)
{
    // The page is looked up by its widget, not by a fixed position, so reordering the tabs does
    // not mix up their titles. For a page that is not in this tab widget indexOf gives -1, and
    // setTabText then changes nothing.
    pages->setTabText(pages->indexOf(page), text);
}

void radioGroup(RadioGroup *group, const QString &title, const QString &hint, const QStringList &items = {})
{
    group->setTitle(title);
    if (!hint.isEmpty())
        group->setToolTip(hint);
    // Without items the group keeps the ones it has; only title and hint change.
    if (!items.isEmpty())
        group->setItems(items);
}

// The caption and value labels of a result page's summary.
struct Summary {
    QLabel *peakCaption, *peakValue;
    QLabel *energyCaption, *energyValue;
    QLabel *moneyCaption, *moneyValue;
    QLabel *normalisedValue;
    // Both are null on a page without these labels, so test specificCaption before using either.
    QLabel *specificCaption, *specificValue; // year and statistics pages only
    // Kept per page because the value's hint differs between the two pages that have one, while
    // their caption shares one hint.
    QString specificValueHint;
};

// One row per result page, in the order of Summary's fields. The rows are positional: swapping two
// labels compiles but puts texts on the wrong control. The label numbers follow no common pattern;
// the last row runs mostly downwards, with Label38 as the peak caption and Label37 as its value.
// The list is built anew on each call and only borrows the labels from ui.
QList<Summary> summaries(Ui::TForm1 &ui)
{
    return {
        {ui.Label2, ui.Label3, ui.Label4, ui.Label5, ui.Label6, ui.Label7, ui.Label20, nullptr, nullptr, {}},
        {ui.Label8, ui.Label9, ui.Label10, ui.Label11, ui.Label12, ui.Label13, ui.Label21, nullptr, nullptr, {}},
        {ui.Label14, ui.Label15, ui.Label16, ui.Label17, ui.Label18, ui.Label19, ui.Label22, ui.Label23, ui.Label24,
         res::hntspezhoch},
        {ui.Label38, ui.Label37, ui.Label36, ui.Label35, ui.Label33, ui.Label32, ui.Label34, ui.Label31, ui.Label30,
         res::hnthochrech},
    };
}

void applySummaryTexts(Ui::TForm1 &ui)
{
    for (const Summary &s : summaries(ui)) {
        label(s.peakCaption, res::rspeakl + QLatin1Char(':'), res::hntpeakl);
        s.peakValue->setToolTip(res::hntpeakl);
        // The value labels get hints only, as their texts are results and not captions.
        s.energyCaption->setText(res::capenergy);
        s.energyValue->setToolTip(res::hntabsprod);
        // Only the hint is set here. The caption's text contains the currency and is written by
        // ApplyMoneyLabels.
        s.moneyCaption->setToolTip(res::hntertragoe);
        s.moneyValue->setToolTip(res::hntertragoe);
        s.normalisedValue->setToolTip(res::hntnormiert);
        // The first two rows carry null here and are skipped.
        if (s.specificCaption) {
            label(s.specificCaption, res::capspezje, res::hnthochrech);
            s.specificValue->setToolTip(s.specificValueHint);
        }
    }
}

void applyButtonTexts(Ui::TForm1 &ui, QAction *correctionItem)
{
    caption(ui.btnEinlesen, res::capdatles, res::hntdatles);
    caption(ui.btnClose, res::capbeenden, res::hntbeenden);
    caption(ui.btnSave, res::capstandsp, res::hntstandsp);
    caption(ui.btnLoad, res::capstandld, res::hntstandld);
    // No hint is passed, so the button's existing tool tip stays.
    caption(ui.btnTag, res::captagrest);
    caption(ui.btnAbout, res::capinfo, res::hntinfo);
    caption(ui.btnSimu, res::cap70proz, res::hnt70proz);
    // The hint is put together from two captions with a blank between them, the second being the
    // button's own caption.
    caption(ui.btnSaveProt, res::capftpsv, res::capftpprot + QLatin1Char(' ') + res::capftpsv);
    caption(ui.btnArch, res::caparchiv, res::hntarchiv);
    caption(ui.btnStarten, res::capspana, res::hntspana);
    caption(ui.btnColorsReset, res::capresetcl, res::hntresetcl);
    caption(ui.btnColorsLoad, res::capbb13);
    caption(ui.btnColorsSave, res::capbb14);
    caption(ui.btnTestFTP, res::captestdw, res::hnttestdw);
    caption(ui.btnTestHTML, res::captesthp, res::hnttesthp);
    ui.SpeedButton1->setToolTip(res::hntdback);
    ui.SpeedButton2->setToolTip(res::hntdforw);
    ui.SpeedButton3->setToolTip(res::hntmforw);
    ui.SpeedButton4->setToolTip(res::hntmback);
    ui.SpeedButton5->setToolTip(res::hntjforw);
    ui.SpeedButton6->setToolTip(res::hntjback);
    ui.Shape4->setToolTip(res::hntftpstat);
    // The menu action is optional: with a null pointer the other texts are still applied.
    if (correctionItem)
        correctionItem->setText(res::capecorr);
}

void applyEditTexts(Ui::TForm1 &ui)
{
    label(ui.edFilterLabel, res::capfilter);
    ui.edFilter->setToolTip(res::hntfilter);
    label(ui.edPeakLabel, res::rspeakl + QStringLiteral(" [W]"));
    ui.edPeak->setToolTip(res::hntpeaklei);
    label(ui.edSpezJELabel, res::rsspezje + QStringLiteral(" [kWh/kWp]"));
    ui.edSpezJE->setToolTip(res::hntsjeplan);
    // Only the hint of the tariff edit is set here; its label names the currency and is filled by
    // ApplyMoneyLabels.
    ui.edVerg->setToolTip(res::hnteegv);
    label(ui.edEuroLabel, res::capcurrency);
    label(ui.edMinPowerLabel, res::cappwrthrs);
    ui.edMinPower->setToolTip(res::hntlbledit5);
    // The correction's hint stands on its label.
    label(ui.edKorrFakLabel, res::caple16, res::hntle16);
    // The two account forms have matching fields, so each pair of labels takes its caption from
    // one text and cannot drift apart.
    for (QLabel *l : {ui.edServerNameLabel, ui.edHTMLserverLabel})
        l->setText(res::capftphost);
    for (QLabel *l : {ui.edUserLabel, ui.edHTMLuserLabel})
        l->setText(res::capaccount);
    for (QLabel *l : {ui.edPaswLabel, ui.edHTMLpaswLabel})
        l->setText(res::cappasswd);
    for (QLabel *l : {ui.edFolderLabel, ui.edHTMLfolderLabel})
        l->setText(res::capftpverz);
    label(ui.edHTMLfileLabel, res::caphtmldat);

    ui.TrackBar1->setToolTip(res::hnttrack);
    ui.TrackBar2->setToolTip(res::hntsmooth);
    ui.edHTMLzeile->setToolTip(res::hntzeinr);
    ui.speArchPeriod->setToolTip(res::hntdayarch);
    ui.spePeriod->setToolTip(res::hntupdint);
    ui.SpinEdit4->setToolTip(res::hntftprto);
    ui.StringGrid1->setToolTip(res::hntstrg1);
    ui.deLocal->setToolTip(res::hntdiredit);
    ui.deServer->setToolTip(res::hnthtmlfile);
    ui.cbxTagblau->setToolTip(res::hntsnddate);
}

void applyPageTexts(Ui::TForm1 &ui)
{
    // The main tabs and the group boxes below share their texts, so a page and its box carry the
    // same title.
    tab(ui.pcMain, ui.tsTag, res::rstagesaw);
    tab(ui.pcMain, ui.tsMonat, res::rsmonatsaw);
    tab(ui.pcMain, ui.tsJahr, res::rsjahresaw);
    tab(ui.pcMain, ui.tsStatistik, res::rsstat);
    tab(ui.pcMain, ui.tsSpiel, res::capsheet10);
    tab(ui.pcMain, ui.tsSetOpt, res::rseinst);
    ui.GroupBox11->setTitle(res::rstagesaw);
    ui.GroupBox12->setTitle(res::rsmonatsaw);
    ui.GroupBox13->setTitle(res::rsjahresaw);
    ui.GroupBox14->setTitle(res::rsstat);
    ui.GroupBox15->setTitle(res::capsheet10);
    tab(ui.pcSettings, ui.tsBasics, res::rsbasisdat);
    tab(ui.pcSettings, ui.tsOptions, res::rsoptionen);
    tab(ui.pcSettings, ui.tsFTP, res::rsftpac);
    tab(ui.pcSettings, ui.tsColors, res::capcolor);
    tab(ui.pcSettings, ui.tsProt, res::capftpprot);
    ui.GroupBox1->setTitle(res::caphead);
    ui.GroupBox2->setTitle(res::capdata);
    ui.GroupBox3->setTitle(res::capprojdata);
    ui.GroupBox4->setTitle(res::captuning);
    ui.GroupBox5->setTitle(res::capftpwr);
    ui.GroupBox7->setTitle(res::rstools);
    ui.GroupBox8->setTitle(res::capspx);
    ui.GroupBox9->setTitle(res::capspy);
    ui.GroupBox10->setTitle(res::rsallgemein);
}

void applyLabelTexts(Ui::TForm1 &ui)
{
    label(ui.Label1, res::caplocdir);
    label(ui.Label25, res::caphtmlfile);
    label(ui.Label26, res::caplineno);
    label(ui.Label27, res::capexact);
    label(ui.Label28, res::capfaster);
    label(ui.Label29, res::captrack, res::hnttrack);
    label(ui.Label40, res::capdistri);
    label(ui.Label43, res::capdayarch, res::hntdayarch);
    label(ui.Label44, res::capsmooth, res::hntsmooth);
    label(ui.Label45, res::capohne);
    label(ui.Label46, res::capmax);
    label(ui.Label47, res::capspsel);
    label(ui.Label49, res::caplabel49);
    label(ui.Label50, res::capftprto, res::hntftprto);
    label(ui.Label51, res::capmanual, res::hntmanual);
    // The two other links keep their design captions; the hint names the address.
    ui.Label52->setToolTip(lumora::deployment::kHomepageUrl);
    ui.Label53->setToolTip(lumora::deployment::kUpdateUrl);
    label(ui.Label54, res::capupdint);
}

void applyCheckBoxTexts(Ui::TForm1 &ui)
{
    // The replacement changes a string in place, so it works on a temporary QString and the
    // resource text keeps its %s placeholder.
    caption(ui.CheckBox1, QString(res::capextausw).replace(QStringLiteral("%s"), lumora::deployment::kPortalDomain),
            res::hntextausw);
    caption(ui.cbActFTP, res::capftpakt, res::hntftpaktdw);
    caption(ui.cbActFTPhtml, res::capftpakt, res::hntftpakthp);
    caption(ui.cbSameAccount, res::capftpcop);
    caption(ui.cbPassShow, res::capshowpw);
    caption(ui.cbPassShowHTML, res::capshowpw);
    caption(ui.CheckBox7, res::capnormiert, res::hntnormiert);
    caption(ui.CheckBox10, res::capnormiert, res::hntnormiert);
    caption(ui.CheckBox12, res::capflist, res::hntflist);
    caption(ui.CheckBox13, res::capnoreduc, res::hntnoreduc);
    caption(ui.cbxSommerzeit, res::capnodst, res::hntnodst);
    caption(ui.CheckBox8, res::capshowstr, res::hntshowstr);
    caption(ui.cbPassivFTP, res::capftppasv, res::hntftppasv);
}

void applyColourButtonTexts(Ui::TForm1 &ui)
{
    ui.ColorButton1->setText(res::capcb1);
    ui.ColorButton2->setText(res::capcb2);
    // The number is appended to one shared word, so buttons 3 to 5 differ only in the ending 1, 2
    // or 3.
    ui.ColorButton3->setText(res::rsstring + QStringLiteral(" 1"));
    ui.ColorButton4->setText(res::rsstring + QStringLiteral(" 2"));
    ui.ColorButton5->setText(res::rsstring + QStringLiteral(" 3"));
    ui.ColorButton6->setText(res::rsgesamt);
    ui.ColorButton7->setText(res::capcb7);
    ui.ColorButton8->setText(res::capcb8);
    ui.ColorButton9->setText(res::capcb9);
    ui.ColorButton10->setText(res::capcb10);
    ui.ColorButton11->setText(res::capcb11);
    ui.ColorButton12->setText(res::capcb12);
    ui.ColorButton13->setText(res::capcb13);
    ui.ColorButton14->setText(res::capcb14);
    ui.ColorButton15->setText(res::rslei);
    ui.ColorButton16->setText(res::rsertrag);
    // Takes the same text as ColorButton13; a change to that resource shows on both buttons.
    ui.ColorButton17->setText(res::capcb13);
    ui.ColorButton18->setText(res::rshisto);
    ui.ColorButton19->setText(res::capcb19);
    ui.ColorButton20->setText(res::capcb20);
}

void applyRadioGroupTexts(Ui::TForm1 &ui)
{
    // The order of the items matters, because a radio group's selection is handled as an index.
    // Inserting or moving an entry changes what the later indexes select.
    radioGroup(ui.rgAuswertung, res::capauswtg, res::rsstatistikerz,
               {res::rspeakl, res::rsstarte, res::rsedauer, res::rsertrag, res::rsspyp, res::rscommonth, res::rsrelertr,
                res::rsuac, res::rsfrequ, res::rswrtemp1});
    // WindowSetup restores this group's selection from a stored index. With this order 0 selects
    // rsertrag, 1 rslei and 5 "Sweep", so a reordered list would give existing settings another
    // view.
    radioGroup(
        ui.RadioGroup2, res::capanzeige, res::hntanzeige,
        {res::rsertrag, res::rslei, QStringLiteral("Strings %"), res::rsspg, res::rsstrom, QStringLiteral("Sweep")});
    // Only the items are replaced; title and hint stay as they are.
    ui.RadioGroup3->setItems({res::rstag, res::rsmonat, res::rsjahr, res::rsalles});
    // The four groups from here on pass no items and keep their existing choices, so an index set
    // on them later refers to those.
    radioGroup(ui.RadioGroup4, res::capspyl, QString());
    radioGroup(ui.RadioGroup5, res::capspyr, QString());
    radioGroup(ui.RadioGroup6, res::capwrdata, res::hntwrdata);
    radioGroup(ui.RadioGroup7, res::cap60prz, res::hnt60prz);
}

} // namespace

void ApplyWindowTexts(Ui::TForm1 &ui, QAction *correctionItem)
{
    applyButtonTexts(ui, correctionItem);
    applyEditTexts(ui);
    applyPageTexts(ui);
    applySummaryTexts(ui);
    applyLabelTexts(ui);
    applyCheckBoxTexts(ui);
    applyColourButtonTexts(ui);
    applyRadioGroupTexts(ui);
    // Needed here as well, because the helpers above leave the money captions and the tariff label
    // without their text.
    ApplyMoneyLabels(ui);
}

// Uses whatever the currency edit holds at the moment of the call, so it has to be called again
// after that text changes. WindowSetup does so once the stored values are back in the controls.
void ApplyMoneyLabels(Ui::TForm1 &ui)
{
    const QString currency = ui.edEuro->text();
    // Works on a copy, so the placeholder is still there for the next currency.
    const QString money = QString(res::capeuro).replace(QStringLiteral("%s"), currency);
    for (const Summary &s : summaries(ui))
        s.moneyCaption->setText(money);
    // With "EUR" in the edit the label ends in " [EUR/kWh]"; with an empty edit it ends in "
    // [/kWh]".
    ui.edVergLabel->setText(res::rseegv + QStringLiteral(" [") + currency + QStringLiteral("/kWh]"));
}
