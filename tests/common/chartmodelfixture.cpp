/*
 * Builds chart models of an invented device, together with matching replies and records to feed
 * them. processData() describes the registers, create() turns that description into a model, and
 * reply() lays out bytes in the same register order. These three must be called with the same
 * values and bits, or replies no longer fit the model. All data is computed from row and index, so
 * runs are repeatable.
 */
#include "chartmodelfixture.h"

#include "citem.h"

#include <QtEndian>

namespace ChartModelFixture {

QList<CElementClass> processData(int values, int bits)
{
    CElementClass block;
    block.name = "Process";
    block.text = "Process";
    block.features = {{"Address_RD", "0"}};
    CElement element;
    element.name = "Values";
    element.text = "Values";
    for (int i = 0; i < values; ++i) {
        element.values.append({{"Parameter", QStringLiteral("V%1").arg(i)},
                               {"Datatype", "int16_t"},
                               {"DataId", QString::number(i)},
                               {"Divider", "10"},
                               {"Text", QStringLiteral("Value %1").arg(i)}});
    }
    // The status word takes the register right after the values, so with 8 values its DataId is 8.
    // It has no divider.
    if (bits > 0) {
        element.values.append({{"Parameter", "Status"},
                               {"Datatype", "bit16_t"},
                               {"DataId", QString::number(values)},
                               {"Text", "Status"}});
    }
    block.elements = {element};
    return {block};
}

CChartModel *create(const QString &name, int values, int bits)
{
    // The model has no parent, so the caller owns it and must delete it.
    auto *model = new CChartModel(name, nullptr);
    if (bits > 0) {
        CElement status;
        status.name = "Status";
        for (int i = 0; i < bits; ++i)
            status.values.append({{"Parameter", QStringLiteral("B%1").arg(i)},
                                  {"Default", "1"},
                                  {"Text", QStringLiteral("Bit %1").arg(i)}});
        model->setupBitfieldEntries({status});
    }
    // setupModel() returns true, or non-zero, on failure. The half-built model is deleted here, as
    // the caller gets only a null pointer.
    if (model->setupModel(processData(values, bits))) {
        delete model;
        return nullptr;
    }
    return model;
}

QByteArray reply(int row, int values, int bits)
{
    const int registers = values + (bits > 0 ? 1 : 0);
    // Two leading bytes, which stay zero, then two per register: 3 values with bits give 4
    // registers and 10 bytes.
    QByteArray bytes(2 + 2 * registers, '\0');
    for (int i = 0; i < values; ++i)
        qToBigEndian<quint16>(quint16((row * 7 + i * 13) % 2000), bytes.data() + 2 + 2 * i);
    // The status changes every third row. With bits = 2 the mask is 3, so row 7 gives 7 / 3 = 2,
    // which is bit 1 set and bit 0 clear. The word is 16 bits wide, which limits bits to 16.
    if (bits > 0)
        qToBigEndian<quint16>(quint16((row / 3) & ((1 << bits) - 1)), bytes.data() + 2 + 2 * values);
    return bytes;
}

QHash<QString, QVector<QVariant>> record(const CChartModel &model, const QDateTime &start, int rows,
                                         const std::function<double(const QString &, int)> &sample)
{
    const QString time = QString::fromLatin1(CItemTexts::AxisXDataName);
    QHash<QString, QVector<QVariant>> result;
    QVector<QVariant> &times = result[time];
    for (int row = 0; row < rows; ++row)
        times.append(start.addSecs(row));
    for (const QString &name : model.objectNames()) {
        const CItem *item = model.findChild<CItem *>(name, Qt::FindChildrenRecursively);
        // Names that do not belong to a CItem get no series.
        if (!item)
            continue;
        // The result is keyed by the item's extended caption, whereas sample() is asked with the
        // object name.
        QVector<QVariant> &samples = result[item->extendedCaption()];
        samples.reserve(rows);
        for (int row = 0; row < rows; ++row)
            samples.append(sample(name, row));
    }
    return result;
}

} // namespace ChartModelFixture
