// The streaming identification against the document reading: every description fixture, every
// reader variant and the benchmark folder, with and without "--no-xml-check" (through the
// probe, since QtTest refuses that option), and XML that the readings could read apart. The
// streaming reading is compared as it runs (quick reader first), with Qt's parser alone, and
// with the quick reader alone wherever that reader takes the bytes.
#include "crc16.h"
#include "cxmlparser.h"
#include "descriptiondump.h"
#include "testenv.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// DESCRIPTIONS_DIR must be defined by the build as a string literal, because QStringLiteral
// accepts nothing else. The result doubles as the key into m_readings, so the tests have to build
// their paths through this function or filesIn to find a reading again.
QString descriptions(const QString &relative)
{
    return QDir(QStringLiteral(DESCRIPTIONS_DIR)).filePath(relative);
}

// Every file of a fixture folder, whatever its name says.
QStringList filesIn(const QString &folder)
{
    // A folder that does not exist gives an empty list instead of an error, so a caller that
    // depends on the files has to check the count. Subfolders are not entered. Sorting by name
    // keeps the list the same from run to run.
    QStringList files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        files.append(dir.filePath(name));
    return files;
}

// Appends the CRC of the XML, high byte first: a CRC of 0x12AB adds the bytes 12 AB. Changed XML
// thus gets past the checksum, and a refusal then comes from the XML itself and not from a stale
// trailer.
QByteArray withTrailer(const QByteArray &xml)
{
    const quint16 crc = CRC16::calc_crc(xml);
    return xml + char(crc >> 8) + char(crc & 0xFF);
}

// What the probe printed for one file, as text ready for comparison. The probe output is turned
// into this struct by position, so the order of the fields must stay as it is or the readings swap
// places. The field quick counts only while quickTook is true.
struct Readings
{
    QString dom;
    QString stream;
    QString parser;
    bool quickTook = false;
    QString quick;
};

} // namespace

class TestCXmlParserStream : public QObject
{
    Q_OBJECT

private:
    QStringList m_files;
    // Both runs of the probe are kept side by side, here and in the next two arrays: index 0 is
    // the run with checks, index 1 the one with "--no-xml-check". The bool noCheck serves directly
    // as the index.
    QHash<QString, Readings> m_readings[2];
    // Holds the result for the whole list, so only dom and stream are filled.
    Readings m_folder[2];
    // Starts at -1 so that a run that never took place cannot pass for an exit code of 0.
    int m_exit[2] = {-1, -1};

    // Runs the probe once over the whole file list and sorts its output into the arrays. It checks
    // nothing itself: a failed start or missing lines show up later in probeRanClean.
    void probe(bool noCheck)
    {
        QStringList arguments = m_files;
        if (noCheck)
            arguments.prepend(QStringLiteral("--no-xml-check"));
        QByteArray out;
        m_exit[noCheck] = TestEnv::run(QStringLiteral(IDENTIFICATION_PROBE), arguments, &out, 120000);
        // Each line is split at tabs: three fields starting with "folder" hold the reading of the
        // whole list, six fields hold path, document, stream, parser, "quick" or another word, and
        // the quick reading. Empty fields are kept within a line, so a file without a quick
        // reading still has six. A line of another shape is dropped and then missing from the
        // count.
        for (const QString &line : QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.size() == 3 && f.at(0) == QLatin1String("folder"))
                m_folder[noCheck] = Readings{f.at(1), f.at(2), QString(), false, QString()};
            else if (f.size() == 6)
                m_readings[noCheck].insert(
                    f.at(0), Readings{f.at(1), f.at(2), f.at(3), f.at(4) == QLatin1String("quick"), f.at(5)});
        }
    }

private slots:
    // Builds the list that the later tests index by path and runs the probe in both modes before
    // any of them. If a check fails here, QtTest does not go on to the test functions, so they
    // never work on a half-filled table.
    void initTestCase()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("1.12.1"));
        // The name nowhere.xml must not exist in the variants folder. If it did, filesIn would add
        // the same path a second time, the hash would keep one entry for both, and the count in
        // probeRanClean would no longer match.
        m_files = QStringList{descriptions(QStringLiteral("Morvane_DT4620_P105.xml")),
                              descriptions(QStringLiteral("variants/nowhere.xml"))};
        // The folder variants/translations is named on its own because filesIn does not descend
        // from variants into it.
        for (const char *folder : {"variants", "variants/translations", "activation", "translations"})
            m_files += filesIn(descriptions(QString::fromLatin1(folder)));
        m_files += filesIn(QStringLiteral(BENCH_DESCRIPTIONS_DIR "/n50"));
        // An absent or partly filled benchmark folder would otherwise just shorten the list
        // without a failure.
        QCOMPARE(filesIn(QStringLiteral(BENCH_DESCRIPTIONS_DIR "/n50")).size(), 50);
        probe(false);
        probe(true);
    }

    // The other tests rest on this one. The hash holds one entry per path, so equal sizes mean
    // that no file was lost on the way and that none was listed twice.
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
                // The path is taken from the parent of the fixture folder to keep row names short.
                // The suffix separates the two rows that each file gets.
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
        // Needed before value(), which returns empty Readings for an unknown path. Its empty
        // strings would all be equal, and a file the probe skipped would pass.
        QVERIFY(m_readings[noCheck].contains(file));
        const Readings readings = m_readings[noCheck].value(file);
        QCOMPARE(readings.stream, readings.dom);
        QCOMPARE(readings.parser, readings.dom);
        // When the quick reader declined the bytes there is no reading of its own to compare, and
        // the stream result above came from elsewhere.
        if (readings.quickTook)
            QCOMPARE(readings.quick, readings.dom);
    }

    // The quick reader takes the common form: the main fixture and every generated file.
    void quickReaderTakesTheCommonForm()
    {
        // Without this test the quick reader could decline everything and the comparisons would
        // still pass, because they skip files it did not take. A path missing from the table also
        // fails here, since quickTook is false by default.
        QStringList common = filesIn(QStringLiteral(BENCH_DESCRIPTIONS_DIR "/n50"));
        common.append(descriptions(QStringLiteral("Morvane_DT4620_P105.xml")));
        for (bool noCheck : {false, true}) {
            for (const QString &file : qAsConst(common))
                QVERIFY2(m_readings[noCheck].value(file).quickTook, qPrintable(file));
        }
    }

    // The fixtures hold both outcomes, so the comparison above is not one of empty results.
    void bothOutcomesCovered()
    {
        // The text of an empty description is what a refused file looks like in the table, so
        // comparing with it tells the two outcomes apart.
        const QString refused = describeDescription(CDeviceDescription());
        for (bool noCheck : {false, true}) {
            int accepted = 0;
            for (const Readings &r : qAsConst(m_readings[noCheck]))
                accepted += r.dom != refused;
            // The list contains 50 benchmark files, so a count of 55 needs at least five
            // identified files from the other folders as well.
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
            // If the probe printed no line for the folder, both texts would be empty and therefore
            // equal, so emptiness is ruled out first.
            QVERIFY(!m_folder[noCheck].dom.isEmpty());
            QCOMPARE(m_folder[noCheck].stream, m_folder[noCheck].dom);
        }
    }

    void parallelReadingKeepsTheOrder()
    {
        QStringList files = filesIn(QStringLiteral(BENCH_DESCRIPTIONS_DIR "/n50"));
        // The list came sorted by name. Reversed, it exposes a result that is put together in name
        // order instead of list order. Equal sizes also require that all 50 files are identified,
        // since a dropped one would shift the rest.
        std::reverse(files.begin(), files.end());
        const QList<CDeviceDescription> read = CXmlParser::readFileDeviceIds(files);
        QCOMPARE(read.size(), files.size());
        for (int i = 0; i < files.size(); ++i)
            QCOMPARE(read.at(i).fileName, files.at(i));
        QVERIFY(CXmlParser::readFileDeviceIds(QStringList()).isEmpty());
    }

    // The workers read file after file into buffers they keep: a very large file, small ones
    // before and after it, and refused ones read as each file on its own does.
    void filesOfEverySizeInOneList()
    {
        QFile source(descriptions(QStringLiteral("Morvane_DT4620_P105.xml")));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray description = source.readAll();
        // Cuts off the two bytes of the old trailer, because the CRC has to be computed anew once
        // the XML changes.
        QByteArray xml = description.left(description.size() - 2);
        const int root = xml.indexOf("<QZL");
        // The comment goes in front of the root element but must come after whatever precedes it,
        // such as an XML declaration, which may only stand at the very start. The check also
        // catches a result of -1, when the root is not found.
        QVERIFY(root > 0);
        QByteArray large = xml;
        large.insert(root, "<!--" + QByteArray(6 * 1024 * 1024, 'x') + "-->\n");
        QTemporaryDir dir;
        // The refused file differs from the small one only in its trailer, where "xx" replaces the
        // CRC. The tiny one has a matching trailer but no project data, so it yields no name
        // either.
        const QList<QPair<QString, QByteArray>> contents{
            {QStringLiteral("large.xml"), withTrailer(large)},
            {QStringLiteral("small.xml"), description},
            {QStringLiteral("refused.xml"), xml + "xx"},
            {QStringLiteral("tiny.xml"), withTrailer("<QZL/>")},
        };
        // The QFile is destroyed at the end of each pass, which closes it and writes out its
        // buffer. The content is thus complete on disk before the list is read.
        for (const auto &content : contents) {
            QFile file(dir.filePath(content.first));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content.second), qint64(content.second.size()));
        }
        QStringList files;
        QList<CDeviceDescription> expected;
        for (int round = 0; round < 16; ++round) {
            // Steps of three through four entries give the order large, tiny, refused, small and
            // then start again. In 16 rounds each file comes up four times, so the large one is
            // followed by short ones again and again and leftovers in a kept buffer would show.
            const auto &content = contents.at((round * 3) % contents.size());
            files.append(dir.filePath(content.first));
            const CDeviceDescription single = CXmlParser::deviceIdFromDocument(content.second, files.last());
            if (!single.name.isEmpty())
                expected.append(single);
        }
        // Large and small are identified four times each, which makes 8. The number ensures that
        // the comparison below is not between two empty lists.
        QCOMPARE(expected.size(), 8);
        QCOMPARE(describeDescriptions(CXmlParser::readFileDeviceIds(files)), describeDescriptions(expected));
    }

    // XML the two parsers of Qt could tell apart, each with a matching trailer.
    void trickyXml_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("identified");
        // Whether the quick reader takes the bytes, or leaves them to Qt's parser.
        QTest::addColumn<bool>("quick");
        // The smallest content that gets a file identified in these rows, and a version entry to
        // go with it. Rows add their oddity around these pieces, so a refusal can be put down to
        // the oddity.
        const QByteArray project = "<group name=\"QZL_PROJECT\"><value QZL_PROJECT_NAME=\"DT 4620\" "
                                   "QZL_PROJECT_ORDER_NUMBER=\"462001XX\"/></group>";
        const QByteArray version = "<group name=\"QZL_OBJECT\"><value QZL_OBJECT_NAME=\"Parameter\"/>"
                                   "<group name=\"QZL_LINE\"><group name=\"C\"><value name=\"Version\" "
                                   "Default=\"105\" Divider=\"100\"/></group></group></group>";
        auto qzl = [](const QByteArray &body) { return "<?xml version=\"1.0\"?>\n<QZL>" + body + "</QZL>\n"; };
        // XML forbids an attribute to appear twice in a tag, but this row expects the file to be
        // identified. The readings must agree on which of the two values counts, in the groups as
        // well as in the features.
        QTest::newRow("repeated attributes")
            << qzl("<group name=\"QZL_PROJECT\" name=\"x\"><value QZL_PROJECT_NAME=\"A\" QZL_PROJECT_NAME=\"B\" "
                   "QZL_PROJECT_ORDER_NUMBER=\"1\"/></group><group name=\"QZL_PROJECT\"><value "
                   "QZL_PROJECT_NAME=\"C\" QZL_PROJECT_NAME=\"D\" QZL_PROJECT_ORDER_NUMBER=\"1\"/></group>"
                   "<group name=\"QZL_PROJECT_FEATURES\"><group name=\"RTC\"><value name=\"a\" Default=\"1\" "
                   "Default=\"2\" b=\"3\"/><group name=\"W\" name=\"V\"><value name=\"x\"/></group></group></group>")
            << true << true;
        // The entity p brings in a whole group element, so the project data exists only after
        // expansion. In v the reference &#50; is the digit 2, which gives a table version of 520.
        QTest::newRow("entities with markup")
            << "<!DOCTYPE QZL [<!ENTITY p '" + project + "'><!ENTITY v \"5&#50;0\">]>\n<QZL>&p;"
                   "<group name=\"QZL_PROJECT\"><value QZL_PROJECT_TABLE_VERSION=\"&v;\"/></group></QZL>\n"
            << true << false;
        // Puts a prefixed group beside the plain one and y:name beside name in the same tag. The
        // readings have to treat the prefixes alike, whether they go by the full name or by the
        // local part.
        QTest::newRow("namespaces and prefixes")
            << qzl(project + "<x:group xmlns:x=\"urn:x\" name=\"QZL_PROJECT\"><value QZL_PROJECT_NAME=\"N\"/></x:group>"
                   "<group name=\"QZL_PROJECT_FEATURES\"><group name=\"RTC\"><value xmlns:y=\"urn:y\" y:name=\"a\" "
                   "name=\"FC_RD\" Default=\"3\"/></group></group>") << true << false;
        // The XML standard turns a literal tab or line break in an attribute value into a space
        // but keeps one written as a reference. The row has both kinds, and the quick reader must
        // handle them itself.
        QTest::newRow("white space in attribute values")
            << qzl("<group name=\"QZL_PROJECT\"><value QZL_PROJECT_NAME=\"DT\t46\n20\r\n\" "
                   "QZL_PROJECT_ORDER_NUMBER=\"&#9;1&#10;\"/>"
                   "</group><group name=\"QZL_PROJECT_FEATURES\"><group name=\" RTC \"><value name=\"L\" "
                   "Default=\"a,&#13;b\"/></group></group>") << true << true;
        // The tag inside the CDATA section is plain text. A reader that took it for markup would
        // open a group that is never closed.
        QTest::newRow("text, CDATA, comments, instructions")
            << qzl("text<![CDATA[<group name=\"QZL_PROJECT\">]]><!-- <x> --><?pi data?>" + project + version)
            << true << false;
        // The byte E4 is a letter in ISO-8859-1. The next row has the same byte without a declared
        // encoding, where it would start a three-byte UTF-8 sequence that the following h breaks
        // off. Both are still expected to be identified, by way of Qt's parser.
        QTest::newRow("Latin-1 text")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><QZL><group name=\"QZL_PROJECT\"><value "
                          "QZL_PROJECT_NAME=\"Z\xE4hler\" QZL_PROJECT_ORDER_NUMBER=\"1\"/></group></QZL>")
            << true << false;
        QTest::newRow("invalid UTF-8") << qzl("<group name=\"QZL_PROJECT\"><value QZL_PROJECT_NAME=\"Z\xE4hler\" "
                                              "QZL_PROJECT_ORDER_NUMBER=\"1\"/></group>") << true << false;
        // The trailer matches in this row and the next two as well, so they are refused for not
        // being well-formed. The project data has already been read by then and must be discarded.
        QTest::newRow("text after the root") << qzl(project) + "tail" << false << false;
        QTest::newRow("second root") << qzl(project) + "<QZL/>" << false << false;
        QTest::newRow("unclosed element") << "<QZL>" + project << false << false;
        // The quick reader takes these bytes although the outcome is a refusal: taking means that
        // it can decide, not that it identifies. The table version 499 comes after everything else
        // is collected, while 500 in the next row is accepted, blanks included.
        QTest::newRow("refused after the features")
            << qzl(project + version + "<group name=\"QZL_PROJECT_FEATURES\"><group name=\"RTC\"/></group>"
                   "<group name=\"QZL_PROJECT\"><value QZL_PROJECT_TABLE_VERSION=\" 499\"/></group>") << false << true;
        QTest::newRow("table version with blanks")
            << qzl(project + "<group name=\"QZL_PROJECT\"><value QZL_PROJECT_TABLE_VERSION=\" 500 \"/></group>")
            << true << true;
        // Offers several candidates for the version: 1/1 in an extra unnamed group, 7/2 directly
        // in the group C, and 9/1 nested inside that value. The project group also appears twice,
        // once inside an object. The readings must pick the same ones.
        QTest::newRow("nested groups everywhere")
            << qzl("<group name=\"QZL_OBJECT\"><group name=\"QZL_OBJECT\">" + project + "</group>"
                   "<value QZL_OBJECT_NAME=\"Parameter\"/><group name=\"QZL_LINE\"><group name=\"C\"><group>"
                   "<value name=\"Version\" Default=\"1\" Divider=\"1\"/></group><value name=\"Version\" "
                   "Default=\"7\" Divider=\"2\"><value name=\"Version\" Default=\"9\" Divider=\"1\"/></value>"
                   "</group></group></group>" + project) << true << true;
        QTest::newRow("empty tag names cannot occur") << QByteArray("<QZL><:a/></QZL>") << false << false;
        // The data consists of the trailer alone, and the quick reader settles it as a refusal
        // without Qt's parser.
        QTest::newRow("empty") << QByteArray() << false << true;
        // The form the quick reader takes, at its edges; what it is unsure of goes to Qt's parser.
        const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone='no' ?>\n";
        // The group name resolves to R&TCC, because 67 and hexadecimal 43 are both the letter C.
        // The row also has an empty comment, quotes of the other kind inside values, a bare > in a
        // value and in text, two- and three-byte UTF-8 characters, and blanks in the end tag.
        QTest::newRow("declaration, comments, references")
            << declaration + "<!-- a - b -->\n<QZL>\r\n<!---->" + project
                   + "<group name=\"QZL_PROJECT_FEATURES\"><group name='R&amp;T&#67;&#x43;'><value name=\"&lt;a&gt;\" "
                     "Default=\"&quot;1&apos;\" x='\"' y=\">\" z=\"\xC3\xA4\xE2\x82\xAC\"/></group></group>"
                   + version + "text &amp; more > </QZL  >\n<!-- end -->\n" << true << true;
        // The bytes are plain ASCII and would read the same in UTF-8. The declared encoding alone
        // sends them to Qt's parser.
        QTest::newRow("encoding declared other than UTF-8")
            << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><QZL>" + project + "</QZL>" << true << false;
        QTest::newRow("byte order mark") << "\xEF\xBB\xBF<QZL>" + project + "</QZL>" << true << false;
        QTest::newRow("white space before the declaration") << " " + qzl(project) << false << false;
        QTest::newRow("end tag of another element")
            << qzl("<group name=\"QZL_PROJECT\"><value QZL_PROJECT_NAME=\"A\" QZL_PROJECT_ORDER_NUMBER=\"1\">"
                   "</group></value>") << false << false;
        // XML allows no double hyphen inside a comment, which also rules out the ending in the
        // next row. The quick reader must not skip such comments as harmless, or it would accept a
        // file the document reading refuses.
        QTest::newRow("double hyphen in a comment") << qzl(project + "<!-- a -- b -->") << false << false;
        QTest::newRow("comment ending in a hyphen") << qzl(project + "<!-- a --->") << false << false;
        QTest::newRow("less-than in a value") << qzl("<group name=\"QZL_PROJECT\"><value QZL_PROJECT_NAME=\"<\" "
                                                   "QZL_PROJECT_ORDER_NUMBER=\"1\"/></group>") << false << false;
        QTest::newRow("CDATA end in text") << qzl(project + "a]]>b") << false << false;
        QTest::newRow("attributes without space between")
            << qzl("<group name=\"QZL_PROJECT\"><value QZL_PROJECT_NAME=\"A\"QZL_PROJECT_ORDER_NUMBER=\"1\"/>"
                   "</group>") << true << false;
        QTest::newRow("undefined entity in text") << qzl(project + "&x;") << true << false;
        QTest::newRow("undefined entity in a value")
            << qzl("<group name=\"QZL_PROJECT\"><value QZL_PROJECT_NAME=\"A&x;\" QZL_PROJECT_ORDER_NUMBER=\"1\"/>"
                   "</group>") << true << false;
        // XML permits no character 0 in any notation. The second reference is valid but lies
        // beyond 16 bits, so QString needs two code units for it.
        QTest::newRow("reference to a character XML forbids")
            << qzl("<group name=\"QZL_PROJECT\"><value QZL_PROJECT_NAME=\"A&#0;&#x1F600;\" "
                   "QZL_PROJECT_ORDER_NUMBER=\"1\"/></group>") << true << false;
        // XML knows only the lower-case x in a hexadecimal reference, and here the document
        // reading refuses the file.
        QTest::newRow("hexadecimal reference with capital X")
            << qzl("<group name=\"QZL_PROJECT\"><value QZL_PROJECT_NAME=\"&#X41;\" "
                   "QZL_PROJECT_ORDER_NUMBER=\"1\"/></group>") << false << false;
        QTest::newRow("control character") << qzl(project + "\x01") << true << false;
        QTest::newRow("reserved attribute name")
            << qzl("<group name=\"QZL_PROJECT\" xmlns=\"urn:x\"><value QZL_PROJECT_NAME=\"A\" "
                   "QZL_PROJECT_ORDER_NUMBER=\"1\"/></group>") << true << false;
        // A well-formed document with another root is a clear refusal, so the quick reader may
        // decide it alone.
        QTest::newRow("root of another name") << QByteArray("<Other>" + project + "</Other>") << false << true;
    }
    void trickyXml()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, identified);
        QFETCH(bool, quick);
        const QByteArray data = withTrailer(xml);
        const CDeviceDescription dom = CXmlParser::deviceIdFromDocument(data, QStringLiteral("t.xml"));
        const CDeviceDescription stream = CXmlParser::deviceIdFromStream(data, QStringLiteral("t.xml"));
        // Comparing the texts first makes a failure show what differs. The next line then compares
        // the descriptions themselves.
        QCOMPARE(describeDescription(stream), describeDescription(dom));
        QVERIFY(sameDescription(stream, dom));
        // Agreement alone would also hold if the readings were wrong in the same way, so the
        // outcome is pinned to the row. A name that is not empty stands for an identified file.
        QCOMPARE(!dom.name.isEmpty(), identified);
        const CDeviceDescription parser = CXmlParser::deviceIdFromParserStream(data, QStringLiteral("t.xml"));
        QCOMPARE(describeDescription(parser), describeDescription(dom));
        CDeviceDescription quickReading;
        // The return value is checked in both directions: a row that the quick reader starts to
        // take, or stops taking, fails even when the final result stays right.
        QCOMPARE(CXmlParser::quickDeviceId(data, QStringLiteral("t.xml"), &quickReading), quick);
        if (quick)
            QCOMPARE(describeDescription(quickReading), describeDescription(dom));
    }
};

QTEST_GUILESS_MAIN(TestCXmlParserStream)
#include "tst_cxmlparserstream.moc"
