/*
 * Activates devices through the shared CDataBackend and checks which plug-in the core binds, what
 * an edit of an item signals and how a device front looks and behaves. PluginHarness::activate()
 * selects a device by name and order number, while choosePlugin() hands an id straight to the
 * backend. The backend is one instance for the whole run, so cleanup() deactivates the device
 * after each row and the next row starts unbound. The expected plug-in names depend on
 * WithFallback, because the same source is built with and without the fallback plug-in.
 */
#include "cbasewidget.h"
#include "cdatabackend.h"
#include "citem.h"
#include "guitest.h"
#include "pluginharness.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QtTest>

// Built twice: with plugin_standard in the plug-in folder, and without it.
#ifdef KELVARA_NO_FALLBACK
static const bool WithFallback = false;
#else
// Decides the expected name for ids that no device plug-in accepts: "Default" here, an empty name
// in the other build.
static const bool WithFallback = true;
#endif

namespace {

// The bounding box of the pixels that differ from the label's white background.
QRect pictureBox(const QImage &image)
{
    // Starts as a null rectangle, which the first differing pixel replaces. Pixels at (3,4) and
    // (10,6) give left 3, right 10 and width 8. An all-white image returns the null rectangle, so
    // callers check isValid().
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

class TestPluginBinding : public QObject
{
    Q_OBJECT

private:
    CDataBackend *backend = nullptr;

private slots:
    void initTestCase()
    {
        backend = CDataBackend::instance();
        QVERIFY(backend->setComProtocol(PROTOCOL_MODBUS_TCP));
    }

    void cleanup()
    {
        backend->deactivateDevice();
        // Objects released with deleteLater() go here, before the next row, instead of whenever an
        // event loop happens to run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void activate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("orderNumber");
        QTest::addColumn<QString>("plugin");
        // An empty plug-in name stands for "nothing bound" throughout this class.
        QTest::newRow("no plug-in of its own") << "Unknown" << "12345678" << (WithFallback ? "Default" : "");
        QTest::newRow("RKT907") << "RKT907" << "90470001" << "RKT907";
        QTest::newRow("Brakko") << "Brakko TXQ" << "90830001" << "Brakko TXQ";
    }

    // Activation through the core binds the plug-in that accepts the order number, else the
    // fallback in the second pass, else none.
    void activate()
    {
        QFETCH(QString, name);
        QFETCH(QString, orderNumber);
        QFETCH(QString, plugin);
        QVERIFY(PluginHarness::activate(name, orderNumber));
        QCOMPARE(backend->pluginName(), plugin);
        QCOMPARE(backend->activePlugin() != nullptr, !plugin.isEmpty());
        // The flash name must come back unchanged in every row, even when no plug-in is bound to
        // answer for it.
        QCOMPARE(backend->getDeviceFlashNames("P100"), QStringList{"P100"});
        QVERIFY(backend->pluginWidgets().isEmpty());
        // Only the picture plug-ins have a front; the GUI shows its default for the others.
        QCOMPARE(backend->deviceFront() != nullptr, plugin == "RKT907" || plugin == "Brakko TXQ");
    }

    // The harness edits an item of the activated device as the GUI's editor does.
    void userEdit()
    {
        // No plug-in of its own accepts this order number, so the test also shows that items can
        // be edited with nothing bound in the build without the fallback.
        QVERIFY(PluginHarness::activate("Unknown", "12345678"));
        CItem *item = PluginHarness::item("Grenzwert1_Grenzwert");
        QVERIFY(item);
        // Both spies must exist before the edit. A single edit has to raise each signal exactly
        // once.
        QSignalSpy changed(item, &CItem::valueChanged);
        QSignalSpy edited(item, &CItem::valueEdited);
        PluginHarness::userEdit(item, 250);
        QCOMPARE(item->value(), QVariant(250));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(edited.count(), 1);
    }

    void choosePlugin_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("plugin");
        const QString fallback = WithFallback ? "Default" : "";
        QTest::newRow("default id in the first pass") << "00000000x" << fallback;
        QTest::newRow("RKT907") << "9047" << "RKT907";
        // The digits 9047 are present but start at the second place. Only a match at the start
        // counts, so the id goes to the fallback.
        QTest::newRow("RKT907 digits further in") << "19047001" << fallback;
        QTest::newRow("Brakko digits further in") << "19083001" << fallback;
        QTest::newRow("empty") << "" << fallback;
    }

    void choosePlugin()
    {
        QFETCH(QString, id);
        QFETCH(QString, plugin);
        // The return value and the bound name must agree: false goes with an empty name, as in the
        // build without the fallback.
        QCOMPARE(backend->activatePlugin(id), !plugin.isEmpty());
        QCOMPARE(backend->pluginName(), plugin);
    }

    void fronts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("orderNumber");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QSize>("pictureSize");
        QTest::newRow("RKT907") << "RKT907" << "90470001" << "RKT907 Zentraleinheit" << "CRKT907Front"
                                << ":/rkt907_pixmaps/rkt_co2_schema.png" << QSize(2074, 746);
        QTest::newRow("Brakko") << "Brakko TXQ" << "90830001" << "Brakko TXQ" << "CBrakkoFront"
                                << ":/brakko_pixmaps/Sensor_Display.png" << QSize(255, 260);
    }

    void fronts()
    {
        QFETCH(QString, name);
        QFETCH(QString, orderNumber);
        QFETCH(QString, caption);
        QFETCH(QString, objectName);
        QFETCH(QString, picture);
        QFETCH(QSize, pictureSize);
        QVERIFY(PluginHarness::activate(name, orderNumber));
        // A guarded pointer, because the front is deleted further down and the test then checks
        // that it is gone.
        QPointer<CBaseWidget> front = backend->deviceFront();
        QVERIFY(front);
        QCOMPARE(backend->deviceFront(), front.data());
        QCOMPARE(front->objectName(), objectName);
        QCOMPARE(front->caption(), caption);
        auto *label = front->findChild<QLabel *>("l_caption");
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
        // A language change makes the form set its texts again, and the device's caption must
        // survive that.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(front, &change);
        QCOMPARE(label->text(), caption);
        QCOMPARE(front->windowTitle(), QStringLiteral("Form"));

        auto *scroll = front->findChild<QScrollArea *>("scrollArea");
        QVERIFY(scroll);
        QVERIFY(scroll->minimumWidth() >= 430 && scroll->minimumHeight() >= 198);
        QVERIFY(scroll->widgetResizable());

        // The placeholder drawn at build time is the plug-in's own resource.
        QCOMPARE(QPixmap(picture).size(), pictureSize);

        // The picture stays centred in its label at any size of the front.
        auto *background = front->findChild<QLabel *>("l_background");
        QVERIFY(background);
        front->show();
        // Two sizes with different proportions, so a picture placed at a fixed offset cannot pass
        // both.
        for (const QSize &size : {QSize(800, 480), QSize(1200, 500)}) {
            front->resize(size);
            // The layout applies the new size only when events run; grabbing earlier would measure
            // the old geometry.
            QCoreApplication::processEvents();
            const QImage image = background->grab().toImage();
            const QRect box = pictureBox(image);
            QVERIFY(box.isValid());
            // QRect::right() is the last column inside the box, hence the -1. In a label 100 wide,
            // a box from 10 to 89 leaves 10 on each side. Two pixels of difference are allowed for
            // rounding.
            QVERIFY2(qAbs(box.left() - (image.width() - 1 - box.right())) <= 2,
                     qPrintable(QStringLiteral("box %1,%2 %3x%4 in %5x%6").arg(box.x()).arg(box.y())
                                    .arg(box.width()).arg(box.height()).arg(image.width()).arg(image.height())));
            QVERIFY(qAbs(box.top() - (image.height() - 1 - box.bottom())) <= 2);
        }
        // Back to a fixed size, so the saved image does not depend on the last size of the loop.
        front->resize(800, 480);
        QVERIFY(PluginHarness::grabToPng(front, objectName));

        // The GUI deletes the front with its tab; the next request builds a new one.
        delete front.data();
        QVERIFY(front.isNull());
        // The backend must not hand out the deleted front again. The test owns this one too and
        // deletes it.
        CBaseWidget *second = backend->deviceFront();
        QVERIFY(second);
        QCOMPARE(second->caption(), caption);
        delete second;
    }
};

KELVARA_GUI_TEST_MAIN(TestPluginBinding)
#include "tst_pluginbinding.moc"
