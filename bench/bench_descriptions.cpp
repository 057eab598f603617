// Start-up reading of device descriptions: the identification of every file of a folder, as
// the backend reads its description folder, next to a bare DOM parse of the same bytes.
// Prints per folder size the time per file of both and their ratio.
#include "cxmlparser.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

const int Repeats = 3;

QStringList descriptionFiles(const QString &folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        files.append(dir.filePath(name));
    return files;
}

qint64 timed(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("1.12.1"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(BENCH_DESCRIPTIONS_DIR);

    // The first reading of a process loads codecs and the like; keep it out of the figures.
    const QStringList first = descriptionFiles(QDir(root).filePath(QStringLiteral("n50")));
    if (!first.isEmpty()) {
        CXmlParser parser;
        parser.readFileDeviceId(first.first());
    }

    for (int count : {50, 200, 800}) {
        const QString folder = QDir(root).filePath(QStringLiteral("n%1").arg(count));
        const QStringList files = descriptionFiles(folder);
        if (files.size() != count) {
            err << "bench_descriptions: " << folder << " holds " << files.size() << " descriptions, not " << count
                << " (build the target bench_descriptions_data)\n";
            return 1;
        }
        QList<QByteArray> bodies;
        qint64 bytes = 0;
        for (const QString &file : files) {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly))
                return 1;
            bodies.append(f.readAll());
            bytes += bodies.last().size();
            bodies.last().chop(2);
        }

        // As at start-up: list the folder, identify each file, keep the readable ones.
        int known = 0;
        const auto startUp = [&] {
            CXmlParser parser;
            QList<CDeviceDescription> devices;
            for (const QString &file : descriptionFiles(folder)) {
                if (parser.readFileDeviceId(file))
                    devices.append(parser.description);
            }
            known = devices.size();
        };
        const auto parseOnly = [&] {
            for (const QByteArray &body : qAsConst(bodies)) {
                QDomDocument document;
                document.setContent(body);
            }
        };
        // Both in turn, the fastest run of each: the least disturbed by other load.
        qint64 reader = std::numeric_limits<qint64>::max();
        qint64 bare = std::numeric_limits<qint64>::max();
        for (int i = 0; i < Repeats; ++i) {
            reader = std::min(reader, timed(startUp));
            bare = std::min(bare, timed(parseOnly));
        }
        if (known != count) {
            err << "bench_descriptions: only " << known << " of " << count << " descriptions identified\n";
            return 1;
        }

        const QString prefix = QStringLiteral("descriptions_%1_").arg(count);
        out << prefix << "file_size: " << QString::number(double(bytes) / count / 1024.0, 'f', 0) << " KB\n";
        out << prefix << "reader: " << QString::number(double(reader) / count / 1e6, 'f', 3) << " ms/file\n";
        out << prefix << "setcontent: " << QString::number(double(bare) / count / 1e6, 'f', 3) << " ms/file\n";
        out << prefix << "ratio: " << QString::number(double(reader) / double(bare), 'f', 2) << " x\n";
        out << prefix << "total: " << QString::number(double(reader) / 1e6, 'f', 0) << " ms\n";
        out.flush();
    }
    return 0;
}
