/*
 * Runs the simulated device script and puts either the backend singleton or a bare Modbus master
 * on the other end of the line. For a serial device the pty pair has to exist before the script,
 * which gets one end while portName() gives the other; over TCP the port number comes from the
 * script's ready line. BackendRig is used in the order connect(), activate(), disconnect().
 * MasterRig creates its own master and transport and records what is sent, to compare it with the
 * device's frame log.
 */
#include "simdevice.h"

#include "cdatabackend.h"
#include "cmodbusmaster.h"
#include "cserialinterface.h"
#include "ctcpinterface.h"
#include "ctreemodel.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSerialPort>
#include <QSignalSpy>

SimulatedDevice::SimulatedDevice(bool serial, const QString &dir)
    : serial(serial), dir(dir), script(TestEnv::sourcePath("tools/devsim/devsim.py")),
      settings(TestEnv::binaryPath("buildsettings.json")), pty(QDir(dir).filePath("pty"))
{
}

SimulatedDevice::~SimulatedDevice()
{
    stop();
}

void SimulatedDevice::setTools(const QString &deviceScript, const QString &buildSettings)
{
    script = deviceScript;
    settings = buildSettings;
}

bool SimulatedDevice::start(const QString &servedDescription, const QStringList &options, int maxSeconds)
{
    // Kept so that restart() can serve the same description again.
    description = servedDescription;
    if (serial && !pty.start())
        return false;
    return startDevice(options, maxSeconds);
}

bool SimulatedDevice::restart(const QStringList &options, int maxSeconds)
{
    device.stop();
    return startDevice(options, maxSeconds);
}

bool SimulatedDevice::startDevice(const QStringList &options, int maxSeconds)
{
    QStringList args{description, "--settings", settings, "--log", logPath(),
                     "--max-seconds", QString::number(maxSeconds)};
    if (serial)
        args << "--serial" << pty.simPath();
    else
        args << "--tcp";
    return device.start(script, args + options);
}

void SimulatedDevice::stop()
{
    // The script ends before the pty pair, so its serial port is still there while it shuts down.
    device.stop();
    pty.stop();
}

QString SimulatedDevice::portName() const
{
    return serial ? pty.devPath() : "127.0.0.1:" + device.readyText();
}

QString SimulatedDevice::ptyPath() const
{
    return pty.devPath();
}

QString SimulatedDevice::tcpPort() const
{
    return device.readyText();
}

QString SimulatedDevice::logPath() const
{
    return QDir(dir).filePath("frames.log");
}

QList<QByteArray> SimulatedDevice::receivedFrames() const
{
    QList<QByteArray> frames;
    QFile log(logPath());
    if (!log.open(QIODevice::ReadOnly))
        return frames;
    for (const QByteArray &line : log.readAll().split('\n')) {
        // The second field is the direction and the bytes follow it, so "0.1 rx 01 03" gives "01
        // 03". The empty piece behind the last line break has too few fields and is skipped.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 2 && fields.at(1) == "rx")
            frames.append(fields.mid(2).join(' '));
    }
    return frames;
}

QString SimulatedDevice::errorString() const
{
    return device.errorString() + pty.errorString();
}

bool BackendRig::connect(const SimulatedDevice &device, unsigned char address)
{
    CDataBackend *backend = CDataBackend::instance();
    if (!backend->setComProtocol(device.isSerial() ? PROTOCOL_MODBUS_RTU : PROTOCOL_MODBUS_TCP))
        return false;
    backend->setInterfaceSettings(STRUCT_SERIAL_SETTINGS{QSerialPort::Baud115200, QSerialPort::NoParity,
                                                         QSerialPort::NoFlowControl, QSerialPort::Data8,
                                                         QSerialPort::OneStop});
    return backend->openInterface(device.isSerial() ? INTERFACE_SERIAL : INTERFACE_TCP, device.portName(), address);
}

bool BackendRig::activate(int parameterBlocks)
{
    CDataBackend *backend = CDataBackend::instance();
    // Created before the scan starts, so that the result cannot be emitted unrecorded.
    QSignalSpy checked(backend, SIGNAL(deviceChecked(bool)));
    backend->scanDevice();
    if (!checked.wait(15000) || !checked.at(0).at(0).toBool())
        return false;
    CTreeModel *model = backend->findChild<CTreeModel *>("Parameter");
    if (!model)
        return false;
    QSignalSpy read(model, SIGNAL(dataFinished(QByteArray)));
    // Waits at most 100 rounds of up to 200 ms, about 20 s in all. A signal ends its round early,
    // and only the count decides the result.
    for (int i = 0; i < 100 && read.count() < parameterBlocks; ++i)
        read.wait(200);
    return read.count() >= parameterBlocks;
}

void BackendRig::disconnect()
{
    CDataBackend *backend = CDataBackend::instance();
    backend->deactivateDevice();
    backend->closeInterface();
}

MasterRig::MasterRig(bool serial, const QString &dir)
    : device(serial, dir)
{
}

MasterRig::~MasterRig()
{
    // The line is closed first, so that the transport does not lose its other end while still
    // open.
    closeInterface();
    device.stop();
}

bool MasterRig::start(const QString &description, const QStringList &deviceOptions, int maxSeconds)
{
    if (!device.start(description, deviceOptions, maxSeconds))
        return false;
    // Master and transport are created only now because the device's port name may depend on its
    // ready line.
    master = std::make_unique<CModbusMaster>(device.isSerial() ? PROTOCOL_MODBUS_RTU : PROTOCOL_MODBUS_TCP);
    if (device.isSerial()) {
        auto *port = new CSerialInterface;
        port->setPortName(device.portName());
        port->setBaudRate(QSerialPort::Baud115200);
        port->setFlowControl(QSerialPort::NoFlowControl);
        port->setParity(QSerialPort::NoParity);
        port->setDataBits(QSerialPort::Data8);
        port->setStopBits(QSerialPort::OneStop);
        interface.reset(port);
    } else {
        auto *socket = new CTcpInterface;
        socket->setPortName(device.portName());
        interface.reset(socket);
    }
    // These two connections close the loop: telegrams go from the master to the transport, and
    // received bytes go back to the master's resolveResponse().
    QObject::connect(master.get(), &CProtocolMaster::write, interface.get(), &CBaseInterface::sendData);
    QObject::connect(interface.get(), &CBaseInterface::dataRead, master.get(), &CModbusMaster::resolveResponse);
    // What the backend does for a transport that needs no reset: answer at once.
    QObject::connect(master.get(), &CModbusMaster::resetInterfaceInitiated, master.get(),
                     &CModbusMaster::resetInterfaceFinished);
    // Every telegram that went out, to find it in the device's frame log.
    QObject::connect(master.get(), &CProtocolMaster::write, master.get(),
                     [this](const char *data, int size) { sent.append(QByteArray(data, size)); });
    // The port opens last, when the connections are in place, so nothing it emits goes unheard.
    return interface->openPort();
}

void MasterRig::closeInterface()
{
    // There is no transport yet when the device failed to start, and the destructor comes through
    // here in that case too.
    if (interface)
        interface->closePort();
}

void MasterRig::stopDevice()
{
    closeInterface();
    device.stop();
}

int MasterRig::receivedSent() const
{
    // Tells a missing log, -1, from a log without any matching frame, 0.
    if (!QFile::exists(device.logPath()))
        return -1;
    // Telegrams are compared as hex text with blanks, the form that receivedFrames() returns. The
    // set holds equal telegrams once, but each matching frame in the log counts: one request sent
    // twice and received twice gives 2.
    QSet<QByteArray> telegrams;
    for (const QByteArray &telegram : sent)
        telegrams.insert(telegram.toHex(' '));
    int count = 0;
    for (const QByteArray &frame : device.receivedFrames())
        count += telegrams.contains(frame);
    return count;
}
