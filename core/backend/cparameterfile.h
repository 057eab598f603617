#pragma once

#include "cdatapoint.h"
#include "kelvara_global.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>

class CDataBackend;
class CTreeModel;
class QDomElement;
class QPrinter;
class QTemporaryFile;
class QTextDocument;

// Parameter files: the parameter list of a device with a few header fields as an XML
// document, its temporary form kept across a firmware update, and its PDF and print
// rendering. Static operations only; failures are reported by the result alone.
class KELVARA_EXPORT CParameterFile
{
    Q_DECLARE_TR_FUNCTIONS(CParameterFile)

public:
    static const QString PARA_FILE_DOC_TEXT;
    static const QString PARA_FILE_VERSION_TEXT;
    static const double PARA_FILE_VERSION_1_0;
    static const QString PARA_NAME_DESCRIPTION;
    static const QString PARA_NAME_ENTRIES;
    static const QString PARA_FILE_TAG_GROUP;
    static const QString PARA_FILE_TAG_VALUE;
    static const QString PARA_FILE_ATTRIBUTE_NAME;
    static const QString PARA_FILE_ATTRIBUTE_PARAMETER;
    static const QString PARA_FILE_ATTRIBUTE_DATA_ID;
    static const QString PARA_FILE_ATTRIBUTE_DATATYPE;
    static const QString PARA_FILE_ATTRIBUTE_DEFAULT;
    static const QString PARA_FILE_ATTRIBUTE_CODING;
    static const QString PARA_FILE_CODING_PERCENT;

    CParameterFile() = delete;

    // One entry per item below the model, each item before its children.
    static QList<CDataPoint> parameterData(CTreeModel *model);
    // The value text of the first object below the model whose name matches the pattern;
    // empty when that object is no item or nothing matches.
    static QString parameter(const QString &pattern, CTreeModel *model);

    // What a file's header says of the backend's device ("le_device", "le_order_number",
    // "le_serial_number", "le_version"): the description's name, and each device-information
    // item's text once the device has filled it, else what the device named in its scan.
    // Both programs write these, so that a file either one saved loads in the other.
    static QMap<QString, QString> deviceHeader(CDataBackend *backend);
    static QString deviceValue(CDataBackend *backend, const QString &itemName);
    // Whether a header's "le_device" names the backend's device (as is or file-safe).
    static bool deviceMatches(CDataBackend *backend, const QString &fileDevice);
    // Whether a header's "le_version" is the device's parameter version: the one deviceHeader
    // gives, or the device-information item's own text, which files saved before carry.
    static bool versionMatches(CDataBackend *backend, const QString &fileVersion);

    // A text with characters that XML cannot carry (control characters from a device text) is
    // written percent-coded and marked so, and read back as it was. Saving replaces an
    // existing file only with complete content.
    static QByteArray createContent(const QMap<QString, QString> &header, const QList<CDataPoint> &points);
    static bool saveFile(const QString &path, const QMap<QString, QString> &header,
                         const QList<CDataPoint> &points);
    static bool loadFile(const QString &path, QMap<QString, QString> *header, QList<CDataPoint> *points);

    // The caller owns the returned file; deleting it removes the file.
    static QTemporaryFile *saveTemporary(const QString &fileTemplate, const QMap<QString, QString> &header,
                                         const QList<CDataPoint> &points);
    static bool loadTemporary(QTemporaryFile *file, QMap<QString, QString> *header, QList<CDataPoint> *points);

    static void loadContent(const QDomElement &root, QMap<QString, QString> *header, QList<CDataPoint> *points);
    static void parseGroup(const QDomElement &element, QList<CDataPoint> *points);
    static void parseValue(const QDomElement &element, QList<CDataPoint> *points);
    // The value as a parameter file writes it.
    static QString defaultText(const CDataPoint &point);

    // Puts loaded values into the value items they belong to (same name, data type and
    // DataId): the lists first, then (after the model's choicesLoaded) the rest, each group
    // in list order. A value outside its item's range or beyond its data type is not
    // applied, unless the item holds it already: those entries are returned with the item's
    // extended caption, unit and the value as the item shows it. Each value is judged against
    // its item as it stands at its turn; one refused by a range that a later value of its
    // group changes gets a second try.
    static QList<CDataPoint> applyValues(const QList<CDataPoint> &points, CTreeModel *model);
    // Whether the item can take a value from a parameter file: within the item's range (when
    // its description gives one), a list entry for lists, and held by the data type as it is.
    static bool valueFits(const CItem *item, const QVariant &value);

    // The printable parameter list: title, header block and table. The caller owns it.
    static QTextDocument *content(const QMap<QString, QString> &header, const QList<CDataPoint> &points);
    // The PDF goes through fonts and painting: without a QGuiApplication it fails. An existing
    // file is replaced only by a complete PDF.
    static bool savePdf(const QString &path, const QMap<QString, QString> &header,
                        const QList<CDataPoint> &points);
    static bool printPdf(QPrinter *printer, const QMap<QString, QString> &header,
                         const QList<CDataPoint> &points);
};
