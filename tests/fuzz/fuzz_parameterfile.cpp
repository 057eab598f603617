// Parameter-file bytes through the file reader, then whatever loads through the writer and
// the reader again: nothing may crash or leak, and a saved list must load back to the same
// names, ids and types.
#include "cparameterfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir *folder = nullptr;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QList<CDataPoint> typedValues(const QList<CDataPoint> &points)
{
    QList<CDataPoint> values;
    for (const CDataPoint &point : points) {
        if (point.type != CItem::TYPE_ELEMENT && point.type != CItem::TYPE_NONE)
            values << point;
    }
    return values;
}

// Date and time texts lose a zone or milliseconds they may carry; everything else must stay
// as the file means it.
bool sameEntry(const CDataPoint &a, const CDataPoint &b)
{
    if (a.parameter != b.parameter || a.id != b.id || a.type != b.type)
        return false;
    switch (a.type) {
    case CItem::TYPE_DATETIME:
        return true;
    case CItem::TYPE_TEXT16_T:
    case CItem::TYPE_TEXT8_T:
        return a.value.toString() == b.value.toString();
    default: {
        // A "nan" in the file comes back as "nan": the same value, though no number equals it.
        const double x = a.value.toDouble();
        const double y = b.value.toDouble();
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static int argc = 1;
    static char name[] = "fuzz_parameterfile";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static QTemporaryDir dir;
    folder = &dir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = folder->filePath(QStringLiteral("input.prx"));
    if (!writeFile(input, QByteArray(reinterpret_cast<const char *>(data), int(size))))
        return 0;

    QMap<QString, QString> header;
    QList<CDataPoint> points;
    if (!CParameterFile::loadFile(input, &header, &points))
        return 0;

    const QString output = folder->filePath(QStringLiteral("output.prx"));
    // Texts that XML cannot carry are written coded; names with such characters, which the
    // lenient reader lets through, make the save fail as a whole, never give a damaged copy.
    if (!CParameterFile::saveFile(output, header, points)) {
        if (!CParameterFile::createContent(header, points).isEmpty())
            abort();
        return 0;
    }
    QMap<QString, QString> headerAgain;
    QList<CDataPoint> pointsAgain;
    if (!CParameterFile::loadFile(output, &headerAgain, &pointsAgain))
        abort();
    if (headerAgain != header)
        abort();
    // Groups come back only where they stood for classes or elements, and values without a
    // known type are not written, so the values with a type are compared.
    const QList<CDataPoint> values = typedValues(points);
    const QList<CDataPoint> valuesAgain = typedValues(pointsAgain);
    if (values.size() != valuesAgain.size())
        abort();
    for (int i = 0; i < values.size(); ++i) {
        if (!sameEntry(values[i], valuesAgain[i]))
            abort();
    }
    return 0;
}
