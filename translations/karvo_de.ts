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
</context>
</TS>
