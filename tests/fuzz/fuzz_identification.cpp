// The same bytes through the document reading and the streaming readings of a description's
// identification (the quick reader first, Qt's parser alone, the quick reader alone where it
// takes the bytes); any difference in any field aborts. With trailer checks off (the path that
// parses and counts lines), as they stand and once more followed by their matching trailer.
#include "crc16.h"
#include "cxmlparser.h"
#include "descriptiondump.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The reader takes "--no-xml-check" from the arguments of the hosting application.
    static int argc = 2;
    static char name[] = "fuzz_identification";
    static char option[] = "--no-xml-check";
    static char *argv[] = {name, option, nullptr};
    static QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("1.12.1"));
    return 0;
}

namespace {

void report(const char *reading, const CDeviceDescription &dom, const CDeviceDescription &other)
{
    fprintf(stderr, "document: %s\n%s: %s\n", qPrintable(describeDescription(dom)), reading,
            qPrintable(describeDescription(other)));
    abort();
}

void compare(const QByteArray &data)
{
    const QString fileName = QStringLiteral("fuzz.xml");
    const CDeviceDescription dom = CXmlParser::deviceIdFromDocument(data, fileName);
    const CDeviceDescription stream = CXmlParser::deviceIdFromStream(data, fileName);
    if (!sameDescription(dom, stream))
        report("stream", dom, stream);
    const CDeviceDescription parser = CXmlParser::deviceIdFromParserStream(data, fileName);
    if (!sameDescription(dom, parser))
        report("parser", dom, parser);
    CDeviceDescription quick;
    if (CXmlParser::quickDeviceId(data, fileName, &quick) && !sameDescription(dom, quick))
        report("quick", dom, quick);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    compare(bytes);
    const quint16 crc = CRC16::calc_crc(bytes);
    compare(bytes + char(crc >> 8) + char(crc & 0xFF));
    return 0;
}
