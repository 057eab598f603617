#pragma once

#include "kelvara_global.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QFileDevice;
class QSaveFile;

// Names by which models, protocol masters and device-information items are found, the
// order-number and device-id helpers, and the files' safe names and saving.
class KELVARA_EXPORT CGlobals
{
public:
    static const QString ModelName_DeviceInfo;
    static const QString ModelName_Parameter;
    static const QString ModelName_Pab;
    static const QString ModelName_Data;
    static const QString ModelName_Setup;
    static const QString ModbusMaster;
    static const QString NfcMaster;
    static const QString Item_Bestellnummer;
    static const QString Item_Seriennummer;
    static const QString Item_SoftwareVersion;
    static const QString Item_Parameterversion;
    static const QString PluginNameDefault;
    static const QString PluginIdDefault;

    static QString orderNumberMask(const QString &orderNumber);
    static QString createDeviceIdString(const QString &name, const QString &orderNumber,
                                        const QString &paraVersion);
    // Returns name, parameter version and order number, in this order.
    static QStringList splitDeviceIdString(const QString &deviceId);
    // A name from device data made fit to name a file: every one of * / \ ! | : ? < > and
    // every control character becomes "_", so the file stays in the folder it is meant for.
    static QString fileSafeName(const QString &name);
    // Replaces the file at path (behind a link: the file the link names) with the bytes only
    // when all of them reached the disk: written beside it and renamed over it, so that a failed
    // save leaves an existing file as it was. Where no file may be created beside it, or one
    // written there may not take its place (see prepareInPlace), the file itself is written,
    // and a failure puts its earlier content back.
    static bool saveWholeFile(const QString &path, const QByteArray &bytes, bool text);
    // Lets a save file write its target itself where no file may be created beside it (a
    // writable file in a folder of another owner). Returns, for that case only, the target's
    // present content, which restoreWholeFile puts back should the save fail.
    static std::optional<QByteArray> prepareWholeFile(QSaveFile *file);
    // A file written beside the target could never take its place: the target is a writable
    // file of another owner in a folder with the sticky bit (as /tmp). Returns, for that case
    // only, the target's present content: the target is then written itself (opened with
    // QIODevice::ExistingOnly, as such a folder may refuse to create what exists), and the
    // content is put back by restoreWholeFile should the save fail.
    static std::optional<QByteArray> prepareInPlace(const QString &path);
    // Ends a save that failed: a file written beside the target goes, and a target written
    // itself gets its earlier content back where that content could be read.
    static void restoreWholeFile(QFileDevice *file, const std::optional<QByteArray> &earlier);
};
