/*
 * Turns the values that items announce through newValue into time series, one deque per column.
 * insertNewValue gathers them in pendingValues, and appendData writes them as one row: from
 * endCycle when a read cycle ends, or as soon as the set is complete for values given outside a
 * reply. setupModel must have made the columns before, because a set is complete when it holds one
 * value for each column but the time. insertRecord loads a recording into the same columns and
 * ends live acquisition. The searches by time rely on rows being in ascending time order.
 */
#include "cchartmodel.h"

#include "cfunctionalfeature.h"

#include <QColor>
#include <QCoreApplication>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// How long an incomplete set given outside a reply waits for its next value before appendData
// discards it.
constexpr int AppendDelayMs = 350;
constexpr int KeptSeconds = 86400;
const QString PartSeparator = QStringLiteral(" - ");

QString timeName()
{
    return QString::fromLatin1(CItemTexts::AxisXDataName);
}

// A text such as "2.5" counts as 2.5, and "abc" as 0.0.
double numeric(const QVariant &value)
{
    if (value.userType() == QMetaType::Double)
        return value.toDouble();
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? d : 0.0;
}

QDateTime asDateTime(const QVariant &value)
{
    return value.toDateTime();
}

// Times order by their milliseconds; a value that is no time sorts before every time.
qint64 timeKey(const QVariant &value)
{
    const QDateTime dateTime = asDateTime(value);
    return dateTime.isValid() ? dateTime.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

// Order and repetition are lost, so the parts of "A - B" and "B - A" compare equal.
QSet<QString> asSet(const QStringList &parts)
{
    return QSet<QString>(parts.cbegin(), parts.cend());
}

// The caption parts a record file may have written for an item, in any order. An item without
// parent text is known by its caption alone, as its extended caption shows it.
QSet<QString> captionParts(const CItem *item, const QString &language)
{
    const QString above = item->parentText(language);
    QStringList parts;
    if (!above.isEmpty())
        parts = above.split(PartSeparator, Qt::KeepEmptyParts);
    const QString caption = item->caption(language);
    // Without a caption in the requested language, the one that caption() gives without an
    // argument stands in.
    parts.append(caption.isEmpty() ? item->caption() : caption);
    return asSet(parts);
}

// Depends on the order of the type values in CItem: a type placed between TYPE_INT16_T and
// TYPE_REAL becomes chartable.
bool isChartNumber(int type)
{
    return type >= CItem::TYPE_INT16_T && type <= CItem::TYPE_REAL;
}

bool isBitSet(int type)
{
    return type == CItem::TYPE_BIT8_T || type == CItem::TYPE_BIT16_T || type == CItem::TYPE_BIT32_T;
}

} // namespace

bool valueLessThen(const QVariant &a, const QVariant &b)
{
    return numeric(a) < numeric(b);
}

CChartModel::CChartModel(const QString &name, QObject *parent)
    : CTableModel(name, parent)
    , clock([] { return QDateTime::currentDateTime(); })
{
    CTableModel::setReadOnly(true);
    appendTimer = new QTimer(this);
    // Single shot: one run-out ends one gathering, and the next incomplete set starts the timer
    // again.
    appendTimer->setSingleShot(true);
    connect(appendTimer, SIGNAL(timeout()), this, SLOT(appendData()));
}

CChartModel::~CChartModel() = default;

void CChartModel::setClock(std::function<QDateTime()> source)
{
    // An empty source brings back the system time, so appendData can call clock without a check;
    // calling an empty std::function would throw.
    clock = source ? std::move(source) : [] { return QDateTime::currentDateTime(); };
}

// ---- Qt model ----

int CChartModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || seriesData.isEmpty())
        return 0;
    // The length of the first column, the time, stands for the whole model. Other columns can be
    // shorter after insertRecord, which is why data() checks the length of the column it reads.
    return int(seriesData.first().second.size());
}

int CChartModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : seriesData.size();
}

QVariant CChartModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() < 0 || index.column() < 0
        || index.column() >= seriesData.size())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        const Samples &samples = seriesData.at(index.column()).second;
        return size_t(index.row()) < samples.size() ? samples[size_t(index.row())] : QVariant();
    }
    case Qt::BackgroundRole:
        return QColor(Qt::white);
    default:
        return QVariant();
    }
}

QVariant CChartModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return QStringLiteral("%1").arg(section + 1);
    if (section < 0 || section >= seriesData.size())
        return QVariant();
    return seriesData.at(section).first;
}

Qt::ItemFlags CChartModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags base = QAbstractTableModel::flags(index);
    const CItem *item = itemAt(index.row());
    if (index.column() == 0 || readOnly || !item)
        return base;
    return item->isVisible() ? base | Qt::ItemIsEditable : base & ~Qt::ItemIsEnabled;
}

// ---- set-up ----

void CChartModel::appendColumn(const QString &name)
{
    const int column = seriesData.size();
    beginInsertColumns(QModelIndex(), column, column);
    seriesData.append(Series(name, Samples()));
    endInsertColumns();
}

bool CChartModel::setupModel(const QList<CElementClass> &classes)
{
    // When the base answers true, that is passed on and no column is made.
    if (CTableModel::setupModel(classes))
        return true;
    // The time comes first and has no item behind it. The checks for a complete set therefore
    // compare with the number of columns less one.
    appendColumn(timeName());
    for (CItem *item : qAsConst(items)) {
        const int type = item->type();
        if (item->isVisible() && (isChartNumber(type) || isBitSet(type))) {
            // The object name links a column, its entry in pendingValues and the item found by
            // findChild. It has to be unique among the columns: two items of one name would share
            // a pending entry, and the set would never reach its full count.
            appendColumn(item->objectName());
            connect(item, SIGNAL(newValue(QVariant)), this, SLOT(insertNewValue(QVariant)));
        }
        const QList<CItem *> below = item->findChildren<CItem *>(QString(), Qt::FindChildrenRecursively);
        // A visible bit set gets a column for its whole value, followed by one for each visible
        // bit below it.
        if (item->isVisible() && isBitSet(type)) {
            for (CItem *member : below) {
                if (!member->isVisible() || member->type() != CItem::TYPE_BIT)
                    continue;
                appendColumn(member->objectName());
                connect(member, SIGNAL(newValue(QVariant)), this, SLOT(insertNewValue(QVariant)));
            }
        }
        // Charts start with nothing shown, so this also covers items that got no column.
        item->setChartVisible(false);
        for (CItem *member : below)
            member->setChartVisible(false);
    }
    return false;
}

void CChartModel::appendItem(CItem *item)
{
    // removeAll only compares the address. That matters because destroyed is emitted by the
    // QObject destructor, when the CItem part no longer exists.
    items.append(item);
    // The item list is no row of this model, so a dying item only leaves the list.
    connect(item, &QObject::destroyed, this, [this, item]() { items.removeAll(item); });
}

// ---- live acquisition ----

void CChartModel::newMultipleData(QByteArray data)
{
    const QList<CItem *> blocks = itemsWithFeatures(
        {CFunctionalFeature::Feature_Attribute_Addr_RD, CFunctionalFeature::Feature_Attribute_Addr_RW});
    // With blocks 0, 1 and 2, the answers 0, 1, 0 end the first cycle at the second 0. The answers
    // 0, 2 end it at 2, and as a gap if block 1 carries a charted value.
    const int block = answeredBlock(blocks, blockAddress(data));
    // The blocks are read in their order, so a block not behind the one answered last opens
    // the next cycle: the running one lost an answer, and its values do not join the next row.
    if (block >= 0 && block <= cycleBlock)
        endCycle();
    // While this is set, insertNewValue only gathers and notes in valuesInReply that something
    // came. Otherwise a row could be written in the middle of a reply.
    distributing = true;
    valuesInReply = false;
    CTableModel::newMultipleData(data);
    distributing = false;
    // A reply from another address has been handed out by now, but it neither opens nor ends a
    // cycle.
    if (block < 0)
        return;
    cycleBlock = block;
    if (valuesInReply) {
        // A bit set announces its recompositions from its fields on the way; its sample is the
        // value it holds once the reply is handed out.
        for (const CItem *item : qAsConst(items)) {
            if (!isBitSet(item->type()))
                continue;
            // Only a set that has announced a value is refreshed; one without a pending entry
            // stays missing and makes the row a gap.
            const auto pending = pendingValues.find(item->objectName());
            if (pending != pendingValues.end())
                pending.value() = CItem::rawValue(item->value(), item->type(), item->decimalFactor());
        }
    }
    if (block == blocks.size() - 1)
        endCycle();
}

int CChartModel::answeredBlock(const QList<CItem *> &blocks, quint32 address) const
{
    // As the reply is handed out: the last block at that address takes it.
    int found = -1;
    // The loop runs to the end on purpose: with blocks at 100, 200 and 100, the address 100 gives
    // position 2.
    for (int i = 0; i < blocks.size(); ++i) {
        for (const QString &feature :
             {CFunctionalFeature::Feature_Attribute_Addr_RD, CFunctionalFeature::Feature_Attribute_Addr_RW}) {
            if (blocks.at(i)->hasFeature(feature) && blocks.at(i)->feature(feature).toUInt() == address)
                found = i;
        }
    }
    return found;
}

// A cycle's row holds a value for every column, or it is a gap.
void CChartModel::endCycle()
{
    // With -1 here, whichever block answers next opens a new cycle without ending one first.
    cycleBlock = -1;
    if (pendingValues.isEmpty())
        return;
    // A wait begun by values from outside a reply must not run out later and discard values of the
    // next cycle.
    appendTimer->stop();
    // The time is added only in appendData, so with the columns time, A and B two pending values
    // are a full set.
    if (pendingValues.size() == seriesData.size() - 1)
        appendData();
    else
        pendingValues.clear();
}

void CChartModel::insertNewValue(QVariant value)
{
    // The sender tells which column the value belongs to, so a plain call that comes from no
    // item's signal is ignored.
    const auto *item = qobject_cast<const CItem *>(sender());
    if (!online || !item)
        return;
    // A second value of the same item replaces the first, so the size of the hash counts items and
    // not announcements.
    pendingValues.insert(item->objectName(), CItem::rawValue(value, item->type(), item->decimalFactor()));
    // Within a reply a bit set passes through half-updated values; the set is judged when the
    // read cycle ends. Only values given outside a reply wait on the timer.
    if (distributing)
        valuesInReply = true;
    else
        appendWhenComplete();
}

void CChartModel::appendWhenComplete()
{
    // With the columns time, A and B, the value of A starts the wait and the value of B writes the
    // row at once. If B stays away for 350 ms, appendData runs with A alone and drops it.
    if (pendingValues.size() == seriesData.size() - 1) {
        appendTimer->stop();
        appendData();
    } else {
        appendTimer->start(AppendDelayMs);
    }
}

void CChartModel::appendData()
{
    if (!online) {
        pendingValues.clear();
        return;
    }
    const QString time = timeName();
    const QDateTime now = clock();
    pendingValues.insert(time, now);
    // The timer can lead here with an incomplete set, so the count is checked again, now with the
    // time included. Writing a partial set would leave columns of different lengths and shift
    // later samples against their times.
    if (pendingValues.size() != seriesData.size()) {
        pendingValues.clear();
        return;
    }

    // The row number must be taken and announced before any column grows, as Qt's model protocol
    // requires.
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    for (auto it = pendingValues.cbegin(); it != pendingValues.cend(); ++it) {
        // The hash yields its entries in no fixed order, so each value finds its column by name.
        const int column = indexOf(it.key());
        if (column != -1)
            seriesData[column].second.push_back(it.value());
    }
    endInsertRows();

    const int timeColumn = indexOf(time);
    // The comparison is strict: a row 86400 s old stays, one 86401 s old goes. It is a loop
    // because several rows can have aged out since the last one was written, for instance after a
    // pause.
    while (timeColumn >= 0 && !seriesData.at(timeColumn).second.empty()
           && asDateTime(seriesData.at(timeColumn).second.front()).addSecs(KeptSeconds) < now) {
        beginRemoveRows(QModelIndex(), 0, 0);
        for (Series &column : seriesData) {
            // A column can be shorter than the time column, and pop_front on an empty deque is
            // undefined.
            if (!column.second.empty())
                column.second.pop_front();
        }
        endRemoveRows();
    }

    QHash<QString, QString> formatted;
    for (auto it = pendingValues.cbegin(); it != pendingValues.cend(); ++it) {
        if (it.key() == time) {
            // Values are formatted by their item; the time has none and is formatted above.
            formatted.insert(time, now.toString(CItem::dateTimeFormat(true)));
        } else if (const CItem *item = findChild<CItem *>(it.key(), Qt::FindChildrenRecursively)) {
            formatted.insert(it.key(), item->valueFormatedToString(it.value(), false));
        }
    }
    // The set is copied and emptied before the signals, so a slot that causes new values to arrive
    // starts from an empty set and cannot change what is being sent.
    const QVariantHash values = pendingValues;
    pendingValues.clear();
    emit newDataAdded(formatted);
    emit newDataAdded(values);
}

void CChartModel::setOnline(bool state)
{
    // Repeating the present state keeps the rows and the running cycle untouched.
    if (state == online)
        return;
    online = state;
    // A cycle under way at the switch belongs to neither side of it.
    appendTimer->stop();
    pendingValues.clear();
    cycleBlock = -1;
    // Only going online empties the series; going offline leaves the rows in place for viewing.
    if (state)
        resetData(KeptSeconds);
}

void CChartModel::resetData(int vectorSize)
{
    // The deque needs no room reserved up front; the size stays part of the interface.
    Q_UNUSED(vectorSize)
    beginResetModel();
    // The columns and their names stay. Swapping with a temporary releases the storage, which
    // clear() need not do.
    for (Series &column : seriesData)
        Samples().swap(column.second);
    endResetModel();
    emit dataReseted();
}

// ---- queries ----

const CChartModel::Samples *CChartModel::series(const QString &name) const
{
    // The pointer leads into seriesData, so it must not be kept while columns are added; an
    // unknown name gives nullptr.
    const int column = indexOf(name);
    return column < 0 ? nullptr : &seriesData.at(column).second;
}

int CChartModel::indexOf(const QString &name) const
{
    for (int i = 0; i < seriesData.size(); ++i) {
        if (seriesData.at(i).first == name)
            return i;
    }
    return -1;
}

QStringList CChartModel::objectNames() const
{
    QStringList names;
    for (const Series &column : seriesData)
        names.append(column.first);
    return names;
}

bool CChartModel::isValid() const
{
    // One stored time is enough to count as valid, whatever the other columns hold.
    const Samples *times = series(timeName());
    return times && !times->empty();
}

QVariant CChartModel::valueAtIndex(const QString &name, int index) const
{
    const Samples *samples = series(name);
    // An unknown name and an index out of range both give an invalid QVariant.
    if (!samples || index < 0 || size_t(index) >= samples->size())
        return QVariant();
    return (*samples)[size_t(index)];
}

QDateTime CChartModel::axisXMin() const
{
    // The front is the earliest time only because rows are stored in time order; nothing is
    // searched here.
    const Samples *times = series(timeName());
    return (times && !times->empty()) ? asDateTime(times->front()) : QDateTime();
}

QDateTime CChartModel::axisXMax() const
{
    const Samples *times = series(timeName());
    return (times && !times->empty()) ? asDateTime(times->back()) : QDateTime();
}

double CChartModel::axisYMin(const QString &name) const
{
    // The values are in no order, so each call goes through the whole column. An unknown or empty
    // column gives 0.0, which a caller cannot tell from a real zero.
    const Samples *samples = series(name);
    if (!samples || samples->empty())
        return 0.0;
    return numeric(*std::min_element(samples->cbegin(), samples->cend(), valueLessThen));
}

double CChartModel::axisYMax(const QString &name) const
{
    const Samples *samples = series(name);
    if (!samples || samples->empty())
        return 0.0;
    return numeric(*std::max_element(samples->cbegin(), samples->cend(), valueLessThen));
}

int CChartModel::axisY(const QString &name) const
{
    for (const CItem *item : items) {
        if (item->objectName() == name)
            return item->yAxis();
    }
    // Also the answer for a name that no entry of items carries.
    return 0;
}

// Gives the first position whose sample is not less than the value, found by a binary search that
// needs the column in ascending order. For samples 10, 20 and 30, the value 20 gives 1, 25 gives 2
// and 35 gives 3, which is one past the end, so callers must check the result before using it as
// an index. -1 means an unknown or empty column.
int CChartModel::indexOfValue(const QString &name, const QVariant &value) const
{
    const Samples *samples = series(name);
    if (!samples || samples->empty())
        return -1;
    Samples::const_iterator found;
    // numeric() makes 0.0 of a QDateTime, so times are compared by a key of their own.
    if (name == timeName()) {
        const qint64 key = timeKey(value);
        found = std::lower_bound(samples->cbegin(), samples->cend(), key,
                                 [](const QVariant &sample, qint64 k) { return timeKey(sample) < k; });
    } else {
        const double key = numeric(value);
        found = std::lower_bound(samples->cbegin(), samples->cend(), key,
                                 [](const QVariant &sample, double k) { return numeric(sample) < k; });
    }
    return int(found - samples->cbegin());
}

// Gives the sample closest to the value, choosing between the neighbours on either side of the
// position from indexOfValue. For samples 10, 20 and 30, the value 24 lies between 20 and 30 and
// gives 20.
QVariant CChartModel::nextTo(const QString &name, const QVariant &value) const
{
    const int at = indexOfValue(name, value);
    if (at < 0)
        return QVariant();
    // A position of 0 or more means that the column exists and has a sample, so the pointer can be
    // followed.
    const Samples &samples = *series(name);
    const int size = int(samples.size());
    int lo = at - 1;
    int hi = at;
    // Nothing lies before the first sample, so the first two are compared instead.
    if (at == 0) {
        lo = 0;
        hi = 1;
    }
    // Past the last sample, or with a single one, both candidates become the same sample: 35 gives
    // 30.
    if (hi >= size)
        hi = lo;
    const QVariant &low = samples[size_t(lo)];
    const QVariant &high = samples[size_t(hi)];
    if (name == timeName()) {
        // In double: differences of far-apart times would overflow 64-bit integers.
        const double target = double(asDateTime(value).toMSecsSinceEpoch());
        const QDateTime lowTime = asDateTime(low);
        const QDateTime highTime = asDateTime(high);
        const bool takeHigh = std::fabs(double(highTime.toMSecsSinceEpoch()) - target)
                              < std::fabs(double(lowTime.toMSecsSinceEpoch()) - target);
        return QVariant(takeHigh ? highTime : lowTime);
    }
    const double target = numeric(value);
    // On a tie the lower sample wins: 25 gives 20 and not 30.
    const bool takeHigh = std::fabs(numeric(high) - target) < std::fabs(numeric(low) - target);
    return QVariant(takeHigh ? numeric(high) : numeric(low));
}

QList<QPair<QString, QString>> CChartModel::dataNames() const
{
    const QString time = timeName();
    QList<QPair<QString, QString>> names;
    for (const Series &column : seriesData) {
        // The time column has no item to ask for a caption, so its name is translated here. A
        // column whose item cannot be found is left out of the list.
        if (column.first == time) {
            names.append({time, QCoreApplication::translate("CItem", CItemTexts::AxisXDataName)});
        } else if (const CItem *item = findChild<CItem *>(column.first, Qt::FindChildrenRecursively)) {
            names.append({column.first, item->extendedCaption()});
        }
    }
    return names;
}

QHash<QString, QString> CChartModel::dataEntry(int row) const
{
    const QString time = timeName();
    QHash<QString, QString> entry;
    if (row < 0)
        return entry;
    for (const Series &column : seriesData) {
        // A column too short for this row is left out of the entry, not filled with a blank.
        if (size_t(row) >= column.second.size())
            continue;
        const QVariant &sample = column.second[size_t(row)];
        if (column.first == time) {
            entry.insert(time, asDateTime(sample).toString(CItem::dateTimeFormat(true)));
        } else if (const CItem *item = findChild<CItem *>(column.first, Qt::FindChildrenRecursively)) {
            entry.insert(column.first, item->valueFormatedToString(sample, false));
        }
    }
    return entry;
}

// ---- markers ----

void CChartModel::setMarkerData(QPointF point, int number, bool removed)
{
    // The empty hash tells the receivers that this marker has gone.
    if (removed) {
        emit newMarkerData(number, QVariantHash());
        return;
    }
    // A position outside every representable time marks no sample.
    const double x = point.x();
    // The limit lies just below 2^63, about 9.22e18, so the conversion to qint64 below stays
    // defined. NaN and infinity are refused as well.
    if (!std::isfinite(x) || std::fabs(x) >= 9.2e18)
        return;
    const QString time = timeName();
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(qint64(x));
    // The marker snaps to the nearest stored time: with samples at 1000 and 2000 ms, a position of
    // 1400.7 is cut to 1400 and gives 1000.
    const QDateTime sample = nextTo(time, QVariant(at)).toDateTime();
    if (!sample.isValid())
        return;
    // The time now equals a stored one, so the search gives its row; among equal times it is the
    // first.
    const int row = indexOfValue(time, QVariant(sample));
    if (row == -1)
        return;
    QVariantHash values;
    for (const Series &column : seriesData) {
        if (size_t(row) < column.second.size())
            values.insert(column.first, column.second[size_t(row)]);
    }
    emit newMarkerData(number, values);
}

// ---- recorded data ----

int CChartModel::matchingColumn(const QString &key, const QString &language) const
{
    // Splitting with empty parts kept gives at least one part even for an empty key, so first()
    // below is valid.
    const QStringList parts = key.split(PartSeparator, Qt::KeepEmptyParts);
    const QSet<QString> keyParts = asSet(parts);
    const QSet<QString> afterClass = asSet(parts.mid(1));
    const QList<CItem *> named = findChildren<CItem *>(parts.first(), Qt::FindChildrenRecursively);
    // A key may begin with the name of a class item, which the captions may lack. If "Pump" names
    // such an item, "Pump - Motor - Speed" also matches an item with the parts "Motor" and
    // "Speed".
    const bool startsWithClass = std::any_of(named.cbegin(), named.cend(), [](const CItem *item) {
        return item->type() == CItem::TYPE_CLASS;
    });
    for (int column = 0; column < seriesData.size(); ++column) {
        const CItem *item = findChild<CItem *>(seriesData.at(column).first, Qt::FindChildrenRecursively);
        if (!item)
            continue;
        const QSet<QString> itemParts = captionParts(item, language);
        // The first matching column wins, so items with the same caption parts cannot be told
        // apart.
        if (itemParts == keyParts || (startsWithClass && itemParts == afterClass))
            return column;
    }
    return -1;
}

void CChartModel::insertRecord(const QHash<QString, QVector<QVariant>> &record, const QString &language)
{
    if (record.isEmpty())
        return;
    // Values still pending cannot mix with the record: insertNewValue and appendData refuse their
    // work while offline, and setOnline(true) clears what is left.
    online = false;
    const QString time = timeName();
    // The time series alone sets the number of rows, so a record without one gives none.
    const int rows = record.value(time).size();
    resetData(rows);

    // Without a time column the model has no rows, whatever the record holds.
    const bool announce = rows > 0 && indexOf(time) >= 0;
    if (announce)
        beginInsertRows(QModelIndex(), rowCount(), rowCount() + rows - 1);
    for (auto it = record.cbegin(); it != record.cend(); ++it) {
        const int column = it.key() == time ? indexOf(time) : matchingColumn(it.key(), language);
        // Series that match no column are skipped. The samples are taken as they come, so the
        // times must already ascend for the searches to work.
        if (column >= 0)
            seriesData[column].second.assign(it.value().cbegin(), it.value().cend());
    }
    if (announce)
        endInsertRows();
    // The empty hash says that data has come without there being one new live row to show.
    emit newDataAdded(QHash<QString, QString>());

    const QDateTime from = axisXMin();
    QDateTime to = axisXMax();
    // The axis spans at least a minute: a record from 10:00:00 to 10:00:20 is shown up to
    // 10:01:00.
    if (to < from.addSecs(60))
        to = from.addSecs(60);
    emit offlineAxisXRangeChanged(from, to);
}
