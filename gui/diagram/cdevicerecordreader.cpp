/*
 * Reads the records a device has logged, decodes them into a table with one column per item
 * caption, and can erase the log or save chart data to a file. A read first asks for the record
 * count, then for one record at a time from the addresses that follow; the next request goes out
 * only after an answer or a refusal. Requests leave through a signal, and answers come back
 * through slots that are connected only while a read or an erase runs. Both share one timer and
 * exclude each other. However a read ends once it has begun, finish() sorts the table by time
 * before telling its listeners.
 */
#include "cdevicerecordreader.h"

#include "cchartmodel.h"
#include "citem.h"
#include "cprogressdialog.h"
#include "crecordfile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <numeric>

namespace {

const QString Base = CFunctionalFeature::Feature_Base_Key;
// Each record starts with this many bytes of time stamp, ahead of the item data; recordRequest()
// adds them to the length it asks for.
constexpr int StampBytes = 6;

// A feature attribute as a number; -1 when the description does not give it.
qint64 attribute(const CFunctionalFeature &feature, const QString &name)
{
    const QVariant value = feature.value(name, Base);
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return value.isValid() && ok ? number : -1;
}

bool hasSignal(const QObject *object, const char *signature)
{
    // Takes the plain normalized signature, without the SIGNAL macro, which would put a code
    // character in front.
    return object->metaObject()->indexOfSignal(signature) >= 0;
}

bool isLogger(const CFunctionalFeature &feature)
{
    return feature.type == CFunctionalFeature::FEATURE_DATA_LOGGER;
}

// The items below the reference in tree order: each parent before its children.
void collectItems(const QObject *parent, QList<CItem *> &items)
{
    for (QObject *child : parent->children()) {
        if (auto *item = qobject_cast<CItem *>(child)) {
            items.append(item);
            collectItems(item, items);
        }
    }
}

QList<CItem *> itemsBelow(const CItem *reference)
{
    QList<CItem *> items;
    if (reference)
        collectItems(reference, items);
    return items;
}

bool carriesBytes(const CItem *item)
{
    // These types use up no bytes of a record. Bits are cut out of the value of their parent item
    // instead.
    switch (item->type()) {
    case CItem::TYPE_NONE:
    case CItem::TYPE_CLASS:
    case CItem::TYPE_ELEMENT:
    case CItem::TYPE_BIT:
        return false;
    default:
        return true;
    }
}

// The value as the item shows it (divider and precision applied), as a number. An item that
// shows a word (a Boolean's On/Off, a list entry) keeps the decoded number.
float shownValue(const CItem *item, const QVariant &value)
{
    bool ok = false;
    // The conversion to a number accepts only a decimal point, so a text such as "12,5" has to
    // become "12.5" first.
    const float shown =
        item->valueFormatedToString(value, true).replace(QLatin1Char(','), QLatin1Char('.')).toFloat(&ok);
    return ok ? shown : value.toFloat();
}

} // namespace

namespace DeviceRecord {

QDateTime recordTimeStamp(const uchar *bytes)
{
    // The bytes stand in the order day, month, year, hour, minute, second, with the year counted
    // from 2000: 5, 3, 24, 14, 30, 0 is 5 March 2024, 14:30:00.
    return RecordFileReader::localTimeStamp(QDate(2000 + bytes[2], bytes[1], bytes[0]),
                                            QTime(bytes[3], bytes[4], bytes[5], 0));
}

CItem *referenceItem(const QObject *chartModel, const CFunctionalFeature &feature)
{
    const QVariant reference = feature.value(CFunctionalFeature::Feature_Attribute_Ref, Base);
    if (!chartModel || !reference.isValid())
        return nullptr;
    // The pattern is not anchored, so it may match any part of an object name; the first match in
    // tree order wins. The reader looks the item up again for each answer and so keeps no pointer
    // to it between answers.
    const QRegularExpression pattern(reference.toString());
    QList<CItem *> items;
    collectItems(chartModel, items);
    for (CItem *item : qAsConst(items)) {
        if (pattern.match(item->objectName()).hasMatch())
            return item;
    }
    return nullptr;
}

void prepareRecord(RecordTable &record, const CItem *reference)
{
    const QString time = QLatin1String(CItemTexts::AxisXDataName);
    if (!record.contains(time))
        record.insert(time, QVector<QVariant>());
    // Columns that exist already keep their samples. Creating the others up front gives the table
    // its columns even if no record can be decoded later.
    for (const CItem *item : itemsBelow(reference)) {
        if (item->type() > CItem::TYPE_ELEMENT && !record.contains(item->extendedCaption()))
            record.insert(item->extendedCaption(), QVector<QVariant>());
    }
}

bool decodeRecord(RecordTable &record, const QByteArray &bytes, const CItem *reference)
{
    // Both checks come before the first append, so a record that is too short or has an impossible
    // date leaves the table untouched.
    if (bytes.size() < StampBytes)
        return false;
    // The device sends (month, day), (hour, year), (second, minute).
    const auto *raw = reinterpret_cast<const uchar *>(bytes.constData());
    // Swaps the bytes within each pair: 3, 5, 14, 24, 0, 30 becomes 5, 3, 24, 14, 30, 0, the order
    // recordTimeStamp() expects.
    const uchar ordered[StampBytes] = {raw[1], raw[0], raw[3], raw[2], raw[5], raw[4]};
    const QDateTime stamp = recordTimeStamp(ordered);
    if (!stamp.isValid())
        return false;
    record[QLatin1String(CItemTexts::AxisXDataName)].append(stamp);

    int offset = StampBytes;
    for (const CItem *item : itemsBelow(reference)) {
        if (!carriesBytes(item))
            continue;
        const int length = item->dataLength();
        // An item without a length, or longer than the bytes left, gets no sample, so its column
        // falls behind the time column and sortByTime() will leave it alone.
        if (length <= 0 || length > bytes.size() - offset)
            continue;
        const QVariant value = CItem::valueFromByteArray(bytes.mid(offset, length), item->type());
        offset += length;
        record[item->extendedCaption()].append(shownValue(item, value));
        // Bits are taken from the decoded value, not from the shown one, which the divider and
        // precision may have changed.
        for (QObject *child : item->children()) {
            const auto *bit = qobject_cast<const CItem *>(child);
            if (!bit)
                continue;
            const QVariant bitValue = CItem::bitValue(value, bit->type(), bit->bitPosition(), bit->bitLength());
            record[bit->extendedCaption()].append(shownValue(bit, bitValue));
        }
    }
    return true;
}

void sortByTime(RecordTable &record)
{
    const QString timeKey = QLatin1String(CItemTexts::AxisXDataName);
    const auto time = record.find(timeKey);
    if (time == record.end())
        return;
    const QVector<QVariant> stamps = *time;
    // Holds for each new place the row that moves there: stamps 10:02, 10:00, 10:01 give 1, 2, 0.
    // The sort is stable, so records with equal stamps stay in the order they were read.
    QVector<int> order(stamps.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&stamps](int a, int b) {
        return stamps.at(a).toDateTime() < stamps.at(b).toDateTime();
    });
    // The row numbers still ascend, so the records were in time order already and no column has to
    // be rebuilt.
    if (std::is_sorted(order.cbegin(), order.cend()))
        return;
    // Only series with one sample per time stamp can follow the time column.
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (it->size() != stamps.size())
            continue;
        QVector<QVariant> sorted;
        sorted.reserve(stamps.size());
        for (int i : qAsConst(order))
            sorted.append(it->at(i));
        *it = sorted;
    }
}

int countAddress(const CFunctionalFeature &feature)
{
    const qint64 address = attribute(feature, CFunctionalFeature::Feature_Attribute_Addr_RD);
    // The result is wider than the 16-bit address so that -1 can stand for a missing one without
    // clashing with a real address.
    return address < 0 ? -1 : int(address & 0xFFFF);
}

bool readRequest(const CFunctionalFeature &feature, quint16 address, quint16 length, CRequest *request)
{
    const qint64 function = attribute(feature, CFunctionalFeature::Feature_Attribute_FC_RD);
    // On failure the caller's request is left as it was; it is cleared and filled only once
    // everything needed is known.
    if (!isLogger(feature) || function < 0 || length == 0)
        return false;
    *request = CRequest();
    request->type = REQUEST_READ_DEVICE_RECORD;
    request->functionCode = quint8(function & 0xFF);
    request->readAddress = address;
    request->readLength = length;
    return true;
}

bool recordRequest(const CFunctionalFeature &feature, const CItem *reference, quint16 address, CRequest *request)
{
    if (!reference)
        return false;
    // An item with 20 bytes of data makes a request for 26, since the time stamp is read along
    // with it.
    return readRequest(feature, address, quint16(reference->dataLength() + StampBytes), request);
}

bool eraseRequest(const CFunctionalFeature &feature, CRequest *request)
{
    if (!isLogger(feature))
        return false;
    ENUM_REQUEST_TYPE type = REQUEST_WRITE_GENERIC_SINGLE;
    // The single write is preferred. The multiple write is used only when the feature gives no
    // function code for the single one.
    qint64 function = attribute(feature, CFunctionalFeature::Feature_Attribute_FC_WRS);
    if (function < 0) {
        type = REQUEST_WRITE_GENERIC;
        function = attribute(feature, CFunctionalFeature::Feature_Attribute_FC_WR);
    }
    const qint64 address = attribute(feature, CFunctionalFeature::Feature_Attribute_Addr_WR);
    if (function < 0 || address < 0)
        return false;
    *request = CRequest();
    request->type = type;
    request->functionCode = quint8(function & 0xFF);
    request->writeAddress = quint16(address & 0xFFFF);
    request->writeLength = 2;
    // Register value 1 either way: the single write carries its value low byte first, the
    // multiple write its registers as on the wire.
    request->data = type == REQUEST_WRITE_GENERIC_SINGLE ? QByteArray("\x01\x00", 2) : QByteArray("\x00\x01", 2);
    return true;
}

bool writeChartData(CChartModel *model, CRecordFile *file, CProgressDialog *progress)
{
    // Handling events in the loop below can run code that deletes any of these three objects. The
    // guarded pointers then turn null, which the loop checks before each use.
    const QPointer<CChartModel> source(model);
    const QPointer<CRecordFile> target(file);
    const QPointer<CProgressDialog> window(progress);
    if (!source || !target)
        return false;
    const int rows = source->rowCount();
    int shown = -1;
    for (int i = 0; i < rows; ++i) {
        // The model may also have lost rows while events were handled, so the index is checked
        // against its present size.
        if (!source || !target || i >= source->rowCount())
            return false;
        target->appendData(source->dataEntry(i));
        // The wider type keeps the product from overflowing with very many rows. An empty model
        // never gets here, so there is no division by zero.
        const int percent = int(qint64(i) * 100 / rows);
        // Events are handled only when the percentage changes: with 5000 rows that is once every
        // 50, which keeps the window alive without slowing each row.
        if (percent != shown) {
            shown = percent;
            if (window)
                window->setProgress(percent);
            QCoreApplication::processEvents();
        }
    }
    // The last round of events may still have removed the model or the file.
    return source && target;
}

bool saveChartData(CChartModel *model, const QString &fileName, const QString &deviceName,
                   const QString &processDataVersion, const QString &language, QObject *messages,
                   CProgressDialog *progress)
{
    if (!model || fileName.isEmpty())
        return false;
    // Through a save file: a record that did not reach the disk whole leaves an earlier file
    // of the name as it was.
    CRecordFile recorder;
    recorder.setWholeFile(true);
    recorder.setHeaderNames(model->dataNames());
    recorder.setDevice(deviceName, processDataVersion);
    recorder.setFilePath(QFileInfo(fileName).absolutePath());
    recorder.setLanguage(language);
    if (messages) {
        // Passes the recorder's messages on, signal to signal. The recorder is local, so these
        // connections end when the function returns.
        QObject::connect(&recorder, SIGNAL(errorMessage(QString,QString)), messages,
                         SIGNAL(errorMessage(QString,QString)));
        QObject::connect(&recorder, SIGNAL(logMessage(QString)), messages, SIGNAL(logMessage(QString)));
    }
    if (!recorder.start(fileName))
        return false;
    // Rows left out (the page or model went) keep the earlier file too.
    if (!writeChartData(model, &recorder, progress))
        return false;
    // Success is reported only if closing the file worked too, not merely because all rows were
    // handed over.
    return recorder.stop();
}

} // namespace DeviceRecord

CDeviceRecordReader::CDeviceRecordReader(QObject *parent)
    : QObject(parent)
{
    // Each request starts the timer anew, so one shot covers exactly the wait for one answer.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CDeviceRecordReader::answerTimeout);
}

void CDeviceRecordReader::setFeature(const CFunctionalFeature &feature)
{
    m_feature = feature;
}

void CDeviceRecordReader::setChartModel(QObject *chartModel)
{
    m_chartModel = chartModel;
}

void CDeviceRecordReader::setBackend(QObject *backend)
{
    // The old backend must be let go before the pointer is replaced, or its late answers would
    // still arrive here. The new one is connected only if a read or an erase is under way.
    connectBackend(false);
    m_backend = backend;
    if (m_running || m_erasing)
        connectBackend(true);
}

int CDeviceRecordReader::validRecords() const
{
    // Counts the decoded time stamps, so records that were refused or could not be decoded are not
    // included.
    return m_record.value(QLatin1String(CItemTexts::AxisXDataName)).size();
}

// Unique connections: a second start never decodes an answer twice.
void CDeviceRecordReader::connectBackend(bool connected)
{
    if (!m_backend)
        return;
    if (connected) {
        connect(m_backend, SIGNAL(recordResponse(QByteArray)), this, SLOT(decodeData(QByteArray)),
                Qt::UniqueConnection);
        connect(m_backend, SIGNAL(deviceNackResponse()), this, SLOT(deviceRecordNack()), Qt::UniqueConnection);
        connect(m_backend, SIGNAL(deviceAckResponse()), this, SLOT(deviceAck()), Qt::UniqueConnection);
        // Not every backend needs to have the two connection signals; they are connected only
        // where they exist.
        if (hasSignal(m_backend, "linkLost(bool)"))
            connect(m_backend, SIGNAL(linkLost(bool)), this, SLOT(linkLost(bool)), Qt::UniqueConnection);
        if (hasSignal(m_backend, "deviceConnected(bool)"))
            connect(m_backend, SIGNAL(deviceConnected(bool)), this, SLOT(deviceConnected(bool)),
                    Qt::UniqueConnection);
    } else {
        disconnect(m_backend, SIGNAL(recordResponse(QByteArray)), this, SLOT(decodeData(QByteArray)));
        disconnect(m_backend, SIGNAL(deviceNackResponse()), this, SLOT(deviceRecordNack()));
        disconnect(m_backend, SIGNAL(deviceAckResponse()), this, SLOT(deviceAck()));
        if (hasSignal(m_backend, "linkLost(bool)"))
            disconnect(m_backend, SIGNAL(linkLost(bool)), this, SLOT(linkLost(bool)));
        if (hasSignal(m_backend, "deviceConnected(bool)"))
            disconnect(m_backend, SIGNAL(deviceConnected(bool)), this, SLOT(deviceConnected(bool)));
    }
}

void CDeviceRecordReader::start()
{
    if (m_erasing)
        return;
    // A read still under way is dropped and begun afresh, with its records, counters and cancel
    // request cleared.
    m_timer.stop();
    m_record.clear();
    m_count = 0;
    m_refused = 0;
    m_end = EndedAfterLast;
    m_cancelled = false;
    m_running = false;
    const int address = DeviceRecord::countAddress(m_feature);
    CRequest request;
    // The count is one register, hence two bytes.
    if (address < 0 || !DeviceRecord::readRequest(m_feature, quint16(address), 2, &request))
        return;
    m_running = true;
    // Connected before the request goes out, so that an answer given at once is not missed.
    connectBackend(true);
    send(request, quint16(address));
}

void CDeviceRecordReader::cancel()
{
    // Only leaves a note: nextRecord() acts on it once the outstanding request is answered or
    // refused, so a record already on its way is still kept.
    m_cancelled = true;
}

void CDeviceRecordReader::erase()
{
    m_record.clear();
    CRequest request;
    // A read and an erase must not overlap, because they share the timer and the refusal slot,
    // which tells them apart by m_erasing alone.
    if (m_running || m_erasing || !DeviceRecord::eraseRequest(m_feature, &request))
        return;
    m_erasing = true;
    connectBackend(true);
    emit buildRequest(request);
    m_timer.start(EraseTimeoutMs);
}

void CDeviceRecordReader::send(const CRequest &request, quint16 address)
{
    // Address and timer are set before the signal, since a directly connected receiver could
    // answer during the emit and decodeData() compares against this address.
    m_address = address;
    m_timer.start(AnswerTimeoutMs);
    emit buildRequest(request);
}

void CDeviceRecordReader::decodeData(QByteArray data)
{
    if (!m_running || data.size() < 2)
        return;
    // An answer begins with the address it belongs to, high byte first; the payload follows.
    const quint16 start = qFromBigEndian<quint16>(data.constData());
    // A late answer to a request given up earlier is not the outstanding one.
    if (start != m_address)
        return;
    const QByteArray bytes = data.mid(2);
    const int countAt = DeviceRecord::countAddress(m_feature);
    if (int(start) == countAt) {
        if (bytes.size() >= 2)
            m_count = qFromBigEndian<quint16>(bytes.constData());
        emit countRead(m_count);
        if (m_count < 1) {
            // An empty log is a normal end, not an error.
            finish(EndedAfterLast);
            return;
        }
        const CItem *reference = DeviceRecord::referenceItem(m_chartModel, m_feature);
        // Called before the first record arrives, so that decoding finds the columns in place.
        DeviceRecord::prepareRecord(m_record, reference);
        CRequest request;
        // Without a reference item no record can be read; the read ends with the time-out.
        if (DeviceRecord::recordRequest(m_feature, reference, quint16(countAt + 1), &request))
            send(request, quint16(countAt + 1));
        return;
    }
    // The result is not used: a record that cannot be decoded adds nothing, and the read goes on
    // with the next one.
    DeviceRecord::decodeRecord(m_record, bytes, DeviceRecord::referenceItem(m_chartModel, m_feature));
    nextRecord(start);
}

void CDeviceRecordReader::nextRecord(int address)
{
    const int countAt = DeviceRecord::countAddress(m_feature);
    // The record addresses follow the count address, so the difference is the number of the record
    // just dealt with, starting at 1.
    emit progress(address - countAt);
    // With the count at address 100 and 3 records, 101 and 102 have a successor, while 103 ends
    // the read.
    const bool more = countAt < address && address < countAt + m_count;
    // Checked only while records remain, so a cancel that comes during the last one still ends as
    // a complete read.
    if (more && m_cancelled) {
        finish(EndedCancelled);
        return;
    }
    CRequest request;
    // If the reference item has gone from the chart model in the meantime, no request can be built
    // and the read ends here.
    if (more && DeviceRecord::recordRequest(m_feature, DeviceRecord::referenceItem(m_chartModel, m_feature),
                                            quint16(address + 1), &request)) {
        send(request, quint16(address + 1));
        return;
    }
    finish(EndedAfterLast);
}

void CDeviceRecordReader::deviceRecordNack()
{
    if (m_erasing) {
        m_timer.stop();
        // The state is cleared before the signal, so a listener may start a read or another erase
        // straight from it.
        m_erasing = false;
        connectBackend(false);
        emit eraseFinished(false);
        return;
    }
    if (!m_running)
        return;
    // A refused count word ends the read with nothing; a refused record is skipped.
    if (int(m_address) == DeviceRecord::countAddress(m_feature) && m_count == 0) {
        finish(EndedAfterLast);
        return;
    }
    ++m_refused;
    nextRecord(m_address);
}

void CDeviceRecordReader::deviceAck()
{
    // Only an erase is confirmed this way; a read moves on through recordResponse alone.
    if (!m_erasing)
        return;
    m_timer.stop();
    m_erasing = false;
    connectBackend(false);
    emit eraseFinished(true);
}

void CDeviceRecordReader::answerTimeout()
{
    // Silence counts as a failed erase. A silent read is ended without asking again, and the
    // records that came before are kept.
    if (m_erasing) {
        m_erasing = false;
        connectBackend(false);
        emit eraseFinished(false);
        return;
    }
    if (m_running)
        finish(EndedUnanswered);
}

// The outstanding request went with the connection; nothing more of this read will come.
void CDeviceRecordReader::linkLost(bool lost)
{
    // A running erase is not ended here or in deviceConnected(); its own time-out reports it.
    if (lost && m_running)
        finish(EndedLinkLost);
}

void CDeviceRecordReader::deviceConnected(bool connected)
{
    if (!connected && m_running)
        finish(EndedLinkLost);
}

void CDeviceRecordReader::finish(EndReason reason)
{
    // The reason, the state and the sorted table are all in place before the signal, so a listener
    // can read the result or start again at once.
    m_end = reason;
    m_timer.stop();
    m_running = false;
    connectBackend(false);
    DeviceRecord::sortByTime(m_record);
    emit finished();
}
