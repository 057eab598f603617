#include "cglobals.h"

#include <QtTest>

class TestCGlobals : public QObject
{
    Q_OBJECT

private slots:
    void orderNumberMask_data()
    {
        QTest::addColumn<QString>("orderNumber");
        QTest::addColumn<QString>("mask");
        QTest::newRow("placeholders") << "1234XXXX" << "1234";
        QTest::newRow("trailing X only") << "1234X" << "1234X";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("lower-case x") << "12x4" << "12";
        QTest::newRow("no placeholder") << "12345678" << "12345678";
    }
    void orderNumberMask()
    {
        QFETCH(QString, orderNumber);
        QFETCH(QString, mask);
        QCOMPARE(CGlobals::orderNumberMask(orderNumber), mask);
    }

    void deviceIdString_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("orderNumber");
        QTest::addColumn<QString>("paraVersion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("split");
        QTest::newRow("complete") << "Device" << "12345678" << "1.00"
                                  << "Device (Parameter version: 1.00, Order number: 12345678)"
                                  << QStringList{"Device", "1.00", "12345678"};
        QTest::newRow("empty fields") << "DT 4620" << "" << ""
                                      << "DT 4620 (Parameter version: 0.00, Order number: 0)"
                                      << QStringList{"DT 4620", "0.00", "0"};
    }
    void deviceIdString()
    {
        QFETCH(QString, name);
        QFETCH(QString, orderNumber);
        QFETCH(QString, paraVersion);
        QFETCH(QString, text);
        QFETCH(QStringList, split);
        const QString id = CGlobals::createDeviceIdString(name, orderNumber, paraVersion);
        QCOMPARE(id, text);
        QCOMPARE(CGlobals::splitDeviceIdString(id), split);
    }

    void splitForeignText()
    {
        QCOMPARE(CGlobals::splitDeviceIdString("plain words"),
                 (QStringList{"plain words", "words", "words"}));
    }
};

QTEST_GUILESS_MAIN(TestCGlobals)
#include "tst_cglobals.moc"
