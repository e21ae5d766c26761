/*
 * Holds the German wording of the window and of the archive run's protocol. Several constants are
 * fragments, not sentences: the run joins them with numbers, file names and paths, and their own
 * blanks keep the pieces apart. The window test compares texts and joined lines letter by letter,
 * so a changed word or blank has to be changed there too.
 */
#pragma once

#include <QString>

// Stashlog's user texts, one constant per identifier, in alphabetical order.
// A leading or trailing blank is part of the text.
namespace stashlog::res {

inline const QString caparch = QStringLiteral("Archivieren");
inline const QString capclose = QStringLiteral("Beenden");
// The slash cannot stay in a file name: the proposed protocol file carries "03-2023" instead.
inline const QString capform = QStringLiteral("Stashlog - Version 03/2023");
inline const QString capprot = QStringLiteral("Protokoll speichern");
inline const QString errarchdir = QStringLiteral("Temporäres Archivierungsverzeichnis konnte nicht angelegt werden.");
inline const QString errfilename = QStringLiteral("Dateinamen passen nicht.");
// Follows the bare month key, as in "202401 startet nicht mit ...", since no file of that month is
// written.
inline const QString errfirstday =
    QStringLiteral(" startet nicht mit dem 01. Tag des Monats. Datei wird nicht angelegt.");
// Follows the name of a month file that has already been written.
inline const QString errlck = QStringLiteral(" enthält Lücken. Datei sollte nicht benutzt werden.");
inline const QString errsettings = QStringLiteral("Settings fehlerhaft oder fehlen ganz");
inline const QString fn_proto = QStringLiteral("_Protokoll_1.txt");
inline const QString hntarch =
    QStringLiteral("Alle Dateien einlesen und monatlich zusammenfassen um Anzahl der Dateien zu reduzieren.");
inline const QString hntarchdir = QStringLiteral("Pfad zum lokalen Datenverzeichnis (Kopie Datawarehouse).");
inline const QString hntclose = QStringLiteral("Programm beenden.");
inline const QString hntmask = QStringLiteral("Filter der Dateinamen im Datawarehouse. Test des Filters mit \"T\".");
inline const QString hntprot = QStringLiteral("Die Protokollausgabe in eine Textdatei speichern.");
inline const QString rescreated = QStringLiteral(" angelegt");
inline const QString resdatasets = QStringLiteral(" Datensätzen");
inline const QString resfiles = QStringLiteral(" Dateien");
inline const QString resfilesfound = QStringLiteral(" Dateien gefunden");
inline const QString resin = QStringLiteral(" in ");
inline const QString ressaved = QStringLiteral(" gespeichert");
// "Stashlog_202401.csv mit 3 Datensätzen gespeichert" is the name, this text, the number,
// resdatasets and ressaved.
inline const QString reswith = QStringLiteral(" mit ");

// Placeholder texts of the two edits.
inline const QString txtarchdir = QStringLiteral("PV Daten Verzeichnis");
inline const QString txtmask = QStringLiteral("Dateimaske");

} // namespace stashlog::res
