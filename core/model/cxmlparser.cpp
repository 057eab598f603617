/*
 * Reads device description files, XML built from nested "group" and "value" elements, into
 * identifications, object contents and translations. A description file has to pass a size limit
 * and the acceptance rules for its checksum trailer before it is parsed; translation files are
 * parsed without the trailer step. readFileDeviceId() and readFileContent() leave their results in
 * the parser, which owns the object maps, while readFileDeviceIds() identifies many files in
 * worker threads and returns a list. The rules on trailers, table versions and feature order stand
 * in XmlParserRules, apart from the file access.
 */
#include "cxmlparser.h"

#include "cglobals.h"
#include "crc16.h"
#include "cxmlparser_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

// These strings are built during static initialisation, so static initialisers in other
// translation units cannot count on them being ready.
const QString CXmlParser::QZL = QStringLiteral("QZL");
const QString CXmlParser::QZL_TAG_GROUP = QStringLiteral("group");
const QString CXmlParser::QZL_TAG_VALUE = QStringLiteral("value");
const QString CXmlParser::QZL_ATTRIBUTE_NAME = QStringLiteral("name");
const QString CXmlParser::QZL_PROJECT = QStringLiteral("QZL_PROJECT");
const QString CXmlParser::QZL_PROJECT_NAME = QStringLiteral("QZL_PROJECT_NAME");
const QString CXmlParser::QZL_PROJECT_ORDER_NUMBER = QStringLiteral("QZL_PROJECT_ORDER_NUMBER");
const QString CXmlParser::QZL_PROJECT_SW_VERSION = QStringLiteral("QZL_PROJECT_SW_VERSION");
const QString CXmlParser::QZL_PROJECT_TABLE_VERSION = QStringLiteral("QZL_PROJECT_TABLE_VERSION");
const QString CXmlParser::QZL_PROJECT_FEATURES = QStringLiteral("QZL_PROJECT_FEATURES");
const QString CXmlParser::QZL_OBJECT = QStringLiteral("QZL_OBJECT");
const QString CXmlParser::QZL_OBJECT_NAME = QStringLiteral("QZL_OBJECT_NAME");
const QString CXmlParser::QZL_LINE = QStringLiteral("QZL_LINE");
const QString CXmlParser::QZL_LIST = QStringLiteral("QZL_TYPE_LIST");
const QString CXmlParser::QZL_BITFIELD = QStringLiteral("QZL_TYPE_BITFIELD");
const QString CXmlParser::QZL_LANGUAGE = QStringLiteral("QZL_LANGUAGES");
const QString CXmlParser::QZL_LANGUAGE_NAME = QStringLiteral("QZL_LANGUAGE_NAME");
const QString CXmlParser::QZL_ATTRIBUTE_PARAMETER = QStringLiteral("Parameter");
const QString CXmlParser::QZL_ATTRIBUTE_LIST = QStringLiteral("List");
const QString CXmlParser::QZL_ATTRIBUTE_TEXT = QStringLiteral("Text");
const QString CXmlParser::QZL_ATTRIBUTE_DEFAULT = QStringLiteral("Default");
const QString CXmlParser::QZL_ATTRIBUTE_DIVIDER = QStringLiteral("Divider");
const QString CXmlParser::QZL_ATTRIBUTE_VISIBILITY = QStringLiteral("Visibility");

const QVersionNumber CXmlParser::APPLICATION_REF_VERSION_1_0(1, 0);
const QVersionNumber CXmlParser::APPLICATION_REF_VERSION_1_1(1, 1);
const QVersionNumber CXmlParser::APPLICATION_REF_VERSION_1_2(1, 2);
const QVersionNumber CXmlParser::APPLICATION_REF_VERSION_1_7(1, 7);
const QVersionNumber CXmlParser::APPLICATION_REF_VERSION_1_13(1, 13);

namespace {

const QString NoXmlCheckOption = QStringLiteral("--no-xml-check");
const QString VersionFeatureName = QStringLiteral("Version");

bool isGroup(const QDomElement &element)
{
    return element.tagName() == CXmlParser::QZL_TAG_GROUP;
}

bool isValue(const QDomElement &element)
{
    return element.tagName() == CXmlParser::QZL_TAG_VALUE;
}

bool isGroupNamed(const QDomElement &element, const QString &name)
{
    return isGroup(element) && element.attribute(CXmlParser::QZL_ATTRIBUTE_NAME) == name;
}

QHash<QString, QString> attributeTable(const QDomElement &element)
{
    const QDomNamedNodeMap attributes = element.attributes();
    // Attribute names are unique within an XML element, so no entry overwrites another.
    QHash<QString, QString> table;
    table.reserve(attributes.count());
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        table.insert(attribute.name(), attribute.value());
    }
    return table;
}

// A (name, Default) pair when both are given; object and class features need both.
bool readFeaturePair(const QDomElement &value, FeatureElement *pair)
{
    pair->first = value.attribute(CXmlParser::QZL_ATTRIBUTE_NAME);
    pair->second = value.attribute(CXmlParser::QZL_ATTRIBUTE_DEFAULT);
    // The pair is filled even when this is false; callers must then drop it.
    return !pair->first.isEmpty() && !pair->second.isEmpty();
}

CElement readElement(const QDomElement &group)
{
    CElement element;
    element.name = group.attribute(CXmlParser::QZL_ATTRIBUTE_NAME);
    element.text = group.attribute(CXmlParser::QZL_ATTRIBUTE_TEXT);
    // Only direct values count, and groups nested here are passed over. The file order is kept, as
    // CTreeModel::setupModel() creates the items in this order.
    for (QDomElement value = group.firstChildElement(); !value.isNull(); value = value.nextSiblingElement()) {
        if (isValue(value))
            element.values.append(attributeTable(value));
    }
    return element;
}

CElementClass readClass(const QDomElement &group)
{
    CElementClass elementClass;
    elementClass.name = group.attribute(CXmlParser::QZL_ATTRIBUTE_NAME);
    elementClass.text = group.attribute(CXmlParser::QZL_ATTRIBUTE_TEXT);
    for (QDomElement child = group.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        FeatureElement pair;
        // A group becomes an element and a value becomes a feature of the class. A value that
        // lacks its name or its default is dropped without failing the class.
        if (isGroup(child))
            elementClass.elements.append(readElement(child));
        else if (isValue(child) && readFeaturePair(child, &pair))
            elementClass.features.append(pair);
    }
    return elementClass;
}

// Works one level above readClass(): groups are classes and values are features of the whole
// object. Content is appended, so several line groups in one object add up in the same map.
void readLine(const QDomElement &line, CElementMap *map)
{
    for (QDomElement child = line.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        FeatureElement pair;
        if (isGroup(child))
            map->classes.append(readClass(child));
        else if (isValue(child) && readFeaturePair(child, &pair))
            map->features.append(pair);
    }
}

// The object's content and the name it goes by; an object can carry the name value more
// than once, and only the last one counts, so the map ends up under one key at most.
bool readObject(const QDomElement &object, CElementMap *map, QString *name)
{
    bool named = false;
    for (QDomElement child = object.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (isValue(child)) {
            // Only a value that carries the object name is of interest at this level; other values
            // are skipped.
            if (child.hasAttribute(CXmlParser::QZL_OBJECT_NAME)) {
                *name = child.attribute(CXmlParser::QZL_OBJECT_NAME);
                named = true;
            }
            continue;
        }
        if (!isGroup(child))
            continue;
        const QString groupName = child.attribute(CXmlParser::QZL_ATTRIBUTE_NAME);
        if (groupName == CXmlParser::QZL_LINE) {
            readLine(child, map);
        } else if (groupName == CXmlParser::QZL_LIST) {
            // A list type is one value with all its attributes, whereas a bit field type below is
            // a group with values of its own.
            for (QDomElement value = child.firstChildElement(); !value.isNull(); value = value.nextSiblingElement()) {
                if (isValue(value))
                    map->listTypes.append(attributeTable(value));
            }
        } else if (groupName == CXmlParser::QZL_BITFIELD) {
            for (QDomElement type = child.firstChildElement(); !type.isNull(); type = type.nextSiblingElement()) {
                if (isGroup(type))
                    map->bitfieldTypes.append(readElement(type));
            }
        }
    }
    // Without a name there is no key for the map, and the caller discards what was read.
    return named;
}

QString versionText(const QDomElement &value)
{
    return XmlParserRules::versionText(value.attribute(CXmlParser::QZL_ATTRIBUTE_DEFAULT),
                                       value.attribute(CXmlParser::QZL_ATTRIBUTE_DIVIDER));
}

// The versions an object's "Version" class feature gives to the parameter and the
// process-data version; the object name must come before its classes.
void readObjectVersion(const QDomElement &object, CDeviceDescription *description)
{
    // Both flags follow the latest name value, and a further name sets them anew. Until a name has
    // been seen, versions are read but stored nowhere.
    bool parameterObject = false;
    bool processDataObject = false;
    for (QDomElement child = object.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (isValue(child)) {
            if (child.hasAttribute(CXmlParser::QZL_OBJECT_NAME)) {
                const QString name = child.attribute(CXmlParser::QZL_OBJECT_NAME);
                parameterObject = name == CGlobals::ModelName_Parameter;
                // The parameter object must match exactly, while process-data objects need only
                // contain the text. CTreeModel::readRequestType() tells them apart in the same
                // way.
                processDataObject = name.contains(CGlobals::ModelName_Pab);
            }
            continue;
        }
        if (!isGroupNamed(child, CXmlParser::QZL_LINE))
            continue;
        for (QDomElement elementClass = child.firstChildElement(); !elementClass.isNull();
             elementClass = elementClass.nextSiblingElement()) {
            if (!isGroup(elementClass))
                continue;
            for (QDomElement value = elementClass.firstChildElement(); !value.isNull();
                 value = value.nextSiblingElement()) {
                // If several classes or values give a version, the last one in the file stands.
                if (!isValue(value) || value.attribute(CXmlParser::QZL_ATTRIBUTE_NAME) != VersionFeatureName)
                    continue;
                const QString version = versionText(value);
                if (parameterObject)
                    description->paraVersion = version;
                if (processDataObject)
                    description->pabVersion = version;
            }
        }
    }
}

// The identification attributes of the project group; false when the table version is
// refused.
bool readProject(const QDomElement &project, CDeviceDescription *description)
{
    for (QDomElement value = project.firstChildElement(); !value.isNull(); value = value.nextSiblingElement()) {
        if (!isValue(value))
            continue;
        // The tests do not exclude each other, so one value may carry several of these attributes
        // or each may have a value of its own.
        if (value.hasAttribute(CXmlParser::QZL_PROJECT_NAME))
            description->name = value.attribute(CXmlParser::QZL_PROJECT_NAME);
        if (value.hasAttribute(CXmlParser::QZL_PROJECT_ORDER_NUMBER))
            description->orderNumber = value.attribute(CXmlParser::QZL_PROJECT_ORDER_NUMBER);
        if (value.hasAttribute(CXmlParser::QZL_PROJECT_SW_VERSION))
            description->swVersion = value.attribute(CXmlParser::QZL_PROJECT_SW_VERSION);
        if (value.hasAttribute(CXmlParser::QZL_PROJECT_TABLE_VERSION)) {
            // Text that is no number reads as 0, which checkProjectTableVersion() refuses.
            const int tableVersion = value.attribute(CXmlParser::QZL_PROJECT_TABLE_VERSION).toInt();
            // Fields already set are left as they are here; parseFileDeviceId() clears them.
            if (!CXmlParser::checkProjectTableVersion(tableVersion))
                return false;
        }
    }
    // Gives a device with an order number a version text in any case. Versions from objects that
    // came earlier are kept, and objects that follow the project group still replace the "0.00".
    if (!description->orderNumber.isEmpty()) {
        const QString none = QStringLiteral("0.00");
        if (description->paraVersion.isEmpty())
            description->paraVersion = none;
        if (description->pabVersion.isEmpty())
            description->pabVersion = none;
    }
    return true;
}

bool rootIsQzl(const QDomDocument *document)
{
    // The null test comes first, so callers may pass no document at all.
    return document && !document->isNull() && document->documentElement().tagName() == CXmlParser::QZL;
}

// A file that is no description file counts as one that does not open. The read stops
// behind the limit too, in case the file grew after it was checked.
QByteArray readFile(const QString &fileName, QIODevice::OpenMode mode, bool *opened)
{
    *opened = false;
    // The size is checked before the file is opened, so an oversized file costs no reading.
    if (!CXmlParser::isDescriptionFile(fileName))
        return QByteArray();
    QFile file(fileName);
    if (!file.open(mode))
        return QByteArray();
    // Asks for one byte more than allowed: a file of exactly the limit passes, and a larger one
    // shows itself by that extra byte. An empty file counts as opened, which is why success is
    // reported apart from the data.
    const QByteArray data = file.read(CXmlParser::MAX_FILE_BYTES + 1);
    *opened = data.size() <= CXmlParser::MAX_FILE_BYTES;
    return *opened ? data : QByteArray();
}

// The XML of a description file that opens, passes the acceptance rules and parses.
bool loadDescription(const QString &fileName, QDomDocument *document)
{
    bool opened = false;
    const QByteArray data = readFile(fileName, QIODevice::ReadOnly, &opened);
    // A file that did not open comes through here as empty data; the test of opened below decides.
    const QByteArray xml = CXmlParser::parseXmlData(data, XmlParserRules::TrailerLength);
    return opened && !xml.isEmpty() && document->setContent(xml);
}

// The XML error line of bytes that do not parse into a document.
bool parsesAsDocument(const QByteArray &data, int *errorLine)
{
    QDomDocument document;
    // Namespace processing is off, as in the parse that follows acceptance, so both judge the same
    // text alike.
    return document.setContent(data, false, nullptr, errorLine);
}

} // namespace

namespace XmlParserRules {

Settings currentSettings()
{
    return Settings{CXmlParser::checkXmlCrc(), CXmlParser::projectTableRefVersion()};
}

int acceptedXmlLength(const QByteArray &data, int trailerLength, bool checkCrc, const LineParser &parse)
{
    // Never negative: data shorter than the trailer has an XML length of 0.
    const int withoutTrailer = std::max(0, data.size() - trailerLength);
    // A matching trailer decides on its own: the XML before it is taken whether or not the
    // whole file happens to parse (trailer bytes that are both white space do).
    if (CXmlParser::checkXmlData(data))
        return withoutTrailer;
    // With checks on, a matching trailer is the only way in, even for a file that would parse
    // without fault.
    if (checkCrc)
        return 0;

    int errorLine = 0;
    // Reached only with checks off: a file without a trailer parses as a whole and loses no bytes.
    if (parse(data, &errorLine))
        return data.size();
    // Without checks a trailer is recognised by an XML error in the last line.
    const int nul = data.indexOf('\0');
    // Line breaks behind the first zero byte are not counted, so they cannot move the last line.
    const QByteArray text = nul < 0 ? data : data.left(nul);
    const int lines = text.count('\n') + 1;
    return errorLine == lines ? withoutTrailer : 0;
}

QByteArray acceptedXml(const QByteArray &data, int trailerLength, bool checkCrc, const LineParser &parse)
{
    // A refused file has length 0 and gives an empty array, which callers take as the refusal.
    return data.left(acceptedXmlLength(data, trailerLength, checkCrc, parse));
}

bool tableVersionAccepted(int version, int reference)
{
    // The first test matters when the reference is 0, where version 0 would otherwise pass. With a
    // reference of 500, versions 500 and 600 are accepted and 400 is not.
    return version > 0 && version >= reference;
}

// Computed in double precision. A divider of 0 or none, or a quotient without finite value,
// gives "0.00".
QString versionText(const QString &defaultText, const QString &dividerText)
{
    const double number = defaultText.toDouble();
    const double divider = dividerText.toDouble();
    // A default of "123" with divider "100" gives "1.23". Text that is no number converts to 0, so
    // a default of "abc" gives "0.00".
    const double quotient = divider == 0.0 ? 0.0 : number / divider;
    return QString::number(std::isfinite(quotient) ? quotient : 0.0, 'f', 2);
}

FeatureAttributes featureEntry(QList<FeatureElement> attributes)
{
    // Qt's DOM keeps no attribute order, so the indices follow a fixed one: "name" and
    // "Default" first, as descriptions write them, then the others by name.
    const auto rank = [](const QString &name) {
        if (name == CFunctionalFeature::QZL_ATTRIBUTE_NAME)
            return 0;
        return name == CFunctionalFeature::QZL_ATTRIBUTE_DEFAULT ? 1 : 2;
    };
    // Attributes Unit, Default, name and List end up as name 0, Default 1, List 2 and Unit 3.
    // Readers that use the index depend on this order, and an additional attribute can shift those
    // sorted behind it.
    std::sort(attributes.begin(), attributes.end(), [&rank](const FeatureElement &a, const FeatureElement &b) {
        const int ra = rank(a.first);
        const int rb = rank(b.first);
        return ra != rb ? ra < rb : a.first < b.first;
    });
    FeatureAttributes entry;
    for (int i = 0; i < attributes.size(); ++i)
        entry.insert(i, attributes.at(i));
    return entry;
}

CDeviceDescription identifiedOrEmpty(const CDeviceDescription &description)
{
    // Half an identification is treated as none. Since the result has both fields or neither,
    // callers need to test only the name.
    if (!description.name.isEmpty() && !description.orderNumber.isEmpty())
        return description;
    return CDeviceDescription();
}

} // namespace XmlParserRules

CXmlParser::CXmlParser() = default;

CXmlParser::~CXmlParser()
{
    deleteContent();
}

void CXmlParser::deleteContent()
{
    // The parser owns these maps. They are freed before new content is read and on destruction,
    // after which pointers taken from content are dangling.
    qDeleteAll(content);
    content.clear();
}

bool CXmlParser::readFileDeviceId(const QString &fileName)
{
    // Cleared first, so a file that cannot be read leaves no identification of an earlier one. The
    // content of an earlier readFileContent() stays.
    description.clear();
    bool opened = false;
    const QByteArray data = readFile(fileName, QIODevice::ReadOnly, &opened);
    if (!opened)
        return false;
    description = deviceIdFromDocument(data, fileName);
    return !description.name.isEmpty();
}

CDeviceDescription CXmlParser::deviceIdFromDocument(const QByteArray &data, const QString &fileName)
{
    // The trailer has to go before the parse, as its bytes behind the root element are in general
    // no XML.
    const QByteArray xml = parseXmlData(data, XmlParserRules::TrailerLength);
    QDomDocument document;
    if (xml.isEmpty() || !document.setContent(xml))
        return CDeviceDescription();
    return XmlParserRules::identifiedOrEmpty(parseFileDeviceId(&document, fileName));
}

QList<CDeviceDescription> CXmlParser::readFileDeviceIds(const QStringList &fileNames)
{
    // The application's arguments and version are read here, once, not in the workers.
    const XmlParserRules::Settings settings = XmlParserRules::currentSettings();
    const std::function<CDeviceDescription(const QString &)> identify = [settings](const QString &fileName) {
        // Each worker reads into a buffer of its own that it keeps for the next file: a fresh
        // buffer per file is faulted in page by page again, for every file.
        thread_local QByteArray buffer;
        if (!isDescriptionFile(fileName))
            return CDeviceDescription();
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return CDeviceDescription();
        // The minimum is taken in 64 bits before the cast, because a file that has grown since the
        // check could exceed an int.
        buffer.resize(int(std::min<qint64>(file.size(), MAX_FILE_BYTES)));
        const qint64 got = file.read(buffer.data(), buffer.size());
        if (got < 0)
            return CDeviceDescription();
        // Cuts the buffer to what was really read. Without this, a short read would leave bytes of
        // the previous file at the end.
        buffer.resize(int(got));
        // Whatever its size did not tell (a file that grew since) is read up to the limit.
        buffer += file.read(MAX_FILE_BYTES + 1 - buffer.size());
        // The read above may bring one byte beyond the limit, and that byte marks the file as too
        // large.
        if (buffer.size() > MAX_FILE_BYTES) {
            buffer = QByteArray();
            return CDeviceDescription();
        }
        const CDeviceDescription description = XmlParserRules::streamIdentification(buffer, fileName, settings);
        // A worker of the shared pool does not hold on to the memory of an unusually large file.
        constexpr int KeptBufferBytes = 4 * 1024 * 1024;
        if (buffer.capacity() > KeptBufferBytes)
            buffer = QByteArray();
        return description;
    };
    // The results come back in the order of the list, whatever order the workers finish in.
    const QList<CDeviceDescription> read = QtConcurrent::blockingMapped<QList<CDeviceDescription>>(fileNames, identify);
    QList<CDeviceDescription> known;
    for (const CDeviceDescription &candidate : read) {
        // Files that could not be read or identified come back with an empty name. They are
        // dropped here, so the list can be shorter than fileNames and positions need not
        // correspond.
        if (!candidate.name.isEmpty())
            known.append(candidate);
    }
    return known;
}

bool CXmlParser::isDescriptionFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    // Missing files and directories fail the first test. Only the size is judged here, not the
    // content, and a file of exactly the limit passes.
    return info.isFile() && info.size() <= MAX_FILE_BYTES;
}

bool CXmlParser::readFileContent(const QString &fileName)
{
    // The old identification and maps go first, so a failed read leaves the parser empty instead
    // of holding the previous device.
    description.clear();
    deleteContent();
    QDomDocument document;
    if (!loadDescription(fileName, &document))
        return false;
    description = parseFileDeviceId(&document, fileName);
    // Objects are parsed only for an identified device; otherwise the content stays empty.
    if (!identified())
        return false;
    // The maps are newly allocated and pass to the parser. The old ones must have been deleted by
    // now, as the assignment would lose their pointers.
    content = parseFileContent(&document, fileName);
    return true;
}

// Not a mere test: a description that lacks its name or its order number is emptied here.
bool CXmlParser::identified()
{
    description = XmlParserRules::identifiedOrEmpty(description);
    return !description.name.isEmpty();
}

QPair<QString, QHash<QString, QString>> CXmlParser::readDeviceLanguages(const QString &fileName) const
{
    bool opened = false;
    // Text mode turns Windows line ends into plain ones before parsing. The trailer rules are not
    // applied, so the bytes must parse as they stand, and a failure gives an empty pair.
    const QByteArray bytes = readFile(fileName, QIODevice::ReadOnly | QIODevice::Text, &opened);
    QDomDocument document;
    if (!opened || !document.setContent(bytes))
        return {};
    return parseFileTranslations(&document, fileName);
}

QStringList CXmlParser::languageFiles(const CDeviceDescription &description, const QString &folder)
{
    QStringList files;
    // Without a name and an order number there is nothing a translation could belong to;
    // files that identify as nothing would match it.
    if (description.name.isEmpty() || description.orderNumber.isEmpty())
        return files;
    // Sorted by name without regard to case, so the result does not depend on the order in which
    // the file system lists the folder.
    const QFileInfoList entries = QDir(folder).entryInfoList({QStringLiteral("*.xml")}, QDir::Files,
                                                             QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        bool opened = false;
        const QByteArray bytes = readFile(entry.filePath(), QIODevice::ReadOnly | QIODevice::Text, &opened);
        QDomDocument document;
        if (!opened || !document.setContent(bytes))
            continue;
        const CDeviceDescription translated = parseFileDeviceId(&document, entry.filePath());
        // Both fields must agree exactly. A file whose table version was refused has an empty name
        // and cannot match, since empty names were turned away at the start.
        if (translated.name == description.name && translated.orderNumber == description.orderNumber)
            files.append(entry.filePath());
    }
    return files;
}

QByteArray CXmlParser::parseXmlData(const QByteArray &data, int trailerLength)
{
    return XmlParserRules::acceptedXml(data, trailerLength, checkXmlCrc(), parsesAsDocument);
}

bool CXmlParser::checkXmlData(const QByteArray &data)
{
    if (data.size() < XmlParserRules::TrailerLength)
        return false;
    const int body = data.size() - XmlParserRules::TrailerLength;
    // The trailer holds its high byte first: 0x12 0x34 reads as 0x1234. The casts to quint8 matter
    // where char is signed, since a byte from 0x80 up would otherwise extend its sign into the
    // upper bits.
    const quint16 trailer = quint16((quint8(data.at(body)) << 8) | quint8(data.at(body + 1)));
    // The checksum covers everything before the trailer, so a single changed byte or line end
    // makes it fail.
    return CRC16::calc_crc(data.constData(), uint(body)) == trailer;
}

bool CXmlParser::checkXmlCrc()
{
    // Without an application object there are no arguments, so nothing turns checks off.
    if (!QCoreApplication::instance())
        return true;
    return !QCoreApplication::arguments().contains(NoXmlCheckOption);
}

int CXmlParser::projectTableRefVersion()
{
    // Major and minor are the first two dot fields, so "1.12.10" reads as 1.12 too.
    const QStringList fields = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    // A version that cannot be read gives reference 0, against which tableVersionAccepted() lets
    // every positive table version pass.
    if (fields.size() < 2)
        return 0;
    bool majorOk = false;
    bool minorOk = false;
    const int major = fields.at(0).toInt(&majorOk);
    const int minor = fields.at(1).toInt(&minorOk);
    if (!majorOk || !minorOk || major < 0 || minor < 0)
        return 0;
    const QVersionNumber version(major, minor);
    // Compared from the newest downwards, and the first match decides. 1.13.5 is cut to 1.13 and
    // is not above it, so it falls to the 500 step, while 1.14 takes 600. 1.5 gives 400, 1.1 gives
    // 300 and 0.9 gives 0.
    if (version > APPLICATION_REF_VERSION_1_13)
        return PROJECT_TABLE_REF_VERSION_600;
    if (version >= APPLICATION_REF_VERSION_1_7)
        return PROJECT_TABLE_REF_VERSION_500;
    if (version >= APPLICATION_REF_VERSION_1_2)
        return PROJECT_TABLE_REF_VERSION_400;
    if (version >= APPLICATION_REF_VERSION_1_0)
        return PROJECT_TABLE_REF_VERSION_300;
    return 0;
}

bool CXmlParser::checkProjectTableVersion(int version)
{
    return XmlParserRules::tableVersionAccepted(version, projectTableRefVersion());
}

CDeviceDescription CXmlParser::parseFileDeviceId(const QDomDocument *document, const QString &fileName)
{
    CDeviceDescription description;
    if (!rootIsQzl(document))
        return description;
    const QDomElement root = document->documentElement();
    for (QDomElement group = root.firstChildElement(); !group.isNull(); group = group.nextSiblingElement()) {
        if (!isGroup(group))
            continue;
        const QString name = group.attribute(QZL_ATTRIBUTE_NAME);
        if (name == QZL_PROJECT) {
            // A refused table version also discards what earlier groups supplied. Returning at
            // once keeps later object groups from filling the description again.
            if (!readProject(group, &description)) {
                description.clear();
                return description;
            }
        } else if (name == QZL_PROJECT_FEATURES) {
            // Built apart and assigned in one go, so a second features group replaces the first
            // instead of adding to it.
            QHash<QString, FeatureGroups> features;
            for (QDomElement feature = group.firstChildElement(); !feature.isNull();
                 feature = feature.nextSiblingElement()) {
                if (isGroup(feature))
                    features.insert(feature.attribute(QZL_ATTRIBUTE_NAME), parseFeatures(feature));
            }
            description.features = features;
        } else if (name == QZL_OBJECT) {
            readObjectVersion(group, &description);
        }
    }
    // Set even if the file gave no name or order number, so a file name alone does not mean that a
    // device was identified.
    description.fileName = fileName;
    return description;
}

QMap<QString, CElementMap *> CXmlParser::parseFileContent(const QDomDocument *document, const QString &fileName)
{
    Q_UNUSED(fileName)
    QMap<QString, CElementMap *> objects;
    if (!rootIsQzl(document))
        return objects;
    const QDomElement root = document->documentElement();
    for (QDomElement object = root.firstChildElement(); !object.isNull(); object = object.nextSiblingElement()) {
        if (!isGroupNamed(object, QZL_OBJECT))
            continue;
        // Owned here until it is stored, so the map of an object without a name is freed on the
        // way out.
        auto map = std::make_unique<CElementMap>();
        QString name;
        if (!readObject(object, map.get(), &name))
            continue;
        // A later object of the same name replaces the earlier one.
        delete objects.value(name, nullptr);
        // insert() replaces the stored pointer without freeing it, hence the deletion beforehand;
        // for a new name that deletes null, which does nothing. From here on whoever holds the
        // result must delete the maps.
        objects.insert(name, map.release());
    }
    return objects;
}

QPair<QString, QHash<QString, QString>> CXmlParser::parseFileTranslations(const QDomDocument *document,
                                                                         const QString &fileName)
{
    Q_UNUSED(fileName)
    QPair<QString, QHash<QString, QString>> result;
    if (!rootIsQzl(document))
        return result;
    const QDomElement root = document->documentElement();
    for (QDomElement languages = root.firstChildElement(); !languages.isNull();
         languages = languages.nextSiblingElement()) {
        if (!isGroupNamed(languages, QZL_LANGUAGE))
            continue;
        for (QDomElement child = languages.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            if (isValue(child)) {
                // The name and the texts are gathered separately, so their order in the group does
                // not matter. If several languages are given, the last name stands.
                if (child.hasAttribute(QZL_LANGUAGE_NAME))
                    result.first = child.attribute(QZL_LANGUAGE_NAME);
            } else if (isGroupNamed(child, QZL_LINE)) {
                QHash<QString, QString> texts;
                for (QDomElement value = child.firstChildElement(); !value.isNull();
                     value = value.nextSiblingElement()) {
                    if (!isValue(value))
                        continue;
                    const QString text = value.attribute(QZL_ATTRIBUTE_TEXT);
                    const QString translation = value.attribute(QZL_TAG_VALUE);
                    // A text without a translation is left out instead of being stored as empty.
                    // If a text occurs twice, the later translation stands.
                    if (!text.isEmpty() && !translation.isEmpty())
                        texts.insert(text, translation);
                }
                // Replaces the texts of an earlier line group; they are not merged.
                result.second = texts;
            }
        }
    }
    return result;
}

FeatureGroups CXmlParser::parseFeatures(const QDomElement &group)
{
    FeatureGroups groups;
    QList<FeatureAttributes> direct;
    for (QDomElement child = group.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (isValue(child)) {
            direct.append(parseFeature(child));
        } else if (isGroup(child)) {
            // One level of subgroups has a meaning: a subgroup gives its own entries, and
            // groups nested deeper are ignored.
            QList<FeatureAttributes> entries;
            for (QDomElement value = child.firstChildElement(); !value.isNull(); value = value.nextSiblingElement()) {
                if (isValue(value))
                    entries.append(parseFeature(value));
            }
            // A subgroup without values leaves no key behind.
            if (!entries.isEmpty()) {
                // Subgroups without a name share one fixed key. As with equal names, the later one
                // replaces the earlier.
                const QString key = child.hasAttribute(QZL_ATTRIBUTE_NAME) ? child.attribute(QZL_ATTRIBUTE_NAME)
                                                                           : CFunctionalFeature::Feature_Entry_Key;
                groups.insert(key, entries);
            }
        }
    }
    // Inserted last, so the group's direct values win over a subgroup that happens to be named
    // like the base key.
    if (!direct.isEmpty())
        groups.insert(CFunctionalFeature::Feature_Base_Key, direct);
    return groups;
}

FeatureAttributes CXmlParser::parseFeature(const QDomElement &value)
{
    const QDomNamedNodeMap attributes = value.attributes();
    QList<FeatureElement> pairs;
    pairs.reserve(attributes.count());
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        // Every attribute is kept, empty ones too, unlike in readFeaturePair(), which needs both
        // texts.
        pairs.append({attribute.name(), attribute.value()});
    }
    return XmlParserRules::featureEntry(pairs);
}
