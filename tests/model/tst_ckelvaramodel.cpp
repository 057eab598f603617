/*
 * Checks how a model finds the list or bit-field type for a parameter name, and how it turns a
 * type's group tables into a BitfieldDescription keyed by first bit. The tests hand the types to a
 * fresh CTableModel through setupListEntries or setupBitfieldEntries and then ask for a name. Some
 * types come from the shared description, which initTestCase loads; the others are built by the
 * two helpers, so that one property can be varied at a time.
 */
#include "ckelvaramodel.h"
#include "ctablemodel.h"
#include "realisticdescription.h"

#include <QtTest>

// The alias is needed because QFETCH is a macro: the comma inside QHash<QString, QString> would
// split the type into two macro arguments.
typedef QList<QHash<QString, QString>> ValueTables;

namespace {

CElement bitfieldType(const QString &name, const ValueTables &groups)
{
    CElement type;
    type.name = name;
    type.values = groups;
    return type;
}

// The bit count is passed as text, as the tables hold it, so that rows can also try counts that
// are no number.
QHash<QString, QString> group(const QString &name, const QString &bits, const QString &list = QString(),
                              const QString &visibility = QString())
{
    QHash<QString, QString> values{{"Parameter", name}, {"Default", bits}, {"Text", name + " text"}};
    // A null string leaves the key out, while an empty but non-null one would be inserted. This
    // lets a test tell a missing key from an empty entry.
    if (!list.isNull())
        values.insert("List", list);
    if (!visibility.isNull())
        values.insert("Visibility", visibility);
    return values;
}

} // namespace

// The object's list and bit-field types as the models look them up; the table model serves as
// the concrete model.
class TestCKelvaraModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the first test, and a failure here keeps the tests from running on
    // an empty description.
    void initTestCase()
    {
        QVERIFY(description.load());
    }

    void captionColor()
    {
        const QColor color = CKelvaraModel::TABLE_CAPTION_COLOR;
        QCOMPARE(color, QColor(228, 228, 228));
        QCOMPARE(color.alpha(), 255);
    }

    void listEntry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("list");
        QTest::newRow("limit function") << "Grenzwert1_Funktion"
                                        << QString::fromUtf8("Maximalwertüberwachung,Minimalwertüberwachung");
        QTest::newRow("list32 sensor") << "Sensor_Fuehlertyp"
                                       << "Pt100,Pt1000,Ni1000,Thermoelement J,Thermoelement K,"
                                          "Thermoelement N,Thermoelement S";
        QTest::newRow("two matches: the earlier type") << "Analogausgang_Signal_Funktion"
                                                       << QString::fromUtf8("Maximalwertüberwachung,"
                                                                            "Minimalwertüberwachung");
        // Differs from the first row only in the small f of "funktion" and so finds no type. A
        // name without a match gives an empty list.
        QTest::newRow("case-sensitive") << "Grenzwert1_funktion" << QString();
        QTest::newRow("no type") << "Anzeige_Helligkeit" << QString();
    }
    void listEntry()
    {
        QFETCH(QString, name);
        QFETCH(QString, list);
        CTableModel model("Parameter", nullptr);
        model.setupListEntries(description.object("Parameter").listTypes);
        QCOMPARE(model.listEntry(name), list);
    }

    // A type without a Parameter key fits a name it says nothing about. As it stands first, it
    // also hides the later _X type, which would have given "x".
    void listTypeWithoutParameterMatchesEverything()
    {
        CTableModel model("Parameter", nullptr);
        model.setupListEntries({{{"List", "a,b"}}, {{"Parameter", "_X"}, {"List", "x"}}});
        QCOMPARE(model.listEntry("Any_X"), QStringLiteral("a,b"));
        // The second set-up replaces the first one; were the types added up, "a,b" would still be
        // found. A matching type without a List key gives an empty string.
        model.setupListEntries({{{"Parameter", "_X"}}});
        QCOMPARE(model.listEntry("Any_X"), QString());
    }

    void realisticBitfield()
    {
        CTableModel model("Parameter", nullptr);
        model.setupBitfieldEntries(description.object("Parameter").bitfieldTypes);
        const BitfieldDescription groups = model.bitfieldEntries("Relais_Alarmmaske");
        // Each key is the sum of the lengths before it. The last group starts at bit 5 and has 11
        // bits, which makes 5 + 11 = 16, a full register.
        QCOMPARE(groups.keys(), (QList<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(groups.value(0).name, QStringLiteral("Grenzwert1"));
        QCOMPARE(groups.value(0).text, QStringLiteral("Grenzwert 1"));
        QCOMPARE(groups.value(0).list, QStringLiteral("gesperrt,freigegeben"));
        QVERIFY(groups.value(0).visible);
        QCOMPARE(groups.value(5).name, QStringLiteral("Reserve"));
        QCOMPARE(groups.value(5).bitLength, 11);
        // A hidden group stays in the description with its position and length; only its flag
        // differs.
        QVERIFY(!groups.value(5).visible);
        QVERIFY(model.bitfieldEntries("Relais_Signal").isEmpty());
    }

    // The three expectation lists run in parallel, one entry per group. A group starts where the
    // one before it ends: lengths 1, 3 and 4 give the positions 0, 0 + 1 = 1 and 1 + 3 = 4. A
    // group of n bits has 2^n states and keeps at most that many texts, so 1 bit keeps two.
    void bitfieldGroups_data()
    {
        QTest::addColumn<ValueTables>("groups");
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QList<int>>("lengths");
        QTest::addColumn<QStringList>("lists");
        QTest::newRow("1, 3 and 4 bits") << ValueTables{group("a", "1"), group("b", "3"),
                                                                           group("c", "4")}
                                         << QList<int>{0, 1, 4} << QList<int>{1, 3, 4}
                                         << QStringList{QString(), QString(), QString()};
        QTest::newRow("1 bit keeps two texts") << ValueTables{group("a", "1", "x,y,z")}
                                               << QList<int>{0} << QList<int>{1} << QStringList{"x,y"};
        // Two bits have four states, and the empty texts use up two of them: x, empty, empty and y
        // stay, z is cut.
        QTest::newRow("empty texts count") << ValueTables{group("a", "2", "x,,,y,z")}
                                           << QList<int>{0} << QList<int>{2} << QStringList{"x,,,y"};
        // An unreadable count gives length 0, and 2^0 = 1 leaves one text.
        QTest::newRow("no number: 0 bits, one text") << ValueTables{group("a", "two", "x,y")}
                                                     << QList<int>{0} << QList<int>{0} << QStringList{"x"};
        QTest::newRow("negative is no number") << ValueTables{group("a", "-1", "x,y")}
                                               << QList<int>{0} << QList<int>{0} << QStringList{"x"};
        // A bit count no register has must neither wrap the positions nor cut the texts.
        QTest::newRow("huge count") << ValueTables{group("a", "4000000000", "x,y,z"),
                                                                      group("b", "4000000000")}
                                    << QList<int>{0, 64} << QList<int>{64, 64} << QStringList{"x,y,z", QString()};
    }
    void bitfieldGroups()
    {
        QFETCH(ValueTables, groups);
        QFETCH(QList<int>, positions);
        QFETCH(QList<int>, lengths);
        QFETCH(QStringList, lists);
        CTableModel model("Parameter", nullptr);
        model.setupBitfieldEntries({bitfieldType("Mask", groups)});
        const BitfieldDescription found = model.bitfieldEntries("Element_Mask");
        // Comparing the keys first also settles the number of groups, as a failed QCOMPARE leaves
        // the function before the loop looks anything up.
        QCOMPARE(found.keys(), positions);
        for (int i = 0; i < positions.size(); ++i) {
            QCOMPARE(found.value(positions.at(i)).bitLength, lengths.at(i));
            QCOMPARE(found.value(positions.at(i)).list, lists.at(i));
        }
    }

    // Only the exact text "false" hides a group. The null string of the first row makes group()
    // leave the key out, and a group without it is visible.
    void bitfieldVisibility_data()
    {
        QTest::addColumn<QString>("visibility");
        QTest::addColumn<bool>("visible");
        QTest::newRow("absent") << QString() << true;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("False is not false") << "False" << true;
        QTest::newRow("true") << "true" << true;
    }
    void bitfieldVisibility()
    {
        QFETCH(QString, visibility);
        QFETCH(bool, visible);
        CTableModel model("Parameter", nullptr);
        model.setupBitfieldEntries({bitfieldType("Mask", {group("a", "1", QString(), visibility)})});
        QCOMPARE(model.bitfieldEntries("Mask").value(0).visible, visible);
    }

    // "X_Mask" contains both "Mask" and "Ma" and gets the type listed first. "X_Mast" contains
    // only "Ma", followed by more letters, so a match need not reach the end of the name.
    void firstMatchingBitfieldType()
    {
        CTableModel model("Parameter", nullptr);
        model.setupBitfieldEntries({bitfieldType("Mask", {group("first", "2")}),
                                    bitfieldType("Ma", {group("second", "3")})});
        QCOMPARE(model.bitfieldEntries("X_Mask").value(0).name, QStringLiteral("first"));
        QCOMPARE(model.bitfieldEntries("X_Mast").value(0).name, QStringLiteral("second"));
    }

private:
    RealisticDescription description;
};

// No window is opened here, so an application object without GUI is enough. The .moc include is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCKelvaraModel)
#include "tst_ckelvaramodel.moc"
