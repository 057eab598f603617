/*
 * Drives one PC/SC reader through winscard. start establishes a context and takes the first reader
 * listed; then two wait threads take turns, one until a tag arrives, the other until it leaves,
 * and their queued signals run targetDetected and targetRemoved in the adapter's thread. Tag
 * commands go synchronously through exchange, which also serves the UID query and the NDEF poll.
 * context, card and started carry the session: a nonzero card means a connected tag, and stop ends
 * the threads before it releases card and context. Failed winscard calls mostly pass through
 * report, to the log and out as signals.
 */
#include "cpcscadapter.h"

#include "buildsettings.h"
#include "cndefmessage.h"
#include "cpcscwaittargetdetectionthread.h"
#include "cpcscwaittargetlostthread.h"
#include "ctlv.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>

#include <winscard.h>
#include <reader.h>

#include <cstring>

namespace {

// Both ranges are inclusive, and a code minus the first of its range is the index of its text:
// 0x8010000B gives 10, the text on other connections outstanding. Codes between the ranges or
// outside them have no text.
constexpr quint32 NoError = 0x00000000;
constexpr quint32 FirstErrorCode = 0x80100001;
constexpr quint32 LastErrorCode = 0x80100031;
constexpr quint32 FirstWarningCode = 0x80100065;
constexpr quint32 LastWarningCode = 0x8010006F;

const char NoErrorText[] = QT_TRANSLATE_NOOP("CPCSCAdapter", "No error was encountered.");

// In ascending order of code, without gaps: a text inserted or left out shifts all that follow.
// QT_TRANSLATE_NOOP only marks the texts for translation; printStatus translates them with tr when
// they are needed.
const char *const ErrorTexts[] = {
    QT_TRANSLATE_NOOP("CPCSCAdapter", "An internal consistency check failed."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The action was cancelled by an SCardCancel request."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The supplied handle was invalid."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "One or more of the supplied parameters could not be properly interpreted."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "Registry startup information is missing or invalid."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "Not enough memory available to complete this command."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "An internal consistency timer has expired."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The data buffer to receive returned data is too small for the returned data."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The specified reader name is not recognized."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The user-specified timeout value has expired."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The smart card cannot be accessed because of other connections outstanding."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The operation requires a Smart Card, but no Smart Card is currently in the device."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The specified smart card name is not recognized."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The system could not dispose of the media in the requested manner."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The requested protocols are incompatible with the protocol currently in use with the smart card."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The reader or smart card is not ready to accept commands."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "One or more of the supplied parameters values could not be properly interpreted."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The action was cancelled by the system, presumably to log off or shut down."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "An internal communications error has been detected."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "An internal error has been detected, but the source is unknown."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "An ATR obtained from the registry is not a valid ATR string."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "An attempt was made to end a non-existent transaction."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The specified reader is not currently available for use."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The operation has been aborted to allow the server application to exit."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The PCI Receive buffer was too small."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The reader driver does not meet minimal requirements for support."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The reader driver did not produce a unique reader name."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The smart card does not meet minimal requirements for support."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The Smart card resource manager is not running."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The Smart card resource manager has shut down."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "An unexpected card error has occurred."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "No primary provider can be found for the smart card."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The requested order of object creation is not supported."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "This smart card does not support the requested feature."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The identified directory does not exist in the smart card."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The identified file does not exist in the smart card."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The supplied path does not represent a smart card directory."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The supplied path does not represent a smart card file."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "Access is denied to this file."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The smart card does not have enough memory to store the information."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "There was an error trying to set the smart card file object pointer."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The supplied PIN is incorrect."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "An unrecognized error code was returned from a layered component."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The requested certificate does not exist."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The requested certificate could not be obtained."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "Cannot find a smart card reader."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "A communications error with the smart card has been detected. Retry the operation."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The requested key container does not exist on the smart card."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The Smart Card Resource Manager is too busy to complete this operation."),
};
static_assert(sizeof(ErrorTexts) / sizeof(ErrorTexts[0]) == LastErrorCode - FirstErrorCode + 1,
              "one text per error code");

const char *const WarningTexts[] = {
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The reader cannot communicate with the card, due to ATR string configuration conflicts."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The smart card is not responding to a reset."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "Power has been removed from the smart card, so that further communication is not possible."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The smart card has been reset, so any shared state information is invalid."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The smart card has been removed, so further communication is not possible."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "Access was denied because of a security violation."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The card cannot be accessed because the wrong PIN was presented."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The card cannot be accessed because the maximum number of PIN entry attempts has been reached."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The end of the smart card file has been reached."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "The user pressed \"Cancel\" on a Smart Card Selection Dialog."),
    QT_TRANSLATE_NOOP("CPCSCAdapter", "No PIN was presented to the smart card."),
};
static_assert(sizeof(WarningTexts) / sizeof(WarningTexts[0]) == LastWarningCode - FirstWarningCode + 1,
              "one text per warning code");

// Contactless cards by the standard byte of their ATR.
const char *const TargetTypes[] = {
    "Unknown",
    "ISO 14443 A, Level 1",
    "ISO 14443 A, Level 2",
    "ISO 14443 A, Level 3 or 4 (and Mifare)",
    "Unknown",
    "ISO 14443 B, Level 1",
    "ISO 14443 B, Level 2",
    "ISO 14443 B, Level 3 or 4",
    "Unknown",
    "ICODE 1",
    "Unknown",
    "ISO 15693",
};
const char UnknownTargetType[] = "Unknown";

// The ATR's initial character in either convention, and where the standard byte lies
// among the historical bytes.
constexpr uchar AtrDirectConvention = 0x3B;
// The two initial characters, 0x3B and 0x3F, differ in this bit alone; parseAtr clears it and
// compares once.
constexpr uchar AtrConventionBit = 0x04;
constexpr uchar AtrInterfaceBytesBits[] = {0x10, 0x20, 0x40, 0x80};
constexpr int AtrInterfaceBytesEach = 2;
constexpr uchar AtrHistoricalCountMask = 0x0F;
constexpr int AtrStandardByte = 8;
constexpr int AtrBufferSize = 48;

constexpr quint32 ProtocolT0 = SCARD_PROTOCOL_T0;
constexpr quint32 ProtocolT1 = SCARD_PROTOCOL_T1;

// Get data (UID) and the reader's pseudo-APDU that carries one tag command.
const QByteArray GetUidCommand = QByteArray::fromHex("FFCA000000");
const QByteArray TagCommandHeader = QByteArray::fromHex("FFFC0000");
constexpr int MaxTagCommandLength = 255;
constexpr uchar ReadSingleBlock = 0x20;
constexpr uchar ReadMultipleBlocks = 0x23;
// The reader puts the status word behind the data, whereas resolveResponse hands it on in front.
const QByteArray StatusOk = QByteArray::fromHex("9000");
constexpr int StatusWordLength = 2;

// The NDEF poll reads blocks 0 to 31, four blocks per read.
constexpr int NdefPollBlocks = 32;
constexpr int NdefBlocksPerRead = 4;

// A wait thread that has emitted its last signal ends at once; one in a wait ends within
// its 30 ms wait. This bounds the wait for either.
constexpr unsigned long ThreadEndMs = 2000;

const QString EstablishCall = QStringLiteral("SCardEstablishContext");
const QString ListReadersCall = QStringLiteral("SCardListReaders");
const QString FreeMemoryCall = QStringLiteral("SCardFreeMemory");
const QString ConnectCall = QStringLiteral("SCardConnect");
const QString GetAttribCall = QStringLiteral("SCardGetAttrib (ATR_STRING)");
const QString StatusCall = QStringLiteral("SCardStatus");
const QString TransmitCall = QStringLiteral("SCardTransmit");
const QString DisconnectCall = QStringLiteral("SCardDisconnect");
const QString ReleaseContextCall = QStringLiteral("SCardReleaseContext");

// Returns the untranslated text, or null for a code without one, such as the -1 of activateTarget,
// which becomes 0xFFFFFFFF. printStatus turns null into an empty string, and statusMessage then
// stays silent.
const char *statusTextSource(quint32 status)
{
    if (status == NoError)
        return NoErrorText;
    if (status >= FirstErrorCode && status <= LastErrorCode)
        return ErrorTexts[status - FirstErrorCode];
    if (status >= FirstWarningCode && status <= LastWarningCode)
        return WarningTexts[status - FirstWarningCode];
    return nullptr;
}

void warnFailure(const char *what, long status)
{
    qWarning("%s Error 0x%08x", what, quint32(status));
}

// pcsc-lite's results are longs of 64 bits; the codes are their 32 bits.
bool succeeded(long status)
{
    return quint32(status) == NoError;
}

SCARDCONTEXT contextHandle(unsigned long long context)
{
    return SCARDCONTEXT(context);
}

} // namespace

CPCSCAdapter::CPCSCAdapter(QObject *parent)
    : CNfcAdapter(parent)
{
}

CPCSCAdapter::~CPCSCAdapter()
{
    if (context || detectionThread || lostThread)
        stop();
}

QString CPCSCAdapter::printStatus(long status, const QString &functionName)
{
    const char *source = statusTextSource(quint32(status));
    const QString text = source ? tr(source) : QString();
    if (quint32(status) != NoError) {
        qWarning("%s: Error 0x%04lx %s", functionName.toLatin1().constData(),
                 static_cast<unsigned long>(quint32(status)), text.toLatin1().constData());
    }
    return text;
}

void CPCSCAdapter::report(long status, const QString &functionName)
{
    statusMessage(status, printStatus(status, functionName));
}

void CPCSCAdapter::statusMessage(long status, QString message)
{
    // Both ranges have the top bit set and turn negative as qint32, which keeps their order:
    // 0x80100031 lies below 0x80100065 and becomes an error message, 0x80100069 lies above it and
    // becomes a warning.
    const qint32 code = qint32(quint32(status));
    if (code == 0 || message.isEmpty())
        return;
    if (code < qint32(FirstWarningCode))
        emit errorMessage(tr("NFC Adapter"), message);
    else
        emit warningMessage(tr("NFC Adapter"), message);
}

// Reached from either wait thread through a queued connection, so sender() is the thread that
// failed. No wait is restarted here.
void CPCSCAdapter::adapterError()
{
    qWarning() << "ERROR: Thread" << sender() << "returned failure!";
    emit error();
}

bool CPCSCAdapter::start()
{
    // Opening an open port starts the adapter again: it keeps its context and only makes
    // sure that it waits for a tag.
    if (started) {
        // A tag that could not be activated leaves card at 0 while the lost thread waits for it to
        // go; starting detection as well would have both threads waiting. If detection already
        // runs, starting it again has no effect.
        if (!card && !(lostThread && lostThread->isRunning()))
            startTargetDetection();
        return true;
    }
    const long result = connectReader();
    if (!succeeded(result)) {
        warnFailure("Connect Reader failed!", result);
        return false;
    }
    started = true;
    startTargetDetection();
    return true;
}

long CPCSCAdapter::connectReader()
{
    // The context a failed start left behind.
    if (context) {
        // CNfcInterface retries over and over, and without this a failed attempt could leave one
        // more context open each time.
        report(SCardReleaseContext(contextHandle(context)), ReleaseContextCall);
        context = 0;
    }
    SCARDCONTEXT established = 0;
    LONG result = SCardEstablishContext(SCARD_SCOPE_USER, nullptr, nullptr, &established);
    report(result, EstablishCall);
    if (!succeeded(result))
        return result;
    context = static_cast<unsigned long long>(established);

    char *list = nullptr;
    // With SCARD_AUTOALLOCATE the library allocates the list and expects the address of the
    // pointer, hence the cast; the memory belongs to this context and goes back through
    // SCardFreeMemory.
    DWORD listLength = SCARD_AUTOALLOCATE;
    result = SCardListReaders(established, nullptr, reinterpret_cast<LPSTR>(&list), &listLength);
    report(result, ListReadersCall);
    if (!list)
        return result;
    if (succeeded(result))
        takeFirstReader(list, listLength);
    const LONG freed = SCardFreeMemory(established, list);
    report(freed, FreeMemoryCall);
    return succeeded(result) ? freed : result;
}

void CPCSCAdapter::takeFirstReader(const char *list, unsigned long length)
{
    // Zero-terminated names, ended by an empty one; never read beyond the length given.
    QStringList names;
    const char *end = list + length;
    // Five bytes A, 0, B, 0, 0 give the names A and B: the empty name ends the loop. A last name
    // without its zero within the length is dropped.
    for (const char *name = list; name < end && *name;) {
        const char *nameEnd = static_cast<const char *>(std::memchr(name, '\0', size_t(end - name)));
        if (!nameEnd)
            break;
        names << QString::fromUtf8(name, int(nameEnd - name));
        name = nameEnd + 1;
    }
    for (int i = 0; i < names.size(); ++i)
        qInfo().noquote() << QStringLiteral("Reader [%1] %2").arg(i).arg(names.at(i));
    if (!names.isEmpty()) {
        m_readerName = names.first();
        emit readerNameChanged(m_readerName);
    }
}

// The thread object is made once per session and started anew for each tag. It is given the
// context and reader name when built, so stop has to discard it before a new context comes into
// use.
void CPCSCAdapter::startTargetDetection()
{
    if (!started)
        return;
    if (!detectionThread) {
        detectionThread = new CPCSCWaitTargetDetectionThread(context, m_readerName, this);
        // Queued, so that the slot runs in the adapter's thread. Run directly it would execute in
        // the wait thread, and the wait in targetDetected would have that thread waiting for
        // itself.
        connect(detectionThread, &CPCSCWaitTargetDetectionThread::targetDetected, this,
                &CPCSCAdapter::targetDetected, Qt::QueuedConnection);
        connect(detectionThread, &CPCSCWaitTargetDetectionThread::error, this,
                &CPCSCAdapter::adapterError, Qt::QueuedConnection);
        connect(detectionThread, &CPCSCWaitTargetDetectionThread::printMessage, this,
                &CPCSCAdapter::statusMessage, Qt::QueuedConnection);
    }
    detectionThread->start();
}

// Connects the tag, reads its type and serial number, and only then announces it, so that a
// receiver of targetConnected can already ask for both. A failure after activation releases the
// tag first, since activation left it connected.
void CPCSCAdapter::targetDetected()
{
    // The thread emitted its last signal; let it end so that it can be started again.
    if (detectionThread)
        detectionThread->wait(ThreadEndMs);
    if (!started || card)
        return;

    long result = activateTarget();
    if (!succeeded(result)) {
        warnFailure("Activate Target failed!", result);
        // The tag may still lie on the reader, so its removal is awaited first; detection could
        // meet the same tag again at once.
        waitTargetLost();
        return;
    }

    unsigned char atr[AtrBufferSize];
    int atrLength = AtrBufferSize;
    result = readAtr(atr, &atrLength);
    if (!succeeded(result)) {
        warnFailure("Read ATR failed!", result);
        releaseTarget();
        waitTargetLost();
        return;
    }
    parseAtr(QByteArray(reinterpret_cast<const char *>(atr), atrLength));

    unsigned char answer[MaxResponseLength];
    unsigned long answerLength = 0;
    result = exchange(reinterpret_cast<const unsigned char *>(GetUidCommand.constData()),
                      GetUidCommand.size(), answer, &answerLength);
    if (!succeeded(result)) {
        warnFailure("Read UID failed!", result);
        releaseTarget();
        waitTargetLost();
        return;
    }
    QByteArray uid(reinterpret_cast<const char *>(answer), int(answerLength));
    // The answer is the UID followed by the status word: 10 bytes leave 8, shown as 16 hex digits.
    if (uid.size() > StatusWordLength)
        uid.chop(StatusWordLength);
    m_targetSNr = QString::fromLatin1(uid.toHex());
    emit targetSNrChanged(m_targetSNr);

    emit targetConnected();
    // Whoever heard of the tag may have stopped the adapter meanwhile.
    if (!started || !card)
        return;
    waitTargetLost();
}

void CPCSCAdapter::waitTargetLost()
{
    if (!started)
        return;
    if (!lostThread) {
        lostThread = new CPCSCWaitTargetLostThread(context, m_readerName, this);
        connect(lostThread, &CPCSCWaitTargetLostThread::targetLost, this,
                &CPCSCAdapter::targetRemoved, Qt::QueuedConnection);
        connect(lostThread, &CPCSCWaitTargetLostThread::error, this, &CPCSCAdapter::adapterError,
                Qt::QueuedConnection);
        connect(lostThread, &CPCSCWaitTargetLostThread::printMessage, this,
                &CPCSCAdapter::statusMessage, Qt::QueuedConnection);
    }
    lostThread->start();
}

// Expects no card to be open. On success card and activeProtocol are set; on failure card is 0. A
// connection without a usable protocol is undone and answered with -1, which has no text and so
// reaches just the log.
long CPCSCAdapter::activateTarget()
{
    const QByteArray reader = m_readerName.toUtf8();
    SCARDHANDLE handle = 0;
    DWORD protocol = 0;
    const LONG result = SCardConnect(contextHandle(context), reader.constData(), SCARD_SHARE_EXCLUSIVE,
                                     SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &handle, &protocol);
    report(result, ConnectCall);
    if (!succeeded(result))
        return result;
    card = static_cast<unsigned long long>(handle);
    activeProtocol = quint32(protocol);
    switch (activeProtocol) {
    case ProtocolT0:
        qInfo("Target activated via T=0 protocol");
        return result;
    case ProtocolT1:
        qInfo("Target activated via T=1 protocol");
        return result;
    case 0:
        qInfo("ERROR: Active protocol unnegotiated or unknown!");
        break;
    default:
        break;
    }
    // A tag the adapter cannot talk to is not kept connected.
    releaseTarget();
    return -1;
}

// length carries the capacity of atr in and the number of bytes copied out; a longer ATR is cut.
// Without a card it reports success with length 0, which parseAtr ignores.
long CPCSCAdapter::readAtr(unsigned char *atr, int *length)
{
    const int capacity = *length;
    *length = 0;
    if (!card)
        return 0;
    unsigned char *platformAtr = nullptr;
    DWORD platformLength = SCARD_AUTOALLOCATE;
    LONG result = SCardGetAttrib(SCARDHANDLE(card), SCARD_ATTR_ATR_STRING,
                                 reinterpret_cast<LPBYTE>(&platformAtr), &platformLength);
    // A failed SCardGetAttrib is not reported, because SCardStatus may still deliver the ATR; if
    // that fails too, its result is reported and returned.
    if (succeeded(result)) {
        report(result, GetAttribCall);
        *length = int(qMin<DWORD>(platformLength, DWORD(capacity)));
        std::memcpy(atr, platformAtr, size_t(*length));
        result = SCardFreeMemory(contextHandle(context), platformAtr);
        report(result, FreeMemoryCall);
        return result;
    }
    // pcsc-lite hands out its buffer also when the attribute could not be read.
    if (platformAtr)
        report(SCardFreeMemory(contextHandle(context), platformAtr), FreeMemoryCall);
    // Not every reader driver offers the attribute; the card status carries the ATR too.
    unsigned char statusAtr[MAX_ATR_SIZE];
    DWORD statusLength = sizeof(statusAtr);
    result = SCardStatus(SCARDHANDLE(card), nullptr, nullptr, nullptr, nullptr, statusAtr, &statusLength);
    report(result, StatusCall);
    if (succeeded(result)) {
        *length = int(qMin<DWORD>(statusLength, DWORD(qMin(capacity, int(sizeof(statusAtr))))));
        std::memcpy(atr, statusAtr, size_t(*length));
    }
    return result;
}

// Takes the ATR apart from the front. With 20 bytes and T0 = 0x8F: the initial byte and T0 go, bit
// 0x80 removes 2 more, the low half gives 15 historical bytes, and 1 check byte is left. If
// historical byte 8 is 0x0B, the type is entry 11, ISO 15693. An ATR that does not fit this layout
// leaves the type as it was.
void CPCSCAdapter::parseAtr(const QByteArray &atr)
{
    if (atr.isEmpty())
        return;
    QByteArray rest = atr;
    const uchar ts = uchar(rest.at(0));
    rest.remove(0, 1);
    if (uchar(ts & ~AtrConventionBit) != AtrDirectConvention || rest.isEmpty())
        return;
    const uchar t0 = uchar(rest.at(0));
    rest.remove(0, 1);
    for (const uchar bit : AtrInterfaceBytesBits) {
        if ((t0 & bit) && rest.size() > AtrInterfaceBytesEach)
            rest.remove(0, AtrInterfaceBytesEach);
    }
    const int historicalCount = t0 & AtrHistoricalCountMask;
    if (rest.size() < historicalCount)
        return;
    const QByteArray historical = rest.left(historicalCount);
    rest.remove(0, historicalCount);
    // Only the check byte may follow.
    if (rest.size() != 1 || historical.size() < AtrStandardByte)
        return;
    // With exactly 8 historical bytes there is no byte 8, and 0 selects Unknown. Values from 12
    // on, past the table, give Unknown as well.
    const int standard = historical.size() > AtrStandardByte ? uchar(historical.at(AtrStandardByte)) : 0;
    const int types = int(sizeof(TargetTypes) / sizeof(TargetTypes[0]));
    const QString type = QString::fromLatin1(standard < types ? TargetTypes[standard] : UnknownTargetType);
    // clearTarget empties m_targetType without a signal, so the next tag's type is announced again
    // even when it is of the same kind.
    if (type != m_targetType) {
        m_targetType = type;
        emit targetTypeChanged(m_targetType);
    }
}

// Also runs when a tag that was never activated is taken away; clearTarget then emits no
// targetLost, but detection starts again all the same.
void CPCSCAdapter::targetRemoved()
{
    if (lostThread)
        lostThread->wait(ThreadEndMs);
    if (!started)
        return;
    clearTarget();
    if (started)
        startTargetDetection();
}

void CPCSCAdapter::releaseTarget()
{
    if (!card)
        return;
    // Even a tag that has left must be disconnected, or the reader stays taken for the next.
    report(SCardDisconnect(SCARDHANDLE(card), SCARD_UNPOWER_CARD), DisconnectCall);
    // From here on isTargetConnected is false and exchange sends nothing, whether or not the
    // disconnect succeeded.
    card = 0;
    activeProtocol = 0;
}

void CPCSCAdapter::clearTarget()
{
    // Noted first, because releaseTarget sets card to 0. The signal comes last, so its receivers
    // find the tag gone and its data empty.
    const bool wasConnected = card != 0;
    releaseTarget();
    m_targetSNr.clear();
    m_targetType.clear();
    if (wasConnected)
        emit targetLost();
}

// Ends the threads first because they were given the context, then closes the card and releases
// the context. Failures are logged but the result is still true, so CNfcInterface marks its port
// closed. targetLost goes out before the reader name is cleared, so its receivers can still ask
// for the name.
bool CPCSCAdapter::stop()
{
    if (!context && !detectionThread && !lostThread) {
        started = false;
        return true;
    }
    endWaitThreads();
    const bool wasConnected = card != 0;
    const long result = disconnectReader();
    // The platform forgets a context also when releasing it fails, so nothing is held now.
    if (!succeeded(result))
        warnFailure("Disconnect Reader failed!", result);
    context = 0;
    started = false;
    m_targetSNr.clear();
    m_targetType.clear();
    if (wasConnected)
        emit targetLost();
    m_readerName.clear();
    emit readerNameChanged(m_readerName);
    return true;
}

long CPCSCAdapter::disconnectReader()
{
    releaseTarget();
    const LONG result = SCardReleaseContext(contextHandle(context));
    report(result, ReleaseContextCall);
    return result;
}

void CPCSCAdapter::endWaitThreads()
{
    QThread *const threads[] = {detectionThread, lostThread};
    bool waiting = false;
    for (QThread *thread : threads) {
        if (thread) {
            thread->requestInterruption();
            waiting = waiting || thread->isRunning();
        }
    }
    // Wakes a wait in progress; the threads take the cancelled wait as their stop.
    if (waiting && context)
        SCardCancel(contextHandle(context));
    for (QThread *thread : threads)
        endWaitThread(thread);
    detectionThread = nullptr;
    lostThread = nullptr;
    // What the threads queued before they ended belongs to the session that is stopped.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
}

// After this call the pointer must not be used: the thread is deleted here or will delete itself.
// Null is accepted, since either thread may not have been made yet.
void CPCSCAdapter::endWaitThread(QThread *thread)
{
    if (!thread)
        return;
    if (thread->wait(ThreadEndMs)) {
        delete thread;
        return;
    }
    // A platform call that does not return must not block the program, nor may a running
    // thread be destroyed: the thread is let go and deletes itself when it ends.
    qWarning() << "Thread" << thread << "did not end; it is released when it does.";
    // Cutting the connections keeps late signals from an adapter that has moved on, and without a
    // parent the thread is not destroyed along with the adapter while it still runs.
    thread->disconnect(this);
    thread->setParent(nullptr);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // The thread may have ended between the wait and the connect, and finished would then have
    // gone unheard. A second deleteLater on the same object does no harm.
    if (thread->isFinished())
        thread->deleteLater();
}

// Blocks until the reads are done and emits the records before it returns; CNfcMaster counts on
// that, as it accepts records only while its own poll signal is being emitted. What was read
// before a failed read is still searched for messages.
void CPCSCAdapter::readNdefMessages()
{
    QByteArray collected;
    for (int first = 0; first < NdefPollBlocks; first += NdefBlocksPerRead) {
        const unsigned char command[] = {0xFF, 0xFC, 0x00, 0x00, 0x04, ReadMultipleBlocks,
                                         uchar(first), uchar(NdefBlocksPerRead - 1), 0x00};
        unsigned char answer[MaxResponseLength];
        unsigned long answerLength = 0;
        if (!succeeded(exchange(command, sizeof(command), answer, &answerLength)))
            break;
        const QByteArray raw(reinterpret_cast<const char *>(answer), int(answerLength));
        // A gap would shift everything behind it: the poll ends at the first failed read.
        if (raw.size() <= StatusWordLength || !raw.endsWith(StatusOk))
            break;
        collected.append(raw.left(raw.size() - StatusWordLength));
    }
    const QList<CTlv> blocks = CTlv::fromByteArray(collected, 0);
    for (const CTlv &block : blocks) {
        if (block.type() == CTlv::NdefMessageTlv)
            handlePolledNdefMessage(CNdefMessage::fromByteArray(block.value(), 0));
    }
}

// Emits ndefRecordsRead once per message, with an empty list if the message is invalid or no
// record fits. Accepted are external-type records whose type contains the configured domain.
void CPCSCAdapter::handlePolledNdefMessage(const CNdefMessage &message)
{
    NdefRecordList records;
    if (message.isValid()) {
        const QString domain = QString::fromUtf8(BuildSettings::NfcDomain);
        for (const CNdefRecord &record : message) {
            if (record.tnf() != CNdefRecordType::ExternalType)
                continue;
            const QByteArray name = record.typeName();
            // A type name padded with zeros is cut at the first one, so that the zeros do not end
            // up in the text.
            const int zero = name.indexOf('\0');
            const QString type = QString::fromUtf8(zero < 0 ? name : name.left(zero));
            if (type.contains(domain))
                records.append(qMakePair(type, record.payload()));
        }
    }
    emit ndefRecordsRead(records);
}

// To read blocks 0 to 3 the caller passes 23 00 03; with the answer length byte that is 4 bytes,
// and FF FC 00 00 04 23 00 03 00 goes to the reader. The answer comes through the other writeData.
void CPCSCAdapter::writeData(const QByteArray &data)
{
    if (data.isEmpty())
        return;
    QByteArray command = data;
    // The reads expect an answer length byte behind the tag command.
    const uchar code = uchar(command.at(0));
    if (code == ReadSingleBlock || code == ReadMultipleBlocks)
        command.append('\0');
    // Checked after the byte was appended, since it counts too: a read may bring 254 bytes of its
    // own, another command 255.
    if (command.size() > MaxTagCommandLength) {
        qWarning("Tag command of %d bytes not sent: the reader takes at most %d.", command.size(),
                 MaxTagCommandLength);
        return;
    }
    const QByteArray apdu = TagCommandHeader + char(command.size()) + command;
    writeData(apdu.constData(), apdu.size());
}

// Synchronous: dataWritten and dataRead are emitted before it returns. If the exchange fails
// neither is, and the caller just gets no answer. Without a tag the exchange counts as successful
// with 0 bytes, so dataRead carries size 0, which CNfcMaster does not take as an answer.
void CPCSCAdapter::writeData(const char *data, int length)
{
    if (!data || length <= 0)
        return;
    unsigned char answer[MaxResponseLength];
    unsigned long answerLength = 0;
    const long result = exchange(reinterpret_cast<const unsigned char *>(data), unsigned(length), answer,
                                 &answerLength);
    if (!succeeded(result)) {
        warnFailure("Exchange Data failed!", result);
        return;
    }
    emit dataWritten();
    const QByteArray resolved = resolveResponse(QByteArray(reinterpret_cast<const char *>(answer),
                                                           int(answerLength)));
    // The pointer is valid only during the signal; a receiver that needs the data longer must copy
    // them.
    emit dataRead(resolved.constData(), resolved.size());
}

// receive must hold MaxResponseLength bytes: that size is what winscard is told, and it is not
// passed in. After a failure receiveLength is 0. Without a card nothing is sent, 0 is returned and
// receiveLength stays as it was, so callers set it to 0 beforehand.
long CPCSCAdapter::exchange(const unsigned char *send, unsigned long sendLength, unsigned char *receive,
                            unsigned long *receiveLength)
{
    if (!card)
        return 0;
    const SCARD_IO_REQUEST *pci = SCARD_PCI_RAW;
    if (activeProtocol == ProtocolT0)
        pci = SCARD_PCI_T0;
    else if (activeProtocol == ProtocolT1)
        pci = SCARD_PCI_T1;
    DWORD received = MaxResponseLength;
    const LONG result = SCardTransmit(SCARDHANDLE(card), pci, send, DWORD(sendLength), nullptr, receive,
                                      &received);
    report(result, TransmitCall);
    *receiveLength = succeeded(result) ? qMin<unsigned long>(received, MaxResponseLength) : 0;
    return result;
}

// Moves a trailing 90 00 to the front, where CNfcMaster looks for the status: 01 02 90 00 becomes
// 90 00 01 02. An answer with another ending is passed on unchanged, as is one shorter than a
// status word.
QByteArray CPCSCAdapter::resolveResponse(const QByteArray &answer) const
{
    if (answer.size() < StatusWordLength || !answer.endsWith(StatusOk))
        return answer;
    return StatusOk + answer.left(answer.size() - StatusWordLength);
}

// Tells that a reader was chosen, not that a tag is there: the name is set in takeFirstReader and
// cleared in stop.
bool CPCSCAdapter::isActive() const
{
    return !m_readerName.isEmpty();
}

bool CPCSCAdapter::isTargetConnected() const
{
    return card != 0;
}

QString CPCSCAdapter::readerName() const
{
    return m_readerName;
}

QString CPCSCAdapter::targetType() const
{
    return m_targetType;
}

QString CPCSCAdapter::targetSNr() const
{
    return m_targetSNr;
}
