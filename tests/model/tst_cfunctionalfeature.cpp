/*
 * Checks how CFunctionalFeature turns a name into a type and a table of text entries into an
 * enabled flag and typed values. The tables are built from attribute/value pairs by two small
 * helpers, handed to setup, and read back through value with a key and a group. The key decides
 * the type of the result, and unreadable numbers come back as 0 while absent keys give an invalid
 * QVariant.
 */
#include "cfunctionalfeature.h"

#include <QtTest>

namespace {

// One entry from (attribute, value) pairs, indexed in the given order.
FeatureAttributes entry(const QList<FeatureElement> &attributes)
{
    // The index is the position in the list, so the caller controls the order in which the
    // attributes are read.
    FeatureAttributes result;
    for (int i = 0; i < attributes.size(); ++i)
        result.insert(i, attributes.at(i));
    return result;
}

// Builds the usual entry shape: the key sits under "name" at index 0 and its value under "Default"
// at index 1.
FeatureAttributes keyed(const QString &name, const QString &value)
{
    return entry({{"name", name}, {"Default", value}});
}

} // namespace


class TestCFunctionalFeature : public QObject
{
    Q_OBJECT

private slots:
    void setNameDerivesType_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::newRow("RTC") << "RTC" << int(CFunctionalFeature::FEATURE_RTC);
        QTest::newRow("error log") << "Fehlerspeicher" << int(CFunctionalFeature::FEATURE_ERROR_LOG);
        QTest::newRow("update") << "Firmwareupdate" << int(CFunctionalFeature::FEATURE_UPDATE);
        QTest::newRow("I/O mapping") << "IOMapping" << int(CFunctionalFeature::FEATURE_IO_MAPPING);
        QTest::newRow("programmes") << "Programme" << int(CFunctionalFeature::FEATURE_PROGRAMME);
        QTest::newRow("data logger") << "Datenlogger" << int(CFunctionalFeature::FEATURE_DATA_LOGGER);
        // The name must match exactly; a different case or a trailing blank yields FEATURE_NONE.
        QTest::newRow("case matters") << "rtc" << int(CFunctionalFeature::FEATURE_NONE);
        QTest::newRow("trailing blank") << "RTC " << int(CFunctionalFeature::FEATURE_NONE);
        QTest::newRow("empty") << "" << int(CFunctionalFeature::FEATURE_NONE);
    }
    void setNameDerivesType()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        CFunctionalFeature feature;
        // Starting from a recognised name proves that an unknown one resets the type to
        // FEATURE_NONE instead of leaving the earlier type in place.
        feature.setName(QStringLiteral("Datenlogger"));
        feature.setName(name);
        QCOMPARE(feature.name, name);
        QCOMPARE(int(feature.type), type);
    }

    // Only setName derives the type; construction keeps the name as it is.
    void construction()
    {
        const CFunctionalFeature empty;
        QVERIFY(empty.name.isEmpty());
        QCOMPARE(empty.type, CFunctionalFeature::FEATURE_NONE);
        QVERIFY(!empty.enabled);
        QVERIFY(empty.data.isEmpty());

        // "RTC" would give FEATURE_RTC through setName, so FEATURE_NONE here shows that the
        // constructor does no lookup.
        const CFunctionalFeature named(QStringLiteral("RTC"));
        QCOMPARE(named.name, QStringLiteral("RTC"));
        QCOMPARE(named.type, CFunctionalFeature::FEATURE_NONE);
        QVERIFY(!named.enabled);
    }

    // A non-empty table enables the feature unless its first "Enabled" entry, in whichever group,
    // holds exactly "false". Other spellings such as "False" or "0" do not disable it.
    void setupDecidesEnabled_data()
    {
        QTest::addColumn<FeatureGroups>("groups");
        QTest::addColumn<bool>("enabled");
        // With no entries at all the feature stays disabled, unlike a table that merely lacks an
        // "Enabled" entry.
        QTest::newRow("empty table") << FeatureGroups() << false;
        QTest::newRow("no Enabled entry") << FeatureGroups{{"Base", {keyed("FC_RD", "3")}}} << true;
        QTest::newRow("false") << FeatureGroups{{"Base", {keyed("Enabled", "false")}}} << false;
        QTest::newRow("False stays enabled") << FeatureGroups{{"Base", {keyed("Enabled", "False")}}} << true;
        QTest::newRow("0 stays enabled") << FeatureGroups{{"Base", {keyed("Enabled", "0")}}} << true;
        QTest::newRow("true") << FeatureGroups{{"Base", {keyed("Enabled", "true")}}} << true;
        QTest::newRow("first Enabled entry decides")
            << FeatureGroups{{"Base", {keyed("Enabled", "false"), keyed("Enabled", "true")}}} << false;
        QTest::newRow("in another group")
            << FeatureGroups{{"Base", {keyed("FC_RD", "3")}}, {"Woche", {keyed("Enabled", "false")}}} << false;
        // An entry without "Default" reads an empty text, not the Default of the entry before.
        QTest::newRow("Enabled without Default")
            << FeatureGroups{{"Base", {keyed("Reference", "false"), entry({{"name", "Enabled"}})}}} << true;
    }
    void setupDecidesEnabled()
    {
        QFETCH(FeatureGroups, groups);
        QFETCH(bool, enabled);
        CFunctionalFeature feature;
        feature.setup(groups);
        QCOMPARE(feature.enabled, enabled);
        QCOMPARE(feature.data, groups);
    }

    // The key selects the conversion: Access, Type, Reference and Format stay text, List is split
    // at commas, Enabled becomes a bool, and the other keys tested here, even an unknown one,
    // become unsigned numbers.
    void typedValue_data()
    {
        QTest::addColumn<FeatureAttributes>("item");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("count") << keyed("Anzahl", "12") << "Anzahl" << QVariant(12u);
        QTest::newRow("count not a number") << keyed("Anzahl", "zwölf") << "Anzahl" << QVariant(0u);
        // Numbers are read as decimal, so the "x" makes the conversion fail and the result is 0,
        // not 16.
        QTest::newRow("hexadecimal") << keyed("Address_RD", "0x10") << "Address_RD" << QVariant(0u);
        QTest::newRow("negative") << keyed("FC_RD", "-3") << "FC_RD" << QVariant(0u);
        // 4294967296 is one more than a 32-bit unsigned number can hold, so it reads as 0; the
        // next row uses the largest value that still fits.
        QTest::newRow("above 32 bits") << keyed("Address_RD", "4294967296") << "Address_RD" << QVariant(0u);
        QTest::newRow("largest") << keyed("Address_RD", "4294967295") << "Address_RD" << QVariant(4294967295u);
        QTest::newRow("Function_ keys are numbers") << keyed("Function_RD", "special") << "Function_RD" << QVariant(0u);
        QTest::newRow("unknown key") << keyed("Baudrate", "19200") << "Baudrate" << QVariant(19200u);
        QTest::newRow("access") << keyed("Access", "dynamic") << "Access" << QVariant(QStringLiteral("dynamic"));
        QTest::newRow("type") << keyed("Type", "DIn") << "Type" << QVariant(QStringLiteral("DIn"));
        QTest::newRow("reference") << keyed("Reference", "Mess.*") << "Reference" << QVariant(QStringLiteral("Mess.*"));
        QTest::newRow("format") << keyed("Format", "dd.MM.yy") << "Format" << QVariant(QStringLiteral("dd.MM.yy"));
        // Empty parts are kept, so the comma at the end adds a third, empty text.
        QTest::newRow("list ending in a comma")
            << keyed("List", "a,b,") << "List" << QVariant(QStringList{"a", "b", ""});
        QTest::newRow("list with an empty text") << keyed("List", "a,,b") << "List" << QVariant(QStringList{"a", "", "b"});
        QTest::newRow("list untrimmed") << keyed("List", " a ,b") << "List" << QVariant(QStringList{" a ", "b"});
        QTest::newRow("Enabled true") << keyed("Enabled", "true") << "Enabled" << QVariant(true);
        // Only the lower-case "true" reads as true here. This differs from setup, where a text
        // other than "false" leaves the feature enabled.
        QTest::newRow("Enabled TRUE") << keyed("Enabled", "TRUE") << "Enabled" << QVariant(false);
        // The value stands before the name and an unrelated attribute lies between them, so the
        // lookup may not rely on a fixed attribute order.
        QTest::newRow("Default before name")
            << entry({{"Default", "7"}, {"Text", "x"}, {"name", "IOs"}}) << "IOs" << QVariant(7u);
    }
    void typedValue()
    {
        QFETCH(FeatureAttributes, item);
        QFETCH(QString, attribute);
        QFETCH(QVariant, expected);
        CFunctionalFeature feature;
        // The "Other" entry comes first so that the lookup has to pass over an entry with a
        // different name.
        feature.setup({{CFunctionalFeature::Feature_Base_Key, {keyed("Other", "1"), item}}});
        const QVariant value = feature.value(attribute, CFunctionalFeature::Feature_Base_Key);
        // QVariant can treat different numeric types as equal, for example 0 and 0u, so the type
        // is compared separately from the value.
        QCOMPARE(value.userType(), expected.userType());
        QCOMPARE(value, expected);
    }

    void missingGroupOrKeyIsInvalid()
    {
        CFunctionalFeature feature;
        feature.setup({{"Base", {keyed("FC_RD", "3")}}, {"Selbsttest", {keyed("Address_RW", "2048")}}});
        // Group and key are both case-sensitive, and a key is searched only in the group asked
        // for: "Address_RW" exists, but not in "Base".
        QVERIFY(!feature.value("FC_RD", "base").isValid());
        QVERIFY(!feature.value("FC_WR", "Base").isValid());
        QVERIFY(!feature.value("fc_rd", "Base").isValid());
        QVERIFY(!feature.value("Address_RW", "Base").isValid());
        QCOMPARE(feature.value("Address_RW", "Selbsttest"), QVariant(2048u));
    }

    void firstEntryOfANameWins()
    {
        CFunctionalFeature feature;
        // With a duplicate key the later entry is ignored, so the result is 3 and not 4.
        feature.setup({{"Base", {keyed("FC_RD", "3"), keyed("FC_RD", "4")}}});
        QCOMPARE(feature.value("FC_RD", "Base"), QVariant(3u));
    }

    // An entry with a name but no "Default" has an empty value; it must not take the value
    // of the entry read before it.
    void entryWithoutDefault()
    {
        CFunctionalFeature feature;
        // Both incomplete entries follow one with a value: a leak would turn "FC_WR" into 3 and
        // "Reference" into "dd.MM.yy".
        feature.setup({{"Base", {keyed("FC_RD", "3"), entry({{"name", "FC_WR"}}), keyed("Format", "dd.MM.yy"),
                                 entry({{"name", "Reference"}})}}});
        // The empty value is still converted according to its key, giving 0 for a number and an
        // empty string for a text; the result remains valid, unlike that of a missing key.
        QCOMPARE(feature.value("FC_WR", "Base"), QVariant(0u));
        const QVariant reference = feature.value("Reference", "Base");
        QCOMPARE(reference.userType(), int(QMetaType::QString));
        QCOMPARE(reference.toString(), QString());
    }
};

QTEST_GUILESS_MAIN(TestCFunctionalFeature)
#include "tst_cfunctionalfeature.moc"
