/*
 * Tests CXmlParser on three levels: small XML bodies built in memory go to its static parse
 * functions, fixture files go through its reading methods, and a separate probe process reads the
 * fixtures with and without "--no-xml-check". The helpers at the top wrap bodies in the root
 * element and turn nested results into sorted text or compare them with an expectation in JSON.
 * initTestCase has to run first, because it loads that JSON, runs the probe twice and sets the
 * application version that decides which table versions are accepted. Tests that change this
 * version put it back.
 */
#include "citem.h"
#include "cxmlparser.h"
#include "testenv.h"

#include <QDir>
#include <QDomDocument>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The name serves both as a path below the fixture folder and as the key of the probe's results,
// which are looked up by bare file name.
const QString RealisticName = QStringLiteral("Morvane_DT4620_P105.xml");
// The smallest project group that identifies completely: name, order number and software version,
// with no table version. Bodies that test something else start from it, so a refusal there comes
// from what they add.
const QString Project = QStringLiteral(
    "<group name=\"QZL_PROJECT\"><value QZL_PROJECT_NAME=\"DT 4620\" QZL_PROJECT_ORDER_NUMBER=\"462001XX\""
    " QZL_PROJECT_SW_VERSION=\"2.14\"/></group>");

// Without an argument this gives the fixture folder itself. DESCRIPTIONS_DIR has to be a string
// literal set by the build, since QStringLiteral takes nothing else.
QString descriptions(const QString &relative = QString())
{
    return relative.isEmpty() ? QStringLiteral(DESCRIPTIONS_DIR) : QDir(QStringLiteral(DESCRIPTIONS_DIR)).filePath(relative);
}

// The result has no checksum trailer, so it suits QDomDocument::setContent and the parse functions
// that take a document, not the functions that check raw file data.
QString qzl(const QString &body)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QZL>") + body + QStringLiteral("</QZL>\n");
}

// An object whose first class carries a "Version" class feature with the given attributes.
QString versionObject(const QString &name, const QString &versionAttributes)
{
    // The two-argument arg() replaces both markers in one pass, so a percent sign inside the name
    // or the attributes is not taken for another marker. Chained arg() calls would not give that.
    return QStringLiteral("<group name=\"QZL_OBJECT\"><value QZL_OBJECT_NAME=\"%1\"/><group name=\"QZL_LINE\">"
                          "<group name=\"C\" Text=\"c\"><value name=\"Version\" %2/></group></group></group>")
        .arg(name, versionAttributes);
}

// The first argument is ready-made XML and not a plain name: none, one or several nameValue()
// results can be joined, which is how the tests build unnamed objects and objects with two names.
// The class name then tells which object survived.
QString objectWithClass(const QString &nameValues, const QString &className)
{
    return QStringLiteral("<group name=\"QZL_OBJECT\">%1<group name=\"QZL_LINE\"><group name=\"%2\"/></group></group>")
        .arg(nameValues, className);
}

QString nameValue(const QString &name)
{
    return QStringLiteral("<value QZL_OBJECT_NAME=\"%1\"/>").arg(name);
}

QString describeEntry(const FeatureAttributes &entry)
{
    // Entries are read by index from 0 up, so the text shows the order the parser assigned: index
    // 0 with name and FC_RD, index 1 with Default and 3 gives "name=FC_RD;Default=3". A gap in the
    // indices shows as a bare "=" and fails the comparison.
    QStringList parts;
    for (int i = 0; i < entry.size(); ++i)
        parts.append(entry.value(i).first + QLatin1Char('=') + entry.value(i).second);
    return parts.join(QLatin1Char(';'));
}

// Features as text: feature{group[entry|entry] group[...]}, names sorted, entries in order.
QString describeFeatures(const QHash<QString, FeatureGroups> &features)
{
    // Hash order is unspecified and can differ between runs, so the names are sorted at both
    // levels. Entries stay as they are because their order is part of the result. A feature
    // without groups still appears, as "Firmwareupdate{}", which tells it apart from a feature
    // that is absent.
    QStringList featureNames = features.keys();
    featureNames.sort();
    QStringList out;
    for (const QString &feature : featureNames) {
        QStringList groupNames = features.value(feature).keys();
        groupNames.sort();
        QStringList groups;
        for (const QString &group : groupNames) {
            QStringList entries;
            for (const FeatureAttributes &entry : features.value(feature).value(group))
                entries.append(describeEntry(entry));
            groups.append(group + QLatin1Char('[') + entries.join(QLatin1Char('|')) + QLatin1Char(']'));
        }
        out.append(feature + QLatin1Char('{') + groups.join(QLatin1Char(' ')) + QLatin1Char('}'));
    }
    return out.join(QLatin1Char(' '));
}

QString describeTable(const QHash<QString, QString> &table)
{
    QStringList parts;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        parts.append(it.key() + QLatin1Char('=') + it.value());
    // Sorting the finished "key=value" parts makes the text independent of hash order, so a test
    // can compare it with one fixed string. An empty table gives an empty string.
    parts.sort();
    return parts.join(QLatin1Char(';'));
}

// toString() gives an empty string for a JSON value that is not a string, so numbers must be
// quoted in the expectation file: "4096" is kept, a bare 4096 would become empty.
QHash<QString, QString> tableFromJson(const QJsonObject &object)
{
    QHash<QString, QString> table;
    for (auto it = object.begin(); it != object.end(); ++it)
        table.insert(it.key(), it.value().toString());
    return table;
}

// Each pair is a two-element array such as ["FC_RD", "3"]. A list and not a hash is built, so the
// order of the features counts when it is compared.
QList<FeatureElement> pairsFromJson(const QJsonArray &array)
{
    QList<FeatureElement> pairs;
    for (const QJsonValue &pair : array)
        pairs.append({pair.toArray().at(0).toString(), pair.toArray().at(1).toString()});
    return pairs;
}

// The order of the tables is kept, as it stands for the order of the value elements in the XML.
// Within one table the attributes have no order.
QList<QHash<QString, QString>> tablesFromJson(const QJsonArray &array)
{
    QList<QHash<QString, QString>> tables;
    for (const QJsonValue &table : array)
        tables.append(tableFromJson(table.toObject()));
    return tables;
}

// A failed QCOMPARE records the failure but returns from this function alone. The callers carry on
// with the next element, so one run can report several differences.
void compareElement(const CElement &element, const QJsonObject &expected)
{
    QCOMPARE(element.name, expected.value("name").toString());
    QCOMPARE(element.text, expected.value("text").toString());
    QCOMPARE(element.values, tablesFromJson(expected.value("values").toArray()));
}

void compareContent(const CElementMap &map, const QJsonObject &expected)
{
    QCOMPARE(map.features, pairsFromJson(expected.value("features").toArray()));
    QCOMPARE(map.listTypes, tablesFromJson(expected.value("listTypes").toArray()));
    const QJsonArray classes = expected.value("classes").toArray();
    // The counts are compared before the loop because at() needs a valid index. A mismatch returns
    // here, so the loop cannot run past the end of either list. The elements and bitfield types
    // below are guarded in the same way.
    QCOMPARE(map.classes.size(), classes.size());
    for (int c = 0; c < classes.size(); ++c) {
        const QJsonObject expectedClass = classes.at(c).toObject();
        QCOMPARE(map.classes.at(c).name, expectedClass.value("name").toString());
        QCOMPARE(map.classes.at(c).text, expectedClass.value("text").toString());
        QCOMPARE(map.classes.at(c).features, pairsFromJson(expectedClass.value("features").toArray()));
        const QJsonArray elements = expectedClass.value("elements").toArray();
        QCOMPARE(map.classes.at(c).elements.size(), elements.size());
        for (int e = 0; e < elements.size(); ++e)
            compareElement(map.classes.at(c).elements.at(e), elements.at(e).toObject());
    }
    const QJsonArray bitfields = expected.value("bitfieldTypes").toArray();
    QCOMPARE(map.bitfieldTypes.size(), bitfields.size());
    for (int b = 0; b < bitfields.size(); ++b)
        compareElement(map.bitfieldTypes.at(b), bitfields.at(b).toObject());
}

// A feature entry holds the same attributes as the expected one, indexed 0 to n - 1.
void compareEntry(const FeatureAttributes &entry, const QJsonArray &expected)
{
    // The sizes are compared first because the sets below collapse duplicates: two equal
    // attributes against one would otherwise pass.
    QCOMPARE(entry.size(), expected.size());
    // Sets leave the order out of the comparison. The JSON lists the attributes in an order of its
    // own, while the parser numbers them by its own rule, which the "attribute indices" row of
    // features_data checks.
    QSet<QString> got;
    QSet<QString> want;
    for (int i = 0; i < entry.size(); ++i) {
        // With the size already known to be n, finding each index from 0 to n - 1 proves that
        // there are no gaps and no indices outside that range.
        QVERIFY(entry.contains(i));
        got.insert(entry.value(i).first + QLatin1Char('=') + entry.value(i).second);
    }
    for (const QJsonValue &pair : expected)
        want.insert(pair.toArray().at(0).toString() + QLatin1Char('=') + pair.toArray().at(1).toString());
    QCOMPARE(got, want);
}

// One line of the probe's output. The defaults look the same as a refused file, so acceptance()
// first checks that a result exists; otherwise a file the probe never reported would pass as
// correctly refused. The objects field lists "object:first class" pairs joined by commas.
struct ProbeResult
{
    bool identified = false;
    bool read = false;
    QString name;
    QString orderNumber;
    QString paraVersion;
    QString pabVersion;
    QString objects;
};

QStringList fixtureFiles()
{
    // The probe is given the realistic file and then the variants in name order. Subfolders are
    // not entered, so the translation files below the variants stay out. A new .xml file placed
    // among the variants is picked up here and raises the count probeRanClean() expects.
    QStringList files{descriptions(RealisticName)};
    const QDir variants(descriptions(QStringLiteral("variants")));
    for (const QString &name : variants.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        files.append(variants.filePath(name));
    return files;
}

} // namespace

class TestCXmlParser : public QObject
{
    Q_OBJECT

private:
    // The probe's results per file name, and its exit code: a double delete or a leak of
    // the reader ends it with an error under ASan.
    QHash<QString, ProbeResult> probe(bool noCheck, int *exitCode)
    {
        // The check is switched off by a command-line argument, which holds for a whole process.
        // That is why both modes are run outside this one, once with the flag in front of the
        // files and once without it.
        QStringList arguments = fixtureFiles();
        if (noCheck)
            arguments.prepend(QStringLiteral("--no-xml-check"));
        QByteArray out;
        *exitCode = TestEnv::run(QStringLiteral(DESCRIPTION_PROBE), arguments, &out, 60000);
        // Results are keyed by the first field, the file name without a folder. Two fixtures of
        // the same name would fall together to one entry and show up as a wrong count in
        // probeRanClean().
        QHash<QString, ProbeResult> results;
        for (const QString &line : QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = line.split(QLatin1Char('\t'));
            // Lines with another number of fields, such as stray messages, are passed over. A
            // broken result line is dropped as well, but not silently: its file is then missing
            // from the table, which the count and acceptance() notice.
            if (f.size() != 8)
                continue;
            // Field order: file name, identified, read, name, order number, parameter version,
            // process-data version, objects. The flags are true for exactly "1". The braces fill
            // ProbeResult in declaration order, so its members must not be rearranged without this
            // line.
            results.insert(f.at(0), ProbeResult{f.at(1) == "1", f.at(2) == "1", f.at(3), f.at(4), f.at(5), f.at(6), f.at(7)});
        }
        return results;
    }

    // Filled once by initTestCase() and read by probeRanClean() and acceptance(), so the probe
    // runs twice in all and not once per row.
    QHash<QString, ProbeResult> m_checked;
    QHash<QString, ProbeResult> m_unchecked;
    // The start value -1 keeps a probe that was never run from looking like a successful exit with
    // code 0.
    int m_checkedExit = -1;
    int m_uncheckedExit = -1;
    // The expected contents of the realistic fixture, with the parts "identification", "features"
    // and "content" that the realistic tests pick out.
    QJsonObject m_expected;

private slots:
    void initTestCase()
    {
        // The reference table version is derived from the application version: 1.12.1 gives 500.
        // Without a version the reference would be 0 and a table version of 499 would be accepted,
        // so tests that change the version restore exactly this one.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.12.1"));
        QFile json(descriptions(QStringLiteral("Morvane_DT4620_P105.json")));
        QVERIFY2(json.open(QIODevice::ReadOnly), qPrintable(json.fileName()));
        m_expected = QJsonDocument::fromJson(json.readAll()).object();
        // fromJson() gives an empty object for malformed text. Stopping here makes that one clear
        // failure; Qt Test then skips the remaining tests, which could otherwise compare against
        // empty expectations.
        QVERIFY(!m_expected.isEmpty());
        m_checked = probe(false, &m_checkedExit);
        m_unchecked = probe(true, &m_uncheckedExit);
    }

    void trailerTest_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("matches");
        // The trailer is the last two bytes, and their order counts: 0x37 0x4B fits the text, the
        // same bytes swapped do not. Two 0xFF bytes fit an empty body, while data shorter than two
        // bytes cannot hold a trailer and is refused.
        QTest::newRow("123456789") << QByteArray("123456789\x37\x4B") << true;
        QTest::newRow("swapped") << QByteArray("123456789\x4B\x37") << false;
        QTest::newRow("no body") << QByteArray("\xFF\xFF") << true;
        QTest::newRow("one byte") << QByteArray("\xFF") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void trailerTest()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, matches);
        QCOMPARE(CXmlParser::checkXmlData(data), matches);
    }

    // This process has no "--no-xml-check"; the probe covers the other case.
    void acceptanceInProcess_data()
    {
        // The white-space and UTF-8 rows cover trailers that are valid checksums but look like
        // part of the text. They must be judged and cut as raw bytes: trimming or decoding the
        // data first would damage them.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("accepted");
        QTest::newRow("trailered") << RealisticName << 1;
        QTest::newRow("no trailer") << "variants/notrailer.xml" << 0;
        QTest::newRow("swapped trailer") << "variants/swapped_trailer.xml" << 0;
        QTest::newRow("white-space trailer") << "variants/whitespace_trailer.xml" << 1;
        QTest::newRow("unfinished UTF-8 trailer") << "variants/utf8_tail_trailer.xml" << 1;
        QTest::newRow("empty") << "variants/empty.xml" << 0;
    }
    void acceptanceInProcess()
    {
        QFETCH(QString, file);
        QFETCH(int, accepted);
        // Makes the precondition explicit: the check is on in this process. If the test program
        // were started with the switch, the refused rows below would fail for a reason that has
        // nothing to do with the files.
        QVERIFY(CXmlParser::checkXmlCrc());
        QFile f(descriptions(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        const QByteArray xml = CXmlParser::parseXmlData(data, 2);
        if (!accepted) {
            // Refusal is signalled by an empty array. The empty file ends here too, so the
            // expression data.size() - 2 further down is not reached with a negative result.
            QVERIFY(xml.isEmpty());
            return;
        }
        // The trailer is cut, the rest is taken unchanged and parses.
        QCOMPARE(xml, data.left(data.size() - 2));
        QDomDocument document;
        QVERIFY(document.setContent(xml));
    }

    // Besides the exit codes this compares the number of results with the number of fixtures. A
    // crash halfway, a malformed line or a repeated file name leaves fewer entries, even if the
    // rows tested in acceptance() happen to be there.
    void probeRanClean()
    {
        QCOMPARE(m_checkedExit, 0);
        QCOMPARE(m_uncheckedExit, 0);
        QCOMPARE(m_checked.size(), fixtureFiles().size());
        QCOMPARE(m_unchecked.size(), fixtureFiles().size());
    }

    void acceptance_data()
    {
        // Three rows differ between the two modes: no trailer, swapped trailer and swapped trailer
        // with NUL. The switch lifts the checksum condition and nothing else; XML errors, table
        // versions, a foreign root and a missing order number are refused either way.
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("unchecked");
        QTest::addColumn<QString>("objects");
        // Object names with their first class, in name order. The duplicate row shows why the
        // class is included: "DeviceInfo:Kommunikation" reveals that a later object took over the
        // name, which the name by itself would not show.
        const QString all = QStringLiteral(
            "DeviceInfo:Identifikation,PabOut_Prozessdaten:Messwerte,Parameter:Grenzwerte,Setup:Kommunikation");
        QTest::newRow("realistic") << RealisticName << true << true << all;
        QTest::newRow("no trailer") << "notrailer.xml" << false << true << all;
        QTest::newRow("swapped trailer") << "swapped_trailer.xml" << false << true << all;
        QTest::newRow("swapped trailer with NUL") << "nul_swapped_trailer.xml" << false << true << all;
        QTest::newRow("white-space trailer") << "whitespace_trailer.xml" << true << true << all;
        QTest::newRow("unfinished UTF-8 trailer") << "utf8_tail_trailer.xml" << true << true << all;
        QTest::newRow("earlier error, good trailer") << "broken_early_goodcrc.xml" << false << false << QString();
        QTest::newRow("earlier error, bad trailer") << "broken_early_badcrc.xml" << false << false << QString();
        QTest::newRow("table version 499") << "table_499.xml" << false << false << QString();
        QTest::newRow("table version 500") << "table_500.xml" << true << true << all;
        QTest::newRow("table version 0") << "table_0.xml" << false << false << QString();
        QTest::newRow("table version -5") << "table_minus5.xml" << false << false << QString();
        QTest::newRow("table version abc") << "table_abc.xml" << false << false << QString();
        QTest::newRow("no table version") << "table_absent.xml" << true << true << all;
        QTest::newRow("foreign root") << "foreign_root.xml" << false << false << QString();
        QTest::newRow("no order number") << "no_order_number.xml" << false << false << QString();
        QTest::newRow("duplicate object names") << "duplicate_objects.xml" << true << true
                                                << "DeviceInfo:Kommunikation,PabOut_Prozessdaten:Messwerte,"
                                                   "Parameter:Grenzwerte";
        QTest::newRow("object with two names") << "two_names.xml" << true << true
                                               << "DeviceInfo:Identifikation,Inbetriebnahme:Kommunikation,"
                                                  "PabOut_Prozessdaten:Messwerte,Parameter:Grenzwerte";
        QTest::newRow("empty file") << "empty.xml" << false << false << QString();
        QTest::newRow("one byte") << "short.xml" << false << false << QString();
    }
    void acceptance()
    {
        QFETCH(QString, file);
        QFETCH(bool, checked);
        QFETCH(bool, unchecked);
        QFETCH(QString, objects);
        // Each row is tried in both modes. The message of the QVERIFY2 below names the mode,
        // because the row name in the test log cannot.
        for (bool noCheck : {false, true}) {
            const QHash<QString, ProbeResult> &results = noCheck ? m_unchecked : m_checked;
            QVERIFY2(results.contains(file), qPrintable(file));
            const ProbeResult r = results.value(file);
            const bool expected = noCheck ? unchecked : checked;
            QVERIFY2(r.identified == expected, noCheck ? "with --no-xml-check" : "with checks");
            // Identifying a file and reading its content have to agree. A file that is listed but
            // then cannot be opened, or the reverse, fails here.
            QCOMPARE(r.read, expected);
            if (!expected) {
                // A refused file must leave nothing half-filled behind. The continue skips the
                // field checks but still lets the other mode be tested.
                QVERIFY(r.name.isEmpty());
                QVERIFY(r.objects.isEmpty());
                continue;
            }
            QCOMPARE(r.name, QStringLiteral("DT 4620"));
            QCOMPARE(r.orderNumber, QStringLiteral("462001XX"));
            QCOMPARE(r.paraVersion, QStringLiteral("1.05"));
            QCOMPARE(r.pabVersion, QStringLiteral("1.02"));
            QCOMPARE(r.objects, objects);
        }
    }

    void tableRefVersion_data()
    {
        // The rows sit on both sides of each step: 0.9 and 1.0, 1.1 and 1.2, 1.6 and 1.7, 1.13 and
        // 1.14. The fields have to be compared as whole numbers: read as a decimal, 1.12 would lie
        // below 1.2 and give 300, not 500. Fewer than two fields or a field that is no number
        // gives 0.
        QTest::addColumn<QString>("applicationVersion");
        QTest::addColumn<int>("reference");
        QTest::newRow("1.12.1") << "1.12.1" << 500;
        QTest::newRow("1.12.10") << "1.12.10" << 500;
        QTest::newRow("1.12") << "1.12" << 500;
        QTest::newRow("1.13.0 is not above 1.13") << "1.13.0" << 500;
        QTest::newRow("1.14.0") << "1.14.0" << 600;
        QTest::newRow("2.0.0") << "2.0.0" << 600;
        QTest::newRow("1.7.0") << "1.7.0" << 500;
        QTest::newRow("1.6.9") << "1.6.9" << 400;
        QTest::newRow("1.2.0") << "1.2.0" << 400;
        QTest::newRow("1.1.5") << "1.1.5" << 300;
        QTest::newRow("1.0.0") << "1.0.0" << 300;
        QTest::newRow("0.9.0") << "0.9.0" << 0;
        QTest::newRow("one field") << "1" << 0;
        QTest::newRow("not a number") << "1.x.3" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void tableRefVersion()
    {
        QFETCH(QString, applicationVersion);
        QFETCH(int, reference);
        QCoreApplication::setApplicationVersion(applicationVersion);
        // The result is stored and the version restored before the comparison, since a failing
        // QCOMPARE returns at once and would leave the wrong version to the tests that follow.
        const int result = CXmlParser::projectTableRefVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("1.12.1"));
        QCOMPARE(result, reference);
    }

    void tableVersionGate_data()
    {
        // The table version must be above zero and must reach the reference. With 1.12.1 the
        // reference is 500, so 499 fails and 500 passes. An empty application version gives
        // reference 0, where 1 passes but 0 is still refused.
        QTest::addColumn<QString>("applicationVersion");
        QTest::addColumn<int>("tableVersion");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("499") << "1.12.1" << 499 << false;
        QTest::newRow("500") << "1.12.1" << 500 << true;
        QTest::newRow("600") << "1.12.1" << 600 << true;
        QTest::newRow("0") << "1.12.1" << 0 << false;
        QTest::newRow("-5") << "1.12.1" << -5 << false;
        QTest::newRow("no reference, 1") << "" << 1 << true;
        QTest::newRow("no reference, 0") << "" << 0 << false;
    }
    void tableVersionGate()
    {
        QFETCH(QString, applicationVersion);
        QFETCH(int, tableVersion);
        QFETCH(bool, accepted);
        QCoreApplication::setApplicationVersion(applicationVersion);
        // As in tableRefVersion(), the comparison waits until the application version is restored,
        // so a failure here cannot spread to later tests.
        const bool result = CXmlParser::checkProjectTableVersion(tableVersion);
        QCoreApplication::setApplicationVersion(QStringLiteral("1.12.1"));
        QCOMPARE(result, accepted);
    }

    void identification_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QStringList>("fields"); // name, order number, software, para, pab, file
        // The version fields start as "0.00" in a project that identifies, and are empty in one
        // that is refused. The file name is empty after a refusal as well, which lets a caller
        // recognise it.
        const QStringList plain{"DT 4620", "462001XX", "2.14", "0.00", "0.00", "f.xml"};
        const QStringList refused{"", "", "", "", "", ""};
        auto with = [&](const QString &para, const QString &pab) {
            return QStringList{"DT 4620", "462001XX", "2.14", para, pab, "f.xml"};
        };
        // The version is Default divided by Divider with two decimals: 105 / 100 gives "1.05". A
        // zero or missing divider, a default that is no number or a divider too small for a double
        // leaves "0.00" and does not refuse the file.
        const QString version = QStringLiteral("Default=\"105\" Divider=\"100\"");
        QTest::newRow("no versions") << qzl(Project) << plain;
        QTest::newRow("parameter version") << qzl(Project + versionObject("Parameter", version)) << with("1.05", "0.00");
        QTest::newRow("process-data version")
            << qzl(Project + versionObject("PabOut_Prozessdaten", "Default=\"102\" Divider=\"100\""))
            << with("0.00", "1.02");
        QTest::newRow("PabOut inside a name") << qzl(Project + versionObject("xPabOutY", version)) << with("0.00", "1.05");
        QTest::newRow("Parameter only exactly") << qzl(Project + versionObject("Parameter2", version)) << plain;
        QTest::newRow("other object") << qzl(Project + versionObject("Setup", version)) << plain;
        QTest::newRow("project after the objects")
            << qzl(versionObject("Parameter", version) + Project) << with("1.05", "0.00");
        QTest::newRow("divider 0") << qzl(Project + versionObject("Parameter", "Default=\"105\" Divider=\"0\""))
                                   << with("0.00", "0.00");
        QTest::newRow("no divider") << qzl(Project + versionObject("Parameter", "Default=\"105\"")) << with("0.00", "0.00");
        QTest::newRow("default not a number")
            << qzl(Project + versionObject("Parameter", "Default=\"x\" Divider=\"100\"")) << with("0.00", "0.00");
        QTest::newRow("divider not finite")
            << qzl(Project + versionObject("Parameter", "Default=\"1\" Divider=\"1e-400\"")) << with("0.00", "0.00");
        // Single precision would give 16777216.00.
        QTest::newRow("double precision")
            << qzl(Project + versionObject("Parameter", "Default=\"16777217\" Divider=\"1\""))
            << with("16777217.00", "0.00");
        // For the version, the object's name must be known before its classes are met; a name that
        // follows them comes too late and the version stays "0.00". parseFileContent() treats this
        // differently: in objectNames_data() such a late name still counts.
        QTest::newRow("name after the classes")
            << qzl(Project + "<group name=\"QZL_OBJECT\"><group name=\"QZL_LINE\"><group name=\"C\">"
                             "<value name=\"Version\" Default=\"105\" Divider=\"100\"/></group></group>"
                             "<value QZL_OBJECT_NAME=\"Parameter\"/></group>")
            << plain;
        // The name in force when the classes are reached is "Setup", so the version is not taken
        // as the parameter version although the object was called "Parameter" first.
        QTest::newRow("a later name value decides")
            << qzl(Project + "<group name=\"QZL_OBJECT\"><value QZL_OBJECT_NAME=\"Parameter\"/>"
                             "<value QZL_OBJECT_NAME=\"Setup\"/><group name=\"QZL_LINE\"><group name=\"C\">"
                             "<value name=\"Version\" Default=\"105\" Divider=\"100\"/></group></group></group>")
            << plain;
        QTest::newRow("attributes spread, later ones replace")
            << qzl("<group name=\"QZL_PROJECT\"><value QZL_PROJECT_NAME=\"Alt\" QZL_PROJECT_SW_VERSION=\"2.14\"/>"
                   "<value QZL_PROJECT_NAME=\"DT 4620\"/><value QZL_PROJECT_ORDER_NUMBER=\"462001XX\"/></group>")
            << plain;
        // Without an order number the name and file name are kept but the three versions stay
        // empty, not "0.00". Refusing such a file is left to a later step: the probe reports the
        // matching fixture as not identified.
        QTest::newRow("no order number")
            << qzl("<group name=\"QZL_PROJECT\"><value QZL_PROJECT_NAME=\"DT 4620\"/></group>")
            << QStringList{"DT 4620", "", "", "", "", "f.xml"};
        QTest::newRow("unknown tags and groups ignored")
            << qzl("text<other name=\"QZL_PROJECT\"><value QZL_PROJECT_NAME=\"X\"/></other><!-- c -->"
                   "<group name=\"Sonstiges\"><value QZL_PROJECT_NAME=\"Y\"/></group>" + Project)
            << plain;
        // The table version stands in a project group of its own in front of the real one, so this
        // also shows that several project groups add up to one description.
        for (const QString &table : QStringList{"500", "510"}) {
            QTest::newRow(qPrintable("table version " + table))
                << qzl(QStringLiteral("<group name=\"QZL_PROJECT\"><value QZL_PROJECT_TABLE_VERSION=\"%1\"/></group>")
                           .arg(table) + Project)
                << plain;
        }
        // The bad table version comes last, after name, order number and parameter version have
        // been read. The whole description must still come back empty. An attribute that is
        // present but empty or not a number is refused, whereas a missing one is accepted.
        for (const QString &table : QStringList{"499", "0", "-5", "abc", ""}) {
            QTest::newRow(qPrintable("table version '" + table + "'"))
                << qzl(Project + versionObject("Parameter", version)
                       + QStringLiteral("<group name=\"QZL_PROJECT\"><value QZL_PROJECT_TABLE_VERSION=\"%1\"/></group>")
                             .arg(table))
                << refused;
        }
        QTest::newRow("table version refused in the same group")
            << qzl("<group name=\"QZL_PROJECT\"><value QZL_PROJECT_NAME=\"DT 4620\" QZL_PROJECT_ORDER_NUMBER=\"1\"/>"
                   "<value QZL_PROJECT_TABLE_VERSION=\"499\"/></group>")
            << refused;
        QTest::newRow("foreign root")
            << QStringLiteral("<QZX>") + Project + QStringLiteral("</QZX>") << refused;
    }
    void identification()
    {
        QFETCH(QString, xml);
        QFETCH(QStringList, fields);
        QDomDocument document;
        QVERIFY(document.setContent(xml));
        const CDeviceDescription d = CXmlParser::parseFileDeviceId(&document, QStringLiteral("f.xml"));
        // The extra parentheses are needed because the commas inside the braces would otherwise
        // split the macro's arguments. Comparing one list shows in the failure message which field
        // is off.
        QCOMPARE((QStringList{d.name, d.orderNumber, d.swVersion, d.paraVersion, d.pabVersion, d.fileName}), fields);
    }

    void nullDocument()
    {
        // A default-constructed QDomDocument is null, which is a different case from a null
        // pointer. For identification and content both must give an empty result.
        const QDomDocument document;
        QVERIFY(CXmlParser::parseFileDeviceId(&document, QStringLiteral("f.xml")).fileName.isEmpty());
        QVERIFY(CXmlParser::parseFileDeviceId(nullptr, QStringLiteral("f.xml")).fileName.isEmpty());
        QVERIFY(CXmlParser::parseFileContent(&document, QString()).isEmpty());
        QVERIFY(CXmlParser::parseFileContent(nullptr, QString()).isEmpty());
        QVERIFY(CXmlParser::parseFileTranslations(nullptr, QString()).first.isEmpty());
    }

    void features_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("features");
        // Each row starts with a complete project, so an unexpected result comes from the features
        // and not from a description that was refused.
        auto features = [](const QString &inner) {
            return Project + QStringLiteral("<group name=\"QZL_PROJECT_FEATURES\">") + inner + QStringLiteral("</group>");
        };
        // Values directly in a feature are collected under the key "Base", those in a subgroup
        // without a name under "Entry", and those in a named subgroup under its name. A repeated
        // key replaces the earlier group as a whole; the two are not merged.
        QTest::newRow("values only give Base")
            << features("<group name=\"RTC\"><value name=\"FC_RD\" Default=\"3\"/>"
                        "<value name=\"Format\" Default=\"dd.MM.yy\"/></group>")
            << "RTC{Base[name=FC_RD;Default=3|name=Format;Default=dd.MM.yy]}";
        QTest::newRow("subgroup without name is Entry")
            << features("<group name=\"Programme\"><group><value name=\"Rows\" Default=\"a,b\"/></group></group>")
            << "Programme{Entry[name=Rows;Default=a,b]}";
        QTest::newRow("named subgroups beside Base")
            << features("<group name=\"Programme\"><group name=\"Woche\"><value name=\"Address_RW\" Default=\"2048\"/>"
                        "</group><value name=\"FC_RD\" Default=\"3\"/><group name=\"Tag\"><value name=\"a\" Default=\"1\"/>"
                        "<value name=\"b\" Default=\"2\"/></group></group>")
            << "Programme{Base[name=FC_RD;Default=3] Tag[name=a;Default=1|name=b;Default=2] "
               "Woche[name=Address_RW;Default=2048]}";
        QTest::newRow("empty subgroup stores nothing")
            << features("<group name=\"P\"><value name=\"FC_RD\" Default=\"3\"/><group name=\"Leer\"/></group>")
            << "P{Base[name=FC_RD;Default=3]}";
        QTest::newRow("later subgroup of the same key replaces")
            << features("<group name=\"P\"><group name=\"W\"><value name=\"a\" Default=\"1\"/></group>"
                        "<group name=\"W\"><value name=\"b\" Default=\"2\"/></group></group>")
            << "P{W[name=b;Default=2]}";
        QTest::newRow("deeper groups ignored")
            << features("<group name=\"P\"><group name=\"W\"><value name=\"a\" Default=\"1\"/>"
                        "<group name=\"Tief\"><value name=\"x\" Default=\"9\"/></group></group></group>")
            << "P{W[name=a;Default=1]}";
        QTest::newRow("later feature replaces, direct values ignored")
            << features("<value name=\"x\" Default=\"1\"/><group name=\"RTC\"><value name=\"FC_RD\" Default=\"3\"/>"
                        "</group><group name=\"RTC\"><value name=\"FC_RD\" Default=\"4\"/></group>")
            << "RTC{Base[name=FC_RD;Default=4]}";
        // A feature without entries is still stored, with no groups, so its presence can be asked
        // for. A subgroup without entries, by contrast, leaves no key.
        QTest::newRow("feature without entries") << features("<group name=\"Firmwareupdate\"/>") << "Firmwareupdate{}";
        QTest::newRow("a later features group replaces the table")
            << features("<group name=\"RTC\"><value name=\"a\" Default=\"1\"/></group>")
                   + "<group name=\"QZL_PROJECT_FEATURES\"><group name=\"IOMapping\"/></group>"
            << "IOMapping{}";
        // The DOM keeps no attribute order: "name" and "Default" come first, then by name.
        QTest::newRow("attribute indices")
            << features("<group name=\"P\"><value Text=\"t\" Default=\"1\" name=\"n\" Alpha=\"a\"/></group>")
            << "P{Base[name=n;Default=1;Alpha=a;Text=t]}";
    }
    void features()
    {
        QFETCH(QString, body);
        QFETCH(QString, features);
        QDomDocument document;
        QVERIFY(document.setContent(qzl(body)));
        // The file name is irrelevant here, so an empty one is passed. The features come with the
        // identification; no content needs to be read for them.
        QCOMPARE(describeFeatures(CXmlParser::parseFileDeviceId(&document, QString()).features), features);
    }

    void objectNames_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("objects");
        // The result is written as "object:first class". In "second name of an earlier object" the
        // second object is called B and then A; its last name counts, so it replaces the first
        // object and the result is "A:x", with no B left over.
        QTest::newRow("later object of the same name replaces")
            << objectWithClass(nameValue("A"), "a1") + objectWithClass(nameValue("A"), "a2") << "A:a2";
        QTest::newRow("two names: the last counts")
            << objectWithClass(nameValue("A") + nameValue("B"), "b") << "B:b";
        QTest::newRow("second name of an earlier object")
            << objectWithClass(nameValue("A"), "a") + objectWithClass(nameValue("B") + nameValue("A"), "x") << "A:x";
        QTest::newRow("same name twice") << objectWithClass(nameValue("A") + nameValue("A"), "a") << "A:a";
        QTest::newRow("unnamed object ignored")
            << objectWithClass(QString(), "u") + objectWithClass(nameValue("A"), "a") << "A:a";
        QTest::newRow("name after the classes")
            << "<group name=\"QZL_OBJECT\"><group name=\"QZL_LINE\"><group name=\"c\"/></group>"
               + nameValue("A") + "</group>"
            << "A:c";
        QTest::newRow("other groups are no objects")
            << "<group name=\"QZL_OBJECTS\">" + nameValue("B") + "</group>" + objectWithClass(nameValue("A"), "a")
            << "A:a";
    }
    // Every map is in the result under one key at most; the others are gone (ASan watches).
    void objectNames()
    {
        QFETCH(QString, body);
        QFETCH(QString, objects);
        QDomDocument document;
        QVERIFY(document.setContent(qzl(body)));
        // The caller owns the maps behind the returned pointers and has to delete them. A map
        // stored under two keys would be deleted twice, a replaced one that nobody freed would
        // leak; the rows with repeated names provoke both cases.
        const QMap<QString, CElementMap *> content = CXmlParser::parseFileContent(&document, QString());
        QStringList described;
        // value(0) gives a default class when the list is empty, so an object without classes
        // shows as "name:" and does not trip an assertion.
        for (auto it = content.cbegin(); it != content.cend(); ++it)
            described.append(it.key() + QLatin1Char(':') + it.value()->classes.value(0).name);
        // The pointers are counted before they are deleted and compared afterwards. If the
        // comparison came first, a failure would return early and leak the maps. The size of
        // content can still be read later, because qDeleteAll() frees the objects and leaves the
        // container as it is.
        const int distinct = QSet<CElementMap *>(content.cbegin(), content.cend()).size();
        qDeleteAll(content);
        QCOMPARE(described.join(QLatin1Char(',')), objects);
        QCOMPARE(distinct, content.size());
    }

    void contentStructure()
    {
        const QString body = QStringLiteral(R"(
<group name="QZL_OBJECT">
  <value QZL_OBJECT_NAME="Parameter"/>
  text <!-- comment -->
  <other name="QZL_LINE"><group name="Fremd"/></other>
  <group name="QZL_LINE">
    <value name="FC_RD" Default="3"/>
    <value name="NoDefault"/>
    <value Default="5"/>
    <value name="Empty" Default=""/>
    <item name="FC_WR" Default="16"/>
    <group name="C1" Text="Klasse 1">
      <value name="Address_RD" Default="4096"/>
      <value name="Version"/>
      <group name="E1" Text="Element 1">
        <value Parameter="A" DataId="0" Datatype="uint16_t"/>
        <value Parameter="B" Text="b"/>
        <group name="tiefer"><value Parameter="Z"/></group>
      </group>
      <group name="E2"/>
    </group>
    <group name="C2"/>
  </group>
  <group name="QZL_TYPE_LIST">
    <value Parameter="_A" List="x,y"/>
    <group name="ignored"/>
    <value List="z"/>
  </group>
  <group name="QZL_TYPE_BITFIELD">
    <value Parameter="ignored"/>
    <group name="Bits" Text="Bitfeld">
      <value Parameter="b0" Default="1" Text="B0" List="aus,ein"/>
      <value Parameter="r" Default="15" Visibility="false"/>
    </group>
  </group>
  <group name="QZL_LINE"><group name="C3" Text="Klasse 3"/></group>
  <group name="Unbekannt"><value name="FC_WRS" Default="6"/></group>
</group>)");
        // The body mixes usable parts with text, a comment, unknown tags, unknown groups and
        // groups nested too deep, so the checks below also prove what is left out. One expected
        // class list therefore covers several rules at once.
        QDomDocument document;
        QVERIFY(document.setContent(qzl(body)));
        const QMap<QString, CElementMap *> content = CXmlParser::parseFileContent(&document, QString());
        QCOMPARE(content.keys(), QStringList{"Parameter"});
        // The map is copied before the originals are deleted, so the many checks that follow can
        // return early without leaking. The key comparison above ensures that the pointer exists
        // before it is dereferenced.
        const CElementMap map = *content.value("Parameter");
        qDeleteAll(content);

        // Of the five candidates one is left: a feature needs a name and a non-empty Default and
        // must be a value element. Entries with no Default, no name or an empty Default fall out,
        // as do the item element and the value in the unknown group.
        QCOMPARE(map.features, (QList<FeatureElement>{{"FC_RD", "3"}}));
        // C1 and C2 come from the first line group and C3 from the second. Line groups of one
        // object add to each other, unlike repeated objects or features, where the later one
        // replaces the earlier.
        QCOMPARE(map.classes.size(), 3);
        const CElementClass c1 = map.classes.at(0);
        QCOMPARE(c1.name, QStringLiteral("C1"));
        QCOMPARE(c1.text, QStringLiteral("Klasse 1"));
        // "Version" has no Default here and is therefore not stored as a class feature.
        QCOMPARE(c1.features, (QList<FeatureElement>{{"Address_RD", "4096"}}));
        QCOMPARE(c1.elements.size(), 2);
        QCOMPARE(c1.elements.at(0).name, QStringLiteral("E1"));
        QCOMPARE(c1.elements.at(0).text, QStringLiteral("Element 1"));
        // The value inside the nested group "tiefer" is not counted: values are taken from the
        // element itself and not from deeper levels.
        QCOMPARE(c1.elements.at(0).values.size(), 2);
        QCOMPARE(describeTable(c1.elements.at(0).values.at(0)), QStringLiteral("DataId=0;Datatype=uint16_t;Parameter=A"));
        QCOMPARE(describeTable(c1.elements.at(0).values.at(1)), QStringLiteral("Parameter=B;Text=b"));
        QCOMPARE(c1.elements.at(1).name, QStringLiteral("E2"));
        QVERIFY(c1.elements.at(1).text.isEmpty());
        QVERIFY(c1.elements.at(1).values.isEmpty());
        QCOMPARE(map.classes.at(1).name, QStringLiteral("C2"));
        QVERIFY(map.classes.at(1).text.isEmpty() && map.classes.at(1).elements.isEmpty());
        QCOMPARE(map.classes.at(2).name, QStringLiteral("C3"));

        // The two list and bitfield groups are read in opposite ways: a type list takes its direct
        // values and ignores subgroups, a bitfield group takes its subgroups and ignores direct
        // values. An incomplete entry such as "List=z" is kept.
        QCOMPARE(map.listTypes.size(), 2);
        QCOMPARE(describeTable(map.listTypes.at(0)), QStringLiteral("List=x,y;Parameter=_A"));
        QCOMPARE(describeTable(map.listTypes.at(1)), QStringLiteral("List=z"));
        QCOMPARE(map.bitfieldTypes.size(), 1);
        QCOMPARE(map.bitfieldTypes.at(0).name, QStringLiteral("Bits"));
        QCOMPARE(map.bitfieldTypes.at(0).text, QStringLiteral("Bitfeld"));
        QCOMPARE(map.bitfieldTypes.at(0).values.size(), 2);
        QCOMPARE(describeTable(map.bitfieldTypes.at(0).values.at(1)),
                 QStringLiteral("Default=15;Parameter=r;Visibility=false"));
    }

    void realisticIdentification()
    {
        const QString path = descriptions(RealisticName);
        CXmlParser parser;
        QVERIFY(parser.readFileDeviceId(path));
        const QJsonObject ident = m_expected.value("identification").toObject();
        QCOMPARE(parser.description.name, ident.value("name").toString());
        QCOMPARE(parser.description.orderNumber, ident.value("orderNumber").toString());
        QCOMPARE(parser.description.swVersion, ident.value("swVersion").toString());
        QCOMPARE(parser.description.paraVersion, ident.value("paraVersion").toString());
        QCOMPARE(parser.description.pabVersion, ident.value("pabVersion").toString());
        QCOMPARE(parser.description.fileName, path);
        // These two repeat fields already compared, now with fixed text. A key missing from the
        // JSON reads as an empty string and would match an empty field; the literals rule that
        // out.
        QCOMPARE(parser.description.name, QStringLiteral("DT 4620"));
        QCOMPARE(parser.description.paraVersion, QStringLiteral("1.05"));
        // Identifying a file fills the description alone. The content stays empty until
        // readFileContent() is called.
        QVERIFY(parser.content.isEmpty());
    }

    void realisticFeaturesAndContent()
    {
        CXmlParser parser;
        // Reading the content also fills the description, so the features can be checked on the
        // same parser without a separate identification.
        QVERIFY(parser.readFileContent(descriptions(RealisticName)));

        const QJsonObject features = m_expected.value("features").toObject();
        // Equal sizes plus a lookup of each expected key prove that the key sets are equal,
        // without depending on the order of the hash. The groups below are compared in the same
        // way.
        QCOMPARE(parser.description.features.size(), features.size());
        for (auto f = features.begin(); f != features.end(); ++f) {
            QVERIFY2(parser.description.features.contains(f.key()), qPrintable(f.key()));
            const FeatureGroups groups = parser.description.features.value(f.key());
            const QJsonObject expectedGroups = f.value().toObject();
            QCOMPARE(groups.size(), expectedGroups.size());
            for (auto g = expectedGroups.begin(); g != expectedGroups.end(); ++g) {
                const QList<FeatureAttributes> entries = groups.value(g.key());
                const QJsonArray expectedEntries = g.value().toArray();
                QCOMPARE(entries.size(), expectedEntries.size());
                for (int i = 0; i < entries.size(); ++i)
                    compareEntry(entries.at(i), expectedEntries.at(i).toArray());
            }
        }

        const QJsonObject content = m_expected.value("content").toObject();
        // Both key lists are sorted, so they can be compared directly. This must come before the
        // loop, which dereferences the pointer found under each key: a missing object would give a
        // null pointer there.
        QCOMPARE(parser.content.keys(), content.keys());
        for (auto it = content.begin(); it != content.end(); ++it)
            compareContent(*parser.content.value(it.key()), it.value().toObject());
    }

    // Every feature the system knows is there, with values that read as their keys say.
    void realisticFeatureValues()
    {
        CXmlParser parser;
        QVERIFY(parser.readFileDeviceId(descriptions(RealisticName)));
        QSet<int> types;
        for (auto it = parser.description.features.cbegin(); it != parser.description.features.cend(); ++it) {
            // A feature gets its name first and then its groups, the key and the value of one
            // table entry. The parser's result is passed on unchanged, so this checks that both
            // sides agree on the names "Base", "name" and "Default".
            CFunctionalFeature feature;
            feature.setName(it.key());
            feature.setup(it.value());
            QVERIFY(feature.enabled);
            types.insert(feature.type);
            if (feature.type == CFunctionalFeature::FEATURE_IO_MAPPING) {
                QCOMPARE(feature.value("IOs", "Base"), QVariant(2u));
                QCOMPARE(feature.value("List", "Base").toStringList().size(), 4);
            } else if (feature.type == CFunctionalFeature::FEATURE_PROGRAMME) {
                QCOMPARE(feature.value("Address_RW", "Selbsttest"), QVariant(2048u));
                // The address belongs to the subgroup "Selbsttest". Asking for it in "Base" must
                // give an invalid value, which shows that a lookup does not fall back from one
                // group to another.
                QVERIFY(!feature.value("Address_RW", "Base").isValid());
            }
        }
        // The set makes the order of the features irrelevant but still demands that each of the
        // six types occurs in the fixture. Adding or dropping a feature there can require a change
        // here.
        QCOMPARE(types, (QSet<int>{1, 2, 3, 4, 5, 6}));
    }

    // The value tables keep the texts, so items read numbers a float would change exactly.
    void realisticLargeNumbers()
    {
        CXmlParser parser;
        QVERIFY(parser.readFileContent(descriptions(RealisticName)));
        QHash<QString, QString> table;
        for (const CElementClass &c : parser.content.value("Parameter")->classes)
            for (const CElement &e : c.elements)
                for (const QHash<QString, QString> &v : e.values)
                    if (v.value("Parameter") == "Anlagenkennung")
                        table = v;
        // The number is above 2^24 = 16777216, where a float holds only even values: 20240517
        // would become 20240516. The text comparison also catches the case that no value matched
        // and the table stayed empty.
        QCOMPARE(table.value("Default"), QStringLiteral("20240517"));
        CItem item(nullptr);
        QVERIFY(!item.setup(table));
        QCOMPARE(item.defaultValue().toDouble(), 20240517.0);
        // The largest 32-bit unsigned number. A float would round it up to 4294967296, one more
        // than the type can hold.
        QCOMPARE(item.max(), 4294967295.0);
    }

    void rereadingReplacesContent()
    {
        CXmlParser parser;
        QVERIFY(parser.readFileContent(descriptions(RealisticName)));
        QVERIFY(parser.readFileContent(descriptions("variants/two_names.xml")));
        // The realistic file has a "Setup" object and this variant does not. Its absence shows
        // that the second reading replaced the content and did not add to it.
        QCOMPARE(parser.content.keys(),
                 (QStringList{"DeviceInfo", "Inbetriebnahme", "PabOut_Prozessdaten", "Parameter"}));
        // A refused file leaves nothing of the earlier reading behind.
        QVERIFY(!parser.readFileContent(descriptions("variants/table_499.xml")));
        QVERIFY(parser.content.isEmpty());
        QVERIFY(parser.description.name.isEmpty());
        // The same parser must work again after a refusal, with all four objects back.
        QVERIFY(parser.readFileContent(descriptions(RealisticName)));
        QCOMPARE(parser.content.size(), 4);
    }

    void missingFile()
    {
        CXmlParser parser;
        // A good file is read first so that the description is filled. The checks after the
        // failure then prove that it was cleared, which a fresh parser could not show.
        QVERIFY(parser.readFileDeviceId(descriptions(RealisticName)));
        QVERIFY(!parser.readFileDeviceId(descriptions("variants/nowhere.xml")));
        QVERIFY(parser.description.name.isEmpty());
        QVERIFY(parser.description.fileName.isEmpty());
        QVERIFY(!parser.readFileContent(descriptions("variants/nowhere.xml")));
        QVERIFY(parser.content.isEmpty());
        const auto languages = parser.readDeviceLanguages(descriptions("variants/nowhere.xml"));
        QVERIFY(languages.first.isEmpty() && languages.second.isEmpty());
    }

    // Files named like descriptions that cannot be one are never read: a huge file, a file
    // just over the limit, a link to an endless device and a pipe (whose opening would block).
    void oddFilesNotRead()
    {
        QTemporaryDir dir(TestEnv::tempPath("odd-XXXXXX"));
        QVERIFY(dir.isValid());
        const QString realistic = dir.filePath(RealisticName);
        QVERIFY(QFile::copy(descriptions(RealisticName), realistic));
        const QStringList odd{dir.filePath("huge.xml"), dir.filePath("over.xml"), dir.filePath("zero.xml"),
                              dir.filePath("pipe.xml")};
        // The sizes are 1 GiB and one byte over the limit. Both pairs need the same type for the
        // braced list, hence the qint64 in front of the shift.
        for (const auto &sized : {qMakePair(odd.at(0), qint64(1) << 30),
                                  qMakePair(odd.at(1), CXmlParser::MAX_FILE_BYTES + 1)}) {
            QFile file(sized.first);
            // Sparse: no disk space taken.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(sized.second));
        }
        QVERIFY(QFile::link("/dev/zero", odd.at(2)));
        // A pipe opened for reading waits until somebody writes to it. A parser that opened this
        // one would hang the test, so the file type has to be examined before the opening.
        QCOMPARE(::mkfifo(QFile::encodeName(odd.at(3)).constData(), 0600), 0);

        // ru_maxrss is a peak that never falls, so the value after the calls minus the value
        // before is what the calls added to the highest use so far.
        rusage before = {};
        ::getrusage(RUSAGE_SELF, &before);
        QElapsedTimer clock;
        clock.start();
        const QList<CDeviceDescription> known = CXmlParser::readFileDeviceIds(QStringList{realistic} + odd);
        // The count is checked before first() is used, which needs a list that is not empty. The
        // readable file stands in front of the odd ones, and they must not spoil its result.
        QCOMPARE(known.size(), 1);
        QCOMPARE(known.first().fileName, realistic);
        for (const QString &file : odd) {
            QVERIFY(!CXmlParser::isDescriptionFile(file));
            CXmlParser parser;
            // Each way into the parser is tried on its own, because each takes a path from outside
            // and has to do the check itself or share it.
            QVERIFY(!parser.readFileDeviceId(file));
            QVERIFY(!parser.readFileContent(file));
            QVERIFY(parser.readDeviceLanguages(file).first.isEmpty());
        }
        QVERIFY(CXmlParser::isDescriptionFile(realistic));
        // The language search goes through the whole folder by itself, so it meets the odd files
        // without being handed their names.
        const QStringList languages = CXmlParser::languageFiles(known.first(), dir.path());
        for (const QString &file : odd)
            QVERIFY(!languages.contains(file));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        // Far below the huge file, with room for a sanitizer's quarantine.
        rusage after = {};
        ::getrusage(RUSAGE_SELF, &after);
        // On Linux the unit is kilobytes, so the bound is 300 MiB, while loading the 1 GiB file
        // would add about 1048576.
        QVERIFY2(after.ru_maxrss - before.ru_maxrss < 300 * 1024, qPrintable(QString::number(after.ru_maxrss)));
    }

    // The file's name and order number must match exactly; unreadable, refused and foreign
    // files are passed over.
    void languageFilesMatchTheDescription()
    {
        CXmlParser parser;
        QVERIFY(parser.readFileDeviceId(descriptions(RealisticName)));
        const QString folder = descriptions("variants/translations");
        // The whole list is compared, so this proves both that the English file is found and that
        // the other files in the folder are left out.
        QCOMPARE(CXmlParser::languageFiles(parser.description, folder),
                 QStringList{QDir(folder).filePath("Morvane_DT4620_english.xml")});
        // Changing just the order number switches the match to the other file, although the name
        // is the same. The name alone is therefore not enough to link a translation to a
        // description.
        CDeviceDescription other = parser.description;
        other.orderNumber = QStringLiteral("462002XX");
        QCOMPARE(CXmlParser::languageFiles(other, folder),
                 QStringList{QDir(folder).filePath("Morvane_DT4620_other_order.xml")});
        // A folder that does not exist gives an empty list and no error.
        QVERIFY(CXmlParser::languageFiles(parser.description, descriptions("nowhere")).isEmpty());
        // Unreadable and refused files identify as nothing; an empty description owns none.
        QVERIFY(CXmlParser::languageFiles(CDeviceDescription(), folder).isEmpty());
    }

    void realisticTranslation()
    {
        CXmlParser parser;
        QVERIFY(parser.readFileContent(descriptions(RealisticName)));
        const auto languages = parser.readDeviceLanguages(descriptions("translations/Morvane_DT4620_english.xml"));
        QCOMPARE(languages.first, QStringLiteral("english"));
        // Translations are looked up by the original text as a whole. A list such as the one below
        // is one key with its commas included, and not three separate entries.
        QCOMPARE(languages.second.value("Grenzwert 1"), QStringLiteral("Limit 1"));
        QCOMPARE(languages.second.value("2-Leiter,3-Leiter,4-Leiter"), QStringLiteral("2-wire,3-wire,4-wire"));
        // The fixture translates every caption of the description.
        for (const CElementMap *map : qAsConst(parser.content))
            for (const CElementClass &c : map->classes)
                for (const CElement &e : c.elements)
                    for (const QHash<QString, QString> &v : e.values)
                        QVERIFY2(languages.second.contains(v.value("Text")), qPrintable(v.value("Text")));
    }

    void translations_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("texts");
        const QString language = QStringLiteral("<value QZL_LANGUAGE_NAME=\"english\"/>");
        auto group = [](const QString &inner) {
            return QStringLiteral("<group name=\"QZL_LANGUAGES\">") + inner + QStringLiteral("</group>");
        };
        // An entry needs both the text and a non-empty translation. Untranslated texts are left
        // out and not stored as empty, so a lookup can tell that there is no translation.
        QTest::newRow("texts") << group(language + "<group name=\"QZL_LINE\"><value Text=\"a\" value=\"A\"/>"
                                                   "<value Text=\"b\" value=\"B\"/></group>")
                               << "english" << "a=A;b=B";
        QTest::newRow("without value no translation")
            << group(language + "<group name=\"QZL_LINE\"><value Text=\"a\"/><value Text=\"b\" value=\"\"/>"
                                "<value value=\"C\"/><value Text=\"d\" value=\"D\"/></group>")
            << "english" << "d=D";
        QTest::newRow("repeated text keeps the last")
            << group(language + "<group name=\"QZL_LINE\"><value Text=\"a\" value=\"1\"/>"
                                "<value Text=\"a\" value=\"2\"/></group>")
            << "english" << "a=2";
        // A later line group replaces the whole table: "a" is gone and not merged with "b". The
        // language name may stand before or after a line group.
        QTest::newRow("the last line group counts")
            << group("<group name=\"QZL_LINE\"><value Text=\"a\" value=\"A\"/></group>" + language
                     + "<group name=\"QZL_LINE\"><value Text=\"b\" value=\"B\"/></group>")
            << "english" << "b=B";
        // Group names must match exactly. "QZL_LANGUAGE" and "QZL_LINES" each differ by one letter
        // from the real names, so neither the language nor the texts are taken.
        QTest::newRow("other groups ignored")
            << "<group name=\"QZL_LANGUAGE\">" + language + "</group>"
                   + group("<group name=\"QZL_LINES\"><value Text=\"a\" value=\"A\"/></group>")
            << "" << "";
    }
    void translations()
    {
        QFETCH(QString, body);
        QFETCH(QString, language);
        QFETCH(QString, texts);
        QDomDocument document;
        QVERIFY(document.setContent(qzl(body)));
        const auto result = CXmlParser::parseFileTranslations(&document, QString());
        QCOMPARE(result.first, language);
        QCOMPARE(describeTable(result.second), texts);
    }
};

// Creates a QCoreApplication without a GUI, so the tests run without a display. The include after
// it is needed because the class with Q_OBJECT is defined in a source file, whose generated code
// has to be compiled along with it.
QTEST_GUILESS_MAIN(TestCXmlParser)
#include "tst_cxmlparser.moc"
