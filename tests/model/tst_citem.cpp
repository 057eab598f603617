/*
 * Tests CItem, a QObject tree node that holds a typed value together with its caption, unit,
 * limits, visibility and display format. Values enter through setValue, setData or setup, and the
 * tests check both what is stored and which signals are emitted in which order. Parents and
 * children influence each other: bit sets split their value among child items and recompose it,
 * visibility travels upwards, and read-only state, language and translations travel downwards.
 * SignalLog turns the emissions into texts so that whole sequences can be compared.
 */
#include "citem.h"

#include <QDateTime>
#include <QtTest>

namespace {

// Records the signals of one item in emission order as "name:value" texts.
class SignalLog : public QObject
{
public:
    // The log is the context object of the connections, so they end when it is destroyed. Signals
    // emitted before its construction are not recorded, which lets a test set up the item first.
    explicit SignalLog(CItem *item, const QString &prefix = QString())
        : m_prefix(prefix)
    {
        connect(item, &CItem::newValue, this, [this](const QVariant &v) { add("newValue", v); });
        connect(item, &CItem::valueChanged, this, [this](const QVariant &v) { add("valueChanged", v); });
        connect(item, &CItem::childChanged, this, [this](const QVariant &v) { add("childChanged", v); });
        connect(item, &CItem::visibleChanged, this, [this](bool v) { add("visibleChanged", v); });
        connect(item, &CItem::readOnlyChanged, this, [this](bool v) { add("readOnlyChanged", v); });
        connect(item, &CItem::unitChanged, this, [this](const QString &v) { add("unitChanged", v); });
        connect(item, &CItem::decimalFactorChanged, this, [this](double v) { add("decimalFactorChanged", v); });
        connect(item, &CItem::precisionChanged, this, [this](double v) { add("precisionChanged", v); });
    }

    // Optional list shared by several logs; it shows how the signals of different items
    // interleave, which the separate own lists cannot. The list must outlive the emissions.
    QStringList *sink = nullptr;
    QStringList own;

private:
    // The value is stored as QVariant text, so true is logged as "true" and the double 10.0 as
    // "10".
    void add(const char *name, const QVariant &v)
    {
        const QString text = m_prefix + QLatin1String(name) + QLatin1Char(':') + v.toString();
        own.append(text);
        if (sink)
            sink->append(text);
    }
    QString m_prefix;
};

// Builds a 16-bit item with two four-bit fields, keyed by their lowest bit: Low covers bits 0 to 3
// and High bits 4 to 7. The parent owns the item and deletes it.
CItem *makeBitSet(QObject *parent)
{
    auto *item = new CItem(parent);
    item->setObjectName("Status_Flags");
    item->setType(CItem::TYPE_BIT16_T);
    BitfieldDescription fields;
    fields.insert(0, CBitDescription{"Low", 4, true, "Low nibble", "a,b"});
    fields.insert(4, CBitDescription{"High", 4, true, "High nibble", QString()});
    item->setBitfieldEntries(fields);
    return item;
}

// The index must be within the child list. The cast gives a null pointer if the child is not a
// CItem.
CItem *child(CItem *parent, int n)
{
    return dynamic_cast<CItem *>(parent->children().at(n));
}

} // namespace

class TestCItem : public QObject
{
    Q_OBJECT

private slots:
    void initialState()
    {
        CItem item(nullptr);
        QCOMPARE(item.value(), QVariant(0));
        // The type is checked as well because QVariant comparison alone could accept a zero of
        // another numeric type.
        QCOMPARE(item.value().userType(), int(QMetaType::Int));
        QCOMPARE(item.defaultValue(), QVariant(0));
        QCOMPARE(item.id(), -1);
        QCOMPARE(item.decimalFactor(), 1.0);
        QVERIFY(item.isVisible());
        QVERIFY(!item.isReadOnly());
        QVERIFY(!item.isChartVisible());
        QVERIFY(!item.color().isValid());
        QCOMPARE(item.type(), CItem::TYPE_NONE);
        QCOMPARE(item.toValueString(), QStringLiteral("?"));
    }

    // A class item ignores the value, an element emits valueChanged without newValue, and the
    // number types emit newValue on each call but valueChanged only when the value differs from
    // the initial 0.
    void setValueSignals_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("signalLog");
        QTest::newRow("class: nothing") << int(CItem::TYPE_CLASS) << QVariant(0) << QStringList();
        QTest::newRow("element stores silently on change")
            << int(CItem::TYPE_ELEMENT) << QVariant(5) << QStringList{"valueChanged:5"};
        QTest::newRow("same value: newValue only")
            << int(CItem::TYPE_UINT16_T) << QVariant(0) << QStringList{"newValue:0"};
        // 0.0f equals the stored integer 0 as a number, so it does not count as a change.
        QTest::newRow("same number of another type")
            << int(CItem::TYPE_UINT16_T) << QVariant(0.0f) << QStringList{"newValue:0"};
        QTest::newRow("changed") << int(CItem::TYPE_INT16_T) << QVariant(7)
                                 << QStringList{"newValue:7", "valueChanged:7"};
    }
    void setValueSignals()
    {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QStringList, signalLog);
        CItem item(nullptr);
        item.setType(CItem::ENUM_DATA_TYPES(type));
        SignalLog log(&item);
        item.setValue(value);
        QCOMPARE(log.own, signalLog);
    }

    // For list items newValue carries the index and valueChanged the text belonging to it.
    void listItem_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("signalLog");
        QTest::addColumn<QVariant>("stored");
        // Three texts allow the indexes 0 to 2. An index outside them is still announced by
        // newValue, but the stored selection stays.
        QTest::newRow("index past the end") << QVariant(3) << QStringList{"newValue:3"} << QVariant(0);
        QTest::newRow("negative") << QVariant(-1) << QStringList{"newValue:-1"} << QVariant(0);
        QTest::newRow("selects b") << QVariant(1) << QStringList{"newValue:1", "valueChanged:b"} << QVariant(1);
        QTest::newRow("same index") << QVariant(0) << QStringList{"newValue:0"} << QVariant(0);
    }
    void listItem()
    {
        QFETCH(QVariant, value);
        QFETCH(QStringList, signalLog);
        QFETCH(QVariant, stored);
        CItem item(nullptr);
        item.setType(CItem::TYPE_LIST16_T);
        item.setTextList("a,b,c");
        SignalLog log(&item);
        item.setValue(value);
        QCOMPARE(log.own, signalLog);
        QCOMPARE(item.value(), stored);
        QCOMPARE(item.toValueString(), item.texte().value(stored.toInt()));
    }

    // The default arrives before the texts exist, so index 2 cannot be selected yet; it is
    // remembered and applied once setTextList supplies an entry for it.
    void listDefaultSelectedByTextList()
    {
        CItem item(nullptr);
        QVERIFY(!item.setup({{"Datatype", "list16_t"}, {"Default", "2"}}));
        QCOMPARE(item.value().toInt(), 0);
        SignalLog log(&item);
        item.setTextList("a,b,c");
        QCOMPARE(item.value().toInt(), 2);
        QCOMPARE(log.own, (QStringList{"newValue:2", "valueChanged:c"}));
    }

    // A device may hold a list index without a text: it is kept and shown as the device's
    // number and goes back to the device unchanged; editors and files choose entries only.
    void deviceListIndexOutsideTheList_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("entryC");
        QTest::newRow("list16") << "list16_t" << QByteArray::fromHex("ffff") << QByteArray::fromHex("0002");
        // Index 2 as "00020000" shows the 32-bit layout: the low 16-bit word comes first, with the
        // high byte first inside the word. The all-ones value reads the same in any order, so only
        // this column tests the order.
        QTest::newRow("list32") << "list32_t" << QByteArray::fromHex("ffffffff") << QByteArray::fromHex("00020000");
    }
    void deviceListIndexOutsideTheList()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, entryC);
        CItem item(nullptr);
        item.setup({{"Datatype", type}, {"Default", "1"}});
        item.setTextList("a,b,c");
        const QString number = QString::number(type == "list16_t" ? 65535u : 4294967295u);
        SignalLog log(&item);
        // Unlike setValue, setData accepts an index without a text, and the text then shows the
        // raw number in brackets.
        item.setData(bytes);
        QCOMPARE(log.own, (QStringList{"newValue:" + number, "valueChanged:? (" + number + ")"}));
        QCOMPARE(item.toValueString(), "? (" + number + ")");
        QCOMPARE(item.data(), bytes);
        // Index 7 has no text either, but this time it comes through setValue and is refused, so
        // the device's bytes stay as they were.
        item.setValue(7);
        QCOMPARE(item.data(), bytes);
        // A valid index from the device replaces the odd one, so the item does not get stuck in
        // that state.
        item.setData(entryC);
        QCOMPARE(item.toValueString(), QStringLiteral("c"));
    }

    void bitSetDistributesToChildren()
    {
        QObject root;
        CItem *bits = makeBitSet(&root);
        QCOMPARE(bits->children().size(), 2);
        CItem *low = child(bits, 0);
        CItem *high = child(bits, 1);
        // A child's object name is the parent's name, an underscore and the field name.
        QCOMPARE(low->objectName(), QStringLiteral("Status_Flags_Low"));
        QCOMPARE(high->objectName(), QStringLiteral("Status_Flags_High"));
        QCOMPARE(low->type(), CItem::TYPE_BIT);
        QCOMPARE(high->bitPosition(), 4);
        QCOMPARE(low->caption(), QStringLiteral("Low nibble"));

        QStringList all;
        SignalLog parentLog(bits, "P.");
        SignalLog lowLog(low, "L.");
        SignalLog highLog(high, "H.");
        // All three logs write into one list, since the test is about the order across items.
        parentLog.sink = lowLog.sink = highLog.sink = &all;

        // 0xA5 is 165. Its low four bits give 5, and shifting right by four gives 0xA, which is
        // 10.
        bits->setValue(0xA5);
        QCOMPARE(low->value().toUInt(), 5u);
        QCOMPARE(high->value().toUInt(), 10u);
        QCOMPARE(bits->value().toUInt(), 0xA5u);
        // The composed value is stored and announced field by field. The parent hears a
        // child's valueChanged before the log does: it connected first.
        const QStringList expected{
            "P.newValue:165",
            "L.newValue:5",
            "P.newValue:5", "L.newValue:5", "H.newValue:0", "P.valueChanged:5", "P.childChanged:5",
            "L.valueChanged:5",
            "H.newValue:10",
            "P.newValue:165", "L.newValue:5", "H.newValue:10", "P.valueChanged:165", "P.childChanged:165",
            "H.valueChanged:10",
        };
        QCOMPARE(all, expected);

        all.clear();
        // Only the low four bits are replaced: 0xA0 stays and 3 is added, giving 0xA3 or 163.
        low->setValue(3);
        QCOMPARE(bits->value().toUInt(), 0xA3u);
        QVERIFY(all.contains("P.childChanged:163"));
        QCOMPARE(bits->toValueString(), QStringLiteral("163"));
    }

    // Masks are worked out in 64 bits: a 32-bit field and a field reaching past bit 31.
    void wideBitFields()
    {
        CItem full(nullptr);
        full.setType(CItem::TYPE_BIT32_T);
        BitfieldDescription all;
        // A mask for 32 bits needs a shift by 32, which is undefined on a 32-bit number.
        all.insert(0, CBitDescription{"All", 32, true, QString(), QString()});
        full.setBitfieldEntries(all);
        full.setValue(0xFFFFFFFEu);
        QCOMPARE(child(&full, 0)->value().toUInt(), 0xFFFFFFFEu);
        child(&full, 0)->setValue(0x80000001u);
        QCOMPARE(full.value().toUInt(), 0x80000001u);

        CItem split(nullptr);
        split.setType(CItem::TYPE_BIT32_T);
        BitfieldDescription fields;
        fields.insert(0, CBitDescription{"Low", 28, true, QString(), QString()});
        // Top starts at bit 28 and is eight bits wide, so it nominally ends at bit 35, while the
        // value has only bits 28 to 31 to offer. 0xF0000001 therefore gives 0xF.
        fields.insert(28, CBitDescription{"Top", 8, true, QString(), QString()});
        split.setBitfieldEntries(fields);
        split.setValue(0xF0000001u);
        QCOMPARE(child(&split, 0)->value().toUInt(), 1u);
        QCOMPARE(child(&split, 1)->value().toUInt(), 0xFu);
        // 3 shifted left by 28 is 0x30000000, and the 1 held by Low is preserved.
        child(&split, 1)->setValue(0x3u);
        QCOMPARE(split.value().toUInt(), 0x30000001u);
    }

    void setupKeys()
    {
        CItem item(nullptr);
        SignalLog log(&item);
        // "False" still makes the item read-only, because only the exact text "false" clears the
        // flag. The data type is given before the default, and its name is accepted in upper case.
        const bool unknown = item.setup({{"DataId", "7"}, {"ReadOnly", "False"}, {"Visibility", "false"},
                                         {"Text", "Setpoint"}, {"Unit", "°C"}, {"Min", "-50"}, {"Max", "500"},
                                         {"Divider", "10"}, {"TextIfOut", "off"}, {"Datatype", "INT16_T"},
                                         {"Default", "215"}, {"Parameter", "SP1"}});
        QVERIFY(!unknown);
        // The signals follow the order of the keys. The divider 10 yields two of them, since it
        // also sets the precision to one decimal place.
        QCOMPARE(log.own, (QStringList{"readOnlyChanged:true", "visibleChanged:false", "unitChanged:°C",
                                       "decimalFactorChanged:10", "precisionChanged:1", "newValue:215",
                                       "valueChanged:215"}));
        QCOMPARE(item.id(), 7);
        QVERIFY(item.isReadOnly());
        QVERIFY(!item.isVisible());
        QCOMPARE(item.caption(), QStringLiteral("Setpoint"));
        QCOMPARE(item.unit(), QStringLiteral("°C"));
        QCOMPARE(item.min(), -50.0);
        QCOMPARE(item.max(), 500.0);
        QCOMPARE(item.specialValueText(), QStringLiteral("off"));
        QCOMPARE(item.type(), CItem::TYPE_INT16_T);
        // The stored value stays 215; only the text is divided by 10, and it uses a decimal comma.
        QCOMPARE(item.toValueString(), QStringLiteral("21,5"));
    }

    // The two flags read their text differently from what one might expect: ReadOnly is set by
    // anything but "false", even an empty text, and Visibility is cleared only by "false" in lower
    // case.
    void setupEdgeCases_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("visible");
        QTest::newRow("ReadOnly false") << "ReadOnly" << "false" << false << true;
        QTest::newRow("ReadOnly empty") << "ReadOnly" << "" << true << true;
        QTest::newRow("Visibility false") << "Visibility" << "false" << false << false;
        QTest::newRow("Visibility FALSE") << "Visibility" << "FALSE" << false << true;
    }
    void setupEdgeCases()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(bool, readOnly);
        QFETCH(bool, visible);
        CItem item(nullptr);
        item.setup({{key, text}});
        QCOMPARE(item.isReadOnly(), readOnly);
        QCOMPARE(item.isVisible(), visible);
    }

    void setupDividerAndType()
    {
        CItem item(nullptr);
        // A divider of 0 is not taken over, so the factor remains 1 and later divisions stay
        // defined.
        item.setup({{"Divider", "0"}});
        QCOMPARE(item.decimalFactor(), 1.0);
        QCOMPARE(item.precision(), 0.0);
        // The precision follows from the divider's power of ten: 100 gives two decimal places.
        item.setup({{"Divider", "100"}});
        QCOMPARE(item.decimalFactor(), 100.0);
        QCOMPARE(item.precision(), 2.0);
        // Min without Max in the same call has no effect, so both limits remain 0.
        item.setup({{"Min", "5"}});
        QCOMPARE(item.min(), 0.0);
        QCOMPARE(item.max(), 0.0);
        // setup returns true for a type name it does not know and leaves the type unchanged. The
        // name without the "_t" ending is such a case.
        QVERIFY(item.setup({{"Datatype", "uint16"}}));
        QCOMPARE(item.type(), CItem::TYPE_NONE);
        QVERIFY(!item.setup({{"Datatype", "UINT16_T"}}));
        QCOMPARE(item.type(), CItem::TYPE_UINT16_T);
    }

    void formatting_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("precision");
        QTest::addColumn<QString>("text");
        // -5 / 10 is -0.5, shown with one decimal place and a comma; versions below use a dot
        // instead.
        QTest::newRow("int16 divided") << int(CItem::TYPE_INT16_T) << QVariant(-5) << 10.0 << 1.0 << "-0,5";
        QTest::newRow("uint32 large") << int(CItem::TYPE_UINT32_T) << QVariant(4000000001u) << 1.0 << 0.0
                                      << "4000000001";
        // A factor of 0 set directly is treated as 1 when formatting, which avoids a division by
        // zero.
        QTest::newRow("factor 0 divides by 1") << int(CItem::TYPE_UINT16_T) << QVariant(42) << 0.0 << 0.0 << "42";
        QTest::newRow("version") << int(CItem::TYPE_VERSION16_T) << QVariant(112) << 100.0 << 2.0 << "1.12";
        // With factor 0 the 112 is not divided, but the two decimal places still apply.
        QTest::newRow("version factor 0") << int(CItem::TYPE_VERSION16_T) << QVariant(112) << 0.0 << 2.0
                                          << "112.00";
        // Real values are taken as already scaled, so the factor 10 is ignored and only the
        // precision counts.
        QTest::newRow("real not divided") << int(CItem::TYPE_REAL) << QVariant(2.5f) << 10.0 << 2.0 << "2,50";
        // The value counts quarter hours: 37 * 15 is 555 minutes, which is 9 hours and 15 minutes.
        QTest::newRow("time15 09:15") << int(CItem::TYPE_SHORT_TIME15_T) << QVariant(37) << 1.0 << 0.0 << "09:15";
        QTest::newRow("time15 00:00") << int(CItem::TYPE_CHAR_TIME15_T) << QVariant(0) << 1.0 << 0.0 << "00:00";
        // For passwords the precision is the minimum number of digits, so 42 is padded with zeros
        // to four.
        QTest::newRow("password") << int(CItem::TYPE_PASSWORD) << QVariant(42) << 1.0 << 4.0 << "0042";
        QTest::newRow("bool off") << int(CItem::TYPE_BOOL) << QVariant(0) << 1.0 << 0.0 << "Off";
        QTest::newRow("bool on") << int(CItem::TYPE_BOOL) << QVariant(3) << 1.0 << 0.0 << "On";
        QTest::newRow("text") << int(CItem::TYPE_TEXT8_T) << QVariant("abc") << 1.0 << 0.0 << "abc";
        QTest::newRow("class") << int(CItem::TYPE_CLASS) << QVariant(1) << 1.0 << 0.0 << "";
        QTest::newRow("datetime") << int(CItem::TYPE_DATETIME)
                                  << QVariant(QDateTime(QDate(2023, 8, 24), QTime(14, 10, 4))) << 1.0 << 0.0
                                  << "24.08.2023 14:10:04";
        QTest::newRow("datetime invalid") << int(CItem::TYPE_DATETIME) << QVariant(QDateTime()) << 1.0 << 0.0
                                          << "?";
        QTest::newRow("list index without text") << int(CItem::TYPE_LIST16_T) << QVariant(4) << 1.0 << 0.0 << "? (4)";
        // 99 lies outside the enumeration and reaches the fallback text.
        QTest::newRow("unknown type") << 99 << QVariant(1) << 1.0 << 0.0 << "?";
    }
    void formatting()
    {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(double, factor);
        QFETCH(double, precision);
        QFETCH(QString, text);
        CItem item(nullptr);
        // The table carries the type as an int, which also lets a row pass a number that names no
        // type.
        item.setType(CItem::ENUM_DATA_TYPES(type));
        item.setDecimalFactor(factor);
        item.setPrecision(precision);
        QCOMPARE(item.valueToString(value), text);
    }

    void formattedWithoutDivider()
    {
        CItem item(nullptr);
        item.setType(CItem::TYPE_INT16_T);
        item.setDecimalFactor(10);
        item.setPrecision(1);
        QCOMPARE(item.valueFormatedToString(-5, true), QStringLiteral("-0,5"));
        // With false the division is skipped but the precision is kept, so -5 gains a decimal
        // place without being scaled.
        QCOMPARE(item.valueFormatedToString(-5, false), QStringLiteral("-5,0"));
        item.setType(CItem::TYPE_BIT);
        item.setPrecision(2);
        // For a bit field the precision sets the minimum number of digits instead of decimal
        // places, so 1 becomes "01".
        QCOMPARE(item.valueFormatedToString(1, true), QStringLiteral("01"));
        item.setType(CItem::TYPE_VERSION32_T);
        item.setDecimalFactor(100);
        QCOMPARE(item.valueFormatedToString(112, true), QStringLiteral("1.12"));
        // Without the division a version is no longer split into its two parts and appears as a
        // plain number with two decimal places.
        QCOMPARE(item.valueFormatedToString(112, false), QStringLiteral("112.00"));
    }

    void captionsAndTranslations()
    {
        CItem cls(nullptr);
        cls.setType(CItem::TYPE_CLASS);
        cls.setCaption("Class");
        // Items are created on the heap with a parent, which deletes them; cls lives on the stack
        // and takes the whole tree with it.
        auto *direct = new CItem(&cls);
        direct->setCaption("Direct");
        auto *element = new CItem(&cls);
        element->setType(CItem::TYPE_ELEMENT);
        element->setCaption("Input");
        auto *value = new CItem(element);
        value->setCaption("Sensor");
        value->setTextList("Pt100,Pt1000");
        value->setUnit(QString("K"));

        // The parent is a class, whose caption is not used as a prefix. An element's caption is,
        // as the next item shows.
        QCOMPARE(direct->parentText(), QString());
        QCOMPARE(direct->extendedCaption(), QStringLiteral("Direct"));
        QCOMPARE(value->extendedCaption(), QStringLiteral("Input - Sensor"));

        // Translations are looked up by the original text. A text list is translated as one string
        // and split afterwards, so the key has to contain all entries with their commas.
        cls.setupTranslations({{"de", {{"Input", "Eingang"}, {"Sensor", "Fühler"}, {"Pt100,Pt1000", "P1,P2"}}},
                               {"fr", {{"Other", "Autre"}}}});
        // Setting the language at the top is enough, because it is passed down to the nested
        // items.
        cls.setLanguageId("de");
        QCOMPARE(value->languageId(), QStringLiteral("de"));
        QCOMPARE(value->extendedCaption(), QStringLiteral("Eingang - Fühler"));
        QCOMPARE(value->texte(), (QStringList{"P1", "P2"}));
        // The unit has no translation in the table, so the original is returned.
        QCOMPARE(value->unit(), QStringLiteral("K"));
        // "fr" exists but lacks this caption, and "en" was not supplied at all; both cases fall
        // back to the original text.
        QCOMPARE(value->caption("fr"), QStringLiteral("Sensor"));
        QCOMPARE(value->caption("en"), QStringLiteral("Sensor"));

        // A second call without any of the item's texts keeps the earlier entry.
        cls.setupTranslations({{"de", {{"Unrelated", "x"}}}});
        QCOMPARE(value->caption(), QStringLiteral("Fühler"));

        CItem empty(nullptr);
        // An item without texts returns a list with one empty string, not an empty list, so the
        // first index can still be read.
        QCOMPARE(empty.texte(), QStringList{QString()});
    }

    void visibilityFollowsChildren()
    {
        CItem element(nullptr);
        element.setType(CItem::TYPE_ELEMENT);
        auto *only = new CItem(&element);
        // The test connects the element to its child itself; without this line the element would
        // not learn of the change.
        connect(only, SIGNAL(visibleChanged(bool)), &element, SLOT(childVisibilityChanged(bool)));
        QSignalSpy spy(&element, SIGNAL(visibleChanged(bool)));
        only->setVisible(false);
        QVERIFY(!element.isVisible());
        only->setVisible(true);
        QVERIFY(element.isVisible());
        // One signal for hiding and one for showing again: the element follows its only child both
        // ways.
        QCOMPARE(spy.count(), 2);

        QObject root;
        CItem *bits = makeBitSet(&root);
        BitfieldDescription hidden;
        // The second call adds this field to the two existing children instead of replacing them.
        // It starts hidden, so it must not keep the bit set visible.
        hidden.insert(8, CBitDescription{"Hidden", 1, false, QString(), QString()});
        bits->setBitfieldEntries(hidden);
        QVERIFY(bits->isVisible());
        child(bits, 0)->setVisible(false);
        QVERIFY(bits->isVisible());
        // Now the last visible child disappears, and only then does the bit set hide itself. It
        // tracks its fields without a connection made by the test.
        child(bits, 1)->setVisible(false);
        QVERIFY(!bits->isVisible());
        child(bits, 1)->setVisible(true);
        QVERIFY(bits->isVisible());
    }

    void treeQueries()
    {
        CItem root(nullptr);
        auto *cls = new CItem(&root);
        cls->setType(CItem::TYPE_CLASS);
        // An empty class below the root does not make it expandable; the class must have children
        // of its own.
        QVERIFY(!root.isExpandable());
        auto *a = new CItem(cls);
        auto *b = new CItem(cls);
        auto *c = new CItem(cls);
        QVERIFY(root.isExpandable());
        // Plain value items as children do not make the class itself expandable.
        QVERIFY(!cls->isExpandable());
        a->setVisible(false);
        // The number counts visible siblings only: with a hidden, b moves up to 0 and c to 1. The
        // hidden a also reports 0, so the number alone does not identify an item.
        QCOMPARE(b->childNumber(), 0);
        QCOMPARE(c->childNumber(), 1);
        QCOMPARE(a->childNumber(), 0);
        QCOMPARE(cls->visibleChildren(), (QObjectList{b, c}));
        QVERIFY(cls->hasVisibleChildren());
        CItem orphan(nullptr);
        QCOMPARE(orphan.childNumber(), 0);
        a->setId(3);
        // A negative ID sorts before a positive one, so the comparison is a signed one.
        b->setId(-2);
        QVERIFY(idLessThen(b, a));
        QVERIFY(!idLessThen(a, b));
    }

    void readOnlyReachesEveryDepth()
    {
        CItem root(nullptr);
        auto *mid = new CItem(&root);
        // The leaf sits two levels below the root, so passing the flag to direct children alone
        // would not be enough.
        auto *leaf = new CItem(mid);
        QSignalSpy rootSpy(&root, SIGNAL(readOnlyChanged(bool)));
        QSignalSpy leafSpy(leaf, SIGNAL(readOnlyChanged(bool)));
        root.setReadOnly(true);
        QVERIFY(mid->isReadOnly());
        QVERIFY(leaf->isReadOnly());
        QCOMPARE(rootSpy.count(), 1);
        QCOMPARE(leafSpy.count(), 1);
        // Repeating the same state emits nothing, which keeps the signal count at 1.
        root.setReadOnly(true);
        QCOMPARE(rootSpy.count(), 1);
    }

    void featuresAndAxes()
    {
        CItem item(nullptr);
        // The features are given as pairs and may contain duplicates; the first "Address_RD" wins,
        // so 4096 is returned and not 1.
        item.setFeatures({{"Address_RD", "4096"}, {"FC_RD", "0x10"}, {"Access", "rw"}, {"Enabled", "true"},
                          {"Address_RD", "1"}});
        QCOMPARE(item.feature("Address_RD"), QVariant(4096u));
        // The number is read as decimal, so "0x10" fails to convert and gives 0.
        QCOMPARE(item.feature("FC_RD"), QVariant(0u));
        QCOMPARE(item.feature("Access"), QVariant(QStringLiteral("rw")));
        QCOMPARE(item.feature("Enabled"), QVariant(true));
        QVERIFY(!item.feature("Missing").isValid());
        QVERIFY(item.hasFeature("Access"));
        QVERIFY(!item.hasFeature("access"));

        QSignalSpy axis(&item, SIGNAL(yAxisChanged(int)));
        item.setYAxis(5);
        item.setYAxis(1);
        item.setYAxis(1);
        // Three calls produce a single signal: neither the 5 nor the repeated 1 announces a
        // change.
        QCOMPARE(axis.count(), 1);
        QCOMPARE(item.yAxis(), 1);

        QSignalSpy unit(&item, SIGNAL(unitChanged(QString)));
        item.setUnit(QVariant());
        item.setUnit(QVariant());
        // Setting an invalid unit signals on both calls, although the second one changes nothing.
        QCOMPARE(unit.count(), 2);
    }

    void nanFactorAlwaysChanges()
    {
        CItem item(nullptr);
        QSignalSpy spy(&item, SIGNAL(decimalFactorChanged(double)));
        // NaN is unequal to itself, so a comparison of old and new factor finds a difference even
        // when NaN replaces NaN, and the signal is emitted again.
        item.setDecimalFactor(qQNaN());
        item.setDecimalFactor(qQNaN());
        QCOMPARE(spy.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestCItem)
#include "tst_citem.moc"
