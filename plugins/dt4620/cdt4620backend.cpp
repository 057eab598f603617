/*
 * Adds three device procedures to the temperature rules: reading the error log, writing parameters
 * with a read-back check, and single guarded commands such as reset. The log read is driven by
 * replies, each accepted block requesting the next one. The other two run as straight code that
 * waits for signals, begin with a PIN exchange and exclude each other through m_procedureRunning.
 * During a wait the dialog may vanish or the backend be released, so both are checked after it
 * before anything else is touched.
 */
#include "cdt4620backend.h"

#include "cdt4620pindialog.h"
#include "cfunctionalfeature.h"
#include "citem.h"
#include "cmessagebox.h"
#include "cpluginwidgets.h"
#include "cprogressdialog.h"

#include <QApplication>
#include <QTimer>
#include <QtEndian>

#include <limits>

namespace {

const QString PluginName = QStringLiteral("DT 4620");

} // namespace

const CTemperatureRuleTable &CDT4620Backend::ruleTable()
{
    // Built once on the first call and kept until the program ends. The sensor key picks the
    // range: InputType_TypK stands for -270 to 1370.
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
    // Started once per log read, so its time covers all blocks together and not each one.
    m_errorLogTimer->setSingleShot(true);
    // A coarse timer may end a read half a second early.
    m_errorLogTimer->setTimerType(Qt::PreciseTimer);
}

CDT4620Backend::~CDT4620Backend()
{
    // Dialogs parented by a window outlive the backend otherwise.
    for (QDialog *dialog : {static_cast<QDialog *>(m_progressDialog.data()),
                            static_cast<QDialog *>(m_parameterDialog.data()),
                            static_cast<QDialog *>(m_pinDialog.data())}) {
        if (dialog)
            dialog->deleteLater();
    }
}

void CDT4620Backend::connectItems()
{
    CTemperatureBackend::connectItems();
    const QString self = objectName();
    const QString core = dataBackend() ? dataBackend()->objectName() : QString();
    // Qt's prefix "2" marks a signal and "1" a slot. The master's ack() is therefore passed on as
    // this object's own ack(), which is the signal the PIN and write procedures wait for.
    connectByName({
        {self, QStringLiteral("2buildRequest(CRequest)"), core, QStringLiteral("1buildRequest(CRequest)")},
        {QStringLiteral("ModbusMaster"), QStringLiteral("2ack()"), self, QStringLiteral("2ack()")},
        {QStringLiteral("ModbusMaster"), QStringLiteral("2dataResponse(QByteArray)"), self,
         QStringLiteral("1decodeData(QByteArray)")},
        {self, QStringLiteral("2readParameter()"), QStringLiteral("Parameter"), QStringLiteral("1readData()")},
    });
    // The write is taken over only where the description leaves it to the plug-in; otherwise
    // the core writes the parameters itself and a PIN write would come on top of it.
    if (parameterWritesSpecial()) {
        // The outcome goes back signal to signal, so whoever listens to the model's
        // writeFinished(bool) hears of a write done here.
        connectByName({{QStringLiteral("Parameter"), QStringLiteral("2buildWriteRequests(QList<CRequest>)"), self,
                        QStringLiteral("1writeParameter(QList<CRequest>)")},
                       {self, QStringLiteral("2parameterWritten(bool)"), QStringLiteral("Parameter"),
                        QStringLiteral("2writeFinished(bool)")}});
    }
}

void CDT4620Backend::startReadErrorLog()
{
    // The progress dialog needs a widget application; a read already running goes on alone.
    if (m_readingErrorLog || !widgetApplication() || isReleased())
        return;
    m_errorLogBlocks = 0;
    m_errorLogData.clear();
    // A dialog left from an earlier read is dropped before the pointer takes the new one.
    if (m_progressDialog)
        m_progressDialog->deleteLater();
    auto *dialog = new CProgressDialog(QApplication::activeWindow());
    m_progressDialog = dialog;
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(tr("Read ErrorLog"));
    link(this, SIGNAL(readErrorLogProgress(int)), dialog, SLOT(setProgress(int)));
    // The end runs through the dialog: the signal without argument accepts it, its finished(int)
    // then calls the slot of the same name. A timeout or a cancel takes the same path with
    // reject().
    link(this, SIGNAL(readErrorLogFinished()), dialog, SLOT(accept()));
    link(dialog, SIGNAL(finished(int)), this, SLOT(readErrorLogFinished(int)));
    link(m_errorLogTimer, SIGNAL(timeout()), dialog, SLOT(reject()));
    // Has to be set before the first request, because decodeData() drops replies while it is
    // false.
    m_readingErrorLog = true;
    m_errorLogTimer->start(ErrorLogTimeoutMs);
    dialog->setRange(0, ErrorLogBlocks);
    dialog->setProgress(0);
    dialog->show();
    requestErrorLogBlock();
}

// m_errorLogBlocks counts the blocks received and is thus also the index of the next one: with 2
// received, the request starts 2 * ErrorLogBlockRegisters above ErrorLogAddress. Once the count is
// full, the finishing signal closes the dialog.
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
    // Records of 12 bytes start behind the first two bytes; a tail shorter than a record is left
    // out.
    for (int at = 2; at + 12 <= data.size(); at += 12) {
        quint16 w[6];
        for (int i = 0; i < 6; ++i)
            w[i] = qFromBigEndian<quint16>(bytes + at + 2 * i);
        uchar record[12];
        // The first register is the low half of a 32-bit number, the second the high half: 0x5678
        // and 0x1234 give 0x12345678, stored as 78 56 34 12. The other four registers just have
        // their bytes swapped.
        qToLittleEndian<quint32>(quint32(w[1]) << 16 | w[0], record);
        for (int i = 2; i < 6; ++i)
            qToLittleEndian<quint16>(w[i], record + 4 + 2 * (i - 2));
        m_errorLogData.append(reinterpret_cast<const char *>(record), 12);
    }
    // Raised before the next request, since the count sets both the address asked for and the
    // address the next reply must carry.
    ++m_errorLogBlocks;
    emit readErrorLogProgress(m_errorLogBlocks);
    requestErrorLogBlock();
}

void CDT4620Backend::readErrorLogFinished(int result)
{
    // Cleared first, so that replies arriving after a cancel or timeout are no longer added to the
    // log.
    m_readingErrorLog = false;
    m_errorLogTimer->stop();
    // QDialog reports 0 for a rejected dialog, so a user's cancel ends in the same message as a
    // timeout.
    if (result != 0) {
        emit errorLogResponse(16 * m_errorLogBlocks, m_errorLogData);
        return;
    }
    CMessageBox::critical(QApplication::activeWindow(), tr("Read ErrorLog"), tr("Read error log data failed!"),
                          QDialogButtonBox::Ok);
}

// Without a data backend, model or root item the answer is false, which leaves the writing to the
// core.
bool CDT4620Backend::parameterWritesSpecial() const
{
    QObject *model = dataBackend() ? dataBackend()->findChild<QObject *>(QStringLiteral("Parameter")) : nullptr;
    // The model's features sit on its root item.
    auto *root = model ? dynamic_cast<CItem *>(model->findChild<QObject *>(QStringLiteral("Root"), Qt::FindDirectChildrenOnly))
                       : nullptr;
    return root && root->feature(QStringLiteral("Function_WR")).toString() == QStringLiteral("special");
}

bool CDT4620Backend::widgetApplication()
{
    // The command-line program has no widgets: a dialog there would end the process.
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

void CDT4620Backend::sendPin(int pin)
{
    QByteArray data(2, '\0');
    // The PIN travels as one register, high byte first: 1234 is 0x04D2 and goes out as 04 D2.
    qToBigEndian<quint16>(quint16(pin), reinterpret_cast<uchar *>(data.data()));
    writeRegisters(PinAddress, data, true);
}

// Repeats asking and sending until the device acknowledges a PIN (true), or the dialog ends or the
// backend is released (false). The caller has to check isReleased() after a false, because the
// return value does not tell the cases apart.
bool CDT4620Backend::exchangePin(CDT4620PinEntry *entry, bool prepareAgain)
{
    // Guarded, because the dialog can be deleted while a wait is running.
    QPointer<CDT4620PinEntry> dialog(entry);
    dialog->show();
    for (;;) {
        // The user may take as long as they like; closing the dialog ends the wait too.
        if (waitFor(this, dialog, SIGNAL(pinEntered()), std::numeric_limits<int>::max(), dialog)
            != EWaitResult::Signalled)
            return false;
        // A result of -1 stands for a dialog still open; another value means it was closed.
        if (!dialog || dialog->result() != -1)
            return false;
        // Connected before the PIN is sent, so that the answer cannot come unnoticed, and cut
        // after the wait, so that later acknowledgements do not count as a PIN's.
        const QMetaObject::Connection accepted = connect(this, SIGNAL(ack()), dialog, SLOT(pinAckReceived()));
        sendPin(dialog->pin().toInt());
        // The entered PIN is not kept in the dialog beyond the sending.
        dialog->forgetPin();
        const EWaitResult r = waitFor(this, this, SIGNAL(ack()), AckTimeoutMs, dialog);
        disconnect(accepted);
        if (r == EWaitResult::Released || !dialog)
            return false;
        if (dialog->pinAcknowledged())
            return true;
        // A missing acknowledgement is no end in itself: if the dialog is still open after showing
        // it, the loop waits for another PIN.
        dialog->showPinResult();
        if (dialog->result() != -1)
            return false;
        // The cast holds only for a CDT4620ParameterDialog, so callers with another dialog must
        // pass false.
        if (prepareAgain)
            static_cast<CDT4620ParameterDialog *>(dialog.data())->prepare();
    }
}

// Runs a whole parameter write: PIN, blocks, read-back. Except when the backend is released, each
// path reports its outcome through parameterWritten(), as the model's side is waiting for it.
void CDT4620Backend::writeParameter(QList<CRequest> requests)
{
    if (isReleased())
        return;
    // Whoever asked for the write learns that it did not happen.
    if (!widgetApplication() || m_procedureRunning) {
        emit parameterWritten(false);
        return;
    }
    // Set before the first wait, during which a second write or command could be asked for; that
    // one is then turned away.
    m_procedureRunning = true;
    // Both lists are compared by index at the end, so remains of an earlier write would shift the
    // comparison.
    m_writtenBlocks.clear();
    m_readBlocks.clear();
    if (m_parameterDialog)
        m_parameterDialog->deleteLater();
    QPointer<CDT4620ParameterDialog> dialog = new CDT4620ParameterDialog(QApplication::activeWindow());
    m_parameterDialog = dialog;
    dialog->setWindowTitle(tr("Write Parameter"));
    link(dialog, SIGNAL(finished(int)), this, SLOT(clearParameterDialog()));
    dialog->prepare();
    // Every wait may end with this backend released: it then touches nothing more.
    if (!exchangePin(dialog, true)) {
        if (isReleased())
            return;
        m_procedureRunning = false;
        emit parameterWritten(false);
        return;
    }
    const bool success = writeVerified(requests, dialog);
    if (isReleased())
        return;
    m_procedureRunning = false;
    emit parameterWritten(success);
}

// Writes the blocks one at a time, pauses, reads the parameters back and compares. True means that
// every block was read back as it was written; a false may also come from a closed dialog or a
// released backend.
bool CDT4620Backend::writeVerified(const QList<CRequest> &requests, const QPointer<CDT4620ParameterDialog> &dialog)
{
    const int n = requests.size();
    dialog->setWriteCount(n);
    for (int i = 0; i < n; ++i) {
        // Stored in sending order as the reference for the later comparison.
        m_writtenBlocks.append(requests.at(i).data);
        // Connected for this one block, so the dialog counts an acknowledgement only while its
        // block is waiting.
        const QMetaObject::Connection acked = connect(this, SIGNAL(ack()), dialog, SLOT(writeAckReceived()));
        emit buildRequest(requests.at(i));
        const EWaitResult r = waitFor(this, this, SIGNAL(ack()), AckTimeoutMs, dialog);
        disconnect(acked);
        if (r == EWaitResult::Released)
            return false;
        if (!dialog)
            break;
        if (!dialog->writeOk(i)) {
            // Stops at the first block without acknowledgement. With five requests and a failure
            // at i = 2, blocks 0 and 1 are listed as written and 2 to 4 as not written.
            dialog->showWriteProgress();
            dialog->showResult();
            // The blocks before this one are on the device; the requests sent are not undone.
            dialog->showBlocks(parameterNames(requests.mid(0, i)), parameterNames(requests.mid(i)));
            break;
        }
    }
    // No signal is given to this wait, so it lasts the full pause unless the backend is released.
    // It is also passed after a failed write.
    if (waitFor(this, nullptr, nullptr, ReadBackPauseMs) == EWaitResult::Released)
        return false;
    if (!dialog || !dialog->allWritten())
        return false;

    dialog->setReadCount(n);
    QObject *model = dataBackend() ? dataBackend()->findChild<QObject *>(QStringLiteral("Parameter")) : nullptr;
    if (model) {
        // Both receivers are connected before the read starts, or the first block could be missed.
        // setReadData() keeps the data and reports when enough has come; the dialog does its own
        // counting.
        const QMetaObject::Connection data = connect(model, SIGNAL(dataFinished(QByteArray)), this,
                                                     SLOT(setReadData(QByteArray)));
        const QMetaObject::Connection counted = connect(model, SIGNAL(dataFinished(QByteArray)), dialog,
                                                        SLOT(readAckReceived()));
        emit readParameter();
        const EWaitResult r = waitFor(this, this, SIGNAL(parameterResponse()), AckTimeoutMs, dialog);
        // Later reads of the model must not add to the lists of this write.
        disconnect(data);
        disconnect(counted);
        if (r == EWaitResult::Released)
            return false;
    }
    bool verified = false;
    if (dialog && dialog->allRead()) {
        dialog->setVerifyCount(n);
        verified = true;
        for (int i = 0; i < n; ++i) {
            // Blocks are paired by position, so the read has to deliver them in the order they
            // were written. value() gives an empty array for a missing block instead of reaching
            // past the list, which then counts as a difference from written data.
            if (m_writtenBlocks.at(i) == m_readBlocks.value(i)) {
                dialog->paramsVerified();
            } else {
                verified = false;
                dialog->showVerifyProgress();
                dialog->showResult();
                break;
            }
        }
    }
    if (!dialog)
        return false;
    dialog->showReadProgress();
    dialog->showResult();
    return verified;
}

// Finds for each request the first item that writes at its address and adds that item's captions.
// A request without such an item adds nothing, and without a model the list is empty.
QStringList CDT4620Backend::parameterNames(const QList<CRequest> &requests) const
{
    QStringList names;
    QObject *model = dataBackend() ? dataBackend()->findChild<QObject *>(QStringLiteral("Parameter")) : nullptr;
    if (!model)
        return names;
    // Fetched once for all requests, as the search goes through the whole item tree.
    const QList<QObject *> objects = model->findChildren<QObject *>(QString(), Qt::FindChildrenRecursively);
    for (const CRequest &request : requests) {
        for (QObject *object : objects) {
            auto *block = dynamic_cast<CItem *>(object);
            if (!block || !block->writesAt(request.writeAddress))
                continue;
            names << CItem::groupedCaptions(block);
            break;
        }
    }
    return names;
}

void CDT4620Backend::setReadData(QByteArray data)
{
    m_readBlocks.append(data);
    // As many blocks as were written end the wait in writeVerified().
    if (m_readBlocks.size() >= m_writtenBlocks.size())
        emit parameterResponse();
}

// Sends one command register after a PIN exchange; reset and log clearing differ in address, title
// and the extra signal. While another procedure runs, the call does nothing and reports nothing.
void CDT4620Backend::guardedWrite(const QString &title, quint16 address, bool clearing)
{
    if (!widgetApplication() || m_procedureRunning || isReleased())
        return;
    m_procedureRunning = true;
    if (m_pinDialog)
        m_pinDialog->deleteLater();
    QPointer<CDT4620PinDialog> dialog = new CDT4620PinDialog(QApplication::activeWindow());
    m_pinDialog = dialog;
    dialog->setWindowTitle(title);
    link(dialog, SIGNAL(finished(int)), this, SLOT(clearPinDialog()));
    // False, because this dialog is not the parameter dialog that the repeated preparation needs.
    if (!exchangePin(dialog, false)) {
        if (!isReleased())
            m_procedureRunning = false;
        return;
    }
    QMetaObject::Connection cleared;
    // Connected only after the PIN exchange, whose own acknowledgement would otherwise announce a
    // cleared log.
    if (clearing)
        cleared = connect(this, SIGNAL(ack()), this, SIGNAL(errorLogCleared()));
    // One register, sent as the bytes 01 and 00.
    writeRegisters(address, QByteArray::fromHex("0100"));
    // Not cut short by the dialog: the write is under way.
    const EWaitResult r = waitFor(this, this, SIGNAL(ack()), AckTimeoutMs);
    // Does nothing for a reset, where the connection was never made.
    disconnect(cleared);
    if (r == EWaitResult::Released)
        return;
    // The user may have closed the dialog during the wait; the command's result is then not shown.
    if (dialog)
        dialog->showWriteResult(r == EWaitResult::Signalled);
    m_procedureRunning = false;
}

void CDT4620Backend::resetDevice()
{
    guardedWrite(tr("Reset Device"), ResetAddress, false);
}

void CDT4620Backend::clearErrorLog()
{
    guardedWrite(tr("Clear Error Log"), ClearErrorLogAddress, true);
}

void CDT4620Backend::clearParameterDialog()
{
    // Released once no procedure refers to it: the running one holds a guarded pointer.
    if (m_parameterDialog)
        m_parameterDialog->deleteLater();
    // Emptied at once, while the deletion waits for the event loop, so a following write does not
    // meet the old dialog here.
    m_parameterDialog = nullptr;
}

void CDT4620Backend::clearPinDialog()
{
    if (m_pinDialog)
        m_pinDialog->deleteLater();
    m_pinDialog = nullptr;
}

