#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

// Series name to samples: "Time of day" holds the time stamps, every other key the values
// of one item under its caption. What the chart model's insertRecord takes.
typedef QHash<QString, QVector<QVariant>> RecordTable;

// What a record file is checked against: the connected device and the installed languages
// (display name to translation file).
struct RecordFileSource
{
    QString deviceName;
    QString processDataVersion;
    QHash<QString, QString> languageFiles;
};

// The outcome of reading a record file: the table and the file's language, or the message
// that refuses the file (the table is then empty).
struct RecordFileResult
{
    RecordTable record;
    QString language;
    QString message;
    bool isValid() const { return message.isEmpty(); }
};

// Reads CSV record files as the recorder writes them, whoever wrote them: the diagram page,
// the command-line program, another installation in another language.
namespace RecordFileReader {

// The title of every message of the reader.
QString title();
// "1.12.1" -> 2.2: major plus minor / 10 of a three-part version; 0 for any other form.
double versionValue(const QString &version);
// A time stamp in local time; in the hour summer time skips, where a local time is none,
// the same fields at the offset in force before that hour. Invalid when the date or time is.
QDateTime localTimeStamp(const QDate &date, const QTime &time);
// progress, when given, gets 1 and 2 for the header steps and 2 ... 101 for the rows. The file
// is read line by line; one larger than the samples could be held for is refused unread.
RecordFileResult readRecordFile(const QString &fileName, const RecordFileSource &source,
                                const std::function<void(int)> &progress = {});
// The same for bytes already read; fileName only names the file in messages.
RecordFileResult readRecordBytes(const QByteArray &bytes, const QString &fileName,
                                 const RecordFileSource &source,
                                 const std::function<void(int)> &progress = {});

} // namespace RecordFileReader
