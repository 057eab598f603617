#pragma once

// Rules that the document reading and the streaming reading of description files share.

#include "cdevicedescription.h"
#include "cfunctionalfeature.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace XmlParserRules {

// The CRC trailer that follows the XML of a description file.
constexpr int TrailerLength = 2;

// What the host application decides once for every file it reads.
struct Settings
{
    bool checkCrc = true;
    int tableReference = 0;
};

Settings currentSettings();

// Parses the bytes; false with the XML error line (counted from 1) when they do not parse.
using LineParser = std::function<bool(const QByteArray &data, int *errorLine)>;

// The XML of a file's bytes under the acceptance rules, or empty when the file is refused;
// parse tells where the XML breaks when trailers are not checked.
QByteArray acceptedXml(const QByteArray &data, int trailerLength, bool checkCrc, const LineParser &parse);
// The same as the length of the accepted XML at the start of the bytes, 0 when refused.
int acceptedXmlLength(const QByteArray &data, int trailerLength, bool checkCrc, const LineParser &parse);

bool tableVersionAccepted(int version, int reference);

// Default / Divider with two decimals.
QString versionText(const QString &defaultText, const QString &dividerText);

// One feature entry of the element's attributes (name and value, each name once).
FeatureAttributes featureEntry(QList<FeatureElement> attributes);

// The description when it names a device and an order number, else an empty one.
CDeviceDescription identifiedOrEmpty(const CDeviceDescription &description);

// Which parser reads the XML: the quick reader and Qt's parser where it is unsure, either
// one alone (the quick reader alone reads nothing where it is unsure).
enum class StreamReader { QuickFirst, Quick, Parser };

// The streaming identification of a file's bytes under the given settings; quick tells
// whether the quick reader took the bytes (a file refused by its trailer counts as taken).
CDeviceDescription streamIdentification(const QByteArray &data, const QString &fileName, const Settings &settings,
                                        StreamReader reader = StreamReader::QuickFirst, bool *quick = nullptr);

} // namespace XmlParserRules
