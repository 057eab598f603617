<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>A</name>
    <message>
        <location filename="../main/clanguagemanager.cpp" line="20"/>
        <location filename="../main/main.cpp" line="9"/>
        <source>Sprache</source>
        <extracomment>Hier den Namen der Sprache eintragen!</extracomment>
        <translation>english</translation>
    </message>
</context>
<context>
    <name>CBluetoothInterface</name>
    <message>
        <location filename="../../core/comm/cbluetoothinterface.cpp" line="55"/>
        <source>An operation was attempted while the wireless service was not ready!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cbluetoothinterface.cpp" line="58"/>
        <source>An attempt to write a new value to a characteristic failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cbluetoothinterface.cpp" line="61"/>
        <source>An attempt to write a new value to a descriptor failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cbluetoothinterface.cpp" line="64"/>
        <source>An attempt to read a characteristic value failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cbluetoothinterface.cpp" line="66"/>
        <source>An attempt to read a descriptor value failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cbluetoothinterface.cpp" line="71"/>
        <source>An unknown error occurred when interacting with the service!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cbluetoothinterface.cpp" line="154"/>
        <source>The wireless module offers no UART configuration for the serial settings of the device; its configuration is left unchanged.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CBrakkoFront</name>
    <message>
        <location filename="../../plugins/rkt907/cpicturefront.cpp" line="19"/>
        <source>Brakko TXQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/rkt907/cpicturefront.cpp" line="20"/>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <location filename="../../plugins/rkt907/cpicturefront.cpp" line="21"/>
        <source>Device name</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CBubbleWidget</name>
    <message>
        <location filename="../kit/cbubblewidget.ui" line="13"/>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
</context>
<context>
    <name>CButtonBar</name>
    <message>
        <location filename="../kit/cbuttonbar.ui" line="15"/>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
</context>
<context>
    <name>CChartView</name>
    <message>
        <location filename="../charts/cchartview.cpp" line="368"/>
        <source>sec</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDT4170Front</name>
    <message>
        <location filename="../../plugins/dt4170/cdt4170front.ui" line="20"/>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4170/cdt4170front.ui" line="69"/>
        <source>Device name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4170/cdt4170front.ui" line="158"/>
        <source>HELP_TEXT_PLUGIN_DT4170_FRONT</source>
        <translation>Front view of the device. While the play button is pressed, the program reads the device&apos;s display cyclically and shows it here with the status LED.</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4170/cdt4170front.cpp" line="37"/>
        <source>Front Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4170/cdt4170front.cpp" line="37"/>
        <location filename="../../plugins/dt4170/cdt4170front.cpp" line="56"/>
        <source>Front Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4170/cdt4170front.cpp" line="73"/>
        <source>DT 4170</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4170/cdt4170front.cpp" line="75"/>
        <source>DT 4190</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDT4180Front</name>
    <message>
        <location filename="../../plugins/dt4180/cdt4180front.ui" line="14"/>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4180/cdt4180front.ui" line="54"/>
        <source>Device name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4180/cdt4180front.ui" line="107"/>
        <source>HELP_TEXT_PLUGIN_DT4180_FRONT</source>
        <translation>Front view of the DT 4180. Display, lamps and keys are a fixed picture: they show no values of the device and trigger nothing.</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4180/cdt4180front.ui" line="198"/>
        <source>-26.9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4180/cdt4180front.cpp" line="26"/>
        <source>DT 4180</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDT4620Backend</name>
    <message>
        <location filename="../../plugins/dt4620/cdt4620backend.cpp" line="101"/>
        <location filename="../../plugins/dt4620/cdt4620backend.cpp" line="155"/>
        <source>Read ErrorLog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620backend.cpp" line="155"/>
        <source>Read error log data failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620backend.cpp" line="224"/>
        <source>Write Parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620backend.cpp" line="371"/>
        <source>Reset Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620backend.cpp" line="376"/>
        <source>Clear Error Log</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDT4620ErrorTableWidget</name>
    <message>
        <location filename="../../plugins/dt4620/cdt4620errortablewidget.ui" line="9"/>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620errortablewidget.ui" line="25"/>
        <source>HELP_TEXT_PLUGIN_DT4620_ERROR_LOG_TABLE</source>
        <translation>The entries of the error log: time stamp (days.hours:minutes:seconds), function index, error class and error code. The newest entry is selected.</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620errortablewidget.ui" line="40"/>
        <source>Timestamp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620errortablewidget.ui" line="41"/>
        <source>Function Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620errortablewidget.ui" line="42"/>
        <source>Error Class</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620errortablewidget.ui" line="43"/>
        <source>Error Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620errortablewidget.cpp" line="24"/>
        <location filename="../../plugins/dt4620/cdt4620errortablewidget.cpp" line="47"/>
        <source>Read error log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620errortablewidget.cpp" line="26"/>
        <location filename="../../plugins/dt4620/cdt4620errortablewidget.cpp" line="49"/>
        <source>Erase error log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620errortablewidget.cpp" line="40"/>
        <source>ErrorLog</source>
        <translation>Error log</translation>
    </message>
</context>
<context>
    <name>CDT4620Front</name>
    <message>
        <location filename="../../plugins/dt4620/cdt4620front.ui" line="9"/>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620front.ui" line="32"/>
        <source>Device name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620front.cpp" line="17"/>
        <location filename="../../plugins/dt4620/cdt4620front.cpp" line="35"/>
        <source>Reset device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620front.cpp" line="28"/>
        <source>ZAREX-STB DT 4620</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDT4620ParameterDialog</name>
    <message>
        <location filename="../../plugins/dt4620/cdt4620parameterdialog.ui" line="6"/>
        <source>Dialog</source>
        <translation type="unfinished">Dialog</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620parameterdialog.ui" line="28"/>
        <source>Enter PIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620parameterdialog.ui" line="30"/>
        <source>Send PIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620parameterdialog.ui" line="33"/>
        <source>Write Parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620parameterdialog.ui" line="35"/>
        <source>Read Parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620parameterdialog.ui" line="37"/>
        <source>Verify Parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620parameterdialog.ui" line="39"/>
        <source>Result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.cpp" line="176"/>
        <source>%1/%2 completed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.cpp" line="197"/>
        <source>Success.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.cpp" line="197"/>
        <source>Failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.cpp" line="212"/>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.cpp" line="215"/>
        <source>Written to the device: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.cpp" line="217"/>
        <source>Not written to the device: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDT4620PinDialog</name>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.ui" line="6"/>
        <source>Dialog</source>
        <translation type="unfinished">Dialog</translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.ui" line="28"/>
        <source>Enter PIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.ui" line="30"/>
        <source>Send PIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.cpp" line="83"/>
        <source>Success.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.cpp" line="83"/>
        <source>Failed!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDT4620PinEntry</name>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.cpp" line="48"/>
        <source>PIN is too short! Enter a valid PIN (4 digits)!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.cpp" line="60"/>
        <source>Success.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/dt4620/cdt4620pindialog.cpp" line="60"/>
        <source>Failed!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDataBackend</name>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="262"/>
        <source>Could not connect nfc interface.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="265"/>
        <location filename="../../core/backend/cdatabackend.cpp" line="303"/>
        <source>Could not connect interface %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="270"/>
        <source>Interface activated. Wait for device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="272"/>
        <source>Interface %1 connected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="286"/>
        <source>Could not configure interface %1!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="288"/>
        <location filename="../../core/backend/cdatabackend.cpp" line="295"/>
        <source>Reset Interface</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="289"/>
        <source>Could not configure the wireless interface and establish device connection!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="294"/>
        <source>Configured interface %1 successfully.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="296"/>
        <source>Configured the wireless interface successfully. Reconnect the wireless module manually in the Windows settings menu!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="321"/>
        <source>NFC interface deactivated.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="327"/>
        <source>Interface %1 disconnected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="374"/>
        <source>Connection to %1 lost. Reconnecting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="379"/>
        <location filename="../../core/backend/cdatabackend.cpp" line="392"/>
        <location filename="../../core/backend/cdatabackend.cpp" line="437"/>
        <source>Device communication</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="380"/>
        <source>Connection to %1 lost. The request was not completed; the connection is being restored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="385"/>
        <source>Connection to %1 lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="393"/>
        <source>Connection to %1 lost. The interface has been closed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="415"/>
        <source>Connection to %1 restored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="429"/>
        <source>Connection to %1 restored, but the device &apos;%2&apos; no longer answers there.
Its pages have been closed; scan for the device again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="522"/>
        <source>Device description &apos;%1&apos; skipped: not a regular file or larger than %2 MB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="690"/>
        <source>%1: Request not sent! The connection to %2 is lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="929"/>
        <source>No valid device found!</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished">Device</translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="968"/>
        <source>Device &apos;%1&apos; not supported!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="983"/>
        <source>Device with order number &apos;%1&apos; and parameter version &apos;%2&apos; not supported!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="995"/>
        <source>More then one device file found! Use file with highest parameter version!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1012"/>
        <source>No device file with a matching parameter version for device with order number &apos;%1&apos; found! Device parameter version: &apos;%2&apos;!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1024"/>
        <source>Could not setup data model for device &apos;%1&apos;!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1033"/>
        <source>The range of %1 cannot be used (minimum above maximum); it cannot be edited.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1035"/>
        <source>These parameters have a range that cannot be used (minimum above maximum) and cannot be edited:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1059"/>
        <source>Device &apos;%1&apos; %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1059"/>
        <source>selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1059"/>
        <source>found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1181"/>
        <source>Something went wrong!
Device check without active device...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1199"/>
        <source>Mismatch beetween selected device and read data.
Wrong device selected! (&apos;%1&apos; != &apos;%2&apos;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1214"/>
        <source>Parameter version mismatch beetween selected device and read data!
(&apos;%1&apos; != &apos;%2&apos;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1311"/>
        <source>No valid device!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDateTimeDialog</name>
    <message>
        <location filename="../pages/cdatetimedialog.ui" line="9"/>
        <source>Dialog</source>
        <translation type="unfinished">Dialog</translation>
    </message>
    <message>
        <location filename="../pages/cdatetimedialog.ui" line="55"/>
        <source>HELP_TEXT_DEVICE_DATETIME</source>
        <translation>Date and time of the device clock as last read.</translation>
    </message>
    <message>
        <location filename="../pages/cdatetimedialog.ui" line="56"/>
        <source>Device DateTime</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cdatetimedialog.ui" line="70"/>
        <location filename="../pages/cdatetimedialog.ui" line="110"/>
        <source>HH:mm:ss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cdatetimedialog.ui" line="80"/>
        <location filename="../pages/cdatetimedialog.ui" line="120"/>
        <source>dd.MM.yyyy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cdatetimedialog.ui" line="86"/>
        <source>HELP_TEXT_READ_DATETIME</source>
        <translation>Reads date and time from the device.</translation>
    </message>
    <message>
        <location filename="../pages/cdatetimedialog.ui" line="87"/>
        <source>Read DateTime</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cdatetimedialog.ui" line="95"/>
        <source>HELP_TEXT_SYSTEM_DATETIME</source>
        <translation>Date and time of this PC.</translation>
    </message>
    <message>
        <location filename="../pages/cdatetimedialog.ui" line="96"/>
        <source>PC DateTime</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cdatetimedialog.ui" line="126"/>
        <source>HELP_TEXT_WRITE_DATETIME</source>
        <translation>Sets the device clock to the date and time of this PC.</translation>
    </message>
    <message>
        <location filename="../pages/cdatetimedialog.ui" line="127"/>
        <source>Set DateTime</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cdatetimedialog.cpp" line="155"/>
        <location filename="../pages/cdatetimedialog.cpp" line="156"/>
        <source>invalid</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDefaultFront</name>
    <message>
        <location filename="../kit/cdefaultfront.ui" line="13"/>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <location filename="../kit/cdefaultfront.ui" line="31"/>
        <location filename="../kit/cdefaultfront.cpp" line="7"/>
        <source>Device name</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDeviceInfoWidget</name>
    <message>
        <location filename="../pages/cdeviceinfowidget.cpp" line="26"/>
        <location filename="../pages/cdeviceinfowidget.cpp" line="69"/>
        <source>Read device info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cdeviceinfowidget.cpp" line="33"/>
        <location filename="../pages/cdeviceinfowidget.cpp" line="63"/>
        <source>Write device info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cdeviceinfowidget.cpp" line="38"/>
        <location filename="../pages/cdeviceinfowidget.cpp" line="66"/>
        <location filename="../pages/cdeviceinfowidget.cpp" line="83"/>
        <source>Set DateTime</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDiagramProfile</name>
    <message>
        <location filename="../diagram/cdiagramprofile.cpp" line="20"/>
        <source>Save diagram settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramprofile.cpp" line="21"/>
        <source>Load diagram settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramprofile.cpp" line="23"/>
        <source>Could not load diagram settings file &apos;%1&apos;!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramprofile.cpp" line="25"/>
        <source>Could not load diagram settings! File version does not match! (&apos;%1&apos; &lt; &apos;%2&apos;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramprofile.cpp" line="27"/>
        <source>Could not load diagram settings! Wrong device selected! (&apos;%1&apos; != &apos;%2&apos;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramprofile.cpp" line="29"/>
        <source>Could not load diagram settings! Wrong pab version! (&apos;%1&apos; != &apos;%2&apos;)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CDiagramWidget</name>
    <message>
        <location filename="../diagram/cdiagramwidget.ui" line="7"/>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.ui" line="108"/>
        <source>Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.ui" line="166"/>
        <source>Clear selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.ui" line="176"/>
        <source>Select all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.ui" line="251"/>
        <source>Diagram</source>
        <translation type="unfinished">Diagram</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.ui" line="308"/>
        <source>Analog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.ui" line="341"/>
        <source>Digital</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.ui" line="397"/>
        <source>Live</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="305"/>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="305"/>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="308"/>
        <source>Stop record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="308"/>
        <source>Start record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="311"/>
        <source>Abort Countinuous</source>
        <translation>Abort continuous</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="311"/>
        <source>Countinuous</source>
        <translation>Continuous</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="314"/>
        <source>Autoscale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="317"/>
        <source>remove marker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="320"/>
        <source>Load diagram settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="323"/>
        <source>Save diagram settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="326"/>
        <source>Read device record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="329"/>
        <location filename="../diagram/cdiagramwidget.cpp" line="871"/>
        <location filename="../diagram/cdiagramwidget.cpp" line="873"/>
        <source>Erase device record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="332"/>
        <source>Load device record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="335"/>
        <source>Save device record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="658"/>
        <source>Set Color of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="719"/>
        <source>%1 data point set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="719"/>
        <source>%1 data points set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="871"/>
        <source>Device record erased!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="873"/>
        <source>Could not erase device record!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="881"/>
        <location filename="../diagram/cdiagramwidget.cpp" line="922"/>
        <location filename="../diagram/cdiagramwidget.cpp" line="924"/>
        <location filename="../diagram/cdiagramwidget.cpp" line="927"/>
        <source>Read data records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="881"/>
        <source>No data record to read!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="886"/>
        <source>Read Device Record Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <location filename="../diagram/cdiagramwidget.cpp" line="924"/>
        <source>%n data record(s) successfully read!</source>
        <translation>
            <numerusform>%n data record successfully read!</numerusform>
            <numerusform>%n data records successfully read!</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="927"/>
        <source>No valid data read!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="906"/>
        <source>Only %1 of %2 data records read!</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <location filename="../diagram/cdiagramwidget.cpp" line="908"/>
        <source>The device refused %n data record(s).</source>
        <translation>
            <numerusform>The device refused %n data record.</numerusform>
            <numerusform>The device refused %n data records.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="911"/>
        <source>The device did not answer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="914"/>
        <source>The connection to the device was lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="917"/>
        <source>The read was stopped when the progress window was closed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="944"/>
        <source>Save data record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="946"/>
        <source>Could not save data record! Live recording is still running!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="967"/>
        <source>Successfully saved recorded data in file &apos;%1&apos;!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="983"/>
        <source>Load Data file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="990"/>
        <source>Load Recorded Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="1012"/>
        <source>%1 data records with 
%2 data points successfully loaded!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="1030"/>
        <source>No selection made, settings will not be saved!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="1039"/>
        <source>Kelvara Zudozevi Diagram Settings (*.dgx);; Alle Dateien (*.*)</source>
        <translation>Kelvara Zudozevi Diagram Settings (*.dgx);; All files (*.*)</translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="1045"/>
        <source>Could not save diagram settings file &apos;%1&apos;!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="1056"/>
        <source>Kelvara Zudozevi Diagram Settings (*.dgx)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="790"/>
        <source>Live reading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="791"/>
        <source>Live reading stopped: the device did not deliver the process data.
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cdiagramwidget.cpp" line="780"/>
        <source>No process data for %1 s.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CErrorTableWidget</name>
    <message>
        <location filename="../pages/cerrortablewidget.ui" line="7"/>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.ui" line="42"/>
        <source>HELP_TEXT_ERROR_LOG_TABLE</source>
        <translation>The table shows the errors recorded in the device&apos;s error log with their code, their text and the time and date at which they occurred.</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.ui" line="62"/>
        <source>Error code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.ui" line="63"/>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.ui" line="64"/>
        <source>Occurance time</source>
        <translation>Occurrence time</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.ui" line="65"/>
        <source>Occurance date</source>
        <translation>Occurrence date</translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="18"/>
        <source>No Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="19"/>
        <source>Error 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="20"/>
        <source>Error 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="21"/>
        <source>Error 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="22"/>
        <source>Error 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="23"/>
        <source>Error 5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="24"/>
        <source>Error 6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="25"/>
        <source>Error 7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="26"/>
        <source>Error 8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="27"/>
        <source>Error 9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="28"/>
        <source>Error 10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="29"/>
        <source>Error 11</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="30"/>
        <source>Error 12</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="31"/>
        <source>Error 13</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="32"/>
        <source>Error 14</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="33"/>
        <source>Error 15</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="34"/>
        <source>Error 16</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="35"/>
        <source>Error 17</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="36"/>
        <source>Error 18</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="37"/>
        <source>Error 19</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="38"/>
        <source>Error 20</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="39"/>
        <source>Error 21</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="40"/>
        <source>Error 22</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="41"/>
        <source>Error 23</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="42"/>
        <source>Error 24</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="43"/>
        <source>Error 25</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="44"/>
        <source>Error 26</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="45"/>
        <source>Error 27</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="46"/>
        <source>Error 28</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="47"/>
        <source>Error 29</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="48"/>
        <source>Error 30</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="49"/>
        <source>Error 31</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="50"/>
        <source>Error 32</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="51"/>
        <source>Error 33</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="52"/>
        <source>Error 34</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="83"/>
        <location filename="../pages/cerrortablewidget.cpp" line="86"/>
        <location filename="../pages/cerrortablewidget.cpp" line="212"/>
        <source>Read error log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="89"/>
        <location filename="../pages/cerrortablewidget.cpp" line="215"/>
        <source>Erase error log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="96"/>
        <location filename="../pages/cerrortablewidget.cpp" line="190"/>
        <location filename="../pages/cerrortablewidget.cpp" line="232"/>
        <source>dd.MM.yyyy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="187"/>
        <source>hh:mm:ss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cerrortablewidget.cpp" line="225"/>
        <source>Log</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CFlasher</name>
    <message>
        <location filename="../../core/backend/cflasher.cpp" line="204"/>
        <source>The firmware file &apos;%1&apos; is too large (%2 bytes); a device takes at most %3 bytes. The update was not started.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CGM2500Backend</name>
    <message>
        <location filename="../../plugins/gm2500/cgm2500backend.cpp" line="108"/>
        <source>GM2500 Factory Defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/gm2500/cgm2500backend.cpp" line="125"/>
        <source>Load factory defaults failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/gm2500/cgm2500backend.cpp" line="154"/>
        <source>Save factory defaults failed!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CGM2500FactoryWidget</name>
    <message>
        <location filename="../../plugins/gm2500/cgm2500factorywidget.ui" line="14"/>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <location filename="../../plugins/gm2500/cgm2500factorywidget.cpp" line="37"/>
        <source>Load factory defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/gm2500/cgm2500factorywidget.cpp" line="39"/>
        <source>Save factory defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/gm2500/cgm2500factorywidget.cpp" line="45"/>
        <source>GM2500 Factory Defaults</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CGlobals</name>
    <message>
        <location filename="../../core/model/cglobals.cpp" line="41"/>
        <source>Parameter version:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/model/cglobals.cpp" line="43"/>
        <source>Order number:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CIOMappingScrollForm</name>
    <message>
        <location filename="../pages/ciomappingwidget.ui" line="6"/>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
</context>
<context>
    <name>CIOMappingWidget</name>
    <message>
        <location filename="../pages/ciomappingwidget.cpp" line="34"/>
        <location filename="../pages/ciomappingwidget.cpp" line="166"/>
        <source>Read I/O mapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/ciomappingwidget.cpp" line="40"/>
        <location filename="../pages/ciomappingwidget.cpp" line="168"/>
        <source>Write I/O mapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/ciomappingwidget.cpp" line="120"/>
        <source>I/O mapping of type &apos;%1&apos; not written: the page shows no mapping.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/ciomappingwidget.cpp" line="176"/>
        <source>IOMapping DIn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/ciomappingwidget.cpp" line="178"/>
        <source>IOMapping AIn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/ciomappingwidget.cpp" line="180"/>
        <source>IOMapping DOut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/ciomappingwidget.cpp" line="182"/>
        <source>IOMapping AOut</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CIOTableWidget</name>
    <message>
        <location filename="../pages/ciotablewidget.ui" line="6"/>
        <location filename="../pages/ciotablewidget.cpp" line="58"/>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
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
        <translation>Built</translation>
    </message>
    <message>
        <location filename="../kit/cinfodialog.cpp" line="23"/>
        <source>Qt Version</source>
        <translation>Qt Version</translation>
    </message>
</context>
<context>
    <name>CItem</name>
    <message>
        <location filename="../../core/model/citem.cpp" line="12"/>
        <source>digital</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="13"/>
        <source>analog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="14"/>
        <source>right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="15"/>
        <source>left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="16"/>
        <source>Time of day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="17"/>
        <source>On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="18"/>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="19"/>
        <source>M2 - M1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="20"/>
        <source>M 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="21"/>
        <source>M 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="22"/>
        <source>Live</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="23"/>
        <source>Axis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="24"/>
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="25"/>
        <source>Unit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="26"/>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="27"/>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="28"/>
        <source>Caption</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="1046"/>
        <source>dd.MM.yyyy hh:mm:ss,zzz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="1047"/>
        <source>dd.MM.yyyy hh:mm:ss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="1052"/>
        <source>hh:mm:ss,zzz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="1053"/>
        <source>hh:mm:ss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/model/citem.cpp" line="1058"/>
        <source>dd.MM.yyyy</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../kit/clistframe.ui" line="29"/>
        <source>Text</source>
        <translation type="unfinished">Text</translation>
    </message>
    <message>
        <location filename="../kit/clistframe.ui" line="37"/>
        <source>Nr.</source>
        <translation>No.</translation>
    </message>
</context>
<context>
    <name>CLogWidget</name>
    <message>
        <location filename="../main/clogwidget.ui" line="32"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location filename="../main/clogwidget.ui" line="42"/>
        <source>HELP_TEXT_LOG_TEXT_BROWSER</source>
        <translation>The communication with the device appears here, one line per message. At most 10000 lines are kept.</translation>
    </message>
    <message>
        <location filename="../main/clogwidget.ui" line="69"/>
        <source>Ausgabe speichern</source>
        <translation>Save output</translation>
    </message>
    <message>
        <location filename="../main/clogwidget.ui" line="70"/>
        <source>HELP_TEXT_LOG_SAVE</source>
        <translation>Saves the output to a text file.</translation>
    </message>
    <message>
        <location filename="../main/clogwidget.ui" line="81"/>
        <source>in Zwischenablage kopieren</source>
        <translation>Copy to clipboard</translation>
    </message>
    <message>
        <location filename="../main/clogwidget.ui" line="82"/>
        <source>HELP_TEXT_LOG_COPY_TO_CLIPBOARD</source>
        <translation>Copies the whole output to the clipboard.</translation>
    </message>
    <message>
        <location filename="../main/clogwidget.ui" line="92"/>
        <source>Ausgabe leeren</source>
        <translation>Clear output</translation>
    </message>
    <message>
        <location filename="../main/clogwidget.ui" line="93"/>
        <source>HELP_TEXT_LOG_TRASH</source>
        <translation>Clears the output.</translation>
    </message>
    <message>
        <location filename="../main/clogwidget.cpp" line="63"/>
        <source>Log speichern</source>
        <translation>Save log</translation>
    </message>
    <message>
        <location filename="../main/clogwidget.cpp" line="65"/>
        <source>Textdateien (*.txt);; Alle Dateien (*.*)</source>
        <translation>Text files (*.txt);; All files (*.*)</translation>
    </message>
    <message>
        <location filename="../main/clogwidget.cpp" line="70"/>
        <source>%1, Version %2, Datum/Zeit: %3</source>
        <translation>%1, Version %2, Date/Time: %3</translation>
    </message>
    <message>
        <location filename="../main/clogwidget.cpp" line="77"/>
        <source>Could not open file &apos;%1&apos;!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMainWidget</name>
    <message>
        <location filename="../main/cmainwidget.ui" line="7"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="31"/>
        <location filename="../main/cmainwidget.ui" line="178"/>
        <location filename="../main/cmainwidget.cpp" line="542"/>
        <source>Scan Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="32"/>
        <location filename="../main/cmainwidget.ui" line="179"/>
        <source>HELP_TEXT_SCAN</source>
        <translation>Looks for the device on the chosen interface.</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="41"/>
        <location filename="../main/cmainwidget.cpp" line="987"/>
        <location filename="../main/cmainwidget.cpp" line="1028"/>
        <source>Automatic Firmware Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="42"/>
        <source>HELP_TEXT_AUTO_UPDATE</source>
        <translation>Updates the firmware of the connected device.</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="65"/>
        <source>HELP_TEXT_CONNECT</source>
        <translation>Opens or closes the chosen interface.</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="84"/>
        <source>HELP_TEXT_INTERFACES</source>
        <translation>The serial port or wireless device to connect through.</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="110"/>
        <source>Read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="120"/>
        <source>Write</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="125"/>
        <source>Remove Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="126"/>
        <source>HELP_TEXT_REMOVE_DEVICE</source>
        <translation>Closes the data of the chosen device.</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="135"/>
        <location filename="../main/cmainwidget.cpp" line="467"/>
        <source>Settings</source>
        <translation type="unfinished">Settings</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="136"/>
        <source>HELP_TEXT_SETTINGS</source>
        <translation>Opens the settings: language, interface, device address and cycle time.</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="183"/>
        <source>Gerät suchen</source>
        <translation>Scan for devices</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="190"/>
        <source>Zuletzt benutzte Geräte</source>
        <translation>Recently used devices</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="197"/>
        <source>Last used Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="198"/>
        <source>HELP_TEXT_LAST_DEVICES</source>
        <translation>The devices used last; a double click loads their data.</translation>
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
        <translation>Parameter version</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="215"/>
        <location filename="../main/cmainwidget.cpp" line="554"/>
        <source>Bestellnummer</source>
        <translation>Order number</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="217"/>
        <source>Adresse</source>
        <translation>Address</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="219"/>
        <source>Schnittstelle</source>
        <translation>Interface</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="227"/>
        <source>Load and Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="228"/>
        <source>HELP_TEXT_LOAD_AND_CONNECT</source>
        <translation>Loads the data of the chosen device and connects it.</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="232"/>
        <source>Gerätedaten laden und Verbindung herstellen</source>
        <translation>Load device data and connect</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="236"/>
        <source>Load Offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="237"/>
        <source>HELP_TEXT_LOAD_OFFLINE</source>
        <translation>Loads the data of the chosen device without a connection.</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="241"/>
        <source>Gerätedaten offline laden</source>
        <translation>Load device data offline</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="245"/>
        <source>New Device Offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="246"/>
        <source>HELP_TEXT_NEW_DEVICE</source>
        <translation>Chooses a device from all known devices, without a connection.</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.ui" line="250"/>
        <source>Neues Gerät offline laden</source>
        <translation>Load new device offline</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="202"/>
        <location filename="../main/cmainwidget.cpp" line="213"/>
        <source>Open Serial Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="202"/>
        <source>No serial interface selected!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="213"/>
        <source>Could not connect serial interface!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="221"/>
        <location filename="../main/cmainwidget.cpp" line="227"/>
        <source>Open Wireless Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="221"/>
        <source>No wireless device specified!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="227"/>
        <source>Could not connect wireless interface!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="233"/>
        <location filename="../main/cmainwidget.cpp" line="238"/>
        <source>Open TCP Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="233"/>
        <source>No IP address specified!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="238"/>
        <source>Could not connect TCP interface!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="245"/>
        <source>Open NFC Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="245"/>
        <source>Could not connect nfc interface!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="270"/>
        <source>Close Serial Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="270"/>
        <source>Could not close serial interface!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="272"/>
        <source>Close Wireless Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="272"/>
        <source>Could not close wireless interface!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="274"/>
        <source>Close TCP Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="274"/>
        <source>Could not close tcp interface!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="299"/>
        <source>Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="299"/>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="47"/>
        <source>DeviceInfo</source>
        <translation>Device information</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="48"/>
        <source>Parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="309"/>
        <source>Connection lost, reconnecting... Click to disconnect.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="534"/>
        <source>%1 - connection lost, reconnecting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="542"/>
        <location filename="../main/cmainwidget.cpp" line="586"/>
        <source>Are you shure?!
All current data will be lost!</source>
        <translation>Are you sure?
All current data will be lost!</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="552"/>
        <source>Manual Device Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="553"/>
        <source>Geräteliste</source>
        <translation>Device list</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="586"/>
        <source>Reset Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="611"/>
        <source>NFC</source>
        <translation type="unfinished">NFC</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="987"/>
        <location filename="../main/cmainwidget.cpp" line="1070"/>
        <source>Manual Firmware Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="1019"/>
        <source>No valid Firmware found!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="1023"/>
        <source>Latest Version of Firmware installed. (Version: %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="1026"/>
        <source>Use file %1. Update firmware from version %2 to version %3?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="1053"/>
        <source>Choose Firmware File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="1053"/>
        <source>Binary Files (*.bin)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="1057"/>
        <source>Selected Firmware is invalid! Choose a valid Firmware file!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="1064"/>
        <source>No valid Firmware choosen!</source>
        <translation>No valid firmware chosen!</translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="1067"/>
        <source>Use file %1. Update firmware to version %2?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwidget.cpp" line="1069"/>
        <source>&apos;unknown&apos;</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="52"/>
        <source>Interface</source>
        <translation type="unfinished">Interface</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="58"/>
        <source>&amp;Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="70"/>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="94"/>
        <source>Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="99"/>
        <location filename="../main/cmainwindow.cpp" line="242"/>
        <source>Settings</source>
        <translation type="unfinished">Settings</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="102"/>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="105"/>
        <source>&amp;Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="108"/>
        <source>&amp;Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="111"/>
        <source>&amp;Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="114"/>
        <source>Manual Device Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="117"/>
        <source>Automatic Firmware Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="120"/>
        <source>Manual Firmware Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="123"/>
        <source>Version History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="126"/>
        <source>&amp;About Kelvara Zudozevi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.ui" line="127"/>
        <source>Ctrl+A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="47"/>
        <source>Connected interface: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="48"/>
        <source>Device address: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="49"/>
        <source>Selected device: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="50"/>
        <source>Last loaded file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="303"/>
        <source>The program was ended while a write to the device %1 was under way, and the device did not take all of it. Read the device&apos;s parameters and write them again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="374"/>
        <source>%1 Versionshistorie</source>
        <translation>%1 version history</translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="478"/>
        <source>Firmware Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="478"/>
        <source>Firmware update is running, please wait!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="237"/>
        <source>The settings could not be saved to %1.
What was changed in this session is lost when the program ends.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="310"/>
        <source>The program was ended while a write to the device %1 was under way: %2 of its blocks were not written. Read the device&apos;s parameters and write them again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="322"/>
        <location filename="../main/cmainwindow.cpp" line="343"/>
        <source>Write parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main/cmainwindow.cpp" line="487"/>
        <source>A write to the device is under way: the program ends when the device has taken it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMarkerTableModel</name>
    <message>
        <location filename="../diagram/cmarkertablemodel.cpp" line="96"/>
        <source>%1 d %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cmarkertablemodel.cpp" line="103"/>
        <source>Timestamp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cmarkertablemodel.cpp" line="105"/>
        <source>sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/cmarkertablemodel.cpp" line="93"/>
        <source>hh:mm:ss,zzz</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMessageBox</name>
    <message>
        <location filename="../kit/cmessagebox.ui" line="14"/>
        <source>Dialog</source>
        <translation type="unfinished">Dialog</translation>
    </message>
</context>
<context>
    <name>CModbusMaster</name>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="130"/>
        <source>%1 bytes to write, but only %2 bytes of data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="134"/>
        <source>odd number of bytes to write (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="136"/>
        <source>%1 bytes to write exceed the limit of %2 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="140"/>
        <source>one register takes 2 bytes to write and 2 bytes of data, not %1 and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="155"/>
        <source>Illegal Function</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="156"/>
        <source>Illegal Data Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="157"/>
        <source>Illegal Data Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="158"/>
        <source>Slave Device Failure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="159"/>
        <source>Acknowledge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="160"/>
        <source>Slave Device Busy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="161"/>
        <source>Negative Acknowledge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="162"/>
        <source>Gateway Path Unavailable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="163"/>
        <source>Gateway Target Device Failed to Respond</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="276"/>
        <source>Start Firmware Update...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="285"/>
        <source>Abort Firmware Update...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="317"/>
        <source>%1: Request not sent! Function code %2, Register %3, %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="456"/>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="483"/>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="493"/>
        <source>Answer to another telegram dropped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="567"/>
        <source>%1: No valid answer from device!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="646"/>
        <source>%1: Function denied! Function code %2, Register %3, %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="668"/>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="675"/>
        <source>Exception code %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="670"/>
        <source>MEI Type %3, Exception code %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cmodbusmaster.cpp" line="725"/>
        <source>%1: No answer from device (device address: %2)! Function code %3, Register %4</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CModelTransfer</name>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="70"/>
        <source>A transfer is already running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="93"/>
        <source>No model to transfer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="99"/>
        <source>No connection to the device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="158"/>
        <source>The model &apos;%1&apos; has nothing to read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="159"/>
        <source>The model &apos;%1&apos; has nothing to write.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="236"/>
        <source>The device did not take the whole write (%1 of %2 blocks written).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="239"/>
        <source>Written to the device: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="240"/>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="242"/>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="241"/>
        <source>Not written to the device: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="331"/>
        <source>The device refused a request of model &apos;%1&apos; (%2 of %3 requests answered).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="417"/>
        <source>No answer from the device for %1 of the %2 requests of model &apos;%3&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="438"/>
        <source>The device plug-in could not write model &apos;%1&apos; completely, or its write was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="447"/>
        <source>No answer from the device within %1 ms for model &apos;%2&apos; (%3 of %4 requests answered).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="458"/>
        <source>The model was removed before the transfer ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cmodeltransfer.cpp" line="491"/>
        <source>Write parameter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CNfcInterface</name>
    <message>
        <location filename="../../core/comm/cnfcinterface.cpp" line="121"/>
        <source>NFC interface is ready!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcinterface.cpp" line="123"/>
        <source>NFC interface</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcinterface.cpp" line="129"/>
        <source>Device connected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcinterface.cpp" line="136"/>
        <source>Device removed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CNfcMaster</name>
    <message>
        <location filename="../../core/comm/cnfcmaster.cpp" line="272"/>
        <source>no data to write</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcmaster.cpp" line="274"/>
        <source>one register takes 2 bytes of data, not %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcmaster.cpp" line="276"/>
        <source>odd number of bytes to write (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcmaster.cpp" line="278"/>
        <location filename="../../core/comm/cnfcmaster.cpp" line="283"/>
        <source>%1 bytes and their CRC run past the last block</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcmaster.cpp" line="285"/>
        <source>%1 bytes to read exceed the reader&apos;s answer of at most %2 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcmaster.cpp" line="306"/>
        <source>%1: Request not sent! Register %2, %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcmaster.cpp" line="433"/>
        <source>%1: No valid answer from device!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcmaster.cpp" line="435"/>
        <location filename="../../core/comm/cnfcmaster.cpp" line="466"/>
        <location filename="../../core/comm/cnfcmaster.cpp" line="518"/>
        <location filename="../../core/comm/cnfcmaster.cpp" line="566"/>
        <source>Device communication</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcmaster.cpp" line="464"/>
        <source>%1: Scan for NFC device went wrong!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcmaster.cpp" line="513"/>
        <source>%1: Function denied! Error code %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cnfcmaster.cpp" line="397"/>
        <location filename="../../core/comm/cnfcmaster.cpp" line="547"/>
        <source>%1: No answer from device!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>COstra04Front</name>
    <message>
        <location filename="../../plugins/ostra/costra04front.ui" line="14"/>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <location filename="../../plugins/ostra/costra04front.ui" line="81"/>
        <source>HELP_TEXT_PLUGIN_OSTRA04_FRONT</source>
        <translation>Front view of the OSTRA 04. The differential-pressure display appears only on units with differential-pressure measurement; display and lamps show no values of the device.</translation>
    </message>
    <message>
        <location filename="../../plugins/ostra/costra04front.ui" line="172"/>
        <source>26.9</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>COstra10Front</name>
    <message>
        <location filename="../../plugins/ostra/costra10front.ui" line="14"/>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <location filename="../../plugins/ostra/costra10front.ui" line="81"/>
        <source>HELP_TEXT_PLUGIN_OSTRA10_FRONT</source>
        <translation>Front view of the OSTRA 10. The differential-pressure display appears only on units with differential-pressure measurement; display and lamps show no values of the device.</translation>
    </message>
    <message>
        <location filename="../../plugins/ostra/costra10front.ui" line="172"/>
        <source>26.9</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>COstraFront</name>
    <message>
        <location filename="../../plugins/ostra/costrafront.ui" line="14"/>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <location filename="../../plugins/ostra/costrafront.ui" line="70"/>
        <source>Device name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/ostra/costrafront.cpp" line="32"/>
        <source>OSTRA 04/10</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CPCSCAdapter</name>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="27"/>
        <source>No error was encountered.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="30"/>
        <source>An internal consistency check failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="31"/>
        <source>The action was cancelled by an SCardCancel request.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="32"/>
        <source>The supplied handle was invalid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="33"/>
        <source>One or more of the supplied parameters could not be properly interpreted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="34"/>
        <source>Registry startup information is missing or invalid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="35"/>
        <source>Not enough memory available to complete this command.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="36"/>
        <source>An internal consistency timer has expired.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="37"/>
        <source>The data buffer to receive returned data is too small for the returned data.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="38"/>
        <source>The specified reader name is not recognized.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="39"/>
        <source>The user-specified timeout value has expired.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="40"/>
        <source>The smart card cannot be accessed because of other connections outstanding.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="41"/>
        <source>The operation requires a Smart Card, but no Smart Card is currently in the device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="42"/>
        <source>The specified smart card name is not recognized.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="43"/>
        <source>The system could not dispose of the media in the requested manner.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="44"/>
        <source>The requested protocols are incompatible with the protocol currently in use with the smart card.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="45"/>
        <source>The reader or smart card is not ready to accept commands.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="46"/>
        <source>One or more of the supplied parameters values could not be properly interpreted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="47"/>
        <source>The action was cancelled by the system, presumably to log off or shut down.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="48"/>
        <source>An internal communications error has been detected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="49"/>
        <source>An internal error has been detected, but the source is unknown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="50"/>
        <source>An ATR obtained from the registry is not a valid ATR string.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="51"/>
        <source>An attempt was made to end a non-existent transaction.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="52"/>
        <source>The specified reader is not currently available for use.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="53"/>
        <source>The operation has been aborted to allow the server application to exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="54"/>
        <source>The PCI Receive buffer was too small.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="55"/>
        <source>The reader driver does not meet minimal requirements for support.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="56"/>
        <source>The reader driver did not produce a unique reader name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="57"/>
        <source>The smart card does not meet minimal requirements for support.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="58"/>
        <source>The Smart card resource manager is not running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="59"/>
        <source>The Smart card resource manager has shut down.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="60"/>
        <source>An unexpected card error has occurred.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="61"/>
        <source>No primary provider can be found for the smart card.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="62"/>
        <source>The requested order of object creation is not supported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="63"/>
        <source>This smart card does not support the requested feature.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="64"/>
        <source>The identified directory does not exist in the smart card.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="65"/>
        <source>The identified file does not exist in the smart card.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="66"/>
        <source>The supplied path does not represent a smart card directory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="67"/>
        <source>The supplied path does not represent a smart card file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="68"/>
        <source>Access is denied to this file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="69"/>
        <source>The smart card does not have enough memory to store the information.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="70"/>
        <source>There was an error trying to set the smart card file object pointer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="71"/>
        <source>The supplied PIN is incorrect.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="72"/>
        <source>An unrecognized error code was returned from a layered component.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="73"/>
        <source>The requested certificate does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="74"/>
        <source>The requested certificate could not be obtained.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="75"/>
        <source>Cannot find a smart card reader.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="76"/>
        <source>A communications error with the smart card has been detected. Retry the operation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="77"/>
        <source>The requested key container does not exist on the smart card.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="78"/>
        <source>The Smart Card Resource Manager is too busy to complete this operation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="84"/>
        <source>The reader cannot communicate with the card, due to ATR string configuration conflicts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="85"/>
        <source>The smart card is not responding to a reset.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="86"/>
        <source>Power has been removed from the smart card, so that further communication is not possible.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="87"/>
        <source>The smart card has been reset, so any shared state information is invalid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="88"/>
        <source>The smart card has been removed, so further communication is not possible.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="89"/>
        <source>Access was denied because of a security violation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="90"/>
        <source>The card cannot be accessed because the wrong PIN was presented.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="91"/>
        <source>The card cannot be accessed because the maximum number of PIN entry attempts has been reached.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="92"/>
        <source>The end of the smart card file has been reached.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="93"/>
        <source>The user pressed &quot;Cancel&quot; on a Smart Card Selection Dialog.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="94"/>
        <source>No PIN was presented to the smart card.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cpcscadapter.cpp" line="231"/>
        <location filename="../../core/comm/cpcscadapter.cpp" line="233"/>
        <source>NFC Adapter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CParameterDialog</name>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="9"/>
        <source>Dialog</source>
        <translation type="unfinished">Dialog</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="49"/>
        <source>Device:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="61"/>
        <source>Device</source>
        <translation type="unfinished">Device</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="62"/>
        <source>HELP_TEXT_PARA_INFO_DEVICE</source>
        <translation>The device the parameters belong to.</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="69"/>
        <source>Order Number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="81"/>
        <source>Order number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="82"/>
        <source>HELP_TEXT_PARA_INFO_ORDER_NUMBER</source>
        <translation>The order number of the device.</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="89"/>
        <source>Serial Number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="101"/>
        <source>Serial number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="108"/>
        <source>Parameter Version:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="120"/>
        <source>Version</source>
        <translation type="unfinished">Version</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="121"/>
        <source>HELP_TEXT_PARA_INFO_VERSION</source>
        <translation>The parameter version of the device.</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="128"/>
        <source>Device Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="136"/>
        <source>HELP_TEXT_PARA_INFO_DEVICE_NAME</source>
        <translation>A name for the device in the plant.</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="143"/>
        <source>Customer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="151"/>
        <source>HELP_TEXT_PARA_INFO_CUSTOMER</source>
        <translation>The customer where the device is in use.</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="158"/>
        <location filename="../pages/cparameterdialog.ui" line="203"/>
        <source>Street:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="166"/>
        <source>HELP_TEXT_PARA_INFO_CUSTOMER_STREET</source>
        <translation>The customer&apos;s street.</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="173"/>
        <location filename="../pages/cparameterdialog.ui" line="218"/>
        <source>Postcode, Location:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="181"/>
        <source>HELP_TEXT_PARA_INFO_CUSTOMER_POSTCODE</source>
        <translation>The customer&apos;s postcode and location.</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="188"/>
        <source>Installer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="196"/>
        <source>HELP_TEXT_PARA_INFO_INSTALLER</source>
        <translation>The company that installed the device.</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="211"/>
        <source>HELP_TEXT_PARA_INFO_INSTALLER_STREET</source>
        <translation>The installer&apos;s street.</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="226"/>
        <source>HELP_TEXT_PARA_INFO_INSTALLER_POSTCODE</source>
        <translation>The installer&apos;s postcode and location.</translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="233"/>
        <source>Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterdialog.ui" line="241"/>
        <source>HELP_TEXT_PARA_INFO_DATE</source>
        <translation>The date of the parameter set.</translation>
    </message>
</context>
<context>
    <name>CParameterFile</name>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="66"/>
        <source>Device:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="67"/>
        <source>Order number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="68"/>
        <source>Serial number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="69"/>
        <source>Version:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="70"/>
        <source>Device name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="71"/>
        <location filename="../../core/backend/cparameterfile.cpp" line="72"/>
        <location filename="../../core/backend/cparameterfile.cpp" line="73"/>
        <source>Customer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="74"/>
        <location filename="../../core/backend/cparameterfile.cpp" line="75"/>
        <location filename="../../core/backend/cparameterfile.cpp" line="76"/>
        <source>Installer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="77"/>
        <source>Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="81"/>
        <source>Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="82"/>
        <source>Caption</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="83"/>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="84"/>
        <source>Unit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cparameterfile.cpp" line="822"/>
        <source>Parameter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CParameterWidget</name>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="65"/>
        <location filename="../pages/cparameterwidget.cpp" line="115"/>
        <source>Read parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="65"/>
        <location filename="../pages/cparameterwidget.cpp" line="119"/>
        <source>Write parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="65"/>
        <location filename="../pages/cparameterwidget.cpp" line="123"/>
        <source>ReadWrite parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="77"/>
        <location filename="../pages/cparameterwidget.cpp" line="135"/>
        <source>Load parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="78"/>
        <location filename="../pages/cparameterwidget.cpp" line="138"/>
        <source>Store parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="79"/>
        <location filename="../pages/cparameterwidget.cpp" line="126"/>
        <source>Print parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="80"/>
        <location filename="../pages/cparameterwidget.cpp" line="129"/>
        <source>Print parameter to PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="82"/>
        <location filename="../pages/cparameterwidget.cpp" line="132"/>
        <source>Show parameter info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="295"/>
        <source>Save Parameter to PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="295"/>
        <source>Save Parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="303"/>
        <source>PDF (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="303"/>
        <location filename="../pages/cparameterwidget.cpp" line="337"/>
        <source>Kelvara Zudozevi Parameter Files (*.prx)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="310"/>
        <source>Could not save pdf file &apos;%1&apos;!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="310"/>
        <source>Could not save parameter file &apos;%1&apos;!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="321"/>
        <location filename="../pages/cparameterwidget.cpp" line="330"/>
        <source>Print Parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="330"/>
        <source>Could not print parameter file!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="335"/>
        <source>Load Parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="343"/>
        <source>Could not load parameter file &apos;%1&apos;!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="350"/>
        <source>Parameter file &apos;%1&apos; does not match to device &apos;%2&apos;! (&lt;%2&gt; != &lt;%3&gt;</source>
        <translation>Parameter file &apos;%1&apos; does not match device &apos;%2&apos;! (&lt;%2&gt; != &lt;%3&gt;)</translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="359"/>
        <source>Parameter version missmatch with parameter version from file &apos;%1&apos;! (&lt;%2&gt; != &lt;%3&gt;)</source>
        <translation>Parameter version mismatch with the parameter version of file &apos;%1&apos;! (&lt;%2&gt; != &lt;%3&gt;)</translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="372"/>
        <source>Not loaded, outside the parameter&apos;s range or data type:
%1
These parameters keep their values.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cparameterwidget.cpp" line="391"/>
        <source>Parameter Descritpion</source>
        <translation>Parameter Description</translation>
    </message>
</context>
<context>
    <name>CPixmapWidget</name>
    <message>
        <location filename="../kit/cpixmapwidget.ui" line="8"/>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
</context>
<context>
    <name>CProgramTableModel</name>
    <message>
        <location filename="../pages/cprogramtablemodel.cpp" line="218"/>
        <source>Settings range min: %1
Settings range max: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CProgramTableWidget</name>
    <message>
        <location filename="../pages/cprogramtablewidget.ui" line="6"/>
        <location filename="../pages/cprogramtablewidget.cpp" line="178"/>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <location filename="../pages/cprogramtablewidget.cpp" line="31"/>
        <location filename="../pages/cprogramtablewidget.cpp" line="164"/>
        <source>Read program data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cprogramtablewidget.cpp" line="37"/>
        <location filename="../pages/cprogramtablewidget.cpp" line="166"/>
        <source>Write program data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/cprogramtablewidget.cpp" line="172"/>
        <source>Programme</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CProgressDialog</name>
    <message>
        <location filename="../kit/cprogressdialog.ui" line="10"/>
        <source>Dialog</source>
        <translation type="unfinished">Dialog</translation>
    </message>
    <message>
        <location filename="../kit/cprogressdialog.ui" line="36"/>
        <location filename="../kit/cprogressdialog.cpp" line="61"/>
        <source>Progress:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../kit/cprogressdialog.ui" line="44"/>
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CProtocolMaster</name>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="161"/>
        <source>The device did not carry out %1 requests:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="164"/>
        <source>Device communication</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="184"/>
        <source>Scan</source>
        <translation type="unfinished">Scan</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="185"/>
        <source>Read DeviceInfo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="186"/>
        <source>Read DeviceId</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="187"/>
        <source>Read Para</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="188"/>
        <source>Read Process Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="189"/>
        <source>Read Generic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="190"/>
        <source>Read DateTime</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="191"/>
        <source>Read ErrorLog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="192"/>
        <source>Read IO Mapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="193"/>
        <source>Read Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="194"/>
        <source>Read Device Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="196"/>
        <source>Read Write Generic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="197"/>
        <source>Write Para</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="198"/>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="199"/>
        <source>Write Generic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="200"/>
        <source>Write DateTime</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="201"/>
        <source>Clear ErrorLog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="202"/>
        <source>Write IO Mapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="203"/>
        <source>Write Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="204"/>
        <source>Go to Bootloader</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="205"/>
        <source>Go to Application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="206"/>
        <source>Firmware update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="214"/>
        <source>Scan for Device...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="215"/>
        <source>Read Device Info...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="216"/>
        <source>Read Device Identification...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="217"/>
        <source>Read Parameter...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="218"/>
        <source>Read DateTime...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="219"/>
        <source>Read ErrorLog...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="220"/>
        <source>Read IO Mapping...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="221"/>
        <source>Read Program...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="222"/>
        <source>Read Write Inbetriebnahmedaten...</source>
        <translation>Read Write Commissioning Data...</translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="223"/>
        <source>Write Parameter...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="224"/>
        <source>Write DateTime...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="225"/>
        <source>Clear ErrorLog...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="226"/>
        <source>Write IO Mapping...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="227"/>
        <source>Write Program...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="228"/>
        <source>Go to Bootloader...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/comm/cprotocolmaster.cpp" line="229"/>
        <source>Go to Application...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRKT907Front</name>
    <message>
        <location filename="../../plugins/rkt907/cpicturefront.cpp" line="16"/>
        <source>RKT907 Zentraleinheit</source>
        <translation>RKT907 central unit</translation>
    </message>
    <message>
        <location filename="../../plugins/rkt907/cpicturefront.cpp" line="17"/>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <location filename="../../plugins/rkt907/cpicturefront.cpp" line="18"/>
        <source>Device name</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRecordFile</name>
    <message>
        <location filename="../../core/backend/crecordfile.cpp" line="13"/>
        <source>Data recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/crecordfile.cpp" line="54"/>
        <location filename="../../core/backend/crecordfile.cpp" line="85"/>
        <location filename="../../core/backend/crecordfile.cpp" line="128"/>
        <source>unnamed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/crecordfile.cpp" line="115"/>
        <source>Could not create file &apos;%1&apos;!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/crecordfile.cpp" line="118"/>
        <source>File created: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/crecordfile.cpp" line="125"/>
        <source>Version</source>
        <translation type="unfinished">Version</translation>
    </message>
    <message>
        <location filename="../../core/backend/crecordfile.cpp" line="127"/>
        <source>Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/crecordfile.cpp" line="128"/>
        <source>Device:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/crecordfile.cpp" line="129"/>
        <source>Process data version:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/crecordfile.cpp" line="145"/>
        <source>File closed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/crecordfile.cpp" line="239"/>
        <source>Could not write file &apos;%1&apos;! %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRecordFileReader</name>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="46"/>
        <source>Data recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="24"/>
        <source>File name is empty!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="25"/>
        <source>Could not read file &apos;%1&apos;!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="27"/>
        <source>Header data are incorrect in file &apos;%1&apos;!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="29"/>
        <source>Could not read application version from file &apos;%1&apos;!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="31"/>
        <source>Header version of file &apos;%1&apos; is incorrect! (&lt;%2&gt; &lt; &lt;%3&gt;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="33"/>
        <source>Language &apos;%1&apos; in file &apos;%2&apos; is not supported!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="35"/>
        <source>Could not read device name from file &apos;%1&apos;!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="37"/>
        <source>Device name of file &apos;%1&apos; does not match! (&lt;%2&gt; != &lt;%3&gt;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="39"/>
        <source>Could not read process data version from file &apos;%1&apos;!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="41"/>
        <source>Process data version of file &apos;%1&apos; does not match! (&lt;%2&gt; != &lt;%3&gt;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="42"/>
        <source>Could not find any data in file &apos;%1&apos;!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="43"/>
        <source>Incorrect data in file &apos;%1&apos;!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../diagram/crecordfilereader.cpp" line="45"/>
        <source>File &apos;%1&apos; is too large to be loaded! (&lt;%2 MB&gt; &gt; &lt;%3 MB&gt;)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CScrollWidget</name>
    <message>
        <location filename="../charts/cscrollwidget.ui" line="8"/>
        <location filename="../pages/ciomappingwidget.cpp" line="191"/>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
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
        <translation>Settings</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="138"/>
        <source>Interface / Device</source>
        <translation>Interface / Device</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="143"/>
        <location filename="../kit/csettingsdialog.ui" line="1277"/>
        <source>Diagram</source>
        <translation>Diagram</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="253"/>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="295"/>
        <source>Show log widget</source>
        <translation>Show log widget</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="348"/>
        <location filename="../kit/csettingsdialog.ui" line="489"/>
        <source>Interface</source>
        <translation>Interface</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="413"/>
        <source>Protocol</source>
        <translation>Protocol</translation>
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
        <translation>Serial</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="525"/>
        <source>Wireless</source>
        <translation>Wireless</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="560"/>
        <location filename="../kit/csettingsdialog.ui" line="1059"/>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="596"/>
        <source>Baudrate</source>
        <translation>Baudrate</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="675"/>
        <source>Data bits</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="734"/>
        <source>Stop bits</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="793"/>
        <source>Parity</source>
        <translation>Parity</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="824"/>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="834"/>
        <source>Even</source>
        <translation>Even</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="839"/>
        <source>Odd</source>
        <translation>Odd</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="844"/>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="849"/>
        <source>Mark</source>
        <translation>Mark</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="862"/>
        <source>Flow control</source>
        <translation>Flow control</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="893"/>
        <source>No Flow control</source>
        <translation>No Flow control</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="898"/>
        <source>Hardware Flow control</source>
        <translation>Hardware Flow control</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="903"/>
        <source>Software Flow control</source>
        <translation>Software Flow control</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="948"/>
        <location filename="../kit/csettingsdialog.ui" line="1121"/>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="996"/>
        <source>Scan</source>
        <translation>Scan</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1140"/>
        <source>Device address</source>
        <translation>Device address</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1185"/>
        <source>Cycle time</source>
        <translation>Cycle time</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1348"/>
        <source>Path for data recording</source>
        <translation>Path for data recording</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1396"/>
        <source>Select Path</source>
        <translation>Select Path</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1411"/>
        <source>Record file interval</source>
        <translation>Record file interval</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1442"/>
        <source>unlimited</source>
        <translation>unlimited</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1447"/>
        <source>2 h</source>
        <translation>2 h</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1452"/>
        <source>4 h</source>
        <translation>4 h</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1457"/>
        <source>8 h</source>
        <translation>8 h</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1462"/>
        <source>12 h</source>
        <translation>12 h</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1467"/>
        <source>24 h</source>
        <translation>24 h</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.ui" line="1472"/>
        <source>48 h</source>
        <translation>48 h</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.cpp" line="107"/>
        <source>Adaptor powered off!</source>
        <translation>Adaptor powered off!</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.cpp" line="110"/>
        <source>I/O error!</source>
        <translation>I/O error!</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.cpp" line="113"/>
        <source>Unknown error!</source>
        <translation>Unknown error!</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.cpp" line="123"/>
        <source>Scan finished!</source>
        <translation>Scan finished!</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.cpp" line="125"/>
        <source>No devices found!</source>
        <translation>No devices found!</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.cpp" line="213"/>
        <source>Scanning...</source>
        <translation>Scanning...</translation>
    </message>
    <message>
        <location filename="../kit/csettingsdialog.cpp" line="227"/>
        <source>Select path</source>
        <translation>Select path</translation>
    </message>
</context>
<context>
    <name>CTabWidget</name>
    <message>
        <location filename="../main/ctabwidget.ui" line="7"/>
        <location filename="../main/ctabwidget.cpp" line="221"/>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/ctableheadermodel.cpp" line="62"/>
        <source>Input %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/ctableheadermodel.cpp" line="62"/>
        <source>Const</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/ctableheadermodel.cpp" line="65"/>
        <source>L</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/ctableheadermodel.cpp" line="67"/>
        <source>H</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CTemperatureBackend</name>
    <message>
        <location filename="../../plugins/ctemperaturerule.cpp" line="264"/>
        <source>Sensor type changed, set to the new sensor&apos;s range: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/ctemperaturerule.cpp" line="265"/>
        <source>Sensor type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../plugins/ctemperaturerule.cpp" line="266"/>
        <source>The range of the new sensor type does not hold these values; they were set to its limits:
%1</source>
        <translation type="unfinished"></translation>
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
        <translation>Version history of the program: the changes of each version.</translation>
    </message>
</context>
<context>
    <name>CTreeModel</name>
    <message>
        <location filename="../../core/model/ctreemodel.cpp" line="155"/>
        <source>Settings range min: %1
Settings range max: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CTreeWidget</name>
    <message>
        <location filename="../pages/ctreewidget.ui" line="7"/>
        <location filename="../pages/ctreewidget.cpp" line="261"/>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <location filename="../pages/ctreewidget.ui" line="36"/>
        <location filename="../pages/ctreewidget.cpp" line="262"/>
        <source>Expand all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/ctreewidget.cpp" line="47"/>
        <location filename="../pages/ctreewidget.cpp" line="245"/>
        <source>Read Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/ctreewidget.cpp" line="47"/>
        <location filename="../pages/ctreewidget.cpp" line="241"/>
        <source>Write Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/ctreewidget.cpp" line="47"/>
        <location filename="../pages/ctreewidget.cpp" line="237"/>
        <source>ReadWrite Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../pages/ctreewidget.cpp" line="190"/>
        <source>Not written to the device: the device still holds its own value.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUpdateProcess</name>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1338"/>
        <location filename="../../core/backend/cupdateprocess.cpp" line="43"/>
        <location filename="../main/cmainwidget.cpp" line="961"/>
        <source>Firmware Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="189"/>
        <location filename="../../core/backend/cupdateprocess.cpp" line="635"/>
        <source>Could not read parameter of connected device!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="203"/>
        <location filename="../../core/backend/cupdateprocess.cpp" line="418"/>
        <source>Could not find parameter of connected device!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="251"/>
        <source>Could not save parameter file &apos;%1&apos;!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="688"/>
        <source>Firmware update successfull.</source>
        <translation>Firmware update successful.</translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="129"/>
        <location filename="../../core/backend/cupdateprocess.cpp" line="156"/>
        <location filename="../../core/backend/cupdateprocess.cpp" line="309"/>
        <location filename="../../core/backend/cupdateprocess.cpp" line="731"/>
        <source>Firmware update aborted!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="306"/>
        <source>Firmware flashed; the device restarts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="347"/>
        <source>After the update the device reports parameter version %1; no device description of this version is installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="352"/>
        <source>After the update no device description could be used for the device (order number %1, parameter version %2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="409"/>
        <source>Could not load temporary parameter!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="426"/>
        <source>Temporary stored parameter do not match to device &apos;%1&apos;! (&lt;%1&gt; != &lt;%2&gt;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="434"/>
        <source>Parameter version has changed! (&lt;%1&gt; != &lt;%2&gt;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="484"/>
        <source>These parameters could not be written back: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="507"/>
        <source>Could not write parameter back to device!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="517"/>
        <source>After its restart the parameters of the device could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="691"/>
        <source>The other parameters were written back to the device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="692"/>
        <source>The parameters were written back to the device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="711"/>
        <source>The firmware was flashed, but the parameters were not written back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="712"/>
        <source>The firmware was flashed, but the device did not answer after its restart.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="714"/>
        <source>The firmware was not completely written: the device waits in its bootloader. Start the update again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="723"/>
        <source>The parameters read before the update are kept in:
&apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="246"/>
        <source>The parameters read before the update were saved in &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="632"/>
        <source>The device did not answer within %1 s.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="162"/>
        <source>The connection to %1 was lost during the update.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cupdateprocess.cpp" line="717"/>
        <source>Nothing was flashed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../core/backend/cdatabackend.cpp" line="1336"/>
        <source>The firmware update was not started: there is no connection to the device.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
