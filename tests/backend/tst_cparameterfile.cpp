#include "cparameterfile.h"
#include "ctreemodel.h"
#include "cxmlparser.h"
#include "otheruser.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>

typedef QMap<QString, QString> Header;
typedef QHash<QString, QString> Attributes;

Q_DECLARE_METATYPE(Header)

namespace {

const char NoGuiOption[] = "--save-pdf-without-gui";

Attributes value(const QString &name, const QString &type, int id, const QString &def,
                 const Attributes &extra = {})
{
    Attributes attributes{{"Parameter", name}, {"Datatype", type}, {"DataId", QString::number(id)},
                          {"Default", def}, {"Text", name + " caption"}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        attributes.insert(it.key(), it.value());
    return attributes;
}

CElement element(const QString &name, const QList<Attributes> &values)
{
    CElement e;
    e.name = name;
    e.text = name + " caption";
    e.values = values;
    return e;
}

CElementClass elementClass(const QString &name, const QList<CElement> &elements)
{
    CElementClass c;
    c.name = name;
    c.text = name + " caption";
    c.elements = elements;
    return c;
}

std::unique_ptr<CTreeModel> treeModel(const CElementMap &map, const QString &name = "Parameter")
{
    auto model = std::make_unique<CTreeModel>(name, nullptr);
    model->setupListEntries(map.listTypes);
    model->setupBitfieldEntries(map.bitfieldTypes);
    model->setupFeatures(map.features);
    model->setupModel(map.classes);
    return model;
}

// A class with one element holding one uint16 value 3 with DataId 0.
std::unique_ptr<CTreeModel> singleValueModel()
{
    CElementMap map;
    map.classes = {elementClass("G", {element("G", {value("V", "uint16_t", 0, "3")})})};
    return treeModel(map);
}

// Texts, a date and time, a float, 32-bit values beyond single precision, a bit field with
// bits, a hidden value and a class with two elements.
std::unique_ptr<CTreeModel> mixedModel()
{
    CElementMap map;
    CElement flags;
    flags.name = "Flags";
    flags.values = {{{"Parameter", "Alarm"}, {"Default", "1"}, {"Text", "Alarm bit"}},
                    {{"Parameter", "Mode"}, {"Default", "2"}, {"Text", "Mode bits"}}};
    map.bitfieldTypes = {flags};
    map.classes = {
        elementClass("Info", {element("Info", {value("Device", "text16_t", 1, "0"),
                                               value("Tag", "text8_t", 2, "0"),
                                               value("Stamp", "datetime", 3, "0")})}),
        elementClass("Setup",
                     {element("Limits", {value("Threshold", "float", 10, "21.5", {{"Unit", "°C"}}),
                                         value("Counter", "uint32_t", 11, "4000000001"),
                                         value("Offset", "int32_t", 12, "-2147483648")}),
                      element("Outputs", {value("Flags", "bit16_t", 20, "5"),
                                          value("Hidden", "uint16_t", 21, "7", {{"Visibility", "false"}})})}),
    };
    auto model = treeModel(map);
    model->findChild<CItem *>("Info_Device")->setValue(QStringLiteral("DT 4620 <Füllstand> & \"Tank\""));
    model->findChild<CItem *>("Info_Tag")->setValue(QStringLiteral("T-1"));
    model->findChild<CItem *>("Info_Stamp")->setValue(QDateTime(QDate(2024, 2, 3), QTime(14, 5, 9)));
    return model;
}

QString pdfText(const QString &path)
{
    QByteArray out;
    if (TestEnv::run(QStringLiteral("pdftotext"), {"-layout", path, "-"}, &out) != 0)
        return QString();
    return QString::fromUtf8(out);
}

QString cellText(QTextTable *table, int row, int column)
{
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

QStringList blockTexts(QTextFrame *frame)
{
    QStringList lines;
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        if (!it.currentFrame())
            lines << it.currentBlock().text();
    }
    return lines;
}

QTextTable *tableOf(QTextDocument *document)
{
    for (QTextFrame *frame : document->rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            return table;
    }
    return nullptr;
}

QTextFrame *headerFrameOf(QTextDocument *document)
{
    for (QTextFrame *frame : document->rootFrame()->childFrames()) {
        if (!qobject_cast<QTextTable *>(frame))
            return frame;
    }
    return nullptr;
}

// The file-size limit of this process, lowered for one scope so that writing a file beyond a
// few bytes fails as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }
    bool isActive() const { return m_active; }

private:
    rlimit m_saved{};
    bool m_active = false;
};

const QByteArray GoldenSingleValue = R"(<?xml version="1.0" encoding="UTF-8"?>
<KCP_PARA>
    <value Parameter="KCP_ParameterfileVersion" Default="1"/>
    <group name="description">
        <value Parameter="le_date" Default="03.02.2024 14:05:09"/>
        <value Parameter="le_device" Default="DT 4620"/>
    </group>
    <group name="entries">
        <group name="G">
            <value Parameter="G_V" DataId="0" Datatype="uint16_t" Default="3"/>
        </group>
    </group>
</KCP_PARA>
)";

const QByteArray GoldenEmptyHeader = R"(<?xml version="1.0" encoding="UTF-8"?>
<KCP_PARA>
    <value Parameter="KCP_ParameterfileVersion" Default="1"/>
    <group name="description"/>
    <group name="entries">
        <group name="G">
            <value Parameter="G_V" DataId="0" Datatype="uint16_t" Default="3"/>
        </group>
    </group>
</KCP_PARA>
)";

const QByteArray GoldenNested = R"(<?xml version="1.0" encoding="UTF-8"?>
<KCP_PARA>
    <value Parameter="KCP_ParameterfileVersion" Default="1"/>
    <group name="description">
        <value Parameter="le_customer" Default="Müller &amp; Söhne &lt;GmbH&gt;"/>
    </group>
    <group name="entries">
        <group name="Info">
            <value Parameter="Info_Device" DataId="1" Datatype="text" Default="DT 4620 &lt;Füllstand&gt; &amp; &quot;Tank&quot;"/>
            <value Parameter="Info_Tag" DataId="2" Datatype="text8_t" Default="T-1"/>
            <value Parameter="Info_Stamp" DataId="3" Datatype="datetime" Default="2024-02-03T14:05:09"/>
        </group>
        <group name="Setup">
            <group name="Limits">
                <value Parameter="Limits_Threshold" DataId="10" Datatype="float" Default="21.5"/>
                <value Parameter="Limits_Counter" DataId="11" Datatype="uint32_t" Default="4000000001"/>
                <value Parameter="Limits_Offset" DataId="12" Datatype="int32_t" Default="-2147483648"/>
            </group>
            <group name="Outputs">
                <value Parameter="Outputs_Flags" DataId="20" Datatype="bit16_t" Default="5"/>
                <value Parameter="Outputs_Hidden" DataId="21" Datatype="uint16_t" Default="7"/>
            </group>
        </group>
    </group>
</KCP_PARA>
)";

// How a file that the user may write but not replace is set up.
enum SharedFolder { NoCreating, Sticky, Link };

} // namespace

class TestCParameterFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("1.12.1"));
        QVERIFY(m_dir.isValid());
    }

    void goldenFile_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<Header>("header");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("class with a single element")
            << "single" << Header{{"le_device", "DT 4620"}, {"le_date", "03.02.2024 14:05:09"}}
            << GoldenSingleValue;
        QTest::newRow("empty header") << "single" << Header() << GoldenEmptyHeader;
        QTest::newRow("element groups, no root and no bits")
            << "mixed" << Header{{"le_customer", "Müller & Söhne <GmbH>"}} << GoldenNested;
    }

    void goldenFile()
    {
        QFETCH(QString, model);
        QFETCH(Header, header);
        QFETCH(QByteArray, expected);
        const auto tree = model == "single" ? singleValueModel() : mixedModel();
        const QString file = path(QStringLiteral("golden.prx"));
        QVERIFY(CParameterFile::saveFile(file, header, CParameterFile::parameterData(tree.get())));
        QCOMPARE(TestEnv::readFile(file), expected);
        QCOMPARE(CParameterFile::createContent(header, CParameterFile::parameterData(tree.get())), expected);
    }

    void loadsGroupAndValueEntries()
    {
        const QString file = path(QStringLiteral("single.prx"));
        QVERIFY(TestEnv::writeFile(file, GoldenSingleValue));
        Header header{{"stale", "x"}};
        QList<CDataPoint> points{CDataPoint()};
        QVERIFY(CParameterFile::loadFile(file, &header, &points));
        QCOMPARE(header, (Header{{"le_device", "DT 4620"}, {"le_date", "03.02.2024 14:05:09"}}));
        QCOMPARE(points.size(), 2);
        QCOMPARE(points[0].parameter, QStringLiteral("G"));
        QCOMPARE(points[0].type, CItem::TYPE_ELEMENT);
        QCOMPARE(points[0].id, 0);
        QVERIFY(!points[0].value.isValid());
        QCOMPARE(points[1].parameter, QStringLiteral("G_V"));
        QCOMPARE(points[1].type, CItem::TYPE_UINT16_T);
        QCOMPARE(points[1].id, 0);
        QCOMPARE(points[1].value.userType(), int(QMetaType::Double));
        QCOMPARE(points[1].value.toDouble(), 3.0);
        for (const CDataPoint &point : points) {
            QVERIFY(point.caption.isEmpty() && point.unit.isEmpty() && point.valueText.isEmpty());
            QVERIFY(!point.visible);
        }
    }

    void roundTrip()
    {
        const auto model = mixedModel();
        const QList<CDataPoint> saved = CParameterFile::parameterData(model.get());
        const Header header{{"le_device", "DT 4620"}, {"le_customer", "Müller & Söhne"}, {"x_extra", ""}};
        const QString file = path(QStringLiteral("mixed.prx"));
        QVERIFY(CParameterFile::saveFile(file, header, saved));

        Header loadedHeader;
        QList<CDataPoint> loaded;
        QVERIFY(CParameterFile::loadFile(file, &loadedHeader, &loaded));
        QCOMPARE(loadedHeader, header);

        // Classes and elements come back as group entries; root and bits are not in the file.
        QStringList names;
        for (const CDataPoint &point : loaded)
            names << point.parameter;
        QCOMPARE(names, (QStringList{"Info", "Info_Device", "Info_Tag", "Info_Stamp", "Setup", "Limits",
                                     "Limits_Threshold", "Limits_Counter", "Limits_Offset", "Outputs",
                                     "Outputs_Flags", "Outputs_Hidden"}));
        QHash<QString, CDataPoint> byName;
        for (const CDataPoint &point : loaded)
            byName.insert(point.parameter, point);
        for (const char *group : {"Info", "Setup", "Limits", "Outputs"}) {
            QCOMPARE(byName[group].type, CItem::TYPE_ELEMENT);
            QCOMPARE(byName[group].id, 0);
        }

        QCOMPARE(byName["Info_Device"].value, QVariant(QStringLiteral("DT 4620 <Füllstand> & \"Tank\"")));
        QCOMPARE(byName["Info_Device"].type, CItem::TYPE_TEXT16_T);
        QCOMPARE(byName["Info_Tag"].value, QVariant(QStringLiteral("T-1")));
        QCOMPARE(byName["Info_Stamp"].value, QVariant(CItem::deviceDateTime(QDate(2024, 2, 3), QTime(14, 5, 9))));
        QCOMPARE(byName["Limits_Threshold"].value, QVariant(21.5));
        QCOMPARE(byName["Limits_Threshold"].type, CItem::TYPE_REAL);
        // Above 2^24 single precision would give 4000000000.
        QCOMPARE(byName["Limits_Counter"].value.userType(), int(QMetaType::Double));
        QCOMPARE(byName["Limits_Counter"].value.toDouble(), 4000000001.0);
        QCOMPARE(byName["Limits_Counter"].id, 11);
        QCOMPARE(byName["Limits_Offset"].value.toDouble(), -2147483648.0);
        QCOMPARE(byName["Outputs_Flags"].value.toDouble(), 5.0);
        QCOMPARE(byName["Outputs_Flags"].type, CItem::TYPE_BIT16_T);
        QCOMPARE(byName["Outputs_Hidden"].value.toDouble(), 7.0);

        // Saving what was loaded gives the same entries again.
        QVERIFY(CParameterFile::saveFile(file, loadedHeader, loaded));
        QList<CDataPoint> again;
        QVERIFY(CParameterFile::loadFile(file, &loadedHeader, &again));
        QCOMPARE(again.size(), loaded.size());
        for (int i = 0; i < loaded.size(); ++i) {
            QCOMPARE(again[i].parameter, loaded[i].parameter);
            QCOMPARE(again[i].id, loaded[i].id);
            QCOMPARE(again[i].type, loaded[i].type);
            QCOMPARE(again[i].value, loaded[i].value);
        }
    }

    // A device date in the hour the PC's summer time skips is saved as its fields and goes
    // back into the item as the device held it.
    void dateTimeInSummerTimeGap()
    {
        QVERIFY(TestEnv::summerTimeZone());
        const QByteArray held = QByteArray::fromHex("0007021e031d07ea");
        const auto source = mixedModel();
        source->findChild<CItem *>("Info_Stamp")->setData(held);
        const QString file = path(QStringLiteral("gap.prx"));
        QVERIFY(CParameterFile::saveFile(file, Header(), CParameterFile::parameterData(source.get())));
        QVERIFY(TestEnv::readFile(file).contains("Datatype=\"datetime\" Default=\"2026-03-29T02:30:00\""));

        Header header;
        QList<CDataPoint> points;
        QVERIFY(CParameterFile::loadFile(file, &header, &points));
        const auto target = mixedModel();
        QVERIFY(CParameterFile::applyValues(points, target.get()).isEmpty());
        QCOMPARE(target->findChild<CItem *>("Info_Stamp")->data().toHex(), held.toHex());
    }

    void realisticParameterModelRoundTrips()
    {
        CXmlParser parser;
        QVERIFY(parser.readFileContent(QStringLiteral(KELVARA_DESCRIPTION)));
        const CElementMap *map = parser.content.value(QStringLiteral("Parameter"), nullptr);
        QVERIFY(map);
        const auto model = treeModel(*map);
        // Every 32-bit integer must come back exactly, whatever its size.
        int large = 0;
        for (CItem *item : model->findChildren<CItem *>()) {
            if (item->type() == CItem::TYPE_UINT32_T)
                item->setValue(QVariant(4294967295.0 - large++));
            else if (item->type() == CItem::TYPE_INT32_T)
                item->setValue(QVariant(-2147483647.0 + large++));
        }
        QVERIFY(large > 0);

        const QList<CDataPoint> saved = CParameterFile::parameterData(model.get());
        QVERIFY(saved.size() > 50);
        const QString file = path(QStringLiteral("dt4620.prx"));
        QVERIFY(CParameterFile::saveFile(file, {{"le_version", "105"}}, saved));
        Header header;
        QList<CDataPoint> loaded;
        QVERIFY(CParameterFile::loadFile(file, &header, &loaded));

        QList<CDataPoint> expected;
        for (const CDataPoint &point : saved) {
            if (point.type != CItem::TYPE_NONE && point.type != CItem::TYPE_BIT)
                expected << point;
        }
        QCOMPARE(loaded.size(), expected.size());
        for (int i = 0; i < loaded.size(); ++i) {
            const CDataPoint &want = expected[i];
            const CDataPoint &got = loaded[i];
            QCOMPARE(got.parameter, want.parameter);
            if (want.type == CItem::TYPE_CLASS || want.type == CItem::TYPE_ELEMENT) {
                QCOMPARE(got.type, CItem::TYPE_ELEMENT);
                continue;
            }
            QCOMPARE(got.type, want.type);
            QCOMPARE(got.id, want.id);
            if (want.type == CItem::TYPE_TEXT16_T || want.type == CItem::TYPE_TEXT8_T)
                QCOMPARE(got.value.toString(), want.value.toString());
            else if (want.type == CItem::TYPE_DATETIME)
                QCOMPARE(got.value.toDateTime(), want.value.toDateTime());
            else
                QCOMPARE(got.value.toDouble(), want.value.toDouble());
        }
    }

    void loadFile_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("result");
        QTest::addColumn<Header>("header");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");

        const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KCP_PARA>\n";
        const auto entry = [&head](const QByteArray &valueElement) {
            return head + "<group name=\"entries\">" + valueElement + "</group></KCP_PARA>\n";
        };

        QTest::newRow("foreign root") << QByteArray("<?xml version=\"1.0\"?><OTHER><group name=\"description\">"
                                                    "<value Parameter=\"le_device\" Default=\"x\"/></group></OTHER>")
                                      << false << Header() << QString() << 0 << 0 << QVariant();
        QTest::newRow("malformed") << head + "<group name=\"entries\"><value Parameter=\"a\"></group>" << false
                                   << Header() << QString() << 0 << 0 << QVariant();
        QByteArray entities = "<!ENTITY a0 \"aaaaaaaaaa\">";
        for (int i = 1; i < 10; ++i)
            entities += "<!ENTITY a" + QByteArray::number(i) + " \""
                        + QByteArray("&a" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
        QTest::newRow("entity expansion bomb")
            << "<?xml version=\"1.0\"?><!DOCTYPE KCP_PARA [" + entities
                   + "]><KCP_PARA><group name=\"description\"><value Parameter=\"le_device\" Default=\"&a9;\"/>"
                     "</group></KCP_PARA>"
            << false << Header() << QString() << 0 << 0 << QVariant();
        QTest::newRow("external entity")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE KCP_PARA [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
                          "<KCP_PARA><group name=\"description\"><value Parameter=\"le_device\" Default=\"&x;\"/>"
                          "</group></KCP_PARA>")
            << false << Header() << QString() << 0 << 0 << QVariant();
        QTest::newRow("empty file") << QByteArray() << false << Header() << QString() << 0 << 0 << QVariant();
        QTest::newRow("only the version element")
            << head + "<value Parameter=\"KCP_ParameterfileVersion\" Default=\"1\"/></KCP_PARA>" << true
            << Header() << QString() << 0 << 0 << QVariant();
        QTest::newRow("attributes in another order")
            << entry("<value Default=\"12\" Datatype=\"uint16_t\" Parameter=\"P\" DataId=\"4\"/>") << true
            << Header() << "P" << 4 << int(CItem::TYPE_UINT16_T) << QVariant(12.0);
        QTest::newRow("data type in capitals")
            << entry("<value Parameter=\"P\" DataId=\"4\" Datatype=\"UINT32_T\" Default=\"4000000001\"/>") << true
            << Header() << "P" << 4 << int(CItem::TYPE_UINT32_T) << QVariant(4000000001.0);
        QTest::newRow("unknown data type stays with type 0")
            << entry("<value Parameter=\"P\" DataId=\"4\" Datatype=\"quad\" Default=\"2\"/>") << true << Header()
            << "P" << 4 << 0 << QVariant(2.0);
        QTest::newRow("no attributes but the name")
            << entry("<value Parameter=\"P\"/>") << true << Header() << "P" << -1 << 0 << QVariant(0);
        QTest::newRow("id not a number")
            << entry("<value Parameter=\"P\" DataId=\"x1\" Datatype=\"int16_t\" Default=\"-3\"/>") << true
            << Header() << "P" << 0 << int(CItem::TYPE_INT16_T) << QVariant(-3.0);
        QTest::newRow("default not a number")
            << entry("<value Parameter=\"P\" DataId=\"1\" Datatype=\"int16_t\" Default=\"abc\"/>") << true
            << Header() << "P" << 1 << int(CItem::TYPE_INT16_T) << QVariant(QStringLiteral("abc"));
        QTest::newRow("infinity is no parameter value")
            << entry("<value Parameter=\"P\" DataId=\"1\" Datatype=\"float\" Default=\"inf\"/>") << true
            << Header() << "P" << 1 << int(CItem::TYPE_REAL) << QVariant(QStringLiteral("inf"));
        QTest::newRow("not-a-number is no parameter value")
            << entry("<value Parameter=\"P\" DataId=\"1\" Datatype=\"uint32_t\" Default=\"nan\"/>") << true
            << Header() << "P" << 1 << int(CItem::TYPE_UINT32_T) << QVariant(QStringLiteral("nan"));
        QTest::newRow("switch written as a word")
            << entry("<value Parameter=\"P\" DataId=\"1\" Datatype=\"bool\" Default=\"true\"/>") << true
            << Header() << "P" << 1 << int(CItem::TYPE_BOOL) << QVariant(1.0);
        QTest::newRow("fraction")
            << entry("<value Parameter=\"P\" DataId=\"1\" Datatype=\"float\" Default=\"-0.125\"/>") << true
            << Header() << "P" << 1 << int(CItem::TYPE_REAL) << QVariant(-0.125);
        QTest::newRow("text keeps digits as text")
            << entry("<value Parameter=\"P\" DataId=\"1\" Datatype=\"text\" Default=\"007\"/>") << true << Header()
            << "P" << 1 << int(CItem::TYPE_TEXT16_T) << QVariant(QStringLiteral("007"));
        QTest::newRow("bad date and time")
            << entry("<value Parameter=\"P\" DataId=\"1\" Datatype=\"datetime\" Default=\"yesterday\"/>") << true
            << Header() << "P" << 1 << int(CItem::TYPE_DATETIME) << QVariant(QDateTime());
        QTest::newRow("unknown elements and groups are skipped")
            << head + "<group name=\"other\"><value Parameter=\"no\"/></group><note/>"
                      "<group name=\"description\"><value Parameter=\"le_device\" Default=\"A\"/><x/>"
                      "<value Parameter=\"le_device\" Default=\"B\"/><value Default=\"C\"/></group>"
                      "<group name=\"entries\"><x Parameter=\"no\"/><value Parameter=\"P\" DataId=\"2\"/>"
                      "</group></KCP_PARA>"
            << true << Header{{"le_device", "B"}, {"", "C"}} << "P" << 2 << 0 << QVariant(0);
    }

    void loadFile()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, result);
        QFETCH(Header, header);
        QFETCH(QString, parameter);
        QFETCH(int, id);
        QFETCH(int, type);
        QFETCH(QVariant, value);

        const QString file = path(QStringLiteral("load.prx"));
        QVERIFY(TestEnv::writeFile(file, xml));
        Header loadedHeader{{"stale", "x"}};
        QList<CDataPoint> points{CDataPoint()};
        QCOMPARE(CParameterFile::loadFile(file, &loadedHeader, &points), result);
        QCOMPARE(loadedHeader, header);
        if (parameter.isEmpty()) {
            QVERIFY(points.isEmpty());
            return;
        }
        QCOMPARE(points.size(), 1);
        const CDataPoint &point = points[0];
        QCOMPARE(point.parameter, parameter);
        QCOMPARE(point.id, id);
        QCOMPARE(int(point.type), type);
        QCOMPARE(point.value.userType(), value.userType());
        QCOMPARE(point.value, value);
    }

    void missingFileDoesNotLoad()
    {
        Header header{{"stale", "x"}};
        QList<CDataPoint> points{CDataPoint()};
        QVERIFY(!CParameterFile::loadFile(path(QStringLiteral("absent.prx")), &header, &points));
        QVERIFY(header.isEmpty());
        QVERIFY(points.isEmpty());
    }

    void failedSaveKeepsTheFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("missing folder") << QStringLiteral("missing/sub/para.prx");
        QTest::newRow("directory") << QStringLiteral("folder");
    }

    void failedSaveKeepsTheFile()
    {
        QFETCH(QString, target);
        QDir(m_dir.path()).mkpath(QStringLiteral("folder"));
        QVERIFY(TestEnv::writeFile(path(QStringLiteral("folder/keep.prx")), "previous"));
        const auto model = singleValueModel();
        const QList<CDataPoint> points = CParameterFile::parameterData(model.get());

        QVERIFY(!CParameterFile::saveFile(path(target), Header(), points));
        QVERIFY(!CParameterFile::savePdf(path(target), Header(), points));
        QVERIFY(QFileInfo(path(QStringLiteral("folder"))).isDir());
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("missing"))));
        QCOMPARE(QDir(path(QStringLiteral("folder"))).entryList(QDir::Files), QStringList{"keep.prx"});
        QCOMPARE(TestEnv::readFile(path(QStringLiteral("folder/keep.prx"))), QByteArray("previous"));
    }

    // A write that fails half-way, as on a full disk, is no success and leaves the previous
    // file as it was.
    void failedWriteKeepsTheFile()
    {
        const auto model = mixedModel();
        const QList<CDataPoint> points = CParameterFile::parameterData(model.get());
        const QString prx = path(QStringLiteral("full.prx"));
        const QString pdf = path(QStringLiteral("full.pdf"));
        QVERIFY(TestEnv::writeFile(prx, "previous"));
        QVERIFY(TestEnv::writeFile(pdf, "previous"));
        bool limited = false;
        bool prxSaved = true;
        bool pdfSaved = true;
        QTemporaryFile *temporary = nullptr;
        {
            // Nothing may be checked or printed in here: the test log is a file as well.
            FileSizeLimit limit(64);
            limited = limit.isActive();
            prxSaved = CParameterFile::saveFile(prx, Header(), points);
            pdfSaved = CParameterFile::savePdf(pdf, Header(), points);
            temporary = CParameterFile::saveTemporary(m_dir.filePath(QStringLiteral("full_XXXXXX")), Header(), points);
        }
        QVERIFY(limited);
        QVERIFY(!prxSaved);
        QVERIFY(!pdfSaved);
        QVERIFY(!temporary);
        QCOMPARE(TestEnv::readFile(prx), QByteArray("previous"));
        QCOMPARE(TestEnv::readFile(pdf), QByteArray("previous"));
        const QStringList left = QDir(m_dir.path()).entryList({"full*"}, QDir::Files);
        QCOMPARE(left, (QStringList{"full.pdf", "full.prx"}));
        // And the same saves succeed once the disk has room again.
        QVERIFY(CParameterFile::saveFile(prx, Header(), points));
        QVERIFY(TestEnv::readFile(prx).startsWith("<?xml"));
    }

    // A writable file in a folder where the user may not create files (a shared service
    // folder): the save writes the file itself, and a write that fails half-way is no success
    // and puts the earlier content back. The same for another owner's file in a folder with the
    // sticky bit (as /tmp), where a file written beside it may not take its place, and for a
    // link in the user's folder to a file in a shared folder: the file it names is kept.
    void saveInSharedFolder_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<int>("folder");
        QTest::newRow("parameter file") << false << false << int(NoCreating);
        QTest::newRow("PDF") << true << false << int(NoCreating);
        QTest::newRow("parameter file, disk full") << false << true << int(NoCreating);
        QTest::newRow("PDF, disk full") << true << true << int(NoCreating);
        QTest::newRow("sticky folder, parameter file") << false << false << int(Sticky);
        QTest::newRow("sticky folder, PDF") << true << false << int(Sticky);
        QTest::newRow("sticky folder, parameter file, disk full") << false << true << int(Sticky);
        QTest::newRow("sticky folder, PDF, disk full") << true << true << int(Sticky);
        QTest::newRow("link, parameter file") << false << false << int(Link);
        QTest::newRow("link, parameter file, disk full") << false << true << int(Link);
        QTest::newRow("link, PDF, disk full") << true << true << int(Link);
    }
    void saveInSharedFolder()
    {
        QFETCH(bool, pdf);
        QFETCH(bool, diskFull);
        QFETCH(int, folder);
        if (::geteuid() != 0)
            QSKIP("Setting up a folder of another owner needs root rights.");
        const auto model = mixedModel();
        const QList<CDataPoint> points = CParameterFile::parameterData(model.get());
        QTemporaryDir shared(path(QStringLiteral("shared-XXXXXX")));
        QTemporaryDir own(path(QStringLiteral("own-XXXXXX")));
        const QString name = pdf ? QStringLiteral("para.pdf") : QStringLiteral("para.prx");
        const QString file = shared.filePath(name);
        QVERIFY(TestEnv::writeFile(file, "previous"));
        QVERIFY(folder == Sticky ? OtherUser::shareFileInStickyFolder(file) : OtherUser::shareFile(file));
        const QString saveAs = folder == Link ? own.filePath(name) : file;
        if (folder == Link) {
            QVERIFY(QFile::link(file, saveAs));
            QVERIFY(OtherUser::openFolder(own.path()));
        }
        bool asUser = false;
        bool saved = false;
        {
            // Nothing may be checked or printed in here: the test log is a file as well.
            const OtherUser user;
            const FileSizeLimit limit(diskFull ? 64 : RLIM_INFINITY);
            asUser = user.isActive();
            saved = pdf ? CParameterFile::savePdf(saveAs, Header(), points)
                        : CParameterFile::saveFile(saveAs, Header(), points);
        }
        QVERIFY(asUser);
        QCOMPARE(saved, !diskFull);
        if (diskFull)
            QCOMPARE(TestEnv::readFile(file), QByteArray("previous"));
        else
            QVERIFY(TestEnv::readFile(file).startsWith(pdf ? "%PDF" : "<?xml"));
        QCOMPARE(QDir(shared.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        if (folder == Link) {
            QVERIFY(QFileInfo(saveAs).isSymLink());
            QCOMPARE(QDir(own.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{name});
        }
    }

    // A device text may hold control characters that XML cannot carry: they are written coded
    // and come back as they were, in the file and in the firmware update's temporary copy.
    void textThatXmlCannotCarry_data()
    {
        QTest::addColumn<QString>("deviceText");
        QTest::addColumn<QString>("customer");
        QTest::newRow("control character in a value") << QStringLiteral("A\x01B") << QStringLiteral("C");
        QTest::newRow("control character in the header") << QStringLiteral("A") << QStringLiteral("C\x1f");
        QTest::newRow("percent signs beside a control character")
            << QStringLiteral("%01\x02%u0041%") << QStringLiteral("50 %");
        QTest::newRow("no character XML cannot carry above U+00FF")
            << QStringLiteral("\x7f\t\n\r") << QString(QChar(0xFFFF)) + QChar(0xD800) + QStringLiteral("x");
    }

    void textThatXmlCannotCarry()
    {
        QFETCH(QString, deviceText);
        QFETCH(QString, customer);
        const auto model = mixedModel();
        model->findChild<CItem *>("Info_Device")->setValue(deviceText);
        const QList<CDataPoint> points = CParameterFile::parameterData(model.get());
        const Header header{{"le_customer", customer}, {"le_device", "DT 4620"}};
        const QString file = path(QStringLiteral("control.prx"));
        QVERIFY(CParameterFile::saveFile(file, header, points));

        Header loadedHeader;
        QList<CDataPoint> loaded;
        QVERIFY(CParameterFile::loadFile(file, &loadedHeader, &loaded));
        QCOMPARE(loadedHeader, header);
        QCOMPARE(loaded.at(1).parameter, QStringLiteral("Info_Device"));
        QCOMPARE(loaded.at(1).value, QVariant(deviceText));
        // Only the texts that need it are coded; the others stay as files have always held them.
        const QByteArray content = TestEnv::readFile(file);
        QVERIFY(content.contains("<value Parameter=\"le_device\" Default=\"DT 4620\"/>"));
        QVERIFY(content.contains("<value Parameter=\"Info_Tag\" DataId=\"2\" Datatype=\"text8_t\" Default=\"T-1\"/>"));

        std::unique_ptr<QTemporaryFile> temporary(
            CParameterFile::saveTemporary(m_dir.filePath(QStringLiteral("control_XXXXXX")), header, points));
        QVERIFY(temporary);
        QVERIFY(CParameterFile::loadTemporary(temporary.get(), &loadedHeader, &loaded));
        QCOMPARE(loadedHeader, header);
        QCOMPARE(loaded.at(1).value, QVariant(deviceText));
    }

    // Files written before texts were coded, and texts that merely look coded, read as they stand.
    void uncodedTextsReadAsTheyStand()
    {
        const QString file = path(QStringLiteral("uncoded.prx"));
        QVERIFY(TestEnv::writeFile(file, R"(<?xml version="1.0" encoding="UTF-8"?>
<KCP_PARA>
    <group name="description">
        <value Parameter="le_customer" Default="%41 %u0041"/>
    </group>
    <group name="entries">
        <value Parameter="A" DataId="0" Datatype="text" Default="%01"/>
        <value Parameter="B" DataId="1" Datatype="text" Default="%4%zz%u12" Coding="percent"/>
    </group>
</KCP_PARA>
)"));
        Header header;
        QList<CDataPoint> points;
        QVERIFY(CParameterFile::loadFile(file, &header, &points));
        QCOMPARE(header.value("le_customer"), QStringLiteral("%41 %u0041"));
        QCOMPARE(points.at(0).value, QVariant(QStringLiteral("%01")));
        QCOMPARE(points.at(1).value, QVariant(QStringLiteral("%4%zz%u12")));
    }

    // A value from a file is taken only within its item's range and as its data type holds it.
    void valueFits_data()
    {
        QTest::addColumn<Attributes>("attributes");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("fits");
        const Attributes limit{{"Datatype", "int16_t"}, {"Min", "-2000"}, {"Max", "8500"}, {"Divider", "10"}};
        const Attributes hysteresis{{"Datatype", "uint16_t"}, {"Min", "1"}, {"Max", "999"}};
        const Attributes code{{"Datatype", "uint32_t"}, {"Min", "0"}, {"Max", "4294967295"}};
        QTest::newRow("maximum") << limit << QVariant(8500.0) << true;
        QTest::newRow("minimum") << limit << QVariant(-2000.0) << true;
        QTest::newRow("above the maximum") << limit << QVariant(8501.0) << false;
        QTest::newRow("beyond 16 bits") << limit << QVariant(99999.0) << false;
        QTest::newRow("below the minimum") << hysteresis << QVariant(-5.0) << false;
        QTest::newRow("fraction rounded into the range") << hysteresis << QVariant(12.5) << true;
        QTest::newRow("fraction rounded below the minimum") << hysteresis << QVariant(0.4) << false;
        QTest::newRow("rounding residue of an editor") << hysteresis << QVariant(235.00000000000003) << true;
        QTest::newRow("no number") << hysteresis << QVariant(QStringLiteral("abc")) << false;
        QTest::newRow("beyond 32 bits") << code << QVariant(1e12) << false;
        QTest::newRow("largest 32-bit") << code << QVariant(4294967295.0) << true;
        QTest::newRow("no range, 16 bits") << Attributes{{"Datatype", "uint16_t"}} << QVariant(65535.0) << true;
        QTest::newRow("no range, beyond 16 bits") << Attributes{{"Datatype", "uint16_t"}} << QVariant(65536.0) << false;
        QTest::newRow("no range, negative unsigned") << Attributes{{"Datatype", "uint32_t"}} << QVariant(-1.0) << false;
        QTest::newRow("no range, beyond 8 bits") << Attributes{{"Datatype", "int8_t"}} << QVariant(128.0) << false;
        QTest::newRow("switch beyond its register") << Attributes{{"Datatype", "bool"}} << QVariant(70000.0) << false;
        QTest::newRow("inverted range") << Attributes{{"Datatype", "int16_t"}, {"Min", "100"}, {"Max", "-100"}}
                                        << QVariant(0.0) << false;
        const Attributes special{{"Datatype", "int16_t"}, {"Min", "-200"}, {"Max", "200"}, {"TextIfOut", "aus"}};
        QTest::newRow("special value") << special << QVariant(-201.0) << true;
        QTest::newRow("below the special value") << special << QVariant(-202.0) << false;
        const Attributes real{{"Datatype", "float"}, {"Min", "0.1"}, {"Max", "100"}};
        QTest::newRow("float at its single-precision minimum") << real << QVariant(0.1) << true;
        QTest::newRow("float above the maximum") << real << QVariant(100.5) << false;
        QTest::newRow("beyond single precision") << Attributes{{"Datatype", "float"}} << QVariant(1e39) << false;
        const Attributes list{{"Datatype", "list16_t"}};
        QTest::newRow("last list entry") << list << QVariant(2.0) << true;
        QTest::newRow("outside the list") << list << QVariant(3.0) << false;
        QTest::newRow("negative list index") << list << QVariant(-1.0) << false;
        const Attributes text{{"Datatype", "text16_t"}};
        QTest::newRow("ten characters") << text << QVariant(QStringLiteral("0123456789")) << true;
        QTest::newRow("eleven characters") << text << QVariant(QStringLiteral("0123456789A")) << false;
        QTest::newRow("Latin-1 text") << text << QVariant(QStringLiteral("Füße\x01")) << true;
        QTest::newRow("beyond Latin-1") << text << QVariant(QStringLiteral("5 €")) << false;
        QTest::newRow("zero character") << text << QVariant(QString(QChar(0)) + QStringLiteral("A")) << false;
        const Attributes stamp{{"Datatype", "datetime"}};
        QTest::newRow("date and time") << stamp << QVariant(QDateTime(QDate(2024, 2, 3), QTime(1, 2))) << true;
        QTest::newRow("no date and time") << stamp << QVariant(QDateTime()) << false;
    }

    void valueFits()
    {
        QFETCH(Attributes, attributes);
        QFETCH(QVariant, value);
        QFETCH(bool, fits);
        CItem item(nullptr);
        item.setup(attributes);
        item.setTextList(QStringLiteral("a,b,c"));
        QCOMPARE(CParameterFile::valueFits(&item, value), fits);
    }

    // Values outside their range or data type are skipped and named, the others applied; a
    // range that a later value of the file sets is the one a value is judged by.
    void applyValuesSkipsWhatDoesNotFit()
    {
        CElementMap map;
        map.classes = {elementClass(
            "Limits", {element("Limits", {value("Limit", "int16_t", 0, "1200",
                                                {{"Min", "-2000"}, {"Max", "8500"}, {"Divider", "10"},
                                                 {"Unit", "°C"}}),
                                          value("Hysteresis", "uint16_t", 1, "20", {{"Min", "1"}, {"Max", "999"}}),
                                          value("Code", "uint32_t", 2, "7", {{"Min", "0"}, {"Max", "4294967295"}}),
                                          value("Note", "text16_t", 3, "0"),
                                          value("Wide", "int16_t", 4, "0", {{"Min", "-100"}, {"Max", "100"}}),
                                          value("Sensor", "uint16_t", 5, "0"),
                                          value("Count", "uint16_t", 6, "4")})})};
        const auto model = treeModel(map);
        CItem *wide = model->findChild<CItem *>("Limits_Wide");
        CItem *sensor = model->findChild<CItem *>("Limits_Sensor");
        connect(sensor, &CItem::valueChanged, wide, [wide] { wide->setRange(-100, 5000); });

        const QList<CDataPoint> points{
            {"Limits", {}, {}, 0, CItem::TYPE_ELEMENT, {}, {}, false},
            {"Limits_Limit", {}, {}, 0, CItem::TYPE_INT16_T, 99999.0, {}, false},
            {"Limits_Hysteresis", {}, {}, 1, CItem::TYPE_UINT16_T, -5.0, {}, false},
            {"Limits_Code", {}, {}, 2, CItem::TYPE_UINT32_T, 1e12, {}, false},
            {"Limits_Note", {}, {}, 3, CItem::TYPE_TEXT16_T, QStringLiteral("Kessel 3"), {}, false},
            {"Limits_Wide", {}, {}, 4, CItem::TYPE_INT16_T, 3000.4, {}, false},
            {"Limits_Sensor", {}, {}, 5, CItem::TYPE_UINT16_T, 2.0, {}, false},
            {"Limits_Count", {}, {}, 6, CItem::TYPE_UINT16_T, QStringLiteral("inf"), {}, false},
        };
        const QList<CDataPoint> refused = CParameterFile::applyValues(points, model.get());
        QStringList named;
        for (const CDataPoint &point : refused)
            named << point.parameter + " " + point.caption + ": " + point.valueText + " " + point.unit;
        QCOMPARE(named, (QStringList{"Limits_Limit Limit caption: 9999,9 °C",
                                     "Limits_Hysteresis Hysteresis caption: -5 ",
                                     "Limits_Code Code caption: 1000000000000 ", "Limits_Count Count caption: inf "}));
        QCOMPARE(model->findChild<CItem *>("Limits_Limit")->value().toDouble(), 1200.0);
        QCOMPARE(model->findChild<CItem *>("Limits_Hysteresis")->value().toDouble(), 20.0);
        QCOMPARE(model->findChild<CItem *>("Limits_Code")->value().toDouble(), 7.0);
        QCOMPARE(model->findChild<CItem *>("Limits_Note")->value(), QVariant(QStringLiteral("Kessel 3")));
        QCOMPARE(wide->value(), QVariant(3000.0));
        QCOMPARE(sensor->value().toDouble(), 2.0);
        QCOMPARE(model->findChild<CItem *>("Limits_Count")->value().toDouble(), 4.0);
    }

    // The file's list items go in first, whatever their place in the file; the model then
    // tells its rules, and the numbers after are judged against the ranges the rules set on
    // that notice. The unit stands last in the file, after the limits it gives a meaning.
    void applyValuesTakesChoicesFirst()
    {
        CElementMap map;
        map.listTypes = {{{"Parameter", "Range_Unit"}, {"List", "mbar,Pa"}}};
        map.classes = {elementClass(
            "Range", {element("Range", {value("High", "int32_t", 0, "200", {{"Min", "0"}, {"Max", "250"}}),
                                        value("Low", "int32_t", 1, "20", {{"Min", "0"}, {"Max", "250"}}),
                                        value("Unit", "list16_t", 2, "0")})})};
        const auto model = treeModel(map);
        CItem *high = model->findChild<CItem *>("Range_High");
        CItem *low = model->findChild<CItem *>("Range_Low");
        CItem *unit = model->findChild<CItem *>("Range_Unit");
        QVERIFY(high && low && unit);
        // A rule as a plug-in has it: on the notice the unit's ranges, and the values held
        // now converted so that a value the file does not bring keeps its meaning.
        QStringList seen;
        connect(model.get(), &CTreeModel::choicesLoaded, this, [&] {
            seen << QStringLiteral("unit %1, high %2").arg(unit->value().toInt()).arg(high->value().toDouble());
            const double factor = unit->value().toInt() == 1 ? 100.0 : 1.0;
            for (CItem *limit : {high, low}) {
                limit->setRange(0, 250 * factor);
                limit->setValue(limit->value().toDouble() * factor);
            }
        });

        const QList<CDataPoint> points{
            {"Range", {}, {}, 0, CItem::TYPE_ELEMENT, {}, {}, false},
            {"Range_High", {}, {}, 0, CItem::TYPE_INT32_T, 20000.0, {}, false},
            {"Range_Low", {}, {}, 1, CItem::TYPE_INT32_T, 30000.0, {}, false},
            {"Range_Unit", {}, {}, 2, CItem::TYPE_LIST16_T, 1.0, {}, false},
        };
        const QList<CDataPoint> refused = CParameterFile::applyValues(points, model.get());
        QCOMPARE(seen, QStringList{"unit 1, high 200"});
        QCOMPARE(high->value().toDouble(), 20000.0);
        // Beyond the new range: refused and named in the file's unit, the held value converted.
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first().parameter, QStringLiteral("Range_Low"));
        QCOMPARE(low->value().toDouble(), 2000.0);
    }

    // A switch toggled in the tree holds a bool; the file holds its register number.
    void switchWrittenAsNumber()
    {
        const CDataPoint on{"S", {}, {}, 0, CItem::TYPE_BOOL, QVariant(true), {}, false};
        const CDataPoint off{"S", {}, {}, 0, CItem::TYPE_BOOL, QVariant(false), {}, false};
        QCOMPARE(CParameterFile::defaultText(on), QStringLiteral("1"));
        QCOMPARE(CParameterFile::defaultText(off), QStringLiteral("0"));
    }

    // A device's list index without a text is saved and printed as the device's number; the
    // file goes back into that device, and into another one it sends nothing of it.
    void listIndexOutsideTheList()
    {
        CElementMap map;
        map.listTypes = {{{"Parameter", "G_Mode"}, {"List", "a,b,c"}}};
        map.classes = {elementClass("G", {element("G", {value("Mode", "list16_t", 0, "1")})})};
        const auto device = treeModel(map);
        CItem *mode = device->findChild<CItem *>("G_Mode");
        QVERIFY(mode);
        QCOMPARE(mode->toValueString(), QStringLiteral("b"));
        mode->setData(QByteArray::fromHex("ffff"));
        const QList<CDataPoint> saved = CParameterFile::parameterData(device.get());
        QCOMPARE(saved.last().valueText, QStringLiteral("? (65535)"));
        const QString file = path(QStringLiteral("list.prx"));
        QVERIFY(CParameterFile::saveFile(file, Header(), saved));
        QVERIFY(TestEnv::readFile(file).contains("Datatype=\"list16_t\" Default=\"65535\""));

        Header header;
        QList<CDataPoint> loaded;
        QVERIFY(CParameterFile::loadFile(file, &header, &loaded));
        QVERIFY(CParameterFile::applyValues(loaded, device.get()).isEmpty());
        QCOMPARE(mode->data(), QByteArray::fromHex("ffff"));

        const auto other = treeModel(map);
        const QList<CDataPoint> refused = CParameterFile::applyValues(loaded, other.get());
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first().valueText, QStringLiteral("65535"));
        QCOMPARE(other->findChild<CItem *>("G_Mode")->value().toInt(), 1);
    }

    void temporaryFile()
    {
        const auto model = mixedModel();
        const QList<CDataPoint> points = CParameterFile::parameterData(model.get());
        const Header header{{"le_version", "105"}, {"le_order_number", "DT4620-00"}};
        std::unique_ptr<QTemporaryFile> file(
            CParameterFile::saveTemporary(m_dir.filePath(QStringLiteral("KelvaraControls_TempPara")), header, points));
        QVERIFY(file);
        QVERIFY(!file->isOpen());
        QVERIFY(!file->parent());
        const QString name = file->fileName();
        QVERIFY(name.startsWith(m_dir.filePath(QStringLiteral("KelvaraControls_TempPara"))));
        QCOMPARE(TestEnv::readFile(name), CParameterFile::createContent(header, points));

        Header loadedHeader;
        QList<CDataPoint> loaded;
        QVERIFY(CParameterFile::loadTemporary(file.get(), &loadedHeader, &loaded));
        QVERIFY(!file->isOpen());
        QCOMPARE(loadedHeader, header);
        QCOMPARE(loaded.size(), 12);
        QCOMPARE(loaded[7].parameter, QStringLiteral("Limits_Counter"));
        QCOMPARE(loaded[7].value.toDouble(), 4000000001.0);
        // Loading twice reads from the start again.
        QVERIFY(CParameterFile::loadTemporary(file.get(), &loadedHeader, &loaded));
        QCOMPARE(loaded.size(), 12);

        // Another root, then no file at all.
        QVERIFY(TestEnv::writeFile(name, "<?xml version=\"1.0\"?><OTHER/>"));
        QVERIFY(!CParameterFile::loadTemporary(file.get(), &loadedHeader, &loaded));
        QVERIFY(loadedHeader.isEmpty() && loaded.isEmpty());
        QVERIFY(!file->isOpen());
        file.reset();
        QVERIFY(!QFileInfo::exists(name));

        loadedHeader.insert("stale", "x");
        QVERIFY(!CParameterFile::loadTemporary(nullptr, &loadedHeader, &loaded));
        QVERIFY(loadedHeader.isEmpty());
        QVERIFY(!CParameterFile::saveTemporary(m_dir.filePath(QStringLiteral("missing/TempPara")), header, points));
    }

    void parameterData()
    {
        QVERIFY(CParameterFile::parameterData(nullptr).isEmpty());
        const auto model = mixedModel();
        const QList<CDataPoint> points = CParameterFile::parameterData(model.get());
        QStringList names;
        for (const CDataPoint &point : points)
            names << point.parameter;
        QCOMPARE(names, (QStringList{"Root", "Info", "Info_Device", "Info_Tag", "Info_Stamp", "Setup", "Limits",
                                     "Limits_Threshold", "Limits_Counter", "Limits_Offset", "Outputs",
                                     "Outputs_Flags", "Outputs_Flags_Alarm", "Outputs_Flags_Mode",
                                     "Outputs_Hidden"}));
        QCOMPARE(points[0].type, CItem::TYPE_NONE);
        QCOMPARE(points[1].type, CItem::TYPE_CLASS);
        QCOMPARE(points[6].type, CItem::TYPE_ELEMENT);
        QCOMPARE(points[12].type, CItem::TYPE_BIT);

        const CDataPoint &threshold = points[7];
        QCOMPARE(threshold.caption, QStringLiteral("Threshold caption"));
        QCOMPARE(threshold.unit, QStringLiteral("°C"));
        QCOMPARE(threshold.id, 10);
        QCOMPARE(threshold.type, CItem::TYPE_REAL);
        QCOMPARE(threshold.value, QVariant(21.5));
        QVERIFY(threshold.visible);
        QCOMPARE(points[8].valueText, QStringLiteral("4000000001"));
        QCOMPARE(points[2].valueText, QStringLiteral("DT 4620 <Füllstand> & \"Tank\""));
        QVERIFY(!points[14].visible);
        QCOMPARE(points[1].caption, QStringLiteral("Info caption"));
    }

    void parameter_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole name") << "^Info_Device$" << "DT 4620 <Füllstand> & \"Tank\"";
        QTest::newRow("part of a name") << "Counter" << "4000000001";
        QTest::newRow("first of several matches") << "^Info_" << "DT 4620 <Füllstand> & \"Tank\"";
        QTest::newRow("case-sensitive") << "counter" << "";
        QTest::newRow("no match") << "Seriennummer" << "";
        QTest::newRow("first match is no item") << "Helper" << "";
        QTest::newRow("invalid pattern") << "(" << "";
    }

    void parameter()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        const auto model = mixedModel();
        // A plain object in the first class, ahead of the item of the same name in the second.
        auto *helper = new QObject(model->findChild<CItem *>("Info"));
        helper->setObjectName(QStringLiteral("Helper"));
        auto *item = new CItem(model->findChild<CItem *>("Limits"));
        item->setObjectName(QStringLiteral("Limits_Helper"));
        item->setType(CItem::TYPE_TEXT16_T);
        item->setValue(QStringLiteral("item"));
        QCOMPARE(CParameterFile::parameter(pattern, model.get()), expected);
        QCOMPARE(CParameterFile::parameter(pattern, nullptr), QString());
    }

    void documentHeader_data()
    {
        QTest::addColumn<Header>("header");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("device and date")
            << Header{{"le_device", "DT 4620"}, {"le_date", "03.02.2024"}} << "DT 4620 - Parameter"
            << QStringList{"DT 4620", "03.02.2024"} << QStringList{"Device:", "Date:"};
        QTest::newRow("customer address under one label")
            << Header{{"le_customer", "Müller"}, {"le_customer_street", "Weg 1"}, {"le_customer_postcode", "12345"},
                      {"le_version", "105"}, {"unknown", "hidden"}}
            << " - Parameter" << QStringList{"105", "Müller", "Weg 1", "12345"}
            << QStringList{"Version:", "Customer:", "", ""};
        QTest::newRow("installer street without name")
            << Header{{"le_installer_street", "Gasse 2"}, {"le_installer_postcode", "54321"},
                      {"le_order_number", "DT4620-00"}, {"le_serial_number", "123"},
                      {"le_device_description", "Limiter"}}
            << " - Parameter" << QStringList{"DT4620-00", "123", "Limiter", "Gasse 2", "54321"}
            << QStringList{"Order number:", "Serial number:", "Device name:", "Installer:", ""};
    }

    void documentHeader()
    {
        QFETCH(Header, header);
        QFETCH(QString, title);
        QFETCH(QStringList, values);
        QFETCH(QStringList, labels);
        std::unique_ptr<QTextDocument> document(CParameterFile::content(header, {}));
        QCOMPARE(document->firstBlock().text(), title);
        QCOMPARE(document->firstBlock().begin().fragment().charFormat().fontPointSize(), 20.0);

        QTextFrame *frame = headerFrameOf(document.get());
        QVERIFY(frame);
        QCOMPARE(frame->frameFormat().position(), QTextFrameFormat::FloatRight);
        QCOMPARE(frame->frameFormat().width(), QTextLength(QTextLength::PercentageLength, 70));
        QStringList frameLines = blockTexts(frame);
        QCOMPARE(frameLines.takeLast(), QString());
        QCOMPARE(frameLines, values);

        // The labels follow the frame, one line each, up to the table.
        QStringList rootLines;
        QTextFrame::iterator it = document->rootFrame()->begin();
        while (!it.atEnd() && it.currentFrame() != frame)
            ++it;
        for (++it; !it.atEnd() && !it.currentFrame(); ++it)
            rootLines << it.currentBlock().text();
        QCOMPARE(rootLines.mid(0, labels.size()), labels);
    }

    void documentTable_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("captions");

        QTest::newRow("model rows")
            << "model" << QStringList{"", "1", "2", "3", "", "", "4", "5", "6", "", "7", ""}
            << QStringList{"Info caption", "Device caption", "Tag caption", "Stamp caption", "Setup caption", "",
                           "Threshold caption", "Counter caption", "Offset caption", "Outputs caption",
                           "Flags caption", "Alarm bit"};
        QTest::newRow("loaded points have no visible rows") << "file" << QStringList() << QStringList();
    }

    void documentTable()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, captions);
        const auto model = mixedModel();
        // One bit hidden: the visible bit gets a row without a number; an element without caption
        // still gets its coloured row.
        model->findChild<CItem *>("Outputs_Flags_Mode")->setVisible(false);
        model->findChild<CItem *>("Limits")->setCaption(QString());
        QList<CDataPoint> points = CParameterFile::parameterData(model.get());
        if (source == "file") {
            const QString file = path(QStringLiteral("table.prx"));
            QVERIFY(CParameterFile::saveFile(file, Header(), points));
            Header header;
            QVERIFY(CParameterFile::loadFile(file, &header, &points));
        }

        std::unique_ptr<QTextDocument> document(CParameterFile::content({{"le_device", "X"}}, points));
        QTextTable *table = tableOf(document.get());
        QVERIFY(table);
        QCOMPARE(table->columns(), 4);
        const QTextTableFormat format = table->format();
        QCOMPARE(format.cellPadding(), 2.0);
        QCOMPARE(format.cellSpacing(), 4.0);
        QCOMPARE(format.border(), 1.0);
        QCOMPARE(format.borderStyle(), QTextFrameFormat::BorderStyle_Groove);
        QCOMPARE(format.alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(QStringList({cellText(table, 0, 0), cellText(table, 0, 1), cellText(table, 0, 2),
                              cellText(table, 0, 3)}),
                 (QStringList{"Number", "Caption", "Value", "Unit"}));
        QCOMPARE(table->cellAt(0, 1).firstCursorPosition().charFormat().fontWeight(), int(QFont::Bold));

        QStringList gotNumbers;
        QStringList gotCaptions;
        for (int row = 1; row < table->rows(); ++row) {
            gotNumbers << cellText(table, row, 0);
            gotCaptions << cellText(table, row, 1);
            const bool heading = gotNumbers.last().isEmpty() && gotCaptions.last() != "Alarm bit";
            const QColor background = table->cellAt(row, 2).format().background().color();
            QCOMPARE(background == CKelvaraModel::TABLE_CAPTION_COLOR, heading);
        }
        QCOMPARE(gotNumbers, numbers);
        QCOMPARE(gotCaptions, captions);
        if (source == "model") {
            QCOMPARE(cellText(table, 7, 3), QStringLiteral("°C"));
            QCOMPARE(cellText(table, 8, 2), QStringLiteral("4000000001"));
        }
    }

    void savePdf()
    {
        const auto model = mixedModel();
        const Header header{{"le_device", "DT 4620"}, {"le_date", "03.02.2024"}, {"le_customer", "Mueller"},
                            {"le_customer_street", "Weg 1"}};
        const QString file = path(QStringLiteral("para.pdf"));
        QVERIFY(TestEnv::writeFile(file, "previous content"));
        QVERIFY(CParameterFile::savePdf(file, header, CParameterFile::parameterData(model.get())));
        QVERIFY(TestEnv::readFile(file).startsWith("%PDF"));

        const QString text = pdfText(file);
        QVERIFY2(text.contains(QStringLiteral("DT 4620 - Parameter")), qPrintable(text));
        for (const char *label : {"Device:", "Date:", "Customer:", "Weg 1", "Mueller"})
            QVERIFY2(text.contains(label), qPrintable(label));
        QCOMPARE(text.count(QStringLiteral("Customer:")), 1);
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Number\\s+Caption\\s+Value\\s+Unit"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\b1\\s+Device caption"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\b5\\s+Counter caption\\s+4000000001"))));
        QVERIFY(!text.contains(QStringLiteral("Hidden caption")));
    }

    void printPdf()
    {
        QVERIFY(!CParameterFile::printPdf(nullptr, {{"le_device", "X"}}, {}));

        const auto model = singleValueModel();
        const QString file = path(QStringLiteral("printed.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        QVERIFY(CParameterFile::printPdf(&printer, {{"le_device", "DT 4620"}, {"le_version", "105"}},
                                         CParameterFile::parameterData(model.get())));
        QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4);
        QCOMPARE(printer.resolution(), 300);
        const QString text = pdfText(file);
        QVERIFY2(text.contains(QStringLiteral("DT 4620 - Parameter")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Version:")));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Number\\s+Caption\\s+Value\\s+Unit"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\b1\\s+V caption\\s+3"))));
    }

    // The command-line program has no GUI application; there the export must fail cleanly.
    void savePdfWithoutGuiApplication()
    {
        const QString file = path(QStringLiteral("nogui.pdf"));
        QVERIFY(TestEnv::writeFile(file, "previous"));
        const int code = TestEnv::run(QCoreApplication::applicationFilePath(), {NoGuiOption, file});
        QCOMPARE(code, 3);
        QCOMPARE(TestEnv::readFile(file), QByteArray("previous"));
    }
};

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], NoGuiOption) == 0) {
        QCoreApplication application(argc, argv);
        const bool saved = CParameterFile::savePdf(QString::fromLocal8Bit(argv[2]), {{"le_device", "X"}}, {});
        return saved ? 0 : 3;
    }
    QGuiApplication application(argc, argv);
    TestCParameterFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cparameterfile.moc"
