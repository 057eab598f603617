// Reads the identification of each file given on the command line with the document reading
// and with the streaming readings, under the program's own arguments (so with or without
// "--no-xml-check"), and prints per file one tab-separated line: the path as given, the document
// reading, the streaming reading, the streaming reading with Qt's parser alone, each as the full
// description text, then "quick" and the quick reader's alone where it takes the file, "-"
// and nothing where it is unsure. A last line "folder" holds the
// descriptions the document reading keeps file by file and those of the parallel reading of
// the whole list.
#include "cxmlparser.h"
#include "descriptiondump.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The table-version cases of the fixtures are written for this application version.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.12.1"));
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    QStringList files;
    for (const QString &argument : QCoreApplication::arguments().mid(1)) {
        if (!argument.startsWith(QLatin1String("--")))
            files.append(argument);
    }
    QList<CDeviceDescription> kept;
    for (const QString &path : qAsConst(files)) {
        CXmlParser parser;
        const CDeviceDescription dom = parser.readFileDeviceId(path) ? parser.description : CDeviceDescription();
        if (!dom.name.isEmpty())
            kept.append(dom);
        QFile file(path);
        const QByteArray data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const CDeviceDescription stream = CXmlParser::deviceIdFromStream(data, path);
        const CDeviceDescription parserStream = CXmlParser::deviceIdFromParserStream(data, path);
        CDeviceDescription quick;
        const bool took = CXmlParser::quickDeviceId(data, path, &quick);
        out << path << '\t' << describeDescription(dom) << '\t' << describeDescription(stream) << '\t'
            << describeDescription(parserStream) << '\t' << (took ? "quick" : "-") << '\t'
            << (took ? describeDescription(quick) : QString()) << '\n';
    }
    const QList<CDeviceDescription> parallel = CXmlParser::readFileDeviceIds(files);
    out << "folder\t" << describeDescriptions(kept) << '\t' << describeDescriptions(parallel) << '\n';
    return 0;
}
