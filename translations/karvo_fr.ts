<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>karvo</name>
    <message>
        <source>Unknown Song</source>
        <translation>Chanson inconnue</translation>
    </message>
    <message>
        <source>WARNING!</source>
        <translation>ATTENTION !</translation>
    </message>
    <message>
        <source>All Song Files Accounted For.</source>
        <translation>Tous les fichiers de chansons sont attribués.</translation>
    </message>
    <message>
        <source>Great!</source>
        <translation>Parfait !</translation>
    </message>
    <message>
        <source>Lost Tracks</source>
        <translation>Titres perdus</translation>
    </message>
    <message>
        <source>CD Info</source>
        <translation>Infos CD</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Artiste</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Tracks</source>
        <translation>Pistes</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lire</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Look Up</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Look Up Unknown Discs Online</source>
        <translation>Rechercher en ligne les disques inconnus</translation>
    </message>
    <message>
        <source>Choose a Release</source>
        <translation>Choisir une édition</translation>
    </message>
    <message>
        <source>MusicBrainz knows the disc from several releases:</source>
        <translation>MusicBrainz connaît ce disque dans plusieurs éditions :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>CD Database</source>
        <translation>Base de données des CD</translation>
    </message>
    <message>
        <source>CDs</source>
        <translation>CD</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Chercher</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Piste</translation>
    </message>
    <message>
        <source>Playable</source>
        <translation>Lisible</translation>
    </message>
    <message>
        <source>Has Lyrics</source>
        <translation>Avec paroles</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Converting...</source>
        <translation>Conversion...</translation>
    </message>
    <message>
        <source>Track To Search For</source>
        <translation>Piste à chercher</translation>
    </message>
    <message>
        <source>Enter the desired track:</source>
        <translation>Saisissez la piste voulue :</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Header file corrupt.</source>
        <translation>Fichier d&apos;en-tête endommagé.</translation>
    </message>
    <message>
        <source>Song already has a song file. Overwrite?</source>
        <translation>La chanson a déjà un fichier de chanson. L&apos;écraser ?</translation>
    </message>
    <message>
        <source>Source song file missing or invalid.</source>
        <translation>Fichier de chanson source absent ou non valide.</translation>
    </message>
    <message>
        <source>Not enough memory or not enough disk space to copy song file.</source>
        <translation>Mémoire ou espace disque insuffisant pour copier le fichier de chanson.</translation>
    </message>
    <message>
        <source>Error reading from stream!</source>
        <translation>Erreur de lecture du flux !</translation>
    </message>
    <message>
        <source>Calibrating and converting old file format....</source>
        <translation>Calibrage et conversion de l&apos;ancien format de fichier....</translation>
    </message>
    <message>
        <source>Uh Oh</source>
        <translation>Oups</translation>
    </message>
    <message>
        <source>Could not find song file!</source>
        <translation>Fichier de chanson introuvable !</translation>
    </message>
    <message>
        <source>Do you want to insert a new syllable at the beginning of the song?</source>
        <translation>Voulez-vous insérer une nouvelle syllabe au début de la chanson ?</translation>
    </message>
    <message>
        <source>Beginning of Song</source>
        <translation>Début de la chanson</translation>
    </message>
    <message>
        <source>Can&apos;t Delete</source>
        <translation>Suppression impossible</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>Minutage</translation>
    </message>
    <message>
        <source>HIT ME</source>
        <translation>TOP !</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>Oops</source>
        <translation>Oups</translation>
    </message>
    <message>
        <source>Duet</source>
        <translation>Duo</translation>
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
        <translation>Garder</translation>
    </message>
    <message>
        <source>Syllable</source>
        <translation>Syllabe</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Temps</translation>
    </message>
    <message>
        <source>Prev</source>
        <translation>Préc.</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suiv.</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Essai</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Endword</source>
        <translation>Fin de mot</translation>
    </message>
    <message>
        <source>Endline</source>
        <translation>Fin de ligne</translation>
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
        <translation>Personnaliser les couleurs</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>G</source>
        <translation>V</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Customize Font</source>
        <translation>Personnaliser la police</translation>
    </message>
    <message>
        <source>Line Spacing</source>
        <translation>Interligne</translation>
    </message>
    <message>
        <source>Your changes could not be saved:</source>
        <translation>Vos modifications n&apos;ont pas pu être enregistrées :</translation>
    </message>
    <message>
        <source>Load Disc Image</source>
        <translation>Charger une image de disque</translation>
    </message>
    <message>
        <source>Disc images (*.cue *.toc *.nrg);;All files (*)</source>
        <translation>Images de disque (*.cue *.toc *.nrg);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Import Database</source>
        <translation>Importer la base de données</translation>
    </message>
    <message>
        <source>Housekeeping</source>
        <translation>Nettoyage</translation>
    </message>
    <message>
        <source>Stage Display</source>
        <translation>Affichage scène</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Couleurs</translation>
    </message>
    <message>
        <source>Fonts</source>
        <translation>Polices</translation>
    </message>
    <message>
        <source>Reshuffle at end of playlist</source>
        <translation>Remélanger en fin de liste de lecture</translation>
    </message>
    <message>
        <source>Autoplay unrecognized CDs</source>
        <translation>Lire automatiquement les CD non reconnus</translation>
    </message>
    <message>
        <source>Skip Detection Setup</source>
        <translation>Réglage de la détection des sauts</translation>
    </message>
    <message>
        <source>Define Mixer</source>
        <translation>Définir le mélangeur</translation>
    </message>
    <message>
        <source>Import All</source>
        <translation>Tout importer</translation>
    </message>
    <message>
        <source>Export All</source>
        <translation>Tout exporter</translation>
    </message>
    <message>
        <source>Import Lyrics...</source>
        <translation>Importer des paroles...</translation>
    </message>
    <message>
        <source>Export Lyrics...</source>
        <translation>Exporter les paroles...</translation>
    </message>
    <message>
        <source>Find Lyrics Online</source>
        <translation>Chercher les paroles en ligne</translation>
    </message>
    <message>
        <source>Lyrics Delay...</source>
        <translation>Décalage des paroles...</translation>
    </message>
    <message>
        <source>Open Drawer</source>
        <translation>Ouvrir le tiroir</translation>
    </message>
    <message>
        <source>Close Drawer</source>
        <translation>Fermer le tiroir</translation>
    </message>
    <message>
        <source>Load Disc Image...</source>
        <translation>Charger une image de disque...</translation>
    </message>
    <message>
        <source>Eject</source>
        <translation>Éjecter</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Mixer</source>
        <translation>Mélangeur</translation>
    </message>
    <message>
        <source>Please Insert A CD</source>
        <translation>Veuillez insérer un CD</translation>
    </message>
    <message>
        <source>Please Select A Track</source>
        <translation>Veuillez choisir une piste</translation>
    </message>
    <message>
        <source>Please Define Lyrics First</source>
        <translation>Veuillez d&apos;abord saisir les paroles</translation>
    </message>
    <message>
        <source>Please Time Lyrics First</source>
        <translation>Veuillez d&apos;abord minuter les paroles</translation>
    </message>
    <message>
        <source>Volume Control</source>
        <translation>Contrôle du volume</translation>
    </message>
    <message>
        <source>Please select volume device:</source>
        <translation>Veuillez choisir le périphérique de volume :</translation>
    </message>
    <message>
        <source>Sound output (from the next start):</source>
        <translation>Sortie audio (au prochain démarrage) :</translation>
    </message>
    <message>
        <source>About Karvo CD</source>
        <translation>À propos de Karvo CD</translation>
    </message>
    <message>
        <source>Karvo CD</source>
        <translation>Karvo CD</translation>
    </message>
    <message>
        <source>A CD player that sings along</source>
        <translation>Un lecteur de CD qui chante avec vous</translation>
    </message>
    <message>
        <source>Code Version:</source>
        <translation>Version du code :</translation>
    </message>
    <message>
        <source>Playlist Length</source>
        <translation>Durée de la liste de lecture</translation>
    </message>
    <message>
        <source>Enter the desired time segment in minutes:</source>
        <translation>Saisissez la durée voulue en minutes :</translation>
    </message>
    <message>
        <source>Number Of Sides</source>
        <translation>Nombre de faces</translation>
    </message>
    <message>
        <source>Enter the number of desired segments:</source>
        <translation>Saisissez le nombre de segments voulu :</translation>
    </message>
    <message>
        <source>Configure</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Song Exchange</source>
        <translation>Échange de chansons</translation>
    </message>
    <message>
        <source>Lyrics</source>
        <translation>Paroles</translation>
    </message>
    <message>
        <source>Excessive skipping detected. Mark track as deleted?</source>
        <translation>Trop de sauts détectés. Marquer la piste comme supprimée ?</translation>
    </message>
    <message>
        <source>Circular skip detected. Mark track as deleted?</source>
        <translation>Saut en arrière détecté. Marquer la piste comme supprimée ?</translation>
    </message>
    <message>
        <source>Enable Skip Detection</source>
        <translation>Activer la détection des sauts</translation>
    </message>
    <message>
        <source>Track Deletion</source>
        <translation>Suppression de piste</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>Demander</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Jamais</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Après</translation>
    </message>
    <message>
        <source>Forward Skips</source>
        <translation>Sauts en avant</translation>
    </message>
    <message>
        <source>Circular Skips</source>
        <translation>Sauts en arrière</translation>
    </message>
    <message>
        <source>Disc id not known yet: it comes when the disc is read</source>
        <translation>Identifiant du disque encore inconnu : il viendra à la lecture du disque</translation>
    </message>
    <message>
        <source>Looking Up</source>
        <translation>Recherche...</translation>
    </message>
    <message>
        <source>Replace the names you gave this disc with those from MusicBrainz?</source>
        <translation>Remplacer les noms que vous avez donnés à ce disque par ceux de MusicBrainz ?</translation>
    </message>
    <message>
        <source>Sorry, you cannot delete a CD currently in the drive.</source>
        <translation>Désolé, impossible de supprimer un CD qui se trouve dans le lecteur.</translation>
    </message>
    <message>
        <source>Go Figure</source>
        <translation>Eh oui</translation>
    </message>
    <message>
        <source>Are You Sure?</source>
        <translation>Êtes-vous sûr ?</translation>
    </message>
    <message>
        <source>DELETING CD</source>
        <translation>SUPPRESSION DU CD</translation>
    </message>
    <message>
        <source>Lyrics Delay</source>
        <translation>Décalage des paroles</translation>
    </message>
    <message>
        <source>Delay:</source>
        <translation>Décalage :</translation>
    </message>
    <message>
        <source>Calibrate</source>
        <translation>Calibrer</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>Utiliser</translation>
    </message>
    <message>
        <source>No sound output to click on.</source>
        <translation>Aucune sortie audio pour les clics.</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Listen, then tap the space bar with the clicks.</source>
        <translation>Écoutez, puis tapez sur la barre d&apos;espace en même temps que les clics.</translation>
    </message>
    <message>
        <source>Lyrics files (*.lrc *.txt);;All files (*)</source>
        <translation>Fichiers de paroles (*.lrc *.txt);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Import Lyrics</source>
        <translation>Importer des paroles</translation>
    </message>
    <message>
        <source>This track has no lyrics to export.</source>
        <translation>Cette piste n&apos;a pas de paroles à exporter.</translation>
    </message>
    <message>
        <source>LRC, a time per line (*.lrc)</source>
        <translation>LRC, un temps par ligne (*.lrc)</translation>
    </message>
    <message>
        <source>Enhanced LRC, a time per syllable (*.lrc)</source>
        <translation>LRC étendu, un temps par syllabe (*.lrc)</translation>
    </message>
    <message>
        <source>UltraStar (*.txt)</source>
        <translation>UltraStar (*.txt)</translation>
    </message>
    <message>
        <source>Export Lyrics</source>
        <translation>Exporter les paroles</translation>
    </message>
    <message>
        <source>The disc changed before LRCLIB answered.</source>
        <translation>Le disque a changé avant la réponse de LRCLIB.</translation>
    </message>
    <message>
        <source>Another track was chosen before LRCLIB answered; ask again.</source>
        <translation>Une autre piste a été choisie avant la réponse de LRCLIB ; veuillez redemander.</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Karvo CD: Stage</source>
        <translation>Karvo CD : scène</translation>
    </message>
    <message>
        <source>Karvo CD Help</source>
        <translation>Aide de Karvo CD</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Sommaire</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Karvo CD: Drive Open</source>
        <translation>Karvo CD : lecteur ouvert</translation>
    </message>
    <message>
        <source>Karvo CD: Drive Not Ready</source>
        <translation>Karvo CD : lecteur pas prêt</translation>
    </message>
    <message>
        <source>Karvo CD: Reading Drive</source>
        <translation>Karvo CD : lecture du lecteur</translation>
    </message>
    <message>
        <source>Karvo CD: No CD</source>
        <translation>Karvo CD : pas de CD</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Sound server (PulseAudio, PipeWire)</source>
        <translation>Serveur de son (PulseAudio, PipeWire)</translation>
    </message>
    <message>
        <source>ALSA default device</source>
        <translation>Périphérique ALSA par défaut</translation>
    </message>
    <message>
        <source>Silent</source>
        <translation>Muet</translation>
    </message>
    <message>
        <source>Please Select Mixer Program</source>
        <translation>Veuillez choisir le programme de mélangeur</translation>
    </message>
    <message>
        <source>Custom Playlist</source>
        <translation>Liste de lecture personnalisée</translation>
    </message>
    <message>
        <source>Speakers and TVs can play the music late. Show the lyrics this much later
(or earlier, below 0). To measure it, press Calibrate and tap the space bar
in time with the clicks you hear, eight times or more.</source>
        <translation>Les enceintes et les téléviseurs peuvent jouer la musique en retard. Afficher les paroles d&apos;autant plus tard
(ou plus tôt, en dessous de 0). Pour le mesurer, appuyez sur Calibrer et tapez sur la barre d&apos;espace
en même temps que les clics, huit fois ou plus.</translation>
    </message>
    <message>
        <source>Scroll</source>
        <translation>Défilement</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>Lignes</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>Add &gt;&gt;</source>
        <translation>Ajouter &gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt; Remove</source>
        <translation>&lt;&lt; Retirer</translation>
    </message>
    <message>
        <source>Fit To Time</source>
        <translation>Ajuster à la durée</translation>
    </message>
    <message>
        <source>Total Playing Time:</source>
        <translation>Durée totale :</translation>
    </message>
    <message>
        <source>%1 lost tracks purged.</source>
        <translation>%1 pistes perdues supprimées.</translation>
    </message>
    <message>
        <source>The setting cannot be saved: %1 cannot be written.</source>
        <translation>Le réglage ne peut pas être enregistré : impossible d&apos;écrire %1.</translation>
    </message>
    <message>
        <source>The song file %1 is damaged (%2). It was left as it is.</source>
        <translation>Le fichier de chanson %1 est endommagé (%2). Il a été laissé tel quel.</translation>
    </message>
    <message>
        <source>The song file name &quot;%1&quot; is not a plain file name; the track has no song.</source>
        <translation>Le nom de fichier de chanson &quot;%1&quot; n&apos;est pas un simple nom de fichier ; la piste n&apos;a pas de chanson.</translation>
    </message>
    <message>
        <source>The track did not start playing, so the old song file %1 was not converted.</source>
        <translation>La lecture de la piste n&apos;a pas démarré : l&apos;ancien fichier de chanson %1 n&apos;a pas été converti.</translation>
    </message>
    <message>
        <source>Could not write the song file %1.</source>
        <translation>Impossible d&apos;écrire le fichier de chanson %1.</translation>
    </message>
    <message>
        <source>Could not delete the replaced song file %1: %2.</source>
        <translation>Impossible de supprimer le fichier de chanson remplacé %1 : %2.</translation>
    </message>
    <message>
        <source>Could not set the damaged song file %1 aside: %2.</source>
        <translation>Impossible de mettre de côté le fichier de chanson endommagé %1 : %2.</translation>
    </message>
    <message>
        <source>Could not set the damaged song file %1 aside: %2. The song was not saved.</source>
        <translation>Impossible de mettre de côté le fichier de chanson endommagé %1 : %2. La chanson n&apos;a pas été enregistrée.</translation>
    </message>
    <message>
        <source>Could not delete the song file %1: %2.</source>
        <translation>Impossible de supprimer le fichier de chanson %1 : %2.</translation>
    </message>
    <message>
        <source>Could not write the song file for this track.</source>
        <translation>Impossible d&apos;écrire le fichier de chanson de cette piste.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already has lyrics. Replace them?</source>
        <translation>&quot;%1&quot; a déjà des paroles. Les remplacer ?</translation>
    </message>
    <message>
        <source>Could not write %1.</source>
        <translation>Impossible d&apos;écrire %1.</translation>
    </message>
    <message>
        <source>Cannot ask LRCLIB: %1.</source>
        <translation>Impossible d&apos;interroger LRCLIB : %1.</translation>
    </message>
    <message>
        <source>LRCLIB knows &quot;%1&quot; by %2 as an instrumental.</source>
        <translation>LRCLIB connaît &quot;%1&quot; de %2 comme morceau instrumental.</translation>
    </message>
    <message>
        <source>LRCLIB has no lyrics for &quot;%1&quot; by %2.</source>
        <translation>LRCLIB n&apos;a pas de paroles pour &quot;%1&quot; de %2.</translation>
    </message>
    <message>
        <source>Could not write %1: the delay holds until the program ends.</source>
        <translation>Impossible d&apos;écrire %1 : le décalage vaut jusqu&apos;à la fin du programme.</translation>
    </message>
    <message>
        <source>File %1 is unassigned.</source>
        <translation>Le fichier %1 n&apos;est attribué à aucune piste.</translation>
    </message>
    <message>
        <source>Size: %1</source>
        <translation>Taille : %1</translation>
    </message>
    <message>
        <source>Delete?</source>
        <translation>Supprimer ?</translation>
    </message>
    <message>
        <source>Play or pause</source>
        <translation>Lecture ou pause</translation>
    </message>
    <message>
        <source>Two seconds back</source>
        <translation>Deux secondes en arrière</translation>
    </message>
    <message>
        <source>Two seconds on</source>
        <translation>Deux secondes en avant</translation>
    </message>
    <message>
        <source>Previous track</source>
        <translation>Piste précédente</translation>
    </message>
    <message>
        <source>Next track</source>
        <translation>Piste suivante</translation>
    </message>
    <message>
        <source>Repeat on or off</source>
        <translation>Répétition activée ou non</translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation>Volume plus fort</translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation>Volume moins fort</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>%1 elapsed</source>
        <translation>%1 écoulé</translation>
    </message>
    <message>
        <source>%1 remaining</source>
        <translation>%1 restant</translation>
    </message>
    <message>
        <source>Play order</source>
        <translation>Ordre de lecture</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Répétition</translation>
    </message>
    <message>
        <source>on</source>
        <translation>activée</translation>
    </message>
    <message>
        <source>off</source>
        <translation>désactivée</translation>
    </message>
    <message>
        <source>Play order position</source>
        <translation>Position dans l&apos;ordre de lecture</translation>
    </message>
    <message>
        <source>track %1, %2 of %3</source>
        <translation>piste %1, %2 sur %3</translation>
    </message>
    <message>
        <source>no track</source>
        <translation>aucune piste</translation>
    </message>
    <message>
        <source>Track position</source>
        <translation>Position dans la piste</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>playing</source>
        <translation>lecture</translation>
    </message>
    <message>
        <source>paused</source>
        <translation>en pause</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>arrêté</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Changes cannot be saved in %1 (%2). The stored discs and songs are shown, but nothing is written there.</source>
        <translation>Les modifications ne peuvent pas être enregistrées dans %1 (%2). Les disques et chansons enregistrés sont affichés, mais rien n&apos;y est écrit.</translation>
    </message>
    <message>
        <source>%1 could not be read (%2); it is left in place and will not be written over. The disc list starts empty.</source>
        <translation>%1 n&apos;a pas pu être lu (%2) ; il reste en place et ne sera pas écrasé. La liste des disques commence vide.</translation>
    </message>
    <message>
        <source>%1 could not be read (%2); it is left in place and will not be written over. The track list starts empty.</source>
        <translation>%1 n&apos;a pas pu être lu (%2) ; il reste en place et ne sera pas écrasé. La liste des pistes commence vide.</translation>
    </message>
    <message>
        <source>%1 could not be read (%2); it was kept as %3. The disc list starts empty.</source>
        <translation>%1 n&apos;a pas pu être lu (%2) ; il a été conservé sous le nom %3. La liste des disques commence vide.</translation>
    </message>
    <message>
        <source>%1 could not be read (%2); it was kept as %3. The track list starts empty.</source>
        <translation>%1 n&apos;a pas pu être lu (%2) ; il a été conservé sous le nom %3. La liste des pistes commence vide.</translation>
    </message>
    <message>
        <source>%1 CDs -- Database Viewer -- %2 Tracks</source>
        <translation>%1 CD -- Base de données -- %2 pistes</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>%1 is too large for a cue sheet (over 1 MiB)</source>
        <translation>%1 est trop grand pour une feuille cue (plus de 1 Mio)</translation>
    </message>
    <message>
        <source>%1 is missing (line %2 of the cue sheet)</source>
        <translation>%1 est introuvable (ligne %2 de la feuille cue)</translation>
    </message>
    <message>
        <source>%1 is not a file (line %2 of the cue sheet)</source>
        <translation>%1 n&apos;est pas un fichier (ligne %2 de la feuille cue)</translation>
    </message>
    <message>
        <source>cannot read %1 as WAVE, AIFF or FLAC: %2 (line %3 of the cue sheet)</source>
        <translation>impossible de lire %1 comme WAVE, AIFF ou FLAC : %2 (ligne %3 de la feuille cue)</translation>
    </message>
    <message>
        <source>%1 is %2; a disc image needs 44100 Hz, 16-bit, 2 channels</source>
        <translation>%1 est en %2 ; une image de disque demande 44100 Hz, 16 bits, 2 canaux</translation>
    </message>
    <message>
        <source>%1 is truncated: it ends before the length its header gives (line %2 of the cue sheet)</source>
        <translation>%1 est tronqué : il se termine avant la longueur indiquée par son en-tête (ligne %2 de la feuille cue)</translation>
    </message>
    <message>
        <source>cannot read %1: %2 (line %3 of the cue sheet)</source>
        <translation>impossible de lire %1 : %2 (ligne %3 de la feuille cue)</translation>
    </message>
    <message>
        <source>bad time &quot;%1&quot; (mm:ss:ff, 75 frames a second)</source>
        <translation>temps &quot;%1&quot; non valide (mm:ss:ff, 75 trames par seconde)</translation>
    </message>
    <message>
        <source>line %1 of the cue sheet: %2</source>
        <translation>ligne %1 de la feuille cue : %2</translation>
    </message>
    <message>
        <source>line %1 of the cue sheet: track %2 has no INDEX 01</source>
        <translation>ligne %1 de la feuille cue : la piste %2 n&apos;a pas d&apos;INDEX 01</translation>
    </message>
    <message>
        <source>the file name has no closing quote</source>
        <translation>il manque le guillemet fermant du nom de fichier</translation>
    </message>
    <message>
        <source>FILE names no file</source>
        <translation>FILE ne nomme aucun fichier</translation>
    </message>
    <message>
        <source>%1 is an MP3 file; only BINARY, MOTOROLA, WAVE, AIFF and FLAC files can be played</source>
        <translation>%1 est un fichier MP3 ; seuls les fichiers BINARY, MOTOROLA, WAVE, AIFF et FLAC peuvent être lus</translation>
    </message>
    <message>
        <source>unknown file type &quot;%1&quot; for %2 (BINARY, MOTOROLA, WAVE, AIFF or FLAC)</source>
        <translation>type de fichier &quot;%1&quot; inconnu pour %2 (BINARY, MOTOROLA, WAVE, AIFF ou FLAC)</translation>
    </message>
    <message>
        <source>TRACK before any FILE</source>
        <translation>TRACK avant tout FILE</translation>
    </message>
    <message>
        <source>the cue sheet names track &quot;%1&quot;; tracks are numbered 1 to 99</source>
        <translation>la feuille cue nomme la piste &quot;%1&quot; ; les pistes sont numérotées de 1 à 99</translation>
    </message>
    <message>
        <source>track %1 comes after track %2; tracks must rise</source>
        <translation>la piste %1 vient après la piste %2 ; les numéros de piste doivent croître</translation>
    </message>
    <message>
        <source>unknown track mode &quot;%1&quot;</source>
        <translation>mode de piste &quot;%1&quot; inconnu</translation>
    </message>
    <message>
        <source>INDEX before any TRACK</source>
        <translation>INDEX avant tout TRACK</translation>
    </message>
    <message>
        <source>bad index number &quot;%1&quot;</source>
        <translation>numéro d&apos;index &quot;%1&quot; non valide</translation>
    </message>
    <message>
        <source>INDEX %1 of track %2 out of order (INDEX %3 expected)</source>
        <translation>INDEX %1 de la piste %2 dans le désordre (INDEX %3 attendu)</translation>
    </message>
    <message>
        <source>INDEX at %1 lies before the previous index %2</source>
        <translation>l&apos;INDEX à %1 précède l&apos;index précédent %2</translation>
    </message>
    <message>
        <source>%1 before any TRACK</source>
        <translation>%1 avant tout TRACK</translation>
    </message>
    <message>
        <source>PREGAP after an INDEX of its track</source>
        <translation>PREGAP après un INDEX de sa piste</translation>
    </message>
    <message>
        <source>FLAGS before any TRACK</source>
        <translation>FLAGS avant tout TRACK</translation>
    </message>
    <message>
        <source>CDTEXTFILE names no file</source>
        <translation>CDTEXTFILE ne nomme aucun fichier</translation>
    </message>
    <message>
        <source>the cue sheet names no tracks</source>
        <translation>la feuille cue ne nomme aucune piste</translation>
    </message>
    <message>
        <source>a length is needed for each file</source>
        <translation>une durée est nécessaire pour chaque fichier</translation>
    </message>
    <message>
        <source>track %1 lies beyond the end of %2 (it starts at %3, the file holds %4)</source>
        <translation>la piste %1 se trouve après la fin de %2 (elle commence à %3, le fichier contient %4)</translation>
    </message>
    <message>
        <source>track %1 is a data track in the sound file %2</source>
        <translation>la piste %1 est une piste de données dans le fichier son %2</translation>
    </message>
    <message>
        <source>the files are too long for a disc</source>
        <translation>les fichiers sont trop longs pour un disque</translation>
    </message>
    <message>
        <source>track %1 lies beyond the end of %2 (INDEX %3 at %4, the file holds %5)</source>
        <translation>la piste %1 se trouve après la fin de %2 (INDEX %3 à %4, le fichier contient %5)</translation>
    </message>
    <message>
        <source>track %1 lies beyond the end of %2</source>
        <translation>la piste %1 se trouve après la fin de %2</translation>
    </message>
    <message>
        <source>track %1 has no length</source>
        <translation>la piste %1 n&apos;a pas de durée</translation>
    </message>
    <message>
        <source>no drive named</source>
        <translation>aucun lecteur indiqué</translation>
    </message>
    <message>
        <source>cannot use drive &quot;%1&quot;: %2</source>
        <translation>impossible d&apos;utiliser le lecteur &quot;%1&quot; : %2</translation>
    </message>
    <message>
        <source>%1 (from %2)</source>
        <translation>%1 (d&apos;après %2)</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>ce fichier n&apos;existe pas</translation>
    </message>
    <message>
        <source>not a disc image file</source>
        <translation>ce n&apos;est pas un fichier d&apos;image de disque</translation>
    </message>
    <message>
        <source>not a disc image file (it is %1)</source>
        <translation>ce n&apos;est pas un fichier d&apos;image de disque (c&apos;est %1)</translation>
    </message>
    <message>
        <source>no audio tracks (a data disc)</source>
        <translation>aucune piste audio (un disque de données)</translation>
    </message>
    <message>
        <source>not a readable disc image</source>
        <translation>ce n&apos;est pas une image de disque lisible</translation>
    </message>
    <message>
        <source>not a readable disc image (%1)</source>
        <translation>ce n&apos;est pas une image de disque lisible (%1)</translation>
    </message>
    <message>
        <source>the image holds no tracks</source>
        <translation>l&apos;image ne contient aucune piste</translation>
    </message>
    <message>
        <source>the image holds more than 99 tracks</source>
        <translation>l&apos;image contient plus de 99 pistes</translation>
    </message>
    <message>
        <source>track %1 starts before the image&apos;s data (has it an INDEX 01?)</source>
        <translation>la piste %1 commence avant les données de l&apos;image (a-t-elle un INDEX 01 ?)</translation>
    </message>
    <message>
        <source>track %1 lies beyond the end of the image&apos;s data</source>
        <translation>la piste %1 se trouve après la fin des données de l&apos;image</translation>
    </message>
    <message>
        <source>no image named</source>
        <translation>aucune image indiquée</translation>
    </message>
    <message>
        <source>cannot open the drive %1</source>
        <translation>impossible d&apos;ouvrir le lecteur %1</translation>
    </message>
    <message>
        <source>cannot open the drive %1 (%2)</source>
        <translation>impossible d&apos;ouvrir le lecteur %1 (%2)</translation>
    </message>
    <message>
        <source>no permission to read %1; ask the administrator for access to it</source>
        <translation>pas le droit de lire %1 ; demandez-en l&apos;accès à l&apos;administrateur</translation>
    </message>
    <message>
        <source>no permission to read %1; join the group &quot;%2&quot; that owns it (sudo usermod -aG %2 $USER) and log in again</source>
        <translation>pas le droit de lire %1 ; rejoignez le groupe &quot;%2&quot; qui le possède (sudo usermod -aG %2 $USER) et reconnectez-vous</translation>
    </message>
    <message>
        <source>not a CD drive</source>
        <translation>ce n&apos;est pas un lecteur de CD</translation>
    </message>
    <message>
        <source>cannot read the disc&apos;s table of contents</source>
        <translation>impossible de lire la table des matières du disque</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>cannot create %1: %2</source>
        <translation>impossible de créer %1 : %2</translation>
    </message>
    <message>
        <source>not written, the old file is kept: %1</source>
        <translation>non écrit, l&apos;ancien fichier est conservé : %1</translation>
    </message>
    <message>
        <source>not replaced, the old file is kept: %1</source>
        <translation>non remplacé, l&apos;ancien fichier est conservé : %1</translation>
    </message>
    <message>
        <source>written, but its folder could not be synced: %1</source>
        <translation>écrit, mais son dossier n&apos;a pas pu être synchronisé : %1</translation>
    </message>
    <message>
        <source>The disc list is full: KARVO.CDI and its continuation files hold %1 discs, the most the database can keep. The disc in the drive plays, but its names are kept only until the program ends.</source>
        <translation>La liste des disques est pleine : KARVO.CDI et ses fichiers de suite contiennent %1 disques, le maximum que la base de données peut garder. Le disque du lecteur est lu, mais ses noms ne sont conservés que jusqu&apos;à la fin du programme.</translation>
    </message>
    <message>
        <source>The track list is full: KARVO.TRI and its continuation files hold %1 tracks, the most the database can keep. The disc in the drive plays, but its track names are kept only until the program ends.</source>
        <translation>La liste des pistes est pleine : KARVO.TRI et ses fichiers de suite contiennent %1 pistes, le maximum que la base de données peut garder. Le disque du lecteur est lu, mais les noms de ses pistes ne sont conservés que jusqu&apos;à la fin du programme.</translation>
    </message>
    <message>
        <source>%1: the file ends early</source>
        <translation>%1 : le fichier se termine trop tôt</translation>
    </message>
    <message>
        <source>%1: unexpected content at TypeTag %2</source>
        <translation>%1 : contenu inattendu au TypeTag %2</translation>
    </message>
    <message>
        <source>%1 bytes instead of %2</source>
        <translation>%1 octets au lieu de %2</translation>
    </message>
    <message>
        <source>longer than %1 bytes</source>
        <translation>plus long que %1 octets</translation>
    </message>
    <message>
        <source>%1: not written, the damaged file there is kept</source>
        <translation>%1 : non écrit, le fichier endommagé qui s&apos;y trouve est conservé</translation>
    </message>
    <message>
        <source>%1: not written: %2</source>
        <translation>%1 : non écrit : %2</translation>
    </message>
    <message>
        <source>the disc in the drive could not be stored</source>
        <translation>le disque du lecteur n&apos;a pas pu être enregistré</translation>
    </message>
    <message>
        <source>the MusicBrainz service at %1</source>
        <translation>le service MusicBrainz à l&apos;adresse %1</translation>
    </message>
    <message>
        <source>cannot reach %1: %2</source>
        <translation>impossible de joindre %1 : %2</translation>
    </message>
    <message>
        <source>%1 answered with status %2</source>
        <translation>%1 a répondu avec le statut %2</translation>
    </message>
    <message>
        <source>%1 sent an answer that cannot be read (%2)</source>
        <translation>%1 a envoyé une réponse illisible (%2)</translation>
    </message>
    <message>
        <source>MusicBrainz knows no release of disc %1</source>
        <translation>MusicBrainz ne connaît aucune édition du disque %1</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>un dossier</translation>
    </message>
    <message>
        <source>a named pipe</source>
        <translation>un tube nommé</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>un périphérique</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>un socket</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>usage: karvo [OPTIONS] [IMAGE]</source>
        <translation>utilisation : karvo [OPTIONS] [IMAGE]</translation>
    </message>
    <message>
        <source>a disc image (.cue, .toc, .nrg) or a device such as /dev/sr0 to play;</source>
        <translation>une image de disque (.cue, .toc, .nrg) ou un périphérique comme /dev/sr0 à lire ;</translation>
    </message>
    <message>
        <source>given to the player that already runs, if one does</source>
        <translation>transmis au lecteur déjà lancé, s&apos;il y en a un</translation>
    </message>
    <message>
        <source>the same as IMAGE</source>
        <translation>comme IMAGE</translation>
    </message>
    <message>
        <source>the database, settings and songs; else $KARVO_HOME,</source>
        <translation>la base de données, les réglages et les chansons ; sinon $KARVO_HOME,</translation>
    </message>
    <message>
        <source>$XDG_DATA_HOME/karvo or ~/.local/share/karvo</source>
        <translation>$XDG_DATA_HOME/karvo ou ~/.local/share/karvo</translation>
    </message>
    <message>
        <source>pulse (the sound server), alsa, null (silent) or auto;</source>
        <translation>pulse (le serveur de son), alsa, null (muet) ou auto ;</translation>
    </message>
    <message>
        <source>else the choice of the volume device dialog</source>
        <translation>sinon le choix du dialogue Contrôle du volume</translation>
    </message>
    <message>
        <source>a simulated defect on a disc image (forward, circular, unreadable)</source>
        <translation>un défaut simulé sur une image de disque (forward, circular, unreadable)</translation>
    </message>
    <message>
        <source>this text</source>
        <translation>ce texte</translation>
    </message>
    <message>
        <source>the program&apos;s version</source>
        <translation>la version du programme</translation>
    </message>
    <message>
        <source>Keys of the main window:</source>
        <translation>Touches de la fenêtre principale :</translation>
    </message>
    <message>
        <source>Plays audio CDs and disc images and sings along with their lyrics.</source>
        <translation>Lit les CD audio et les images de disque et chante leurs paroles avec vous.</translation>
    </message>
    <message>
        <source>The drive cannot open its drawer.</source>
        <translation>Le lecteur ne peut pas ouvrir son tiroir.</translation>
    </message>
    <message>
        <source>The drive cannot close its drawer.</source>
        <translation>Le lecteur ne peut pas fermer son tiroir.</translation>
    </message>
    <message>
        <source>the compressed data is damaged (error %1 while expanding)</source>
        <translation>les données compressées sont endommagées (erreur %1 à la décompression)</translation>
    </message>
    <message>
        <source>the compressed data is cut short (%1 of %2 bytes)</source>
        <translation>les données compressées sont tronquées (%1 octets sur %2)</translation>
    </message>
    <message>
        <source>the disc has no track %1</source>
        <translation>le disque n&apos;a pas de piste %1</translation>
    </message>
    <message>
        <source>the disc has no artist yet: name it in CD Info first</source>
        <translation>le disque n&apos;a pas encore d&apos;artiste : indiquez-le d&apos;abord dans Infos CD</translation>
    </message>
    <message>
        <source>track %1 has no name yet: name it in CD Info first</source>
        <translation>la piste %1 n&apos;a pas encore de nom : nommez-la d&apos;abord dans Infos CD</translation>
    </message>
    <message>
        <source>no free song file name in %1</source>
        <translation>aucun nom de fichier de chanson libre dans %1</translation>
    </message>
    <message>
        <source>larger than any song</source>
        <translation>plus grand que toute chanson</translation>
    </message>
    <message>
        <source>every name for it is taken</source>
        <translation>tous les noms possibles sont pris</translation>
    </message>
    <message>
        <source>no free file name in %1</source>
        <translation>aucun nom de fichier libre dans %1</translation>
    </message>
    <message>
        <source>track %1 already has a song (%2)</source>
        <translation>la piste %1 a déjà une chanson (%2)</translation>
    </message>
    <message>
        <source>the song file for track %1 could not be written</source>
        <translation>le fichier de chanson de la piste %1 n&apos;a pas pu être écrit</translation>
    </message>
    <message>
        <source>%1 song was not exported:</source>
        <translation>%1 chanson n&apos;a pas été exportée :</translation>
    </message>
    <message>
        <source>%1 songs were not exported:</source>
        <translation>%1 chansons n&apos;ont pas été exportées :</translation>
    </message>
    <message>
        <source>All songs exported.</source>
        <translation>Toutes les chansons ont été exportées.</translation>
    </message>
    <message>
        <source>%1 exported.</source>
        <translation>%1 exporté.</translation>
    </message>
    <message>
        <source>Imported %1 song.</source>
        <translation>%1 chanson importée.</translation>
    </message>
    <message>
        <source>Imported %1 songs.</source>
        <translation>%1 chansons importées.</translation>
    </message>
</context>
</TS>
