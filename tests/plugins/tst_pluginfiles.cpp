/*
 * Checks the built plug-in files from outside and through their interface: exported symbols, Qt
 * metadata, the values a plug-in reports and the libraries it needs. The symbol and dependency
 * tests run nm and readelf on the file and parse their output, so both tools must be installed.
 * The other tests load the file with QPluginLoader and cast the instance to CKelvaraPlugin. Each
 * test is driven by a table of files, so a new plug-in is covered by adding its rows.
 */
#include "ckelvaraplugin.h"
#include "testenv.h"

#include <QJsonObject>
#include <QPluginLoader>
#include <QtTest>

namespace {

// The folder macro must expand to a string literal, because it is joined with the "/" at compile
// time.
QString pluginFile(const QString &name)
{
    return QStringLiteral(KELVARA_PLUGIN_DIR "/") + name;
}

} // namespace

class TestPluginFiles : public QObject
{
    Q_OBJECT

private slots:
    void exports_data()
    {
        QTest::addColumn<QString>("plugin");
        QTest::newRow("model classes") << QStringLiteral(PROBE_PLUGIN);
        QTest::newRow("widget kit") << QStringLiteral(KIT_PLUGIN);
        QTest::newRow("frame and kit") << QStringLiteral(FRAMETEST_PLUGIN);
        // The plug-ins in the plug-in folder use their file name as row name; the three above come
        // with a path of their own.
        for (const char *name : {"plugin_standard.so", "plugin_RKT907.so", "plugin_Brakko.so", "plugin_OSTRA.so",
                                 "plugin_DT4350.so", "plugin_DT4180.so", "plugin_GM2500.so", "plugin_DT4620.so",
                                 "plugin_DT4590.so", "plugin_DT4170.so"})
            QTest::newRow(name) << pluginFile(name);
    }

    // A plug-in exports nothing but Qt's two entry points, so its private copies of the
    // model classes, the frame and the widget kit never bind to the core's or the program's.
    void exports()
    {
        QFETCH(QString, plugin);
        QByteArray out;
        // -D reads the dynamic symbol table, which is what other libraries can bind to.
        // --defined-only leaves out the imports; with them, every Qt function the plug-in calls
        // would be listed.
        QCOMPARE(TestEnv::run("nm", {"-D", "--defined-only", plugin}, &out), 0);
        QStringList names;
        // A symbol line has an address, a type letter and a name, as in "0000000000001139 T
        // qt_plugin_instance". The empty piece after the last newline has fewer than three fields
        // and is skipped.
        for (const QByteArray &line : out.split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 3)
                names.append(QString::fromLatin1(fields.last()));
        }
        // Sorted, so the comparison does not depend on the order in which nm prints the symbols.
        names.sort();
        QCOMPARE(names, (QStringList{"qt_plugin_instance", "qt_plugin_query_metadata"}));
    }

    void metadataAndInterface_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("name");
        QTest::newRow("fallback") << "plugin_standard.so" << "CDefaultPlugin" << "Default";
        QTest::newRow("RKT907") << "plugin_RKT907.so" << "CRKT907Plugin" << "RKT907";
        QTest::newRow("Brakko") << "plugin_Brakko.so" << "CBrakkoPlugin" << "Brakko TXQ";
        QTest::newRow("OSTRA") << "plugin_OSTRA.so" << "COstraPlugin" << "OSTRA";
        QTest::newRow("DT4350") << "plugin_DT4350.so" << "CDT4350Plugin" << "DT 4350";
        QTest::newRow("DT4180") << "plugin_DT4180.so" << "CDT4180Plugin" << "DT 4180";
        QTest::newRow("GM2500") << "plugin_GM2500.so" << "CGM2500Plugin" << "GM 2500 WP";
        QTest::newRow("DT4620") << "plugin_DT4620.so" << "CDT4620Plugin" << "DT 4620";
        QTest::newRow("DT4590") << "plugin_DT4590.so" << "CDT4590Plugin" << "DT 4590";
        QTest::newRow("DT4170") << "plugin_DT4170.so" << "CDT4170Plugin" << "DT 4170";
    }

    void metadataAndInterface()
    {
        QFETCH(QString, file);
        QFETCH(QString, className);
        QFETCH(QString, name);
        QPluginLoader loader(pluginFile(file));
        // The metadata is read from the file without creating the plug-in object, so a wrong IID
        // or class name shows up before any plug-in code is needed.
        const QJsonObject meta = loader.metaData();
        QCOMPARE(meta.value("IID").toString(), QStringLiteral("org.morvane.kelvara.plugin"));
        QCOMPARE(meta.value("className").toString(), className);
        // This part holds the JSON file a plug-in may name in its metadata macro; these plug-ins
        // bring none.
        QVERIFY(meta.value("MetaData").toObject().isEmpty());
        // The instance belongs to Qt's plug-in system. It stays loaded when the loader goes out of
        // scope, and the test must not delete it.
        QObject *instance = loader.instance();
        QVERIFY2(instance, qPrintable(loader.errorString()));
        // The interface id carries a version, unlike the IID in the metadata. qobject_cast
        // compares this string, so a mismatch would make the cast below return null.
        QVERIFY(instance->qt_metacast("org.morvane.kelvara.plugin/1.0"));
        QCOMPARE(instance->qt_metacast(qPrintable(className)), static_cast<void *>(instance));
        auto *plugin = qobject_cast<CKelvaraPlugin *>(instance);
        QVERIFY(plugin);
        QCOMPARE(plugin->pluginName(), name);
    }

    void interfaceValues_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("deviceType");
        QTest::addColumn<QStringList>("accepted");
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<int>("baudRate");
        // The match is on the start of the id: "00000000x" is accepted for its eight leading
        // zeros, while "100000000" is refused although it contains them.
        QTest::newRow("fallback") << "plugin_standard.so" << "00000000" << QStringList{"00000000", "00000000x"}
                                  << QStringList{"12345678", "0000000", "", "100000000"} << 115200;
        // The refused ids cover four cases, repeated for the device plug-ins below: the prefix
        // further in, one digit short, empty, and the number of another plug-in.
        QTest::newRow("RKT907") << "plugin_RKT907.so" << "9047" << QStringList{"9047", "90470001"}
                                << QStringList{"19047001", "904", "", "9083001"} << 115200;
        QTest::newRow("Brakko") << "plugin_Brakko.so" << "9083" << QStringList{"9083", "90830001"}
                                << QStringList{"19083001", "908", "", "9047001"} << 115200;
        QTest::newRow("OSTRA") << "plugin_OSTRA.so" << "9116" << QStringList{"9116", "91160001"}
                               << QStringList{"19116001", "911", "", "4350"} << 115200;
        QTest::newRow("DT4350") << "plugin_DT4350.so" << "4350" << QStringList{"4350", "43500001"}
                                << QStringList{"14350001", "435", "", "4180"} << 115200;
        QTest::newRow("DT4180") << "plugin_DT4180.so" << "4180" << QStringList{"4180", "41800001"}
                                << QStringList{"14180001", "418", "", "4350"} << 115200;
        QTest::newRow("DT4620") << "plugin_DT4620.so" << "4620" << QStringList{"4620", "46200001"}
                                << QStringList{"14620001", "462", "", "4590001"} << 115200;
        // The only row with a baud rate other than 115200.
        QTest::newRow("DT4590") << "plugin_DT4590.so" << "4590" << QStringList{"4590", "45900001"}
                                << QStringList{"14590001", "459", "", "4620001"} << 9600;
    }

    // The values the core reads from a bound plug-in.
    void interfaceValues()
    {
        QFETCH(QString, file);
        QFETCH(QString, deviceType);
        QFETCH(QStringList, accepted);
        QFETCH(QStringList, refused);
        QFETCH(int, baudRate);
        QPluginLoader loader(pluginFile(file));
        auto *plugin = qobject_cast<CKelvaraPlugin *>(loader.instance());
        QVERIFY(plugin);
        for (const QString &id : accepted)
            QVERIFY2(plugin->supportsDevice(id), qPrintable(id));
        for (const QString &id : refused)
            QVERIFY2(!plugin->supportsDevice(id), qPrintable(id));
        // The device type is also the first accepted id of each row, so a plug-in always supports
        // its own type.
        QCOMPARE(plugin->deviceType(), deviceType);
        QCOMPARE(plugin->deviceFlashNames("P1"), QStringList{"P1"});
        const STRUCT_SERIAL_SETTINGS s = plugin->serialSettings();
        QCOMPARE((QList<int>{s.baudRate, s.parity, s.flowControl, s.dataBits, s.stopBits}),
                 (QList<int>{baudRate, 2, 0, 8, 1}));
        QVERIFY(plugin->pluginWidgets().isEmpty());
        // Setup has to succeed without a data backend: a null root must neither crash nor be
        // reported as a failure.
        QVERIFY(plugin->setup(nullptr, deviceType));
    }

    void noWidgets_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("fallback") << "plugin_standard.so";
        QTest::newRow("DT4350") << "plugin_DT4350.so";
        QTest::newRow("DT4590") << "plugin_DT4590.so";
    }

    // Plug-ins without a front have no widget code: they must load where Qt Widgets is absent.
    void noWidgets()
    {
        QFETCH(QString, file);
        QByteArray out;
        // The dynamic section names the libraries the file itself asks for, which the loader must
        // find before the plug-in can start.
        QCOMPARE(TestEnv::run("readelf", {"-d", pluginFile(file)}, &out), 0);
        // Shows that the output really lists libraries; otherwise an empty output would pass the
        // check for Qt Widgets.
        QVERIFY(out.contains("libQt5Core"));
        QVERIFY(!out.contains("libQt5Widgets"));
    }
};

// Runs with a QCoreApplication only, so loading a plug-in and creating its instance must not build
// a widget.
QTEST_GUILESS_MAIN(TestPluginFiles)
#include "tst_pluginfiles.moc"
