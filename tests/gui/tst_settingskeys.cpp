/*
 * Checks the settings keys and the store they are used in. One data-driven test compares each
 * listed constant with its literal text; another confirms where QSettings keeps its file, writes
 * one value, and checks that GuiTest::clearSettings empties the store again. The second test needs
 * a store that nothing has written to before it runs.
 */
#include "guitest.h"
#include "settingskeys.h"

#include <QDir>
#include <QSettings>

class TestSettingsKeys : public QObject
{
    Q_OBJECT

private slots:
    void constants_data()
    {
        QTest::addColumn<QString>("constant");
        QTest::addColumn<QString>("text");
        // Pointers to the constants are paired with literals typed out by hand, so changing a
        // constant's text breaks its row. DefaultLanguage is the one entry whose text, "deutsch",
        // differs from its name.
        const QList<QPair<const QString *, const char *>> all = {
            {&SettingsTool, "SettingsTool"}, {&SettingsInterface, "SettingsInterface"},
            {&SettingsDevice, "SettingsDevice"}, {&LastDevices, "LastDevices"},
            {&SavePath, "SavePath"}, {&LoadPath, "LoadPath"}, {&UpdatePath, "UpdatePath"},
            {&ParaPath, "ParaPath"}, {&ParaName, "ParaName"}, {&Language, "Language"},
            {&Size, "Size"}, {&Position, "Position"}, {&Geometry, "Geometry"}, {&State, "State"},
            {&CommunicationLog, "CommunicationLog"}, {&RecordingInterval, "RecordingInterval"},
            {&InterruptedWrite, "InterruptedWrite"},
            {&LastDeviceName, "LastDeviceName"}, {&LastDeviceParaVersion, "LastDeviceParaVersion"},
            {&LastDeviceOrderNumber, "LastDeviceOrderNumber"},
            {&LastDeviceAddress, "LastDeviceAddress"}, {&LastDeviceCom, "LastDeviceCom"},
            {&LastDeviceComType, "LastDeviceComType"}, {&Protocol, "Protocol"},
            {&Interface, "Interface"}, {&SerialPort, "SerialPort"}, {&Baudrate, "Baudrate"},
            {&DataBits, "DataBits"}, {&StopBits, "StopBits"}, {&Parity, "Parity"},
            {&FlowControl, "FlowControl"}, {&TcpPort, "TcpPort"},
            {&WirelessDeviceUuid, "WirelessDeviceUuid"}, {&WirelessDeviceName, "WirelessDeviceName"},
            {&WirelessDeviceClass, "WirelessDeviceClass"}, {&StatusZyklus, "StatusZyklus"},
            {&DeviceAddress, "DeviceAddress"}, {&DefaultLanguage, "deutsch"}};
        // The count guards the list: an entry dropped from it fails here, before a row is added.
        QCOMPARE(all.size(), 38);
        for (const auto &entry : all)
            QTest::newRow(entry.second) << *entry.first << QString::fromLatin1(entry.second);
    }

    // The texts are what users' stores hold: they never change.
    void constants()
    {
        QFETCH(QString, constant);
        QFETCH(QString, text);
        QCOMPARE(constant, text);
    }

    // The suites work on the program's own store, kept in the test's config folder and
    // empty at the start of each run.
    void storeOfTheProgram()
    {
        QSettings settings;
        QCOMPARE(settings.organizationName(), QCoreApplication::organizationName());
        QCOMPARE(settings.applicationName(), QStringLiteral("Kelvara Zudozevi 4.0"));
        QVERIFY(settings.fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + QLatin1Char('/')));
        QVERIFY(settings.allKeys().isEmpty());

        settings.beginGroup(SettingsDevice);
        settings.setValue(StatusZyklus, 500);
        settings.endGroup();
        // QSettings writes lazily; without sync the file need not exist yet when the next check
        // looks for it.
        settings.sync();
        QVERIFY(QFile::exists(settings.fileName()));
        GuiTest::clearSettings();
        // A second object has to see the cleared store too, not just the one that wrote the value.
        QSettings reread;
        QVERIFY(reread.allKeys().isEmpty());
    }
};

KELVARA_GUI_TEST_MAIN(TestSettingsKeys)
#include "tst_settingskeys.moc"
