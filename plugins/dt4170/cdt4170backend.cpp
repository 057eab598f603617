/*
 * Keeps a pressure device's parameter items consistent with one another and turns its cyclic
 * display read into text and an LED state. Item signals wired in connectItems lead to slots that
 * reset units, ranges, visibility and support points, mostly from the curve entry and the
 * measuring range. The limits share currentFactor, the factor of the unit their ranges were last
 * put in, so a change of unit has to pass through convertLimits, which needs the old factor before
 * it is replaced. On the display side a valid reply fills displayBuffer and starts two timers: one
 * alternates the two pages, the other stops it when replies stay away.
 */
#include "cdt4170backend.h"

#include "ccyclewatch.h"
#include "citem.h"
#include "dt4170names.h"

#include <QTimer>
#include <QtEndian>

#include <algorithm>

namespace {

const QString Typ = QStringLiteral("Typ");
const QString Einheit = QStringLiteral("Einheit");
const QString Kennlinie = QStringLiteral("Kennlinie");
const QString MessbereichMin = QStringLiteral("MessbereichMin");
const QString MessbereichMax = QStringLiteral("MessbereichMax");
const QString MessbereichAnfang = QStringLiteral("MessbereichAnfang");
const QString MessbereichEnde = QStringLiteral("MessbereichEnde");
const QString AnzeigewertAnfang = QStringLiteral("AnzeigewertAnfang");
const QString AnzeigewertEnde = QStringLiteral("AnzeigewertEnde");
const QString Offset = QStringLiteral("Offset");
const QString GrenzwertMaxAlarm = QStringLiteral("GrenzwertMaxAlarm");
const QString GrenzwertMinAlarm = QStringLiteral("GrenzwertMinAlarm");
const QString GrenzwertMaxHysterese = QStringLiteral("GrenzwertMaxHysterese");
const QString GrenzwertMinHysterese = QStringLiteral("GrenzwertMinHysterese");
const QString Sollwert = QStringLiteral("Sollwert");
const QString AnzahlStuetzstellen = QStringLiteral("AnzahlStuetzstellen");
// Prefixes only: the point's number, 1 to SupportPoints, is appended to get the item's name.
const QString StuetzpunktEingang = QStringLiteral("StuetzpunktEingang_");
const QString StuetzpunktAusgang = QStringLiteral("StuetzpunktAusganginProzent_");
const QString StuetzpunktEingang1 = QStringLiteral("StuetzpunktEingang_1");
const QString Schleichmengenfunktion = QStringLiteral("Schleichmengenfunktion");
const QString SchleichmengeSchwelle = QStringLiteral("SchleichmengeSchwelle");
const QString Tasten = QStringLiteral("Tasten");

// The items that carry the pressure unit and are rescaled with it. Sollwert gets its range from
// convertLimits alone; setGrenzwertLimits leaves it out.
const QStringList LimitItems{GrenzwertMaxAlarm, GrenzwertMinAlarm, GrenzwertMaxHysterese,
                             GrenzwertMinHysterese, Sollwert};

// Texts of the description's lists; compared with the untranslated entry, so they hold
// whatever language the device texts are shown in.
const QString CurveLinear = QStringLiteral("linear");
const QString CurveRoot = QStringLiteral("radiziert");
const QString CurveTable = QStringLiteral("Tabelle");
const QString CreepNone = QStringLiteral("keine");

const int SupportPoints = 30;
// Serves both as the address to read and as the mark by which replies and failures of the display
// read are told from those of other reads.
const quint16 DisplayAddress = 0x7000;
const int DisplayBytes = 12;
const int DisplayTickMs = 500;
// Ten display ticks without a valid reply stop the page change.
const int DisplayWatchdogMs = 5000;

// Characters of the 7Segment font by segment pattern (bit 6 segment a ... bit 0 segment g).
const QStringList &segmentTable()
{
    // Built once, on the first call, with an entry for each 7-bit pattern, so a masked byte is
    // always a valid index. Patterns not listed below stay blank. Example: 0x30 lights bits 5 and
    // 4, segments b and c, which is "1"; 0x7E lights all but g, which is "0".
    static const QStringList table = [] {
        QStringList t;
        for (int i = 0; i < 128; ++i)
            t.append(QStringLiteral(" "));
        const QList<QPair<int, QString>> lit{
            {0x01, "-"}, {0x04, "i"}, {0x05, "r"}, {0x06, "I"}, {0x08, "_"}, {0x0D, "c"},
            {0x0E, "L"}, {0x0F, "t"}, {0x15, "n"}, {0x17, "h"}, {0x1C, "u"}, {0x1D, "o"},
            {0x1F, "b"}, {0x30, "1"}, {0x33, "4"}, {0x37, "H"}, {0x38, "J"}, {0x3B, "y"},
            {0x3D, "d"}, {0x3E, "U"}, {0x40, QString(QChar(0x00E1))}, {0x47, "F"}, {0x4E, "C"},
            {0x4F, "E"}, {0x5B, "5"}, {0x5E, "G"}, {0x5F, "6"}, {0x67, "P"}, {0x6D, "2"},
            {0x72, "7"}, {0x76, "N"}, {0x77, "A"}, {0x79, "3"}, {0x7B, "9"}, {0x7E, "0"},
            {0x7F, "8"}};
        for (const auto &entry : lit)
            t[entry.first] = entry.second;
        return t;
    }();
    return table;
}

// Maps the two sums setDisplay forms from the status bytes, each 0 to 3, to the LED state.
// Combinations not named here, such as x = 3, give 0.
int ledState(int x, int y)
{
    if (x == 0 && y == 3)
        return 1;
    if (x == 1 && y == 1)
        return 2;
    if (x == 1 && y == 3)
        return 3;
    if (x == 2 && y == 2)
        return 5;
    if (x == 2 && y == 3)
        return 4;
    return 0;
}

// A missing item and a value that is not a number both count as 0, so callers can compute ranges
// without checking first.
double toNumber(const CItem *item)
{
    return item ? item->value().toDouble() : 0.0;
}

} // namespace

CDT4170Backend::CDT4170Backend(QObject *dataBackend)
    : CPluginBackend(dataBackend, DT4170::PluginName)
{
    // Precise timers: the pages alternate at the device's own 500 ms rhythm.
    displayTimer = new QTimer(this);
    displayTimer->setTimerType(Qt::PreciseTimer);
    displayTimer->setInterval(DisplayTickMs);
    watchdogTimer = new QTimer(this);
    watchdogTimer->setTimerType(Qt::PreciseTimer);
    watchdogTimer->setInterval(DisplayWatchdogMs);
    // The display timer is only connected here; the first valid display reply starts it.
    connect(displayTimer, SIGNAL(timeout()), this, SLOT(setDisplay()));
    connect(watchdogTimer, SIGNAL(timeout()), displayTimer, SLOT(stop()));
    // A display read given up while the display has been silent ends the cyclic read; one lost
    // or garbled answer before is a missed update.
    displayWatch = new CCycleWatch(this);

    // The items may already hold values, and no signal has reported them to this object, so each
    // rule is applied once by hand. The factor comes before setGrenzwertLimits, which multiplies
    // by it.
    setDeviceType();
    setCurrentFactor();
    recalcStuetzpunkte();
    setUnits();
    setVisibility();
    setSchleichVisibility();
    setGrenzwertLimits();
    setSchleichLimits();
}

void CDT4170Backend::connectItems()
{
    // The leading 2 and 1 are the codes that Qt's SIGNAL() and SLOT() macros put before a
    // signature; written as plain strings, the names need them.
    const QString valueChanged = QStringLiteral("2valueChanged(QVariant)");
    const QString visibleChanged = QStringLiteral("2visibleChanged(bool)");
    QList<QStringList> items;
    appendItemRows(items, Einheit, {{valueChanged, "1unitChanged(QVariant)"}});
    appendItemRows(items, Typ, {{valueChanged, "1setDeviceType()"}});
    appendItemRows(items, Kennlinie,
                   {{valueChanged, "1setUnits()"},
                    {valueChanged, "1setVisibility(QVariant)"},
                    {valueChanged, "1setStuetzpunktVisibility(QVariant)"},
                    {valueChanged, "1setGrenzwertLimits()"},
                    {valueChanged, "1setSchleichLimits()"}});
    appendItemRows(items, MessbereichMin, {{valueChanged, "1messbereichChanged()"}});
    appendItemRows(items, MessbereichMax, {{valueChanged, "1messbereichChanged()"}});
    // The visibility signal matters as much as the value: recalcStuetzpunkte does nothing while
    // the count is hidden, so the points must be worked out when it appears.
    appendItemRows(items, AnzahlStuetzstellen,
                   {{valueChanged, "1recalcStuetzpunkte()"}, {visibleChanged, "1recalcStuetzpunkte()"}});
    appendItemRows(items, AnzeigewertAnfang, {{valueChanged, "1setGrenzwertLimits()"}, {valueChanged, "1setSchleichLimits()"}});
    appendItemRows(items, AnzeigewertEnde, {{valueChanged, "1setGrenzwertLimits()"}, {valueChanged, "1setSchleichLimits()"}});
    appendItemRows(items, MessbereichAnfang, {{valueChanged, "1recalcStuetzpunkte()"}});
    appendItemRows(items, MessbereichEnde, {{valueChanged, "1recalcStuetzpunkte()"}});
    // The curve has no row of its own for the creep threshold: setVisibility shows or hides this
    // item, and its visibleChanged then brings the threshold along.
    appendItemRows(items, Schleichmengenfunktion,
                   {{valueChanged, "1setSchleichVisibility()"}, {visibleChanged, "1setSchleichVisibility()"}});
    connectByPattern(items);

    const QString self = objectName();
    connectByName({{"Parameter", "2dataFinished(QByteArray)", self, "1recalcValues()"},
                   {self, "2buildRequest(CRequest)", "ModbusMaster", "1buildRequest(CRequest)"},
                   {"ModbusMaster", "2dataResponse(QByteArray)", self, "1decodeData(QByteArray)"},
                   {"ModbusMaster", "2requestFailed(CRequest,QString)", self, "1requestFailed(CRequest)"},
                   {"ModbusMaster", "2requestRefused(CRequest,QString)", self, "1requestRefused(CRequest)"}});
}

QString CDT4170Backend::entryOf(const QString &pattern) const
{
    return listEntry(item(pattern));
}

double CDT4170Backend::number(const QString &pattern) const
{
    return toNumber(item(pattern));
}

// The displayType sent from the constructor went out before anything outside could connect to it,
// so the type is sent once more.
void CDT4170Backend::frontWired()
{
    setDeviceType();
}

// ---- parameter consistency ----

void CDT4170Backend::setDeviceType()
{
    CItem *type = item(Typ);
    if (!type)
        return;
    const int t = type->value().toInt();
    emit displayType(t);
    // The cast turns a negative type into a large number: 0 to 2 hide the keys, while 3 and above,
    // and also -1, show them.
    if (CItem *keys = item(Tasten))
        keys->setVisible(uint(t) > 2);
}

// Each factor tells how much of the unit makes 1 mbar, so 1 mbar is 100 Pa or 0.1 kPa. A unit
// without a row leaves the previous factor in force, which convertLimits then takes for no change.
void CDT4170Backend::setCurrentFactor()
{
    static const QList<QPair<QString, double>> factors{
        {QStringLiteral("mbar"), 1.0}, {QStringLiteral("Pa"), 100.0}, {QStringLiteral("kPa"), 0.1},
        {QStringLiteral("inH2O"), 0.401463133}, {QStringLiteral("psi"), 0.01450377}};
    const QString unit = entryOf(Einheit);
    for (const auto &f : factors) {
        if (f.first == unit) {
            currentFactor = f.second;
            return;
        }
    }
}

void CDT4170Backend::convertLimits(bool withValues)
{
    // Must be kept before setCurrentFactor overwrites it: the limits are still in the old unit.
    // Example from Pa to kPa: a maximum of 5000 is divided by 100 to 50 mbar, then multiplied by
    // 0.1 to 5 kPa.
    const double old = currentFactor;
    setCurrentFactor();
    // The same unit again: dividing and multiplying by an uneven factor would only add noise.
    if (currentFactor == old)
        return;
    for (const QString &name : LimitItems) {
        CItem *limit = item(name);
        if (!limit)
            continue;
        // Back to the base unit with the old factor, then into the new unit.
        limit->setRange(limit->min() / old, limit->max() / old);
        // In both steps the range moves first, so the value is set against a range in its own unit
        // and not one of the unit before.
        if (withValues)
            limit->setValue(toNumber(limit) / old);
        limit->setRange(limit->min() * currentFactor, limit->max() * currentFactor);
        if (withValues)
            limit->setValue(toNumber(limit) * currentFactor);
    }
}

void CDT4170Backend::recalcValues()
{
    // A complete read: the ranges follow the unit it brought, its limits are in that unit.
    convertLimits(false);
}

void CDT4170Backend::unitChanged(QVariant value)
{
    // The unit text changes for every origin; what differs below is whether ranges and values are
    // converted now, and which of them.
    setUnits(value);
    switch (senderOrigin()) {
    case CItem::ORIGIN_EDIT:
        convertLimits(true);
        break;
    case CItem::ORIGIN_FILE: {
        // The file's limits are judged right after: the ranges follow the unit, and the limits
        // held now are converted too, so that one the file leaves out or brings outside its
        // range keeps its pressure. Under a root or table curve the limits are display values,
        // which owe nothing to the unit.
        const bool pressures = !item(Kennlinie) || entryOf(Kennlinie) == CurveLinear;
        convertLimits(pressures);
        // convertLimits has just scaled the alarm ranges by the unit, which is wrong for display
        // values; this sets them back to the display range.
        if (!pressures)
            setGrenzwertLimits();
        break;
    }
    case CItem::ORIGIN_READ:
        // The ranges follow once the whole read is in (recalcValues).
        break;
    }
}

// Changes only the text shown beside the limits; numbers and ranges are the work of convertLimits.
// Under a curve other than linear the text is emptied, as the limits are then no pressures.
void CDT4170Backend::setUnits(QVariant value)
{
    if (!item(Kennlinie))
        return;
    // The unit shown is the displayed text of the unit list.
    const QString unit = entryOf(Kennlinie) == CurveLinear ? value.toString() : QString();
    for (const QString &name : LimitItems) {
        if (CItem *limit = item(name))
            limit->setUnit(unit);
    }
}

void CDT4170Backend::setUnits()
{
    const CItem *unit = item(Einheit);
    setUnits(unit ? QVariant(unit->toValueString()) : QVariant(QString()));
}

void CDT4170Backend::reorganizeUnits()
{
    setUnits();
}

void CDT4170Backend::setVisibility(QVariant)
{
    // The signal carries the displayed text; the curve is told by the description's own.
    const QString curve = entryOf(Kennlinie);
    // The unit and the display range exclude each other: a linear curve shows the pressure itself,
    // the others a value scaled between AnzeigewertAnfang and AnzeigewertEnde.
    if (CItem *unit = item(Einheit))
        unit->setVisible(curve == CurveLinear);
    for (const QString &name : {AnzeigewertAnfang, AnzeigewertEnde}) {
        if (CItem *display = item(name))
            display->setVisible(curve != CurveLinear);
    }
    if (CItem *creep = item(Schleichmengenfunktion))
        creep->setVisible(curve == CurveRoot);
}

// Applies the curve's visibility rules without a signal. The text passed on is not read by either
// slot, as both look up the list entry themselves.
void CDT4170Backend::setVisibility()
{
    const CItem *curve = item(Kennlinie);
    if (!curve)
        return;
    const QVariant text(curve->toValueString());
    setVisibility(text);
    setStuetzpunktVisibility(text);
}

void CDT4170Backend::setStuetzpunktVisibility(QVariant)
{
    const bool shown = entryOf(Kennlinie) == CurveTable;
    for (int n = 1; n <= SupportPoints; ++n) {
        if (CItem *input = item(StuetzpunktEingang + QString::number(n)))
            input->setVisible(shown);
        if (CItem *output = item(StuetzpunktAusgang + QString::number(n)))
            output->setVisible(shown);
    }
    if (CItem *count = item(AnzahlStuetzstellen))
        count->setVisible(shown);
    // Showing every point undoes the table's limits when the count stayed visible.
    recalcStuetzpunkte();
}

// A hidden count means that the table is not in use, so the points keep their values.
void CDT4170Backend::recalcStuetzpunkte()
{
    const CItem *count = item(AnzahlStuetzstellen);
    if (count && count->isVisible())
        setStuetpunkteMode(count->value());
}

// Fixes the ends of the table and frees what lies between. With a count of 5, point 1 is read-only
// at the range start and 0 %, points 2 to 4 can be edited, point 5 is read-only at the range end
// and 100 %, and 6 to 30 are set to 0 and hidden. With a count of 1 the only point is the end
// point; with 0 all are hidden.
void CDT4170Backend::setStuetpunkteMode(QVariant value)
{
    const int count = value.toInt();
    const CItem *start = item(MessbereichAnfang);
    const CItem *end = item(MessbereichEnde);
    for (int n = 1; n <= SupportPoints; ++n) {
        if (CItem *input = item(StuetzpunktEingang + QString::number(n))) {
            // The range items hold plain values, the points values multiplied by their decimal
            // factor: a start of 2.5 is stored as 250 when the factor is 100.
            const double f = input->decimalFactor();
            if (n < count) {
                input->setReadOnly(n == 1);
                input->setVisible(true);
                if (n == 1 && start)
                    input->setValue(toNumber(start) * f);
            } else if (end) {
                input->setValue(n == count ? toNumber(end) * f : 0.0);
                input->setVisible(n == count);
                input->setReadOnly(true);
            }
        }
        if (CItem *output = item(StuetzpunktAusgang + QString::number(n))) {
            const double g = output->decimalFactor();
            if (n < count) {
                output->setReadOnly(n == 1);
                output->setVisible(true);
                if (n == 1)
                    output->setValue(0);
            } else {
                // The full 100 %, scaled by the item's own decimal factor; the 0 % of the first
                // point needs no scaling.
                output->setValue(n == count ? g * 100.0 : 0.0);
                output->setVisible(n == count);
                output->setReadOnly(true);
            }
        }
    }
}

// Passes the device's measuring range on to everything that must lie within it. The alarm limits
// take it in the current unit, and only under a linear curve; the offset, the range ends and the
// support points take it unconverted.
void CDT4170Backend::messbereichChanged()
{
    const double lo = number(MessbereichMin);
    const double hi = number(MessbereichMax);
    setGrenzwertLimits();
    for (const QString &name : {Offset, MessbereichAnfang, MessbereichEnde}) {
        if (CItem *range = item(name))
            range->setRange(lo, hi);
    }
    const QObject *first = findItem(StuetzpunktEingang1);
    if (!first)
        return;
    const auto *firstItem = dynamic_cast<const CItem *>(first);
    // All inputs are scaled by the first point's factor, or by 100 if that object cannot be seen
    // as a CItem. A range of 0 to 10 then becomes 0 to 1000.
    const double f = firstItem ? firstItem->decimalFactor() : 100.0;
    for (int n = 1; n <= SupportPoints; ++n) {
        if (CItem *input = item(StuetzpunktEingang + QString::number(n)))
            input->setRange(lo * f, hi * f);
    }
}

// Under a linear curve the alarm limits are pressures, so the measuring range is multiplied into
// the current unit: -10 to 10 mbar becomes -1000 to 1000 in Pa. Otherwise they are bounded by the
// display values.
void CDT4170Backend::setGrenzwertLimits()
{
    double a = 0.0;
    double b = 0.0;
    if (item(Kennlinie) && entryOf(Kennlinie) == CurveLinear) {
        a = number(MessbereichMin) * currentFactor;
        b = number(MessbereichMax) * currentFactor;
    } else {
        a = number(AnzeigewertAnfang);
        b = number(AnzeigewertEnde);
    }
    for (const QString &name : {GrenzwertMaxAlarm, GrenzwertMaxHysterese, GrenzwertMinAlarm, GrenzwertMinHysterese}) {
        if (CItem *limit = item(name))
            limit->setRange(std::min(a, b), std::max(a, b));
    }
}

void CDT4170Backend::setSchleichLimits()
{
    const double a = number(AnzeigewertAnfang);
    const double b = number(AnzeigewertEnde);
    if (CItem *threshold = item(SchleichmengeSchwelle))
        threshold->setRange(std::min(a, b), std::max(a, b));
}

void CDT4170Backend::setSchleichVisibility()
{
    CItem *threshold = item(SchleichmengeSchwelle);
    if (!item(Kennlinie) || !threshold || !item(Schleichmengenfunktion))
        return;
    // The threshold needs both a root curve and a creep function other than none. The curve is
    // checked as well because the function keeps its entry while hidden.
    threshold->setVisible(entryOf(Kennlinie) == CurveRoot && entryOf(Schleichmengenfunktion) != CreepNone);
}

// ---- live display ----

void CDT4170Backend::cyclicTimeout()
{
    readRegisters(DisplayAddress, DisplayBytes);
}

void CDT4170Backend::decodeData(QByteArray data)
{
    quint16 address = 0;
    // Replies to all of the master's reads arrive here; only those for the display block may touch
    // the buffer and the timers.
    if (!replyAddress(data, &address) || address != DisplayAddress)
        return;
    QByteArray buffer(DisplayBytes, '\0');
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    for (int k = 0; k < DisplayBytes / 2; ++k) {
        // The register data starts at byte 2, so a full reply has 14 bytes.
        const int at = 2 + 2 * k;
        // A short reply reads as 0 where registers are missing; a lone last byte too.
        const quint16 word = at + 1 < data.size() ? qFromBigEndian<quint16>(bytes + at) : 0;
        // The low byte of each register goes first: a register 0x1234 is stored as 0x34, 0x12. The
        // character and status positions in setDisplay count in this order.
        buffer[2 * k] = char(word & 0xFF);
        buffer[2 * k + 1] = char(word >> 8);
    }
    displayBuffer = buffer;
    // A running timer is left alone: restarting it with each reply would put off the page change,
    // and replies closer together than 500 ms would prevent it altogether.
    if (!displayTimer->isActive())
        displayTimer->start();
    // Here the restart is the point: the five seconds count from the latest reply.
    watchdogTimer->start();
    displayWatch->cycleCompleted();
}

void CDT4170Backend::requestFailed(CRequest request)
{
    // The master tells the failure once; a cycle that went on would add one each time. A
    // given-up read has waited through its sends; other reads may have been answered meanwhile.
    if (request.type == REQUEST_READ_GENERIC && request.readAddress == DisplayAddress
        && displayWatch->isSilent())
        emit displayFailed();
}

// Unlike a failed read, a refused one ends the display at once, without asking whether it has been
// silent.
void CDT4170Backend::requestRefused(CRequest request)
{
    if (request.type == REQUEST_READ_GENERIC && request.readAddress == DisplayAddress)
        emit displayFailed();
}

void CDT4170Backend::setDisplay()
{
    // Each tick shows the other half of the same buffer, so both pages appear even if no new reply
    // comes between two ticks.
    displayPhase = !displayPhase;
    if (displayBuffer.isEmpty())
        return;
    // Phase true: characters 6-9, status in 4 and 5; phase false: 0-3, status in 10 and 11.
    const int firstChar = displayPhase ? 6 : 0;
    const int statusA = displayPhase ? 4 : 10;
    const int statusB = statusA + 1;
    QString text;
    int x = 0;
    int y = 0;
    for (int j = 0; j < DisplayBytes; ++j) {
        const quint8 byte = quint8(displayBuffer.at(j));
        if (j >= firstChar && j < firstChar + 4) {
            // Bits 0 to 6 select the character and bit 7 its decimal point: 0xFE gives "0"
            // followed by ".". The text can thus be longer than four characters.
            text += segmentTable().value(byte & 0x7F, QStringLiteral(" "));
            if (byte & 0x80)
                text += QLatin1Char('.');
        } else if (j == statusA) {
            // The first status byte adds 1 and the second 2, so x and y each keep both sources
            // apart. Example: 0x10 and 0x01 give x = 0 and y = 3, LED state 1. For y, either of
            // the bits 4 and 5 is enough.
            x += (byte & 0x40) ? 1 : 0;
            y += (byte & 0x30) ? 1 : 0;
        } else if (j == statusB) {
            x += (byte & 0x02) ? 2 : 0;
            y += (byte & 0x01) ? 2 : 0;
        }
    }
    emit displayLed(ledState(x, y));
    emit displayText(text);
}
