/*
 * Runs CSerialInterface against a pseudo-terminal pair: the interface opens the path from
 * devPath(), while a plain QSerialPort opens simPath() and plays the remote end. QtTest calls
 * init() and cleanup() around every test function and every data row, so each run gets a fresh
 * pair with no leftover bytes. Received data is checked through the dataRead signal, sent data by
 * reading it back from the peer. The peer's writes and signals depend on the event loop, so they
 * advance only while a test waits.
 */
#include "cserialinterface.h"
#include "ptypair.h"
#include "testenv.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Silence that ends a frame. With the timer tolerance, the lower bound checked in
// framesEndAtSilence() is 50 * 95 / 100 = 47 ms in integer arithmetic.
constexpr int FrameGapMs = 50;

struct Frame
{
    QByteArray bytes;
    qint64 atMs;
};

// Frames as the interface delivers them, copied during the emission.
struct Receiver
{
    explicit Receiver(CSerialInterface *iface)
    {
        // The clock starts before the connection is made, so every frame gets a valid time on the
        // same scale that the test uses for its bursts.
        clock.start();
        QObject::connect(iface, &CBaseInterface::dataRead, [this](const char *data, int size) {
            // QByteArray(data, size) makes a deep copy, so the frame stays valid whatever happens
            // to the emitter's buffer after the signal returns.
            frames.append({QByteArray(data, size), clock.elapsed()});
        });
    }
    QElapsedTimer clock;
    QList<Frame> frames;
};

// The line settings the peer uses; a pty takes no parity.
void configure(CSerialInterface &iface, const QString &port)
{
    iface.setPortName(port);
    iface.setBaudRate(QSerialPort::Baud19200);
    iface.setFlowControl(QSerialPort::NoFlowControl);
    iface.setParity(QSerialPort::NoParity);
    iface.setDataBits(QSerialPort::Data8);
    iface.setStopBits(QSerialPort::OneStop);
}

} // namespace

class TestSerialInterface : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PtyPair> pty;
    std::unique_ptr<QSerialPort> peer;

private slots:
    void init()
    {
        pty = std::make_unique<PtyPair>(TestEnv::tempPath(QStringLiteral("pty")));
        QVERIFY2(pty->start(), qPrintable(pty->errorString()));
        peer = std::make_unique<QSerialPort>(pty->simPath());
        QVERIFY2(peer->open(QIODevice::ReadWrite), qPrintable(peer->errorString()));
    }
    void cleanup()
    {
        // The peer holds the pair's simulator end open, so it is closed before the pair goes away.
        peer.reset();
        pty.reset();
    }

    void contract()
    {
        CSerialInterface iface;
        QCOMPARE(iface.type, INTERFACE_SERIAL);
        configure(iface, pty->devPath());
        QCOMPARE(iface.portName(), pty->devPath());
        QVERIFY(!iface.isPortOpen());
        QVERIFY(iface.openPort());
        QVERIFY(iface.isPortOpen());
        QCOMPARE(iface.configurePort(), 0);
        QVERIFY(iface.closePort());
        QVERIFY(!iface.isPortOpen());
    }

    void openingAMissingPortFails()
    {
        CSerialInterface iface;
        configure(iface, TestEnv::tempPath(QStringLiteral("no-such-port")));
        QVERIFY(!iface.openPort());
        QVERIFY(!iface.isPortOpen());
    }

    // A frame is everything up to a pause of 50 ms.
    void framesEndAtSilence_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<QList<QByteArray>>("bursts");
        QTest::addColumn<QList<QByteArray>>("frames");
        const QList<QByteArray> three{QByteArray::fromHex("010302"), QByteArray::fromHex("ab"),
                                      QByteArray::fromHex("cd0011")};
        // Bursts start at 0, 20 and 40 ms. Each pause is shorter than 50 ms, so the 3 + 1 + 2
        // bytes must arrive as a single frame of six.
        QTest::newRow("three bursts 20 ms apart") << 20 << three
                                                  << QList<QByteArray>{three.join()};
        const QList<QByteArray> two{QByteArray::fromHex("0103"), QByteArray::fromHex("02ab")};
        // The second burst starts at 80 ms, when the first has already been followed by more than
        // 50 ms of silence, so each burst is a frame of its own.
        QTest::newRow("two bursts 80 ms apart") << 80 << two << two;
    }
    void framesEndAtSilence()
    {
        QFETCH(int, gapMs);
        QFETCH(QList<QByteArray>, bursts);
        QFETCH(QList<QByteArray>, frames);
        CSerialInterface iface;
        configure(iface, pty->devPath());
        QVERIFY(iface.openPort());
        Receiver receiver(&iface);
        QList<qint64> burstTimes;
        for (int i = 0; i < bursts.size(); ++i) {
            // The index is captured by value because the loop variable is gone when the timer
            // fires; the lists and the receiver outlive the wait below and are taken by reference.
            QTimer::singleShot(i * gapMs, Qt::PreciseTimer, peer.get(), [&, i] {
                burstTimes << receiver.clock.elapsed();
                peer->write(bursts.at(i));
                // Pushes the bytes out now; left in the write buffer they would go at a later turn
                // of the event loop and blur the recorded burst time.
                peer->flush();
            });
        }

        QTRY_COMPARE_WITH_TIMEOUT(receiver.frames.size(), frames.size(), 3000);

        QList<QByteArray> received;
        for (const Frame &frame : qAsConst(receiver.frames))
            received << frame.bytes;
        QCOMPARE(received, frames);
        // The last frame leaves once the line has been silent for the gap (timers may fire
        // up to 5 % early).
        QVERIFY(receiver.frames.last().atMs - burstTimes.last() >= FrameGapMs * 95 / 100);
    }

    void sendDataWritesToThePort()
    {
        CSerialInterface iface;
        configure(iface, pty->devPath());
        QVERIFY(iface.openPort());
        QSignalSpy written(&iface, &CBaseInterface::dataWritten);
        const QByteArray telegram = QByteArray::fromHex("01030400000ac4fd");

        iface.sendData(telegram.constData(), telegram.size());

        // The cast is needed because QCOMPARE wants the same type on both sides, and
        // bytesAvailable() gives a qint64.
        QTRY_COMPARE_WITH_TIMEOUT(peer->bytesAvailable(), qint64(telegram.size()), 2000);
        QCOMPARE(peer->readAll(), telegram);
        QVERIFY(written.count() >= 1);
    }

    void sendDataOnAClosedPortDoesNothing()
    {
        CSerialInterface iface;
        configure(iface, pty->devPath());
        QSignalSpy written(&iface, &CBaseInterface::dataWritten);
        const QByteArray telegram = QByteArray::fromHex("01030400000ac4fd");

        iface.sendData(telegram.constData(), telegram.size());

        // Creating this spy after the send loses nothing: the peer notices incoming bytes only
        // once its event loop runs, which happens in the wait below.
        QSignalSpy arrived(peer.get(), &QIODevice::readyRead);
        QVERIFY(!arrived.wait(300));
        QCOMPARE(peer->bytesAvailable(), qint64(0));
        QCOMPARE(written.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSerialInterface)
#include "tst_cserialinterface.moc"
