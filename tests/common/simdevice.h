#pragma once

#include "ptypair.h"
#include "pythonserver.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class CBaseInterface;
class CModbusMaster;

// The simulated device (tools/devsim/devsim.py) serving a description on one end of a pty
// pair (Modbus RTU) or on 127.0.0.1 (Modbus TCP). Every frame it sees goes to its frame log
// in the given folder. Ended by the destructor.
class SimulatedDevice
{
public:
    SimulatedDevice(bool serial, const QString &dir);
    ~SimulatedDevice();
    SimulatedDevice(const SimulatedDevice &) = delete;
    SimulatedDevice &operator=(const SimulatedDevice &) = delete;

    // The device script and the build settings it reads; the test environment's by default.
    void setTools(const QString &script, const QString &settings);
    bool start(const QString &description, const QStringList &options = QStringList(), int maxSeconds = 120);
    // Ends the device, which then writes what --image and --dump asked for.
    void stop();
    // Ends the device and serves the same description again with other options; a serial
    // device keeps its pty pair, so the line stays the same.
    bool restart(const QStringList &options = QStringList(), int maxSeconds = 120);

    bool isSerial() const { return serial; }
    // What the code under test opens: the pty path, or "127.0.0.1:<port>".
    QString portName() const;
    QString ptyPath() const;
    QString tcpPort() const;
    QString logPath() const;
    // The frames the device received, as the frame log writes them (hex bytes and blanks).
    QList<QByteArray> receivedFrames() const;
    QString errorString() const;

private:
    bool startDevice(const QStringList &options, int maxSeconds);

    bool serial;
    QString dir;
    QString description;
    QString script;
    QString settings;
    PtyPair pty;
    PythonServer device;
};

// The backend singleton on the simulated device.
namespace BackendRig {

// Chooses the protocol and opens the device's port at the unit address; a serial port
// without parity, since a pty takes none.
bool connect(const SimulatedDevice &device, unsigned char address = 1);
// Scans the device and waits until it is checked and the backend has read the given number
// of blocks of its "Parameter" model.
bool activate(int parameterBlocks);
// Deactivates the device and closes the port.
void disconnect();

} // namespace BackendRig

// A Modbus master and a transport wired as the backend wires them, against the simulated device.
class MasterRig
{
public:
    MasterRig(bool serial, const QString &dir);
    ~MasterRig();

    bool start(const QString &description, const QStringList &deviceOptions = QStringList(),
               int maxSeconds = 120);
    // Frees the line for another program talking to the same device.
    void closeInterface();
    // Ends the device after closing the line; it writes its image and dump.
    void stopDevice();
    // How many frames the device received that were telegrams the master sent.
    int receivedSent() const;
    QString errorString() const { return device.errorString(); }

    SimulatedDevice device;
    std::unique_ptr<CModbusMaster> master;
    QList<QByteArray> sent;

private:
    std::unique_ptr<CBaseInterface> interface;
};
