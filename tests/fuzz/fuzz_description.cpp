// Device-description bytes through every reading of the reader: the acceptance rules (with
// trailer checks off, the path that parses and counts lines), then the identification, the
// features, the content and the translations of whatever parses. Nothing may crash or leak.
#include "cfunctionalfeature.h"
#include "cxmlparser.h"

#include <QCoreApplication>
#include <QDomDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The reader takes "--no-xml-check" from the arguments of the hosting application.
    static int argc = 2;
    static char name[] = "fuzz_description";
    static char option[] = "--no-xml-check";
    static char *argv[] = {name, option, nullptr};
    static QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("1.12.1"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const QByteArray xml = CXmlParser::parseXmlData(bytes, 2);
    QDomDocument document;
    if (!document.setContent(xml.isEmpty() ? bytes : xml))
        return 0;

    const CDeviceDescription description = CXmlParser::parseFileDeviceId(&document, QStringLiteral("fuzz.xml"));
    for (auto it = description.features.cbegin(); it != description.features.cend(); ++it) {
        CFunctionalFeature feature;
        feature.setName(it.key());
        feature.setup(it.value());
        for (const QString &group : it.value().keys()) {
            for (const QString &key : {CFunctionalFeature::Feature_Attribute_Count, CFunctionalFeature::Feature_Attribute_List,
                                       CFunctionalFeature::Feature_Attribute_Enabled,
                                       CFunctionalFeature::Feature_Attribute_Format})
                feature.value(key, group);
        }
    }

    const QMap<QString, CElementMap *> content = CXmlParser::parseFileContent(&document, QString());
    int values = 0;
    for (const CElementMap *map : content) {
        for (const CElementClass &elementClass : map->classes) {
            for (const CElement &element : elementClass.elements)
                values += element.values.size();
        }
        values += map->listTypes.size() + map->bitfieldTypes.size() + map->features.size();
    }
    qDeleteAll(content);

    // Walking every list lets the sanitizer look at every element that was built.
    Q_UNUSED(values)

    CXmlParser::parseFileTranslations(&document, QString());
    return 0;
}
