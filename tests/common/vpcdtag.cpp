#include "vpcdtag.h"

#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// The emulator leaves the reader by itself at the latest after this, should a test hang.
constexpr int EmulatorMaxSeconds = 100;
constexpr int DaemonControlMs = 20000;
// The daemon polls the reader a few times a second; a loaded machine can take much longer.
constexpr int RemovalSeenMs = 10000;
int dumpCounter = 0;

QString daemonFolder()
{
    return qEnvironmentVariable("KELVARA_PCSCD_DIR");
}

// How often the daemon's log has noted a card leaving the reader.
int removalsLogged()
{
    QFile log(QDir(daemonFolder()).filePath(QStringLiteral("pcscd.log")));
    if (daemonFolder().isEmpty() || !log.open(QIODevice::ReadOnly))
        return 0;
    return log.readAll().count("Card Removed From");
}

bool controlDaemon(const QString &action)
{
    const QString folder = daemonFolder();
    if (folder.isEmpty())
        return false;
    return TestEnv::run(QStringLiteral("/bin/bash"),
                        {TestEnv::sourcePath(QStringLiteral("tests/common/pcscd_fixture.sh")), action, folder},
                        nullptr, DaemonControlMs)
           == 0;
}

} // namespace

VpcdTag::VpcdTag()
    : dumpPath(TestEnv::tempPath(QStringLiteral("tag-%1.bin").arg(++dumpCounter))),
      logPath(TestEnv::tempPath(QStringLiteral("tag-%1.log").arg(dumpCounter)))
{
}

VpcdTag::~VpcdTag()
{
    remove();
}

bool VpcdTag::lay(const QStringList &arguments)
{
    QFile::remove(dumpPath);
    QFile::remove(logPath);
    removalsBefore = removalsLogged();
    onReader = emulator.start(TestEnv::sourcePath(QStringLiteral("tests/common/vpcd_tag.py")),
                              QStringList{QStringLiteral("--dump"), dumpPath, QStringLiteral("--log"), logPath,
                                          QStringLiteral("--max-seconds"),
                                          QString::number(EmulatorMaxSeconds)}
                                  + arguments);
    return onReader;
}

void VpcdTag::remove()
{
    emulator.stop();
    if (!onReader)
        return;
    onReader = false;
    if (!QTest::qWaitFor([this] { return removalsLogged() != removalsBefore; }, RemovalSeenMs))
        qWarning("The PC/SC daemon did not note the tag leaving.");
}

QByteArray VpcdTag::image() const
{
    QFile file(dumpPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList VpcdTag::commandLog() const
{
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList VpcdTag::arrivalScan()
{
    // Blocks 0 to 31, four blocks a read, then blocks 32 and 33.
    return {"230003", "230403", "230803", "230c03", "231003", "231403", "231803", "231c03", "232001"};
}

QString VpcdTag::errorString() const
{
    return emulator.errorString();
}

bool VpcdTag::stopDaemon()
{
    return controlDaemon(QStringLiteral("stop"));
}

bool VpcdTag::startDaemon()
{
    return controlDaemon(QStringLiteral("start"));
}
