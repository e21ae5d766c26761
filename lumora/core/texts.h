#pragma once

#include <QString>

// Lumora's resource texts, one constant per identifier, in alphabetical order
// of identifier.
namespace lumora::res {

inline const QString capbb13 = QStringLiteral("Farbschema laden");
inline const QString capbb14 = QStringLiteral("Farbschema speichern");
inline const QString capfilter = QStringLiteral("Dateifilter");
inline const QString capform = QStringLiteral("Auswertung Wechselrichterdaten ");
inline const QString capftppasv = QStringLiteral("Passives FTP");
inline const QString capftpprot = QStringLiteral("FTP Verbindungsprotokoll");
inline const QString capftpsv = QStringLiteral("Speichern");
inline const QString caphtmlfile = QStringLiteral("Speicherort und Dateiname  HTML-Datei");
inline const QString caplocdir = QStringLiteral("Lokales Datenverzeichnis (Kopie Datawarehouse)");
inline const QString hnteegv = QStringLiteral("Einspeisevergütung vom Energieversorger pro kWh. 2011 in Deutschland gemäß EEG zum Beispiel 0,2874.");
inline const QString msgaccountmissing = QStringLiteral("Benutzername fehlt!");
inline const QString msghostmissing = QStringLiteral("Hostname fehlt!");
inline const QString msgnetzwerk = QStringLiteral("Netzwerk vorhanden?");
inline const QString msgnocolor = QStringLiteral("Farbschema nicht übernommen, keine Farbe an Stelle ");
inline const QString msgpswmissing = QStringLiteral("Passwort fehlt!");
inline const QString rsam = QStringLiteral(" am ");
inline const QString rsanalyse = QStringLiteral("Analyse");
inline const QString rsdownldd = QStringLiteral("%s downloaded");
inline const QString rseegv = QStringLiteral("Einspeisevergütung");
inline const QString rseinst = QStringLiteral("Einstellungen / Optionen");
inline const QString rserrorinv = QStringLiteral("Wechselrichter Fehler");
inline const QString rsertrag = QStringLiteral("Ertrag");
inline const QString rsfchk = QStringLiteral("Nichts gefunden! Prüfe ");
inline const QString rsftpzugein = QStringLiteral("FTP Zugangsdaten eingeben...");
inline const QString rsjahresaw = QStringLiteral("Jahresübersicht");
inline const QString rslei = QStringLiteral("Leistung");
inline const QString rsmonatsaw = QStringLiteral("Monatsübersicht");
inline const QString rsspg = QStringLiteral("Spannung");
inline const QString rsstatistikerz = QStringLiteral("Statistik auswählen.");
inline const QString rsstring = QStringLiteral(" String ");
inline const QString rsstrom = QStringLiteral("Strom");
inline const QString rstagesaw = QStringLiteral("Tagesauswertung");
inline const QString rstools = QStringLiteral("Tools");
inline const QString rsuhr = QStringLiteral(" Uhr");
inline const QString rsumgvar = QStringLiteral("Umgebungsvariable eingeben...");
inline const QString titsave1 = QStringLiteral("Diagramm als Bild speichern...");

} // namespace lumora::res
