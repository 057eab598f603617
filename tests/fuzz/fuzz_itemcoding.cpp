// Device bytes into item values for every data type: the first byte picks the type, the
// rest is the reply share. Decoding, storing, encoding and formatting must never fail.
#include "citem.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const auto type = CItem::ENUM_DATA_TYPES(data[0] % 28);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));

    CItem::valueFromByteArray(bytes, type);

    CItem item(nullptr);
    item.setObjectName(QStringLiteral("Fuzz"));
    item.setType(type);
    item.setTextList(QStringLiteral("a,b,c"));
    if (size > 2)
        item.setDecimalFactor(double(data[1]) / 7.0);
    BitfieldDescription fields;
    fields.insert(data[0] & 0x1F, CBitDescription{QStringLiteral("A"), int(data[0] >> 3), true, QString(), QString()});
    fields.insert(3, CBitDescription{QStringLiteral("B"), 40, true, QString(), QString()});
    item.setBitfieldEntries(fields);

    item.setData(bytes);
    item.data();
    item.toValueString();
    item.valueFormatedToString(item.value(), true);
    CItem::rawValue(item.value(), type, item.decimalFactor());
    CItem::bitValue(item.value(), CItem::TYPE_BIT, data[0] & 0x3F, int(size));
    CItem::precisionFromDivider(QString::fromLatin1(bytes));
    return 0;
}
