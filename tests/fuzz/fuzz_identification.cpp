// The same bytes through the document reading and the streaming reading of a description's
// identification; any difference in any field aborts. With trailer checks off (the path that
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

void compare(const QByteArray &data)
{
    const QString fileName = QStringLiteral("fuzz.xml");
    const CDeviceDescription dom = CXmlParser::deviceIdFromDocument(data, fileName);
    const CDeviceDescription stream = CXmlParser::deviceIdFromStream(data, fileName);
    if (sameDescription(dom, stream))
        return;
    fprintf(stderr, "document: %s\nstream:   %s\n", qPrintable(describeDescription(dom)),
            qPrintable(describeDescription(stream)));
    abort();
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
