// The streaming identification of description files. Qt 5's DOM parses with QXmlSimpleReader,
// and the identification must accept, refuse and read exactly what the DOM reading does. The
// common form of description files is read by a quick reader of its own, which gives up on
// anything it is not sure Qt's parser reads alike; those bytes go through that same parser with
// a handler that keeps only the identification and builds no document. The parser is
// deprecated from Qt 5.15 on, hence the lowered gate for this file alone; with Qt 6 the DOM
// parses with QXmlStreamReader and this reading must follow it.
#undef QT_DISABLE_DEPRECATED_BEFORE
// This value is 5.14.0 in Qt's version encoding, so declarations deprecated from 5.15 on stay
// visible. It has to stand before the first Qt header, since the headers test the macro while they
// are read.
#define QT_DISABLE_DEPRECATED_BEFORE 0x050E00

#include "cglobals.h"
#include "cxmlparser.h"
#include "cxmlparser_p.h"
#include "cxmlquickreader_p.h"

#include <QBuffer>
#include <QVector>
#include <QXmlDefaultHandler>
#include <QXmlSimpleReader>

// The deprecated parser classes are named down to the end of the file, so the warning stays off
// until the matching pop there.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

namespace {

const QString VersionFeatureName = QStringLiteral("Version");
const QString NamespacesFeature = QStringLiteral("http://xml.org/sax/features/namespaces");
const QString NamespacePrefixesFeature = QStringLiteral("http://xml.org/sax/features/namespace-prefixes");
const QString WhiteSpaceFeature = QStringLiteral("http://trolltech.com/xml/features/report-whitespace-only-CharData");

// Where an open element stands in the identification; everything else is Ignored.
enum class Kind {
    // The children of an ignored element are ignored too, which drops a whole subtree. The
    // recognised paths are Root to Project, Root to Features to Feature to FeatureSubgroup, and
    // Root to Object to Line to Class.
    Ignored,
    Root,
    Project,
    Features,
    Feature,
    FeatureSubgroup,
    Object,
    Line,
    Class,
};

// The attributes of one element as the reading asks for them, from either parser.
class AttributeList
{
public:
    virtual int size() const = 0;
    virtual QString name(int i) const = 0;
    virtual QString value(int i) const = 0;

    // As the DOM keeps attributes: a repeated name holds its last value.
    virtual bool find(const QString &name, QString *value) const
    {
        // Searching from the back makes the last duplicate win: with a="1" a="2" the answer is 2.
        // When nothing matches, *value keeps what it held, and readProjectValue relies on that.
        for (int i = size() - 1; i >= 0; --i) {
            if (this->name(i) == name) {
                *value = this->value(i);
                return true;
            }
        }
        return false;
    }

    // A missing attribute and an empty one both give an empty string here; callers that must tell
    // them apart use find.
    QString operator[](const QString &name) const
    {
        QString value;
        find(name, &value);
        return value;
    }

protected:
    // Protected and not virtual, so nobody can delete a list through this base; the lists are
    // short-lived locals of the parser callbacks.
    ~AttributeList() = default;
};

// Holds only a reference to the parser's attributes, so it must not outlive the startElement call
// that creates it.
class SaxAttributes final : public AttributeList
{
public:
    explicit SaxAttributes(const QXmlAttributes &attributes)
        : m_attributes(attributes)
    {
    }
    int size() const override { return m_attributes.length(); }
    QString name(int i) const override { return m_attributes.qName(i); }
    QString value(int i) const override { return m_attributes.value(i); }

private:
    const QXmlAttributes &m_attributes;
};

// The quick reader's attributes, values decoded only when asked for.
class QuickAttributes final : public AttributeList
{
public:
    explicit QuickAttributes(const XmlQuickReader::Attributes &attributes)
        : m_attributes(attributes)
    {
    }
    int size() const override { return m_attributes.size(); }
    QString name(int i) const override { return m_attributes.at(i).name.latin1(); }
    QString value(int i) const override { return XmlQuickReader::attributeValue(m_attributes.at(i)); }
    // Gives the same answer as the base search, but compares the raw name directly and decodes
    // only the value that matched.
    bool find(const QString &name, QString *value) const override
    {
        for (int i = size() - 1; i >= 0; --i) {
            if (m_attributes.at(i).name.latin1() == name) {
                *value = this->value(i);
                return true;
            }
        }
        return false;
    }

private:
    const XmlQuickReader::Attributes &m_attributes;
};

enum class Tag {
    Qzl,
    Group,
    Value,
    Other,
};

// A template because the two parsers deliver names in different forms; both are compared with the
// same constants, so they cannot disagree on a tag.
template<typename Name>
Tag tagOf(const Name &name)
{
    if (name == CXmlParser::QZL_TAG_GROUP)
        return Tag::Group;
    if (name == CXmlParser::QZL_TAG_VALUE)
        return Tag::Value;
    return name == CXmlParser::QZL ? Tag::Qzl : Tag::Other;
}

// Collapses repeated names before the shared rule sees them, as that rule expects each name once.
// A repeat keeps its first position and takes the last value: a="1" b="2" a="3" becomes a=3, b=2.
FeatureAttributes featureEntry(const AttributeList &attributes)
{
    QList<FeatureElement> pairs;
    pairs.reserve(attributes.size());
    for (int i = 0; i < attributes.size(); ++i) {
        const QString name = attributes.name(i);
        const auto sameName = [&name](const FeatureElement &pair) { return pair.first == name; };
        const auto known = std::find_if(pairs.begin(), pairs.end(), sameName);
        if (known != pairs.end())
            known->second = attributes.value(i);
        else
            pairs.append({name, attributes.value(i)});
    }
    return XmlParserRules::featureEntry(pairs);
}

// Walks the elements in document order the way the document reading walks the finished
// tree, keeping only the identification.
class IdentificationReading
{
public:
    IdentificationReading(const QString &fileName, const XmlParserRules::Settings &settings)
        : m_fileName(fileName)
        , m_settings(settings)
    {
        // Room for sixteen nested elements avoids regrowing the stack in ordinary files; deeper
        // nesting merely allocates more.
        m_open.reserve(16);
    }

    bool isOpen() const { return !m_open.isEmpty(); }

    // The identification after a successful parse, as the document reading gives it.
    CDeviceDescription result() const
    {
        // A root other than the expected one, or a refused table version, discards everything that
        // was gathered.
        if (!m_root || m_refused)
            return CDeviceDescription();
        CDeviceDescription description = m_description;
        description.fileName = m_fileName;
        return description;
    }

    // Every element pushes exactly one kind, ignored ones included, so that each close pops the
    // entry of its own element. The parent's kind alone decides what the new element means.
    void open(Tag tag, const AttributeList &attributes)
    {
        const Kind kind = m_open.isEmpty() ? openRoot(tag) : openChild(m_open.last(), tag, attributes);
        m_open.append(kind);
    }

    // False when no element is open.
    bool close()
    {
        if (m_open.isEmpty())
            return false;
        close(m_open.takeLast());
        return true;
    }

private:
    Kind openRoot(Tag tag)
    {
        m_root = tag == Tag::Qzl;
        return m_root ? Kind::Root : Kind::Ignored;
    }

    Kind openChild(Kind parent, Tag tag, const AttributeList &attributes)
    {
        // After a refusal nothing more is collected, yet elements are still pushed and popped so
        // that the parser's end-of-document check still balances.
        if (m_refused)
            return Kind::Ignored;
        const bool group = tag == Tag::Group;
        const bool value = tag == Tag::Value;
        switch (parent) {
        case Kind::Root:
            return group ? openSection(attributes) : Kind::Ignored;
        // Each value element of the section is read in turn; a later one overrides only the fields
        // whose attributes it carries.
        case Kind::Project:
            if (value)
                readProjectValue(attributes);
            return Kind::Ignored;
        case Kind::Features:
            if (!group)
                return Kind::Ignored;
            // The scratch fields hold one feature at a time. That is enough because a group inside
            // a feature becomes a subgroup, never another feature.
            m_featureName = attributes[CXmlParser::QZL_ATTRIBUTE_NAME];
            m_featureGroups.clear();
            m_directEntries.clear();
            return Kind::Feature;
        case Kind::Feature:
            if (value) {
                m_directEntries.append(featureEntry(attributes));
            } else if (group) {
                // Only a missing name attribute selects the default key; a name that is present
                // but empty is kept as the key.
                if (!attributes.find(CXmlParser::QZL_ATTRIBUTE_NAME, &m_subgroupName))
                    m_subgroupName = CFunctionalFeature::Feature_Entry_Key;
                m_subgroupEntries.clear();
                return Kind::FeatureSubgroup;
            }
            return Kind::Ignored;
        case Kind::FeatureSubgroup:
            if (value)
                m_subgroupEntries.append(featureEntry(attributes));
            return Kind::Ignored;
        case Kind::Object:
            if (value) {
                QString name;
                // A value without the object name leaves the flags as they are, and among several
                // names the last decides. The flags must be set before the Version value arrives,
                // because readVersion consults them at that moment.
                if (attributes.find(CXmlParser::QZL_OBJECT_NAME, &name)) {
                    m_parameterObject = name == CGlobals::ModelName_Parameter;
                    m_processDataObject = name.contains(CGlobals::ModelName_Pab);
                }
            } else if (group && attributes[CXmlParser::QZL_ATTRIBUTE_NAME] == CXmlParser::QZL_LINE) {
                return Kind::Line;
            }
            return Kind::Ignored;
        case Kind::Line:
            // Any group below the line group counts, whatever its name.
            return group ? Kind::Class : Kind::Ignored;
        case Kind::Class:
            if (value && attributes[CXmlParser::QZL_ATTRIBUTE_NAME] == VersionFeatureName)
                readVersion(attributes);
            return Kind::Ignored;
        case Kind::Ignored:
            break;
        }
        return Kind::Ignored;
    }

    Kind openSection(const AttributeList &attributes)
    {
        const QString name = attributes[CXmlParser::QZL_ATTRIBUTE_NAME];
        if (name == CXmlParser::QZL_PROJECT)
            return Kind::Project;
        if (name == CXmlParser::QZL_PROJECT_FEATURES) {
            // A second features section starts from nothing and replaces the first when it closes;
            // the two are not merged.
            m_features.clear();
            return Kind::Features;
        }
        if (name == CXmlParser::QZL_OBJECT) {
            // Without this reset an object that carries no name would inherit the flags of the
            // object before it, and its version would be stored under the wrong field.
            m_parameterObject = false;
            m_processDataObject = false;
            return Kind::Object;
        }
        return Kind::Ignored;
    }

    void readProjectValue(const AttributeList &attributes)
    {
        attributes.find(CXmlParser::QZL_PROJECT_NAME, &m_description.name);
        attributes.find(CXmlParser::QZL_PROJECT_ORDER_NUMBER, &m_description.orderNumber);
        attributes.find(CXmlParser::QZL_PROJECT_SW_VERSION, &m_description.swVersion);
        QString table;
        // A missing table version is not checked at all, while text that is no number is checked
        // as 0, which is what toInt returns for it.
        if (attributes.find(CXmlParser::QZL_PROJECT_TABLE_VERSION, &table)
            && !XmlParserRules::tableVersionAccepted(table.toInt(), m_settings.tableReference))
            m_refused = true;
    }

    void readVersion(const AttributeList &attributes)
    {
        // A default of 123 with a divider of 100 gives "1.23".
        const QString version = XmlParserRules::versionText(attributes[CXmlParser::QZL_ATTRIBUTE_DEFAULT],
                                                            attributes[CXmlParser::QZL_ATTRIBUTE_DIVIDER]);
        // The flags are tested independently, and a later matching Version value overwrites an
        // earlier one.
        if (m_parameterObject)
            m_description.paraVersion = version;
        if (m_processDataObject)
            m_description.pabVersion = version;
    }

    void close(Kind kind)
    {
        if (m_refused)
            return;
        switch (kind) {
        case Kind::Project:
            // The fallback fills only versions still empty when the project section closes.
            // Objects read earlier keep their versions, and objects read later overwrite the
            // "0.00". Without an order number both may stay empty.
            if (!m_description.orderNumber.isEmpty()) {
                const QString none = QStringLiteral("0.00");
                if (m_description.paraVersion.isEmpty())
                    m_description.paraVersion = none;
                if (m_description.pabVersion.isEmpty())
                    m_description.pabVersion = none;
            }
            break;
        case Kind::Features:
            m_description.features = m_features;
            break;
        case Kind::Feature:
            // Direct entries are stored at the end of the feature because they may be scattered
            // between its subgroups. An empty list adds no key.
            if (!m_directEntries.isEmpty())
                m_featureGroups.insert(CFunctionalFeature::Feature_Base_Key, m_directEntries);
            // The insert replaces an earlier feature of the same name.
            m_features.insert(m_featureName, m_featureGroups);
            break;
        case Kind::FeatureSubgroup:
            // A subgroup without value elements leaves no trace in the feature.
            if (!m_subgroupEntries.isEmpty())
                m_featureGroups.insert(m_subgroupName, m_subgroupEntries);
            break;
        default:
            break;
        }
    }

    const QString m_fileName;
    const XmlParserRules::Settings m_settings;
    // The kinds of the elements now open, outermost first; empty before the root opens and after
    // it closes.
    QVector<Kind> m_open;
    bool m_root = false;
    // Once set it is never cleared, so one reading serves one file only.
    bool m_refused = false;
    CDeviceDescription m_description;
    QHash<QString, FeatureGroups> m_features;
    QString m_featureName;
    FeatureGroups m_featureGroups;
    QList<FeatureAttributes> m_directEntries;
    QString m_subgroupName;
    QList<FeatureAttributes> m_subgroupEntries;
    bool m_parameterObject = false;
    bool m_processDataObject = false;
};

// Qt's parser feeds the reading. Its answers to the parser are those of Qt's DOM builder, so
// both readings fail on the same input at the same line.
class IdentificationHandler : public QXmlDefaultHandler
{
public:
    IdentificationHandler(const QString &fileName, const XmlParserRules::Settings &settings)
        : m_reading(fileName, settings)
    {
    }

    // Stays 0 until the parser reports an error.
    int errorLine() const { return m_errorLine; }
    CDeviceDescription result() const { return m_reading.result(); }

    bool startElement(const QString &, const QString &, const QString &qName, const QXmlAttributes &attributes) override
    {
        // The DOM builder refuses an element it cannot name.
        if (qName.isEmpty())
            return false;
        m_reading.open(tagOf(qName), SaxAttributes(attributes));
        return true;
    }

    bool endElement(const QString &, const QString &, const QString &) override { return m_reading.close(); }

    // The DOM builder takes no text outside the root element.
    bool characters(const QString &) override { return m_reading.isOpen(); }

    bool processingInstruction(const QString &target, const QString &) override { return !target.isEmpty(); }

    // Fails the document if an element is still open at its end.
    bool endDocument() override { return !m_reading.isOpen(); }

    // A callback that returns false also ends up here, since the parser reports it as an error, so
    // the line is recorded for those refusals as well.
    bool fatalError(const QXmlParseException &exception) override
    {
        m_errorLine = exception.lineNumber();
        return false;
    }

private:
    IdentificationReading m_reading;
    int m_errorLine = 0;
};

// The quick reader feeds the reading; it reports only well-formed elements.
class QuickIdentification final : public XmlQuickReader::Visitor
{
public:
    QuickIdentification(const QString &fileName, const XmlParserRules::Settings &settings)
        : m_reading(fileName, settings)
    {
    }

    CDeviceDescription result() const { return m_reading.result(); }

    void startElement(const XmlQuickReader::Span &name, const XmlQuickReader::Attributes &attributes) override
    {
        m_reading.open(tagOf(name.latin1()), QuickAttributes(attributes));
    }

    // The result of close can be ignored, as this reader reports an end only for an element it has
    // started.
    void endElement() override { m_reading.close(); }

private:
    IdentificationReading m_reading;
};

// Parses as Qt's DOM does for QDomDocument::setContent of a byte array: the same input source,
// the same reader settings and every handler role taken by one handler.
bool parse(const QByteArray &xml, IdentificationHandler *handler)
{
    QBuffer buffer;
    buffer.setData(xml);
    QXmlInputSource source(&buffer);
    QXmlSimpleReader reader;
    // With namespace processing off the parser supplies the qualified name, which is why
    // startElement looks at qName alone.
    reader.setFeature(NamespacesFeature, false);
    reader.setFeature(NamespacePrefixesFeature, true);
    reader.setFeature(WhiteSpaceFeature, false);
    reader.setContentHandler(handler);
    reader.setErrorHandler(handler);
    reader.setLexicalHandler(handler);
    reader.setDeclHandler(handler);
    reader.setDTDHandler(handler);
    return reader.parse(&source);
}

} // namespace

namespace XmlParserRules {

CDeviceDescription streamIdentification(const QByteArray &data, const QString &fileName, const Settings &settings,
                                        StreamReader reader, bool *quick)
{
    // True for both QuickFirst and Quick; the two differ only in what happens once the quick
    // reader gives up.
    const bool quickFirst = reader != StreamReader::Parser;
    bool unsure = false;
    // Called by the acceptance rules when they need to know where the XML breaks. It only tests
    // the bytes: the handler made here is dropped, and the accepted XML is read again below with a
    // fresh one.
    const LineParser errorLine = [&](const QByteArray &bytes, int *line) {
        if (quickFirst) {
            if (XmlQuickReader::read(bytes, nullptr))
                return true;
            // Remembered outside the lambda, because the acceptance rules see only false and could
            // not tell an unsure reader from broken XML.
            unsure = true;
            if (reader == StreamReader::Quick)
                return false;
        }
        IdentificationHandler handler(fileName, settings);
        const bool parsed = parse(bytes, &handler);
        *line = handler.errorLine();
        return parsed;
    };
    // The accepted XML is read in place, not copied.
    const int accepted = acceptedXmlLength(data, TrailerLength, settings.checkCrc, errorLine);
    // This array borrows the caller's bytes, so it must not outlive data, and it is not
    // null-terminated where the accepted length ends: the trailer may follow directly.
    const QByteArray xml = QByteArray::fromRawData(data.constData(), accepted);
    if (quick)
        *quick = quickFirst && !unsure;
    // With the quick reader alone, a length found after it gave up means nothing, so the result is
    // empty even if some XML was accepted.
    if (xml.isEmpty() || (unsure && reader == StreamReader::Quick))
        return CDeviceDescription();
    if (quickFirst) {
        // If the reader gives up halfway, this partly filled reading is thrown away and Qt's
        // parser starts again from the first byte with a reading of its own.
        QuickIdentification reading(fileName, settings);
        if (XmlQuickReader::read(xml, &reading))
            return identifiedOrEmpty(reading.result());
        if (quick)
            *quick = false;
        if (reader == StreamReader::Quick)
            return CDeviceDescription();
    }
    IdentificationHandler handler(fileName, settings);
    // A failed parse yields nothing, even when the name and order number had already been read
    // before the error.
    if (!parse(xml, &handler))
        return CDeviceDescription();
    return identifiedOrEmpty(handler.result());
}

} // namespace XmlParserRules

CDeviceDescription CXmlParser::deviceIdFromStream(const QByteArray &data, const QString &fileName)
{
    return XmlParserRules::streamIdentification(data, fileName, XmlParserRules::currentSettings());
}

CDeviceDescription CXmlParser::deviceIdFromParserStream(const QByteArray &data, const QString &fileName)
{
    return XmlParserRules::streamIdentification(data, fileName, XmlParserRules::currentSettings(),
                                                XmlParserRules::StreamReader::Parser);
}

// The description is overwritten in every case, with an empty one when the result is false. True
// does not mean that a device was identified: a file refused by its trailer also gives true with
// an empty description.
bool CXmlParser::quickDeviceId(const QByteArray &data, const QString &fileName, CDeviceDescription *description)
{
    bool quick = false;
    *description = XmlParserRules::streamIdentification(data, fileName, XmlParserRules::currentSettings(),
                                                        XmlParserRules::StreamReader::Quick, &quick);
    return quick;
}

QT_WARNING_POP
