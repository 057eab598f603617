// Record files of the diagram page: saving the chart data of 20 process values through the
// recorder, and loading the file back (reader and chart model) next to a bare read of the
// same file that only decodes it and splits it into lines and fields. A day at one row per
// second (86,400 rows) and a tenth of it show whether both grow linearly. Fifteen days at one
// row per second show the time and the memory of loading a long file: the peak while it is
// read, what the table keeps, and the peak of the whole load into the chart model.

#include "cchartmodel.h"
#include "cdevicerecordreader.h"
#include "chartmodelfixture.h"
#include "crecordfile.h"
#include "crecordfilereader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextStream>
#include <QTranslator>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int Columns = 20;
constexpr int Runs = 5;
const QString Device = QStringLiteral("DT4620");
const QString PabVersion = QStringLiteral("1.02");

// The best of a few runs, in milliseconds.
double best(const std::function<void()> &work)
{
    double fastest = 0;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        fastest = i == 0 ? ms : std::min(fastest, ms);
    }
    return fastest;
}

// What any reader of the file has to do at least: read it, decode it, split it into lines and
// fields, each field a string of its own; and the same with fields as views into the text.
int bareReadAndSplit(const QString &path, bool views)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(file.readAll());
    int fields = 0;
    for (const QStringRef &line : text.splitRef(QLatin1Char('\n'))) {
        if (views)
            fields += line.split(QLatin1Char(';')).size();
        else
            fields += line.toString().split(QLatin1Char(';')).size();
    }
    return fields;
}

struct Figures
{
    double save = 0;
    double load = 0;
    double bare = 0;
    double views = 0;
};

Figures measure(int rows, const QString &folder, const RecordFileSource &source, QTextStream &out)
{
    Figures figures;
    std::unique_ptr<CChartModel> chart(ChartModelFixture::create(QStringLiteral("Bench_Data"), Columns));
    chart->insertRecord(ChartModelFixture::record(*chart, QDateTime(QDate(2023, 3, 15), QTime(0, 0)), rows,
                                                  [](const QString &, int row) { return (row % 2000) / 10.0; }),
                        QString());
    const QString path = QDir(folder).filePath(QStringLiteral("day_%1.csv").arg(rows));
    figures.save = best([&] {
        CRecordFile recorder;
        recorder.setHeaderNames(chart->dataNames());
        recorder.setDevice(Device, PabVersion);
        recorder.setLanguage(QStringLiteral("deutsch"));
        if (recorder.start(path))
            DeviceRecord::writeChartData(chart.get(), &recorder, nullptr);
        recorder.stop();
    });
    const QString label = rows == 86400 ? QStringLiteral("86400") : QString::number(rows);
    out << "record_file_bytes_" << label << ": " << QFileInfo(path).size() << " bytes\n";

    std::unique_ptr<CChartModel> loaded(ChartModelFixture::create(QStringLiteral("Bench_Data"), Columns));
    int samples = 0;
    figures.load = best([&] {
        const RecordFileResult result = RecordFileReader::readRecordFile(path, source);
        loaded->insertRecord(result.record, result.language);
        samples = loaded->rowCount();
    });
    figures.bare = best([&] { bareReadAndSplit(path, false); });
    figures.views = best([&] { bareReadAndSplit(path, true); });
    // The two halves of the load on their own.
    RecordFileResult result;
    const double read = best([&] { result = RecordFileReader::readRecordFile(path, source); });
    const double insert = best([&] { loaded->insertRecord(result.record, result.language); });
    if (samples != rows)
        out << "record_file_rows_loaded_" << label << ": " << samples << " rows (expected " << rows << ")\n";
    out << "chart_save_" << label << ": " << QString::number(figures.save, 'f', 1) << " ms\n";
    out << "record_load_" << label << ": " << QString::number(figures.load, 'f', 1) << " ms\n";
    out << "record_read_" << label << ": " << QString::number(read, 'f', 1) << " ms\n";
    out << "record_insert_" << label << ": " << QString::number(insert, 'f', 1) << " ms\n";
    out << "bare_read_split_" << label << ": " << QString::number(figures.bare, 'f', 1) << " ms\n";
    out << "bare_read_split_views_" << label << ": " << QString::number(figures.views, 'f', 1) << " ms\n";
    out << "load_vs_bare_" << label << ": " << QString::number(figures.load / figures.bare, 'f', 2) << " x\n";
    out << "load_vs_bare_views_" << label << ": " << QString::number(figures.load / figures.views, 'f', 2) << " x\n";
    out.flush();
    return figures;
}

// Resident memory in bytes: "VmRSS" now or "VmHWM", the peak since the last reset.
qint64 residentBytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1);
}

// The long file is written row by row as the recorder writes it, without a chart model of
// that size in memory.
bool writeLongFile(const QString &path, int rows, const CChartModel &chart)
{
    {
        CRecordFile recorder;
        recorder.setHeaderNames(chart.dataNames());
        recorder.setDevice(Device, PabVersion);
        recorder.setLanguage(QStringLiteral("deutsch"));
        if (!recorder.start(path))
            return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::Append))
        return false;
    const QDateTime start(QDate(2023, 3, 1), QTime(0, 0));
    QByteArray line;
    for (int row = 0; row < rows; ++row) {
        line = start.addSecs(row).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss,zzz")).toLatin1() + ';';
        for (int column = 0; column < Columns; ++column)
            line += QByteArray::number(((row + column * 37) % 2000) / 10.0, 'f', 1).replace('.', ',') + ';';
        line += '\n';
        if (file.write(line) != line.size())
            return false;
    }
    return true;
}

void measureLongFile(const QString &folder, const RecordFileSource &source, QTextStream &out)
{
    constexpr int Rows = 15 * 86400;
    std::unique_ptr<CChartModel> chart(ChartModelFixture::create(QStringLiteral("Bench_Data"), Columns));
    const QString path = QDir(folder).filePath(QStringLiteral("15days.csv"));
    if (!writeLongFile(path, Rows, *chart)) {
        out << "record_file_15days: not written\n";
        return;
    }
    out << "record_file_bytes_15days: " << QFileInfo(path).size() << " bytes\n";
    const qint64 before = residentBytes("VmRSS:");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    RecordFileResult result = RecordFileReader::readRecordFile(path, source);
    const double read = double(timer.nsecsElapsed()) / 1e6;
    const qint64 readPeak = residentBytes("VmHWM:") - before;
    const qint64 kept = residentBytes("VmRSS:") - before;
    timer.restart();
    chart->insertRecord(result.record, result.language);
    result = RecordFileResult();
    const double insert = double(timer.nsecsElapsed()) / 1e6;
    const qint64 loadPeak = residentBytes("VmHWM:") - before;
    if (chart->rowCount() != Rows)
        out << "record_file_rows_loaded_15days: " << chart->rowCount() << " rows (expected " << Rows << ")\n";
    out << "record_read_15days: " << QString::number(read, 'f', 1) << " ms\n";
    out << "record_insert_15days: " << QString::number(insert, 'f', 1) << " ms\n";
    out << "record_read_peak_15days: " << megabytes(readPeak) << " MB\n";
    out << "record_table_15days: " << megabytes(kept) << " MB\n";
    out << "record_load_peak_15days: " << megabytes(loadPeak) << " MB\n";
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    // The tests' fixed zone: without TZ the C library looks at /etc/localtime again for every
    // local time it converts, which alone costs about 3 us per row.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", "Europe/Berlin");
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kelvara Controls"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BENCH_VERSION));
    // Written as the German program writes it.
    QTranslator german;
    if (german.load(QStringLiteral(BENCH_LANGUAGES "/lang_de.qm")))
        QCoreApplication::installTranslator(&german);
    RecordFileSource source;
    source.deviceName = Device;
    source.processDataVersion = PabVersion;
    source.languageFiles = {{QStringLiteral("deutsch"), QStringLiteral(BENCH_LANGUAGES "/lang_de.qm")}};

    QTemporaryDir folder;
    QTextStream out(stdout);
    const Figures tenth = measure(8640, folder.path(), source, out);
    const Figures day = measure(86400, folder.path(), source, out);
    const double loadGrowth = day.load / tenth.load;
    const double saveGrowth = day.save / tenth.save;
    out << "record_load_growth_10x_rows: " << QString::number(loadGrowth, 'f', 2) << " x\n";
    out << "chart_save_growth_10x_rows: " << QString::number(saveGrowth, 'f', 2) << " x\n";
    const bool met = day.load <= 3 * day.bare && loadGrowth <= 12 && saveGrowth <= 12;
    measureLongFile(folder.path(), source, out);
    out << "goals_met: " << (met ? 1 : 0) << " bool\n";
    return met ? 0 : 1;
}
