/*
 * Defines the texts under which settings are stored, so that the dialog, the validation and the
 * page defaults meet at the same entries. The strings are built during program start, in no fixed
 * order relative to other source files, so global objects elsewhere must not use them in their
 * constructors.
 */
#include "settingskeys.h"

// Groups and the array.
const QString SettingsTool = QStringLiteral("SettingsTool");
const QString SettingsInterface = QStringLiteral("SettingsInterface");
const QString SettingsDevice = QStringLiteral("SettingsDevice");
const QString LastDevices = QStringLiteral("LastDevices");

// Group SettingsTool.
const QString SavePath = QStringLiteral("SavePath");
const QString LoadPath = QStringLiteral("LoadPath");
const QString UpdatePath = QStringLiteral("UpdatePath");
const QString ParaPath = QStringLiteral("ParaPath");
const QString ParaName = QStringLiteral("ParaName");
const QString Language = QStringLiteral("Language");
const QString Size = QStringLiteral("Size");
const QString Position = QStringLiteral("Position");
const QString Geometry = QStringLiteral("Geometry");
const QString State = QStringLiteral("State");
const QString CommunicationLog = QStringLiteral("CommunicationLog");
const QString RecordingInterval = QStringLiteral("RecordingInterval");
const QString InterruptedWrite = QStringLiteral("InterruptedWrite");

// Array LastDevices.
const QString LastDeviceName = QStringLiteral("LastDeviceName");
const QString LastDeviceParaVersion = QStringLiteral("LastDeviceParaVersion");
const QString LastDeviceOrderNumber = QStringLiteral("LastDeviceOrderNumber");
const QString LastDeviceAddress = QStringLiteral("LastDeviceAddress");
const QString LastDeviceCom = QStringLiteral("LastDeviceCom");
const QString LastDeviceComType = QStringLiteral("LastDeviceComType");

// Group SettingsInterface.
const QString Protocol = QStringLiteral("Protocol");
// Read through SettingsValues, this value is adjusted to the stored Protocol.
const QString Interface = QStringLiteral("Interface");
const QString SerialPort = QStringLiteral("SerialPort");
// Kept as the text of the combo item, like DataBits, not as a row number.
const QString Baudrate = QStringLiteral("Baudrate");
const QString DataBits = QStringLiteral("DataBits");
// Holds the QSerialPort number, as do Parity and FlowControl.
const QString StopBits = QStringLiteral("StopBits");
const QString Parity = QStringLiteral("Parity");
const QString FlowControl = QStringLiteral("FlowControl");
const QString TcpPort = QStringLiteral("TcpPort");
// The dialog stores the first entry of the device's item data here, the address.
const QString WirelessDeviceUuid = QStringLiteral("WirelessDeviceUuid");
const QString WirelessDeviceName = QStringLiteral("WirelessDeviceName");
const QString WirelessDeviceClass = QStringLiteral("WirelessDeviceClass");

// Group SettingsDevice.
const QString StatusZyklus = QStringLiteral("StatusZyklus");
const QString DeviceAddress = QStringLiteral("DeviceAddress");

// A value, not a key. It is matched with its case, so it must equal the language name in the list
// exactly.
const QString DefaultLanguage = QStringLiteral("deutsch");
