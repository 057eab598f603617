#pragma once

#include "guitest.h"
#include "settingskeys.h"
#include "simdevice.h"

#include <QList>
#include <QSettings>
#include <QStringList>

// The program's stored interface and device list, as the suites that connect the main window
// to the simulated device set and read them (these suites link KelvaraKit and KelvaraTestCommon).
namespace GuiTest {

// Stores what reaches the simulated device: its pty without parity, or its TCP port.
inline void storeDevice(const SimulatedDevice &device)
{
    if (device.isSerial()) {
        store(SettingsInterface, Protocol, 0);
        store(SettingsInterface, Interface, 0);
        store(SettingsInterface, SerialPort, device.portName());
        store(SettingsInterface, Parity, 0);
    } else {
        store(SettingsInterface, Protocol, 1);
        store(SettingsInterface, Interface, 2);
        store(SettingsInterface, TcpPort, device.portName());
    }
}

// The stored list of the last devices, a row of name, version, order number, address, port
// and port type each.
inline QList<QStringList> storedLastDevices()
{
    QList<QStringList> rows;
    QSettings settings;
    const int size = settings.beginReadArray(LastDevices);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        rows << QStringList{settings.value(LastDeviceName).toString(), settings.value(LastDeviceParaVersion).toString(),
                            settings.value(LastDeviceOrderNumber).toString(), settings.value(LastDeviceAddress).toString(),
                            settings.value(LastDeviceCom).toString(), settings.value(LastDeviceComType).toString()};
    }
    settings.endArray();
    return rows;
}

} // namespace GuiTest
