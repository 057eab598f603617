// Record-file bytes through the reader of the diagram page: nothing may crash or leak; a
// refused file gives a message and no table, a loaded one a time column of valid stamps.
#include "citem.h"
#include "crecordfilereader.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

RecordFileSource *source = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static int argc = 1;
    static char name[] = "fuzz_recordfile";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static RecordFileSource connected;
    connected.deviceName = QStringLiteral("DT4620");
    connected.processDataVersion = QStringLiteral("1.02");
    connected.languageFiles = {{QStringLiteral("deutsch"), QStringLiteral(FUZZ_LANGUAGE_DE)},
                               {QStringLiteral("english"), QStringLiteral(FUZZ_LANGUAGE_EN)}};
    source = &connected;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const RecordFileResult result = RecordFileReader::readRecordBytes(bytes, QStringLiteral("input.csv"), *source);
    if (!result.isValid()) {
        if (!result.record.isEmpty())
            abort();
        return 0;
    }
    const auto time = result.record.constFind(QLatin1String(CItemTexts::AxisXDataName));
    if (time == result.record.cend() || result.language.isEmpty())
        abort();
    for (const QVariant &stamp : *time) {
        if (!stamp.toDateTime().isValid())
            abort();
    }
    return 0;
}
