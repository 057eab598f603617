#include "crecordfilereader.h"

#include "cglobals.h"
#include "citem.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextCodec>
#include <QTranslator>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

const char *const Context = "CRecordFileReader";
// Messages, each naming the file.
const char *const FileNameEmpty = QT_TRANSLATE_NOOP("CRecordFileReader", "File name is empty!");
const char *const FileUnreadable = QT_TRANSLATE_NOOP("CRecordFileReader", "Could not read file '%1'!");
const char *const HeaderIncorrect =
    QT_TRANSLATE_NOOP("CRecordFileReader", "Header data are incorrect in file '%1'!");
const char *const NoApplicationVersion =
    QT_TRANSLATE_NOOP("CRecordFileReader", "Could not read application version from file '%1'!");
const char *const VersionTooOld =
    QT_TRANSLATE_NOOP("CRecordFileReader", "Header version of file '%1' is incorrect! (<%2> < <%3>)");
const char *const LanguageUnsupported =
    QT_TRANSLATE_NOOP("CRecordFileReader", "Language '%1' in file '%2' is not supported!");
const char *const NoDeviceName =
    QT_TRANSLATE_NOOP("CRecordFileReader", "Could not read device name from file '%1'!");
const char *const OtherDevice =
    QT_TRANSLATE_NOOP("CRecordFileReader", "Device name of file '%1' does not match! (<%2> != <%3>)");
const char *const NoProcessDataVersion =
    QT_TRANSLATE_NOOP("CRecordFileReader", "Could not read process data version from file '%1'!");
const char *const OtherProcessDataVersion =
    QT_TRANSLATE_NOOP("CRecordFileReader", "Process data version of file '%1' does not match! (<%2> != <%3>)");
const char *const NoData = QT_TRANSLATE_NOOP("CRecordFileReader", "Could not find any data in file '%1'!");
const char *const NoTimeColumn = QT_TRANSLATE_NOOP("CRecordFileReader", "Incorrect data in file '%1'!");
const char *const FileTooLarge =
    QT_TRANSLATE_NOOP("CRecordFileReader", "File '%1' is too large to be loaded! (<%2 MB> > <%3 MB>)");
const char *const Title = QT_TRANSLATE_NOOP("CRecordFileReader", "Data recording");
const char *const FullTimeFormat = "dd.MM.yyyy hh:mm:ss,zzz";
const char *const TimeOnlyFormat = "hh:mm:ss,zzz";
const QLatin1String MinimumVersionText("1.4");
constexpr double MinimumVersion = 1.4;
constexpr double DateVersion = 1.8;
constexpr qint64 Megabyte = 1024 * 1024;
// Fifteen days at one row per second of twenty process values take about 170 MB; their
// samples take about 0.4 GB in the table and as much again in the chart model.
constexpr qint64 MaximumFileBytes = 192 * Megabyte;

QString localized(const char *text)
{
    return QCoreApplication::translate(Context, text);
}

QString refusal(const char *text, const QString &fileName)
{
    return localized(text).arg(QDir::toNativeSeparators(fileName));
}

// Header lines carry "#" as their first field; a caption such as "Sensor #1" is no header.
bool isHeaderLine(const QStringRef &line)
{
    return line == QLatin1String("#") || line.startsWith(QLatin1String("#;"));
}

// The fields of a line by position. The writer ends every field with ";", so an empty field
// after the last one is no field; anything else there is kept. Rows of a few dozen fields
// are split without touching the heap.
typedef QVarLengthArray<QStringRef, 64> Fields;

void splitFields(const QStringRef &line, Fields &parts)
{
    parts.clear();
    int from = 0;
    for (;;) {
        const int end = line.indexOf(QLatin1Char(';'), from);
        if (end < 0) {
            parts.append(line.mid(from));
            break;
        }
        parts.append(line.mid(from, end - from));
        from = end + 1;
    }
    if (parts.size() > 1 && parts.last().trimmed().isEmpty())
        parts.removeLast();
}

// The recorder writes the device name with these characters replaced, so a file can be named
// after it.
QString writtenDeviceName(const QString &name)
{
    return CGlobals::fileSafeName(name);
}

// A translation that the language file lacks is the source text, as the writer then wrote it.
QString translated(const QTranslator &translator, const char *source)
{
    const QString text = translator.translate("CItem", source);
    return text.isEmpty() ? QString::fromLatin1(source) : text;
}

// A Boolean is written as its On/Off word: in the file's language, or untranslated by the
// command-line program. "Off", like any other word, reads as 0.
struct SwitchWords
{
    explicit SwitchWords(const QTranslator &translator)
        : on{QString::fromLatin1(CItemTexts::ItemTextValueOn), translated(translator, CItemTexts::ItemTextValueOn)}
    {
    }
    QString on[2];
};

float numberValue(const QStringRef &field, const SwitchWords &switches)
{
    // A plain decimal number is read without a temporary string; everything else as Qt reads it.
    char buffer[48];
    const QStringRef text = field.trimmed();
    const int size = text.size();
    if (size > 0 && size < int(sizeof buffer)) {
        bool plain = true;
        for (int i = 0; i < size && plain; ++i) {
            const ushort c = text.at(i).unicode();
            plain = c < 0x80 && c != '+';
            buffer[i] = c == ',' ? '.' : char(c);
        }
        float value = 0;
        if (plain) {
            const auto result = std::from_chars(buffer, buffer + size, value);
            if (result.ec == std::errc() && result.ptr == buffer + size)
                return value;
        }
    }
    bool ok = false;
    const float value = text.toString().replace(QLatin1Char(','), QLatin1Char('.')).toFloat(&ok);
    if (ok)
        return value;
    if (text == switches.on[0] || text == switches.on[1])
        return 1.0f;
    return 0.0f;
}

int twoDigits(const QChar *c)
{
    return (c[0].unicode() - '0') * 10 + (c[1].unicode() - '0');
}

bool digitsAt(const QStringRef &text, std::initializer_list<int> positions)
{
    for (int p : positions) {
        if (!text.at(p).isDigit() || text.at(p).unicode() > '9')
            return false;
    }
    return true;
}

// "dd.MM.yyyy hh:mm:ss,zzz" as the writer gives it is taken apart by hand: the general parser
// takes most of the time of loading a long file. Anything else goes to the general parser.
QDateTime parseTime(const QStringRef &field, const QString &format)
{
    if (format == QLatin1String(FullTimeFormat) && field.size() == 23 && field.at(2) == QLatin1Char('.')
        && field.at(5) == QLatin1Char('.') && field.at(10) == QLatin1Char(' ') && field.at(13) == QLatin1Char(':')
        && field.at(16) == QLatin1Char(':') && field.at(19) == QLatin1Char(',')
        && digitsAt(field, {0, 1, 3, 4, 6, 7, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21, 22})) {
        const QChar *c = field.unicode();
        const QDate date(twoDigits(c + 6) * 100 + twoDigits(c + 8), twoDigits(c + 3), twoDigits(c));
        const QTime time(twoDigits(c + 11), twoDigits(c + 14), twoDigits(c + 17),
                         twoDigits(c + 20) * 10 + (c[22].unicode() - '0'));
        return RecordFileReader::localTimeStamp(date, time);
    }
    // A parse in the hour summer time skips gives no time but keeps the fields.
    const QDateTime parsed = QDateTime::fromString(field.toString(), format);
    return parsed.isValid() ? parsed : RecordFileReader::localTimeStamp(parsed.date(), parsed.time());
}

QDateTime timeStamp(const QStringRef &field, const QStringList &formats)
{
    for (const QString &format : formats) {
        const QDateTime stamp = parseTime(field, format);
        if (stamp.isValid())
            return stamp;
    }
    return QDateTime();
}

// A line is decoded on its own: UTF-8 when it is valid UTF-8, else as written on Windows in
// its code page (the local codec here is UTF-8 itself). Lines of plain ASCII agree in both.
QString decodeLine(const QByteArray &bytes)
{
    // Rows of numbers and time stamps are plain ASCII: the quick way for them.
    uchar high = 0;
    for (const char c : bytes)
        high |= uchar(c);
    if (high < 0x80)
        return QString::fromLatin1(bytes);
    static QTextCodec *const utf8 = QTextCodec::codecForName("UTF-8");
    static QTextCodec *const windows = QTextCodec::codecForName("Windows-1252");
    QTextCodec::ConverterState state;
    const QString text = utf8->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0)
        return text;
    return windows ? windows->toUnicode(bytes) : QString::fromLatin1(bytes);
}

// The lines of a device, read in chunks so that the file is never held as a whole.
class LineReader
{
public:
    explicit LineReader(QIODevice &device) : device(device) {}

    // The next line without its line end; false at the end of the device.
    bool next(QString &line)
    {
        for (;;) {
            const int end = buffer.indexOf('\n', position);
            if (end >= 0) {
                line = take(end - position, 1);
                return true;
            }
            // Text after the last line end is one more line.
            if (atEnd) {
                if (position >= buffer.size())
                    return false;
                line = take(buffer.size() - position, 0);
                return true;
            }
            buffer.remove(0, position);
            position = 0;
            const QByteArray more = device.read(ChunkBytes);
            if (more.isEmpty())
                atEnd = true;
            else
                buffer.append(more);
        }
    }

    // Bytes handed out as lines so far.
    qint64 consumed() const { return taken; }

private:
    static constexpr qint64 ChunkBytes = 1 << 20;

    QString take(int length, int separator)
    {
        int size = length;
        if (size > 0 && buffer.at(position + size - 1) == '\r')
            --size;
        const QString text = decodeLine(QByteArray::fromRawData(buffer.constData() + position, size));
        position += length + separator;
        taken += length + separator;
        return text;
    }

    QIODevice &device;
    QByteArray buffer;
    int position = 0;
    qint64 taken = 0;
    bool atEnd = false;
};

// Header lines come first; data lines before the fourth of them are kept until the header
// has been checked, but no more than this: a file that far without a header is none.
constexpr int MaximumLinesBeforeHeader = 64;

// One pass over the lines: the header is checked as soon as its four lines are in, the rows
// go straight into the table.
RecordFileResult readRecord(QIODevice &input, qint64 totalBytes, const QString &fileName,
                            const RecordFileSource &source, const std::function<void(int)> &progress)
{
    RecordFileResult result;
    auto report = [&progress](int value) {
        if (progress)
            progress(value);
    };
    auto refuse = [&result, &fileName](const char *text) {
        result.message = refusal(text, fileName);
        return result;
    };

    LineReader lines(input);
    report(1);
    QStringList header;
    QStringList early;
    QString line;
    while (header.size() < 4 && early.size() <= MaximumLinesBeforeHeader && lines.next(line)) {
        if (isHeaderLine(QStringRef(&line)))
            header.append(line);
        else if (!line.trimmed().isEmpty())
            early.append(line);
    }
    report(2);

    if (header.size() < 4)
        return refuse(HeaderIncorrect);
    const QVector<QStringRef> application = header.at(0).splitRef(QLatin1Char(';'));
    if (application.size() < 4)
        return refuse(NoApplicationVersion);
    const QVector<QStringRef> words = application.at(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString version = words.isEmpty() ? QString() : words.last().toString();
    const double value = RecordFileReader::versionValue(version);
    if (value < MinimumVersion) {
        result.message = localized(VersionTooOld)
                             .arg(QDir::toNativeSeparators(fileName), version, MinimumVersionText);
        return result;
    }

    const QString language = application.at(3).toString();
    QTranslator translator;
    const QString languageFile = source.languageFiles.value(language);
    if (languageFile.isEmpty() || !translator.load(languageFile)) {
        result.message = localized(LanguageUnsupported)
                             .arg(language, QDir::toNativeSeparators(fileName));
        return result;
    }
    // The writer's translation of the format, else the format itself (an untranslated writer).
    const char *format = value >= DateVersion ? FullTimeFormat : TimeOnlyFormat;
    QStringList formats{translated(translator, format)};
    if (!formats.contains(QLatin1String(format)))
        formats.append(QLatin1String(format));
    const SwitchWords switches(translator);

    const QVector<QStringRef> device = header.at(2).splitRef(QLatin1Char(';'));
    if (device.size() < 3)
        return refuse(NoDeviceName);
    if (device.at(2) != writtenDeviceName(source.deviceName)) {
        result.message = localized(OtherDevice)
                             .arg(QDir::toNativeSeparators(fileName), device.at(2).toString(), source.deviceName);
        return result;
    }
    const QVector<QStringRef> processData = header.at(3).splitRef(QLatin1Char(';'));
    if (processData.size() < 3)
        return refuse(NoProcessDataVersion);
    if (processData.at(2) != source.processDataVersion) {
        result.message = localized(OtherProcessDataVersion)
                             .arg(QDir::toNativeSeparators(fileName), processData.at(2).toString(),
                                  source.processDataVersion);
        return result;
    }

    // The data lines in order: those read before the header was complete, then the rest.
    int earlyIndex = 0;
    auto nextData = [&]() {
        if (earlyIndex < early.size()) {
            line = early.at(earlyIndex);
            early[earlyIndex++].clear();
            return true;
        }
        while (lines.next(line)) {
            if (!isHeaderLine(QStringRef(&line)) && !line.trimmed().isEmpty())
                return true;
        }
        return false;
    };
    if (!nextData())
        return refuse(NoData);

    // Captions keep their columns; the time column goes under the untranslated key.
    const QString timeKey = QLatin1String(CItemTexts::AxisXDataName);
    const QString timeCaption = translated(translator, CItemTexts::AxisXDataName);
    Fields captionFields;
    splitFields(QStringRef(&line), captionFields);
    QStringList keys;
    int timeColumn = -1;
    RecordTable record;
    for (const QStringRef &field : captionFields) {
        QString key = field.toString();
        if (timeColumn < 0 && (key == timeCaption || key == timeKey)) {
            key = timeKey;
            timeColumn = keys.size();
        }
        if (!key.isEmpty())
            record.insert(key, QVector<QVariant>());
        keys.append(key);
    }
    if (timeColumn < 0)
        return refuse(NoTimeColumn);

    const QString surplusKey = QStringLiteral("?");
    QVector<QVector<QVariant> *> columns;
    for (const QString &key : qAsConst(keys))
        columns.append(key.isEmpty() || key == timeKey ? nullptr : &record[key]);
    QVector<QVariant> *times = &record[timeKey];
    int shown = 2;
    Fields row;
    bool reserved = false;
    while (nextData()) {
        // Room for as many rows as the rest of the file holds at the first row's length, so
        // the columns do not grow by doubling.
        if (!reserved) {
            reserved = true;
            const qint64 rows = (totalBytes - lines.consumed()) / (line.size() + 1) + 2;
            times->reserve(int(std::min<qint64>(rows, std::numeric_limits<int>::max() / 32)));
            for (QVector<QVariant> *column : qAsConst(columns)) {
                if (column)
                    column->reserve(times->capacity());
            }
        }
        splitFields(QStringRef(&line), row);
        const QDateTime stamp = timeColumn < row.size() ? timeStamp(row.at(timeColumn), formats) : QDateTime();
        if (stamp.isValid()) {
            times->append(stamp);
            for (int j = 0; j < row.size(); ++j) {
                if (j == timeColumn || row.at(j).trimmed().isEmpty())
                    continue;
                // Values of a hash stay where they are when it grows (one node each), so the
                // column pointers hold while "?" is added.
                QVector<QVariant> *column = j < columns.size() ? columns.at(j) : &record[surplusKey];
                if (column)
                    column->append(numberValue(row.at(j), switches));
            }
        }
        const int step = totalBytes > 0 ? int(lines.consumed() * 99 / totalBytes) + 2 : 2;
        if (step != shown && step <= 101) {
            shown = step;
            report(step);
        }
    }
    // What is kept is the data, not the room the estimate left.
    for (QVector<QVariant> &samples : record)
        samples.squeeze();
    result.record = record;
    result.language = language;
    return result;
}

} // namespace

namespace RecordFileReader {

QString title()
{
    return localized(Title);
}

QDateTime localTimeStamp(const QDate &date, const QTime &time)
{
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    const QDateTime local(date, time, Qt::LocalTime);
    if (local.isValid())
        return local;
    // A record of a clock without summer time keeps its fields and its place on the time axis.
    const int before = QDateTime(date.addDays(-1), time, Qt::LocalTime).offsetFromUtc();
    return QDateTime(date, time, Qt::OffsetFromUTC, before);
}

double versionValue(const QString &version)
{
    QStringList parts = version.split(QLatin1Char('.'));
    parts.removeLast();
    if (parts.size() != 2)
        return 0;
    return parts.at(0).toInt() + parts.at(1).toInt() / 10.0;
}

RecordFileResult readRecordFile(const QString &fileName, const RecordFileSource &source,
                                const std::function<void(int)> &progress)
{
    RecordFileResult result;
    if (fileName.isEmpty()) {
        result.message = localized(FileNameEmpty);
        return result;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        result.message = refusal(FileUnreadable, fileName);
        return result;
    }
    // The samples of a longer file would not fit into memory beside the charts showing them.
    if (file.size() > MaximumFileBytes) {
        result.message = localized(FileTooLarge)
                             .arg(QDir::toNativeSeparators(fileName))
                             .arg((file.size() + Megabyte - 1) / Megabyte)
                             .arg(MaximumFileBytes / Megabyte);
        return result;
    }
    return readRecord(file, file.size(), fileName, source, progress);
}

RecordFileResult readRecordBytes(const QByteArray &bytes, const QString &fileName,
                                 const RecordFileSource &source, const std::function<void(int)> &progress)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return readRecord(buffer, data.size(), fileName, source, progress);
}

} // namespace RecordFileReader
