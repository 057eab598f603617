#include "crecordfilereader.h"

#include "cglobals.h"
#include "citem.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextCodec>
#include <QTranslator>
#include <QVarLengthArray>

#include <charconv>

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
const char *const Title = QT_TRANSLATE_NOOP("CRecordFileReader", "Data recording");
const char *const FullTimeFormat = "dd.MM.yyyy hh:mm:ss,zzz";
const char *const TimeOnlyFormat = "hh:mm:ss,zzz";
const QLatin1String MinimumVersionText("1.4");
constexpr double MinimumVersion = 1.4;
constexpr double DateVersion = 1.8;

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

float numberValue(const QStringRef &field)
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
    return ok ? value : 0.0f;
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
        if (date.isValid() && time.isValid())
            return QDateTime(date, time);
        return QDateTime();
    }
    return QDateTime::fromString(field.toString(), format);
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

QString decode(const QByteArray &bytes)
{
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0)
        return text;
    // Files written on Windows in its code page; the local codec here is UTF-8 itself.
    if (QTextCodec *codec = QTextCodec::codecForName("Windows-1252"))
        return codec->toUnicode(bytes);
    return QString::fromLatin1(bytes);
}

} // namespace

namespace RecordFileReader {

QString title()
{
    return localized(Title);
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
    const QByteArray bytes = file.readAll();
    file.close();
    return readRecordBytes(bytes, fileName, source, progress);
}

RecordFileResult readRecordBytes(const QByteArray &bytes, const QString &fileName,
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

    const QString text = decode(bytes);
    QVector<QStringRef> lines = text.splitRef(QLatin1Char('\n'), Qt::KeepEmptyParts);
    for (QStringRef &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    report(1);

    QVector<QStringRef> header;
    QVector<QStringRef> data;
    for (const QStringRef &line : qAsConst(lines)) {
        if (isHeaderLine(line))
            header.append(line);
        else if (!line.trimmed().isEmpty())
            data.append(line);
    }
    report(2);

    if (header.size() < 4)
        return refuse(HeaderIncorrect);
    const QVector<QStringRef> application = header.at(0).split(QLatin1Char(';'));
    if (application.size() < 4)
        return refuse(NoApplicationVersion);
    const QVector<QStringRef> words = application.at(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString version = words.isEmpty() ? QString() : words.last().toString();
    const double value = versionValue(version);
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

    const QVector<QStringRef> device = header.at(2).split(QLatin1Char(';'));
    if (device.size() < 3)
        return refuse(NoDeviceName);
    if (device.at(2) != writtenDeviceName(source.deviceName)) {
        result.message = localized(OtherDevice)
                             .arg(QDir::toNativeSeparators(fileName), device.at(2).toString(), source.deviceName);
        return result;
    }
    const QVector<QStringRef> processData = header.at(3).split(QLatin1Char(';'));
    if (processData.size() < 3)
        return refuse(NoProcessDataVersion);
    if (processData.at(2) != source.processDataVersion) {
        result.message = localized(OtherProcessDataVersion)
                             .arg(QDir::toNativeSeparators(fileName), processData.at(2).toString(),
                                  source.processDataVersion);
        return result;
    }
    if (data.isEmpty())
        return refuse(NoData);

    // Captions keep their columns; the time column goes under the untranslated key.
    const QString timeKey = QLatin1String(CItemTexts::AxisXDataName);
    const QString timeCaption = translated(translator, CItemTexts::AxisXDataName);
    Fields captionFields;
    splitFields(data.first(), captionFields);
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
    const int rows = data.size() - 1;
    QVector<QVector<QVariant> *> columns;
    for (const QString &key : qAsConst(keys))
        columns.append(key.isEmpty() || key == timeKey ? nullptr : &record[key]);
    QVector<QVariant> *times = &record[timeKey];
    times->reserve(rows);
    for (QVector<QVariant> *column : qAsConst(columns)) {
        if (column)
            column->reserve(rows);
    }
    int shown = 2;
    Fields row;
    for (int i = 0; i < rows; ++i) {
        splitFields(data.at(i + 1), row);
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
                    column->append(numberValue(row.at(j)));
            }
        }
        const int step = i * 99 / rows + 2;
        if (step != shown) {
            shown = step;
            report(step);
        }
    }
    result.record = record;
    result.language = language;
    return result;
}

} // namespace RecordFileReader
