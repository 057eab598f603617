#include "cdt4620backend.h"

#include "cmessagebox.h"
#include "cprogressdialog.h"

#include <QApplication>
#include <QTimer>
#include <QtEndian>

namespace {

const QString PluginName = QStringLiteral("DT 4620");

} // namespace

const CTemperatureRuleTable &CDT4620Backend::ruleTable()
{
    static const CTemperatureRuleTable table{
        QStringLiteral("InputType"),
        QStringLiteral("Unit"),
        {QStringLiteral("GrenzwertMin"), QStringLiteral("GrenzwertMax"), QStringLiteral("Grenzwert")},
        {QStringLiteral("GrenzwertMin"), QStringLiteral("GrenzwertMax"), QStringLiteral("Grenzwert"),
         QStringLiteral("Hysterese"), QStringLiteral("DeltaTheta"), QStringLiteral("MesswertOffset_T1"),
         QStringLiteral("MesswertOffset_T2"), QStringLiteral("FilterBandbreite")},
        {QStringLiteral("Hysterese"), QStringLiteral("DeltaTheta"), QStringLiteral("MesswertOffset_T1"),
         QStringLiteral("MesswertOffset_T2"), QStringLiteral("FilterBandbreite")},
        QStringLiteral("Temperature_Value"),
        {{QStringLiteral("InputType_Pt100"), -200, 850},
         {QStringLiteral("InputType_Pt1000"), -200, 850},
         {QStringLiteral("InputType_Ni100"), -600, 300},
         {QStringLiteral("InputType_Ni1000"), -600, 300},
         {QStringLiteral("InputType_TypJ"), -210, 1200},
         {QStringLiteral("InputType_TypK"), -270, 1370},
         {QStringLiteral("InputType_TypL"), -200, 900},
         {QStringLiteral("InputType_TypR"), -50, 1760},
         {QStringLiteral("InputType_TypS"), -50, 1760},
         {QStringLiteral("InputType_TypT"), -270, 400}}};
    return table;
}

CDT4620Backend::CDT4620Backend(QObject *parent)
    : CTemperatureBackend(parent, PluginName, ruleTable())
{
    m_errorLogTimer = new QTimer(this);
    m_errorLogTimer->setSingleShot(true);
    // A coarse timer may end a read half a second early.
    m_errorLogTimer->setTimerType(Qt::PreciseTimer);
}

CDT4620Backend::~CDT4620Backend()
{
    // A dialog parented by a window outlives the backend otherwise.
    if (m_progressDialog)
        m_progressDialog->deleteLater();
}

void CDT4620Backend::connectItems()
{
    CTemperatureBackend::connectItems();
    const QString self = objectName();
    const QString core = dataBackend() ? dataBackend()->objectName() : QString();
    connectByName({
        {self, QStringLiteral("2buildRequest(CRequest)"), core, QStringLiteral("1buildRequest(CRequest)")},
        {QStringLiteral("ModbusMaster"), QStringLiteral("2ack()"), self, QStringLiteral("2ack()")},
        {QStringLiteral("ModbusMaster"), QStringLiteral("2dataResponse(QByteArray)"), self,
         QStringLiteral("1decodeData(QByteArray)")},
    });
}

void CDT4620Backend::startReadErrorLog()
{
    // The progress dialog needs a widget application; a read already running goes on alone.
    if (m_readingErrorLog || !qobject_cast<QApplication *>(QCoreApplication::instance()) || isReleased())
        return;
    m_errorLogBlocks = 0;
    m_errorLogData.clear();
    if (m_progressDialog)
        m_progressDialog->deleteLater();
    auto *dialog = new CProgressDialog(QApplication::activeWindow());
    m_progressDialog = dialog;
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(tr("Read ErrorLog"));
    link(this, SIGNAL(readErrorLogProgress(int)), dialog, SLOT(setProgress(int)));
    link(this, SIGNAL(readErrorLogFinished()), dialog, SLOT(accept()));
    link(dialog, SIGNAL(finished(int)), this, SLOT(readErrorLogFinished(int)));
    link(m_errorLogTimer, SIGNAL(timeout()), dialog, SLOT(reject()));
    m_readingErrorLog = true;
    m_errorLogTimer->start(ErrorLogTimeoutMs);
    dialog->setRange(0, ErrorLogBlocks);
    dialog->setProgress(0);
    dialog->show();
    requestErrorLogBlock();
}

void CDT4620Backend::requestErrorLogBlock()
{
    if (m_errorLogBlocks < ErrorLogBlocks)
        readRegisters(quint16(ErrorLogAddress + m_errorLogBlocks * ErrorLogBlockRegisters),
                      quint16(2 * ErrorLogBlockRegisters));
    else
        emit readErrorLogFinished();
}

void CDT4620Backend::decodeData(QByteArray data)
{
    quint16 address = 0;
    // Only the block the running read asked for: other reads' answers, blocks of an earlier
    // read and answers after a failure are not the log's.
    if (!m_readingErrorLog || !replyAddress(data, &address)
        || address != ErrorLogAddress + m_errorLogBlocks * ErrorLogBlockRegisters)
        return;
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    for (int at = 2; at + 12 <= data.size(); at += 12) {
        quint16 w[6];
        for (int i = 0; i < 6; ++i)
            w[i] = qFromBigEndian<quint16>(bytes + at + 2 * i);
        uchar record[12];
        qToLittleEndian<quint32>(quint32(w[1]) << 16 | w[0], record);
        for (int i = 2; i < 6; ++i)
            qToLittleEndian<quint16>(w[i], record + 4 + 2 * (i - 2));
        m_errorLogData.append(reinterpret_cast<const char *>(record), 12);
    }
    ++m_errorLogBlocks;
    emit readErrorLogProgress(m_errorLogBlocks);
    requestErrorLogBlock();
}

void CDT4620Backend::readErrorLogFinished(int result)
{
    m_readingErrorLog = false;
    m_errorLogTimer->stop();
    if (result != 0) {
        emit errorLogResponse(16 * m_errorLogBlocks, m_errorLogData);
        return;
    }
    CMessageBox::critical(QApplication::activeWindow(), tr("Read ErrorLog"), tr("Read error log data failed!"),
                          QDialogButtonBox::Ok);
}

void CDT4620Backend::clearErrorLog()
{
}

void CDT4620Backend::resetDevice()
{
}

void CDT4620Backend::writeParameter(QList<CRequest>)
{
}

void CDT4620Backend::setReadData(QByteArray)
{
}

void CDT4620Backend::clearParameterDialog()
{
}

void CDT4620Backend::clearPinDialog()
{
}

