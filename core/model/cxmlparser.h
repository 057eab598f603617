#pragma once

#include "cdevicedescription.h"
#include "celementmap.h"
#include "cfunctionalfeature.h"
#include "kelvara_global.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVersionNumber>

class QDomDocument;
class QDomElement;

// Reader of device-description files (XML followed by a two-byte CRC trailer) and of their
// translation files. It reports nothing: every failure shows as false or an empty result.
class KELVARA_EXPORT CXmlParser
{
public:
    static const QString QZL;
    static const QString QZL_TAG_GROUP;
    static const QString QZL_TAG_VALUE;
    static const QString QZL_ATTRIBUTE_NAME;
    static const QString QZL_PROJECT;
    static const QString QZL_PROJECT_NAME;
    static const QString QZL_PROJECT_ORDER_NUMBER;
    static const QString QZL_PROJECT_SW_VERSION;
    static const QString QZL_PROJECT_TABLE_VERSION;
    static const QString QZL_PROJECT_FEATURES;
    static const QString QZL_OBJECT;
    static const QString QZL_OBJECT_NAME;
    static const QString QZL_LINE;
    static const QString QZL_LIST;
    static const QString QZL_BITFIELD;
    static const QString QZL_LANGUAGE;
    static const QString QZL_LANGUAGE_NAME;
    static const QString QZL_ATTRIBUTE_PARAMETER;
    static const QString QZL_ATTRIBUTE_LIST;
    static const QString QZL_ATTRIBUTE_TEXT;
    static const QString QZL_ATTRIBUTE_DEFAULT;
    static const QString QZL_ATTRIBUTE_DIVIDER;
    static const QString QZL_ATTRIBUTE_VISIBILITY;

    static const QVersionNumber APPLICATION_REF_VERSION_1_0;
    static const QVersionNumber APPLICATION_REF_VERSION_1_1;
    static const QVersionNumber APPLICATION_REF_VERSION_1_2;
    static const QVersionNumber APPLICATION_REF_VERSION_1_7;
    static const QVersionNumber APPLICATION_REF_VERSION_1_13;
    static constexpr int PROJECT_TABLE_REF_VERSION_300 = 300;
    static constexpr int PROJECT_TABLE_REF_VERSION_400 = 400;
    static constexpr int PROJECT_TABLE_REF_VERSION_500 = 500;
    static constexpr int PROJECT_TABLE_REF_VERSION_600 = 600;

    CXmlParser();
    // Releases the maps of content.
    ~CXmlParser();
    CXmlParser(const CXmlParser &) = delete;
    CXmlParser &operator=(const CXmlParser &) = delete;

    bool readFileDeviceId(const QString &fileName);
    bool readFileContent(const QString &fileName);
    QPair<QString, QHash<QString, QString>> readDeviceLanguages(const QString &fileName) const;

    static QStringList languageFiles(const CDeviceDescription &description, const QString &folder);
    // Whether the file may be read as a description: a regular file (also behind a link) of
    // at most MAX_FILE_BYTES. Devices, pipes and huge files are never opened.
    static bool isDescriptionFile(const QString &fileName);
    // Far above the largest description shipped (a few MB).
    static constexpr qint64 MAX_FILE_BYTES = 32 * 1024 * 1024;
    static QByteArray parseXmlData(const QByteArray &data, int trailerLength);
    static bool checkXmlData(const QByteArray &data);
    static bool checkXmlCrc();
    static int projectTableRefVersion();
    static bool checkProjectTableVersion(int version);

    static CDeviceDescription parseFileDeviceId(const QDomDocument *document, const QString &fileName);
    // The maps are newly allocated and belong to the caller.
    static QMap<QString, CElementMap *> parseFileContent(const QDomDocument *document,
                                                         const QString &fileName);
    static QPair<QString, QHash<QString, QString>> parseFileTranslations(const QDomDocument *document,
                                                                         const QString &fileName);
    static FeatureGroups parseFeatures(const QDomElement &group);
    static FeatureAttributes parseFeature(const QDomElement &value);

    // The identification of a description file's bytes under the acceptance rules: the
    // description when it has a name and an order number, else an empty one. The first
    // builds the whole document (readFileDeviceId reads this way); the second reads the same
    // result in one streaming pass without a document: a quick reader for the common form of
    // description files, Qt's parser for everything else.
    static CDeviceDescription deviceIdFromDocument(const QByteArray &data, const QString &fileName);
    static CDeviceDescription deviceIdFromStream(const QByteArray &data, const QString &fileName);
    // The streaming reading with one parser alone, to compare them: Qt's parser for every
    // file, or the quick reader of the common form, which returns false (and an empty
    // description) where it is unsure and the streaming reading hands the bytes to Qt's parser.
    static CDeviceDescription deviceIdFromParserStream(const QByteArray &data, const QString &fileName);
    static bool quickDeviceId(const QByteArray &data, const QString &fileName, CDeviceDescription *description);
    // The identified descriptions of the given files, in the order of the list; the files
    // are read on the global thread pool with the streaming reading. Refused and unreadable
    // files are left out.
    static QList<CDeviceDescription> readFileDeviceIds(const QStringList &fileNames);

    // Object name to the content of that object, owned by the parser.
    QMap<QString, CElementMap *> content;
    CDeviceDescription description;

private:
    void deleteContent();
    // True when the description has a name and an order number; otherwise it is emptied.
    bool identified();
};
