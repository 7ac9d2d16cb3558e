<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>karvo</name>
    <message>
        <source>Unknown Song</source>
        <translation>Unbekanntes Lied</translation>
    </message>
    <message>
        <source>WARNING!</source>
        <translation>WARNUNG!</translation>
    </message>
    <message>
        <source>All Song Files Accounted For.</source>
        <translation>Alle Lieddateien sind zugeordnet.</translation>
    </message>
    <message>
        <source>Great!</source>
        <translation>Prima!</translation>
    </message>
    <message>
        <source>Lost Tracks</source>
        <translation>Verlorene Titel</translation>
    </message>
    <message>
        <source>CD Info</source>
        <translation>CD-Info</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Interpret</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Tracks</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Look Up</source>
        <translation>Nachschlagen</translation>
    </message>
    <message>
        <source>Look Up Unknown Discs Online</source>
        <translation>Unbekannte CDs online nachschlagen</translation>
    </message>
    <message>
        <source>Choose a Release</source>
        <translation>Veröffentlichung wählen</translation>
    </message>
    <message>
        <source>MusicBrainz knows the disc from several releases:</source>
        <translation>MusicBrainz kennt die CD aus mehreren Veröffentlichungen:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>CD Database</source>
        <translation>CD-Datenbank</translation>
    </message>
    <message>
        <source>CDs</source>
        <translation>CDs</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Playable</source>
        <translation>Abspielbar</translation>
    </message>
    <message>
        <source>Has Lyrics</source>
        <translation>Mit Liedtext</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Converting...</source>
        <translation>Umwandeln...</translation>
    </message>
    <message>
        <source>Track To Search For</source>
        <translation>Gesuchter Titel</translation>
    </message>
    <message>
        <source>Enter the desired track:</source>
        <translation>Den gewünschten Titel eingeben:</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Header file corrupt.</source>
        <translation>Kopfdatei beschädigt.</translation>
    </message>
    <message>
        <source>Song already has a song file. Overwrite?</source>
        <translation>Das Lied hat schon eine Lieddatei. Überschreiben?</translation>
    </message>
    <message>
        <source>Source song file missing or invalid.</source>
        <translation>Quell-Lieddatei fehlt oder ist ungültig.</translation>
    </message>
    <message>
        <source>Not enough memory or not enough disk space to copy song file.</source>
        <translation>Nicht genug Speicher oder Speicherplatz, um die Lieddatei zu kopieren.</translation>
    </message>
    <message>
        <source>Error reading from stream!</source>
        <translation>Fehler beim Lesen aus dem Datenstrom!</translation>
    </message>
    <message>
        <source>Calibrating and converting old file format....</source>
        <translation>Altes Dateiformat wird kalibriert und umgewandelt....</translation>
    </message>
    <message>
        <source>Uh Oh</source>
        <translation>Oje</translation>
    </message>
    <message>
        <source>Could not find song file!</source>
        <translation>Lieddatei nicht gefunden!</translation>
    </message>
    <message>
        <source>Do you want to insert a new syllable at the beginning of the song?</source>
        <translation>Soll am Anfang des Lieds eine neue Silbe eingefügt werden?</translation>
    </message>
    <message>
        <source>Beginning of Song</source>
        <translation>Liedanfang</translation>
    </message>
    <message>
        <source>Can&apos;t Delete</source>
        <translation>Löschen nicht möglich</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>Timing</translation>
    </message>
    <message>
        <source>HIT ME</source>
        <translation>JETZT!</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Oops</source>
        <translation>Hoppla</translation>
    </message>
    <message>
        <source>Duet</source>
        <translation>Duett</translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Behalten</translation>
    </message>
    <message>
        <source>Syllable</source>
        <translation>Silbe</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Prev</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Probe</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Endword</source>
        <translation>Wortende</translation>
    </message>
    <message>
        <source>Endline</source>
        <translation>Zeilenende</translation>
    </message>
    <message>
        <source>&lt;&lt;</source>
        <translation>&lt;&lt;</translation>
    </message>
    <message>
        <source>&gt;&gt;</source>
        <translation>&gt;&gt;</translation>
    </message>
    <message>
        <source>Customize Colors</source>
        <translation>Farben anpassen</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Customize Font</source>
        <translation>Schrift anpassen</translation>
    </message>
    <message>
        <source>Line Spacing</source>
        <translation>Zeilenabstand</translation>
    </message>
    <message>
        <source>Your changes could not be saved:</source>
        <translation>Ihre Änderungen konnten nicht gespeichert werden:</translation>
    </message>
    <message>
        <source>Load Disc Image</source>
        <translation>CD-Abbild laden</translation>
    </message>
    <message>
        <source>Disc images (*.cue *.toc *.nrg);;All files (*)</source>
        <translation>CD-Abbilder (*.cue *.toc *.nrg);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Import Database</source>
        <translation>Datenbank importieren</translation>
    </message>
    <message>
        <source>Housekeeping</source>
        <translation>Aufräumen</translation>
    </message>
    <message>
        <source>Stage Display</source>
        <translation>Bühnenanzeige</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Farben</translation>
    </message>
    <message>
        <source>Fonts</source>
        <translation>Schriften</translation>
    </message>
    <message>
        <source>Reshuffle at end of playlist</source>
        <translation>Am Ende der Wiedergabeliste neu mischen</translation>
    </message>
    <message>
        <source>Autoplay unrecognized CDs</source>
        <translation>Unbekannte CDs automatisch abspielen</translation>
    </message>
    <message>
        <source>Skip Detection Setup</source>
        <translation>Sprungerkennung einrichten</translation>
    </message>
    <message>
        <source>Define Mixer</source>
        <translation>Mischpult festlegen</translation>
    </message>
    <message>
        <source>Import All</source>
        <translation>Alles importieren</translation>
    </message>
    <message>
        <source>Export All</source>
        <translation>Alles exportieren</translation>
    </message>
    <message>
        <source>Import Lyrics...</source>
        <translation>Liedtext importieren...</translation>
    </message>
    <message>
        <source>Export Lyrics...</source>
        <translation>Liedtext exportieren...</translation>
    </message>
    <message>
        <source>Find Lyrics Online</source>
        <translation>Liedtext online suchen</translation>
    </message>
    <message>
        <source>Lyrics Delay...</source>
        <translation>Liedtext-Verzögerung...</translation>
    </message>
    <message>
        <source>Open Drawer</source>
        <translation>Schublade öffnen</translation>
    </message>
    <message>
        <source>Close Drawer</source>
        <translation>Schublade schließen</translation>
    </message>
    <message>
        <source>Load Disc Image...</source>
        <translation>CD-Abbild laden...</translation>
    </message>
    <message>
        <source>Eject</source>
        <translation>Auswerfen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Mixer</source>
        <translation>Mischpult</translation>
    </message>
    <message>
        <source>Please Insert A CD</source>
        <translation>Bitte eine CD einlegen</translation>
    </message>
    <message>
        <source>Please Select A Track</source>
        <translation>Bitte einen Titel wählen</translation>
    </message>
    <message>
        <source>Please Define Lyrics First</source>
        <translation>Bitte zuerst einen Liedtext anlegen</translation>
    </message>
    <message>
        <source>Please Time Lyrics First</source>
        <translation>Bitte zuerst den Liedtext timen</translation>
    </message>
    <message>
        <source>Volume Control</source>
        <translation>Lautstärkeregelung</translation>
    </message>
    <message>
        <source>Please select volume device:</source>
        <translation>Bitte das Lautstärkegerät wählen:</translation>
    </message>
    <message>
        <source>Sound output (from the next start):</source>
        <translation>Tonausgabe (ab dem nächsten Start):</translation>
    </message>
    <message>
        <source>About Karvo CD</source>
        <translation>Über Karvo CD</translation>
    </message>
    <message>
        <source>Karvo CD</source>
        <translation>Karvo CD</translation>
    </message>
    <message>
        <source>A CD player that sings along</source>
        <translation>Ein CD-Spieler, der mitsingt</translation>
    </message>
    <message>
        <source>Code Version:</source>
        <translation>Codeversion:</translation>
    </message>
    <message>
        <source>Playlist Length</source>
        <translation>Länge der Wiedergabeliste</translation>
    </message>
    <message>
        <source>Enter the desired time segment in minutes:</source>
        <translation>Die gewünschte Zeitspanne in Minuten eingeben:</translation>
    </message>
    <message>
        <source>Number Of Sides</source>
        <translation>Anzahl der Seiten</translation>
    </message>
    <message>
        <source>Enter the number of desired segments:</source>
        <translation>Die gewünschte Anzahl der Abschnitte eingeben:</translation>
    </message>
    <message>
        <source>Configure</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Song Exchange</source>
        <translation>Liedaustausch</translation>
    </message>
    <message>
        <source>Lyrics</source>
        <translation>Liedtext</translation>
    </message>
    <message>
        <source>Excessive skipping detected. Mark track as deleted?</source>
        <translation>Zu viele Sprünge erkannt. Titel als gelöscht markieren?</translation>
    </message>
    <message>
        <source>Circular skip detected. Mark track as deleted?</source>
        <translation>Rücksprung erkannt. Titel als gelöscht markieren?</translation>
    </message>
    <message>
        <source>Enable Skip Detection</source>
        <translation>Sprungerkennung einschalten</translation>
    </message>
    <message>
        <source>Track Deletion</source>
        <translation>Titel löschen</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>Fragen</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Nach</translation>
    </message>
    <message>
        <source>Forward Skips</source>
        <translation>Vorwärtssprünge</translation>
    </message>
    <message>
        <source>Circular Skips</source>
        <translation>Rücksprünge</translation>
    </message>
    <message>
        <source>Disc id not known yet: it comes when the disc is read</source>
        <translation>Die CD-Kennung ist noch unbekannt: sie kommt, sobald die CD gelesen ist</translation>
    </message>
    <message>
        <source>Looking Up</source>
        <translation>Suche läuft</translation>
    </message>
    <message>
        <source>Replace the names you gave this disc with those from MusicBrainz?</source>
        <translation>Die Namen, die Sie dieser CD gegeben haben, durch die von MusicBrainz ersetzen?</translation>
    </message>
    <message>
        <source>Sorry, you cannot delete a CD currently in the drive.</source>
        <translation>Eine CD, die gerade im Laufwerk liegt, kann leider nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>Go Figure</source>
        <translation>Tja</translation>
    </message>
    <message>
        <source>Are You Sure?</source>
        <translation>Sind Sie sicher?</translation>
    </message>
    <message>
        <source>DELETING CD</source>
        <translation>CD WIRD GELÖSCHT</translation>
    </message>
    <message>
        <source>Lyrics Delay</source>
        <translation>Liedtext-Verzögerung</translation>
    </message>
    <message>
        <source>Delay:</source>
        <translation>Verzögerung:</translation>
    </message>
    <message>
        <source>Calibrate</source>
        <translation>Kalibrieren</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>No sound output to click on.</source>
        <translation>Keine Tonausgabe für die Klicks.</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Listen, then tap the space bar with the clicks.</source>
        <translation>Hören Sie zu und tippen Sie dann im Takt der Klicks auf die Leertaste.</translation>
    </message>
    <message>
        <source>Lyrics files (*.lrc *.txt);;All files (*)</source>
        <translation>Liedtextdateien (*.lrc *.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Import Lyrics</source>
        <translation>Liedtext importieren</translation>
    </message>
    <message>
        <source>This track has no lyrics to export.</source>
        <translation>Dieser Titel hat keinen Liedtext zum Exportieren.</translation>
    </message>
    <message>
        <source>LRC, a time per line (*.lrc)</source>
        <translation>LRC, eine Zeit pro Zeile (*.lrc)</translation>
    </message>
    <message>
        <source>Enhanced LRC, a time per syllable (*.lrc)</source>
        <translation>Erweitertes LRC, eine Zeit pro Silbe (*.lrc)</translation>
    </message>
    <message>
        <source>UltraStar (*.txt)</source>
        <translation>UltraStar (*.txt)</translation>
    </message>
    <message>
        <source>Export Lyrics</source>
        <translation>Liedtext exportieren</translation>
    </message>
    <message>
        <source>The disc changed before LRCLIB answered.</source>
        <translation>Die CD wurde gewechselt, bevor LRCLIB antwortete.</translation>
    </message>
    <message>
        <source>Another track was chosen before LRCLIB answered; ask again.</source>
        <translation>Vor der Antwort von LRCLIB wurde ein anderer Titel gewählt; bitte erneut fragen.</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Karvo CD: Stage</source>
        <translation>Karvo CD: Bühne</translation>
    </message>
    <message>
        <source>Karvo CD Help</source>
        <translation>Karvo CD Hilfe</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Karvo CD: Drive Open</source>
        <translation>Karvo CD: Laufwerk offen</translation>
    </message>
    <message>
        <source>Karvo CD: Drive Not Ready</source>
        <translation>Karvo CD: Laufwerk nicht bereit</translation>
    </message>
    <message>
        <source>Karvo CD: Reading Drive</source>
        <translation>Karvo CD: Laufwerk wird gelesen</translation>
    </message>
    <message>
        <source>Karvo CD: No CD</source>
        <translation>Karvo CD: Keine CD</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Sound server (PulseAudio, PipeWire)</source>
        <translation>Soundserver (PulseAudio, PipeWire)</translation>
    </message>
    <message>
        <source>ALSA default device</source>
        <translation>ALSA-Standardgerät</translation>
    </message>
    <message>
        <source>Silent</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Please Select Mixer Program</source>
        <translation>Bitte das Mischpultprogramm wählen</translation>
    </message>
    <message>
        <source>Custom Playlist</source>
        <translation>Eigene Wiedergabeliste</translation>
    </message>
    <message>
        <source>Speakers and TVs can play the music late. Show the lyrics this much later
(or earlier, below 0). To measure it, press Calibrate and tap the space bar
in time with the clicks you hear, eight times or more.</source>
        <translation>Lautsprecher und Fernseher spielen die Musik manchmal verspätet. Den Liedtext um so viel später
zeigen (oder früher, unter 0). Zum Messen auf Kalibrieren drücken und die Leertaste
im Takt der Klicks tippen, achtmal oder öfter.</translation>
    </message>
    <message>
        <source>Scroll</source>
        <translation>Laufend</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>Zeilen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Add &gt;&gt;</source>
        <translation>Hinzufügen &gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt; Remove</source>
        <translation>&lt;&lt; Entfernen</translation>
    </message>
    <message>
        <source>Fit To Time</source>
        <translation>An Zeit anpassen</translation>
    </message>
    <message>
        <source>Total Playing Time:</source>
        <translation>Gesamtspielzeit:</translation>
    </message>
    <message>
        <source>%1 lost tracks purged.</source>
        <translation>%1 verlorene Titel entfernt.</translation>
    </message>
    <message>
        <source>The setting cannot be saved: %1 cannot be written.</source>
        <translation>Die Einstellung kann nicht gespeichert werden: %1 ist nicht beschreibbar.</translation>
    </message>
    <message>
        <source>The song file %1 is damaged (%2). It was left as it is.</source>
        <translation>Die Lieddatei %1 ist beschädigt (%2). Sie wurde unverändert gelassen.</translation>
    </message>
    <message>
        <source>The song file name &quot;%1&quot; is not a plain file name; the track has no song.</source>
        <translation>Der Lieddateiname &quot;%1&quot; ist kein einfacher Dateiname; der Titel hat kein Lied.</translation>
    </message>
    <message>
        <source>The track did not start playing, so the old song file %1 was not converted.</source>
        <translation>Der Titel wurde nicht abgespielt, daher wurde die alte Lieddatei %1 nicht umgewandelt.</translation>
    </message>
    <message>
        <source>Could not write the song file %1.</source>
        <translation>Die Lieddatei %1 konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Could not delete the replaced song file %1: %2.</source>
        <translation>Die ersetzte Lieddatei %1 konnte nicht gelöscht werden: %2.</translation>
    </message>
    <message>
        <source>Could not set the damaged song file %1 aside: %2.</source>
        <translation>Die beschädigte Lieddatei %1 konnte nicht beiseitegelegt werden: %2.</translation>
    </message>
    <message>
        <source>Could not set the damaged song file %1 aside: %2. The song was not saved.</source>
        <translation>Die beschädigte Lieddatei %1 konnte nicht beiseitegelegt werden: %2. Das Lied wurde nicht gespeichert.</translation>
    </message>
    <message>
        <source>Could not delete the song file %1: %2.</source>
        <translation>Die Lieddatei %1 konnte nicht gelöscht werden: %2.</translation>
    </message>
    <message>
        <source>Could not write the song file for this track.</source>
        <translation>Die Lieddatei für diesen Titel konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already has lyrics. Replace them?</source>
        <translation>&quot;%1&quot; hat schon einen Liedtext. Ersetzen?</translation>
    </message>
    <message>
        <source>Could not write %1.</source>
        <translation>%1 konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Cannot ask LRCLIB: %1.</source>
        <translation>LRCLIB kann nicht gefragt werden: %1.</translation>
    </message>
    <message>
        <source>LRCLIB knows &quot;%1&quot; by %2 as an instrumental.</source>
        <translation>LRCLIB kennt &quot;%1&quot; von %2 als Instrumentalstück.</translation>
    </message>
    <message>
        <source>LRCLIB has no lyrics for &quot;%1&quot; by %2.</source>
        <translation>LRCLIB hat keinen Liedtext für &quot;%1&quot; von %2.</translation>
    </message>
    <message>
        <source>Could not write %1: the delay holds until the program ends.</source>
        <translation>%1 konnte nicht geschrieben werden: die Verzögerung gilt bis zum Programmende.</translation>
    </message>
    <message>
        <source>File %1 is unassigned.</source>
        <translation>Die Datei %1 ist keinem Titel zugeordnet.</translation>
    </message>
    <message>
        <source>Size: %1</source>
        <translation>Größe: %1</translation>
    </message>
    <message>
        <source>Delete?</source>
        <translation>Löschen?</translation>
    </message>
    <message>
        <source>Play or pause</source>
        <translation>Abspielen oder Pause</translation>
    </message>
    <message>
        <source>Two seconds back</source>
        <translation>Zwei Sekunden zurück</translation>
    </message>
    <message>
        <source>Two seconds on</source>
        <translation>Zwei Sekunden vor</translation>
    </message>
    <message>
        <source>Previous track</source>
        <translation>Vorheriger Titel</translation>
    </message>
    <message>
        <source>Next track</source>
        <translation>Nächster Titel</translation>
    </message>
    <message>
        <source>Repeat on or off</source>
        <translation>Wiederholen ein oder aus</translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation>Lauter</translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation>Leiser</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>%1 elapsed</source>
        <translation>%1 vergangen</translation>
    </message>
    <message>
        <source>%1 remaining</source>
        <translation>%1 verbleibend</translation>
    </message>
    <message>
        <source>Play order</source>
        <translation>Wiedergabereihenfolge</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>on</source>
        <translation>ein</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>Play order position</source>
        <translation>Position in der Wiedergabereihenfolge</translation>
    </message>
    <message>
        <source>track %1, %2 of %3</source>
        <translation>Titel %1, %2 von %3</translation>
    </message>
    <message>
        <source>no track</source>
        <translation>kein Titel</translation>
    </message>
    <message>
        <source>Track position</source>
        <translation>Position im Titel</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>playing</source>
        <translation>spielt</translation>
    </message>
    <message>
        <source>paused</source>
        <translation>angehalten</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>gestoppt</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Changes cannot be saved in %1 (%2). The stored discs and songs are shown, but nothing is written there.</source>
        <translation>Änderungen können in %1 nicht gespeichert werden (%2). Die gespeicherten CDs und Lieder werden gezeigt, aber dort wird nichts geschrieben.</translation>
    </message>
    <message>
        <source>%1 could not be read (%2); it is left in place and will not be written over. The disc list starts empty.</source>
        <translation>%1 konnte nicht gelesen werden (%2); die Datei bleibt, wo sie ist, und wird nicht überschrieben. Die CD-Liste beginnt leer.</translation>
    </message>
    <message>
        <source>%1 could not be read (%2); it is left in place and will not be written over. The track list starts empty.</source>
        <translation>%1 konnte nicht gelesen werden (%2); die Datei bleibt, wo sie ist, und wird nicht überschrieben. Die Titelliste beginnt leer.</translation>
    </message>
    <message>
        <source>%1 could not be read (%2); it was kept as %3. The disc list starts empty.</source>
        <translation>%1 konnte nicht gelesen werden (%2); die Datei wurde als %3 aufbewahrt. Die CD-Liste beginnt leer.</translation>
    </message>
    <message>
        <source>%1 could not be read (%2); it was kept as %3. The track list starts empty.</source>
        <translation>%1 konnte nicht gelesen werden (%2); die Datei wurde als %3 aufbewahrt. Die Titelliste beginnt leer.</translation>
    </message>
    <message>
        <source>%1 CDs -- Database Viewer -- %2 Tracks</source>
        <translation>%1 CDs -- Datenbank -- %2 Titel</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 is too large for a cue sheet (over 1 MiB)</source>
        <translation>%1 ist zu groß für ein Cue-Sheet (über 1 MiB)</translation>
    </message>
    <message>
        <source>%1 is missing (line %2 of the cue sheet)</source>
        <translation>%1 fehlt (Zeile %2 des Cue-Sheets)</translation>
    </message>
    <message>
        <source>%1 is not a file (line %2 of the cue sheet)</source>
        <translation>%1 ist keine Datei (Zeile %2 des Cue-Sheets)</translation>
    </message>
    <message>
        <source>cannot read %1 as WAVE, AIFF or FLAC: %2 (line %3 of the cue sheet)</source>
        <translation>%1 kann nicht als WAVE, AIFF oder FLAC gelesen werden: %2 (Zeile %3 des Cue-Sheets)</translation>
    </message>
    <message>
        <source>%1 is %2; a disc image needs 44100 Hz, 16-bit, 2 channels</source>
        <translation>%1 ist %2; ein CD-Abbild braucht 44100 Hz, 16 Bit, 2 Kanäle</translation>
    </message>
    <message>
        <source>%1 is truncated: it ends before the length its header gives (line %2 of the cue sheet)</source>
        <translation>%1 ist abgeschnitten: die Datei endet vor der Länge, die ihr Kopf angibt (Zeile %2 des Cue-Sheets)</translation>
    </message>
    <message>
        <source>cannot read %1: %2 (line %3 of the cue sheet)</source>
        <translation>%1 kann nicht gelesen werden: %2 (Zeile %3 des Cue-Sheets)</translation>
    </message>
    <message>
        <source>bad time &quot;%1&quot; (mm:ss:ff, 75 frames a second)</source>
        <translation>ungültige Zeit &quot;%1&quot; (mm:ss:ff, 75 Frames pro Sekunde)</translation>
    </message>
    <message>
        <source>line %1 of the cue sheet: %2</source>
        <translation>Zeile %1 des Cue-Sheets: %2</translation>
    </message>
    <message>
        <source>line %1 of the cue sheet: track %2 has no INDEX 01</source>
        <translation>Zeile %1 des Cue-Sheets: Titel %2 hat kein INDEX 01</translation>
    </message>
    <message>
        <source>the file name has no closing quote</source>
        <translation>dem Dateinamen fehlt das schließende Anführungszeichen</translation>
    </message>
    <message>
        <source>FILE names no file</source>
        <translation>FILE nennt keine Datei</translation>
    </message>
    <message>
        <source>%1 is an MP3 file; only BINARY, MOTOROLA, WAVE, AIFF and FLAC files can be played</source>
        <translation>%1 ist eine MP3-Datei; nur BINARY-, MOTOROLA-, WAVE-, AIFF- und FLAC-Dateien können abgespielt werden</translation>
    </message>
    <message>
        <source>unknown file type &quot;%1&quot; for %2 (BINARY, MOTOROLA, WAVE, AIFF or FLAC)</source>
        <translation>unbekannter Dateityp &quot;%1&quot; für %2 (BINARY, MOTOROLA, WAVE, AIFF oder FLAC)</translation>
    </message>
    <message>
        <source>TRACK before any FILE</source>
        <translation>TRACK vor dem ersten FILE</translation>
    </message>
    <message>
        <source>the cue sheet names track &quot;%1&quot;; tracks are numbered 1 to 99</source>
        <translation>das Cue-Sheet nennt den Titel &quot;%1&quot;; Titel sind von 1 bis 99 nummeriert</translation>
    </message>
    <message>
        <source>track %1 comes after track %2; tracks must rise</source>
        <translation>Titel %1 folgt auf Titel %2; die Titelnummern müssen steigen</translation>
    </message>
    <message>
        <source>unknown track mode &quot;%1&quot;</source>
        <translation>unbekannter Titelmodus &quot;%1&quot;</translation>
    </message>
    <message>
        <source>INDEX before any TRACK</source>
        <translation>INDEX vor dem ersten TRACK</translation>
    </message>
    <message>
        <source>bad index number &quot;%1&quot;</source>
        <translation>ungültige Indexnummer &quot;%1&quot;</translation>
    </message>
    <message>
        <source>INDEX %1 of track %2 out of order (INDEX %3 expected)</source>
        <translation>INDEX %1 von Titel %2 in falscher Reihenfolge (INDEX %3 erwartet)</translation>
    </message>
    <message>
        <source>INDEX at %1 lies before the previous index %2</source>
        <translation>INDEX bei %1 liegt vor dem vorigen Index %2</translation>
    </message>
    <message>
        <source>%1 before any TRACK</source>
        <translation>%1 vor dem ersten TRACK</translation>
    </message>
    <message>
        <source>PREGAP after an INDEX of its track</source>
        <translation>PREGAP nach einem INDEX seines Titels</translation>
    </message>
    <message>
        <source>FLAGS before any TRACK</source>
        <translation>FLAGS vor dem ersten TRACK</translation>
    </message>
    <message>
        <source>CDTEXTFILE names no file</source>
        <translation>CDTEXTFILE nennt keine Datei</translation>
    </message>
    <message>
        <source>the cue sheet names no tracks</source>
        <translation>das Cue-Sheet nennt keine Titel</translation>
    </message>
    <message>
        <source>a length is needed for each file</source>
        <translation>für jede Datei wird eine Länge gebraucht</translation>
    </message>
    <message>
        <source>track %1 lies beyond the end of %2 (it starts at %3, the file holds %4)</source>
        <translation>Titel %1 liegt hinter dem Ende von %2 (er beginnt bei %3, die Datei enthält %4)</translation>
    </message>
    <message>
        <source>track %1 is a data track in the sound file %2</source>
        <translation>Titel %1 ist ein Datentitel in der Tondatei %2</translation>
    </message>
    <message>
        <source>the files are too long for a disc</source>
        <translation>die Dateien sind zu lang für eine CD</translation>
    </message>
    <message>
        <source>track %1 lies beyond the end of %2 (INDEX %3 at %4, the file holds %5)</source>
        <translation>Titel %1 liegt hinter dem Ende von %2 (INDEX %3 bei %4, die Datei enthält %5)</translation>
    </message>
    <message>
        <source>track %1 lies beyond the end of %2</source>
        <translation>Titel %1 liegt hinter dem Ende von %2</translation>
    </message>
    <message>
        <source>track %1 has no length</source>
        <translation>Titel %1 hat keine Länge</translation>
    </message>
    <message>
        <source>no drive named</source>
        <translation>kein Laufwerk angegeben</translation>
    </message>
    <message>
        <source>cannot use drive &quot;%1&quot;: %2</source>
        <translation>das Laufwerk &quot;%1&quot; kann nicht verwendet werden: %2</translation>
    </message>
    <message>
        <source>%1 (from %2)</source>
        <translation>%1 (aus %2)</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>die Datei gibt es nicht</translation>
    </message>
    <message>
        <source>not a disc image file</source>
        <translation>keine CD-Abbild-Datei</translation>
    </message>
    <message>
        <source>not a disc image file (it is %1)</source>
        <translation>keine CD-Abbild-Datei (es ist %1)</translation>
    </message>
    <message>
        <source>no audio tracks (a data disc)</source>
        <translation>keine Audiotitel (eine Daten-CD)</translation>
    </message>
    <message>
        <source>not a readable disc image</source>
        <translation>kein lesbares CD-Abbild</translation>
    </message>
    <message>
        <source>not a readable disc image (%1)</source>
        <translation>kein lesbares CD-Abbild (%1)</translation>
    </message>
    <message>
        <source>the image holds no tracks</source>
        <translation>das Abbild enthält keine Titel</translation>
    </message>
    <message>
        <source>the image holds more than 99 tracks</source>
        <translation>das Abbild enthält mehr als 99 Titel</translation>
    </message>
    <message>
        <source>track %1 starts before the image&apos;s data (has it an INDEX 01?)</source>
        <translation>Titel %1 beginnt vor den Daten des Abbilds (hat er ein INDEX 01?)</translation>
    </message>
    <message>
        <source>track %1 lies beyond the end of the image&apos;s data</source>
        <translation>Titel %1 liegt hinter dem Ende der Daten des Abbilds</translation>
    </message>
    <message>
        <source>no image named</source>
        <translation>kein Abbild angegeben</translation>
    </message>
    <message>
        <source>cannot open the drive %1</source>
        <translation>das Laufwerk %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>cannot open the drive %1 (%2)</source>
        <translation>das Laufwerk %1 kann nicht geöffnet werden (%2)</translation>
    </message>
    <message>
        <source>no permission to read %1; ask the administrator for access to it</source>
        <translation>keine Berechtigung, %1 zu lesen; bitten Sie den Administrator um Zugriff darauf</translation>
    </message>
    <message>
        <source>no permission to read %1; join the group &quot;%2&quot; that owns it (sudo usermod -aG %2 $USER) and log in again</source>
        <translation>keine Berechtigung, %1 zu lesen; treten Sie der Gruppe &quot;%2&quot; bei, der es gehört (sudo usermod -aG %2 $USER), und melden Sie sich neu an</translation>
    </message>
    <message>
        <source>not a CD drive</source>
        <translation>kein CD-Laufwerk</translation>
    </message>
    <message>
        <source>cannot read the disc&apos;s table of contents</source>
        <translation>das Inhaltsverzeichnis der CD kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>cannot create %1: %2</source>
        <translation>%1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>not written, the old file is kept: %1</source>
        <translation>nicht geschrieben, die alte Datei bleibt erhalten: %1</translation>
    </message>
    <message>
        <source>not replaced, the old file is kept: %1</source>
        <translation>nicht ersetzt, die alte Datei bleibt erhalten: %1</translation>
    </message>
    <message>
        <source>written, but its folder could not be synced: %1</source>
        <translation>geschrieben, aber sein Ordner konnte nicht synchronisiert werden: %1</translation>
    </message>
    <message>
        <source>The disc list is full: KARVO.CDI and its continuation files hold %1 discs, the most the database can keep. The disc in the drive plays, but its names are kept only until the program ends.</source>
        <translation>Die CD-Liste ist voll: KARVO.CDI und seine Folgedateien enthalten %1 CDs, mehr kann die Datenbank nicht aufnehmen. Die CD im Laufwerk spielt, aber ihre Namen bleiben nur bis zum Programmende erhalten.</translation>
    </message>
    <message>
        <source>The track list is full: KARVO.TRI and its continuation files hold %1 tracks, the most the database can keep. The disc in the drive plays, but its track names are kept only until the program ends.</source>
        <translation>Die Titelliste ist voll: KARVO.TRI und seine Folgedateien enthalten %1 Titel, mehr kann die Datenbank nicht aufnehmen. Die CD im Laufwerk spielt, aber ihre Titelnamen bleiben nur bis zum Programmende erhalten.</translation>
    </message>
    <message>
        <source>%1: the file ends early</source>
        <translation>%1: die Datei endet zu früh</translation>
    </message>
    <message>
        <source>%1: unexpected content at TypeTag %2</source>
        <translation>%1: unerwarteter Inhalt bei TypeTag %2</translation>
    </message>
    <message>
        <source>%1 bytes instead of %2</source>
        <translation>%1 Bytes statt %2</translation>
    </message>
    <message>
        <source>longer than %1 bytes</source>
        <translation>länger als %1 Bytes</translation>
    </message>
    <message>
        <source>%1: not written, the damaged file there is kept</source>
        <translation>%1: nicht geschrieben, die beschädigte Datei dort bleibt erhalten</translation>
    </message>
    <message>
        <source>%1: not written: %2</source>
        <translation>%1: nicht geschrieben: %2</translation>
    </message>
    <message>
        <source>the disc in the drive could not be stored</source>
        <translation>die CD im Laufwerk konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>the MusicBrainz service at %1</source>
        <translation>der MusicBrainz-Dienst unter %1</translation>
    </message>
    <message>
        <source>cannot reach %1: %2</source>
        <translation>%1 ist nicht erreichbar: %2</translation>
    </message>
    <message>
        <source>%1 answered with status %2</source>
        <translation>%1 antwortete mit Status %2</translation>
    </message>
    <message>
        <source>%1 sent an answer that cannot be read (%2)</source>
        <translation>%1 schickte eine Antwort, die nicht gelesen werden kann (%2)</translation>
    </message>
    <message>
        <source>MusicBrainz knows no release of disc %1</source>
        <translation>MusicBrainz kennt keine Veröffentlichung der CD %1</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>a named pipe</source>
        <translation>eine benannte Pipe</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>ein Gerät</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>usage: karvo [OPTIONS] [IMAGE]</source>
        <translation>Aufruf: karvo [OPTIONEN] [ABBILD]</translation>
    </message>
    <message>
        <source>a disc image (.cue, .toc, .nrg) or a device such as /dev/sr0 to play;</source>
        <translation>ein CD-Abbild (.cue, .toc, .nrg) oder ein Gerät wie /dev/sr0 zum Abspielen;</translation>
    </message>
    <message>
        <source>given to the player that already runs, if one does</source>
        <translation>geht an den Spieler, der schon läuft, falls einer läuft</translation>
    </message>
    <message>
        <source>the same as IMAGE</source>
        <translation>dasselbe wie ABBILD</translation>
    </message>
    <message>
        <source>the database, settings and songs; else $KARVO_HOME,</source>
        <translation>die Datenbank, Einstellungen und Lieder; sonst $KARVO_HOME,</translation>
    </message>
    <message>
        <source>$XDG_DATA_HOME/karvo or ~/.local/share/karvo</source>
        <translation>$XDG_DATA_HOME/karvo oder ~/.local/share/karvo</translation>
    </message>
    <message>
        <source>pulse (the sound server), alsa, null (silent) or auto;</source>
        <translation>pulse (der Soundserver), alsa, null (stumm) oder auto;</translation>
    </message>
    <message>
        <source>else the choice of the volume device dialog</source>
        <translation>sonst die Wahl im Dialog Lautstärkeregelung</translation>
    </message>
    <message>
        <source>a simulated defect on a disc image (forward, circular, unreadable)</source>
        <translation>ein simulierter Fehler auf einem CD-Abbild (forward, circular, unreadable)</translation>
    </message>
    <message>
        <source>this text</source>
        <translation>dieser Text</translation>
    </message>
    <message>
        <source>the program&apos;s version</source>
        <translation>die Version des Programms</translation>
    </message>
    <message>
        <source>Keys of the main window:</source>
        <translation>Tasten des Hauptfensters:</translation>
    </message>
    <message>
        <source>Plays audio CDs and disc images and sings along with their lyrics.</source>
        <translation>Spielt Audio-CDs und CD-Abbilder ab und singt ihre Liedtexte mit.</translation>
    </message>
    <message>
        <source>The drive cannot open its drawer.</source>
        <translation>Das Laufwerk kann seine Schublade nicht öffnen.</translation>
    </message>
    <message>
        <source>The drive cannot close its drawer.</source>
        <translation>Das Laufwerk kann seine Schublade nicht schließen.</translation>
    </message>
    <message>
        <source>the compressed data is damaged (error %1 while expanding)</source>
        <translation>die komprimierten Daten sind beschädigt (Fehler %1 beim Entpacken)</translation>
    </message>
    <message>
        <source>the compressed data is cut short (%1 of %2 bytes)</source>
        <translation>die komprimierten Daten sind abgeschnitten (%1 von %2 Bytes)</translation>
    </message>
    <message>
        <source>the disc has no track %1</source>
        <translation>die CD hat keinen Titel %1</translation>
    </message>
    <message>
        <source>the disc has no artist yet: name it in CD Info first</source>
        <translation>die CD hat noch keinen Interpreten: tragen Sie ihn zuerst in CD-Info ein</translation>
    </message>
    <message>
        <source>track %1 has no name yet: name it in CD Info first</source>
        <translation>Titel %1 hat noch keinen Namen: geben Sie ihm zuerst in CD-Info einen</translation>
    </message>
    <message>
        <source>no free song file name in %1</source>
        <translation>kein freier Lieddateiname in %1</translation>
    </message>
    <message>
        <source>larger than any song</source>
        <translation>größer als jedes Lied</translation>
    </message>
    <message>
        <source>every name for it is taken</source>
        <translation>jeder Name dafür ist vergeben</translation>
    </message>
    <message>
        <source>no free file name in %1</source>
        <translation>kein freier Dateiname in %1</translation>
    </message>
    <message>
        <source>track %1 already has a song (%2)</source>
        <translation>Titel %1 hat schon ein Lied (%2)</translation>
    </message>
    <message>
        <source>the song file for track %1 could not be written</source>
        <translation>die Lieddatei für Titel %1 konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>%1 song was not exported:</source>
        <translation>%1 Lied wurde nicht exportiert:</translation>
    </message>
    <message>
        <source>%1 songs were not exported:</source>
        <translation>%1 Lieder wurden nicht exportiert:</translation>
    </message>
    <message>
        <source>All songs exported.</source>
        <translation>Alle Lieder exportiert.</translation>
    </message>
    <message>
        <source>%1 exported.</source>
        <translation>%1 exportiert.</translation>
    </message>
    <message>
        <source>Imported %1 song.</source>
        <translation>%1 Lied importiert.</translation>
    </message>
    <message>
        <source>Imported %1 songs.</source>
        <translation>%1 Lieder importiert.</translation>
    </message>
</context>
</TS>
