/*
 * Holds the German wording of labels, hints, messages and report titles as QString objects that
 * live once in the whole program, however many units include the header, because they are inline.
 * Callers use a text whole or build a longer one around it: DrawVoltageHistogram hands rsuac to
 * sampleHistogram, which puts rshisto in front for the title and adds a unit for the axis. Blanks
 * at either end, ampersands and %s marks are therefore part of what callers rely on, not
 * decoration.
 */
#pragma once

#include <QString>

// Lumora's resource texts, one constant per identifier, in alphabetical order
// of identifier.
namespace lumora::res {

// QStringLiteral stores the text as UTF-16 in the binary, so setting up the constant and copying
// it need no heap memory. Umlauts come out right only if the compiler reads this file as UTF-8.
// The objects are const, so a caller that wants to append has to work on a copy.
inline const QString cap60prz = QStringLiteral("Leistungsgrenze");
// In Qt menu and button texts an ampersand marks the next letter as the keyboard shortcut and is
// not drawn itself: here Alt+N. A literal ampersand in such a text has to be written twice. Where
// the text goes to a place without shortcuts, such as a painted title, the mark would show up.
inline const QString cap70proz = QStringLiteral("Simulatio&n Abregelung");
inline const QString capaccount = QStringLiteral("Benutzername");
inline const QString capanzeige = QStringLiteral("Anzeige");
inline const QString caparchiv = QStringLiteral("Daten &archivieren");
inline const QString capauswtg = QStringLiteral("Auswertung");
inline const QString capbb13 = QStringLiteral("Farbschema laden");
inline const QString capbb14 = QStringLiteral("Farbschema speichern");
inline const QString capbeenden = QStringLiteral("&Beenden");
// Digits sort as characters, not as numbers: 1, 10 to 14, 19, then 2, 20, 7. A new capcb3 would
// thus go after capcb20 and before capcb7.
inline const QString capcb1 = QStringLiteral("Linke Skala");
inline const QString capcb10 = QStringLiteral("Erreicht unter Soll");
inline const QString capcb11 = QStringLiteral("Durchschnitt");
inline const QString capcb12 = QStringLiteral("Voller Monat");
inline const QString capcb13 = QStringLiteral("Unvollständig");
inline const QString capcb14 = QStringLiteral("Sollsäulen");
inline const QString capcb19 = QStringLiteral("Beginn");
inline const QString capcb2 = QStringLiteral("Rechte Skala");
inline const QString capcb20 = QStringLiteral("Ende");
inline const QString capcb7 = QStringLiteral("Tagessäulen");
inline const QString capcb8 = QStringLiteral("Solllinie");
inline const QString capcb9 = QStringLiteral("Erreicht über Soll");
inline const QString capcolor = QStringLiteral("Farben einstellen");
inline const QString capcurrency = QStringLiteral("Währungszeichen");
inline const QString capdata = QStringLiteral("Daten einlesen oder ausgeben");
inline const QString capdatles = QStringLiteral("&Daten einlesen");
inline const QString capdayarch = QStringLiteral("Archivierung");
inline const QString capdistri = QStringLiteral("Aufteilung Sollertrag auf Monate");
// Same wording as caple16 but a separate object, so a change to one does not reach the other;
// change both if they are to stay alike.
inline const QString capecorr = QStringLiteral("Ertragskorrektur");
inline const QString capenergy = QStringLiteral("Energieertrag:");
// The %s is a gap to be filled before display. QString::arg() does not fill it, since that looks
// for %1 to %99, so the code that fills the gap and this text must agree on the mark. The colon
// stays after the inserted word.
inline const QString capeuro = QStringLiteral("Ertrag in %s:");
inline const QString capexact = QStringLiteral("genauer");
inline const QString capextausw = QStringLiteral("Import-Dateien für %s anlegen");
inline const QString capfaster = QStringLiteral("schneller");
inline const QString capfilter = QStringLiteral("Dateifilter");
inline const QString capflist = QStringLiteral("Keine Dateilisten");
// The blank at the end is deliberate text: whatever is appended follows directly, without a
// separator of its own. Trimming it would run the two words together.
inline const QString capform = QStringLiteral("Auswertung Wechselrichterdaten ");
inline const QString capftpakt = QStringLiteral("FTP aktiviert");
inline const QString capftpcop = QStringLiteral("Gleiche Zugangsdaten wie oben verwenden");
inline const QString capftphost = QStringLiteral("Host / Servername");
inline const QString capftppasv = QStringLiteral("Passives FTP");
inline const QString capftpprot = QStringLiteral("FTP Verbindungsprotokoll");
inline const QString capftprto = QStringLiteral("FTP Timeout");
inline const QString capftpsv = QStringLiteral("Speichern");
inline const QString capftpverz = QStringLiteral("Verzeichnis auf dem FTP-Server");
inline const QString capftpwr = QStringLiteral("WR-Datawarehouse");
inline const QString caphead = QStringLiteral("Daten einlesen oder speichern");
inline const QString caphtmldat = QStringLiteral("Dateiname HTML-Datei");
inline const QString caphtmlfile = QStringLiteral("Speicherort und Dateiname  HTML-Datei");
inline const QString capinfo = QStringLiteral("&Info");
inline const QString caplabel49 = QStringLiteral("Peakleistung per String [W]");
inline const QString caple16 = QStringLiteral("Ertragskorrektur");
inline const QString caplineno = QStringLiteral("Zeilennummer in HTML Datei");
inline const QString caplocdir = QStringLiteral("Lokales Datenverzeichnis (Kopie Datawarehouse)");
inline const QString capmanual = QStringLiteral("Benutzerhandbuch");
inline const QString capmax = QStringLiteral("maximal");
inline const QString capnodst = QStringLiteral("Keine SZ");
inline const QString capnoreduc = QStringLiteral("Keine Datenreduktion");
inline const QString capnormiert = QStringLiteral("Normiert");
inline const QString capohne = QStringLiteral("ohne");
inline const QString cappasswd = QStringLiteral("Passwort");
inline const QString capprojdata = QStringLiteral("Projektdaten PV-Anlage");
inline const QString cappwrthrs = QStringLiteral("Leistungsschwelle [W]");
inline const QString capresetcl = QStringLiteral("Farben zurücksetzen");
inline const QString capsheet10 = QStringLiteral("Spielwiese");
inline const QString capshowpw = QStringLiteral("Zeige Passwort");
inline const QString capshowstr = QStringLiteral("Stringkurven");
inline const QString capsmooth = QStringLiteral("Glättung");
// The shortcut is the second letter, T, since the mark stands before it. captagrest marks T as
// well; in Qt two enabled controls of one window with the same letter make the shortcut ambiguous,
// so check the other marks before adding or moving one.
inline const QString capspana = QStringLiteral("S&tarten");
inline const QString capspezje = QStringLiteral("Spez. Jahresertrag:");
inline const QString capspsel = QStringLiteral("Selektion");
inline const QString capspx = QStringLiteral("Zeitachse (X)");
inline const QString capspy = QStringLiteral("Y-Achsen");
inline const QString capspyl = QStringLiteral("Links");
inline const QString capspyr = QStringLiteral("Rechts");
inline const QString capstandld = QStringLiteral("Stand &Laden");
inline const QString capstandsp = QStringLiteral("Stand &Speichern");
inline const QString captagrest = QStringLiteral("&Tag wiederherstellen");
// The mark sits inside the abbreviation: the label reads "Test DW-FTP" with W as its shortcut,
// while captesthp takes H. A search for the displayed wording will not find either line because of
// the ampersand.
inline const QString captestdw = QStringLiteral("Test D&W-FTP");
inline const QString captesthp = QStringLiteral("Test &HP-FTP");
inline const QString captrack = QStringLiteral("Histogrammerzeugung");
inline const QString captuning = QStringLiteral("Programmtuning / Schwellwerte");
inline const QString capupdint = QStringLiteral("Automatisch laden [min]");
inline const QString capwrdata = QStringLiteral("Wechselrichter Datentyp");
// Many hints share the rest of their identifier with a caption, as hnt60prz does with cap60prz and
// hnt70proz with cap70proz, so a reworded caption is quickly checked against its hint. Not all
// have such a partner: hntdback has none.
inline const QString hnt60prz = QStringLiteral("Leistungsgrenze in Prozent von der maximalen Generatorleistung.");
inline const QString hnt70proz =
    QStringLiteral("Was-wäre-wenn-Analyse für Leistungsbegrenzung am Wechselrichter mit realen Daten der Anlage");
inline const QString hntabsprod = QStringLiteral("Ertrag absolut.");
inline const QString hntanzeige = QStringLiteral("Ausgabe in Diagramm");
inline const QString hntarchiv = QStringLiteral("Tagesdaten archivieren, um Programmablauf zu beschleunigen.");
inline const QString hntbeenden = QStringLiteral("Programm beenden");
inline const QString hntdatles = QStringLiteral("Alle Daten aus Datawarehouse erneut einlesen und auswerten");
inline const QString hntdayarch = QStringLiteral("Anzahl Tage bis zum Archivieren der Tagesdaten.");
inline const QString hntdback = QStringLiteral("1 Tag zurück");
inline const QString hntdforw = QStringLiteral("1 Tag vorwärts");
inline const QString hntdiredit =
    QStringLiteral("Pfad zum lokalen Datenverzeichnis eingeben (Kopie des Datawarehouse)");
// The sample amount is written with a decimal comma because the sentence is German; it is plain
// text and no default value is read from it.
inline const QString hnteegv = QStringLiteral(
    "Einspeisevergütung vom Energieversorger pro kWh. 2011 in Deutschland gemäß EEG zum Beispiel 0,2874.");
inline const QString hntertragoe =
    QStringLiteral("Geldertrag, wenn alles verkauft wird (Eigenverbrauch wird nicht unterstützt).");
// The file names are fixed words in the hint and do not follow a renaming elsewhere.
inline const QString hntextausw = QStringLiteral("Erstellt base_vars.js, days_hist.js und months.js");
inline const QString hntfilter =
    QStringLiteral("Eingabe Filter für Dateinamen der Dateien im Datawarehouse mit Wildcard");
inline const QString hntflist = QStringLiteral("Unterdrückt das Auflisten der Dateinamen im FTP-Protokoll.");
inline const QString hntftpaktdw =
    QStringLiteral("Wenn FTP aktiviert ist, wird versucht, fehlende Dateien vom FTP-Server nachzuladen.");
inline const QString hntftpakthp =
    QStringLiteral("Wenn FTP aktiviert ist, wird versucht, die HTML-Datei auf den FTP-Server zu kopieren.");
// The inner quotation marks need their backslashes; without them the literal would end before the
// word and the line would not compile.
inline const QString hntftppasv = QStringLiteral("FTP Modus \"passiv\" einstellen");
// The range 1 to 30 is wording only and enforces nothing. If the accepted range changes, this text
// has to be changed by hand too.
inline const QString hntftprto = QStringLiteral("FTP Read/Listen Timeout in Sekunden (1-30)");
// The four colours are named in words, so this legend does not follow a change of the status
// colours.
inline const QString hntftpstat =
    QStringLiteral("FTP-Status: Download - grün, Upload - blau, Test - schwarz, Error - rot");
inline const QString hnthochrech = QStringLiteral("Spezifischer Jahresertrag ggf. Hochrechnung.");
inline const QString hnthtmlfile = QStringLiteral("In diese Datei wird das HTML-Protokoll eingefügt.");
inline const QString hntinfo = QStringLiteral("Anzeige About-Box");
inline const QString hntjback = QStringLiteral("1 Jahr zurück");
inline const QString hntjforw = QStringLiteral("1 Jahr vorwärts");
// Two neighbouring literals are joined by the compiler with nothing between them. The blank before
// the first closing quote keeps "Energieerzeugung" and "gemessen" apart. The limits 1 to 1000 and
// the default 100 are wording, not values taken from a constant.
inline const QString hntlbledit5 = QStringLiteral("Ab dieser Leistung wird der Beginn und Ende der Energieerzeugung "
                                                  "gemessen (in Watt; Werte von 1 bis 1000; default 100).");
inline const QString hntle16 =
    QStringLiteral("Korrekturwert in +/- % Abweichung Wechselrichteraufzeichnung zu Zähler.");
inline const QString hntmanual = QStringLiteral("Beschreibung der Funktionen und Anzeigen.");
inline const QString hntmback = QStringLiteral("1 Monat zurück");
inline const QString hntmforw = QStringLiteral("1 Monat vorwärts");
inline const QString hntnodst = QStringLiteral("Keine Sommerzeit zum besseren Vergleichen.");
inline const QString hntnoreduc = QStringLiteral("Schaltet Datenreduktion aus. Nicht empfohlen für Danfoss/IBC.");
inline const QString hntnormiert = QStringLiteral("Zeigt Werte in kWh/kWp statt absolut.");
inline const QString hntpeakl = QStringLiteral("Erreichte Leistungsspitze.");
inline const QString hntpeaklei = QStringLiteral("Peakleistung aus Projektunterlagen der PV-Anlage in Watt");
inline const QString hntresetcl = QStringLiteral("Stellt alle Farben auf default zurück.");
inline const QString hntshowstr = QStringLiteral("Kurve für Einzelstrings bei Ertrag und Leistung anzeigen");
inline const QString hntsjeplan = QStringLiteral("Spezifischer Jahresertrag aus Projektunterlagen der PV-Anlage");
inline const QString hntsmooth =
    QStringLiteral("Glättungsfaktor der Gesamtleistungskurve (arithmetisches Mittel für Anzahl Meßpunkte).");
inline const QString hntsnddate = QStringLiteral("Zweiter Tag zum Vergleich auf der rechten Seite.");
inline const QString hntspana = QStringLiteral("Spezielle Analyse ausgewählter Daten starten");
inline const QString hntspezhoch = QStringLiteral("Spezifischer Jahresertrag hochgerechnet.");
inline const QString hntstandld = QStringLiteral("Letzten gespeicherten Stand zur Demo laden (Offlinebetrieb)");
inline const QString hntstandsp =
    QStringLiteral("Aktuelle Auswertung als Rohdaten speichern (zum Beispiel zu Demozwecken)");
inline const QString hntstrg1 = QStringLiteral("Aufteilung Sollertrag auf Monate im Verhältnis zueinander.");
// Again two literals joined into one sentence, so the blank after "FTP-Server" must stay at the
// end of the first. The blank after the final full stop is part of the text as well.
inline const QString hnttestdw = QStringLiteral("Verbindungstest zum Datawarehouse. Das Verzeichnis auf dem FTP-Server "
                                                "sollte in der Statusleiste angezeigt werden. ");
inline const QString hnttesthp = QStringLiteral(
    "Verbindungstest zur Homepage. Das Verzeichnis auf dem FTP-Server sollte in der Statusleiste angezeigt werden. ");
inline const QString hnttrack = QStringLiteral("Stellt den Grad der Datenreduktion für schnellere Bearbeitung ein.");
// Tells the user that 0 is a special value that switches loading off, not an interval of no
// length; the wording must keep matching how the setting is treated.
inline const QString hntupdint =
    QStringLiteral("Daten in eingestellten Minuten automatisch laden. 0 bedeutet: nicht automatisch laden.");
inline const QString hntwrdata = QStringLiteral("Auswahl, von welchem Wechselrichter die Daten kommen.");
inline const QString hntzeinr =
    QStringLiteral("Zeilennummer ab der in die HTML-Datei geschrieben wird. 0 --> HTML Protokoll deaktiviert.");
inline const QString msgaccountmissing = QStringLiteral("Benutzername fehlt!");
inline const QString msgbackupsp = QStringLiteral("Backup gespeichert in: %s");
inline const QString msgdatsp = QStringLiteral("Nicht genügend Daten zum Speichern vorhanden!");
inline const QString msghostmissing = QStringLiteral("Hostname fehlt!");
inline const QString msghtmldl = QStringLiteral("HTML Download nicht erfolgreich!");
inline const QString msgnetzwerk = QStringLiteral("Netzwerk vorhanden?");
// Ends in a blank because the position is appended, not inserted through a %s as in msgbackupsp.
inline const QString msgnocolor = QStringLiteral("Farbschema nicht übernommen, keine Farbe an Stelle ");
inline const QString msgnosave = QStringLiteral("Speichern nicht möglich!");
inline const QString msgpswmissing = QStringLiteral("Passwort fehlt!");
inline const QString rsalles = QStringLiteral("Alles");
inline const QString rsallgemein = QStringLiteral("Allgemein");
// Carries a blank on both sides: DrawDailyYields places it straight between "kWh" and the text of
// the best day, adding none itself.
inline const QString rsam = QStringLiteral(" am ");
inline const QString rsanalyse = QStringLiteral("Analyse");
inline const QString rsavprodm = QStringLiteral("Durchschnittlicher Ertrag pro Monat");
inline const QString rsbasisdat = QStringLiteral("Basisdaten");
inline const QString rscommonth = QStringLiteral("Monate");
inline const QString rsdayarch = QStringLiteral("Tag bereits archiviert!");
inline const QString rsdownldd = QStringLiteral("%s downloaded");
inline const QString rsedauer = QStringLiteral("Ertragsdauer");
inline const QString rseegv = QStringLiteral("Einspeisevergütung");
inline const QString rseinst = QStringLiteral("Einstellungen / Optionen");
// Two forms for the gender of the noun that follows: this one fits "Leistung" or "Peakleistung",
// rserreich2 fits "Ertrag" or "Jahresertrag". rsprojekt1 and rsprojekt2 are split the same way, so
// the choice depends on the noun appended.
inline const QString rserreich1 = QStringLiteral("Erreichte ");
inline const QString rserreich2 = QStringLiteral("Erreichter ");
inline const QString rserrorinv = QStringLiteral("Wechselrichter Fehler");
// DrawDailyYields appends " je Tag" to get the title "Ertrag je Tag"; a blank added here would be
// doubled there.
inline const QString rsertrag = QStringLiteral("Ertrag");
inline const QString rsfchk = QStringLiteral("Nichts gefunden! Prüfe ");
inline const QString rsfor = QStringLiteral(" für ");
inline const QString rsfrequ = QStringLiteral("Netzfrequenz");
inline const QString rsftpac = QStringLiteral("FTP Zugangsdaten");
inline const QString rsftpuploadnm = QStringLiteral("FTP Upload nicht erfolgreich!");
inline const QString rsftpzugein = QStringLiteral("FTP Zugangsdaten eingeben...");
inline const QString rsgesamt = QStringLiteral("Gesamt");
inline const QString rsgeszeit = QStringLiteral("Gesamter Zeitraum in Tagen");
inline const QString rshfkeit = QStringLiteral("Häufigkeit");
// sampleHistogram appends the name of the quantity directly, so the blank is needed: with rsuac
// the title becomes "Histogramm Netzspannung". The same string is also used as the result line.
inline const QString rshisto = QStringLiteral("Histogramm ");
// A complete title, handed to startHistogram as it is; rshisto must not be put in front of it.
inline const QString rshistotag = QStringLiteral("Histogramm Tagesertrag in % zum Soll");
inline const QString rsisowd = QStringLiteral("Isolationswiderstand");
inline const QString rsjahr = QStringLiteral("Jahr");
inline const QString rsjahresaw = QStringLiteral("Jahresübersicht");
inline const QString rskorrdone = QStringLiteral(" korrigiert");
inline const QString rskorrertrag = QStringLiteral("Korrektur Ertrag für ");
inline const QString rslei = QStringLiteral("Leistung");
inline const QString rslimit = QStringLiteral("Begrenzung");
// Ends in a minus sign, so the amount appended has to be without a sign of its own: 5 gives "-5",
// while -5 would give "--5".
inline const QString rsmaxdelta = QStringLiteral("Maximaler Verlust beim Tagesertrag: -");
inline const QString rsmonat = QStringLiteral("Monat");
inline const QString rsmonatsaw = QStringLiteral("Monatsübersicht");
// DrawMonthComparison appends the month's name, which stays empty when the month key has six
// characters or fewer or decodes to 0; the axis title then ends after "für ".
inline const QString rsmonertge = QStringLiteral("Monatserträge für ");
// Serves as title, as axis title with " [kWh]" added, and after "Höchster " in the result line.
// That adjective is fixed in the caller and needs a masculine noun, which also holds for rsspezje
// and rstagertr.
inline const QString rsmonertr = QStringLiteral("Monatesertrag");
inline const QString rsname = QStringLiteral("Name");
// Takes two additions: the day replaces %s, and a further text is appended after the colon and
// blank.
inline const QString rsnorestore = QStringLiteral("Tag %s nicht wiederhergestellt, Tagesdatei vorhanden: ");
inline const QString rsnormiert = QStringLiteral("normiert");
inline const QString rsnotfound = QStringLiteral("%s nicht gefunden!");
inline const QString rsoptionen = QStringLiteral("Programmoptionen");
inline const QString rspeakl = QStringLiteral("Peakleistung");
inline const QString rsprojekt1 = QStringLiteral("Projektierte ");
inline const QString rsprojekt2 = QStringLiteral("Projektierter ");
inline const QString rsreduct = QStringLiteral(" - Leistung begrenzt auf ");
inline const QString rsrelertr = QStringLiteral("Ertrag relativ");
inline const QString rssaveraw = QStringLiteral("Rohdaten gespeichert in: %s");
inline const QString rssoll = QStringLiteral("Soll");
inline const QString rsspezje = QStringLiteral("Spezifischer Jahresertrag");
inline const QString rsspg = QStringLiteral("Spannung");
inline const QString rsspyp = QStringLiteral("Spez. JE");
inline const QString rsstarte = QStringLiteral("Start/Ende");
inline const QString rsstat = QStringLiteral("Statistik");
inline const QString rsstatistikerz = QStringLiteral("Statistik auswählen.");
inline const QString rsstring = QStringLiteral(" String ");
inline const QString rsstrings = QStringLiteral("Strings");
inline const QString rsstrom = QStringLiteral("Strom");
inline const QString rstag = QStringLiteral("Tag");
// Kept without a unit because callers differ: DrawDailyYields adds " [kWh]",
// DrawRelativeYieldHistogram adds " [%]".
inline const QString rstagertr = QStringLiteral("Tagesertrag");
inline const QString rstagesaw = QStringLiteral("Tagesauswertung");
inline const QString rstools = QStringLiteral("Tools");
inline const QString rsuac = QStringLiteral("Netzspannung");
inline const QString rsuhr = QStringLiteral(" Uhr");
inline const QString rsumgvar = QStringLiteral("Umgebungsvariable eingeben...");
inline const QString rswr = QStringLiteral("Wechselrichter");
// DrawTemperatureHistogram uses this long form for title and axis; rswrtemp1 is a shorter wording
// of the same quantity and does not change along with it.
inline const QString rswrtemp = QStringLiteral("Wechselrichtertemperatur");
inline const QString rswrtemp1 = QStringLiteral("WR-Temperatur");
inline const QString rsyearpr = QStringLiteral("Jahresertrag ");
inline const QString titldbackup = QStringLiteral("Lade Backup-Datei zum Wiederherstellen eines Tages...");
inline const QString titsave1 = QStringLiteral("Diagramm als Bild speichern...");

} // namespace lumora::res
