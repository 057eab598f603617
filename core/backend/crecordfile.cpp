#include "crecordfile.h"

#include "cglobals.h"
#include "citem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

const char *const RecordTitle = QT_TRANSLATE_NOOP("CRecordFile", "Data recording");

// Hours after which a new file is started, by the index of the interval choice. The last
// choice offers 48 hours.
int intervalHours(int code)
{
    switch (code) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 8;
    case 4: return 12;
    case 5: return 24;
    case 6: return 48;
    default: return 0;
    }
}

} // namespace

CRecordFile::CRecordFile(QObject *parent)
    : CMessageSender(parent)
    , filePath(QDir::homePath())
    , language(QStringLiteral("deutsch"))
    , m_clock([] { return QDateTime::currentDateTime(); })
{
}

CRecordFile::~CRecordFile()
{
    stop();
}

void CRecordFile::setHeaderNames(const QList<QPair<QString, QString>> &names)
{
    headerNames = names;
}

void CRecordFile::setDevice(const QString &name, const QString &processDataVersion)
{
    deviceName = CGlobals::fileSafeName(name);
    if (deviceName.isEmpty())
        deviceName = tr("unnamed");
    this->processDataVersion = processDataVersion;
}

void CRecordFile::setFilePath(const QString &path)
{
    filePath = path;
}

void CRecordFile::setLanguage(const QString &language)
{
    this->language = language;
}

void CRecordFile::setFileInterval(int code)
{
    fileInterval = intervalHours(code);
}

void CRecordFile::setWholeFile(bool whole)
{
    wholeFile = whole;
}

void CRecordFile::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

QString CRecordFile::automaticFileName() const
{
    const QString name = deviceName.isEmpty() ? tr("unnamed") : deviceName;
    return filePath + QLatin1Char('/')
        + QStringLiteral("%1_%2.csv").arg(name, m_clock().toString(QStringLiteral("yyyyMMddhhmmss")));
}

bool CRecordFile::start(const QString &fileName)
{
    stop();
    failed = false;
    written = 0;
    fileStartTime = m_clock();
    const QString path = fileName.isEmpty() ? automaticFileName() : fileName;
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text;
    earlierContent = wholeFile ? CGlobals::prepareInPlace(path) : std::nullopt;
    if (earlierContent) {
        // A file written beside it could never take its place: the file itself is written.
        recordFile = new QFile(path);
        mode |= QIODevice::ExistingOnly;
    } else if (wholeFile) {
        auto *save = new QSaveFile(path);
        earlierContent = CGlobals::prepareWholeFile(save);
        recordFile = save;
    } else {
        recordFile = new QFile(path);
    }
    if (!recordFile->open(mode)) {
        // A file that was never created is not closed later: no "File closed" for it.
        delete recordFile;
        recordFile = nullptr;
        earlierContent.reset();
        emit errorMessage(tr(RecordTitle), tr("Could not create file '%1'!").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    emit logMessage(tr("File created: %1").arg(QDir::toNativeSeparators(path)));

    QString captions;
    for (const auto &column : qAsConst(headerNames))
        captions += column.second + QLatin1Char(';');
    const QStringList header{
        QStringLiteral("#;%1;%2 %3;%4;")
            .arg(QCoreApplication::applicationName(), tr("Version"), QCoreApplication::applicationVersion(),
                 language),
        QStringLiteral("#;%1;%2;").arg(tr("Date:"), fileStartTime.toString(CItem::dateTimeFormat(false))),
        QStringLiteral("#;%1;%2;").arg(tr("Device:"), deviceName.isEmpty() ? tr("unnamed") : deviceName),
        QStringLiteral("#;%1;%2;").arg(tr("Process data version:"), processDataVersion),
        QString(),
        captions};
    for (const QString &line : header) {
        if (!writeLine(line))
            return false;
    }
    return true;
}

bool CRecordFile::stop()
{
    if (recordFile) {
        const QString name = QDir::toNativeSeparators(recordFile->fileName());
        const QString reason = closeFile(true);
        if (reason.isNull())
            emit logMessage(tr("File closed: %1").arg(name));
        else
            reportWriteError(name, reason);
        delete recordFile;
        recordFile = nullptr;
    }
    return !failed;
}

QString CRecordFile::fileName() const
{
    return recordFile ? recordFile->fileName() : QString();
}

void CRecordFile::appendData(QHash<QString, QString> data)
{
    if (data.isEmpty() || !recordFile)
        return;
    QString row;
    for (const auto &column : qAsConst(headerNames))
        row += data.value(column.first) + QLatin1Char(';');
    if (!writeLine(row)) {
        emit writeFailed();
        return;
    }

    // The old file must have closed cleanly and the new one must start, or the recording ends.
    if (fileInterval > 0 && m_clock() >= fileStartTime.addSecs(qint64(fileInterval) * 3600)) {
        if (!stop() || !start(QString()))
            emit writeFailed();
    }
}

// Every line is written in UTF-8 and reaches the file at once, so an interrupted recording
// keeps every row written so far. The first line that does not reach it ends the file.
bool CRecordFile::writeLine(const QString &line)
{
    if (!recordFile || !recordFile->isOpen())
        return false;
    const QByteArray bytes = line.toUtf8() + '\n';
    if (recordFile->write(bytes) == bytes.size() && recordFile->flush()) {
        written += bytes.size();
        return true;
    }
    failWrite();
    return false;
}

// Ends the file object; the reason when it failed, a null string when it closed well. A whole
// file takes the place of its target only when keep is true and everything reached the disk;
// otherwise any earlier file of that name stays as it was, or is put back where it was written
// itself.
QString CRecordFile::closeFile(bool keep)
{
    if (auto *save = qobject_cast<QSaveFile *>(recordFile)) {
        // The commit alone would ignore a flush that failed, and a file written itself
        // reports no failed write there.
        if (keep && save->flush() && save->commit()) {
            earlierContent.reset();
            return QString();
        }
        const QString reason = save->errorString();
        CGlobals::restoreWholeFile(save, earlierContent);
        earlierContent.reset();
        return reason;
    }
    recordFile->close();
    const QString reason = recordFile->error() == QFileDevice::NoError ? QString() : recordFile->errorString();
    if (earlierContent && (!keep || !reason.isNull()))
        CGlobals::restoreWholeFile(recordFile, earlierContent);
    earlierContent.reset();
    return reason;
}

void CRecordFile::failWrite()
{
    const QString name = QDir::toNativeSeparators(recordFile->fileName());
    // A write that the disk cut short tells no reason; the attempt at the rest does.
    recordFile->flush();
    const QString reason = recordFile->errorString();
    const bool restored = earlierContent.has_value();
    closeFile(false);
    // The line cut short goes, so that the file ends with its last complete row (a file
    // written in place has its earlier content back instead).
    if (!restored && qobject_cast<QFile *>(recordFile))
        QFile::resize(recordFile->fileName(), written);
    delete recordFile;
    recordFile = nullptr;
    reportWriteError(name, reason);
}

void CRecordFile::reportWriteError(const QString &name, const QString &reason)
{
    failed = true;
    emit errorMessage(tr(RecordTitle), tr("Could not write file '%1'! %2").arg(name, reason));
}
