/*
 * Exercises the CDeviceDescription record and two free functions that order such records, one by
 * parameter version and one by order number mask. A fully populated sample is cleared, copied and
 * moved, and the outcome is checked against a fresh sample or a default-constructed record. The
 * ordering tests are table-driven: Qt Test runs a slot's _data function first and then the slot
 * once per row.
 */
#include "cdevicedescription.h"

#include <QtTest>

namespace {

// No field is left empty, so a member forgotten by clear, copy or move shows up as a difference.
CDeviceDescription filled()
{
    CDeviceDescription d;
    d.name = QStringLiteral("DT 4620");
    d.orderNumber = QStringLiteral("462001XX");
    d.swVersion = QStringLiteral("2.14");
    d.paraVersion = QStringLiteral("1.05");
    d.pabVersion = QStringLiteral("1.02");
    // An entry maps an index to an attribute/value pair; features nests a list of such entries
    // under a group name, under a feature name.
    FeatureAttributes entry;
    entry.insert(0, {QStringLiteral("name"), QStringLiteral("FC_RD")});
    entry.insert(1, {QStringLiteral("Default"), QStringLiteral("3")});
    d.features.insert(QStringLiteral("RTC"), {{QStringLiteral("Base"), {entry}}});
    d.fileName = QStringLiteral("/xml/DT4620.xml");
    return d;
}

// A failing QCOMPARE records the failure but returns from this helper only, so the calling test
// still runs its remaining lines.
void compareFields(const CDeviceDescription &a, const CDeviceDescription &b)
{
    QCOMPARE(a.name, b.name);
    QCOMPARE(a.orderNumber, b.orderNumber);
    QCOMPARE(a.swVersion, b.swVersion);
    QCOMPARE(a.paraVersion, b.paraVersion);
    QCOMPARE(a.pabVersion, b.pabVersion);
    QCOMPARE(a.features, b.features);
    QCOMPARE(a.fileName, b.fileName);
}

CDeviceDescription withVersionAndOrder(const QString &paraVersion, const QString &orderNumber)
{
    CDeviceDescription d;
    d.paraVersion = paraVersion;
    d.orderNumber = orderNumber;
    return d;
}

} // namespace

class TestCDeviceDescription : public QObject
{
    Q_OBJECT

private slots:
    void clearEmptiesEveryField()
    {
        CDeviceDescription d = filled();
        d.clear();
        compareFields(d, CDeviceDescription());
        // Comparing with a default record proves only that both are equal; these checks prove that
        // the shared state is really empty.
        QVERIFY(d.name.isEmpty() && d.orderNumber.isEmpty() && d.swVersion.isEmpty());
        QVERIFY(d.paraVersion.isEmpty() && d.pabVersion.isEmpty() && d.features.isEmpty() && d.fileName.isEmpty());
    }

    // Copies are independent: clearing the original leaves the copy whole.
    void copyAndMoveAreMemberwise()
    {
        CDeviceDescription original = filled();
        const CDeviceDescription copy(original);
        CDeviceDescription assigned;
        assigned = original;
        original.clear();
        compareFields(copy, filled());
        compareFields(assigned, filled());

        CDeviceDescription moved;
        moved = std::move(assigned);
        compareFields(moved, filled());
        // After this line moved has been moved from, so only constructed is read.
        const CDeviceDescription constructed(std::move(moved));
        compareFields(constructed, filled());
    }

    void paraVersionHigherThen_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("higher");
        QTest::newRow("higher") << "1.05" << "1.04" << true;
        QTest::newRow("lower") << "1.04" << "1.05" << false;
        // Both texts read as the number 1.1, so neither is higher; the next row checks the reverse
        // direction.
        QTest::newRow("1.10 equals 1.1 as a number") << "1.10" << "1.1" << false;
        QTest::newRow("1.1 equals 1.10 as a number") << "1.1" << "1.10" << false;
        QTest::newRow("text counts as 0") << "abc" << "0.01" << false;
        QTest::newRow("above a text") << "0.01" << "abc" << true;
    }
    void paraVersionHigherThen()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, higher);
        // The leading :: is required because this slot has the same name and would hide the free
        // function.
        QCOMPARE(::paraVersionHigherThen(withVersionAndOrder(a, QString()), withVersionAndOrder(b, QString())), higher);
    }

    void orderNumberLongerThen_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("longer");
        // Cutting the placeholders leaves "46201" against "4620", five characters against four.
        QTest::newRow("longer mask") << "46201XXX" << "4620XXXX" << true;
        QTest::newRow("shorter mask") << "4620XXXX" << "46201XXX" << false;
        QTest::newRow("same mask length") << "4620XXXX" << "4621XXXX" << false;
        // The masks count, not the texts: both masks are "4620".
        QTest::newRow("longer text, same mask") << "4620XXXXXX" << "4620XX" << false;
        QTest::newRow("against empty") << "4620XXXX" << "" << true;
    }
    void orderNumberLongerThen()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, longer);
        QCOMPARE(::orderNumberLongerThen(withVersionAndOrder(QString(), a), withVersionAndOrder(QString(), b)), longer);
    }
};

QTEST_GUILESS_MAIN(TestCDeviceDescription)
#include "tst_cdevicedescription.moc"
