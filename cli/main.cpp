#include "buildsettings.h"
#include "cconsole.h"
#include "cdatabackend.h"
#include "cdeviceinfooption.h"
#include "cloadparameteroption.h"
#include "creadprocessdataoption.h"
#include "csaveparameteroption.h"
#include "cscanoption.h"
#include "cupdateoption.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSerialPortInfo>
#include <QStringList>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>

namespace {

struct DeviceOption
{
    const char *name;
    // The argument list named in the too-few-arguments message.
    const char *usage;
    std::function<std::unique_ptr<CBaseOption>(const QStringList &)> create;
};

template <typename T>
std::unique_ptr<CBaseOption> makeOption(const QStringList &arguments)
{
    return std::make_unique<T>(arguments);
}

// PDF output renders text and needs a QGuiApplication, but the program shows no window: it
// runs on a platform that needs no display, whatever a desktop profile inherited by a remote
// shell, cron or a service names (a display that cannot be reached would abort the start).
void chooseHeadlessPlatform()
{
    qputenv("QT_QPA_PLATFORM", "offscreen;minimal");
    // The offscreen platform would otherwise reach for the X server named in DISPLAY.
    qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    qunsetenv("QT_QPA_PLATFORMTHEME");
}

// Standard error carries only the failures the program reports itself: scripts and cron
// mail take any other line there for a failure. A fatal message still says why it ends.
void dropQtMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        CConsole::err(message);
}

// Tokens may stand before the option word too: an option word last or before another option
// word then takes no value of its own; without any token the parser's own errors stand.
QStringList argumentsToParse(const QStringList &valueOptionNames)
{
    QStringList arguments = QCoreApplication::arguments();
    const auto isToken = [](const QString &argument) {
        return !argument.startsWith(QLatin1Char('-')) && argument.contains(QLatin1Char('='));
    };
    if (std::none_of(arguments.cbegin() + 1, arguments.cend(), isToken))
        return arguments;
    for (int i = 1; i < arguments.size(); ++i) {
        QString name = arguments.at(i);
        if (!name.startsWith(QLatin1Char('-')) || name.contains(QLatin1Char('=')))
            continue;
        while (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        const bool valueFollows = i + 1 < arguments.size() && !arguments.at(i + 1).startsWith(QLatin1Char('-'));
        if (valueOptionNames.contains(name) && !valueFollows)
            arguments[i].append(QLatin1Char('='));
    }
    return arguments;
}

} // namespace

int run()
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Kelvara Zudozevi 4.0 Command Line Interface"));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();

    const QCommandLineOption devices(
        {QStringLiteral("d"), QStringLiteral("devices")}, QStringLiteral("Show all supported devices."));
    const QCommandLineOption interfaces(
        {QStringLiteral("i"), QStringLiteral("interfaces")}, QStringLiteral("Show all available interfaces."));
    const QCommandLineOption scan(
        {QStringLiteral("s"), QStringLiteral("scan")},
        QStringLiteral("Scan for available devices. Value 'com' is mandatory (COM Port), 'add' (Device Address, "
                       "Default = 1) is optional."),
        QStringLiteral("com add"), QString());
    const QCommandLineOption update(
        {QStringLiteral("u"), QStringLiteral("update")},
        QStringLiteral("Start a firmware update. Value 'com' (COM Port) and 'file' (firmware file name with full "
                       "path) are mandatory, 'add' (Device Address, Default = 1) is optional. Note: The "
                       "'file_name' must not contain any space character! The update flashes the firmware only: "
                       "the device's parameters are neither saved before nor written back after it."),
        QStringLiteral("com file add"), QString());
    const QCommandLineOption saveParameter(
        {QStringLiteral("p"), QStringLiteral("save_para")},
        QStringLiteral("Store parameter to file. Value 'com' (COM Port) and 'type' (parameter file type, Valid "
                       "types 'prx' and 'pdf') are mandatory, 'add' (Device Address, Default = 1) and 'path' "
                       "(path directory to store parameter file, Default is 'home' path) are optional. Note: The "
                       "'path_name' must not contain any space character!"),
        QStringLiteral("com type path add"), QString());
    const QCommandLineOption loadParameter(
        {QStringLiteral("l"), QStringLiteral("load_para")},
        QStringLiteral("Load parameter from file and write to device. Value 'com' (COM Port) and 'file' "
                       "(parameter file name with full path) are mandatory, 'add' (Device Address, Default = 1) "
                       "is optional. Note: The 'file_name' must not contain any space character!"),
        QStringLiteral("com file add"), QString());
    const QCommandLineOption deviceInfo(
        {QStringLiteral("f"), QStringLiteral("device_info")},
        QStringLiteral("Read device information of connected device and print them. Value 'com' (COM Port) is "
                       "mandatory, 'add' (Device Address, Default = 1) is optional."),
        QStringLiteral("com add"), QString());
    const QCommandLineOption readData(
        {QStringLiteral("r"), QStringLiteral("read_data")},
        QStringLiteral("Read process data of the connected device. Value 'com' (COM Port) is mandatory, 'path' "
                       "(path directory to store record file, Default is 'home' path), 'add' (Device Address, "
                       "Default = 1) and 'cycle' (Cylce time for read operation) are optional. Note: The 'cycle' "
                       "parameter has to be a number between 100 and 10000 ms."),
        QStringLiteral("com path cycle add"), QString());
    parser.addOptions({devices, interfaces, scan, update, saveParameter, loadParameter, deviceInfo, readData});

    QStringList valueOptionNames;
    for (const QCommandLineOption &option : {scan, update, saveParameter, loadParameter, deviceInfo, readData})
        valueOptionNames += option.names();
    if (!parser.parse(argumentsToParse(valueOptionNames))) {
        CConsole::errText(parser.errorText() + QStringLiteral("\n\n") + parser.helpText() + QStringLiteral("\n"));
        return 1;
    }
    // Written here rather than by the parser, which ends the process at once: a version or
    // help text that could not be written must not end with 0.
    if (parser.isSet(versionOption)) {
        CConsole::out(QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion());
        return 0;
    }
    if (parser.isSet(helpOption)) {
        CConsole::outText(parser.helpText());
        return 0;
    }

    if (parser.isSet(devices)) {
        const QStringList known = CDataBackend::instance()->availableDevices();
        if (known.isEmpty())
            CConsole::out(QStringLiteral("No devices found."));
        for (const QString &device : known)
            CConsole::out(QStringLiteral("Device: '") + device + QStringLiteral("' found."));
    }
    if (parser.isSet(interfaces)) {
        const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
        for (const QSerialPortInfo &port : ports) {
            if (!port.portName().isEmpty() && !port.description().isEmpty())
                CConsole::out(QStringLiteral("%1 - %2").arg(port.portName(), port.description()));
        }
    }

    const QList<QPair<QCommandLineOption, DeviceOption>> deviceOptions = {
        {scan, {"scan", "com=interface_name add=device_address", makeOption<CScanOption>}},
        {update, {"update", "com=interface_name file=file_name add=device_address", makeOption<CUpdateOption>}},
        {saveParameter,
         {"save_para", "com=interface_name type=file_type path=file_path add=device_address",
          makeOption<CSaveParameterOption>}},
        {loadParameter,
         {"load_para", "com=interface_name file=file_name add=device_address", makeOption<CLoadParameterOption>}},
        {deviceInfo, {"device_info", "com=interface_name add=device_address", makeOption<CDeviceInfoOption>}},
        {readData,
         {"read_data", "com=interface_name path=file_path cycle=cycle_time add=device_address",
          makeOption<CReadProcessDataOption>}},
    };
    for (const auto &entry : deviceOptions) {
        if (!parser.isSet(entry.first))
            continue;
        const QStringList arguments = QCoreApplication::arguments();
        if (arguments.size() < 3) {
            CConsole::err(QStringLiteral("To few arguments! Arguments for %1 have to be <%2>.")
                              .arg(QLatin1String(entry.second.name), QLatin1String(entry.second.usage)));
            return 1;
        }
        // Tokens may stand anywhere after the program name, also before the option word.
        const int result = entry.second.create(arguments.mid(1))->exec();
        if (result != 0 || &entry == &deviceOptions.last())
            return result;
    }
    return 0;
}

int main(int argc, char *argv[])
{
    // A reader of standard output that has gone (`| head -1`) makes the write fail instead of
    // ending the process at once: the program says so, closes the port and ends with 1.
    std::signal(SIGPIPE, SIG_IGN);
    qInstallMessageHandler(dropQtMessages);
    chooseHeadlessPlatform();
    // Qt takes its own GUI options (-platform, -style, -reverse, ...) out of the arguments it
    // is given; it gets only the program name, and the parser then sees the whole command
    // line: the application keeps referring to this count, which is set back after.
    int applicationArgc = 1;
    QGuiApplication application(applicationArgc, argv);
    applicationArgc = argc;
    QCoreApplication::setApplicationName(QStringLiteral("Kelvara Zudozevi 4.0 CLI"));
    QCoreApplication::setOrganizationDomain(QString::fromUtf8(BuildSettings::OrganizationDomain));
    QCoreApplication::setOrganizationName(QString::fromUtf8(BuildSettings::OrganizationName));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.12.1"));
    int result = run();
    // The backend keeps the port open from one option to the next; it is closed before the
    // process ends, so that neither Qt's lock file nor the line's exclusive mode outlives it.
    CBaseOption::closeDevice();
    // Results that did not reach standard output are no success.
    if (CConsole::reportOutputFailure())
        result = 1;
    return result;
}
