// Reads each file given on the command line the way the programs do, with the program's own
// arguments deciding on trailer checks, and prints one tab-separated line per file:
// file name, identification result, content result, name, order number, parameter version,
// process-data version, and the objects as "name:first class".
#include "cxmlparser.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The table-version cases of the fixtures are written for this application version.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.12.1"));
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (const QString &path : arguments) {
        if (path.startsWith(QLatin1String("--")))
            continue;
        CXmlParser parser;
        const bool identified = parser.readFileDeviceId(path);
        const CDeviceDescription description = parser.description;
        const bool read = parser.readFileContent(path);
        QStringList objects;
        for (auto it = parser.content.cbegin(); it != parser.content.cend(); ++it)
            objects.append(it.key() + QLatin1Char(':') + (it.value()->classes.isEmpty() ? QString() : it.value()->classes.first().name));
        out << QFileInfo(path).fileName() << '\t' << int(identified) << '\t' << int(read) << '\t'
            << description.name << '\t' << description.orderNumber << '\t' << description.paraVersion << '\t'
            << description.pabVersion << '\t' << objects.join(QLatin1Char(',')) << '\n';
    }
    return 0;
}
