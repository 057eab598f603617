<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>A</name>
    <message>
        <location filename="../main/clanguagemanager.cpp" line="20"/>
        <location filename="../main/main.cpp" line="9"/>
        <source>Sprache</source>
        <extracomment>Hier den Namen der Sprache eintragen!</extracomment>
        <translation>deutsch</translation>
    </message>
</context>
<context>
    <name>CBluetoothInterface</name>
    <message>
        <location filename="../../core/comm/cbluetoothinterface.cpp" line="55"/>
        <source>An operation was attempted while the wireless service was not ready!</source>
        <translation>Es wurde eine Operation versucht, während der Funkdienst nicht bereit war!</translation>
    </message>
    <message>
        <location filename="../../core/comm/cbluetoothinterface.cpp" line="58"/>
        <source>An attempt to write a new value to a characteristic failed!</source>
        <translation>Das Schreiben eines neuen Werts in eine Charakteristik ist fehlgeschlagen!</translation>
    </message>
    <message>
        <location filename="../../core/comm/cbluetoothinterface.cpp" line="61"/>
        <source>An attempt to write a new value to a descriptor failed!</source>
        <translation>Das Schreiben eines neuen Werts in einen Deskriptor ist fehlgeschlagen!</translation>
    </message>
    <message>
        <location filename="../../core/comm/cbluetoothinterface.cpp" line="64"/>
        <source>An attempt to read a characteristic value failed!</source>
        <translation>Das Lesen eines Charakteristikwerts ist fehlgeschlagen!</translation>
    </message>
    <message>
        <location filename="../../core/comm/cbluetoothinterface.cpp" line="66"/>
        <source>An attempt to read a descriptor value failed!</source>
        <translation>Das Lesen eines Deskriptorwerts ist fehlgeschlagen!</translation>
    </message>
    <message>
        <location filename="../../core/comm/cbluetoothinterface.cpp" line="71"/>
        <source>An unknown error occurred when interacting with the service!</source>
        <translation>Bei der Kommunikation mit dem Dienst ist ein unbekannter Fehler aufgetreten!</translation>
    </message>
    <message>
        <location filename="../../core/comm/cbluetoothinterface.cpp" line="154"/>
        <source>The wireless module offers no UART configuration for the serial settings of the device; its configuration is left unchanged.</source>
        <translation>Das Funkmodul bietet keine UART-Konfiguration für die seriellen Einstellungen des Geräts; seine Konfiguration bleibt unverändert.</translation>
    </message>
</context>
<context>
    <name>CBrakkoFront</name>
    <message>
        <location filename="../../plugins/rkt907/cpicturefront.cpp" line="19"/>
        <source>Brakko TXQ</source>
        <translation>Brakko TXQ</translation>
    </message>
    <message>
        <location filename="../../plugins/rkt907/cpicturefront.cpp" line="20"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location filename="../../plugins/rkt907/cpicturefront.cpp" line="21"/>
        <source>Device name</source>
        <translation>Gerätename</translation>
    </message>
</context>
<context>
    <name>CBubbleWidget</name>
    <message>
        <location filename="../kit/cbubblewidget.ui" line="13"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
</context>
<context>
    <name>CButtonBar</name>
    <message>
        <location filename="../kit/cbuttonbar.ui" line="15"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
</context>
<context>
    <name>CChartView</name>
    <message>
        <location filename="../charts/cchartview.cpp" line="368"/>
        <source>sec</source>
        <translation>s</translation>
    </message>
</context>
<context>
    <name>CDT4170Front</name>
    <message>
        <location filename="../../plugins/dt4170/cdt4170front.ui" line="20"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4170/cdt4170front.ui" line="69"/>
        <source>Device name</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4170/cdt4170front.ui" line="158"/>
        <source>HELP_TEXT_PLUGIN_DT4170_FRONT</source>
        <translation>Vorderansicht des Geräts. Solange die Wiedergabe-Taste gedrückt ist, liest das Programm die Anzeige des Geräts zyklisch und zeigt sie hier mit der Status-LED.</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4170/cdt4170front.cpp" line="37"/>
        <source>Front Stop</source>
        <translation>Lesen der Anzeige beenden</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4170/cdt4170front.cpp" line="37"/>
        <location filename="../../plugins/dt4170/cdt4170front.cpp" line="56"/>
        <source>Front Play</source>
        <translation>Anzeige zyklisch lesen</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4170/cdt4170front.cpp" line="73"/>
        <source>DT 4170</source>
        <translation>DT 4170</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4170/cdt4170front.cpp" line="75"/>
        <source>DT 4190</source>
        <translation>DT 4190</translation>
    </message>
</context>
<context>
    <name>CDT4180Front</name>
    <message>
        <location filename="../../plugins/dt4180/cdt4180front.ui" line="14"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4180/cdt4180front.ui" line="54"/>
        <source>Device name</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4180/cdt4180front.ui" line="107"/>
        <source>HELP_TEXT_PLUGIN_DT4180_FRONT</source>
        <translation>Frontansicht des DT 4180. Anzeige, Leuchten und Tasten sind ein festes Bild: sie zeigen keine Werte des Geräts und lösen nichts aus.</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4180/cdt4180front.ui" line="198"/>
        <source>-26.9</source>
        <translation>-26.9</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4180/cdt4180front.cpp" line="26"/>
        <source>DT 4180</source>
        <translation>DT 4180</translation>
    </message>
</context>
<context>
    <name>CDT4620Backend</name>
    <message>
        <location filename="../../plugins/dt4620/cdt4620backend.cpp" line="101"/>
        <location filename="../../plugins/dt4620/cdt4620backend.cpp" line="155"/>
        <source>Read ErrorLog</source>
        <translation>Fehlerspeicher lesen</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620backend.cpp" line="155"/>
        <source>Read error log data failed!</source>
        <translation>Lesen des Fehlerspeichers fehlgeschlagen!</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620backend.cpp" line="224"/>
        <source>Write Parameter</source>
        <translation>Parameter schreiben</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620backend.cpp" line="371"/>
        <source>Reset Device</source>
        <translation>Gerät zurücksetzen</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620backend.cpp" line="376"/>
        <source>Clear Error Log</source>
        <translation>Fehlerspeicher löschen</translation>
    </message>
</context>
<context>
    <name>CDT4620ErrorTableWidget</name>
    <message>
        <location filename="../../plugins/dt4620/cdt4620errortablewidget.ui" line="9"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620errortablewidget.ui" line="25"/>
        <source>HELP_TEXT_PLUGIN_DT4620_ERROR_LOG_TABLE</source>
        <translation>Die Einträge des Fehlerspeichers: Zeitstempel (Tage.Stunden:Minuten:Sekunden), Funktionsindex, Fehlerklasse und Fehlercode. Der neueste Eintrag ist markiert.</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620errortablewidget.ui" line="40"/>
        <source>Timestamp</source>
        <translation>Zeitstempel</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620errortablewidget.ui" line="41"/>
        <source>Function Index</source>
        <translation>Funktionsindex</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620errortablewidget.ui" line="42"/>
        <source>Error Class</source>
        <translation>Fehlerklasse</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620errortablewidget.ui" line="43"/>
        <source>Error Code</source>
        <translation>Fehlercode</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620errortablewidget.cpp" line="24"/>
        <location filename="../../plugins/dt4620/cdt4620errortablewidget.cpp" line="47"/>
        <source>Read error log</source>
        <translation>Fehlerspeicher lesen</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620errortablewidget.cpp" line="26"/>
        <location filename="../../plugins/dt4620/cdt4620errortablewidget.cpp" line="49"/>
        <source>Erase error log</source>
        <translation>Fehlerspeicher löschen</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620errortablewidget.cpp" line="40"/>
        <source>ErrorLog</source>
        <translation>Fehlerprotokoll</translation>
    </message>
</context>
<context>
    <name>CDT4620Front</name>
    <message>
        <location filename="../../plugins/dt4620/cdt4620front.ui" line="9"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620front.ui" line="32"/>
        <source>Device name</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620front.cpp" line="17"/>
        <location filename="../../plugins/dt4620/cdt4620front.cpp" line="35"/>
        <source>Reset device</source>
        <translation>Gerät zurücksetzen</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620front.cpp" line="28"/>
        <source>ZAREX-STB DT 4620</source>
        <translation>ZAREX-STB DT 4620</translation>
    </message>
</context>
<context>
    <name>CDT4620ParameterDialog</name>
    <message>
        <location filename="../../plugins/dt4620/cdt4620parameterdialog.ui" line="6"/>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620parameterdialog.ui" line="28"/>
        <source>Enter PIN</source>
        <translation>PIN eingeben</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620parameterdialog.ui" line="30"/>
        <source>Send PIN</source>
        <translation>PIN senden</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620parameterdialog.ui" line="33"/>
        <source>Write Parameter</source>
        <translation>Parameter schreiben</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620parameterdialog.ui" line="35"/>
        <source>Read Parameter</source>
        <translation>Parameter lesen</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620parameterdialog.ui" line="37"/>
        <source>Verify Parameter</source>
        <translation>Parameter prüfen</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620parameterdialog.ui" line="39"/>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.cpp" line="176"/>
        <source>%1/%2 completed.</source>
        <translation>%1/%2 abgeschlossen.</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.cpp" line="197"/>
        <source>Success.</source>
        <translation>Erfolgreich.</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.cpp" line="197"/>
        <source>Failed!</source>
        <translation>Fehlgeschlagen!</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.cpp" line="212"/>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.cpp" line="215"/>
        <source>Written to the device: %1</source>
        <translation>Ins Gerät geschrieben: %1</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.cpp" line="217"/>
        <source>Not written to the device: %1</source>
        <translation>Nicht ins Gerät geschrieben: %1</translation>
    </message>
</context>
<context>
    <name>CDT4620PinDialog</name>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.ui" line="6"/>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.ui" line="28"/>
        <source>Enter PIN</source>
        <translation>PIN eingeben</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.ui" line="30"/>
        <source>Send PIN</source>
        <translation>PIN senden</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.cpp" line="83"/>
        <source>Success.</source>
        <translation>Erfolgreich.</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.cpp" line="83"/>
        <source>Failed!</source>
        <translation>Fehlgeschlagen!</translation>
    </message>
</context>
<context>
    <name>CDT4620PinEntry</name>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.cpp" line="48"/>
        <source>PIN is too short! Enter a valid PIN (4 digits)!</source>
        <translation>PIN ist zu kurz! Bitte eine gültige PIN (4 Ziffern) eingeben!</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.cpp" line="60"/>
        <source>Success.</source>
        <translation>Erfolgreich.</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.cpp" line="60"/>
        <source>Failed!</source>
        <translation>Fehlgeschlagen!</translation>
    </message>
</context>
<context>
    <name>CDataBackend</name>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="262"/>
        <source>Could not connect nfc interface.</source>
        <translation>NFC-Schnittstelle konnte nicht verbunden werden.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="265"/>
        <location filename="../../core/backend/cdatabackend.cpp" line="303"/>
        <source>Could not connect interface %1.</source>
        <translation>Schnittstelle %1 konnte nicht verbunden werden.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="270"/>
        <source>Interface activated. Wait for device.</source>
        <translation>Schnittstelle aktiviert. Warte auf Gerät.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="272"/>
        <source>Interface %1 connected.</source>
        <translation>Schnittstelle %1 verbunden.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="286"/>
        <source>Could not configure interface %1!</source>
        <translation>Schnittstelle %1 konnte nicht konfiguriert werden!</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="288"/>
        <location filename="../../core/backend/cdatabackend.cpp" line="295"/>
        <source>Reset Interface</source>
        <translation>Schnittstelle zurücksetzen</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="289"/>
        <source>Could not configure the wireless interface and establish device connection!</source>
        <translation>Die Funkschnittstelle konnte nicht konfiguriert und die Geräteverbindung nicht hergestellt werden!</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="294"/>
        <source>Configured interface %1 successfully.</source>
        <translation>Schnittstelle %1 erfolgreich konfiguriert.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="296"/>
        <source>Configured the wireless interface successfully. Reconnect the wireless module manually in the Windows settings menu!</source>
        <translation>Die Funkschnittstelle wurde erfolgreich konfiguriert. Verbinden Sie das Funkmodul im Einstellungsmenü von Windows manuell neu!</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="321"/>
        <source>NFC interface deactivated.</source>
        <translation>NFC-Schnittstelle deaktiviert.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="327"/>
        <source>Interface %1 disconnected.</source>
        <translation>Schnittstelle %1 getrennt.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="374"/>
        <source>Connection to %1 lost. Reconnecting...</source>
        <translation>Verbindung zu %1 verloren. Verbindung wird wiederhergestellt...</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="379"/>
        <location filename="../../core/backend/cdatabackend.cpp" line="392"/>
        <location filename="../../core/backend/cdatabackend.cpp" line="437"/>
        <source>Device communication</source>
        <translation>Gerätekommunikation</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="380"/>
        <source>Connection to %1 lost. The request was not completed; the connection is being restored.</source>
        <translation>Verbindung zu %1 verloren. Die Anfrage wurde nicht abgeschlossen; die Verbindung wird wiederhergestellt.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="385"/>
        <source>Connection to %1 lost.</source>
        <translation>Verbindung zu %1 verloren.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="393"/>
        <source>Connection to %1 lost. The interface has been closed.</source>
        <translation>Verbindung zu %1 verloren. Die Schnittstelle wurde geschlossen.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="415"/>
        <source>Connection to %1 restored.</source>
        <translation>Verbindung zu %1 wiederhergestellt.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="429"/>
        <source>Connection to %1 restored, but the device &apos;%2&apos; no longer answers there.
Its pages have been closed; scan for the device again.</source>
        <translation>Verbindung zu %1 wiederhergestellt, doch das Gerät &apos;%2&apos; antwortet dort nicht mehr.
Seine Seiten wurden geschlossen; bitte das Gerät erneut suchen.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="522"/>
        <source>Device description &apos;%1&apos; skipped: not a regular file or larger than %2 MB.</source>
        <translation>Gerätebeschreibung &apos;%1&apos; übersprungen: keine reguläre Datei oder größer als %2 MB.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="690"/>
        <source>%1: Request not sent! The connection to %2 is lost.</source>
        <translation>%1: Anfrage nicht gesendet! Die Verbindung zu %2 ist verloren.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="929"/>
        <source>No valid device found!</source>
        <translation>Kein gültiges Gerät gefunden!</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="931"/>
        <location filename="../../core/backend/cdatabackend.cpp" line="970"/>
        <location filename="../../core/backend/cdatabackend.cpp" line="986"/>
        <location filename="../../core/backend/cdatabackend.cpp" line="994"/>
        <location filename="../../core/backend/cdatabackend.cpp" line="1016"/>
        <location filename="../../core/backend/cdatabackend.cpp" line="1026"/>
        <location filename="../../core/backend/cdatabackend.cpp" line="1034"/>
        <location filename="../../core/backend/cdatabackend.cpp" line="1183"/>
        <location filename="../../core/backend/cdatabackend.cpp" line="1203"/>
        <location filename="../../core/backend/cdatabackend.cpp" line="1218"/>
        <location filename="../../core/backend/cdatabackend.cpp" line="1313"/>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="968"/>
        <source>Device &apos;%1&apos; not supported!</source>
        <translation>Gerät &apos;%1&apos; wird nicht unterstützt!</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="983"/>
        <source>Device with order number &apos;%1&apos; and parameter version &apos;%2&apos; not supported!</source>
        <translation>Gerät mit Bestellnummer &apos;%1&apos; und Parameterversion &apos;%2&apos; wird nicht unterstützt!</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="995"/>
        <source>More then one device file found! Use file with highest parameter version!</source>
        <translation>Mehr als eine Gerätedatei gefunden! Die Datei mit der höchsten Parameterversion wird verwendet!</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1012"/>
        <source>No device file with a matching parameter version for device with order number &apos;%1&apos; found! Device parameter version: &apos;%2&apos;!</source>
        <translation>Keine Gerätedatei mit passender Parameterversion für das Gerät mit Bestellnummer &apos;%1&apos; gefunden! Parameterversion des Geräts: &apos;%2&apos;!</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1024"/>
        <source>Could not setup data model for device &apos;%1&apos;!</source>
        <translation>Datenmodell für Gerät &apos;%1&apos; konnte nicht aufgebaut werden!</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1033"/>
        <source>The range of %1 cannot be used (minimum above maximum); it cannot be edited.</source>
        <translation>Der Bereich von %1 ist nicht verwendbar (Minimum über Maximum); der Wert kann nicht bearbeitet werden.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1035"/>
        <source>These parameters have a range that cannot be used (minimum above maximum) and cannot be edited:
%1</source>
        <translation>Diese Parameter haben einen nicht verwendbaren Bereich (Minimum über Maximum) und können nicht bearbeitet werden:
%1</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1059"/>
        <source>Device &apos;%1&apos; %2.</source>
        <translation>Gerät &apos;%1&apos; %2.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1059"/>
        <source>selected</source>
        <translation>ausgewählt</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1059"/>
        <source>found</source>
        <translation>gefunden</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1181"/>
        <source>Something went wrong!
Device check without active device...</source>
        <translation>Etwas ist schiefgelaufen!
Geräteprüfung ohne aktives Gerät...</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1199"/>
        <source>Mismatch beetween selected device and read data.
Wrong device selected! (&apos;%1&apos; != &apos;%2&apos;)</source>
        <translation>Ausgewähltes Gerät und gelesene Daten passen nicht zusammen.
Falsches Gerät ausgewählt! (&apos;%1&apos; != &apos;%2&apos;)</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1214"/>
        <source>Parameter version mismatch beetween selected device and read data!
(&apos;%1&apos; != &apos;%2&apos;)</source>
        <translation>Die Parameterversion des ausgewählten Geräts passt nicht zu den gelesenen Daten!
(&apos;%1&apos; != &apos;%2&apos;)</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1311"/>
        <source>No valid device!</source>
        <translation>Kein gültiges Gerät!</translation>
    </message>
</context>
<context>
    <name>CDateTimeDialog</name>
    <message>
        <location filename="../pages/cdatetimedialog.ui" line="9"/>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <location filename="../pages/cdatetimedialog.ui" line="55"/>
        <source>HELP_TEXT_DEVICE_DATETIME</source>
        <translation>Datum und Uhrzeit der Geräteuhr, wie sie zuletzt gelesen wurden.</translation>
    </message>
    <message>
        <location filename="../pages/cdatetimedialog.ui" line="56"/>
        <source>Device DateTime</source>
        <translation>Geräteuhr</translation>
    </message>
    <message>
        <location filename="../pages/cdatetimedialog.ui" line="70"/>
        <location filename="../pages/cdatetimedialog.ui" line="110"/>
        <source>HH:mm:ss</source>
        <translation>HH:mm:ss</translation>
    </message>
    <message>
        <location filename="../pages/cdatetimedialog.ui" line="80"/>
        <location filename="../pages/cdatetimedialog.ui" line="120"/>
        <source>dd.MM.yyyy</source>
        <translation>dd.MM.yyyy</translation>
    </message>
    <message>
        <location filename="../pages/cdatetimedialog.ui" line="86"/>
        <source>HELP_TEXT_READ_DATETIME</source>
        <translation>Liest Datum und Uhrzeit aus dem Gerät.</translation>
    </message>
    <message>
        <location filename="../pages/cdatetimedialog.ui" line="87"/>
        <source>Read DateTime</source>
        <translation>Uhr lesen</translation>
    </message>
    <message>
        <location filename="../pages/cdatetimedialog.ui" line="95"/>
        <source>HELP_TEXT_SYSTEM_DATETIME</source>
        <translation>Datum und Uhrzeit dieses PCs.</translation>
    </message>
    <message>
        <location filename="../pages/cdatetimedialog.ui" line="96"/>
        <source>PC DateTime</source>
        <translation>PC-Uhr</translation>
    </message>
    <message>
        <location filename="../pages/cdatetimedialog.ui" line="126"/>
        <source>HELP_TEXT_WRITE_DATETIME</source>
        <translation>Stellt die Geräteuhr auf Datum und Uhrzeit dieses PCs.</translation>
    </message>
    <message>
        <location filename="../pages/cdatetimedialog.ui" line="127"/>
        <source>Set DateTime</source>
        <translation>Uhr stellen</translation>
    </message>
    <message>
        <location filename="../pages/cdatetimedialog.cpp" line="155"/>
        <location filename="../pages/cdatetimedialog.cpp" line="156"/>
        <source>invalid</source>
        <translation>ungültig</translation>
    </message>
</context>
<context>
    <name>CDefaultFront</name>
    <message>
        <location filename="../kit/cdefaultfront.ui" line="13"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location filename="../kit/cdefaultfront.ui" line="31"/>
        <location filename="../kit/cdefaultfront.cpp" line="7"/>
        <source>Device name</source>
        <translation>Gerätename</translation>
    </message>
</context>
<context>
    <name>CDeviceInfoWidget</name>
    <message>
        <location filename="../pages/cdeviceinfowidget.cpp" line="26"/>
        <location filename="../pages/cdeviceinfowidget.cpp" line="69"/>
        <source>Read device info</source>
        <translation>Geräteinformationen lesen</translation>
    </message>
    <message>
        <location filename="../pages/cdeviceinfowidget.cpp" line="33"/>
        <location filename="../pages/cdeviceinfowidget.cpp" line="63"/>
        <source>Write device info</source>
        <translation>Geräteinformationen schreiben</translation>
    </message>
    <message>
        <location filename="../pages/cdeviceinfowidget.cpp" line="38"/>
        <location filename="../pages/cdeviceinfowidget.cpp" line="66"/>
        <location filename="../pages/cdeviceinfowidget.cpp" line="83"/>
        <source>Set DateTime</source>
        <translation>Datum und Uhrzeit stellen</translation>
    </message>
</context>
<context>
    <name>CDiagramProfile</name>
    <message>
        <location filename="../diagram/cdiagramprofile.cpp" line="20"/>
        <source>Save diagram settings</source>
        <translation>Diagrammeinstellungen speichern</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramprofile.cpp" line="21"/>
        <source>Load diagram settings</source>
        <translation>Diagrammeinstellungen laden</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramprofile.cpp" line="23"/>
        <source>Could not load diagram settings file &apos;%1&apos;!</source>
        <translation>Diagrammeinstellungsdatei &apos;%1&apos; konnte nicht geladen werden!</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramprofile.cpp" line="25"/>
        <source>Could not load diagram settings! File version does not match! (&apos;%1&apos; &lt; &apos;%2&apos;)</source>
        <translation>Diagrammeinstellungen konnten nicht geladen werden! Dateiversion passt nicht! (&apos;%1&apos; &lt; &apos;%2&apos;)</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramprofile.cpp" line="27"/>
        <source>Could not load diagram settings! Wrong device selected! (&apos;%1&apos; != &apos;%2&apos;)</source>
        <translation>Diagrammeinstellungen konnten nicht geladen werden! Falsches Gerät ausgewählt! (&apos;%1&apos; != &apos;%2&apos;)</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramprofile.cpp" line="29"/>
        <source>Could not load diagram settings! Wrong pab version! (&apos;%1&apos; != &apos;%2&apos;)</source>
        <translation>Diagrammeinstellungen konnten nicht geladen werden! Falsche Prozessdatenversion! (&apos;%1&apos; != &apos;%2&apos;)</translation>
    </message>
</context>
<context>
    <name>CDiagramWidget</name>
    <message>
        <location filename="../diagram/cdiagramwidget.ui" line="7"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.ui" line="108"/>
        <source>Selection</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.ui" line="166"/>
        <source>Clear selection</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.ui" line="176"/>
        <source>Select all</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.ui" line="251"/>
        <source>Diagram</source>
        <translation>Diagramm</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.ui" line="308"/>
        <source>Analog</source>
        <translation>Analog</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.ui" line="341"/>
        <source>Digital</source>
        <translation>Digital</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.ui" line="397"/>
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="305"/>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="305"/>
        <source>Play</source>
        <translation>Start</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="308"/>
        <source>Stop record</source>
        <translation>Aufzeichnung beenden</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="308"/>
        <source>Start record</source>
        <translation>Aufzeichnung starten</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="311"/>
        <source>Abort Countinuous</source>
        <translation>Fortlaufend beenden</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="311"/>
        <source>Countinuous</source>
        <translation>Fortlaufend</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="314"/>
        <source>Autoscale</source>
        <translation>Autoskalierung</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="317"/>
        <source>remove marker</source>
        <translation>Marker entfernen</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="320"/>
        <source>Load diagram settings</source>
        <translation>Diagrammeinstellungen laden</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="323"/>
        <source>Save diagram settings</source>
        <translation>Diagrammeinstellungen speichern</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="326"/>
        <source>Read device record</source>
        <translation>Geräteaufzeichnung lesen</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="329"/>
        <location filename="../diagram/cdiagramwidget.cpp" line="871"/>
        <location filename="../diagram/cdiagramwidget.cpp" line="873"/>
        <source>Erase device record</source>
        <translation>Geräteaufzeichnung löschen</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="332"/>
        <source>Load device record</source>
        <translation>Aufzeichnung laden</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="335"/>
        <source>Save device record</source>
        <translation>Geräteaufzeichnung speichern</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="658"/>
        <source>Set Color of %1</source>
        <translation>Farbe von %1 festlegen</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="719"/>
        <source>%1 data point set</source>
        <translation>%1 Datenpunkt gewählt</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="719"/>
        <source>%1 data points set</source>
        <translation>%1 Datenpunkte gewählt</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="871"/>
        <source>Device record erased!</source>
        <translation>Geräteaufzeichnung gelöscht!</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="873"/>
        <source>Could not erase device record!</source>
        <translation>Geräteaufzeichnung konnte nicht gelöscht werden!</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="881"/>
        <location filename="../diagram/cdiagramwidget.cpp" line="922"/>
        <location filename="../diagram/cdiagramwidget.cpp" line="924"/>
        <location filename="../diagram/cdiagramwidget.cpp" line="927"/>
        <source>Read data records</source>
        <translation>Datensätze lesen</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="881"/>
        <source>No data record to read!</source>
        <translation>Kein Datensatz zum Lesen vorhanden!</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="886"/>
        <source>Read Device Record Data</source>
        <translation>Daten der Geräteaufzeichnung lesen</translation>
    </message>
    <message numerus="yes">
        <location filename="../diagram/cdiagramwidget.cpp" line="924"/>
        <source>%n data record(s) successfully read!</source>
        <translation>
            <numerusform>%n Datensatz erfolgreich gelesen!</numerusform>
            <numerusform>%n Datensätze erfolgreich gelesen!</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="927"/>
        <source>No valid data read!</source>
        <translation>Keine gültigen Daten gelesen!</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="906"/>
        <source>Only %1 of %2 data records read!</source>
        <translation>Nur %1 von %2 Datensätzen gelesen!</translation>
    </message>
    <message numerus="yes">
        <location filename="../diagram/cdiagramwidget.cpp" line="908"/>
        <source>The device refused %n data record(s).</source>
        <translation>
            <numerusform>Das Gerät hat %n Datensatz verweigert.</numerusform>
            <numerusform>Das Gerät hat %n Datensätze verweigert.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="911"/>
        <source>The device did not answer.</source>
        <translation>Das Gerät hat nicht geantwortet.</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="914"/>
        <source>The connection to the device was lost.</source>
        <translation>Die Verbindung zum Gerät ist verloren gegangen.</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="917"/>
        <source>The read was stopped when the progress window was closed.</source>
        <translation>Das Lesen wurde beendet, als das Fortschrittsfenster geschlossen wurde.</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="944"/>
        <source>Save data record</source>
        <translation>Datensatz speichern</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="946"/>
        <source>Could not save data record! Live recording is still running!</source>
        <translation>Datensatz konnte nicht gespeichert werden! Die Live-Aufzeichnung läuft noch!</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="967"/>
        <source>Successfully saved recorded data in file &apos;%1&apos;!</source>
        <translation>Aufgezeichnete Daten erfolgreich in Datei &apos;%1&apos; gespeichert!</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="983"/>
        <source>Load Data file</source>
        <translation>Datendatei laden</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="990"/>
        <source>Load Recorded Data</source>
        <translation>Aufgezeichnete Daten laden</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="1012"/>
        <source>%1 data records with 
%2 data points successfully loaded!</source>
        <translation>%1 Datenreihen mit 
%2 Datenpunkten erfolgreich geladen!</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="1030"/>
        <source>No selection made, settings will not be saved!</source>
        <translation>Keine Auswahl getroffen, die Einstellungen werden nicht gespeichert!</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="1039"/>
        <source>Kelvara Zudozevi Diagram Settings (*.dgx);; Alle Dateien (*.*)</source>
        <translation>Kelvara Zudozevi Diagrammeinstellungen (*.dgx);; Alle Dateien (*.*)</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="1045"/>
        <source>Could not save diagram settings file &apos;%1&apos;!</source>
        <translation>Diagrammeinstellungsdatei &apos;%1&apos; konnte nicht gespeichert werden!</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="1056"/>
        <source>Kelvara Zudozevi Diagram Settings (*.dgx)</source>
        <translation>Kelvara Zudozevi Diagrammeinstellungen (*.dgx)</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="790"/>
        <source>Live reading</source>
        <translation>Live-Lesen</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="791"/>
        <source>Live reading stopped: the device did not deliver the process data.
%1</source>
        <translation>Live-Lesen beendet: Das Gerät hat die Prozessdaten nicht geliefert.
%1</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="780"/>
        <source>No process data for %1 s.</source>
        <translation>Seit %1 s keine Prozessdaten.</translation>
    </message>
</context>
<context>
    <name>CErrorTableWidget</name>
    <message>
        <location filename="../pages/cerrortablewidget.ui" line="7"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.ui" line="42"/>
        <source>HELP_TEXT_ERROR_LOG_TABLE</source>
        <translation>Die Tabelle zeigt die im Fehlerspeicher des Geräts eingetragenen Fehler mit Fehlercode, Fehlertext sowie Uhrzeit und Datum ihres Auftretens.</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.ui" line="62"/>
        <source>Error code</source>
        <translation>Fehlercode</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.ui" line="63"/>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.ui" line="64"/>
        <source>Occurance time</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.ui" line="65"/>
        <source>Occurance date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="18"/>
        <source>No Error</source>
        <translation>Kein Fehler</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="19"/>
        <source>Error 1</source>
        <translation>Fehler 1</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="20"/>
        <source>Error 2</source>
        <translation>Fehler 2</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="21"/>
        <source>Error 3</source>
        <translation>Fehler 3</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="22"/>
        <source>Error 4</source>
        <translation>Fehler 4</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="23"/>
        <source>Error 5</source>
        <translation>Fehler 5</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="24"/>
        <source>Error 6</source>
        <translation>Fehler 6</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="25"/>
        <source>Error 7</source>
        <translation>Fehler 7</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="26"/>
        <source>Error 8</source>
        <translation>Fehler 8</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="27"/>
        <source>Error 9</source>
        <translation>Fehler 9</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="28"/>
        <source>Error 10</source>
        <translation>Fehler 10</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="29"/>
        <source>Error 11</source>
        <translation>Fehler 11</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="30"/>
        <source>Error 12</source>
        <translation>Fehler 12</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="31"/>
        <source>Error 13</source>
        <translation>Fehler 13</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="32"/>
        <source>Error 14</source>
        <translation>Fehler 14</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="33"/>
        <source>Error 15</source>
        <translation>Fehler 15</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="34"/>
        <source>Error 16</source>
        <translation>Fehler 16</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="35"/>
        <source>Error 17</source>
        <translation>Fehler 17</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="36"/>
        <source>Error 18</source>
        <translation>Fehler 18</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="37"/>
        <source>Error 19</source>
        <translation>Fehler 19</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="38"/>
        <source>Error 20</source>
        <translation>Fehler 20</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="39"/>
        <source>Error 21</source>
        <translation>Fehler 21</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="40"/>
        <source>Error 22</source>
        <translation>Fehler 22</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="41"/>
        <source>Error 23</source>
        <translation>Fehler 23</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="42"/>
        <source>Error 24</source>
        <translation>Fehler 24</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="43"/>
        <source>Error 25</source>
        <translation>Fehler 25</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="44"/>
        <source>Error 26</source>
        <translation>Fehler 26</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="45"/>
        <source>Error 27</source>
        <translation>Fehler 27</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="46"/>
        <source>Error 28</source>
        <translation>Fehler 28</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="47"/>
        <source>Error 29</source>
        <translation>Fehler 29</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="48"/>
        <source>Error 30</source>
        <translation>Fehler 30</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="49"/>
        <source>Error 31</source>
        <translation>Fehler 31</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="50"/>
        <source>Error 32</source>
        <translation>Fehler 32</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="51"/>
        <source>Error 33</source>
        <translation>Fehler 33</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="52"/>
        <source>Error 34</source>
        <translation>Fehler 34</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="83"/>
        <location filename="../pages/cerrortablewidget.cpp" line="86"/>
        <location filename="../pages/cerrortablewidget.cpp" line="212"/>
        <source>Read error log</source>
        <translation>Fehlerspeicher lesen</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="89"/>
        <location filename="../pages/cerrortablewidget.cpp" line="215"/>
        <source>Erase error log</source>
        <translation>Fehlerspeicher löschen</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="96"/>
        <location filename="../pages/cerrortablewidget.cpp" line="190"/>
        <location filename="../pages/cerrortablewidget.cpp" line="232"/>
        <source>dd.MM.yyyy</source>
        <translation>dd.MM.yyyy</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="187"/>
        <source>hh:mm:ss</source>
        <translation>hh:mm:ss</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="225"/>
        <source>Log</source>
        <translation>Fehlerspeicher</translation>
    </message>
</context>
<context>
    <name>CFlasher</name>
    <message>
        <location filename="../../core/backend/cflasher.cpp" line="204"/>
        <source>The firmware file &apos;%1&apos; is too large (%2 bytes); a device takes at most %3 bytes. The update was not started.</source>
        <translation>Die Firmware-Datei &apos;%1&apos; ist zu groß (%2 Bytes); ein Gerät nimmt höchstens %3 Bytes auf. Das Update wurde nicht gestartet.</translation>
    </message>
</context>
<context>
    <name>CGM2500Backend</name>
    <message>
        <location filename="../../plugins/gm2500/cgm2500backend.cpp" line="108"/>
        <source>GM2500 Factory Defaults</source>
        <translation>GM2500 Werkseinstellungen</translation>
    </message>
    <message>
        <location filename="../../plugins/gm2500/cgm2500backend.cpp" line="125"/>
        <source>Load factory defaults failed!</source>
        <translation>Laden der Werkseinstellungen fehlgeschlagen!</translation>
    </message>
    <message>
        <location filename="../../plugins/gm2500/cgm2500backend.cpp" line="154"/>
        <source>Save factory defaults failed!</source>
        <translation>Speichern der Werkseinstellungen fehlgeschlagen!</translation>
    </message>
</context>
<context>
    <name>CGM2500FactoryWidget</name>
    <message>
        <location filename="../../plugins/gm2500/cgm2500factorywidget.ui" line="14"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location filename="../../plugins/gm2500/cgm2500factorywidget.cpp" line="37"/>
        <source>Load factory defaults</source>
        <translation>Werkseinstellungen laden</translation>
    </message>
    <message>
        <location filename="../../plugins/gm2500/cgm2500factorywidget.cpp" line="39"/>
        <source>Save factory defaults</source>
        <translation>Werkseinstellungen speichern</translation>
    </message>
    <message>
        <location filename="../../plugins/gm2500/cgm2500factorywidget.cpp" line="45"/>
        <source>GM2500 Factory Defaults</source>
        <translation>GM2500 Werkseinstellungen</translation>
    </message>
</context>
<context>
    <name>CGlobals</name>
    <message>
        <location filename="../../core/model/cglobals.cpp" line="41"/>
        <source>Parameter version:</source>
        <translation>Parameterversion:</translation>
    </message>
    <message>
        <location filename="../../core/model/cglobals.cpp" line="43"/>
        <source>Order number:</source>
        <translation>Bestellnummer:</translation>
    </message>
</context>
<context>
    <name>CIOMappingScrollForm</name>
    <message>
        <location filename="../pages/ciomappingwidget.ui" line="6"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
</context>
<context>
    <name>CIOMappingWidget</name>
    <message>
        <location filename="../pages/ciomappingwidget.cpp" line="34"/>
        <location filename="../pages/ciomappingwidget.cpp" line="166"/>
        <source>Read I/O mapping</source>
        <translation>E/A-Zuordnung lesen</translation>
    </message>
    <message>
        <location filename="../pages/ciomappingwidget.cpp" line="40"/>
        <location filename="../pages/ciomappingwidget.cpp" line="168"/>
        <source>Write I/O mapping</source>
        <translation>E/A-Zuordnung schreiben</translation>
    </message>
    <message>
        <location filename="../pages/ciomappingwidget.cpp" line="120"/>
        <source>I/O mapping of type &apos;%1&apos; not written: the page shows no mapping.</source>
        <translation>E/A-Zuordnung vom Typ &apos;%1&apos; nicht geschrieben: die Seite zeigt keine Zuordnung.</translation>
    </message>
    <message>
        <location filename="../pages/ciomappingwidget.cpp" line="176"/>
        <source>IOMapping DIn</source>
        <translation>E/A-Zuordnung DIn</translation>
    </message>
    <message>
        <location filename="../pages/ciomappingwidget.cpp" line="178"/>
        <source>IOMapping AIn</source>
        <translation>E/A-Zuordnung AIn</translation>
    </message>
    <message>
        <location filename="../pages/ciomappingwidget.cpp" line="180"/>
        <source>IOMapping DOut</source>
        <translation>E/A-Zuordnung DOut</translation>
    </message>
    <message>
        <location filename="../pages/ciomappingwidget.cpp" line="182"/>
        <source>IOMapping AOut</source>
        <translation>E/A-Zuordnung AOut</translation>
    </message>
</context>
<context>
    <name>CIOTableWidget</name>
    <message>
        <location filename="../pages/ciotablewidget.ui" line="6"/>
        <location filename="../pages/ciotablewidget.cpp" line="58"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
</context>
<context>
    <name>CInfoDialog</name>
    <message>
        <location filename="../kit/cinfodialog.cpp" line="20"/>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <location filename="../kit/cinfodialog.cpp" line="22"/>
        <source>Built</source>
        <translation>Erstellt</translation>
    </message>
    <message>
        <location filename="../kit/cinfodialog.cpp" line="23"/>
        <source>Qt Version</source>
        <translation>Qt-Version</translation>
    </message>
</context>
<context>
    <name>CItem</name>
    <message>
        <location filename="../../core/model/citem.cpp" line="12"/>
        <source>digital</source>
        <translation>digital</translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="13"/>
        <source>analog</source>
        <translation>analog</translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="14"/>
        <source>right</source>
        <translation>rechts</translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="15"/>
        <source>left</source>
        <translation>links</translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="16"/>
        <source>Time of day</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="17"/>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="18"/>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="19"/>
        <source>M2 - M1</source>
        <translation>M2 - M1</translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="20"/>
        <source>M 2</source>
        <translation>M 2</translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="21"/>
        <source>M 1</source>
        <translation>M 1</translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="22"/>
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="23"/>
        <source>Axis</source>
        <translation>Achse</translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="24"/>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="25"/>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="26"/>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="27"/>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="28"/>
        <source>Caption</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="1046"/>
        <source>dd.MM.yyyy hh:mm:ss,zzz</source>
        <translation>dd.MM.yyyy hh:mm:ss,zzz</translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="1047"/>
        <source>dd.MM.yyyy hh:mm:ss</source>
        <translation>dd.MM.yyyy hh:mm:ss</translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="1052"/>
        <source>hh:mm:ss,zzz</source>
        <translation>hh:mm:ss,zzz</translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="1053"/>
        <source>hh:mm:ss</source>
        <translation>hh:mm:ss</translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="1058"/>
        <source>dd.MM.yyyy</source>
        <translation>dd.MM.yyyy</translation>
    </message>
</context>
<context>
    <name>CListDialog</name>
    <message>
        <location filename="../kit/clistdialog.ui" line="25"/>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <location filename="../kit/clistdialog.ui" line="56"/>
        <source>Text</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>CListFrame</name>
    <message>
        <location filename="../kit/clistframe.ui" line="11"/>
        <source>Frame</source>
        <translation>Rahmen</translation>
    </message>
    <message>
        <location filename="../kit/clistframe.ui" line="29"/>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <location filename="../kit/clistframe.ui" line="37"/>
        <source>Nr.</source>
        <translation>Nr.</translation>
    </message>
</context>
<context>
    <name>CLogWidget</name>
    <message>
        <location filename="../main/clogwidget.ui" line="32"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location filename="../main/clogwidget.ui" line="42"/>
        <source>HELP_TEXT_LOG_TEXT_BROWSER</source>
        <translation>Hier erscheint die Kommunikation mit dem Gerät, eine Zeile je Meldung. Es werden höchstens 10000 Zeilen behalten.</translation>
    </message>
    <message>
        <location filename="../main/clogwidget.ui" line="69"/>
        <source>Ausgabe speichern</source>
        <translation>Ausgabe speichern</translation>
    </message>
    <message>
        <location filename="../main/clogwidget.ui" line="70"/>
        <source>HELP_TEXT_LOG_SAVE</source>
        <translation>Speichert die Ausgabe in eine Textdatei.</translation>
    </message>
    <message>
        <location filename="../main/clogwidget.ui" line="81"/>
        <source>in Zwischenablage kopieren</source>
        <translation>in Zwischenablage kopieren</translation>
    </message>
    <message>
        <location filename="../main/clogwidget.ui" line="82"/>
        <source>HELP_TEXT_LOG_COPY_TO_CLIPBOARD</source>
        <translation>Kopiert die ganze Ausgabe in die Zwischenablage.</translation>
    </message>
    <message>
        <location filename="../main/clogwidget.ui" line="92"/>
        <source>Ausgabe leeren</source>
        <translation>Ausgabe leeren</translation>
    </message>
    <message>
        <location filename="../main/clogwidget.ui" line="93"/>
        <source>HELP_TEXT_LOG_TRASH</source>
        <translation>Leert die Ausgabe.</translation>
    </message>
    <message>
        <location filename="../main/clogwidget.cpp" line="63"/>
        <source>Log speichern</source>
        <translation>Log speichern</translation>
    </message>
    <message>
        <location filename="../main/clogwidget.cpp" line="65"/>
        <source>Textdateien (*.txt);; Alle Dateien (*.*)</source>
        <translation>Textdateien (*.txt);; Alle Dateien (*.*)</translation>
    </message>
    <message>
        <location filename="../main/clogwidget.cpp" line="70"/>
        <source>%1, Version %2, Datum/Zeit: %3</source>
        <translation>%1, Version %2, Datum/Zeit: %3</translation>
    </message>
    <message>
        <location filename="../main/clogwidget.cpp" line="77"/>
        <source>Could not open file &apos;%1&apos;!</source>
        <translation>Datei &apos;%1&apos; konnte nicht geöffnet werden!</translation>
    </message>
</context>
<context>
    <name>CMainWidget</name>
    <message>
        <location filename="../main/cmainwidget.ui" line="7"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="31"/>
        <location filename="../main/cmainwidget.ui" line="178"/>
        <location filename="../main/cmainwidget.cpp" line="542"/>
        <source>Scan Devices</source>
        <translation>Geräte suchen</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="32"/>
        <location filename="../main/cmainwidget.ui" line="179"/>
        <source>HELP_TEXT_SCAN</source>
        <translation>Sucht das Gerät an der gewählten Schnittstelle.</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="41"/>
        <location filename="../main/cmainwidget.cpp" line="987"/>
        <location filename="../main/cmainwidget.cpp" line="1028"/>
        <source>Automatic Firmware Update</source>
        <translation>Automatisches Firmware-Update</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="42"/>
        <source>HELP_TEXT_AUTO_UPDATE</source>
        <translation>Aktualisiert die Firmware des verbundenen Geräts.</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="65"/>
        <source>HELP_TEXT_CONNECT</source>
        <translation>Öffnet oder schließt die gewählte Schnittstelle.</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="84"/>
        <source>HELP_TEXT_INTERFACES</source>
        <translation>Die serielle Schnittstelle oder das Funkgerät, über das verbunden wird.</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="110"/>
        <source>Read</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="120"/>
        <source>Write</source>
        <translation>Schreiben</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="125"/>
        <source>Remove Device</source>
        <translation>Gerät entfernen</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="126"/>
        <source>HELP_TEXT_REMOVE_DEVICE</source>
        <translation>Schließt die Daten des gewählten Geräts.</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="135"/>
        <location filename="../main/cmainwidget.cpp" line="467"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="136"/>
        <source>HELP_TEXT_SETTINGS</source>
        <translation>Öffnet die Einstellungen: Sprache, Schnittstelle, Geräteadresse und Zykluszeit.</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="183"/>
        <source>Gerät suchen</source>
        <translation>Gerät suchen</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="190"/>
        <source>Zuletzt benutzte Geräte</source>
        <translation>Zuletzt benutzte Geräte</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="197"/>
        <source>Last used Devices</source>
        <translation>Zuletzt benutzte Geräte</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="198"/>
        <source>HELP_TEXT_LAST_DEVICES</source>
        <translation>Die zuletzt benutzten Geräte; ein Doppelklick lädt ihre Daten.</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="211"/>
        <location filename="../main/cmainwidget.cpp" line="554"/>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="213"/>
        <location filename="../main/cmainwidget.cpp" line="554"/>
        <source>Parameterversion</source>
        <translation>Parameterversion</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="215"/>
        <location filename="../main/cmainwidget.cpp" line="554"/>
        <source>Bestellnummer</source>
        <translation>Bestellnummer</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="217"/>
        <source>Adresse</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="219"/>
        <source>Schnittstelle</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="227"/>
        <source>Load and Connect</source>
        <translation>Laden und verbinden</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="228"/>
        <source>HELP_TEXT_LOAD_AND_CONNECT</source>
        <translation>Lädt die Daten des gewählten Geräts und verbindet es.</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="232"/>
        <source>Gerätedaten laden und Verbindung herstellen</source>
        <translation>Gerätedaten laden und Verbindung herstellen</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="236"/>
        <source>Load Offline</source>
        <translation>Offline laden</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="237"/>
        <source>HELP_TEXT_LOAD_OFFLINE</source>
        <translation>Lädt die Daten des gewählten Geräts ohne Verbindung.</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="241"/>
        <source>Gerätedaten offline laden</source>
        <translation>Gerätedaten offline laden</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="245"/>
        <source>New Device Offline</source>
        <translation>Neues Gerät offline</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="246"/>
        <source>HELP_TEXT_NEW_DEVICE</source>
        <translation>Wählt ein Gerät aus allen bekannten Geräten, ohne Verbindung.</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="250"/>
        <source>Neues Gerät offline laden</source>
        <translation>Neues Gerät offline laden</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="202"/>
        <location filename="../main/cmainwidget.cpp" line="213"/>
        <source>Open Serial Port</source>
        <translation>Serielle Schnittstelle öffnen</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="202"/>
        <source>No serial interface selected!</source>
        <translation>Keine serielle Schnittstelle gewählt!</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="213"/>
        <source>Could not connect serial interface!</source>
        <translation>Die serielle Schnittstelle konnte nicht verbunden werden!</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="221"/>
        <location filename="../main/cmainwidget.cpp" line="227"/>
        <source>Open Wireless Connection</source>
        <translation>Funkverbindung öffnen</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="221"/>
        <source>No wireless device specified!</source>
        <translation>Kein Funkgerät angegeben!</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="227"/>
        <source>Could not connect wireless interface!</source>
        <translation>Die Funkschnittstelle konnte nicht verbunden werden!</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="233"/>
        <location filename="../main/cmainwidget.cpp" line="238"/>
        <source>Open TCP Connection</source>
        <translation>TCP-Verbindung öffnen</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="233"/>
        <source>No IP address specified!</source>
        <translation>Keine IP-Adresse angegeben!</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="238"/>
        <source>Could not connect TCP interface!</source>
        <translation>Die TCP-Schnittstelle konnte nicht verbunden werden!</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="245"/>
        <source>Open NFC Connection</source>
        <translation>NFC-Verbindung öffnen</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="245"/>
        <source>Could not connect nfc interface!</source>
        <translation>Die NFC-Schnittstelle konnte nicht verbunden werden!</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="270"/>
        <source>Close Serial Port</source>
        <translation>Serielle Schnittstelle schließen</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="270"/>
        <source>Could not close serial interface!</source>
        <translation>Die serielle Schnittstelle konnte nicht geschlossen werden!</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="272"/>
        <source>Close Wireless Connection</source>
        <translation>Funkverbindung schließen</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="272"/>
        <source>Could not close wireless interface!</source>
        <translation>Die Funkschnittstelle konnte nicht geschlossen werden!</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="274"/>
        <source>Close TCP Port</source>
        <translation>TCP-Verbindung schließen</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="274"/>
        <source>Could not close tcp interface!</source>
        <translation>Die TCP-Schnittstelle konnte nicht geschlossen werden!</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="299"/>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="299"/>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="47"/>
        <source>DeviceInfo</source>
        <translation>Geräteinformation</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="48"/>
        <source>Parameter</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="309"/>
        <source>Connection lost, reconnecting... Click to disconnect.</source>
        <translation>Verbindung verloren, wird wiederhergestellt... Klicken zum Trennen.</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="534"/>
        <source>%1 - connection lost, reconnecting...</source>
        <translation>%1 - Verbindung verloren, wird wiederhergestellt...</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="542"/>
        <location filename="../main/cmainwidget.cpp" line="586"/>
        <source>Are you shure?!
All current data will be lost!</source>
        <translation>Sind Sie sicher?!
Alle aktuellen Daten gehen verloren!</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="552"/>
        <source>Manual Device Selection</source>
        <translation>Manuelle Geräteauswahl</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="553"/>
        <source>Geräteliste</source>
        <translation>Geräteliste</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="586"/>
        <source>Reset Devices</source>
        <translation>Gerät entfernen</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="611"/>
        <source>NFC</source>
        <translation>NFC</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="987"/>
        <location filename="../main/cmainwidget.cpp" line="1070"/>
        <source>Manual Firmware Update</source>
        <translation>Manuelles Firmware-Update</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="1019"/>
        <source>No valid Firmware found!</source>
        <translation>Keine gültige Firmware gefunden!</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="1023"/>
        <source>Latest Version of Firmware installed. (Version: %1)</source>
        <translation>Die neueste Firmware ist bereits installiert. (Version: %1)</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="1026"/>
        <source>Use file %1. Update firmware from version %2 to version %3?</source>
        <translation>Datei %1 verwenden. Firmware von Version %2 auf Version %3 aktualisieren?</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="1053"/>
        <source>Choose Firmware File</source>
        <translation>Firmware-Datei auswählen</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="1053"/>
        <source>Binary Files (*.bin)</source>
        <translation>Binärdateien (*.bin)</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="1057"/>
        <source>Selected Firmware is invalid! Choose a valid Firmware file!</source>
        <translation>Die gewählte Firmware ist ungültig! Wählen Sie eine gültige Firmware-Datei!</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="1064"/>
        <source>No valid Firmware choosen!</source>
        <translation>Keine gültige Firmware gewählt!</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="1067"/>
        <source>Use file %1. Update firmware to version %2?</source>
        <translation>Datei %1 verwenden. Firmware auf Version %2 aktualisieren?</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="1069"/>
        <source>&apos;unknown&apos;</source>
        <translation>&apos;unbekannt&apos;</translation>
    </message>
</context>
<context>
    <name>CMainWindow</name>
    <message>
        <location filename="../main/cmainwindow.ui" line="18"/>
        <source>CMainWindow</source>
        <translation>CMainWindow</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="46"/>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="52"/>
        <source>Interface</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="58"/>
        <source>&amp;Device</source>
        <translation>&amp;Gerät</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="70"/>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="94"/>
        <source>Output</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="99"/>
        <location filename="../main/cmainwindow.cpp" line="242"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="102"/>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="105"/>
        <source>&amp;Connect</source>
        <translation>&amp;Verbinden</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="108"/>
        <source>&amp;Disconnect</source>
        <translation>&amp;Trennen</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="111"/>
        <source>&amp;Scan</source>
        <translation>Gerät &amp;suchen</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="114"/>
        <source>Manual Device Selection</source>
        <translation>Manuelle Geräteauswahl</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="117"/>
        <source>Automatic Firmware Update</source>
        <translation>Automatisches Firmware-Update</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="120"/>
        <source>Manual Firmware Update</source>
        <translation>Manuelles Firmware-Update</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="123"/>
        <source>Version History</source>
        <translation>Versionshistorie</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="126"/>
        <source>&amp;About Kelvara Zudozevi</source>
        <translation>&amp;Über Kelvara Zudozevi</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="127"/>
        <source>Ctrl+A</source>
        <translation>Ctrl+A</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="47"/>
        <source>Connected interface: %1</source>
        <translation>Verbundene Schnittstelle: %1</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="48"/>
        <source>Device address: %1</source>
        <translation>Geräteadresse: %1</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="49"/>
        <source>Selected device: %1</source>
        <translation>Ausgewähltes Gerät: %1</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="50"/>
        <source>Last loaded file: %1</source>
        <translation>Zuletzt geladene Datei: %1</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="303"/>
        <source>The program was ended while a write to the device %1 was under way, and the device did not take all of it. Read the device&apos;s parameters and write them again.</source>
        <translation>Das Programm wurde beendet, während ein Schreibvorgang zum Gerät %1 lief, und das Gerät hat ihn nicht vollständig übernommen. Lesen Sie die Parameter des Geräts und schreiben Sie sie erneut.</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="374"/>
        <source>%1 Versionshistorie</source>
        <translation>%1 Versionshistorie</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="478"/>
        <source>Firmware Update</source>
        <translation>Firmware-Update</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="478"/>
        <source>Firmware update is running, please wait!</source>
        <translation>Das Firmware-Update läuft, bitte warten!</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="237"/>
        <source>The settings could not be saved to %1.
What was changed in this session is lost when the program ends.</source>
        <translation>Die Einstellungen konnten nicht in %1 gespeichert werden.
Was in dieser Sitzung geändert wurde, geht beim Beenden des Programms verloren.</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="310"/>
        <source>The program was ended while a write to the device %1 was under way: %2 of its blocks were not written. Read the device&apos;s parameters and write them again.</source>
        <translation>Das Programm wurde beendet, während ein Schreibvorgang zum Gerät %1 lief: %2 seiner Blöcke wurden nicht geschrieben. Lesen Sie die Parameter des Geräts und schreiben Sie sie erneut.</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="322"/>
        <location filename="../main/cmainwindow.cpp" line="343"/>
        <source>Write parameter</source>
        <translation>Parameter schreiben</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="487"/>
        <source>A write to the device is under way: the program ends when the device has taken it.</source>
        <translation>Ein Schreibvorgang zum Gerät läuft: Das Programm endet, sobald das Gerät ihn übernommen hat.</translation>
    </message>
</context>
<context>
    <name>CMarkerTableModel</name>
    <message>
        <location filename="../diagram/cmarkertablemodel.cpp" line="96"/>
        <source>%1 d %2</source>
        <translation>%1 d %2</translation>
    </message>
    <message>
        <location filename="../diagram/cmarkertablemodel.cpp" line="103"/>
        <source>Timestamp</source>
        <translation>Zeitstempel</translation>
    </message>
    <message>
        <location filename="../diagram/cmarkertablemodel.cpp" line="105"/>
        <source>sec</source>
        <translation>s</translation>
    </message>
    <message>
        <location filename="../diagram/cmarkertablemodel.cpp" line="93"/>
        <source>hh:mm:ss,zzz</source>
        <translation>hh:mm:ss,zzz</translation>
    </message>
</context>
<context>
    <name>CMessageBox</name>
    <message>
        <location filename="../kit/cmessagebox.ui" line="14"/>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
</context>
<context>
    <name>CModbusMaster</name>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="130"/>
        <source>%1 bytes to write, but only %2 bytes of data</source>
        <translation>%1 Bytes zu schreiben, aber nur %2 Bytes Daten</translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="134"/>
        <source>odd number of bytes to write (%1)</source>
        <translation>ungerade Anzahl zu schreibender Bytes (%1)</translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="136"/>
        <source>%1 bytes to write exceed the limit of %2 bytes</source>
        <translation>%1 zu schreibende Bytes überschreiten die Grenze von %2 Bytes</translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="140"/>
        <source>one register takes 2 bytes to write and 2 bytes of data, not %1 and %2</source>
        <translation>ein Register braucht 2 zu schreibende Bytes und 2 Bytes Daten, nicht %1 und %2</translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="155"/>
        <source>Illegal Function</source>
        <translation>Unzulässige Funktion</translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="156"/>
        <source>Illegal Data Address</source>
        <translation>Unzulässige Datenadresse</translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="157"/>
        <source>Illegal Data Value</source>
        <translation>Unzulässiger Datenwert</translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="158"/>
        <source>Slave Device Failure</source>
        <translation>Gerätefehler</translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="159"/>
        <source>Acknowledge</source>
        <translation>Bestätigung</translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="160"/>
        <source>Slave Device Busy</source>
        <translation>Gerät beschäftigt</translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="161"/>
        <source>Negative Acknowledge</source>
        <translation>Negative Bestätigung</translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="162"/>
        <source>Gateway Path Unavailable</source>
        <translation>Gateway-Pfad nicht verfügbar</translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="163"/>
        <source>Gateway Target Device Failed to Respond</source>
        <translation>Zielgerät hinter dem Gateway antwortet nicht</translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="276"/>
        <source>Start Firmware Update...</source>
        <translation>Firmware-Update starten...</translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="285"/>
        <source>Abort Firmware Update...</source>
        <translation>Firmware-Update abbrechen...</translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="317"/>
        <source>%1: Request not sent! Function code %2, Register %3, %4</source>
        <translation>%1: Anfrage nicht gesendet! Funktionscode %2, Register %3, %4</translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="456"/>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="483"/>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="493"/>
        <source>Answer to another telegram dropped.</source>
        <translation>Antwort auf ein anderes Telegramm verworfen.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="567"/>
        <source>%1: No valid answer from device!</source>
        <translation>%1: Keine gültige Antwort vom Gerät!</translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="646"/>
        <source>%1: Function denied! Function code %2, Register %3, %4</source>
        <translation>%1: Funktion abgelehnt! Funktionscode %2, Register %3, %4</translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="668"/>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="675"/>
        <source>Exception code %1 (%2)</source>
        <translation>Ausnahmecode %1 (%2)</translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="670"/>
        <source>MEI Type %3, Exception code %1 (%2)</source>
        <translation>MEI-Typ %3, Ausnahmecode %1 (%2)</translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="725"/>
        <source>%1: No answer from device (device address: %2)! Function code %3, Register %4</source>
        <translation>%1: Keine Antwort vom Gerät (Geräteadresse: %2)! Funktionscode %3, Register %4</translation>
    </message>
</context>
<context>
    <name>CModelTransfer</name>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="70"/>
        <source>A transfer is already running.</source>
        <translation>Eine Übertragung läuft bereits.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="93"/>
        <source>No model to transfer.</source>
        <translation>Kein Modell zu übertragen.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="99"/>
        <source>No connection to the device.</source>
        <translation>Keine Verbindung zum Gerät.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="158"/>
        <source>The model &apos;%1&apos; has nothing to read.</source>
        <translation>Das Modell &apos;%1&apos; hat nichts zu lesen.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="159"/>
        <source>The model &apos;%1&apos; has nothing to write.</source>
        <translation>Das Modell &apos;%1&apos; hat nichts zu schreiben.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="236"/>
        <source>The device did not take the whole write (%1 of %2 blocks written).</source>
        <translation>Das Gerät hat den Schreibvorgang nicht vollständig übernommen (%1 von %2 Blöcken geschrieben).</translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="239"/>
        <source>Written to the device: %1</source>
        <translation>Ins Gerät geschrieben: %1</translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="240"/>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="242"/>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="241"/>
        <source>Not written to the device: %1</source>
        <translation>Nicht ins Gerät geschrieben: %1</translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="331"/>
        <source>The device refused a request of model &apos;%1&apos; (%2 of %3 requests answered).</source>
        <translation>Das Gerät hat eine Anfrage des Modells &apos;%1&apos; abgelehnt (%2 von %3 Anfragen beantwortet).</translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="417"/>
        <source>No answer from the device for %1 of the %2 requests of model &apos;%3&apos;.</source>
        <translation>Keine Antwort des Geräts auf %1 der %2 Anfragen des Modells &apos;%3&apos;.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="438"/>
        <source>The device plug-in could not write model &apos;%1&apos; completely, or its write was cancelled.</source>
        <translation>Das Geräte-Plug-in konnte das Modell &apos;%1&apos; nicht vollständig schreiben, oder das Schreiben wurde abgebrochen.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="447"/>
        <source>No answer from the device within %1 ms for model &apos;%2&apos; (%3 of %4 requests answered).</source>
        <translation>Keine Antwort vom Gerät innerhalb von %1 ms für Modell &apos;%2&apos; (%3 von %4 Anfragen beantwortet).</translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="458"/>
        <source>The model was removed before the transfer ended.</source>
        <translation>Das Modell wurde vor dem Ende der Übertragung entfernt.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="491"/>
        <source>Write parameter</source>
        <translation>Parameter schreiben</translation>
    </message>
</context>
<context>
    <name>CNfcInterface</name>
    <message>
        <location filename="../../core/comm/cnfcinterface.cpp" line="121"/>
        <source>NFC interface is ready!</source>
        <translation>NFC-Schnittstelle ist bereit!</translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcinterface.cpp" line="123"/>
        <source>NFC interface</source>
        <translation>NFC-Schnittstelle</translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcinterface.cpp" line="129"/>
        <source>Device connected.</source>
        <translation>Gerät verbunden.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcinterface.cpp" line="136"/>
        <source>Device removed.</source>
        <translation>Gerät entfernt.</translation>
    </message>
</context>
<context>
    <name>CNfcMaster</name>
    <message>
        <location filename="../../core/comm/cnfcmaster.cpp" line="272"/>
        <source>no data to write</source>
        <translation>keine Daten zu schreiben</translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcmaster.cpp" line="274"/>
        <source>one register takes 2 bytes of data, not %1</source>
        <translation>ein Register braucht 2 Bytes Daten, nicht %1</translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcmaster.cpp" line="276"/>
        <source>odd number of bytes to write (%1)</source>
        <translation>ungerade Anzahl zu schreibender Bytes (%1)</translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcmaster.cpp" line="278"/>
        <location filename="../../core/comm/cnfcmaster.cpp" line="283"/>
        <source>%1 bytes and their CRC run past the last block</source>
        <translation>%1 Bytes und ihre CRC reichen über den letzten Block hinaus</translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcmaster.cpp" line="285"/>
        <source>%1 bytes to read exceed the reader&apos;s answer of at most %2 bytes</source>
        <translation>%1 zu lesende Bytes überschreiten die Antwort des Lesegeräts von höchstens %2 Bytes</translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcmaster.cpp" line="306"/>
        <source>%1: Request not sent! Register %2, %3</source>
        <translation>%1: Anfrage nicht gesendet! Register %2, %3</translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcmaster.cpp" line="433"/>
        <source>%1: No valid answer from device!</source>
        <translation>%1: Keine gültige Antwort vom Gerät!</translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcmaster.cpp" line="435"/>
        <location filename="../../core/comm/cnfcmaster.cpp" line="466"/>
        <location filename="../../core/comm/cnfcmaster.cpp" line="518"/>
        <location filename="../../core/comm/cnfcmaster.cpp" line="566"/>
        <source>Device communication</source>
        <translation>Gerätekommunikation</translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcmaster.cpp" line="464"/>
        <source>%1: Scan for NFC device went wrong!</source>
        <translation>%1: Suche nach NFC-Gerät fehlgeschlagen!</translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcmaster.cpp" line="513"/>
        <source>%1: Function denied! Error code %2</source>
        <translation>%1: Funktion abgelehnt! Fehlercode %2</translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcmaster.cpp" line="397"/>
        <location filename="../../core/comm/cnfcmaster.cpp" line="547"/>
        <source>%1: No answer from device!</source>
        <translation>%1: Keine Antwort vom Gerät!</translation>
    </message>
</context>
<context>
    <name>COstra04Front</name>
    <message>
        <location filename="../../plugins/ostra/costra04front.ui" line="14"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location filename="../../plugins/ostra/costra04front.ui" line="81"/>
        <source>HELP_TEXT_PLUGIN_OSTRA04_FRONT</source>
        <translation>Frontansicht des OSTRA 04. Die Differenzdruckanzeige erscheint nur bei Geräten mit Differenzdruckmessung; Anzeige und Leuchten zeigen keine Werte des Geräts.</translation>
    </message>
    <message>
        <location filename="../../plugins/ostra/costra04front.ui" line="172"/>
        <source>26.9</source>
        <translation>26.9</translation>
    </message>
</context>
<context>
    <name>COstra10Front</name>
    <message>
        <location filename="../../plugins/ostra/costra10front.ui" line="14"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location filename="../../plugins/ostra/costra10front.ui" line="81"/>
        <source>HELP_TEXT_PLUGIN_OSTRA10_FRONT</source>
        <translation>Frontansicht des OSTRA 10. Die Differenzdruckanzeige erscheint nur bei Geräten mit Differenzdruckmessung; Anzeige und Leuchten zeigen keine Werte des Geräts.</translation>
    </message>
    <message>
        <location filename="../../plugins/ostra/costra10front.ui" line="172"/>
        <source>26.9</source>
        <translation>26.9</translation>
    </message>
</context>
<context>
    <name>COstraFront</name>
    <message>
        <location filename="../../plugins/ostra/costrafront.ui" line="14"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location filename="../../plugins/ostra/costrafront.ui" line="70"/>
        <source>Device name</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <location filename="../../plugins/ostra/costrafront.cpp" line="32"/>
        <source>OSTRA 04/10</source>
        <translation>OSTRA 04/10</translation>
    </message>
</context>
<context>
    <name>CPCSCAdapter</name>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="27"/>
        <source>No error was encountered.</source>
        <translation>Es ist kein Fehler aufgetreten.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="30"/>
        <source>An internal consistency check failed.</source>
        <translation>Eine interne Konsistenzprüfung ist fehlgeschlagen.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="31"/>
        <source>The action was cancelled by an SCardCancel request.</source>
        <translation>Die Aktion wurde durch eine SCardCancel-Anforderung abgebrochen.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="32"/>
        <source>The supplied handle was invalid.</source>
        <translation>Das übergebene Handle war ungültig.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="33"/>
        <source>One or more of the supplied parameters could not be properly interpreted.</source>
        <translation>Einer oder mehrere der übergebenen Parameter konnten nicht richtig interpretiert werden.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="34"/>
        <source>Registry startup information is missing or invalid.</source>
        <translation>Die Startinformationen in der Registrierung fehlen oder sind ungültig.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="35"/>
        <source>Not enough memory available to complete this command.</source>
        <translation>Nicht genügend Speicher verfügbar, um diesen Befehl auszuführen.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="36"/>
        <source>An internal consistency timer has expired.</source>
        <translation>Ein interner Konsistenz-Timer ist abgelaufen.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="37"/>
        <source>The data buffer to receive returned data is too small for the returned data.</source>
        <translation>Der Datenpuffer für die zurückgegebenen Daten ist zu klein.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="38"/>
        <source>The specified reader name is not recognized.</source>
        <translation>Der angegebene Lesegerätname wird nicht erkannt.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="39"/>
        <source>The user-specified timeout value has expired.</source>
        <translation>Die vom Benutzer angegebene Zeitüberschreitung ist abgelaufen.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="40"/>
        <source>The smart card cannot be accessed because of other connections outstanding.</source>
        <translation>Auf die Smartcard kann wegen anderer offener Verbindungen nicht zugegriffen werden.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="41"/>
        <source>The operation requires a Smart Card, but no Smart Card is currently in the device.</source>
        <translation>Die Operation erfordert eine Smartcard, aber im Gerät befindet sich zurzeit keine Smartcard.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="42"/>
        <source>The specified smart card name is not recognized.</source>
        <translation>Der angegebene Smartcard-Name wird nicht erkannt.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="43"/>
        <source>The system could not dispose of the media in the requested manner.</source>
        <translation>Das System konnte das Medium nicht wie angefordert auswerfen.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="44"/>
        <source>The requested protocols are incompatible with the protocol currently in use with the smart card.</source>
        <translation>Die angeforderten Protokolle sind mit dem zurzeit mit der Smartcard verwendeten Protokoll nicht vereinbar.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="45"/>
        <source>The reader or smart card is not ready to accept commands.</source>
        <translation>Das Lesegerät oder die Smartcard ist nicht bereit, Befehle anzunehmen.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="46"/>
        <source>One or more of the supplied parameters values could not be properly interpreted.</source>
        <translation>Einer oder mehrere der übergebenen Parameterwerte konnten nicht richtig interpretiert werden.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="47"/>
        <source>The action was cancelled by the system, presumably to log off or shut down.</source>
        <translation>Die Aktion wurde vom System abgebrochen, vermutlich wegen Abmelden oder Herunterfahren.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="48"/>
        <source>An internal communications error has been detected.</source>
        <translation>Ein interner Kommunikationsfehler wurde erkannt.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="49"/>
        <source>An internal error has been detected, but the source is unknown.</source>
        <translation>Ein interner Fehler wurde erkannt, seine Ursache ist unbekannt.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="50"/>
        <source>An ATR obtained from the registry is not a valid ATR string.</source>
        <translation>Ein aus der Registrierung gelesener ATR ist keine gültige ATR-Zeichenfolge.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="51"/>
        <source>An attempt was made to end a non-existent transaction.</source>
        <translation>Es wurde versucht, eine nicht vorhandene Transaktion zu beenden.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="52"/>
        <source>The specified reader is not currently available for use.</source>
        <translation>Das angegebene Lesegerät ist zurzeit nicht verfügbar.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="53"/>
        <source>The operation has been aborted to allow the server application to exit.</source>
        <translation>Die Operation wurde abgebrochen, damit sich die Serveranwendung beenden kann.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="54"/>
        <source>The PCI Receive buffer was too small.</source>
        <translation>Der PCI-Empfangspuffer war zu klein.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="55"/>
        <source>The reader driver does not meet minimal requirements for support.</source>
        <translation>Der Lesegerätetreiber erfüllt die Mindestanforderungen nicht.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="56"/>
        <source>The reader driver did not produce a unique reader name.</source>
        <translation>Der Lesegerätetreiber hat keinen eindeutigen Lesegerätnamen geliefert.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="57"/>
        <source>The smart card does not meet minimal requirements for support.</source>
        <translation>Die Smartcard erfüllt die Mindestanforderungen nicht.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="58"/>
        <source>The Smart card resource manager is not running.</source>
        <translation>Der Smartcard-Ressourcenmanager läuft nicht.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="59"/>
        <source>The Smart card resource manager has shut down.</source>
        <translation>Der Smartcard-Ressourcenmanager wurde beendet.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="60"/>
        <source>An unexpected card error has occurred.</source>
        <translation>Ein unerwarteter Kartenfehler ist aufgetreten.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="61"/>
        <source>No primary provider can be found for the smart card.</source>
        <translation>Für die Smartcard wurde kein primärer Anbieter gefunden.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="62"/>
        <source>The requested order of object creation is not supported.</source>
        <translation>Die angeforderte Reihenfolge der Objekterstellung wird nicht unterstützt.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="63"/>
        <source>This smart card does not support the requested feature.</source>
        <translation>Diese Smartcard unterstützt die angeforderte Funktion nicht.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="64"/>
        <source>The identified directory does not exist in the smart card.</source>
        <translation>Das angegebene Verzeichnis existiert auf der Smartcard nicht.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="65"/>
        <source>The identified file does not exist in the smart card.</source>
        <translation>Die angegebene Datei existiert auf der Smartcard nicht.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="66"/>
        <source>The supplied path does not represent a smart card directory.</source>
        <translation>Der angegebene Pfad ist kein Smartcard-Verzeichnis.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="67"/>
        <source>The supplied path does not represent a smart card file.</source>
        <translation>Der angegebene Pfad ist keine Smartcard-Datei.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="68"/>
        <source>Access is denied to this file.</source>
        <translation>Der Zugriff auf diese Datei wird verweigert.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="69"/>
        <source>The smart card does not have enough memory to store the information.</source>
        <translation>Die Smartcard hat nicht genügend Speicher, um die Informationen abzulegen.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="70"/>
        <source>There was an error trying to set the smart card file object pointer.</source>
        <translation>Beim Setzen des Dateizeigers der Smartcard ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="71"/>
        <source>The supplied PIN is incorrect.</source>
        <translation>Die angegebene PIN ist falsch.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="72"/>
        <source>An unrecognized error code was returned from a layered component.</source>
        <translation>Eine unterlagerte Komponente hat einen unbekannten Fehlercode zurückgegeben.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="73"/>
        <source>The requested certificate does not exist.</source>
        <translation>Das angeforderte Zertifikat existiert nicht.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="74"/>
        <source>The requested certificate could not be obtained.</source>
        <translation>Das angeforderte Zertifikat konnte nicht abgerufen werden.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="75"/>
        <source>Cannot find a smart card reader.</source>
        <translation>Es wurde kein Smartcard-Lesegerät gefunden.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="76"/>
        <source>A communications error with the smart card has been detected. Retry the operation.</source>
        <translation>Ein Kommunikationsfehler mit der Smartcard wurde erkannt. Wiederholen Sie den Vorgang.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="77"/>
        <source>The requested key container does not exist on the smart card.</source>
        <translation>Der angeforderte Schlüsselcontainer existiert auf der Smartcard nicht.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="78"/>
        <source>The Smart Card Resource Manager is too busy to complete this operation.</source>
        <translation>Der Smartcard-Ressourcenmanager ist zu beschäftigt, um diesen Vorgang auszuführen.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="84"/>
        <source>The reader cannot communicate with the card, due to ATR string configuration conflicts.</source>
        <translation>Das Lesegerät kann wegen widersprüchlicher ATR-Konfiguration nicht mit der Karte kommunizieren.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="85"/>
        <source>The smart card is not responding to a reset.</source>
        <translation>Die Smartcard reagiert nicht auf ein Zurücksetzen.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="86"/>
        <source>Power has been removed from the smart card, so that further communication is not possible.</source>
        <translation>Die Smartcard ist nicht mehr mit Strom versorgt; eine weitere Kommunikation ist nicht möglich.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="87"/>
        <source>The smart card has been reset, so any shared state information is invalid.</source>
        <translation>Die Smartcard wurde zurückgesetzt; gemeinsame Zustandsinformationen sind ungültig.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="88"/>
        <source>The smart card has been removed, so further communication is not possible.</source>
        <translation>Die Smartcard wurde entfernt; eine weitere Kommunikation ist nicht möglich.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="89"/>
        <source>Access was denied because of a security violation.</source>
        <translation>Der Zugriff wurde wegen einer Sicherheitsverletzung verweigert.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="90"/>
        <source>The card cannot be accessed because the wrong PIN was presented.</source>
        <translation>Auf die Karte kann nicht zugegriffen werden, weil eine falsche PIN angegeben wurde.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="91"/>
        <source>The card cannot be accessed because the maximum number of PIN entry attempts has been reached.</source>
        <translation>Auf die Karte kann nicht zugegriffen werden, weil die höchste Zahl an PIN-Eingabeversuchen erreicht ist.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="92"/>
        <source>The end of the smart card file has been reached.</source>
        <translation>Das Ende der Smartcard-Datei wurde erreicht.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="93"/>
        <source>The user pressed &quot;Cancel&quot; on a Smart Card Selection Dialog.</source>
        <translation>Der Benutzer hat in einem Smartcard-Auswahldialog &quot;Abbrechen&quot; gedrückt.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="94"/>
        <source>No PIN was presented to the smart card.</source>
        <translation>Der Smartcard wurde keine PIN übergeben.</translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="231"/>
        <location filename="../../core/comm/cpcscadapter.cpp" line="233"/>
        <source>NFC Adapter</source>
        <translation>NFC-Adapter</translation>
    </message>
</context>
<context>
    <name>CParameterDialog</name>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="9"/>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="49"/>
        <source>Device:</source>
        <translation>Gerät:</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="61"/>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="62"/>
        <source>HELP_TEXT_PARA_INFO_DEVICE</source>
        <translation>Das Gerät, zu dem die Parameter gehören.</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="69"/>
        <source>Order Number:</source>
        <translation>Bestellnummer:</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="81"/>
        <source>Order number</source>
        <translation>Bestellnummer</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="82"/>
        <source>HELP_TEXT_PARA_INFO_ORDER_NUMBER</source>
        <translation>Die Bestellnummer des Geräts.</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="89"/>
        <source>Serial Number:</source>
        <translation>Seriennummer:</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="101"/>
        <source>Serial number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="108"/>
        <source>Parameter Version:</source>
        <translation>Parameterversion:</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="120"/>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="121"/>
        <source>HELP_TEXT_PARA_INFO_VERSION</source>
        <translation>Die Parameterversion des Geräts.</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="128"/>
        <source>Device Name:</source>
        <translation>Gerätename:</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="136"/>
        <source>HELP_TEXT_PARA_INFO_DEVICE_NAME</source>
        <translation>Ein Name für das Gerät in der Anlage.</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="143"/>
        <source>Customer:</source>
        <translation>Kunde:</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="151"/>
        <source>HELP_TEXT_PARA_INFO_CUSTOMER</source>
        <translation>Der Kunde, bei dem das Gerät eingesetzt ist.</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="158"/>
        <location filename="../pages/cparameterdialog.ui" line="203"/>
        <source>Street:</source>
        <translation>Straße:</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="166"/>
        <source>HELP_TEXT_PARA_INFO_CUSTOMER_STREET</source>
        <translation>Die Straße des Kunden.</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="173"/>
        <location filename="../pages/cparameterdialog.ui" line="218"/>
        <source>Postcode, Location:</source>
        <translation>PLZ, Ort:</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="181"/>
        <source>HELP_TEXT_PARA_INFO_CUSTOMER_POSTCODE</source>
        <translation>Postleitzahl und Ort des Kunden.</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="188"/>
        <source>Installer:</source>
        <translation>Errichter:</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="196"/>
        <source>HELP_TEXT_PARA_INFO_INSTALLER</source>
        <translation>Die Firma, die das Gerät eingebaut hat.</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="211"/>
        <source>HELP_TEXT_PARA_INFO_INSTALLER_STREET</source>
        <translation>Die Straße des Errichters.</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="226"/>
        <source>HELP_TEXT_PARA_INFO_INSTALLER_POSTCODE</source>
        <translation>Postleitzahl und Ort des Errichters.</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="233"/>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="241"/>
        <source>HELP_TEXT_PARA_INFO_DATE</source>
        <translation>Das Datum der Parametrierung.</translation>
    </message>
</context>
<context>
    <name>CParameterFile</name>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="66"/>
        <source>Device:</source>
        <translation>Gerät:</translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="67"/>
        <source>Order number:</source>
        <translation>Bestellnummer:</translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="68"/>
        <source>Serial number:</source>
        <translation>Seriennummer:</translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="69"/>
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="70"/>
        <source>Device name:</source>
        <translation>Gerätename:</translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="71"/>
        <location filename="../../core/backend/cparameterfile.cpp" line="72"/>
        <location filename="../../core/backend/cparameterfile.cpp" line="73"/>
        <source>Customer:</source>
        <translation>Kunde:</translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="74"/>
        <location filename="../../core/backend/cparameterfile.cpp" line="75"/>
        <location filename="../../core/backend/cparameterfile.cpp" line="76"/>
        <source>Installer:</source>
        <translation>Errichter:</translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="77"/>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="81"/>
        <source>Number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="82"/>
        <source>Caption</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="83"/>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="84"/>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="822"/>
        <source>Parameter</source>
        <translation>Parameter</translation>
    </message>
</context>
<context>
    <name>CParameterWidget</name>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="65"/>
        <location filename="../pages/cparameterwidget.cpp" line="115"/>
        <source>Read parameter</source>
        <translation>Parameter lesen</translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="65"/>
        <location filename="../pages/cparameterwidget.cpp" line="119"/>
        <source>Write parameter</source>
        <translation>Parameter schreiben</translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="65"/>
        <location filename="../pages/cparameterwidget.cpp" line="123"/>
        <source>ReadWrite parameter</source>
        <translation>Parameter lesen und schreiben</translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="77"/>
        <location filename="../pages/cparameterwidget.cpp" line="135"/>
        <source>Load parameter</source>
        <translation>Parameter laden</translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="78"/>
        <location filename="../pages/cparameterwidget.cpp" line="138"/>
        <source>Store parameter</source>
        <translation>Parameter speichern</translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="79"/>
        <location filename="../pages/cparameterwidget.cpp" line="126"/>
        <source>Print parameter</source>
        <translation>Parameter drucken</translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="80"/>
        <location filename="../pages/cparameterwidget.cpp" line="129"/>
        <source>Print parameter to PDF</source>
        <translation>Parameter als PDF speichern</translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="82"/>
        <location filename="../pages/cparameterwidget.cpp" line="132"/>
        <source>Show parameter info</source>
        <translation>Parameterbeschreibung anzeigen</translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="295"/>
        <source>Save Parameter to PDF</source>
        <translation>Parameter als PDF speichern</translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="295"/>
        <source>Save Parameter</source>
        <translation>Parameter speichern</translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="303"/>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="303"/>
        <location filename="../pages/cparameterwidget.cpp" line="337"/>
        <source>Kelvara Zudozevi Parameter Files (*.prx)</source>
        <translation>Kelvara Zudozevi Parameterdateien (*.prx)</translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="310"/>
        <source>Could not save pdf file &apos;%1&apos;!</source>
        <translation>Die PDF-Datei &apos;%1&apos; konnte nicht gespeichert werden!</translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="310"/>
        <source>Could not save parameter file &apos;%1&apos;!</source>
        <translation>Die Parameterdatei &apos;%1&apos; konnte nicht gespeichert werden!</translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="321"/>
        <location filename="../pages/cparameterwidget.cpp" line="330"/>
        <source>Print Parameter</source>
        <translation>Parameter drucken</translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="330"/>
        <source>Could not print parameter file!</source>
        <translation>Die Parameterdatei konnte nicht gedruckt werden!</translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="335"/>
        <source>Load Parameter</source>
        <translation>Parameter laden</translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="343"/>
        <source>Could not load parameter file &apos;%1&apos;!</source>
        <translation>Die Parameterdatei &apos;%1&apos; konnte nicht geladen werden!</translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="350"/>
        <source>Parameter file &apos;%1&apos; does not match to device &apos;%2&apos;! (&lt;%2&gt; != &lt;%3&gt;</source>
        <translation>Die Parameterdatei &apos;%1&apos; passt nicht zum Gerät &apos;%2&apos;! (&lt;%2&gt; != &lt;%3&gt;)</translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="359"/>
        <source>Parameter version missmatch with parameter version from file &apos;%1&apos;! (&lt;%2&gt; != &lt;%3&gt;)</source>
        <translation>Die Parameterversion des Geräts weicht von der Parameterversion der Datei &apos;%1&apos; ab! (&lt;%2&gt; != &lt;%3&gt;)</translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="372"/>
        <source>Not loaded, outside the parameter&apos;s range or data type:
%1
These parameters keep their values.</source>
        <translation>Nicht geladen, außerhalb des Bereichs oder Datentyps des Parameters:
%1
Diese Parameter behalten ihre Werte.</translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="391"/>
        <source>Parameter Descritpion</source>
        <translation>Parameterbeschreibung</translation>
    </message>
</context>
<context>
    <name>CPixmapWidget</name>
    <message>
        <location filename="../kit/cpixmapwidget.ui" line="8"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
</context>
<context>
    <name>CProgramTableModel</name>
    <message>
        <location filename="../pages/cprogramtablemodel.cpp" line="218"/>
        <source>Settings range min: %1
Settings range max: %2</source>
        <translation>Einstellbereich min.: %1
Einstellbereich max.: %2</translation>
    </message>
</context>
<context>
    <name>CProgramTableWidget</name>
    <message>
        <location filename="../pages/cprogramtablewidget.ui" line="6"/>
        <location filename="../pages/cprogramtablewidget.cpp" line="178"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location filename="../pages/cprogramtablewidget.cpp" line="31"/>
        <location filename="../pages/cprogramtablewidget.cpp" line="164"/>
        <source>Read program data</source>
        <translation>Programmdaten lesen</translation>
    </message>
    <message>
        <location filename="../pages/cprogramtablewidget.cpp" line="37"/>
        <location filename="../pages/cprogramtablewidget.cpp" line="166"/>
        <source>Write program data</source>
        <translation>Programmdaten schreiben</translation>
    </message>
    <message>
        <location filename="../pages/cprogramtablewidget.cpp" line="172"/>
        <source>Programme</source>
        <translation>Programme</translation>
    </message>
</context>
<context>
    <name>CProgressDialog</name>
    <message>
        <location filename="../kit/cprogressdialog.ui" line="10"/>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <location filename="../kit/cprogressdialog.ui" line="36"/>
        <location filename="../kit/cprogressdialog.cpp" line="61"/>
        <source>Progress:</source>
        <translation>Fortschritt:</translation>
    </message>
    <message>
        <location filename="../kit/cprogressdialog.ui" line="44"/>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
</context>
<context>
    <name>CProtocolMaster</name>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="161"/>
        <source>The device did not carry out %1 requests:</source>
        <translation>Das Gerät hat %1 Anfragen nicht ausgeführt:</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="164"/>
        <source>Device communication</source>
        <translation>Gerätekommunikation</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="184"/>
        <source>Scan</source>
        <translation>Suche</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="185"/>
        <source>Read DeviceInfo</source>
        <translation>Geräteinfo lesen</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="186"/>
        <source>Read DeviceId</source>
        <translation>Gerätekennung lesen</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="187"/>
        <source>Read Para</source>
        <translation>Parameter lesen</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="188"/>
        <source>Read Process Data</source>
        <translation>Prozessdaten lesen</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="189"/>
        <source>Read Generic</source>
        <translation>Allgemein lesen</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="190"/>
        <source>Read DateTime</source>
        <translation>Datum/Uhrzeit lesen</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="191"/>
        <source>Read ErrorLog</source>
        <translation>Fehlerspeicher lesen</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="192"/>
        <source>Read IO Mapping</source>
        <translation>E/A-Zuordnung lesen</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="193"/>
        <source>Read Program</source>
        <translation>Programm lesen</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="194"/>
        <source>Read Device Record</source>
        <translation>Geräteaufzeichnung lesen</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="196"/>
        <source>Read Write Generic</source>
        <translation>Allgemein lesen/schreiben</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="197"/>
        <source>Write Para</source>
        <translation>Parameter schreiben</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="198"/>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="199"/>
        <source>Write Generic</source>
        <translation>Allgemein schreiben</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="200"/>
        <source>Write DateTime</source>
        <translation>Datum/Uhrzeit schreiben</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="201"/>
        <source>Clear ErrorLog</source>
        <translation>Fehlerspeicher löschen</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="202"/>
        <source>Write IO Mapping</source>
        <translation>E/A-Zuordnung schreiben</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="203"/>
        <source>Write Program</source>
        <translation>Programm schreiben</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="204"/>
        <source>Go to Bootloader</source>
        <translation>Zum Bootloader wechseln</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="205"/>
        <source>Go to Application</source>
        <translation>Zur Anwendung wechseln</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="206"/>
        <source>Firmware update</source>
        <translation>Firmware-Update</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="214"/>
        <source>Scan for Device...</source>
        <translation>Suche nach Gerät...</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="215"/>
        <source>Read Device Info...</source>
        <translation>Geräteinfo lesen...</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="216"/>
        <source>Read Device Identification...</source>
        <translation>Gerätekennung lesen...</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="217"/>
        <source>Read Parameter...</source>
        <translation>Parameter lesen...</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="218"/>
        <source>Read DateTime...</source>
        <translation>Datum/Uhrzeit lesen...</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="219"/>
        <source>Read ErrorLog...</source>
        <translation>Fehlerspeicher lesen...</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="220"/>
        <source>Read IO Mapping...</source>
        <translation>E/A-Zuordnung lesen...</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="221"/>
        <source>Read Program...</source>
        <translation>Programm lesen...</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="222"/>
        <source>Read Write Inbetriebnahmedaten...</source>
        <translation>Inbetriebnahmedaten lesen/schreiben...</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="223"/>
        <source>Write Parameter...</source>
        <translation>Parameter schreiben...</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="224"/>
        <source>Write DateTime...</source>
        <translation>Datum/Uhrzeit schreiben...</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="225"/>
        <source>Clear ErrorLog...</source>
        <translation>Fehlerspeicher löschen...</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="226"/>
        <source>Write IO Mapping...</source>
        <translation>E/A-Zuordnung schreiben...</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="227"/>
        <source>Write Program...</source>
        <translation>Programm schreiben...</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="228"/>
        <source>Go to Bootloader...</source>
        <translation>Zum Bootloader wechseln...</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="229"/>
        <source>Go to Application...</source>
        <translation>Zur Anwendung wechseln...</translation>
    </message>
</context>
<context>
    <name>CRKT907Front</name>
    <message>
        <location filename="../../plugins/rkt907/cpicturefront.cpp" line="16"/>
        <source>RKT907 Zentraleinheit</source>
        <translation>RKT907 Zentraleinheit</translation>
    </message>
    <message>
        <location filename="../../plugins/rkt907/cpicturefront.cpp" line="17"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location filename="../../plugins/rkt907/cpicturefront.cpp" line="18"/>
        <source>Device name</source>
        <translation>Gerätename</translation>
    </message>
</context>
<context>
    <name>CRecordFile</name>
    <message>
        <location filename="../../core/backend/crecordfile.cpp" line="13"/>
        <source>Data recording</source>
        <translation>Datenaufzeichnung</translation>
    </message>
    <message>
        <location filename="../../core/backend/crecordfile.cpp" line="54"/>
        <location filename="../../core/backend/crecordfile.cpp" line="85"/>
        <location filename="../../core/backend/crecordfile.cpp" line="128"/>
        <source>unnamed</source>
        <translation>unbenannt</translation>
    </message>
    <message>
        <location filename="../../core/backend/crecordfile.cpp" line="115"/>
        <source>Could not create file &apos;%1&apos;!</source>
        <translation>Datei &apos;%1&apos; konnte nicht angelegt werden!</translation>
    </message>
    <message>
        <location filename="../../core/backend/crecordfile.cpp" line="118"/>
        <source>File created: %1</source>
        <translation>Datei angelegt: %1</translation>
    </message>
    <message>
        <location filename="../../core/backend/crecordfile.cpp" line="125"/>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <location filename="../../core/backend/crecordfile.cpp" line="127"/>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <location filename="../../core/backend/crecordfile.cpp" line="128"/>
        <source>Device:</source>
        <translation>Gerät:</translation>
    </message>
    <message>
        <location filename="../../core/backend/crecordfile.cpp" line="129"/>
        <source>Process data version:</source>
        <translation>Prozessdatenversion:</translation>
    </message>
    <message>
        <location filename="../../core/backend/crecordfile.cpp" line="145"/>
        <source>File closed: %1</source>
        <translation>Datei geschlossen: %1</translation>
    </message>
    <message>
        <location filename="../../core/backend/crecordfile.cpp" line="239"/>
        <source>Could not write file &apos;%1&apos;! %2</source>
        <translation>Datei &apos;%1&apos; konnte nicht geschrieben werden! %2</translation>
    </message>
</context>
<context>
    <name>CRecordFileReader</name>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="46"/>
        <source>Data recording</source>
        <translation>Datenaufzeichnung</translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="24"/>
        <source>File name is empty!</source>
        <translation>Dateiname ist leer!</translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="25"/>
        <source>Could not read file &apos;%1&apos;!</source>
        <translation>Datei &apos;%1&apos; konnte nicht gelesen werden!</translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="27"/>
        <source>Header data are incorrect in file &apos;%1&apos;!</source>
        <translation>Kopfdaten in Datei &apos;%1&apos; sind fehlerhaft!</translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="29"/>
        <source>Could not read application version from file &apos;%1&apos;!</source>
        <translation>Programmversion konnte nicht aus Datei &apos;%1&apos; gelesen werden!</translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="31"/>
        <source>Header version of file &apos;%1&apos; is incorrect! (&lt;%2&gt; &lt; &lt;%3&gt;)</source>
        <translation>Kopfversion der Datei &apos;%1&apos; ist ungültig! (&lt;%2&gt; &lt; &lt;%3&gt;)</translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="33"/>
        <source>Language &apos;%1&apos; in file &apos;%2&apos; is not supported!</source>
        <translation>Sprache &apos;%1&apos; in Datei &apos;%2&apos; wird nicht unterstützt!</translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="35"/>
        <source>Could not read device name from file &apos;%1&apos;!</source>
        <translation>Gerätename konnte nicht aus Datei &apos;%1&apos; gelesen werden!</translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="37"/>
        <source>Device name of file &apos;%1&apos; does not match! (&lt;%2&gt; != &lt;%3&gt;)</source>
        <translation>Gerätename der Datei &apos;%1&apos; passt nicht! (&lt;%2&gt; != &lt;%3&gt;)</translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="39"/>
        <source>Could not read process data version from file &apos;%1&apos;!</source>
        <translation>Prozessdatenversion konnte nicht aus Datei &apos;%1&apos; gelesen werden!</translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="41"/>
        <source>Process data version of file &apos;%1&apos; does not match! (&lt;%2&gt; != &lt;%3&gt;)</source>
        <translation>Prozessdatenversion der Datei &apos;%1&apos; passt nicht! (&lt;%2&gt; != &lt;%3&gt;)</translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="42"/>
        <source>Could not find any data in file &apos;%1&apos;!</source>
        <translation>Keine Daten in Datei &apos;%1&apos; gefunden!</translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="43"/>
        <source>Incorrect data in file &apos;%1&apos;!</source>
        <translation>Fehlerhafte Daten in Datei &apos;%1&apos;!</translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="45"/>
        <source>File &apos;%1&apos; is too large to be loaded! (&lt;%2 MB&gt; &gt; &lt;%3 MB&gt;)</source>
        <translation>Datei &apos;%1&apos; ist zu groß zum Laden! (&lt;%2 MB&gt; &gt; &lt;%3 MB&gt;)</translation>
    </message>
</context>
<context>
    <name>CScrollWidget</name>
    <message>
        <location filename="../charts/cscrollwidget.ui" line="8"/>
        <location filename="../pages/ciomappingwidget.cpp" line="191"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
</context>
<context>
    <name>CSettingsDialog</name>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="14"/>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="133"/>
        <location filename="../kit/csettingsdialog.ui" line="188"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="138"/>
        <source>Interface / Device</source>
        <translation>Schnittstelle / Gerät</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="143"/>
        <location filename="../kit/csettingsdialog.ui" line="1277"/>
        <source>Diagram</source>
        <translation>Diagramm</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="253"/>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="295"/>
        <source>Show log widget</source>
        <translation>Protokollfenster anzeigen</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="348"/>
        <location filename="../kit/csettingsdialog.ui" line="489"/>
        <source>Interface</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="413"/>
        <source>Protocol</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="444"/>
        <source>ModbusRTU</source>
        <translation>ModbusRTU</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="449"/>
        <source>ModbusTCP</source>
        <translation>ModbusTCP</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="454"/>
        <source>NFC</source>
        <translation>NFC</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="520"/>
        <source>Serial</source>
        <translation>Seriell</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="525"/>
        <source>Wireless</source>
        <translation>Funk</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="560"/>
        <location filename="../kit/csettingsdialog.ui" line="1059"/>
        <source>Port</source>
        <translation>Anschluss</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="596"/>
        <source>Baudrate</source>
        <translation>Baudrate</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="675"/>
        <source>Data bits</source>
        <translation>Datenbits</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="734"/>
        <source>Stop bits</source>
        <translation>Stoppbits</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="793"/>
        <source>Parity</source>
        <translation>Parität</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="824"/>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="834"/>
        <source>Even</source>
        <translation>Gerade</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="839"/>
        <source>Odd</source>
        <translation>Ungerade</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="844"/>
        <source>Space</source>
        <translation>Leerzeichen</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="849"/>
        <source>Mark</source>
        <translation>Markierung</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="862"/>
        <source>Flow control</source>
        <translation>Flusssteuerung</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="893"/>
        <source>No Flow control</source>
        <translation>Keine Flusssteuerung</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="898"/>
        <source>Hardware Flow control</source>
        <translation>Hardware-Flusssteuerung</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="903"/>
        <source>Software Flow control</source>
        <translation>Software-Flusssteuerung</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="948"/>
        <location filename="../kit/csettingsdialog.ui" line="1121"/>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="996"/>
        <source>Scan</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1140"/>
        <source>Device address</source>
        <translation>Geräteadresse</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1185"/>
        <source>Cycle time</source>
        <translation>Zykluszeit</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1348"/>
        <source>Path for data recording</source>
        <translation>Pfad für die Datenaufzeichnung</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1396"/>
        <source>Select Path</source>
        <translation>Pfad wählen</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1411"/>
        <source>Record file interval</source>
        <translation>Intervall der Aufzeichnungsdatei</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1442"/>
        <source>unlimited</source>
        <translation>unbegrenzt</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1447"/>
        <source>2 h</source>
        <translation>2 Std.</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1452"/>
        <source>4 h</source>
        <translation>4 Std.</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1457"/>
        <source>8 h</source>
        <translation>8 Std.</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1462"/>
        <source>12 h</source>
        <translation>12 Std.</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1467"/>
        <source>24 h</source>
        <translation>24 Std.</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1472"/>
        <source>48 h</source>
        <translation>48 Std.</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.cpp" line="107"/>
        <source>Adaptor powered off!</source>
        <translation>Adapter ausgeschaltet!</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.cpp" line="110"/>
        <source>I/O error!</source>
        <translation>E/A-Fehler!</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.cpp" line="113"/>
        <source>Unknown error!</source>
        <translation>Unbekannter Fehler!</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.cpp" line="123"/>
        <source>Scan finished!</source>
        <translation>Suche beendet!</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.cpp" line="125"/>
        <source>No devices found!</source>
        <translation>Keine Geräte gefunden!</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.cpp" line="213"/>
        <source>Scanning...</source>
        <translation>Suche läuft...</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.cpp" line="227"/>
        <source>Select path</source>
        <translation>Pfad wählen</translation>
    </message>
</context>
<context>
    <name>CTabWidget</name>
    <message>
        <location filename="../main/ctabwidget.ui" line="7"/>
        <location filename="../main/ctabwidget.cpp" line="221"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
</context>
<context>
    <name>CTableDialog</name>
    <message>
        <location filename="../kit/ctabledialog.ui" line="9"/>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <location filename="../kit/ctabledialog.ui" line="30"/>
        <source>Text</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>CTableHeaderModel</name>
    <message>
        <location filename="../pages/ctableheadermodel.cpp" line="60"/>
        <source>IO Unit %1</source>
        <translation>E/A-Einheit %1</translation>
    </message>
    <message>
        <location filename="../pages/ctableheadermodel.cpp" line="62"/>
        <source>Input %1</source>
        <translation>Eingang %1</translation>
    </message>
    <message>
        <location filename="../pages/ctableheadermodel.cpp" line="62"/>
        <source>Const</source>
        <translation>Konstant</translation>
    </message>
    <message>
        <location filename="../pages/ctableheadermodel.cpp" line="65"/>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <location filename="../pages/ctableheadermodel.cpp" line="67"/>
        <source>H</source>
        <translation>H</translation>
    </message>
</context>
<context>
    <name>CTemperatureBackend</name>
    <message>
        <location filename="../../plugins/ctemperaturerule.cpp" line="264"/>
        <source>Sensor type changed, set to the new sensor&apos;s range: %1</source>
        <translation>Fühlertyp geändert, auf den Bereich des neuen Fühlers gesetzt: %1</translation>
    </message>
    <message>
        <location filename="../../plugins/ctemperaturerule.cpp" line="265"/>
        <source>Sensor type</source>
        <translation>Fühlertyp</translation>
    </message>
    <message>
        <location filename="../../plugins/ctemperaturerule.cpp" line="266"/>
        <source>The range of the new sensor type does not hold these values; they were set to its limits:
%1</source>
        <translation>Der Bereich des neuen Fühlertyps fasst diese Werte nicht; sie wurden auf seine Grenzen gesetzt:
%1</translation>
    </message>
</context>
<context>
    <name>CTextBrowserDialog</name>
    <message>
        <location filename="../kit/ctextbrowserdialog.ui" line="29"/>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <location filename="../kit/ctextbrowserdialog.ui" line="51"/>
        <location filename="../kit/ctextbrowserdialog.cpp" line="25"/>
        <source>HELP_TEXT_HISTORY_TEXT_BROWSER</source>
        <translation>Versionshistorie des Programms: die Änderungen jeder Version.</translation>
    </message>
</context>
<context>
    <name>CTreeModel</name>
    <message>
        <location filename="../../core/model/ctreemodel.cpp" line="155"/>
        <source>Settings range min: %1
Settings range max: %2</source>
        <translation>Einstellbereich min.: %1
Einstellbereich max.: %2</translation>
    </message>
</context>
<context>
    <name>CTreeWidget</name>
    <message>
        <location filename="../pages/ctreewidget.ui" line="7"/>
        <location filename="../pages/ctreewidget.cpp" line="261"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location filename="../pages/ctreewidget.ui" line="36"/>
        <location filename="../pages/ctreewidget.cpp" line="262"/>
        <source>Expand all</source>
        <translation>Alle aufklappen</translation>
    </message>
    <message>
        <location filename="../pages/ctreewidget.cpp" line="47"/>
        <location filename="../pages/ctreewidget.cpp" line="245"/>
        <source>Read Data</source>
        <translation>Daten lesen</translation>
    </message>
    <message>
        <location filename="../pages/ctreewidget.cpp" line="47"/>
        <location filename="../pages/ctreewidget.cpp" line="241"/>
        <source>Write Data</source>
        <translation>Daten schreiben</translation>
    </message>
    <message>
        <location filename="../pages/ctreewidget.cpp" line="47"/>
        <location filename="../pages/ctreewidget.cpp" line="237"/>
        <source>ReadWrite Data</source>
        <translation>Daten lesen und schreiben</translation>
    </message>
    <message>
        <location filename="../pages/ctreewidget.cpp" line="190"/>
        <source>Not written to the device: the device still holds its own value.</source>
        <translation>Nicht ins Gerät geschrieben: Das Gerät hat noch seinen eigenen Wert.</translation>
    </message>
</context>
<context>
    <name>CUpdateProcess</name>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1338"/>
        <location filename="../../core/backend/cupdateprocess.cpp" line="43"/>
        <location filename="../main/cmainwidget.cpp" line="961"/>
        <source>Firmware Update</source>
        <translation>Firmware-Update</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="189"/>
        <location filename="../../core/backend/cupdateprocess.cpp" line="635"/>
        <source>Could not read parameter of connected device!</source>
        <translation>Die Parameter des verbundenen Geräts konnten nicht gelesen werden!</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="203"/>
        <location filename="../../core/backend/cupdateprocess.cpp" line="418"/>
        <source>Could not find parameter of connected device!</source>
        <translation>Die Parameter des verbundenen Geräts wurden nicht gefunden!</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="251"/>
        <source>Could not save parameter file &apos;%1&apos;!</source>
        <translation>Parameterdatei &apos;%1&apos; konnte nicht gespeichert werden!</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="688"/>
        <source>Firmware update successfull.</source>
        <translation>Firmware-Update erfolgreich.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="129"/>
        <location filename="../../core/backend/cupdateprocess.cpp" line="156"/>
        <location filename="../../core/backend/cupdateprocess.cpp" line="309"/>
        <location filename="../../core/backend/cupdateprocess.cpp" line="731"/>
        <source>Firmware update aborted!</source>
        <translation>Firmware-Update abgebrochen!</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="306"/>
        <source>Firmware flashed; the device restarts.</source>
        <translation>Firmware geschrieben; das Gerät startet neu.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="347"/>
        <source>After the update the device reports parameter version %1; no device description of this version is installed.</source>
        <translation>Nach dem Update meldet das Gerät die Parameterversion %1; eine Gerätebeschreibung dieser Version ist nicht installiert.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="352"/>
        <source>After the update no device description could be used for the device (order number %1, parameter version %2).</source>
        <translation>Nach dem Update konnte keine Gerätebeschreibung für das Gerät verwendet werden (Bestellnummer %1, Parameterversion %2).</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="409"/>
        <source>Could not load temporary parameter!</source>
        <translation>Die zwischengespeicherten Parameter konnten nicht geladen werden!</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="426"/>
        <source>Temporary stored parameter do not match to device &apos;%1&apos;! (&lt;%1&gt; != &lt;%2&gt;)</source>
        <translation>Die zwischengespeicherten Parameter passen nicht zum Gerät &apos;%1&apos;! (&lt;%1&gt; != &lt;%2&gt;)</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="434"/>
        <source>Parameter version has changed! (&lt;%1&gt; != &lt;%2&gt;)</source>
        <translation>Die Parameterversion hat sich geändert! (&lt;%1&gt; != &lt;%2&gt;)</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="484"/>
        <source>These parameters could not be written back: %1</source>
        <translation>Diese Parameter konnten nicht zurückgeschrieben werden: %1</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="507"/>
        <source>Could not write parameter back to device!</source>
        <translation>Die Parameter konnten nicht in das Gerät zurückgeschrieben werden!</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="517"/>
        <source>After its restart the parameters of the device could not be read.</source>
        <translation>Nach dem Neustart konnten die Parameter des Geräts nicht gelesen werden.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="691"/>
        <source>The other parameters were written back to the device.</source>
        <translation>Die übrigen Parameter wurden in das Gerät zurückgeschrieben.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="692"/>
        <source>The parameters were written back to the device.</source>
        <translation>Die Parameter wurden in das Gerät zurückgeschrieben.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="711"/>
        <source>The firmware was flashed, but the parameters were not written back.</source>
        <translation>Die Firmware wurde geschrieben, die Parameter wurden aber nicht zurückgeschrieben.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="712"/>
        <source>The firmware was flashed, but the device did not answer after its restart.</source>
        <translation>Die Firmware wurde geschrieben, das Gerät hat nach dem Neustart aber nicht geantwortet.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="714"/>
        <source>The firmware was not completely written: the device waits in its bootloader. Start the update again.</source>
        <translation>Die Firmware wurde nicht vollständig geschrieben: Das Gerät wartet in seinem Bootloader. Starten Sie das Update erneut.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="723"/>
        <source>The parameters read before the update are kept in:
&apos;%1&apos;</source>
        <translation>Die vor dem Update gelesenen Parameter bleiben erhalten in:
&apos;%1&apos;</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="246"/>
        <source>The parameters read before the update were saved in &apos;%1&apos;.</source>
        <translation>Die vor dem Update gelesenen Parameter wurden in &apos;%1&apos; gespeichert.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="632"/>
        <source>The device did not answer within %1 s.</source>
        <translation>Das Gerät hat nicht innerhalb von %1 s geantwortet.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="162"/>
        <source>The connection to %1 was lost during the update.</source>
        <translation>Die Verbindung zu %1 ging während des Updates verloren.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="717"/>
        <source>Nothing was flashed.</source>
        <translation>Es wurde keine Firmware geschrieben.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1336"/>
        <source>The firmware update was not started: there is no connection to the device.</source>
        <translation>Das Firmware-Update wurde nicht gestartet: Es besteht keine Verbindung zum Gerät.</translation>
    </message>
</context>
</TS>
