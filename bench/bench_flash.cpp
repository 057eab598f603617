// Time to flash a 64 KB firmware image through the real Modbus master over a pty pair at
// 115200 baud into the simulated device, next to the wire time of its blocks and next to the
// floor that adds the design's fixed pauses.

#include "cmodbusmaster.h"
#include "simdevice.h"
#include "testenv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int ImageBytes = 65536;
constexpr int ToolWaitMs = 30000;

constexpr double Baud = 115200.0;
constexpr double BitsPerByte = 10.0;
// The flasher's pause between blocks and the serial interface's end-of-frame silence.
constexpr double BlockPauseMs = 250.0;
constexpr double FrameGapMs = 50.0;

constexpr char FirmwareBlockFunction[] = "59";

double wireMs(qint64 bytes)
{
    return bytes * BitsPerByte * 1000.0 / Baud;
}

// The firmware blocks as the device saw them: its frame log, one frame per line as
// "<seconds> rx|tx <hex bytes>".
struct BlockTraffic
{
    int blocks = 0;
    qint64 bytes = 0;
    double firstBlockS = -1;
    double lastAnswerS = -1;
};

BlockTraffic blockTraffic(const QString &logPath)
{
    BlockTraffic traffic;
    for (const QByteArray &line : TestEnv::readFile(logPath).split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 4 || fields.at(3) != FirmwareBlockFunction)
            continue;
        const double at = fields.at(0).toDouble();
        traffic.bytes += fields.size() - 2;
        if (fields.at(1) == "rx") {
            ++traffic.blocks;
            if (traffic.firstBlockS < 0)
                traffic.firstBlockS = at;
        } else {
            traffic.lastAnswerS = at;
        }
    }
    return traffic;
}

void print(QTextStream &out, const QString &name, double value, const QString &unit, int decimals = 2)
{
    out << name << ": " << QString::number(value, 'f', decimals) << ' ' << unit << '\n';
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString firmware = dir.filePath("fw.bin");
    const QString flashed = dir.filePath("flashed.bin");

    QProcess maker;
    maker.start(BENCH_PYTHON, {BENCH_MAKE_FIRMWARE, firmware, "--device", "462001", "--size",
                               QString::number(ImageBytes)});
    if (!maker.waitForFinished(ToolWaitMs) || maker.exitCode() != 0) {
        out << "firmware image not made: " << QString::fromUtf8(maker.readAllStandardError()) << '\n';
        return 1;
    }

    MasterRig rig(true, dir.path());
    rig.device.setTools(BENCH_DEVSIM, BENCH_SETTINGS);
    if (!rig.start(BENCH_DESCRIPTION, {"--image", flashed}, 900)) {
        out << "simulated device did not start: " << rig.errorString() << '\n';
        return 1;
    }
    QSignalSpy finished(rig.master.get(), &CModbusMaster::firmwareUpdateFinished);
    QElapsedTimer timer;
    timer.start();
    rig.master->startUpdate(firmware, true);
    const qint64 elapsedMs = timer.elapsed();
    const int result = finished.isEmpty() ? -1 : finished.last().at(0).toInt();
    // Ending the device writes the flashed image and its frame log.
    rig.stopDevice();
    const bool identical = TestEnv::readFile(flashed) == TestEnv::readFile(firmware);

    const BlockTraffic traffic = blockTraffic(rig.device.logPath());
    const double wireFloorMs = wireMs(traffic.bytes);
    const double pausedFloorMs =
        wireFloorMs + traffic.blocks * FrameGapMs + qMax(0, traffic.blocks - 1) * BlockPauseMs;
    const double blockPhaseMs = (traffic.lastAnswerS - traffic.firstBlockS) * 1000.0;

    print(out, "flash_image_size", ImageBytes / 1024.0, "KB", 0);
    print(out, "flash_blocks", traffic.blocks, "blocks", 0);
    print(out, "flash_block_bytes_on_wire", traffic.bytes, "bytes", 0);
    print(out, "flash_total", elapsedMs / 1000.0, "s");
    print(out, "flash_block_phase", blockPhaseMs / 1000.0, "s");
    print(out, "flash_block_mean", traffic.blocks ? blockPhaseMs / traffic.blocks : 0.0, "ms");
    print(out, "flash_wire_floor", wireFloorMs / 1000.0, "s");
    print(out, "flash_floor_with_pauses", pausedFloorMs / 1000.0, "s");
    // A pty does not pace bytes at the baud rate, so only the pauses bound it from below.
    print(out, "flash_pauses_alone", (pausedFloorMs - wireFloorMs) / 1000.0, "s");
    print(out, "flash_result", result, "(1 done)", 0);
    print(out, "flash_image_identical", identical ? 1 : 0, "(1 yes)", 0);
    return result == 1 && identical ? 0 : 1;
}
