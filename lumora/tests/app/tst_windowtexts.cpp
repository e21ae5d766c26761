/*
 * Holds the main window to its visible texts and small interactions: captions, tooltips, tab and
 * group titles, radio items, button pictures, link labels, the about box, and what dropping a file
 * or folder on a control does. Controls are reached by object name from tables or through the
 * fixture's ui(). The German strings are compared word for word, so changing a text in the form
 * means changing it here too. Actions that would leave the program are caught by replacing the
 * showAbout and openUrl callbacks of smallCommands. Each test builds its own WindowFixture and
 * relies on no other.
 */
#include "windowfixture.h"

#include "deployment.h"
#include "radiogroup.h"
#include "settingskeys.h"
#include "smallcommands.h"
#include "textfile.h"

#include <QDropEvent>
#include <QEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTabBar>
#include <QtTest>

using lumora::test::WindowFixture;

namespace {

// The caption a control shows: a button's or label's text, a group box's
// title, or for a labelled edit the text of its label.
QString captionOf(TForm1 &form, QWidget *w)
{
    // Check boxes and tool buttons are QAbstractButtons too, so one cast covers them. An edit
    // matches none of the first three casts and falls through to the lookup by name.
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    // The label of an edit is a widget of its own, named after it: edFilter has edFilterLabel. The
    // search starts at the form, so it does not matter where the label sits.
    if (auto *l = form.findChild<QLabel *>(w->objectName() + QStringLiteral("Label")))
        return l->text();
    // Equals no caption in the table, so a row that expects one fails with a readable value.
    return QStringLiteral("<no caption>");
}

// Both events go to the form, not to the control under the point: the form has to find the control
// from the position, which is in form coordinates. sendEvent() delivers at once, so the events and
// the mime data they point to can live on the stack.
void sendDrop(TForm1 &form, const QPoint &at, const QString &name)
{
    // As a drag arrives: it enters the window first, then drops.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(name)});
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &enter);
    // A failure here is recorded but returns from this helper only; the calling test goes on to
    // its comparisons.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &drop);
}

// A point of the form where the innermost control is w itself.
QPoint pointOn(TForm1 &form, QWidget *w)
{
    // Tries every second pixel, row by row, and maps each to the form, where childAt() gives the
    // innermost visible child. For a group box this passes over the spots covered by its contents.
    for (int y = 1; y < w->height(); y += 2)
        for (int x = 1; x < w->width(); x += 2) {
            const QPoint p = w->mapTo(&form, QPoint(x, y));
            if (form.childAt(p) == w)
                return p;
        }
    // Nothing found, for instance because the control is on a page that is not in front. The
    // caller has to check for a negative x.
    return {-1, -1};
}

// Sends the events by hand, so the real mouse pointer plays no part and the label has already
// reacted when the call returns.
void hover(QLabel *label, bool enter)
{
    if (enter) {
        QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(label, &event);
    } else {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(label, &event);
    }
}

} // namespace

class TestWindowTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captionsAndHints();
    void pagesGroupBoxesAndItems();
    void summaryAndMoneyLabels();
    void pageSwitchFromCodeIsNotRemembered();
    // Qt Test pairs this with drops() by the _data suffix and runs drops() once for each row.
    void drops_data();
    void drops();
    void aboutBox();
    void linkLabels();
    void pictures();
};

// Walks one table of controls by object name. A renamed or removed control fails at the lookup
// with its name, a changed text at the comparison.
void TestWindowTexts::captionsAndHints()
{
    WindowFixture f;
    f.show();
    struct Row {
        const char *name;
        const char *caption; // nullptr: the control has none to check
        // Here nullptr only skips the check; it does not claim that the control has no tooltip.
        const char *hint;
    };
    // The ampersands belong to the texts: they mark the shortcut letter, and text() returns them.
    // The correction field has two rows: edKorrFak reaches the caption by way of the edit's name,
    // edKorrFakLabel is the label itself and carries the tooltip.
    const Row rows[] = {
        // Buttons.
        {"btnEinlesen", "&Daten einlesen", "Alle Daten aus Datawarehouse erneut einlesen und auswerten"},
        {"btnClose", "&Beenden", "Programm beenden"},
        {"btnSave", "Stand &Speichern", "Aktuelle Auswertung als Rohdaten speichern (zum Beispiel zu Demozwecken)"},
        {"btnLoad", "Stand &Laden", "Letzten gespeicherten Stand zur Demo laden (Offlinebetrieb)"},
        {"btnTag", "&Tag wiederherstellen",
         "Restoredatei für Datawarehouse anlegen: \nGehe zur Tagesauswertung und wähle fehlenden Tag"},
        {"btnAbout", "&Info", "Anzeige About-Box"},
        {"btnSimu", "Simulatio&n Abregelung",
         "Was-wäre-wenn-Analyse für Leistungsbegrenzung am Wechselrichter mit realen Daten der Anlage"},
        {"btnSaveProt", "Speichern", "FTP Verbindungsprotokoll Speichern"},
        {"btnArch", "Daten &archivieren", "Tagesdaten archivieren, um Programmablauf zu beschleunigen."},
        {"btnStarten", "S&tarten", "Spezielle Analyse ausgewählter Daten starten"},
        {"btnColorsReset", "Farben zurücksetzen", "Stellt alle Farben auf default zurück."},
        {"btnColorsLoad", "Farbschema laden", nullptr},
        {"btnColorsSave", "Farbschema speichern", nullptr},
        {"btnTestFTP", "Test D&W-FTP",
         "Verbindungstest zum Datawarehouse. Das Verzeichnis auf dem FTP-Server sollte in der Statusleiste "
         "angezeigt werden. "},
        {"btnTestHTML", "Test &HP-FTP",
         "Verbindungstest zur Homepage. Das Verzeichnis auf dem FTP-Server sollte in der Statusleiste angezeigt "
         "werden. "},
        {"btnBackup", "Back&up", "Backup-Datei im Datawarehouse Verzeichnis anlegen"},
        {"SpeedButton1", nullptr, "1 Tag zurück"},
        {"SpeedButton2", nullptr, "1 Tag vorwärts"},
        {"SpeedButton3", nullptr, "1 Monat vorwärts"},
        {"SpeedButton4", nullptr, "1 Monat zurück"},
        {"SpeedButton5", nullptr, "1 Jahr vorwärts"},
        {"SpeedButton6", nullptr, "1 Jahr zurück"},
        {"Shape4", nullptr, "FTP-Status: Download - grün, Upload - blau, Test - schwarz, Error - rot"},
        // Labelled edits: the label's caption, the edit's hint.
        {"edFilter", "Dateifilter", "Eingabe Filter für Dateinamen der Dateien im Datawarehouse mit Wildcard"},
        {"edPeak", "Peakleistung [W]", "Peakleistung aus Projektunterlagen der PV-Anlage in Watt"},
        {"edSpezJE", "Spezifischer Jahresertrag [kWh/kWp]",
         "Spezifischer Jahresertrag aus Projektunterlagen der PV-Anlage"},
        {"edVerg", "Einspeisevergütung [€/kWh]",
         "Einspeisevergütung vom Energieversorger pro kWh. 2011 in Deutschland gemäß EEG zum Beispiel 0,2874."},
        {"edEuro", "Währungszeichen", nullptr},
        {"edMinPower", "Leistungsschwelle [W]",
         "Ab dieser Leistung wird der Beginn und Ende der Energieerzeugung gemessen (in Watt; Werte von 1 bis "
         "1000; default 100)."},
        {"edKorrFak", "Ertragskorrektur", nullptr},
        {"edKorrFakLabel", "Ertragskorrektur",
         "Korrekturwert in +/- % Abweichung Wechselrichteraufzeichnung zu Zähler."},
        {"edServerName", "Host / Servername",
         "Hostname oder IP-Adresse des Datawarehouse, wie beim Wechselrichter eingestellt"},
        {"edHTMLserver", "Host / Servername", "Hostname oder IP-Adresse der Homepage"},
        {"edUser", "Benutzername", "Benutzername für Datawarehouse"},
        {"edHTMLuser", "Benutzername", "Benutzername für Homepage"},
        {"edPasw", "Passwort", "Passwort für Datawarehouse"},
        {"edHTMLpasw", "Passwort", "Passwort für Homepage"},
        {"edFolder", "Verzeichnis auf dem FTP-Server",
         "Eventuell zusätzliches Verzeichnis, kann aber auch leer bleiben"},
        {"edHTMLfolder", "Verzeichnis auf dem FTP-Server",
         "Eventuell anderes Verzeichnis, kann aber auch leer bleiben"},
        {"edHTMLfile", "Dateiname HTML-Datei",
         "Dateiname der HTML-Protokolldatei, die aktualisiert werden soll. Siehe Basisdaten."},
        {"LabeledEdit17", "String 1", nullptr},
        {"LabeledEdit18", "String 2", nullptr},
        {"LabeledEdit19", "String 3", nullptr},
        // Other labels.
        {"Label1", "Lokales Datenverzeichnis (Kopie Datawarehouse)", nullptr},
        {"Label25", "Speicherort und Dateiname  HTML-Datei", nullptr},
        {"Label26", "Zeilennummer in HTML Datei", nullptr},
        {"Label27", "genauer", nullptr},
        {"Label28", "schneller", nullptr},
        {"Label29", "Histogrammerzeugung", "Stellt den Grad der Datenreduktion für schnellere Bearbeitung ein."},
        {"Label39", "Strings: ", nullptr},
        {"Label40", "Aufteilung Sollertrag auf Monate", nullptr},
        {"Label41", "Soll:", nullptr},
        {"Label42", "kWh", nullptr},
        {"Label43", "Archivierung", "Anzahl Tage bis zum Archivieren der Tagesdaten."},
        {"Label44", "Glättung",
         "Glättungsfaktor der Gesamtleistungskurve (arithmetisches Mittel für Anzahl Meßpunkte)."},
        {"Label45", "ohne", nullptr},
        {"Label46", "maximal", nullptr},
        {"Label47", "Selektion", nullptr},
        {"Label48", "%", nullptr},
        {"Label49", "Peakleistung per String [W]", nullptr},
        {"Label50", "FTP Timeout", "FTP Read/Listen Timeout in Sekunden (1-30)"},
        {"Label51", "Benutzerhandbuch", "Beschreibung der Funktionen und Anzeigen."},
        {"Label52", "Homepage", nullptr},
        {"Label53", "Download update", nullptr},
        {"Label54", "Automatisch laden [min]", nullptr},
        // Check boxes.
        {"cbActFTP", "FTP aktiviert",
         "Wenn FTP aktiviert ist, wird versucht, fehlende Dateien vom FTP-Server nachzuladen."},
        {"cbActFTPhtml", "FTP aktiviert",
         "Wenn FTP aktiviert ist, wird versucht, die HTML-Datei auf den FTP-Server zu kopieren."},
        {"cbSameAccount", "Gleiche Zugangsdaten wie oben verwenden", nullptr},
        {"cbPassShow", "Zeige Passwort", nullptr},
        {"cbPassShowHTML", "Zeige Passwort", nullptr},
        {"CheckBox7", "Normiert", "Zeigt Werte in kWh/kWp statt absolut."},
        {"CheckBox10", "Normiert", "Zeigt Werte in kWh/kWp statt absolut."},
        {"CheckBox12", "Keine Dateilisten", "Unterdrückt das Auflisten der Dateinamen im FTP-Protokoll."},
        {"CheckBox13", "Keine Datenreduktion", "Schaltet Datenreduktion aus. Nicht empfohlen für Danfoss/IBC."},
        {"cbxSommerzeit", "Keine SZ", "Keine Sommerzeit zum besseren Vergleichen."},
        {"CheckBox8", "Stringkurven", "Kurve für Einzelstrings bei Ertrag und Leistung anzeigen"},
        {"cbPassivFTP", "Passives FTP", "FTP Modus \"passiv\" einstellen"},
        // Colour buttons: two blanks before the string numbers, one after "Histogramm".
        {"ColorButton1", "Linke Skala", nullptr},
        {"ColorButton2", "Rechte Skala", nullptr},
        {"ColorButton3", " String  1", nullptr},
        {"ColorButton4", " String  2", nullptr},
        {"ColorButton5", " String  3", nullptr},
        {"ColorButton6", "Gesamt", nullptr},
        {"ColorButton7", "Tagessäulen", nullptr},
        {"ColorButton8", "Solllinie", nullptr},
        {"ColorButton9", "Erreicht über Soll", nullptr},
        {"ColorButton10", "Erreicht unter Soll", nullptr},
        {"ColorButton11", "Durchschnitt", nullptr},
        {"ColorButton12", "Voller Monat", nullptr},
        {"ColorButton13", "Unvollständig", nullptr},
        {"ColorButton14", "Sollsäulen", nullptr},
        {"ColorButton15", "Leistung", nullptr},
        {"ColorButton16", "Ertrag", nullptr},
        {"ColorButton17", "Unvollständig", nullptr},
        {"ColorButton18", "Histogramm ", nullptr},
        {"ColorButton19", "Beginn", nullptr},
        {"ColorButton20", "Ende", nullptr},
        // Further hints.
        {"TrackBar1", nullptr, "Stellt den Grad der Datenreduktion für schnellere Bearbeitung ein."},
        {"TrackBar2", nullptr,
         "Glättungsfaktor der Gesamtleistungskurve (arithmetisches Mittel für Anzahl Meßpunkte)."},
        {"edHTMLzeile", nullptr,
         "Zeilennummer ab der in die HTML-Datei geschrieben wird. 0 --> HTML Protokoll deaktiviert."},
        {"speArchPeriod", nullptr, "Anzahl Tage bis zum Archivieren der Tagesdaten."},
        {"spePeriod", nullptr,
         "Daten in eingestellten Minuten automatisch laden. 0 bedeutet: nicht automatisch laden."},
        {"SpinEdit4", nullptr, "FTP Read/Listen Timeout in Sekunden (1-30)"},
        {"StringGrid1", nullptr, "Aufteilung Sollertrag auf Monate im Verhältnis zueinander."},
        {"deLocal", nullptr, "Pfad zum lokalen Datenverzeichnis eingeben (Kopie des Datawarehouse)"},
        {"deServer", nullptr, "In diese Datei wird das HTML-Protokoll eingefügt."},
        {"cbxTagblau", nullptr, "Zweiter Tag zum Vergleich auf der rechten Seite."},
        {"cbAuswerteTag", nullptr, "Tag auswählen"},
        {"cbMonat", nullptr, "Monat auswählen"},
        {"cbJahr", nullptr, "Jahr auswählen"},
    };
    for (const Row &r : rows) {
        // findChild() searches the whole tree below the window, so the page a control sits on does
        // not matter and none has to be opened first.
        QWidget *w = f.window().findChild<QWidget *>(QString::fromLatin1(r.name));
        QVERIFY2(w, r.name);
        // The table's texts hold umlauts and the euro sign and are read as UTF-8; the object names
        // above are plain ASCII, for which fromLatin1() is enough.
        if (r.caption)
            QCOMPARE(captionOf(f.window(), w), QString::fromUtf8(r.caption));
        if (r.hint)
            QCOMPARE(w->toolTip(), QString::fromUtf8(r.hint));
    }
    // The portal's domain is the deployment's.
    QCOMPARE(f.ui().CheckBox1->text(),
             QStringLiteral("Import-Dateien für ") + lumora::deployment::kPortalDomain + QStringLiteral(" anlegen"));
    QCOMPARE(f.ui().CheckBox1->toolTip(), QStringLiteral("Erstellt base_vars.js, days_hist.js und months.js"));
    // The hints of these two links are the addresses themselves. They come from the deployment
    // constants, so other addresses there need no change here.
    QCOMPARE(f.ui().Label52->toolTip(), lumora::deployment::kHomepageUrl);
    QCOMPARE(f.ui().Label53->toolTip(), lumora::deployment::kUpdateUrl);
    QCOMPARE(f.window().MenuItem3->text(), QStringLiteral("Ertragskorrektur"));
    // The caption keeps the trailing blank of its text before the identification.
    QCOMPARE(f.window().windowTitle(), QStringLiteral("Auswertung Wechselrichterdaten "));
}

// Positions matter as much as words, because pages are selected by index: 3 is Statistik, 5 the
// settings and 6 the string plan. A tab moved to another place would send the other tests to the
// wrong page.
void TestWindowTexts::pagesGroupBoxesAndItems()
{
    WindowFixture f;
    f.show();
    const QStringList mainTabs{"Tagesauswertung", "Monatsübersicht",          "Jahresübersicht", "Statistik",
                               "Spielwiese",      "Einstellungen / Optionen", "Stringplan"};
    for (int i = 0; i < mainTabs.size(); ++i)
        QCOMPARE(f.ui().pcMain->tabText(i), mainTabs[i]);
    // Tabs inside the settings page. Index 0, Basisdaten, holds the controls the drop test aims
    // at.
    const QStringList settingsTabs{"Basisdaten", "Programmoptionen", "FTP Zugangsdaten", "Farben einstellen",
                                   "FTP Verbindungsprotokoll"};
    for (int i = 0; i < settingsTabs.size(); ++i)
        QCOMPARE(f.ui().pcSettings->tabText(i), settingsTabs[i]);

    // Radio groups stand in this list too, because they are group boxes with a title. RadioGroup3
    // is not among them; only its items are compared further down.
    const std::pair<QGroupBox *, const char *> boxes[] = {
        {f.ui().GroupBox1, "Daten einlesen oder speichern"},
        {f.ui().GroupBox2, "Daten einlesen oder ausgeben"},
        {f.ui().GroupBox3, "Projektdaten PV-Anlage"},
        {f.ui().GroupBox4, "Programmtuning / Schwellwerte"},
        {f.ui().GroupBox5, "WR-Datawarehouse"},
        {f.ui().GroupBox6, "Webspace/Homepage"},
        {f.ui().GroupBox7, "Tools"},
        {f.ui().GroupBox8, "Zeitachse (X)"},
        {f.ui().GroupBox9, "Y-Achsen"},
        {f.ui().GroupBox10, "Allgemein"},
        {f.ui().GroupBox11, "Tagesauswertung"},
        {f.ui().GroupBox12, "Monatsübersicht"},
        {f.ui().GroupBox13, "Jahresübersicht"},
        {f.ui().GroupBox14, "Statistik"},
        {f.ui().GroupBox15, "Spielwiese"},
        {f.ui().rgAuswertung, "Auswertung"},
        {f.ui().RadioGroup2, "Anzeige"},
        {f.ui().RadioGroup4, "Links"},
        {f.ui().RadioGroup5, "Rechts"},
        {f.ui().RadioGroup6, "Wechselrichter Datentyp"},
        {f.ui().RadioGroup7, "Leistungsgrenze"},
    };
    for (const auto &[box, title] : boxes)
        QCOMPARE(box->title(), QString::fromUtf8(title));

    // The item index is the number of the view on the statistics page, so the order counts: 0 is
    // the peak power, 9 the inverter temperature. The parentheses around the list keep the macro
    // from splitting it at its commas.
    QCOMPARE(f.ui().rgAuswertung->items(),
             (QStringList{"Peakleistung", "Start/Ende", "Ertragsdauer", "Ertrag", "Spez. JE", "Monate",
                          "Ertrag relativ", "Netzspannung", "Netzfrequenz", "WR-Temperatur"}));
    QCOMPARE(f.ui().rgAuswertung->toolTip(), QStringLiteral("Statistik auswählen."));
    QCOMPARE(f.ui().RadioGroup2->items(),
             (QStringList{"Ertrag", "Leistung", "Strings %", "Spannung", "Strom", "Sweep"}));
    QCOMPARE(f.ui().RadioGroup2->toolTip(), QStringLiteral("Ausgabe in Diagramm"));
    QCOMPARE(f.ui().RadioGroup3->items(), (QStringList{"Tag", "Monat", "Jahr", "Alles"}));
    QCOMPARE(f.ui().RadioGroup6->toolTip(), QStringLiteral("Auswahl, von welchem Wechselrichter die Daten kommen."));
    QCOMPARE(f.ui().RadioGroup7->toolTip(),
             QStringLiteral("Leistungsgrenze in Prozent von der maximalen Generatorleistung."));
    // The third item is the one selected when the window opens.
    QCOMPARE(f.ui().RadioGroup7->itemIndex(), 2);
}

// Four summaries share the same captions and tooltips, so one set of expectations runs over four
// sets of labels.
void TestWindowTexts::summaryAndMoneyLabels()
{
    WindowFixture f;
    f.show();
    // The money captions below contain this sign, so its initial value is checked first.
    QCOMPARE(f.ui().edEuro->text(), QStringLiteral("€"));
    // Labels of one summary. The rows below fill the members by position, so two swapped entries
    // would check the wrong label.
    struct Page {
        QLabel *peak, *peakValue, *energy, *energyValue, *money, *moneyValue, *normalised;
    };
    // The label numbers are no guide to the order. The last row counts down from 38 to 32, and
    // Label34, left out of that run, is its normalised label.
    const Page pages[] = {
        {f.ui().Label2, f.ui().Label3, f.ui().Label4, f.ui().Label5, f.ui().Label6, f.ui().Label7, f.ui().Label20},
        {f.ui().Label8, f.ui().Label9, f.ui().Label10, f.ui().Label11, f.ui().Label12, f.ui().Label13, f.ui().Label21},
        {f.ui().Label14, f.ui().Label15, f.ui().Label16, f.ui().Label17, f.ui().Label18, f.ui().Label19,
         f.ui().Label22},
        {f.ui().Label38, f.ui().Label37, f.ui().Label36, f.ui().Label35, f.ui().Label33, f.ui().Label32,
         f.ui().Label34},
    };
    // One string for two checks, since the money caption and its value carry the same hint.
    const QString money =
        QStringLiteral("Geldertrag, wenn alles verkauft wird (Eigenverbrauch wird nicht unterstützt).");
    for (const Page &p : pages) {
        QCOMPARE(p.peak->text(), QStringLiteral("Peakleistung:"));
        QCOMPARE(p.peak->toolTip(), QStringLiteral("Erreichte Leistungsspitze."));
        QCOMPARE(p.peakValue->toolTip(), QStringLiteral("Erreichte Leistungsspitze."));
        QCOMPARE(p.energy->text(), QStringLiteral("Energieertrag:"));
        QCOMPARE(p.energyValue->toolTip(), QStringLiteral("Ertrag absolut."));
        QCOMPARE(p.money->text(), QStringLiteral("Ertrag in €:"));
        QCOMPARE(p.money->toolTip(), money);
        QCOMPARE(p.moneyValue->toolTip(), money);
        QCOMPARE(p.normalised->toolTip(), QStringLiteral("Zeigt Werte in kWh/kWp statt absolut."));
    }
    // Label23 and Label31 share a caption, and Label30 has the same hint as Label23. The hint of
    // Label24 has a wording of its own.
    QCOMPARE(f.ui().Label23->text(), QStringLiteral("Spez. Jahresertrag:"));
    QCOMPARE(f.ui().Label23->toolTip(), QStringLiteral("Spezifischer Jahresertrag ggf. Hochrechnung."));
    QCOMPARE(f.ui().Label24->toolTip(), QStringLiteral("Spezifischer Jahresertrag hochgerechnet."));
    QCOMPARE(f.ui().Label31->text(), QStringLiteral("Spez. Jahresertrag:"));
    QCOMPARE(f.ui().Label30->toolTip(), QStringLiteral("Spezifischer Jahresertrag ggf. Hochrechnung."));
    QCOMPARE(f.ui().edVergLabel->text(), QStringLiteral("Einspeisevergütung [€/kWh]"));
}

// Only a click on a tab counts as the user's choice. Page changes made by code must leave both
// lastMainPage() and the stored LastTabSheet alone, or a jump by the program would replace that
// choice.
void TestWindowTexts::pageSwitchFromCodeIsNotRemembered()
{
    WindowFixture f;
    f.presetDataDirectory();
    f.show();
    // The click goes to the middle of tab 3 on the tab bar, as a user's would. The calls of
    // setCurrentIndex() further down are the opposite case and must leave the 3 in place.
    QTabBar *tabs = f.ui().pcMain->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    QCOMPARE(f.window().pageNavigator->lastMainPage(), 3);
    f.ui().pcMain->setCurrentIndex(0);
    f.ui().pcMain->setCurrentIndex(5);
    QCOMPARE(f.window().pageNavigator->lastMainPage(), 3);
    QCOMPARE(f.window().XMLPropStorage1.value(lumora::key::LastTabSheet), QStringLiteral("3"));

    // The first two panels show the stored inverter on every page change.
    f.window().XMLPropStorage1.setValue(lumora::key::InverterName, QStringLiteral("TLX"));
    f.window().XMLPropStorage1.setValue(lumora::key::InverterID, QStringLiteral("139F0123"));
    // The change from page 5 to page 1 is what fills the panels. Setting the index already shown
    // would emit no signal, so the target has to be another page.
    f.ui().pcMain->setCurrentIndex(1);
    QCOMPARE(f.window().statusText(0), QStringLiteral("TLX"));
    QCOMPARE(f.window().statusText(1), QStringLiteral("139F0123"));
}

// Each row names the target control, what is dropped on it, and the texts of the four fields
// afterwards, in the order of the columns.
void TestWindowTexts::drops_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("dropped"); // "file", "dir" or "missing"
    QTest::addColumn<QString>("deLocal"); // expected; "<data>" is the fixture's data directory
    QTest::addColumn<QString>("deServer");
    QTest::addColumn<QString>("edFilter");
    QTest::addColumn<QString>("edUser");

    // Stands for the text that drops() puts into a field beforehand, so each row also says which
    // fields must not change.
    const QString keep = QStringLiteral("<keep>");
    // The file plant-240601235500 gives the filter plant-*, and the part before the dash also
    // becomes the user name. The literals may be streamed into QString columns because Qt Test
    // converts them.
    QTest::newRow("day file on the filter") << "edFilter"
                                            << "file" << keep << keep << "plant-*"
                                            << "plant";
    QTest::newRow("folder on the filter") << "edFilter"
                                          << "dir" << keep << keep << keep << keep;
    // The folder of the dropped file is taken, with its trailing slash. In the next row the folder
    // itself is dropped and taken without one.
    QTest::newRow("file on the data group box") << "GroupBox2"
                                                << "file"
                                                << "<data>/" << keep << keep << keep;
    QTest::newRow("folder on the data edit") << "deLocal"
                                             << "dir"
                                             << "<data>" << keep << keep << keep;
    // The button of the edit is a control of its own under the pointer, yet a file dropped on it
    // has to give the same result as on the group box.
    QTest::newRow("file on the data edit's button") << "deLocalButton"
                                                    << "file"
                                                    << "<data>/" << keep << keep << keep;
    // Here the whole path of the file counts, not its folder. A folder cannot serve as the HTML
    // file, so the next row expects no change.
    QTest::newRow("file on the HTML-file edit") << "deServer"
                                                << "file" << keep << "<file>" << keep << keep;
    QTest::newRow("folder on the HTML-file edit") << "deServer"
                                                  << "dir" << keep << keep << keep << keep;
    // The window accepts the drag here too, as sendDrop() verifies, but a label has no field to
    // fill, so all four stay as they were.
    QTest::newRow("file on a label") << "Label1"
                                     << "file" << keep << keep << keep << keep;
}

// Gives the four fields known old texts, drops on the target and compares all four, so a drop that
// also changes a neighbouring field is noticed. QFETCH finds the columns by name, so these names
// have to match those in drops_data().
void TestWindowTexts::drops()
{
    QFETCH(QString, target);
    QFETCH(QString, dropped);
    QFETCH(QString, deLocal);
    QFETCH(QString, deServer);
    QFETCH(QString, edFilter);
    QFETCH(QString, edUser);

    WindowFixture f;
    f.show();
    // A directory other than dataDir(), so that <data> and <keep> can never stand for the same
    // text.
    QTemporaryDir other;
    const QString file = QDir(f.dataDir()).filePath(QStringLiteral("plant-240601235500"));
    // Written to disk, so that the dropped path is an existing file, just as the dir rows drop an
    // existing folder.
    suite::writeTextLines(file, {"x"});
    f.ui().deLocal->setText(other.path());
    f.ui().deServer->setText(QStringLiteral("/srv/page.html"));
    f.ui().edFilter->setText(QStringLiteral("old-*"));
    f.ui().edUser->setText(QStringLiteral("old"));
    // The target has to be visible, since pointOn() depends on childAt(). All targets of the table
    // are on the first settings tab.
    f.ui().pcMain->setCurrentIndex(5);
    f.ui().pcSettings->setCurrentIndex(0);
    f.ui().pcSettings->currentWidget()->setFocus();
    // Lets pending layout work finish, so that pointOn() measures the final geometry.
    QCoreApplication::processEvents();

    // Turns a table cell into the text to expect: with a data directory /d, <data>/ becomes /d/.
    // The copy v is needed because replace() changes the string in place.
    auto expected = [&](const QString &value, const QString &before) {
        if (value == QStringLiteral("<keep>"))
            return before;
        QString v = value;
        return v.replace(QStringLiteral("<data>"), f.dataDir()).replace(QStringLiteral("<file>"), file);
    };
    const QString wantLocal = expected(deLocal, other.path());
    const QString wantServer = expected(deServer, QStringLiteral("/srv/page.html"));
    const QString wantFilter = expected(edFilter, QStringLiteral("old-*"));
    const QString wantUser = expected(edUser, QStringLiteral("old"));

    QWidget *w = f.window().findChild<QWidget *>(target);
    QVERIFY(w);
    // No edit takes the dropped name as its own text.
    QVERIFY(!f.ui().edFilter->acceptDrops());
    QVERIFY(!f.ui().deLocal->acceptDrops());
    const QPoint at = pointOn(f.window(), w);
    // Without this check the drop would go to (-1, -1), outside the form, and the rows that expect
    // no change would pass for the wrong reason.
    QVERIFY2(at.x() >= 0, "no free point on the control");
    sendDrop(f.window(), at, dropped == QStringLiteral("dir") ? f.dataDir() : file);

    QCOMPARE(f.ui().deLocal->text(), wantLocal);
    QCOMPARE(f.ui().deServer->text(), wantServer);
    QCOMPARE(f.ui().edFilter->text(), wantFilter);
    QCOMPARE(f.ui().edUser->text(), wantUser);
}

// Goes through the about box twice with both callbacks replaced: first closed with OK, then left
// with Help, which has to open the manual.
void TestWindowTexts::aboutBox()
{
    WindowFixture f;
    f.show();
    f.ui().deLocal->setText(f.dataDir());
    // The values set here come back in the text of the box: 8400 as 8400W, and 0.2874 followed by
    // the currency sign.
    f.window().XMLPropStorage1.setValue(lumora::key::InverterID, QStringLiteral("139F0123"));
    f.window().XMLPropStorage1.setValue(lumora::key::InverterName, QStringLiteral("TLX"));
    f.ui().edPeak->setText(QStringLiteral("8400"));
    f.ui().edVerg->setText(QStringLiteral("0.2874"));
    f.ui().edEuro->setText(QStringLiteral("€"));
    // Disabled by hand, so the check after the click succeeds only if the command has enabled the
    // button again.
    f.ui().btnEinlesen->setEnabled(false);

    QStringList shown;
    QList<QUrl> opened;
    bool askHelp = false;
    // Records the text instead of showing a dialog that would wait for input. A return value of
    // true means left with Help; askHelp is captured by reference, so changing it later changes
    // the answer.
    f.window().smallCommands->showAbout = [&](const QString &text) {
        shown << text;
        return askHelp;
    };
    // Records the address and reports success, so no browser starts during the test.
    f.window().smallCommands->openUrl = [&](const QUrl &url) {
        opened << url;
        return true;
    };

    f.ui().btnAbout->click();
    QCOMPARE(shown.size(), 1);
    const QStringList authors = lumora::deployment::kAuthorLines;
    // Compared line by line, blank lines included. The author lines come from the deployment, so
    // their number may vary.
    const QStringList expected = QStringList{"Lumora  V4.6  04/2024", ""} + authors
                                 + QStringList{"", "Wechselrichter ID: 139F0123", "Wechselrichter Name: TLX",
                                               "Peakleistung: 8400W", "Einspeisevergütung/kWh: 0.2874€"};
    QCOMPARE(shown.first().split(QLatin1Char('\n')), expected);
    // The read button follows the data directory, which exists.
    QVERIFY(f.ui().btnEinlesen->isEnabled());
    // Closed with OK: nothing opens.
    QVERIFY(opened.isEmpty());

    // A click on the top group box itself, left with Help: the manual opens.
    askHelp = true;
    QGroupBox *box = f.ui().GroupBox1;
    QPoint free(-1, -1);
    // Looks from the right edge leftwards at half height for a spot that no child covers: with a
    // width of 400 it tries 398, 396 and so on. On a child, the click would go to that control and
    // not to the box.
    for (int x = box->width() - 2; x > 0 && free.x() < 0; x -= 2)
        if (!box->childAt(QPoint(x, box->height() / 2)))
            free = QPoint(x, box->height() / 2);
    QVERIFY(free.x() > 0);
    QTest::mouseClick(box, Qt::LeftButton, {}, free);
    QCOMPARE(shown.size(), 2);
    QCOMPARE(opened, QList<QUrl>{SmallCommands::manualUrl()});
    // The manual is the HTML page made from the README, beside the program,
    // unless the deployment names one (a browser shows the README itself as
    // plain text).
    if (lumora::deployment::kManualUrl.isEmpty()) {
        const QDir programDir(QCoreApplication::applicationDirPath());
        QCOMPARE(SmallCommands::manualUrl(), QUrl::fromLocalFile(programDir.filePath(QStringLiteral("manual.html"))));
        // Installed, the program finds it in the prefix's documentation folder.
        const QString docDir = QDir::cleanPath(programDir.filePath(lumora::deployment::kInstalledManualDir));
        // True only if the test made the folder itself, so the cleanup below leaves a folder that
        // was already there.
        const bool madeDocDir = !QFileInfo::exists(docDir) && QDir().mkpath(docDir);
        const QString installed = QDir(docDir).filePath(QStringLiteral("manual.html"));
        // An empty file is enough, since only its address is asked for. The temporary QFile closes
        // it at the end of the statement.
        QVERIFY(QFile(installed).open(QIODevice::WriteOnly));
        // Taken before the cleanup and compared after it, so a failed comparison leaves no file
        // behind.
        const QUrl found = SmallCommands::manualUrl();
        QFile::remove(installed);
        if (madeDocDir)
            QDir(docDir).removeRecursively();
        QCOMPARE(found, QUrl::fromLocalFile(installed));
    }
}

// Follows the link labels from their normal look through hovering to a click. The replaced openUrl
// returns browserStarts, so the test decides whether opening succeeds.
void TestWindowTexts::linkLabels()
{
    WindowFixture f;
    f.show();
    QList<QUrl> opened;
    bool browserStarts = false;
    f.window().smallCommands->openUrl = [&](const QUrl &url) {
        opened << url;
        return browserStarts;
    };
    // Navy is the colour of a link not yet opened, purple of one whose address was opened with
    // success.
    const QColor navy(0x00, 0x00, 0x80);
    const QColor purple(0x80, 0x00, 0x80);
    for (QLabel *label : {f.ui().Label51, f.ui().Label52, f.ui().Label53}) {
        QVERIFY(label->font().underline());
        QCOMPARE(label->palette().color(QPalette::WindowText), navy);
        // The second round shows that leaving brought the label back to a state from which
        // entering works again.
        for (int i = 0; i < 2; ++i) {
            hover(label, true);
            QVERIFY(label->font().bold());
            QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
            hover(label, false);
        }
        QVERIFY(label->font().underline());
        QVERIFY(!label->font().bold());
    }

    // A browser that does not start leaves the label as it was.
    QTest::mouseClick(f.ui().Label52, Qt::LeftButton);
    // The failed attempt is recorded all the same, which is why the homepage stands first in the
    // list below and appears there twice.
    QCOMPARE(f.ui().Label52->palette().color(QPalette::WindowText), navy);
    browserStarts = true;
    // Label51 and Label53 go through their handlers directly, Label52 through a real click; the
    // colour has to change either way.
    f.window().Label51Click();
    QTest::mouseClick(f.ui().Label52, Qt::LeftButton);
    f.window().Label53Click();
    QCOMPARE(opened, (QList<QUrl>{QUrl(lumora::deployment::kHomepageUrl), SmallCommands::manualUrl(),
                                  QUrl(lumora::deployment::kHomepageUrl), QUrl(lumora::deployment::kUpdateUrl)}));
    for (QLabel *label : {f.ui().Label51, f.ui().Label52, f.ui().Label53})
        QCOMPARE(label->palette().color(QPalette::WindowText), purple);
}

// Checks that the buttons and the string plan have their pictures, then saves screenshots of the
// day page, two settings tabs and the string plan.
void TestWindowTexts::pictures()
{
    WindowFixture f;
    f.show();
    // Object name and edge length of the square icon in pixels: 24 for the colour scheme buttons,
    // 20 for the SpeedButtons and 16 for the rest.
    const std::pair<const char *, int> buttons[] = {
        {"btnEinlesen", 16},    {"btnClose", 16},      {"btnSave", 16},       {"btnLoad", 16},
        {"SpeedButton1", 20},   {"SpeedButton2", 20},  {"SpeedButton3", 20},  {"SpeedButton4", 20},
        {"SpeedButton5", 20},   {"SpeedButton6", 20},  {"btnStarten", 16},    {"btnBackup", 16},
        {"btnTag", 16},         {"btnAbout", 16},      {"btnSimu", 16},       {"btnArch", 16},
        {"btnColorsReset", 24}, {"btnColorsLoad", 24}, {"btnColorsSave", 24}, {"btnSaveProt", 16},
    };
    for (const auto &[name, size] : buttons) {
        auto *b = f.window().findChild<QAbstractButton *>(QString::fromLatin1(name));
        // The pointer is tested first, so a missing button fails with its name instead of being
        // dereferenced.
        QVERIFY2(b && !b->icon().isNull(), name);
        QCOMPARE(b->iconSize(), QSize(size, size));
    }
    const QPixmap plan = f.ui().imgStrings->pixmap();
    QCOMPARE(plan.size(), QSize(655, 396));
    // Orange roof at the edge.
    const QColor corner = plan.toImage().pixelColor(2, 2);
    // Ranges leave room for small differences in shade, while a blank picture fails: black has too
    // little red, white too much green.
    QVERIFY(corner.red() > 200 && corner.green() > 100 && corner.green() < 200 && corner.blue() < 100);

    f.ui().pcMain->setCurrentIndex(0);
    f.saveScreenshot(QStringLiteral("texts_day_page"));
    f.ui().pcMain->setCurrentIndex(5);
    f.ui().pcSettings->setCurrentIndex(0);
    f.saveScreenshot(QStringLiteral("texts_settings_basics"));
    f.ui().pcSettings->setCurrentIndex(1);
    f.saveScreenshot(QStringLiteral("texts_settings_options"));
    f.ui().pcMain->setCurrentIndex(6);
    f.saveScreenshot(QStringLiteral("texts_string_plan"));
}

// The macro supplies main() with the application object and runs the test slots. The class is
// declared in a source file, so its moc output has to be included below.
QTEST_MAIN(TestWindowTexts)
#include "tst_windowtexts.moc"
