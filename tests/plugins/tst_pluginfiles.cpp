#include "ckelvaraplugin.h"
#include "testenv.h"

#include <QJsonObject>
#include <QPluginLoader>
#include <QtTest>

namespace {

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
        for (const char *name : {"plugin_standard.so", "plugin_RKT907.so", "plugin_Brakko.so", "plugin_DT4170.so"})
            QTest::newRow(name) << pluginFile(name);
    }

    // A plug-in exports nothing but Qt's two entry points, so its private copies of the
    // model classes, the frame and the widget kit never bind to the core's or the program's.
    void exports()
    {
        QFETCH(QString, plugin);
        QByteArray out;
        QCOMPARE(TestEnv::run("nm", {"-D", "--defined-only", plugin}, &out), 0);
        QStringList names;
        for (const QByteArray &line : out.split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 3)
                names.append(QString::fromLatin1(fields.last()));
        }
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
        QTest::newRow("DT4170") << "plugin_DT4170.so" << "CDT4170Plugin" << "DT 4170";
    }

    void metadataAndInterface()
    {
        QFETCH(QString, file);
        QFETCH(QString, className);
        QFETCH(QString, name);
        QPluginLoader loader(pluginFile(file));
        const QJsonObject meta = loader.metaData();
        QCOMPARE(meta.value("IID").toString(), QStringLiteral("org.morvane.kelvara.plugin"));
        QCOMPARE(meta.value("className").toString(), className);
        QVERIFY(meta.value("MetaData").toObject().isEmpty());
        QObject *instance = loader.instance();
        QVERIFY2(instance, qPrintable(loader.errorString()));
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
        QTest::newRow("fallback") << "plugin_standard.so" << "00000000" << QStringList{"00000000", "00000000x"}
                                  << QStringList{"12345678", "0000000", "", "100000000"};
        QTest::newRow("RKT907") << "plugin_RKT907.so" << "9047" << QStringList{"9047", "90470001"}
                                << QStringList{"19047001", "904", "", "9083001"};
        QTest::newRow("Brakko") << "plugin_Brakko.so" << "9083" << QStringList{"9083", "90830001"}
                                << QStringList{"19083001", "908", "", "9047001"};
    }

    // The values the core reads from a bound plug-in.
    void interfaceValues()
    {
        QFETCH(QString, file);
        QFETCH(QString, deviceType);
        QFETCH(QStringList, accepted);
        QFETCH(QStringList, refused);
        QPluginLoader loader(pluginFile(file));
        auto *plugin = qobject_cast<CKelvaraPlugin *>(loader.instance());
        QVERIFY(plugin);
        for (const QString &id : accepted)
            QVERIFY2(plugin->supportsDevice(id), qPrintable(id));
        for (const QString &id : refused)
            QVERIFY2(!plugin->supportsDevice(id), qPrintable(id));
        QCOMPARE(plugin->deviceType(), deviceType);
        QCOMPARE(plugin->deviceFlashNames("P1"), QStringList{"P1"});
        const STRUCT_SERIAL_SETTINGS s = plugin->serialSettings();
        QCOMPARE((QList<int>{s.baudRate, s.parity, s.flowControl, s.dataBits, s.stopBits}),
                 (QList<int>{115200, 2, 0, 8, 1}));
        QVERIFY(plugin->pluginWidgets().isEmpty());
        QVERIFY(plugin->setup(nullptr, deviceType));
    }

    // The fallback plug-in has no widget code: it must load where Qt Widgets is absent.
    void fallbackNeedsNoWidgets()
    {
        QByteArray out;
        QCOMPARE(TestEnv::run("readelf", {"-d", pluginFile("plugin_standard.so")}, &out), 0);
        QVERIFY(out.contains("libQt5Core"));
        QVERIFY(!out.contains("libQt5Widgets"));
    }
};

QTEST_GUILESS_MAIN(TestPluginFiles)
#include "tst_pluginfiles.moc"
