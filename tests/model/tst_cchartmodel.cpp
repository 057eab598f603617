/*
 * Tests the chart model, which turns register replies into time series, from raw bytes to rows,
 * signals, axes and look-ups. Most tests build a model with chartModel from a copy of an object of
 * the shared description, or from a small hand-made block, then either feed replies to
 * newMultipleData or hand over a whole recording with insertRecord. A live row appears once the
 * last block of a read cycle has arrived, so the order of replies matters. Tests that depend on
 * time replace the model's clock with a variable they advance themselves.
 */
#include "cchartmodel.h"
#include "metamethods.h"
#include "modelcheck.h"
#include "realisticdescription.h"

#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The time column's object name and its displayed title are the same text, so this one constant
// serves for look-ups by name and as a key of recorded data.
const QString Time = QStringLiteral("Time of day");

// Builds a model the way the tests need it: list and bit set entries go in first, then setupModel
// creates the columns from the classes. The result of setupModel is true on failure, which is why
// it can be passed on to failed unchanged.
std::unique_ptr<CChartModel> chartModel(const CElementMap &map, bool *failed = nullptr)
{
    auto chart = std::make_unique<CChartModel>(QStringLiteral("PabOut_Prozessdaten_Data"), nullptr);
    chart->setupListEntries(map.listTypes);
    chart->setupBitfieldEntries(map.bitfieldTypes);
    const bool result = chart->setupModel(map.classes);
    if (failed)
        *failed = result;
    return chart;
}

// A process-data block at register 0 whose one element "Values" holds the given values.
CElementClass processBlock(const QList<QHash<QString, QString>> &values)
{
    CElementClass process;
    process.name = "Process";
    process.text = "Process";
    // The read address is the register a reply names in its first two bytes, so replies to this
    // block begin with 0000.
    process.features = {{"Address_RD", "0"}};
    CElement element;
    element.name = "Values";
    element.text = "Values";
    element.values = values;
    process.elements = {element};
    return process;
}

// A process-data object whose bit set comes last in its block.
CElementMap bitSetLast()
{
    const CElementClass process = processBlock(
        {{{"Parameter", "A"}, {"Datatype", "int16_t"}, {"DataId", "0"}, {"Text", "A"}},
         {{"Parameter", "Status"}, {"Datatype", "bit16_t"}, {"DataId", "1"}, {"Text", "Status"}}});
    CElement bits;
    // The bit set is tied to its value by name: this element is called "Status" like the parameter
    // above. Its entries use "Default" for a width in bits, here one bit each, so b0 is bit 0 and
    // b1 is bit 1.
    bits.name = "Status";
    bits.values = {{{"Parameter", "b0"}, {"Default", "1"}, {"Text", "Bit 0"}},
                   {{"Parameter", "b1"}, {"Default", "1"}, {"Text", "Bit 1"}}};
    CElementMap map;
    map.classes = {process};
    map.bitfieldTypes = {bits};
    return map;
}

// A block of an int16 value followed by one bit set whose groups have the given widths from
// bit 0 on, as the description lists them.
CElementMap bitSetBlock(const QString &type, const QList<int> &widths, quint32 defaultValue)
{
    // "Default" has two meanings here. On the value "Flags" it is the starting value of the whole
    // set; on a group further down it is that group's width in bits.
    const CElementClass process = processBlock(
        {{{"Parameter", "A"}, {"Datatype", "int16_t"}, {"DataId", "0"}, {"Text", "A"}},
         {{"Parameter", "Flags"}, {"Datatype", type}, {"DataId", "1"}, {"Text", "Flags"},
          {"Default", QString::number(defaultValue)}}});
    CElement groups;
    groups.name = "Flags";
    // Groups carry no position of their own; it follows from the widths before them. Widths {4, 4,
    // 8} put g0 at bits 0-3, g1 at bits 4-7 and g2 at bits 8-15.
    for (int i = 0; i < widths.size(); ++i) {
        groups.values.append({{"Parameter", QStringLiteral("g%1").arg(i)},
                              {"Default", QString::number(widths.at(i))},
                              {"Text", QStringLiteral("Group %1").arg(i)}});
    }
    CElementMap map;
    map.classes = {process};
    map.bitfieldTypes = {groups};
    return map;
}

// The field of a value, worked out apart from the item code.
quint32 field(quint32 value, int position, int width)
{
    // The arithmetic is done in 64 bits so that a group as wide as the whole 32-bit set would
    // still get a correct mask, where a 32-bit shift by 32 is undefined. For 0xC0DE0F35, position
    // 28 and width 4, the shift leaves 0xC and the mask 0xF keeps it, giving 12.
    return quint32((quint64(value) >> position) & ((quint64(1) << width) - 1));
}

// The register bytes of a bit set: one byte, a big-endian word, or two words low word first.
QByteArray bitSetBytes(int bits, quint32 value)
{
    QByteArray out;
    const auto word = [&out](quint16 w) { out.append(char(w >> 8)).append(char(w & 0xFF)); };
    if (bits == 8)
        out.append(char(value & 0xFF));
    else if (bits == 16)
        word(quint16(value));
    else {
        // Only the order of the words is swapped, not the bytes within them: 0xC0DE0F35 goes out
        // as 0F 35 C0 DE.
        word(quint16(value & 0xFFFF));
        word(quint16(value >> 16));
    }
    return out;
}

QDateTime at(const char *text)
{
    // The text is read as local time. It must give all three digits of the milliseconds, or the
    // result is an invalid date.
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

QByteArray bytes(const char *hex)
{
    // Callers write a reply as adjacent literals, one per register or field, which the language
    // joins into one string. The first four hex digits are the register address, the rest are the
    // values.
    return QByteArray::fromHex(hex);
}

// One read cycle of the realistic process data: both blocks.
void readCycle(CChartModel &chart, const char *measured = "0000" "00fa" "00c8" "0012" "0001" "0190" "ffce" "0258",
               const char *counters = "0010" "04d2" "0000" "0003" "0002")
{
    // The order counts: the measured block at register 0 opens the cycle and the counters at
    // register 0x10 complete it. The defaults hold 00fa for an actual value of 25.0, 0012 for a
    // status with bits 1 and 4 set, ffce for a minimum of -5.0 and 04d2 for 1234 operating hours.
    chart.newMultipleData(bytes(measured));
    chart.newMultipleData(bytes(counters));
}

QVector<QVariant> times(std::initializer_list<const char *> texts)
{
    // The samples are stored as QDateTime inside QVariant, the form in which insertRecord gets a
    // time column.
    QVector<QVariant> samples;
    for (const char *text : texts)
        samples.append(at(text));
    return samples;
}

} // namespace

// Process values as time series: columns, live rows, trimming, recorded data and look-ups.
class TestCChartModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The description is read once and shared. If loading fails here, Qt Test runs none of the
        // test functions, so they need not check for it again.
        QVERIFY(description.load());
    }

    // The programs connect by these strings, in the declared order after the table model's.
    void metaObjectContract()
    {
        const QMetaObject &meta = CChartModel::staticMetaObject;
        // The list is ordered, since methodOrderProblem compares positions as well as signatures.
        // A slot with a default argument is registered by moc once for each way to call it, and
        // each of these entries counts as a method.
        const MethodList methods{
            {"newDataAdded(QHash<QString,QString>)", QMetaMethod::Signal},
            {"newDataAdded(QVariantHash)", QMetaMethod::Signal},
            {"dataReseted()", QMetaMethod::Signal},
            {"offlineAxisXRangeChanged(QDateTime,QDateTime)", QMetaMethod::Signal},
            {"newMarkerData(int,QVariantHash)", QMetaMethod::Signal},
            {"setOnline(bool)", QMetaMethod::Slot},
            {"resetData(int)", QMetaMethod::Slot},
            {"resetData()", QMetaMethod::Slot},
            {"setMarkerData(QPointF,int,bool)", QMetaMethod::Slot},
            {"setMarkerData(QPointF,int)", QMetaMethod::Slot},
            {"appendData()", QMetaMethod::Slot},
            {"insertNewValue(QVariant)", QMetaMethod::Slot}};
        const QString problem = methodOrderProblem(meta, methods);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Counting only the class's own methods makes a newly added signal or slot fail the test
        // until it is entered in the list.
        QCOMPARE(meta.methodCount() - meta.methodOffset(), methods.size());
        // An index below the offset means the slot is inherited, so the chart model takes its
        // replies through the slot of its base class.
        QVERIFY(meta.indexOfSlot("newMultipleData(QByteArray)") < meta.methodOffset());
    }

    void columnsFromDescription()
    {
        const auto chart = chartModel(description.object("PabOut_Prozessdaten"));
        const QStringList bits{"Grenzwert1", "Vorwarnung", "Fuehlerbruch", "Kurzschluss", "RelaisK1", "Quittierung",
                               "Selbsttest"};
        // Columns follow the description: time first, then block by block, and a bit set stands
        // directly before its own bits. That makes 4 columns up to the status, 7 bits, 4 more
        // measured values and 3 counters, 18 together.
        QStringList expected{Time, "Messwerte_Istwert", "Messwerte_Klemmentemperatur", "Messwerte_Status"};
        for (const QString &bit : bits)
            expected << "Messwerte_Status_" + bit;
        expected << "Messwerte_RelaisK1" << "Messwerte_Analogausgang" << "Messwerte_Minimalwert"
                 << "Messwerte_Maximalwert" << "Zaehlerstaende_Betriebsstunden"
                 << "Zaehlerstaende_Grenzwertverletzungen" << "Zaehlerstaende_Quittierungen";
        QCOMPARE(chart->objectNames(), expected);
        QCOMPARE(chart->columnCount(), 18);
        QCOMPARE(chart->rowCount(), 0);
        // A model with columns but no rows does not count as valid yet; the first complete cycle
        // changes that.
        QVERIFY(!chart->isValid());
        // The seven bits take columns 4 to 10, so the last of them is at 10. "Reserve" has no
        // column and gives -1.
        QCOMPARE(chart->indexOf("Messwerte_Status_Selbsttest"), 10);
        QCOMPARE(chart->indexOf("Messwerte_Status_Reserve"), -1);

        const QList<QPair<QString, QString>> names = chart->dataNames();
        QCOMPARE(names.size(), 18);
        QCOMPARE(names.at(0), qMakePair(Time, Time));
        QCOMPARE(names.at(1), qMakePair(QStringLiteral("Messwerte_Istwert"), QStringLiteral("Messwerte - Istwert")));
        // A bit's title has three parts, the texts of block, bit set and bit, while a plain value
        // has two. The literal goes through fromUtf8 because of its umlaut.
        QCOMPARE(names.at(4).second, QString::fromUtf8("Messwerte - Gerätestatus - Grenzwert 1 verletzt"));
        // The items are QObject children of the model, which is how the tests reach them. A fresh
        // model shows none of them in the chart until they are switched on.
        for (const CItem *item : chart->findChildren<CItem *>())
            QVERIFY(!item->isChartVisible());
    }

    void nothingToChart()
    {
        // The removals below need at least three classes in this object, and an element in the
        // second one. They work on a copy, so the shared description stays whole for the other
        // tests.
        CElementMap map = description.object("DeviceInfo");
        // Only the device's texts stay: no identification, counters or user number.
        map.classes.removeFirst();
        map.classes.removeLast();
        map.classes.first().elements.removeFirst();
        const auto chart = chartModel(map);
        QCOMPARE(chart->objectNames(), QStringList{Time});
        // The reply belongs to registers that have no column, so it must neither add a row holding
        // nothing but the time nor start the timer.
        chart->newMultipleData(bytes("0410" "4142434445464748494a" "4142434445464748494a"));
        QCOMPARE(chart->rowCount(), 0);
        QCOMPARE(chart->findChild<QTimer *>()->isActive(), false);
    }

    void unknownDataTypeMakesNoColumn()
    {
        CElementMap map = description.object("PabOut_Prozessdaten");
        // One unknown type is enough to make the whole setup fail: setupModel returns true and the
        // model ends up with no columns, not even the one for the time.
        map.classes[0].elements[0].values[0].insert("Datatype", "int12_t");
        bool failed = false;
        const auto chart = chartModel(map, &failed);
        QVERIFY(failed);
        QCOMPARE(chart->columnCount(), 0);
    }

    void oneRowPerCompleteReply()
    {
        const auto chart = chartModel(description.object("PabOut_Prozessdaten"));
        // The check is declared after the model, so it is destroyed first and its tester lets go
        // while the model still exists. The other tests keep the same order.
        const ModelCheck check(chart.get());
        QDateTime now = at("2024-12-17 10:00:00.000");
        // The lambda holds a reference to now, so assigning a new time to the variable moves the
        // model's clock for the next row.
        chart->setClock([&now] { return now; });
        QStringList order;
        QHash<QString, QString> formatted;
        QVariantHash raw;
        // Both overloads write into one list, which shows the order of the signals: the formatted
        // row comes before the raw one.
        connect(chart.get(), qOverload<QHash<QString, QString>>(&CChartModel::newDataAdded), this,
                [&](const QHash<QString, QString> &row) { order << "formatted"; formatted = row; });
        connect(chart.get(), qOverload<QVariantHash>(&CChartModel::newDataAdded), this,
                [&](const QVariantHash &row) { order << "raw"; raw = row; });

        // The measured block alone makes no row; the counters that follow complete it.
        chart->newMultipleData(bytes("0000" "00fa" "00c8" "0012" "0001" "0190" "ffce" "0258"));
        QCOMPARE(chart->rowCount(), 0);
        chart->newMultipleData(bytes("0010" "04d2" "0000" "0003" "0002"));
        QCOMPARE(chart->rowCount(), 1);
        QCOMPARE(order, (QStringList{"formatted", "raw"}));
        QCOMPARE(formatted.size(), 18);
        QCOMPARE(formatted.value(Time), QStringLiteral("17.12.2024 10:00:00,000"));
        // Formatting applies the scaling and a decimal comma: 00fa is 250 and becomes "25,0", ffce
        // is -50 and becomes "-5,0", 0190 is 400 and becomes "4,00".
        QCOMPARE(formatted.value("Messwerte_Istwert"), QStringLiteral("25,0"));
        QCOMPARE(formatted.value("Messwerte_Minimalwert"), QStringLiteral("-5,0"));
        QCOMPARE(formatted.value("Messwerte_Analogausgang"), QStringLiteral("4,00"));
        // The status word 0012 is 18, binary 10010. Its bit 1 is the early warning, hence "1"
        // there and "18" in the column of the whole set.
        QCOMPARE(formatted.value("Messwerte_Status_Vorwarnung"), QStringLiteral("1"));
        QCOMPARE(formatted.value("Messwerte_Status"), QStringLiteral("18"));
        QCOMPARE(formatted.value("Messwerte_RelaisK1"), QStringLiteral("On"));
        QCOMPARE(formatted.value("Zaehlerstaende_Betriebsstunden"), QStringLiteral("1234"));
        // The raw row carries typed values for calculating and drawing, a date, a double and a
        // bool, where the formatted row has only text.
        QCOMPARE(raw.value(Time), QVariant(now));
        QCOMPARE(raw.value("Messwerte_Istwert"), QVariant(25.0));
        QCOMPARE(raw.value("Messwerte_RelaisK1"), QVariant(true));
        // dataEntry gives back the same texts that were sent when the row was made, so a later
        // reader sees what the listeners saw.
        QCOMPARE(chart->dataEntry(0), formatted);
        QCOMPARE(chart->data(chart->index(0, 1)), QVariant(25.0));
        QVERIFY(chart->isValid());

        now = now.addSecs(1);
        // The second cycle brings exactly the same values. It still makes a row, because rows
        // stand for read cycles and not for changes.
        readCycle(*chart);
        QCOMPARE(chart->rowCount(), 2);
        QVERIFY(!chart->findChild<QTimer *>()->isActive());
        QCOMPARE(check.failures(), QStringList());
    }

    // One row per read cycle, ended by the answer of its last block however slowly the
    // answers come; a cycle that lost an answer is a gap, and its values join no other row.
    // Steps: "M<n>" the measured block with the actual value n tenths, "C<n>" the counters
    // with n operating hours, "slow" a pause longer than any wait of the model's own.
    void rowPerReadCycle_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("slow answers") << QStringList{"M250", "slow", "C1000", "M260", "slow", "C1001"}
                                      << QStringList{"25/1000", "26/1001"};
        // After the first row, M260 opens a cycle whose counters are missing. M270 names the same
        // block again and so starts over; 26 is dropped and C1002 completes the row 27/1002.
        QTest::newRow("counters lost") << QStringList{"M250", "C1000", "M260", "M270", "C1002"}
                                       << QStringList{"25/1000", "27/1002"};
        // C1001 arrives without a measured block before it. It must not pair with the 25 of the
        // finished row, so it makes no row, and the next one is 27/1002.
        QTest::newRow("measured lost") << QStringList{"M250", "C1000", "C1001", "M270", "C1002"}
                                       << QStringList{"25/1000", "27/1002"};
    }
    void rowPerReadCycle()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, rows);
        const auto chart = chartModel(description.object("PabOut_Prozessdaten"));
        const ModelCheck check(chart.get());
        const QTimer *timer = chart->findChild<QTimer *>();
        QSignalSpy added(chart.get(), qOverload<QHash<QString, QString>>(&CChartModel::newDataAdded));
        const auto reply = [](const QString &step) {
            // The number after the letter becomes one register of four hex digits: "M250" gives
            // 00fa and "C1000" gives 03e8. Values above 65535 would need more digits and shift the
            // registers behind them.
            const QString word = QStringLiteral("%1").arg(step.mid(1).toInt(), 4, 16, QLatin1Char('0'));
            const QString hex = step.startsWith(QLatin1Char('M')) ? "0000" + word + "00c8" "0012" "0001" "0190" "ffce" "0258"
                                                                  : "0010" + word + "0000" "0003" "0002";
            return QByteArray::fromHex(hex.toLatin1());
        };
        for (const QString &step : qAsConst(steps)) {
            // The device's own answer time (400 ms, as a DT 4620 set to answer late), not a
            // wait for a result.
            if (step == QLatin1String("slow"))
                QTest::qWait(400);
            else
                chart->newMultipleData(reply(step));
        }
        // Each row is written as actual value and operating hours, so one comparison covers the
        // number of rows, their order and which blocks were joined.
        QStringList made;
        for (int row = 0; row < chart->rowCount(); ++row)
            made << QStringLiteral("%1/%2").arg(chart->valueAtIndex("Messwerte_Istwert", row).toDouble())
                        .arg(chart->valueAtIndex("Zaehlerstaende_Betriebsstunden", row).toDouble());
        QCOMPARE(made, rows);
        QCOMPARE(added.count(), rows.size());
        // Nothing waits on a clock for the rest of a cycle.
        QVERIFY(!timer->isActive());
        QCOMPARE(check.failures(), QStringList());
    }

    void bitSetChangesInOneReply()
    {
        const auto chart = chartModel(bitSetLast());
        // An object with a single block is complete after one reply, so each reply below makes a
        // row.
        QCOMPARE(chart->objectNames(),
                 (QStringList{Time, "Values_A", "Values_Status", "Values_Status_b0", "Values_Status_b1"}));
        QSignalSpy added(chart.get(), qOverload<QVariantHash>(&CChartModel::newDataAdded));
        chart->newMultipleData(bytes("0000" "0001" "0000"));
        QCOMPARE(added.count(), 1);
        // Both bits change in one reply: one row, with the final values only. The reply comes
        // by the slot's signature, as the protocol master's connection brings it.
        QVERIFY(QMetaObject::invokeMethod(chart.get(), "newMultipleData", Q_ARG(QByteArray, bytes("0000" "0002" "0003"))));
        // The model lives in the test's own thread, so invokeMethod calls the slot directly and
        // the row exists by the time it returns.
        QCOMPARE(added.count(), 2);
        QCOMPARE(chart->rowCount(), 2);
        QCOMPARE(chart->valueAtIndex("Values_A", 1), QVariant(2.0));
        // The register 0003 sets both bits, so the set reads 3 and b0 and b1 read 1 each. A row
        // made between the two bit changes would have shown up as a third signal.
        QCOMPARE(chart->valueAtIndex("Values_Status", 1), QVariant(3.0));
        QCOMPARE(chart->valueAtIndex("Values_Status_b0", 1), QVariant(1.0));
        QCOMPARE(chart->valueAtIndex("Values_Status_b1", 1), QVariant(1.0));
        QVERIFY(!chart->findChild<QTimer *>()->isActive());
    }

    void bitSetFieldsAndColumns_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<quint32>("defaultValue");
        QTest::addColumn<QList<quint32>>("replies");
        struct Layout
        {
            const char *name;
            int bits;
            QList<int> widths;
            QList<quint32> replies;
        };
        // The layouts differ in whether the groups cover every bit. Where they do not, a column
        // rebuilt from its groups would lose the rest: with widths {4, 4} the reply 0xA5C3 would
        // shrink from 42435 to 195. Some replies come twice in a row, to show that an unchanged
        // value still makes a row.
        const QList<Layout> layouts{
            {"bit8 covered", 8, {1, 3, 4}, {0x5A, 0x5A, 0xC3}},
            {"bit16 covered", 16, {4, 4, 8}, {0x0F35, 0xF0C3, 0x0F35}},
            {"bit16 bits 8-15 uncovered", 16, {4, 4}, {0x0F35, 0xA5C3, 0x0F35}},
            {"bit32 covered", 32, {8, 8, 16}, {0xC0DE0F35, 0x1234ABCD, 0x1234ABCD}},
            {"bit32 bits 8-31 uncovered", 32, {4, 4}, {0xC0DE0F35, 0x0000FF00, 0xFFFFFFFF}},
            {"bit32 group at bits 28-31", 32, {28, 4}, {0xC0DE0F35, 0xF0000000, 0x0FFFFFFF}},
        };
        for (const Layout &layout : layouts) {
            // Each layout runs with four starting values, which gives 24 rows of data. 0xFFFFFFFF
            // sets bits beyond the 8-bit and 16-bit sets and outside the uncovered groups.
            for (const quint32 def : {0u, 15u, 0xA5u, 0xFFFFFFFFu}) {
                QTest::addRow("%s, default 0x%X", layout.name, def)
                    << layout.bits << layout.widths << def << layout.replies;
            }
        }
    }

    // Fields start from their own bits of the default; after each reply the bit set's column
    // holds the device value, not a recomposition from its fields, and each reply is one row.
    void bitSetFieldsAndColumns()
    {
        QFETCH(int, bits);
        QFETCH(QList<int>, widths);
        QFETCH(quint32, defaultValue);
        QFETCH(QList<quint32>, replies);
        const QString type = QStringLiteral("bit%1_t").arg(bits);
        const auto chart = chartModel(bitSetBlock(type, widths, defaultValue));
        const CItem *flags = chart->findChild<CItem *>("Values_Flags");
        QVERIFY(flags);
        // The default is kept as written, not cut to the width of the type: an 8-bit set with
        // default 0xFFFFFFFF starts at 4294967295.
        QCOMPARE(flags->value().toDouble(), double(defaultValue));
        int position = 0;
        for (int i = 0; i < widths.size(); ++i) {
            const CItem *group = chart->findChild<CItem *>(QStringLiteral("Values_Flags_g%1").arg(i));
            QVERIFY(group);
            // With default 0xA5 and widths {1, 3, 4} the groups start at 1, 2 and 10: bit 0, then
            // bits 1-3, then bits 4-7.
            QCOMPARE(group->value().toUInt(), field(defaultValue, position, widths.at(i)));
            position += widths.at(i);
        }

        QSignalSpy added(chart.get(), qOverload<QVariantHash>(&CChartModel::newDataAdded));
        QHash<QString, QString> formatted;
        connect(chart.get(), qOverload<QHash<QString, QString>>(&CChartModel::newDataAdded), this,
                [&formatted](const QHash<QString, QString> &row) { formatted = row; });
        for (int r = 0; r < replies.size(); ++r) {
            const quint32 device = replies.at(r);
            // The reply is the address 0, the value 7 for A, and then the set in its own width. A
            // stays the same, so nothing but the set can differ between the rows.
            chart->newMultipleData(bytes("0000" "0007") + bitSetBytes(bits, device));
            QCOMPARE(chart->rowCount(), r + 1);
            QCOMPARE(added.count(), r + 1);
            QCOMPARE(flags->value().toUInt(), device);
            // A double holds every 32-bit number exactly, so comparing for equality is sound even
            // for 0xFFFFFFFF.
            QCOMPARE(chart->valueAtIndex("Values_Flags", r), QVariant(double(device)));
            QCOMPARE(added.last().at(0).toHash().value("Values_Flags"), QVariant(double(device)));
            QCOMPARE(formatted.value("Values_Flags"), QString::number(device));
            // The position starts again at bit 0 for each reply, then moves up by the width of
            // each group passed.
            position = 0;
            for (int i = 0; i < widths.size(); ++i) {
                const QString name = QStringLiteral("Values_Flags_g%1").arg(i);
                QCOMPARE(chart->valueAtIndex(name, r).toUInt(), field(device, position, widths.at(i)));
                position += widths.at(i);
            }
        }
        // The maximum is taken from the rows alone; a starting default of 0xFFFFFFFF does not
        // raise it. It also shows that a set with its top bit on, such as 0xC0DE0F35, counts as
        // positive.
        QCOMPARE(chart->axisYMax("Values_Flags"),
                 double(*std::max_element(replies.cbegin(), replies.cend())));
        QVERIFY(!chart->findChild<QTimer *>()->isActive());
    }

    void trimmingKeepsOneDay()
    {
        const auto chart = chartModel(description.object("PabOut_Prozessdaten"));
        const ModelCheck check(chart.get());
        // addSecs counts elapsed seconds, so the limit is 86400 seconds even where summer time
        // begins during the night that follows and the clock on the wall shows another hour.
        const QDateTime start = at("2024-03-30 12:00:00.000");
        QDateTime now = start;
        chart->setClock([&now] { return now; });
        QSignalSpy removed(chart.get(), &QAbstractItemModel::rowsRemoved);
        readCycle(*chart);
        // A row exactly one day old is still inside the limit and stays.
        now = start.addSecs(86400);
        readCycle(*chart);
        QCOMPARE(chart->rowCount(), 2);
        QCOMPARE(removed.count(), 0);
        // One millisecond more puts the first row outside, and it goes while the new one arrives:
        // the count stays at 2, with a single removal announced.
        now = start.addMSecs(86400 * 1000LL + 1);
        readCycle(*chart);
        QCOMPARE(chart->rowCount(), 2);
        QCOMPARE(removed.count(), 1);
        // The time axis follows the rows that are left, so it now begins with the second one.
        QCOMPARE(chart->axisXMin(), start.addSecs(86400));
        QCOMPARE(chart->axisXMax(), now);
        QCOMPARE(chart->valueAtIndex("Messwerte_Istwert", 1), QVariant(25.0));
        QCOMPARE(check.failures(), QStringList());
    }

    void onlineSwitch()
    {
        const auto chart = chartModel(description.object("PabOut_Prozessdaten"));
        QSignalSpy reseted(chart.get(), &CChartModel::dataReseted);
        readCycle(*chart);
        // The model starts online, so switching it on again changes nothing and keeps the row.
        chart->setOnline(true);
        QCOMPARE(chart->rowCount(), 1);
        QCOMPARE(reseted.count(), 0);
        // Offline, replies are ignored but the rows gathered so far remain for viewing.
        chart->setOnline(false);
        readCycle(*chart);
        QCOMPARE(chart->rowCount(), 1);
        // Going back online starts a new series: the rows go, the columns stay and dataReseted is
        // sent once. Otherwise the curve would run on across the gap.
        chart->setOnline(true);
        QCOMPARE(chart->rowCount(), 0);
        QCOMPARE(chart->columnCount(), 18);
        QCOMPARE(reseted.count(), 1);
        readCycle(*chart);
        QCOMPARE(chart->rowCount(), 1);
    }

    void nextTo_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("nearest");
        QTest::newRow("tie: the earlier") << Time << QVariant(at("2024-12-17 10:00:01.000"))
                                          << QVariant(at("2024-12-17 10:00:00.000"));
        // One millisecond past the middle is enough: 999 ms to the later sample against 1001 ms to
        // the earlier one.
        QTest::newRow("nearer the later") << Time << QVariant(at("2024-12-17 10:00:01.001"))
                                          << QVariant(at("2024-12-17 10:00:02.000"));
        QTest::newRow("before the first") << Time << QVariant(at("2024-12-17 09:00:00.000"))
                                          << QVariant(at("2024-12-17 10:00:00.000"));
        QTest::newRow("after the last") << Time << QVariant(at("2024-12-17 11:00:00.000"))
                                        << QVariant(at("2024-12-17 10:00:02.000"));
        // The value is compared as an instant, so giving it in UTC still finds the sample stored
        // in local time.
        QTest::newRow("same instant in UTC") << Time << QVariant(at("2024-12-17 10:00:02.000").toUTC())
                                             << QVariant(at("2024-12-17 10:00:02.000"));
        QTest::newRow("numbers: tie") << "Messwerte_Istwert" << QVariant(20) << QVariant(10.0);
        // 25.5 is 4.5 away from 30 and 15.5 away from 10.
        QTest::newRow("numbers: nearer") << "Messwerte_Istwert" << QVariant(25.5) << QVariant(30.0);
        QTest::newRow("numbers held as text") << "Messwerte_Istwert" << QVariant("31") << QVariant(30.0);
        // An unknown column gives an invalid QVariant, which callers can tell apart from a found
        // value of 0.
        QTest::newRow("no column") << "Nothing" << QVariant(1) << QVariant();
    }
    void nextTo()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QVariant, nearest);
        const auto chart = chartModel(description.object("PabOut_Prozessdaten"));
        // Recorded data is keyed by displayed titles, "Messwerte - Istwert", whereas look-ups use
        // the object name "Messwerte_Istwert". insertRecord does the translation between the two.
        chart->insertRecord({{Time, times({"2024-12-17 10:00:00.000", "2024-12-17 10:00:02.000"})},
                             {"Messwerte - Istwert", {10.0, 30.0}}},
                            QString());
        QCOMPARE(chart->nextTo(column, value), nearest);
    }

    void indexOfValue_data()
    {
        QTest::addColumn<QVector<QVariant>>("samples");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("index");
        const QVector<QVariant> asText{QVariant("2"), QVariant("10"), QVariant("100")};
        // The result is the first index whose sample is not below the value. For 5 in 2, 10, 100
        // that is 1; compared as text the column would not even be in order, since "10" and "100"
        // come before "2".
        QTest::newRow("numerically, not as text") << asText << QVariant(5) << 1;
        QTest::newRow("equal") << asText << QVariant(10.0) << 1;
        QTest::newRow("below all") << asText << QVariant(-1) << 0;
        // A value above all samples gives the number of samples, which is one past the last index
        // and must not be used to read a sample. An empty column gives -1 instead.
        QTest::newRow("above all: the length") << asText << QVariant(101) << 3;
        QTest::newRow("empty column") << QVector<QVariant>() << QVariant(1) << -1;
    }
    void indexOfValue()
    {
        QFETCH(QVector<QVariant>, samples);
        QFETCH(QVariant, value);
        QFETCH(int, index);
        const auto chart = chartModel(description.object("PabOut_Prozessdaten"));
        // The recording has one time but up to three samples, which works because the search looks
        // at the column itself and not at the number of rows.
        chart->insertRecord({{Time, times({"2024-12-17 10:00:00.000"})}, {"Messwerte - Istwert", samples}}, QString());
        QCOMPARE(chart->indexOfValue("Messwerte_Istwert", value), index);
        QCOMPARE(chart->indexOfValue("Nothing", value), -1);
    }

    void timesCompareByMilliseconds()
    {
        const auto chart = chartModel(description.object("PabOut_Prozessdaten"));
        chart->insertRecord({{Time, times({"2024-12-17 10:00:00.000", "2024-12-17 10:00:00.500",
                                           "2024-12-17 10:00:01.000"})}},
                            QString());
        // The samples are 500 ms apart. One millisecond below the middle one still lands on it,
        // and one above moves on to the next, so no rounding to seconds takes place.
        QCOMPARE(chart->indexOfValue(Time, at("2024-12-17 10:00:00.499")), 1);
        QCOMPARE(chart->indexOfValue(Time, at("2024-12-17 10:00:00.500").toUTC()), 1);
        QCOMPARE(chart->indexOfValue(Time, at("2024-12-17 10:00:00.501")), 2);
    }

    void markers()
    {
        const auto chart = chartModel(description.object("PabOut_Prozessdaten"));
        QSignalSpy marker(chart.get(), &CChartModel::newMarkerData);
        // Without rows a marker normally sends nothing. The third argument forces the signal,
        // which then carries the marker's number and an empty set of values.
        chart->setMarkerData(QPointF(0, 0), 1);
        QCOMPARE(marker.count(), 0);
        chart->setMarkerData(QPointF(0, 0), 3, true);
        QCOMPARE(marker.count(), 1);
        QCOMPARE(marker.at(0).at(0).toInt(), 3);
        QVERIFY(marker.at(0).at(1).toHash().isEmpty());

        chart->insertRecord({{Time, times({"2024-12-17 10:00:00.000", "2024-12-17 10:00:02.000"})},
                             {"Messwerte - Istwert", {10.0, 30.0}},
                             {"Messwerte - Klemmentemperatur", {5.0}}},
                            QString());
        marker.clear();
        // The x position is in milliseconds since the epoch, with a fraction as a mouse position
        // may have. At 1.5 s the sample at 2 s is nearer, by 0.5 s against 1.5 s. The y position
        // plays no part in the result.
        const double x = double(at("2024-12-17 10:00:01.500").toMSecsSinceEpoch()) + 0.9;
        chart->setMarkerData(QPointF(x, 1234.0), 2);
        QCOMPARE(marker.count(), 1);
        const QVariantHash values = marker.at(0).at(1).toHash();
        // The terminal temperature has a single sample, so it has nothing in the second row and is
        // left out instead of being sent as empty.
        QCOMPARE(values.size(), 2);
        QCOMPARE(values.value(Time), QVariant(at("2024-12-17 10:00:02.000")));
        QCOMPARE(values.value("Messwerte_Istwert"), QVariant(30.0));

        // A position that is no time marks nothing.
        chart->setMarkerData(QPointF(std::nan(""), 0), 2);
        // This number is finite, but far beyond what a 64-bit count of milliseconds can hold.
        chart->setMarkerData(QPointF(1e300, 0), 2);
        QCOMPARE(marker.count(), 1);
    }

    void insertRecord()
    {
        const auto chart = chartModel(description.object("PabOut_Prozessdaten"));
        // The translations must be in place before the recording, whose keys are the English
        // texts.
        chart->setupTranslationTexts(description.translations());
        const ModelCheck check(chart.get());
        QSignalSpy range(chart.get(), &CChartModel::offlineAxisXRangeChanged);
        QList<QHash<QString, QString>> added;
        connect(chart.get(), qOverload<QHash<QString, QString>>(&CChartModel::newDataAdded), this,
                [&added](const QHash<QString, QString> &row) { added.append(row); });
        QSignalSpy reseted(chart.get(), &CChartModel::dataReseted);
        const QDateTime moment = at("2024-12-17 10:00:00.000");
        // Equal times throughout give a recording without any duration, the edge case for the
        // range checked below.
        QVector<QVariant> time(100, moment);
        QVector<QVariant> actual(100, 21.5);
        QVector<QVariant> hours(100, 7.0);
        QVector<QVariant> counters(50, 1.0);
        // Three spellings of a title have to find their column: the parts swapped, the block's own
        // name put in front, and the plain order. The last key matches no column and is passed
        // over without spoiling the rest.
        chart->insertRecord({{Time, time},
                             {"Actual value - Measured values", actual},
                             {"Zaehlerstaende - Counter readings - Operating hours", hours},
                             {"Counter readings - Acknowledgements", counters},
                             {"Unknown - Column", actual}},
                            "english");
        // The time column sets the number of rows, here 100, even though the counters bring only
        // 50 samples.
        QCOMPARE(chart->rowCount(), 100);
        QCOMPARE(reseted.count(), 1);
        // A recording is reported once as a whole, with an empty row, and not sample by sample.
        QCOMPARE(added.count(), 1);
        QVERIFY(added.at(0).isEmpty());
        QCOMPARE(range.count(), 1);
        QCOMPARE(range.at(0).at(0).toDateTime(), moment);
        // The span of zero is widened to 60 seconds, so that the axis has an extent to draw on.
        QCOMPARE(range.at(0).at(1).toDateTime(), moment.addSecs(60));
        QCOMPARE(chart->valueAtIndex("Messwerte_Istwert", 99), QVariant(21.5));
        QCOMPARE(chart->valueAtIndex("Zaehlerstaende_Betriebsstunden", 0), QVariant(7.0));
        QCOMPARE(chart->valueAtIndex("Zaehlerstaende_Quittierungen", 49), QVariant(1.0));
        // Index 49 is the last of the 50 samples; from 50 on the cells are empty, not zero. The
        // same goes for a column the recording did not bring at all.
        QVERIFY(!chart->valueAtIndex("Zaehlerstaende_Quittierungen", 50).isValid());
        QVERIFY(!chart->valueAtIndex("Messwerte_Klemmentemperatur", 0).isValid());
        QVERIFY(!chart->data(chart->index(60, chart->indexOf("Zaehlerstaende_Quittierungen"))).isValid());

        // Recorded data stays: live values are ignored.
        readCycle(*chart);
        QCOMPARE(chart->rowCount(), 100);
        QCOMPARE(check.failures(), QStringList());
    }

    void insertRecordRange()
    {
        const auto chart = chartModel(description.object("PabOut_Prozessdaten"));
        QSignalSpy range(chart.get(), &CChartModel::offlineAxisXRangeChanged);
        chart->insertRecord({{Time, times({"2024-12-17 10:00:00.000", "2024-12-17 10:05:00.000"})}}, QString());
        // With a real span the range ends at the last sample, without any widening.
        QCOMPARE(range.at(0).at(1).toDateTime(), at("2024-12-17 10:05:00.000"));
        // An empty recording is ignored: no new range is sent and the two rows stay.
        chart->insertRecord(QHash<QString, QVector<QVariant>>(), QString());
        QCOMPARE(range.count(), 1);
        QCOMPARE(chart->rowCount(), 2);
    }

    void recordWithoutTimeColumn()
    {
        // A model without columns takes no rows, and announces none.
        CChartModel chart("Data", nullptr);
        const ModelCheck check(&chart);
        chart.insertRecord({{Time, times({"2024-12-17 10:00:00.000"})}}, QString());
        QCOMPARE(chart.rowCount(), 0);
        QCOMPARE(check.failures(), QStringList());
    }

    void recordOfItemWithoutParentText()
    {
        CElementMap map = bitSetLast();
        // With the element's text gone, the title is just "A", without a leading separator. A
        // recording written under that title must still find the column.
        map.classes[0].elements[0].text.clear();
        const auto chart = chartModel(map);
        QCOMPARE(chart->dataNames().at(1).second, QStringLiteral("A"));
        chart->insertRecord({{Time, times({"2024-12-17 10:00:00.000"})}, {"A", {4.0}}}, QString());
        QCOMPARE(chart->valueAtIndex("Values_A", 0), QVariant(4.0));
    }

    void entriesHeadersAndAxes()
    {
        const auto chart = chartModel(description.object("PabOut_Prozessdaten"));
        QDateTime now = at("2024-12-17 10:00:00.000");
        chart->setClock([&now] { return now; });
        readCycle(*chart);
        now = now.addSecs(1);
        // The second cycle changes the actual value to ff38, which is -200 and so -20.0. The rows
        // thus have different extremes for the axis checks.
        readCycle(*chart, "0000" "ff38" "00c8" "0012" "0001" "0190" "ffce" "0258");
        QVERIFY(chart->dataEntry(-1).isEmpty());
        QVERIFY(chart->dataEntry(chart->rowCount()).isEmpty());
        QCOMPARE(chart->dataEntry(1).value(Time), QStringLiteral("17.12.2024 10:00:01,000"));
        QCOMPARE(chart->dataEntry(1).value("Messwerte_Istwert"), QStringLiteral("-20,0"));

        QCOMPARE(chart->headerData(0, Qt::Vertical), QVariant("1"));
        // Row titles are simply the index plus one and are not checked against the number of rows,
        // as there are only two here.
        QCOMPARE(chart->headerData(41, Qt::Vertical), QVariant("42"));
        QCOMPARE(chart->headerData(0, Qt::Horizontal), QVariant(Time));
        QVERIFY(!chart->headerData(chart->columnCount(), Qt::Horizontal).isValid());
        QVERIFY(!chart->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
        QCOMPARE(chart->data(chart->index(0, 1), Qt::BackgroundRole), QVariant(QColor(Qt::white)));
        QVERIFY(!chart->data(chart->index(0, 1), Qt::ToolTipRole).isValid());
        QVERIFY(!chart->flags(chart->index(0, 1)).testFlag(Qt::ItemIsEditable));

        QCOMPARE(chart->axisXMin(), at("2024-12-17 10:00:00.000"));
        QCOMPARE(chart->axisXMax(), at("2024-12-17 10:00:01.000"));
        // The limits come from the rows, -20 and 25. An unknown column gives 0 rather than an
        // error.
        QCOMPARE(chart->axisYMin("Messwerte_Istwert"), -20.0);
        QCOMPARE(chart->axisYMax("Messwerte_Istwert"), 25.0);
        QCOMPARE(chart->axisYMin("Nothing"), 0.0);
        // The axis number is kept by the item and the model only reads it back, so setting it on
        // one item leaves the others at 0.
        chart->findChild<CItem *>("Messwerte_Istwert")->setYAxis(1);
        QCOMPARE(chart->axisY("Messwerte_Istwert"), 1);
        QCOMPARE(chart->axisY("Messwerte_Status_RelaisK1"), 0);
        QCOMPARE(chart->axisY("Nothing"), 0);
        // As text "9" would come after "10", so this shows that a number held as text is compared
        // by its value.
        QCOMPARE(valueLessThen(QVariant("9"), QVariant(10)), true);
        QCOMPARE(valueLessThen(QVariant("x"), QVariant(-1)), false);
    }

    void rowsInView()
    {
        const auto chart = chartModel(description.object("PabOut_Prozessdaten"));
        const ModelCheck check(chart.get());
        QDateTime now = at("2024-12-17 10:00:00.000");
        chart->setClock([&now] { return now; });
        QTableView view;
        // The view relies on the model's announcements alone, so a missing or wrong one shows up
        // in its header counts. It is declared last and is therefore gone before the check and the
        // model.
        view.setModel(chart.get());
        view.resize(800, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        for (int i = 0; i < 5; ++i) {
            now = now.addSecs(1);
            readCycle(*chart);
        }
        QCOMPARE(view.verticalHeader()->count(), 5);
        QCOMPARE(view.horizontalHeader()->count(), 18);
        // The clock is advanced before each cycle, so the fifth row carries the current value of
        // now.
        QCOMPARE(view.model()->data(view.model()->index(4, 0)), QVariant(now));
        // A reset has to reach the view as well, or it would go on showing rows that no longer
        // exist.
        chart->resetData();
        QCOMPARE(view.verticalHeader()->count(), 0);
        QCOMPARE(check.failures(), QStringList());
    }

private:
    // Shared by the test functions. They take their objects from it as copies and may change those
    // freely.
    RealisticDescription description;
};

// QTEST_MAIN sets up the application object that the table view needs. The class is declared in
// this source, so its meta-object code has to be included at the end.
QTEST_MAIN(TestCChartModel)
#include "tst_cchartmodel.moc"
