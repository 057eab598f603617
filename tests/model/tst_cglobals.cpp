/*
 * Checks the text helpers of CGlobals: cutting an order number down to its mask, making a name
 * usable as a file name, and joining device data into an ID text that can be split again. The file
 * name test also builds a whole path to prove that the result stays in its folder.
 */
#include "cglobals.h"

#include <QDir>
#include <QFileInfo>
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
        // A single X at the very end is kept, whereas an x with a character after it ends the
        // mask, as the "12x4" row shows.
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

    // Names from device data name files in the folder meant for them, never above or beside it.
    void fileSafeName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << "DT 4620" << "DT 4620";
        // The dots may stay; replacing the slashes is what stops the name from climbing.
        QTest::newRow("climbing out") << "../../escaped" << ".._.._escaped";
        QTest::newRow("every listed character") << "a*b/c\\d!e|f:g?h<i>j" << "a_b_c_d_e_f_g_h_i_j";
        // The literal is split after \x01 because the following "c" would otherwise be read as
        // another hexadecimal digit.
        QTest::newRow("control characters") << QStringLiteral("a\nb\x01" "c\x7f") << "a_b_c_";
        QTest::newRow("umlauts stay") << "Füllstand" << "Füllstand";
    }
    void fileSafeName()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(CGlobals::fileSafeName(name), safe);
        const QString folder = QStringLiteral("/data/files");
        const QString file = folder + QLatin1Char('/') + CGlobals::fileSafeName(name) + QStringLiteral(".prx");
        // cleanPath resolves any ".." parts, so a name that still climbed would end up with a
        // different parent folder.
        QCOMPARE(QFileInfo(QDir::cleanPath(file)).path(), folder);
    }

    void deviceIdString_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("orderNumber");
        QTest::addColumn<QString>("paraVersion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("split");
        // The arguments run name, order number, version, but the text and the split list put the
        // version before the order number.
        QTest::newRow("complete") << "Device" << "12345678" << "1.00"
                                  << "Device (Parameter version: 1.00, Order number: 12345678)"
                                  << QStringList{"Device", "1.00", "12345678"};
        // Empty fields are written as "0.00" and "0", so splitting returns these defaults and not
        // the empty originals.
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
        // Text in another format still yields three parts: the whole text, then its last word
        // twice.
        QCOMPARE(CGlobals::splitDeviceIdString("plain words"),
                 (QStringList{"plain words", "words", "words"}));
    }
};

QTEST_GUILESS_MAIN(TestCGlobals)
#include "tst_cglobals.moc"
