<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="de_DE">
<context>
    <name>Kalibrierung</name>
    <message>
        <location filename="../src/state/Bildwoerter.cpp" line="+16"/>
        <source>Es gibt noch keinen Bezugspunkt.</source>
        <translation>There is no reference point yet.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ein Bezugspunkt allein reicht nicht: es fehlt eine frühere Kalibrierung, deren Steigung bleiben könnte. Bitte einen zweiten Bezugspunkt anderer Temperatur hinzufügen.</source>
        <translation>One reference point alone is not enough: there is no earlier calibration whose slope could stay. Please add a second reference point of another temperature.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Die Temperatur eines Bezugspunkts ist keine Zahl.</source>
        <translation>The temperature of a reference point is not a number.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Die Bezugspunkte liegen zu nah beieinander: ihre Rohwerte unterscheiden sich um weniger als 20 Schritte. Bitte Bezüge mit deutlich verschiedener Temperatur wählen.</source>
        <translation>The reference points are too close together: their raw values differ by less than 20 steps. Please choose references of clearly different temperature.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Der wärmere Bezugspunkt zeigt keinen höheren Rohwert. Bitte die Temperaturen prüfen.</source>
        <translation>The warmer reference point does not show a higher raw value. Please check the temperatures.</translation>
    </message>
</context>
<context>
    <name>Palette</name>
    <message>
        <location filename="../src/ui/Seitenleiste.cpp" line="+43"/>
        <source>Eisen</source>
        <translation>Iron</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Weiß heiß</source>
        <translation>White Hot</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Regenbogen</source>
        <translation>Rainbow</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Schwarz heiß</source>
        <translation>Black Hot</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Inferno</source>
        <translation>Inferno</translation>
    </message>
</context>
<context>
    <name>Start</name>
    <message>
        <location filename="../src/ui/Start.cpp" line="+60"/>
        <source>Zeigt das Live-Bild einer HIKMICRO-USB-Wärmebildkamera.</source>
        <translation>Shows the live picture of a HIKMICRO USB thermal camera.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>eine Rohaufnahme (.yuyv), die anstelle der Kamera abgespielt wird; läuft Glimmwarte schon, spielt das offene Fenster sie ab</source>
        <translation>a raw recording (.yuyv) to play instead of the camera; if Glimmwarte is running already, its open window plays it</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Nur eine Rohaufnahme auf einmal</source>
        <translation>Only one raw recording at a time</translation>
    </message>
</context>
<context>
    <name>Verarbeiter</name>
    <message>
        <location filename="../src/state/Bildwoerter.cpp" line="-16"/>
        <source>warm</source>
        <translation>warm</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>kalt</source>
        <translation>cold</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Bezug wird aufgenommen …</source>
        <translation>Taking reference…</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>wärmer</source>
        <translation>warmer</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>kälter</source>
        <translation>colder</translation>
    </message>
</context>
<context>
    <name>glimmwarte::Befehle</name>
    <message>
        <location filename="../src/ui/Befehle.cpp" line="+12"/>
        <source>Rohaufnahme öffnen …</source>
        <translation>Open Raw Recording…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kalibrierung sichern …</source>
        <translation>Save calibration …</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kalibrierung laden …</source>
        <translation>Load calibration …</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ablage zeigen</source>
        <translation>Show Folder</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Foto</source>
        <translation>Photo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Über Glimmwarte</source>
        <translation>About Glimmwarte</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Foto sichern (%1)</source>
        <translation>Save Photo (%1)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Video aufnehmen oder stoppen (%1)</source>
        <translation>Record or Stop Video (%1)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ablage im Dateimanager zeigen</source>
        <translation>Show Folder in File Manager</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Video stoppen</source>
        <translation>Stop Video</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Video aufnehmen</source>
        <translation>Record Video</translation>
    </message>
</context>
<context>
    <name>glimmwarte::Einzelfenster</name>
    <message>
        <location filename="../src/ui/Einzelfenster.cpp" line="+75"/>
        <source>Glimmwarte läuft schon, antwortet aber nicht</source>
        <translation>Glimmwarte is running already but does not answer</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Glimmwarte läuft schon, hat die Anfrage aber nicht angenommen</source>
        <translation>Glimmwarte is running already but did not take the request</translation>
    </message>
</context>
<context>
    <name>glimmwarte::Farbskala</name>
    <message>
        <location filename="../src/ui/Farbskala.cpp" line="+119"/>
        <source>wärmer</source>
        <translation>warmer</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>warm</source>
        <translation>warm</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>kälter</source>
        <translation>colder</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>kalt</source>
        <translation>cold</translation>
    </message>
</context>
<context>
    <name>glimmwarte::Hauptansicht</name>
    <message>
        <location filename="../src/ui/Hauptansicht.cpp" line="+123"/>
        <source>jetzt</source>
        <translation>now</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>vor 10 s</source>
        <translation>10 s ago</translation>
    </message>
</context>
<context>
    <name>glimmwarte::Hauptfenster</name>
    <message>
        <location filename="../src/ui/Hauptfenster.cpp" line="+81"/>
        <source>Werkzeugleiste</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Zuletzt geöffnet</source>
        <translation>Open Recent</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Aufnahme</source>
        <translation>Recording</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Keine Softwareverwaltung gefunden, die nach Updates sucht</source>
        <translation>No software centre found to check for updates</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&lt;b&gt;Glimmwarte %1&lt;/b&gt;&lt;p&gt;Zeigt das Live-Bild einer HIKMICRO-USB-Wärmebildkamera.&lt;/p&gt;&lt;p&gt;Freie Software unter der GNU General Public License, Version 3 oder später.&lt;/p&gt;</source>
        <translation>&lt;b&gt;Glimmwarte %1&lt;/b&gt;&lt;p&gt;Shows the live picture of a HIKMICRO USB thermal camera.&lt;/p&gt;&lt;p&gt;Free software under the GNU General Public License, version 3 or later.&lt;/p&gt;</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Rohaufnahme von Glimmwarte (.yuyv) wählen</source>
        <translation>Choose a Glimmwarte Raw Recording (.yuyv)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Rohaufnahme (*.yuyv)</source>
        <translation>Raw Recording (*.yuyv)</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Kalibrierung sichern</source>
        <translation>Save calibration</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+13"/>
        <source>Kalibrierung (*.json)</source>
        <translation>Calibration (*.json)</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>Kalibrierung laden</source>
        <translation>Load calibration</translation>
    </message>
</context>
<context>
    <name>glimmwarte::Seitenleiste</name>
    <message>
        <location filename="../src/ui/Seitenleiste.cpp" line="+124"/>
        <source>Wärme</source>
        <translation>Heat</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Wärmestufe unter der Maus</source>
        <translation>Heat level under the mouse</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Die Bilder kommen ohne gültige Kennzeile an, die Bildausrichtung kann verschoben sein.</source>
        <translation>The frames arrive without a valid metadata line; the picture may be misaligned.</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Aufnahme</source>
        <translation>Recording</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Rohdaten mitschreiben</source>
        <translation>Record Raw Data</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Speichert zusätzlich alle Kamerabilder mit Kennzeile (.yuyv, etwa 150 MB je Minute). Glimmwarte kann sie später wieder abspielen.</source>
        <translation>Also saves every camera frame with its metadata line (.yuyv, about 150 MB per minute). Glimmwarte can play them back later.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Darstellung</source>
        <translation>Display</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Palette</source>
        <translation>Palette</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Geglättet</source>
        <translation>Smoothed</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>0°</source>
        <translation>0°</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>90°</source>
        <translation>90°</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>180°</source>
        <translation>180°</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>270°</source>
        <translation>270°</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Drehen</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Spiegeln</source>
        <translation>Mirror</translation>
    </message>
    <message>
        <location line="-223"/>
        <source>sucht …</source>
        <translation>searching…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>keine Kamera</source>
        <translation>no camera</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>kein Zugriff</source>
        <translation>no access</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>falscher Modus</source>
        <translation>wrong mode</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Kamera live</source>
        <translation>camera live</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>%1 %</source>
        <translation>%1%</translation>
    </message>
    <message>
        <location line="+179"/>
        <source>Ausreißer abschneiden</source>
        <translation>Clip Outliers</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Heiß/Kalt markieren</source>
        <translation>Mark Hot/Cold</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Quelle</source>
        <translation>Source</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Zustand</source>
        <translation>Status</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Bilder/s</source>
        <translation>Frames/s</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Zurück zur Kamera</source>
        <translation>Back to Camera</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Temperaturänderung</source>
        <translation>Temperature change</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Temperatur</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>Abweichung vom Bezug</source>
        <translation>Change from reference</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Im Differenzbild zeigen die Farben die Änderung seit dem Bezug: dunkel = gleich, rot = wärmer, blau = kälter. Die Änderung in K %1.</source>
        <translation>In the difference image the colours show the change since the reference: dark = unchanged, red = warmer, blue = colder. The change in K %1.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Die Farben zeigen wärmer und kälter innerhalb des Bildes. Temperaturen %1.</source>
        <translation>The colours show warmer and colder within the picture. Temperatures %1.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Im Differenzbild zeigen die Farben die Änderung seit dem Bezug: dunkel = gleich, rot = wärmer, blau = kälter. Werte in Sensorstufen, noch nicht in °C.</source>
        <translation>In the difference image the colors show the change since the reference: dark = same, red = warmer, blue = colder. Values in sensor steps, not yet in °C.</translation>
    </message>
    <message>
        <location line="-11"/>
        <source>Sensorwert</source>
        <translation>Sensor value</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Die Farben zeigen wärmer und kälter innerhalb des Bildes (0 % = kältester, 100 % = wärmster Punkt). Die Sensorwerte sind noch nicht in °C umgerechnet (Kalibrierung offen).</source>
        <translation>The colors show warmer and colder within the picture (0% = coldest, 100% = warmest point). The sensor values are not yet converted to °C (calibration pending).</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Stopp</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>glimmwarte::Studio</name>
    <message>
        <location filename="../src/state/Studio.cpp" line="+62"/>
        <source>Kein Dateimanager, der die Ablage zeigt: %1</source>
        <translation>No file manager to show the storage folder: %1</translation>
    </message>
    <message>
        <location filename="../src/state/StudioQuelle.cpp" line="+117"/>
        <source>%1 wird nicht geöffnet, solange ein Video aufgenommen wird.</source>
        <translation>%1 is not opened while a video is being recorded.</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>%1 gibt es nicht</source>
        <translation>%1 does not exist</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 ist leer</source>
        <translation>%1 is empty</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 enthält kein ganzes Bild</source>
        <translation>%1 does not hold a whole frame</translation>
    </message>
    <message>
        <location filename="../src/state/StudioKalibrierung.cpp" line="+23"/>
        <source>Der Bezugspunkt liegt außerhalb des Bildes.</source>
        <translation>The reference point lies outside the picture.</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>Keine Kalibrierung zum Sichern.</source>
        <translation>No calibration to save.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Kalibrierung nicht gesichert: %1</source>
        <translation>Calibration not saved: %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Kalibrierung gesichert: %1</source>
        <translation>Calibration saved: %1</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Kalibrierung geladen: %1</source>
        <translation>Calibration loaded: %1</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Kalibriert aus einem Bezugspunkt und der Steigung davor.</source>
        <translation>Calibrated from one reference point and the slope before.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Kalibriert aus %1 Bezugspunkten.</source>
        <translation>Calibrated from %1 reference points.</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Die Einstellungen sind nicht beschreibbar: die Kalibrierung gilt nur, bis Glimmwarte endet.</source>
        <translation>The settings cannot be written: the calibration holds only until Glimmwarte quits.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Die Kalibrierung der laufenden Aufnahme ist nicht gesichert: %1</source>
        <translation>The running recording&apos;s calibration is not saved: %1</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Die gespeicherte Kalibrierung der Kamera ist unbrauchbar: %1</source>
        <translation>The camera&apos;s stored calibration cannot be used: %1</translation>
    </message>
    <message>
        <location line="+36"/>
        <location filename="../src/state/StudioQuelle.cpp" line="+2"/>
        <location line="+4"/>
        <source>%1 ist nicht lesbar: %2</source>
        <translation>%1 cannot be read: %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 ist unbrauchbar: %2</source>
        <translation>%1 cannot be used: %2</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Die Bezugsfläche hält die Kalibrierung wieder.</source>
        <translation>The reference area holds the calibration again.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Der Bezugshalt ruht: die Bezugsfläche liegt außerhalb des Bildes. Der letzte Versatz bleibt.</source>
        <translation>The drift hold pauses: the reference area lies outside the picture. The last offset stays.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Der Bezugshalt ruht: die Bezugsfläche ändert sich anders als das übrige Bild, etwas verdeckt sie wohl. Der letzte Versatz bleibt. Hat sich das Bild bleibend geändert, die Fläche unter „Bezugsfläche gegen Drift“ neu wählen.</source>
        <translation>The drift hold pauses: the reference area changes unlike the rest of the picture, something probably covers it. The last offset stays. If the scene has changed for good, choose the area again under “Reference area against drift”.</translation>
    </message>
    <message>
        <location filename="../src/state/StudioQuelle.cpp" line="-4"/>
        <source>keine gewöhnliche Datei</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <location filename="../src/state/Studio.cpp" line="+155"/>
        <location filename="../src/state/StudioKalibrierung.cpp" line="-219"/>
        <source>Noch kein Bild</source>
        <translation>No picture yet</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Foto nicht gesichert: %1</source>
        <translation>Photo not saved: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Foto gesichert: %1</source>
        <translation>Photo saved: %1</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Aufnahme nicht gestartet: %1</source>
        <translation>Recording not started: %1</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Aufnahme läuft, ohne ihre Kalibrierung: %1</source>
        <translation>Recording, without its calibration: %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Aufnahme läuft. In einer Pause der Wiedergabe wird nichts aufgenommen, danach geht das Video ohne Lücke weiter.</source>
        <translation>Recording. While playback is paused nothing is recorded; afterwards the video goes on without a gap.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Aufnahme läuft</source>
        <translation>Recording in progress</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Video fehlerhaft: %1</source>
        <translation>Video failed: %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Video gesichert (fragmentiert): %1 (%2 Bilder); %3</source>
        <translation>Video saved (fragmented): %1 (%2 frames); %3</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Video gesichert: %1 (%2 Bilder)</source>
        <translation>Video saved: %1 (%2 frames)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>; Rohdaten unvollständig: %1</source>
        <translation>; raw data incomplete: %1</translation>
    </message>
</context>
<context>
    <name>glimmwarte::Temperaturbereich</name>
    <message>
        <location filename="../src/ui/Temperaturbereich.cpp" line="+37"/>
        <source>aus einem Bezugspunkt und der Steigung davor; gilt für Oberflächen mit ähnlichem Emissionsgrad</source>
        <translation>from one reference point and the slope before; valid for surfaces of similar emissivity</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>aus %1 Bezugspunkten, größte Abweichung %2; gilt für Oberflächen mit ähnlichem Emissionsgrad</source>
        <translation>from %1 reference points, largest deviation %2; valid for surfaces of similar emissivity</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Temperatur</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Kalibrieren …</source>
        <translation>Calibrate …</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Einen Bezug bekannter Temperatur im Bild anklicken und seine Temperatur eingeben. Solange ruht das Ziehen der Profillinie.</source>
        <translation>Click a reference of known temperature in the picture and enter its temperature. Meanwhile the profile line cannot be dragged.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>°C</source>
        <translation>°C</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Hinzufügen</source>
        <translation>Add</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Entfernen</source>
        <translation>Remove</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Neu beginnen</source>
        <translation>Start over</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Bezugsfläche gegen Drift</source>
        <translation>Reference area against drift</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Bei %1, %2:</source>
        <translation>At %1, %2:</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>„%1“ ist keine Temperatur. Bitte eine Zahl in °C eingeben, etwa 36,6.</source>
        <translation>“%1” is not a temperature. Please enter a number in °C, such as 36.6.</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>%1. Rohwert %2 → %3</source>
        <translation>%1. raw value %2 → %3</translation>
    </message>
    <message>
        <location line="+4"/>
        <source> (Bezugsfläche)</source>
        <translation> (reference area)</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Punkt %1</source>
        <translation>Point %1</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>T = %1 · Rohwert %2 %3 °C; größte Abweichung %4</source>
        <translation>T = %1 · raw value %2 %3 °C; largest deviation %4</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Nicht kalibriert: die Werte sind Sensorstufen.</source>
        <translation>Not calibrated: the values are sensor steps.</translation>
    </message>
</context>
<context>
    <name>glimmwarte::Verlaufsbalken</name>
    <message>
        <location filename="../src/ui/Farbskala.cpp" line="-46"/>
        <source>gleich</source>
        <translation>same</translation>
    </message>
</context>
<context>
    <name>glimmwarte::Werkzeugbereich</name>
    <message>
        <location filename="../src/ui/Werkzeugbereich.cpp" line="+37"/>
        <source>Bezug steht</source>
        <translation>Reference set</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Bezug wird aufgenommen …</source>
        <translation>Taking reference…</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Stapelt die Bilder auf 512 × 384: weniger Rauschen, Ruhiges wird feiner. Bewegtes übernimmt sofort den neuen Wert. Gestapelt: </source>
        <translation>Stacks the frames at 512 × 384: less noise, still parts get finer. Moving parts take the new value at once. Stacked: </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Je wärmer unter dem Fadenkreuz, desto höher der Ton (180–1440 Hz). Ohne Maus im Bild gilt die Bildmitte.</source>
        <translation>The warmer under the crosshair, the higher the tone (180–1440 Hz). Without the mouse in the picture, the center counts.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source> Jetzt %1 Hz.</source>
        <translation> Now %1 Hz.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Werkzeuge</source>
        <translation>Tools</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Differenzbild</source>
        <translation>Difference Image</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Neuer Bezug</source>
        <translation>New Reference</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Zeigt nur, was seit dem Bezug wärmer (rot) oder kälter (blau) geworden ist. Kamera dabei ruhig halten.</source>
        <translation>Shows only what has become warmer (red) or colder (blue) since the reference. Hold the camera still.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Wärme-Wasserfall</source>
        <translation>Heat Waterfall</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Zeichnet den Verlauf entlang der gelben Linie über die Zeit auf, neueste Zeile oben. Linie mit der Maus ins Bild ziehen.</source>
        <translation>Plots the heat along the yellow line over time, newest row at the top. Drag the line into the picture with the mouse.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Superauflösung</source>
        <translation>Super-Resolution</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Wärme als Ton</source>
        <translation>Heat as Sound</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Lautstärke</source>
        <translation>Volume</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Ruht, solange das Differenzbild an ist.</source>
        <translation>Paused while the difference image is on.</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Kein Tonausgang: %1</source>
        <translation>No sound output: %1</translation>
    </message>
</context>
<context>
    <name>glimmwarte::Wiedergabeleiste</name>
    <message>
        <location filename="../src/ui/Wiedergabeleiste.cpp" line="+32"/>
        <source>%1:%2,%3</source>
        <translation>%1:%2.%3</translation>
    </message>
    <message>
        <location line="+61"/>
        <source>Bild %1 von %2</source>
        <translation>Frame %1 of %2</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Schleife</source>
        <translation>Loop</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Nach dem letzten Bild von vorn beginnen</source>
        <translation>Start over after the last frame</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Ein Bild zurück (←)</source>
        <translation>One frame back (←)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ein Bild vor (→)</source>
        <translation>One frame forward (→)</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>Abspielen (Leertaste)</source>
        <translation>Play (Space)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Pause (Leertaste)</source>
        <translation>Pause (Space)</translation>
    </message>
</context>
<context>
    <name>glimmwarte::Zustandshinweis</name>
    <message>
        <location filename="../src/ui/Zustandshinweis.cpp" line="+19"/>
        <source>Ende der Aufnahme</source>
        <translation>End of recording</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Kamera wird gesucht …</source>
        <translation>Looking for the camera…</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Keine HIKMICRO-Wärmebildkamera am USB.
Kamera einstecken, sie wird von selbst erkannt.</source>
        <translation>No HIKMICRO thermal camera on USB.
Plug the camera in; it is detected automatically.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Die Kamera bietet den Modus 256 × 196 nicht an.
Temperaturen sind so nicht lesbar.</source>
        <translation>The camera does not offer the 256 × 196 mode.
Temperatures cannot be read without it.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Glimmwarte darf die Kamera nicht benutzen.</source>
        <translation>Glimmwarte is not allowed to use the camera.</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Anleitung zum Kamerazugriff öffnen</source>
        <translation>Open Camera Access Guide</translation>
    </message>
</context>
</TS>
