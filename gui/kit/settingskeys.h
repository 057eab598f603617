#pragma once

#include <QString>

// Names of the groups, the array and the keys of the program's settings store. Code reaches
// the store only through these; the texts are stored in users' settings and never change.

// Groups and the array.
extern const QString SettingsTool;
extern const QString SettingsInterface;
extern const QString SettingsDevice;
extern const QString LastDevices;

// Group SettingsTool.
extern const QString SavePath;
extern const QString LoadPath;
extern const QString UpdatePath;
extern const QString ParaPath;
extern const QString ParaName;
extern const QString Language;
extern const QString Size;
extern const QString Position;
extern const QString Geometry;
extern const QString State;
extern const QString CommunicationLog;
extern const QString RecordingInterval;
// What a write cut short by the program's end left unwritten; told and removed at the next start.
extern const QString InterruptedWrite;

// Array LastDevices.
extern const QString LastDeviceName;
extern const QString LastDeviceParaVersion;
extern const QString LastDeviceOrderNumber;
extern const QString LastDeviceAddress;
extern const QString LastDeviceCom;
extern const QString LastDeviceComType;

// Group SettingsInterface.
extern const QString Protocol;
extern const QString Interface;
extern const QString SerialPort;
extern const QString Baudrate;
extern const QString DataBits;
extern const QString StopBits;
extern const QString Parity;
extern const QString FlowControl;
extern const QString TcpPort;
extern const QString WirelessDeviceUuid;
extern const QString WirelessDeviceName;
extern const QString WirelessDeviceClass;

// Group SettingsDevice.
extern const QString StatusZyklus;
extern const QString DeviceAddress;

// The value of "Language" when the store holds none.
extern const QString DefaultLanguage;
