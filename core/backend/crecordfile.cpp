#include "crecordfile.h"

#include "cglobals.h"
#include "citem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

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
    fileStartTime = m_clock();
    const QString path = fileName.isEmpty() ? automaticFileName() : fileName;
    recordFile = new QFile(path);
    if (!recordFile->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        // A file that was never created is not closed later: no "File closed" for it.
        delete recordFile;
        recordFile = nullptr;
        emit errorMessage(tr(RecordTitle), tr("Could not create file '%1'!").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    emit logMessage(tr("File created: %1").arg(QDir::toNativeSeparators(path)));

    writeLine(QStringLiteral("#;%1;%2 %3;%4;")
                  .arg(QCoreApplication::applicationName(), tr("Version"),
                       QCoreApplication::applicationVersion(), language));
    writeLine(QStringLiteral("#;%1;%2;").arg(tr("Date:"), fileStartTime.toString(CItem::dateTimeFormat(false))));
    writeLine(QStringLiteral("#;%1;%2;").arg(tr("Device:"), deviceName.isEmpty() ? tr("unnamed") : deviceName));
    writeLine(QStringLiteral("#;%1;%2;").arg(tr("Process data version:"), processDataVersion));
    writeLine(QString());
    QString captions;
    for (const auto &column : qAsConst(headerNames))
        captions += column.second + QLatin1Char(';');
    writeLine(captions);
    return true;
}

bool CRecordFile::stop()
{
    if (recordFile) {
        recordFile->close();
        emit logMessage(tr("File closed: %1").arg(QDir::toNativeSeparators(recordFile->fileName())));
        delete recordFile;
        recordFile = nullptr;
    }
    return true;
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
    writeLine(row);

    if (fileInterval > 0 && m_clock() >= fileStartTime.addSecs(qint64(fileInterval) * 3600))
        start(QString());
}

// Every line is written in UTF-8 and reaches the file at once, so an interrupted recording
// keeps every row written so far.
void CRecordFile::writeLine(const QString &line)
{
    if (!recordFile || !recordFile->isOpen())
        return;
    recordFile->write(line.toUtf8() + '\n');
    recordFile->flush();
}
