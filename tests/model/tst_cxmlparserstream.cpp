// The streaming identification against the document reading: every description fixture, every
// reader variant and the benchmark folder, with and without "--no-xml-check" (through the
// probe, since QtTest refuses that option), and XML that the two could read apart.
#include "crc16.h"
#include "cxmlparser.h"
#include "descriptiondump.h"
#include "testenv.h"

#include <QDir>
#include <QtTest>

namespace {

QString descriptions(const QString &relative)
{
    return QDir(QStringLiteral(DESCRIPTIONS_DIR)).filePath(relative);
}

// Every file of a fixture folder, whatever its name says.
QStringList filesIn(const QString &folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        files.append(dir.filePath(name));
    return files;
}

QByteArray withTrailer(const QByteArray &xml)
{
    const quint16 crc = CRC16::calc_crc(xml);
    return xml + char(crc >> 8) + char(crc & 0xFF);
}

struct Readings
{
    QString dom;
    QString stream;
};

} // namespace

class TestCXmlParserStream : public QObject
{
    Q_OBJECT

private:
    QStringList m_files;
    QHash<QString, Readings> m_readings[2];
    Readings m_folder[2];
    int m_exit[2] = {-1, -1};

    void probe(bool noCheck)
    {
        QStringList arguments = m_files;
        if (noCheck)
            arguments.prepend(QStringLiteral("--no-xml-check"));
        QByteArray out;
        m_exit[noCheck] = TestEnv::run(QStringLiteral(IDENTIFICATION_PROBE), arguments, &out, 120000);
        for (const QString &line : QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.size() != 3)
                continue;
            if (f.at(0) == QLatin1String("folder"))
                m_folder[noCheck] = Readings{f.at(1), f.at(2)};
            else
                m_readings[noCheck].insert(f.at(0), Readings{f.at(1), f.at(2)});
        }
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("1.12.1"));
        m_files = QStringList{descriptions(QStringLiteral("Morvane_DT4620_P105.xml")),
                              descriptions(QStringLiteral("variants/nowhere.xml"))};
        for (const char *folder : {"variants", "variants/translations", "activation", "translations"})
            m_files += filesIn(descriptions(QString::fromLatin1(folder)));
        m_files += filesIn(QStringLiteral(BENCH_DESCRIPTIONS_DIR "/n50"));
        QCOMPARE(filesIn(QStringLiteral(BENCH_DESCRIPTIONS_DIR "/n50")).size(), 50);
        probe(false);
        probe(true);
    }

    void probeRanClean()
    {
        for (bool noCheck : {false, true}) {
            QCOMPARE(m_exit[noCheck], 0);
            QCOMPARE(m_readings[noCheck].size(), m_files.size());
        }
    }

    void sameAsDocumentReading_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("noCheck");
        for (bool noCheck : {false, true}) {
            for (const QString &path : qAsConst(m_files)) {
                const QString name = QDir(QStringLiteral(DESCRIPTIONS_DIR "/..")).relativeFilePath(path);
                QTest::newRow(qPrintable(name + (noCheck ? " --no-xml-check" : ""))) << path << noCheck;
            }
        }
    }
    // Identical in every field; a refused file is the empty description in both.
    void sameAsDocumentReading()
    {
        QFETCH(QString, file);
        QFETCH(bool, noCheck);
        QVERIFY(m_readings[noCheck].contains(file));
        const Readings readings = m_readings[noCheck].value(file);
        QCOMPARE(readings.stream, readings.dom);
    }

    // The fixtures hold both outcomes, so the comparison above is not one of empty results.
    void bothOutcomesCovered()
    {
        const QString refused = describeDescription(CDeviceDescription());
        for (bool noCheck : {false, true}) {
            int accepted = 0;
            for (const Readings &r : qAsConst(m_readings[noCheck]))
                accepted += r.dom != refused;
            QVERIFY2(accepted >= 55, qPrintable(QString::number(accepted)));
            QVERIFY(m_readings[noCheck].size() - accepted >= 10);
        }
        // Without checks the trailer-less translation files identify too.
        const QString translation = descriptions(QStringLiteral("translations/Morvane_DT4620_english.xml"));
        QVERIFY(m_readings[0].value(translation).dom == refused);
        QVERIFY(m_readings[1].value(translation).dom != refused);
    }

    // The parallel reading of the whole list keeps what the file-by-file reading keeps, in
    // the order of the list.
    void folderReading()
    {
        for (bool noCheck : {false, true}) {
            QVERIFY(!m_folder[noCheck].dom.isEmpty());
            QCOMPARE(m_folder[noCheck].stream, m_folder[noCheck].dom);
        }
    }

    void parallelReadingKeepsTheOrder()
    {
        QStringList files = filesIn(QStringLiteral(BENCH_DESCRIPTIONS_DIR "/n50"));
        std::reverse(files.begin(), files.end());
        const QList<CDeviceDescription> read = CXmlParser::readFileDeviceIds(files);
        QCOMPARE(read.size(), files.size());
        for (int i = 0; i < files.size(); ++i)
            QCOMPARE(read.at(i).fileName, files.at(i));
        QVERIFY(CXmlParser::readFileDeviceIds(QStringList()).isEmpty());
    }

    // XML the two parsers of Qt could tell apart, each with a matching trailer.
    void trickyXml_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("identified");
        const QByteArray project = "<group name=\"QZL_PROJECT\"><value QZL_PROJECT_NAME=\"DT 4620\" "
                                   "QZL_PROJECT_ORDER_NUMBER=\"462001XX\"/></group>";
        const QByteArray version = "<group name=\"QZL_OBJECT\"><value QZL_OBJECT_NAME=\"Parameter\"/>"
                                   "<group name=\"QZL_LINE\"><group name=\"C\"><value name=\"Version\" "
                                   "Default=\"105\" Divider=\"100\"/></group></group></group>";
        auto qzl = [](const QByteArray &body) { return "<?xml version=\"1.0\"?>\n<QZL>" + body + "</QZL>\n"; };
        QTest::newRow("repeated attributes")
            << qzl("<group name=\"QZL_PROJECT\" name=\"x\"><value QZL_PROJECT_NAME=\"A\" QZL_PROJECT_NAME=\"B\" "
                   "QZL_PROJECT_ORDER_NUMBER=\"1\"/></group><group name=\"QZL_PROJECT\"><value "
                   "QZL_PROJECT_NAME=\"C\" QZL_PROJECT_NAME=\"D\" QZL_PROJECT_ORDER_NUMBER=\"1\"/></group>"
                   "<group name=\"QZL_PROJECT_FEATURES\"><group name=\"RTC\"><value name=\"a\" Default=\"1\" "
                   "Default=\"2\" b=\"3\"/><group name=\"W\" name=\"V\"><value name=\"x\"/></group></group></group>")
            << true;
        QTest::newRow("entities with markup")
            << "<!DOCTYPE QZL [<!ENTITY p '" + project + "'><!ENTITY v \"5&#50;0\">]>\n<QZL>&p;"
                   "<group name=\"QZL_PROJECT\"><value QZL_PROJECT_TABLE_VERSION=\"&v;\"/></group></QZL>\n" << true;
        QTest::newRow("namespaces and prefixes")
            << qzl(project + "<x:group xmlns:x=\"urn:x\" name=\"QZL_PROJECT\"><value QZL_PROJECT_NAME=\"N\"/></x:group>"
                   "<group name=\"QZL_PROJECT_FEATURES\"><group name=\"RTC\"><value xmlns:y=\"urn:y\" y:name=\"a\" "
                   "name=\"FC_RD\" Default=\"3\"/></group></group>") << true;
        QTest::newRow("white space in attribute values")
            << qzl("<group name=\"QZL_PROJECT\"><value QZL_PROJECT_NAME=\"DT\t46\n20\r\n\" "
                   "QZL_PROJECT_ORDER_NUMBER=\"&#9;1&#10;\"/>"
                   "</group><group name=\"QZL_PROJECT_FEATURES\"><group name=\" RTC \"><value name=\"L\" "
                   "Default=\"a,&#13;b\"/></group></group>") << true;
        QTest::newRow("text, CDATA, comments, instructions")
            << qzl("text<![CDATA[<group name=\"QZL_PROJECT\">]]><!-- <x> --><?pi data?>" + project + version) << true;
        QTest::newRow("Latin-1 text")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><QZL><group name=\"QZL_PROJECT\"><value "
                          "QZL_PROJECT_NAME=\"Z\xE4hler\" QZL_PROJECT_ORDER_NUMBER=\"1\"/></group></QZL>") << true;
        QTest::newRow("invalid UTF-8") << qzl("<group name=\"QZL_PROJECT\"><value QZL_PROJECT_NAME=\"Z\xE4hler\" "
                                              "QZL_PROJECT_ORDER_NUMBER=\"1\"/></group>") << true;
        QTest::newRow("text after the root") << qzl(project) + "tail" << false;
        QTest::newRow("second root") << qzl(project) + "<QZL/>" << false;
        QTest::newRow("unclosed element") << "<QZL>" + project << false;
        QTest::newRow("refused after the features")
            << qzl(project + version + "<group name=\"QZL_PROJECT_FEATURES\"><group name=\"RTC\"/></group>"
                   "<group name=\"QZL_PROJECT\"><value QZL_PROJECT_TABLE_VERSION=\" 499\"/></group>") << false;
        QTest::newRow("table version with blanks")
            << qzl(project + "<group name=\"QZL_PROJECT\"><value QZL_PROJECT_TABLE_VERSION=\" 500 \"/></group>")
            << true;
        QTest::newRow("nested groups everywhere")
            << qzl("<group name=\"QZL_OBJECT\"><group name=\"QZL_OBJECT\">" + project + "</group>"
                   "<value QZL_OBJECT_NAME=\"Parameter\"/><group name=\"QZL_LINE\"><group name=\"C\"><group>"
                   "<value name=\"Version\" Default=\"1\" Divider=\"1\"/></group><value name=\"Version\" "
                   "Default=\"7\" Divider=\"2\"><value name=\"Version\" Default=\"9\" Divider=\"1\"/></value>"
                   "</group></group></group>" + project) << true;
        QTest::newRow("empty tag names cannot occur") << QByteArray("<QZL><:a/></QZL>") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void trickyXml()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, identified);
        const QByteArray data = withTrailer(xml);
        const CDeviceDescription dom = CXmlParser::deviceIdFromDocument(data, QStringLiteral("t.xml"));
        const CDeviceDescription stream = CXmlParser::deviceIdFromStream(data, QStringLiteral("t.xml"));
        QCOMPARE(describeDescription(stream), describeDescription(dom));
        QVERIFY(sameDescription(stream, dom));
        QCOMPARE(!dom.name.isEmpty(), identified);
    }
};

QTEST_GUILESS_MAIN(TestCXmlParserStream)
#include "tst_cxmlparserstream.moc"
