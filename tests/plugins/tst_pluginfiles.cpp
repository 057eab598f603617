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
        for (const char *name : {"plugin_standard.so", "plugin_RKT907.so", "plugin_Brakko.so"})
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
