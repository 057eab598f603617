// Time per Modbus read of every readable block of the realistic description, through the
// real master and transports against the simulated device on a pty pair and on TCP, next to
// the floor the design sets and next to mbpoll reading the same registers from the same
// simulated device.

#include "cmodbusmaster.h"
#include "ctreemodel.h"
#include "cxmlparser.h"
#include "simdevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

namespace {

constexpr int Rounds = 100;
constexpr int AnswerWaitMs = 5000;
constexpr int MbpollWaitMs = 10000;

// The floor: wire time at 115200 baud with 10 bits per byte, the serial interface's 50 ms
// end-of-frame silence and, on average, half of the master's 20 ms tick before a send.
constexpr double Baud = 115200.0;
constexpr double BitsPerByte = 10.0;
constexpr double FrameGapMs = 50.0;
constexpr double HalfTickMs = 10.0;
// RTU read: address, function, first register, count, CRC; answer: address, function,
// byte count, registers, CRC.
constexpr int RtuReadRequestBytes = 8;
constexpr int RtuReadAnswerOverhead = 5;

constexpr int ReadInput = 4;

double wireMs(int bytes)
{
    return bytes * BitsPerByte * 1000.0 / Baud;
}

double serialFloorMs(const CRequest &block)
{
    return wireMs(RtuReadRequestBytes + RtuReadAnswerOverhead + block.readLength) + FrameGapMs + HalfTickMs;
}

// The read requests the application's models make for each object of the description.
QList<CRequest> readableBlocks(const QString &path)
{
    CXmlParser parser;
    QList<CRequest> blocks;
    if (!parser.readFileContent(path))
        return blocks;
    for (auto it = parser.content.cbegin(); it != parser.content.cend(); ++it) {
        CTreeModel model(it.key(), nullptr);
        model.setupListEntries(it.value()->listTypes);
        model.setupBitfieldEntries(it.value()->bitfieldTypes);
        model.setupFeatures(it.value()->features);
        model.setupModel(it.value()->classes);
        QObject::connect(&model, &CTreeModel::buildReadRequests,
                         [&blocks](const QList<CRequest> &requests) { blocks += requests; });
        model.readData();
    }
    return blocks;
}

// mbpoll's arguments that name the simulated device on its transport.
QStringList mbpollTarget(const SimulatedDevice &device)
{
    if (device.isSerial())
        return {"-m", "rtu", "-b", "115200", "-P", "none", device.ptyPath()};
    return {"-m", "tcp", "-p", device.tcpPort(), "127.0.0.1"};
}

struct Figures
{
    double meanMs = 0;
    int failures = 0;
};

// Each read is queued alone, so each one waits for the tick as the design's floor assumes.
Figures measureMaster(CModbusMaster &master, const QList<CRequest> &blocks)
{
    QSignalSpy answers(&master, &CProtocolMaster::dataResponse);
    Figures figures;
    qint64 totalNs = 0;
    int count = 0;
    for (int round = 0; round < Rounds; ++round) {
        for (const CRequest &block : blocks) {
            answers.clear();
            QElapsedTimer timer;
            timer.start();
            master.buildRequest(block);
            const bool answered = answers.wait(AnswerWaitMs);
            totalNs += timer.nsecsElapsed();
            ++count;
            if (!answered || answers.at(0).at(0).toByteArray().size() != 2 + block.readLength)
                ++figures.failures;
        }
    }
    figures.meanMs = count ? totalNs / 1e6 / count : 0;
    return figures;
}

// One mbpoll run per read: its time includes starting the program and opening the line.
Figures measureMbpoll(const QStringList &target, const QList<CRequest> &blocks)
{
    Figures figures;
    qint64 totalNs = 0;
    int count = 0;
    for (int round = 0; round < Rounds; ++round) {
        for (const CRequest &block : blocks) {
            const QStringList args{"-a", "1", "-0", "-1", "-t", block.functionCode == ReadInput ? "3" : "4",
                                   "-r", QString::number(block.readAddress),
                                   "-c", QString::number(block.readLength / 2)};
            QProcess mbpoll;
            QElapsedTimer timer;
            timer.start();
            mbpoll.start("mbpoll", args + target);
            const bool finished = mbpoll.waitForFinished(MbpollWaitMs);
            totalNs += timer.nsecsElapsed();
            ++count;
            if (!finished) {
                mbpoll.kill();
                mbpoll.waitForFinished();
            }
            if (!finished || mbpoll.exitStatus() != QProcess::NormalExit || mbpoll.exitCode() != 0)
                ++figures.failures;
        }
    }
    figures.meanMs = count ? totalNs / 1e6 / count : 0;
    return figures;
}

void print(QTextStream &out, const QString &name, double value, const QString &unit, int decimals = 2)
{
    out << name << ": " << QString::number(value, 'f', decimals) << ' ' << unit << '\n';
    out.flush();
}

bool runTransport(QTextStream &out, bool serial, const QList<CRequest> &blocks)
{
    const QString prefix = serial ? QStringLiteral("modbus_rtu_pty") : QStringLiteral("modbus_tcp");
    QTemporaryDir dir;
    MasterRig rig(serial, dir.path());
    rig.device.setTools(BENCH_DEVSIM, BENCH_SETTINGS);
    if (!rig.start(BENCH_DESCRIPTION, {}, 900)) {
        out << prefix << ": simulated device did not start: " << rig.errorString() << '\n';
        return false;
    }
    double floorMs = 0;
    double wireTotalMs = 0;
    for (const CRequest &block : blocks) {
        floorMs += serial ? serialFloorMs(block) : HalfTickMs;
        wireTotalMs += serial ? serialFloorMs(block) - FrameGapMs - HalfTickMs : 0.0;
    }
    floorMs /= blocks.size();

    const Figures master = measureMaster(*rig.master, blocks);
    rig.closeInterface();
    const Figures mbpoll = measureMbpoll(mbpollTarget(rig.device), blocks);

    print(out, prefix + "_master_mean", master.meanMs, "ms");
    print(out, prefix + "_floor_mean", floorMs, "ms");
    // A pty does not pace bytes at the baud rate: this part of the floor is not spent there.
    if (serial)
        print(out, prefix + "_floor_wire_part_mean", wireTotalMs / blocks.size(), "ms");
    print(out, prefix + "_mbpoll_mean", mbpoll.meanMs, "ms");
    print(out, prefix + "_master_failures", master.failures, "reads", 0);
    print(out, prefix + "_mbpoll_failures", mbpoll.failures, "reads", 0);
    return master.failures == 0 && mbpoll.failures == 0;
}

} // namespace

// How long an unanswered request waits, from its telegram leaving to its time-out's log
// line, for a cyclic read (1000 ms), a bootloader switch (2000 ms) and a write (3000 ms).
void measureTimeouts(QTextStream &out)
{
    const struct
    {
        ENUM_REQUEST_TYPE type;
        uchar functionCode;
        int timeoutMs;
    } cases[] = {{REQUEST_READ_PAB, 3, 1000}, {REQUEST_GOTO_BOOTLOADER, 0x57, 2000}, {REQUEST_WRITE_PARA, 16, 3000}};
    for (const auto &c : cases) {
        CModbusMaster master;
        QElapsedTimer waited;
        qint64 elapsed = -1;
        QObject::connect(&master, &CProtocolMaster::write, [&] { waited.start(); });
        QObject::connect(&master, &CMessageSender::logMessage, [&](const QString &text) {
            if (text.contains(QLatin1String("No answer")))
                elapsed = waited.elapsed();
        });
        CRequest request;
        request.type = c.type;
        request.functionCode = c.functionCode;
        request.readAddress = 0x0100;
        request.readLength = 2;
        request.writeAddress = 0x5000;
        request.writeLength = 2;
        request.data = QByteArray::fromHex("0100");
        master.buildRequest(request);
        QElapsedTimer bound;
        bound.start();
        while (elapsed < 0 && bound.elapsed() < c.timeoutMs + 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        print(out, QStringLiteral("modbus_timeout_%1ms").arg(c.timeoutMs), double(elapsed), "ms", 0);
    }
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QList<CRequest> blocks = readableBlocks(BENCH_DESCRIPTION);
    if (blocks.isEmpty()) {
        out << "no readable blocks in " << BENCH_DESCRIPTION << '\n';
        return 1;
    }
    measureTimeouts(out);
    print(out, "modbus_blocks", blocks.size(), "blocks", 0);
    print(out, "modbus_reads_per_transport", blocks.size() * Rounds, "reads", 0);
    const bool serialOk = runTransport(out, true, blocks);
    const bool tcpOk = runTransport(out, false, blocks);
    return serialOk && tcpOk ? 0 : 1;
}
