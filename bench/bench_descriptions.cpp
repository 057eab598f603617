// Start-up reading of device descriptions, on folders of 50, 200 and 800 large descriptions:
// the old reading (a whole DOM per file, one file after the other), the previous one (one
// streaming pass of Qt's parser per file, the files on the thread pool) and the new one (the
// same with the quick reader first, Qt's parser only where it is unsure):
// - the whole folder as the backend reads it, wall time with all cores and pinned to two
//   cores (the benchmark runs itself under "taskset -c CPUS" for that, 0,1 unless --pin);
// - per file on one core, next to a bare QDomDocument::setContent of the same bytes;
// - "KelvaraControlsCli -d" from an application directory with 1 and with 200 descriptions,
//   wall time and processor time
//   (and the same for an older build of the program when its path is given).
// Usage: bench_descriptions [DATA_DIR] [--old-cli PATH] [--cli-only] [--pin CPUS]
//        bench_descriptions --folder old|previous|new FOLDER   (one folder reading, prints its wall time)
#include "cxmlparser.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtConcurrentMap>

#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

const int Repeats = 3;
const int CliRuns = 5;

QStringList descriptionFiles(const QString &folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        files.append(dir.absoluteFilePath(name));
    return files;
}

qint64 timed(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed();
}

// The reading before: one parser, each file into a DOM, one after the other.
int readOld(const QStringList &files)
{
    CXmlParser parser;
    QList<CDeviceDescription> devices;
    for (const QString &file : files) {
        if (parser.readFileDeviceId(file))
            devices.append(parser.description);
    }
    return devices.size();
}

using Identification = CDeviceDescription (*)(const QByteArray &, const QString &);

CDeviceDescription identifyFile(const QString &file, Identification identify)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? identify(f.readAll(), file) : CDeviceDescription();
}

// The previous reading: Qt's parser streaming every file, on the thread pool.
int readPrevious(const QStringList &files)
{
    const std::function<CDeviceDescription(const QString &)> identify = [](const QString &file) {
        return identifyFile(file, CXmlParser::deviceIdFromParserStream);
    };
    const auto read = QtConcurrent::blockingMapped<QList<CDeviceDescription>>(files, identify);
    return int(std::count_if(read.begin(), read.end(), [](const CDeviceDescription &d) { return !d.name.isEmpty(); }));
}

int readNew(const QStringList &files)
{
    return CXmlParser::readFileDeviceIds(files).size();
}

// A streaming reading of each file on this one thread: read, check, stream.
int readOneCore(const QStringList &files, Identification identify)
{
    int known = 0;
    for (const QString &file : files)
        known += !identifyFile(file, identify).name.isEmpty();
    return known;
}

int readFolder(const QString &reading, const QStringList &files)
{
    if (reading == QLatin1String("old"))
        return readOld(files);
    return reading == QLatin1String("previous") ? readPrevious(files) : readNew(files);
}

QString load()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().trimmed()) : QString();
}

QString ms(qint64 ns, int decimals = 0)
{
    return QString::number(double(ns) / 1e6, 'f', decimals);
}

// The fastest of a few runs of one folder reading in a process pinned to two cores.
qint64 pinnedWall(const QString &self, const QString &cpus, const QString &reading, const QString &folder)
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (int i = 0; i < Repeats; ++i) {
        QProcess process;
        process.start(QStringLiteral("taskset"), {QStringLiteral("-c"), cpus, self,
                                                  QStringLiteral("--folder"), reading, folder});
        if (!process.waitForFinished(300000) || process.exitCode() != 0)
            return -1;
        best = std::min(best, qint64(QString::fromLatin1(process.readAllStandardOutput()).trimmed().toLongLong()));
    }
    return best;
}

// Processor time (user and system) of the children reaped so far.
qint64 childrenCpu()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ns = [](const timeval &t) { return qint64(t.tv_sec) * 1000000000 + qint64(t.tv_usec) * 1000; };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

struct CliTimes
{
    qint64 fastest = std::numeric_limits<qint64>::max();
    qint64 mean = 0;
    // Processor time of the run, all threads: what the other load on the machine changes least.
    qint64 leastCpu = std::numeric_limits<qint64>::max();
};

// Wall time of "-d" from an application directory: the fastest and the mean of a few runs.
bool cliWall(const QString &program, const QString &appDir, CliTimes *times)
{
    const QDir dir(appDir);
    const QString cli = dir.filePath(QStringLiteral("KelvaraControlsCli"));
    QFile::remove(cli);
    // A copy, not a link: the program finds its folders beside its own resolved path, and
    // its core library beside itself.
    if (!QFile::copy(program, cli))
        return false;
    const QDir programDir = QFileInfo(program).absoluteDir();
    for (const QString &library : programDir.entryList({QStringLiteral("libKelvara.so*")}, QDir::Files)) {
        QFile::remove(dir.filePath(library));
        if (!QFile::link(programDir.filePath(library), dir.filePath(library)))
            return false;
    }
    QFile::setPermissions(cli, QFile::permissions(program));
    qint64 sum = 0;
    for (int i = 0; i < CliRuns; ++i) {
        QProcess process;
        QElapsedTimer timer;
        const qint64 cpuBefore = childrenCpu();
        timer.start();
        process.start(cli, {QStringLiteral("-d")});
        if (!process.waitForFinished(120000) || process.exitCode() != 0)
            return false;
        const qint64 wall = timer.nsecsElapsed();
        times->leastCpu = std::min(times->leastCpu, childrenCpu() - cpuBefore);
        times->fastest = std::min(times->fastest, wall);
        sum += wall;
    }
    times->mean = sum / CliRuns;
    return true;
}

bool stageAppDir(const QString &appDir, const QStringList &files)
{
    QDir dir(appDir);
    if (!dir.mkpath(QStringLiteral("xml")))
        return false;
    for (const QString &file : files) {
        if (!QFile::link(file, dir.filePath(QStringLiteral("xml/") + QFileInfo(file).fileName())))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("1.12.1"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments().mid(1);

    if (arguments.size() == 3 && arguments.at(0) == QLatin1String("--folder")) {
        const QStringList files = descriptionFiles(arguments.at(2));
        int known = 0;
        // The first reading of a process loads codecs and starts threads: as at start-up,
        // it counts.
        const qint64 wall = timed([&] { known = readFolder(arguments.at(1), files); });
        out << wall << "\n";
        return known == files.size() ? 0 : 1;
    }

    QString oldCli;
    const int oldCliAt = arguments.indexOf(QStringLiteral("--old-cli"));
    if (oldCliAt >= 0 && oldCliAt + 1 < arguments.size()) {
        oldCli = arguments.at(oldCliAt + 1);
        arguments.erase(arguments.begin() + oldCliAt, arguments.begin() + oldCliAt + 2);
    }
    QString pin = QStringLiteral("0,1");
    const int pinAt = arguments.indexOf(QStringLiteral("--pin"));
    if (pinAt >= 0 && pinAt + 1 < arguments.size()) {
        pin = arguments.at(pinAt + 1);
        arguments.erase(arguments.begin() + pinAt, arguments.begin() + pinAt + 2);
    }
    const bool cliOnly = arguments.removeAll(QStringLiteral("--cli-only")) > 0;
    const QString root = arguments.isEmpty() ? QStringLiteral(BENCH_DESCRIPTIONS_DIR) : arguments.first();
    const QString self = QCoreApplication::applicationFilePath();

    out << "load_start: " << load() << "\n";
    // The first reading of a process loads codecs and the like; keep it out of the figures.
    const QStringList first = descriptionFiles(QDir(root).filePath(QStringLiteral("n50")));
    if (!first.isEmpty()) {
        readOld(first.mid(0, 1));
        readPrevious(first.mid(0, 1));
        readNew(first.mid(0, 1));
    }

    const QList<int> counts = cliOnly ? QList<int>() : QList<int>{50, 200, 800};
    for (int count : counts) {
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

        // Every file of the set is of the common form, so the figures are those of the quick reader.
        int quickTook = 0;
        for (const QString &file : files) {
            CDeviceDescription quick;
            QFile f(file);
            quickTook += f.open(QIODevice::ReadOnly) && CXmlParser::quickDeviceId(f.readAll(), file, &quick);
        }

        const QStringList readings{QStringLiteral("old"), QStringLiteral("previous"), QStringLiteral("new")};
        const QList<Identification> oneCoreReadings{CXmlParser::deviceIdFromDocument,
                                                    CXmlParser::deviceIdFromParserStream,
                                                    CXmlParser::deviceIdFromStream};
        const auto parseOnly = [&] {
            for (const QByteArray &body : qAsConst(bodies)) {
                QDomDocument document;
                document.setContent(body);
            }
        };
        // All in turn, the fastest run of each: the least disturbed by other load.
        const qint64 none = std::numeric_limits<qint64>::max();
        QVector<qint64> wall(readings.size(), none);
        QVector<qint64> oneCore(readings.size(), none);
        qint64 bare = none;
        for (int i = 0; i < Repeats; ++i) {
            for (int r = 0; r < readings.size(); ++r) {
                int known = 0;
                wall[r] = std::min(wall[r], timed([&] { known = readFolder(readings.at(r), files); }));
                int knownOneCore = 0;
                const Identification identify = oneCoreReadings.at(r);
                oneCore[r] = std::min(oneCore[r], timed([&] { knownOneCore = readOneCore(files, identify); }));
                if (known != count || knownOneCore != count) {
                    err << "bench_descriptions: the " << readings.at(r) << " reading identified " << known << " and "
                        << knownOneCore << " of " << count << "\n";
                    return 1;
                }
            }
            bare = std::min(bare, timed(parseOnly));
        }
        QVector<qint64> pinned;
        for (const QString &reading : readings)
            pinned.append(pinnedWall(self, pin, reading, folder));

        const QString prefix = QStringLiteral("descriptions_%1_").arg(count);
        const auto perFile = [count](qint64 ns) { return QString::number(double(ns) / count / 1e6, 'f', 3); };
        out << prefix << "file_size: " << QString::number(double(bytes) / count / 1024.0, 'f', 0) << " KB\n";
        out << prefix << "quick_reader_took: " << quickTook << " of " << count << "\n";
        out << prefix << "setcontent_one_core: " << perFile(bare) << " ms/file\n";
        for (int r = 0; r < readings.size(); ++r) {
            out << prefix << readings.at(r) << "_one_core: " << perFile(oneCore[r]) << " ms/file ("
                << QString::number(double(oneCore[r]) / double(bare), 'f', 2) << " x setContent)\n";
        }
        for (int r = 0; r < readings.size(); ++r)
            out << prefix << readings.at(r) << "_wall_all_cores: " << ms(wall[r]) << " ms\n";
        for (int r = 0; r < readings.size(); ++r)
            out << prefix << readings.at(r) << "_wall_2_cores: " << ms(pinned[r]) << " ms (taskset -c " << pin << ")\n";
        out.flush();
    }

    QTemporaryDir stage;
    const QStringList pool = descriptionFiles(QDir(root).filePath(QStringLiteral("n200")));
    const QString one = stage.filePath(QStringLiteral("one"));
    const QString many = stage.filePath(QStringLiteral("many"));
    if (!stage.isValid() || !stageAppDir(one, pool.mid(0, 1)) || !stageAppDir(many, pool)) {
        err << "bench_descriptions: cannot stage the application directories\n";
        return 1;
    }
    QList<QPair<QString, QString>> programs{{QStringLiteral("new"), QStringLiteral(BENCH_CLI)}};
    if (!oldCli.isEmpty())
        programs.append({QStringLiteral("old"), oldCli});
    for (const auto &program : programs) {
        for (const auto &appDir : {qMakePair(QStringLiteral("1"), one), qMakePair(QStringLiteral("200"), many)}) {
            CliTimes times;
            if (!cliWall(program.second, appDir.second, &times)) {
                err << "bench_descriptions: " << program.second << " -d failed\n";
                return 1;
            }
            const QString prefix = QStringLiteral("cli_devices_%1_%2_files_").arg(program.first, appDir.first);
            out << prefix << "fastest: " << ms(times.fastest) << " ms\n";
            out << prefix << "mean: " << ms(times.mean) << " ms\n";
            out << prefix << "least_cpu: " << ms(times.leastCpu) << " ms\n";
        }
    }
    out << "load_end: " << load() << "\n";
    return 0;
}
