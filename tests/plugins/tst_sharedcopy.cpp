#include "citem.h"
#include "probe/probeinterface.h"

#include <QPluginLoader>
#include <QtTest>

class TestSharedCopy : public QObject
{
    Q_OBJECT

private slots:
    // The plug-in finds a core item by name, casts it to its own copy of the class, hears its
    // signal through a string connection and calls its own code on the core's object.
    void pluginWorksOnCoreItems()
    {
        QObject root;
        auto *cls = new CItem(&root);
        cls->setType(CItem::TYPE_CLASS);
        auto *item = new CItem(cls);
        item->setObjectName("Input_Setpoint");
        item->setType(CItem::TYPE_INT16_T);
        item->setDecimalFactor(10);
        item->setPrecision(1);

        // Plug-ins are never unloaded; the loader object may go.
        QPluginLoader loader(QStringLiteral(PROBE_PLUGIN));
        QObject *instance = loader.instance();
        QVERIFY2(instance, qPrintable(loader.errorString()));
        auto *probe = qobject_cast<ProbeInterface *>(instance);
        QVERIFY(probe);

        QVERIFY(!probe->attach(&root, "Missing"));
        QVERIFY(probe->attach(&root, "Input_Setpoint"));
        item->setValue(215);
        QCOMPARE(probe->seenValues(), QVariantList{QVariant(215)});
        QCOMPARE(probe->formatted(), QStringLiteral("21,5"));

        QSignalSpy spy(item, SIGNAL(valueChanged(QVariant)));
        probe->writeValue(-7);
        QCOMPARE(item->value(), QVariant(-7));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(probe->seenValues().last(), QVariant(-7));

        // The meta-object of the plug-in's copy is another one: only dynamic_cast works.
        QVERIFY(!probe->qobjectCastWorks());
    }
};

QTEST_GUILESS_MAIN(TestSharedCopy)
#include "tst_sharedcopy.moc"
