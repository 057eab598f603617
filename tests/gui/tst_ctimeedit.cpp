/*
 * Drives the time editor with calls and simulated keys, then compares the number it stores with
 * the text in its inner line edit. The number counts quarter hours from midnight, so 53 is 13:15
 * and 96 is 24:00, while 128 stands for no time and shows as "--:--". Each test builds its own
 * editor, so nothing carries over from one to the next. A function ending in _data supplies the
 * rows for the test of the same name, which runs once per row.
 */
#include "ctimeedit.h"
#include "guitest.h"

#include <QLineEdit>

namespace {

// The line edit is looked up as a child because QAbstractSpinBox::lineEdit() is protected and
// cannot be called from a test.
QLineEdit *lineEdit(const CTimeEdit &edit)
{
    return edit.findChild<QLineEdit *>();
}

} // namespace

class TestCTimeEdit : public QObject
{
    Q_OBJECT

private slots:
    void newEditor()
    {
        CTimeEdit edit;
        // A new editor already holds 128 but shows an empty text. Setting 128 again must still
        // write "--:--", so setValue() may not return early when the number is unchanged.
        QCOMPARE(edit.value(), 128);
        QCOMPARE(lineEdit(edit)->text(), QString());
        edit.setValue(128);
        QCOMPARE(lineEdit(edit)->text(), QStringLiteral("--:--"));
        // A new special text does not touch what is on display; it shows with the next setValue().
        edit.setSpecialText(QStringLiteral("off"));
        QCOMPARE(lineEdit(edit)->text(), QStringLiteral("--:--"));
        edit.setValue(128);
        QCOMPARE(lineEdit(edit)->text(), QStringLiteral("off"));
    }

    void setValue_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        // Numbers outside 0 to 96 are clamped to the nearer end: 100 becomes 96 and -5 becomes 0.
        // 128 is also above 96 but is exempt, because it means no time.
        QTest::newRow("above the range") << 100 << 96 << "24:00";
        QTest::newRow("below the range") << -5 << 0 << "00:00";
        QTest::newRow("quarter") << 53 << 53 << "13:15";
        QTest::newRow("no time") << 128 << 128 << "--:--";
    }

    void setValue()
    {
        QFETCH(int, value);
        QFETCH(int, stored);
        QFETCH(QString, shown);
        CTimeEdit edit;
        edit.setValue(value);
        QCOMPARE(edit.value(), stored);
        QCOMPARE(lineEdit(edit)->text(), shown);
    }

    void setRangeKeepsValueAndText()
    {
        CTimeEdit edit;
        edit.setValue(4);
        // Narrowing the range does not clamp the number already held: 4 (01:00) stays although the
        // new minimum is 8 (02:00).
        edit.setRange(8, 80);
        QCOMPARE(edit.value(), 4);
        QCOMPARE(lineEdit(edit)->text(), QStringLiteral("01:00"));
    }

    void typing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("13:30") << "13:30" << 54 << "13:30";
        // No two-digit hour starts with 8, so Enter completes it to 08:00, which is 8 * 4 = 32. A
        // lone 2 could still become 20 to 23, so it is not completed and the result is 128.
        QTest::newRow("8 is completed") << "8" << 32 << "08:00";
        QTest::newRow("12 is completed") << "12" << 48 << "12:00";
        QTest::newRow("1:3 is completed") << "1:3" << 6 << "01:30";
        // The 4 can only begin minutes in the forties, and these go down to the quarter before:
        // 12:30, which is 12 * 4 + 2 = 50.
        QTest::newRow("minutes rounded down") << "12:4" << 50 << "12:30";
        QTest::newRow("2 may start an hour") << "2" << 128 << "--:--";
        // The 5 is refused after the 2, the remaining keys give "2:00", and Enter pads this to
        // 02:00, which is 8.
        QTest::newRow("filter refuses 25") << "25:00" << 8 << "02:00";
    }

    // Typed text is stored on Enter, completed first when it is short.
    void typing()
    {
        QFETCH(QString, typed);
        QFETCH(int, value);
        QFETCH(QString, shown);
        CTimeEdit edit;
        QTest::keyClicks(&edit, typed);
        QTest::keyClick(&edit, Qt::Key_Enter);
        QCOMPARE(edit.value(), value);
        QCOMPARE(lineEdit(edit)->text(), shown);
    }

    // Typing over a selection replaces it, and the typed time is the value at once, so that
    // a cell delegate committing on Tab or focus loss takes it.
    void typingOverSelection()
    {
        CTimeEdit edit;
        edit.setValue(88);
        // 88 shows as 22:00. With all of it selected, the first key replaces the whole text
        // instead of being refused as a sixth character.
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&edit, QStringLiteral("21:15"));
        QCOMPARE(lineEdit(edit)->text(), QStringLiteral("21:15"));
        // Read before any Enter: 21 * 4 + 1 = 85 has to be there as soon as the last digit is
        // typed.
        QCOMPARE(edit.value(), 85);
        lineEdit(edit)->clear();
        QTest::keyClicks(&edit, QStringLiteral("7:30"));
        // "7:30" counts as 7 * 4 + 2 = 30 while still unpadded; only Enter rewrites the text as
        // 07:30.
        QCOMPARE(edit.value(), 30);
        QTest::keyClick(&edit, Qt::Key_Enter);
        QCOMPARE(lineEdit(edit)->text(), QStringLiteral("07:30"));
        QCOMPARE(edit.value(), 30);
    }

    void itemRange_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("value");
        // The limits are quarter hours too, so 1 to 8 means 00:15 to 02:00. A refused row ends
        // with the starting value 4, shown as 01:00.
        QTest::newRow("1 to 8 takes 02:00") << 1.0 << 8.0 << "02:00" << "02:00" << 8;
        QTest::newRow("1 to 8 refuses 24:00") << 1.0 << 8.0 << "24:00" << "01:00" << 4;
        QTest::newRow("1 to 8 refuses 03:00") << 1.0 << 8.0 << "03:00" << "01:00" << 4;
        QTest::newRow("1 to 8 refuses 00:00") << 1.0 << 8.0 << "00:00" << "01:00" << 4;
        QTest::newRow("0 to 95 refuses 24:00") << 0.0 << 95.0 << "24:00" << "01:00" << 4;
        QTest::newRow("0 to 95 takes 23:45") << 0.0 << 95.0 << "23:45" << "23:45" << 95;
        // Equal limits of 0 and 0 count as no limit, and limits beyond a day shrink to it, so both
        // rows accept 24:00 as 96.
        QTest::newRow("no limits: the day") << 0.0 << 0.0 << "24:00" << "24:00" << 96;
        QTest::newRow("beyond a day: the day") << -4.0 << 200.0 << "24:00" << "24:00" << 96;
    }

    // A time outside the item's range is refused as typed and on Enter, never clamped.
    void itemRange()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, value);
        CTimeEdit edit;
        edit.setItemRange(min, max);
        edit.setValue(4);
        lineEdit(edit)->selectAll();
        QTest::keyClicks(&edit, typed);
        QTest::keyClick(&edit, Qt::Key_Enter);
        QCOMPARE(edit.value(), value);
        QCOMPARE(lineEdit(edit)->text(), shown);
    }

    void noTimeTextOnEnter()
    {
        CTimeEdit edit;
        edit.setValue(40);
        // setText() goes past the key filter, so this checks that Return itself reads "--:--" as
        // 128 and does not keep the 40.
        lineEdit(edit)->setText(QStringLiteral("--:--"));
        QTest::keyClick(&edit, Qt::Key_Return);
        QCOMPARE(edit.value(), 128);
    }

    void steps_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("cursorAfter");
        const int up = Qt::Key_Up;
        const int down = Qt::Key_Down;
        // Cursor positions 0 and 1 step by an hour, which is 4, and positions 4 and 5 by a
        // quarter, which is 1. Position 2, the colon, steps nothing, so 32 stays at 08:00.
        QTest::newRow("hours up") << 0 << 32 << 1 << up << "09:00" << 1;
        QTest::newRow("hours at the start") << 0 << 32 << 0 << up << "09:00" << 0;
        QTest::newRow("minutes up") << 0 << 32 << 4 << up << "08:15" << 4;
        QTest::newRow("minutes down at the end") << 0 << 32 << 5 << down << "07:45" << 5;
        QTest::newRow("colon changes nothing") << 0 << 32 << 2 << up << "08:00" << 2;
        // A step past either end leads to no time: 96 + 1 and 0 - 4 both give "--:--". From there
        // a step in either direction, even at the colon, goes to the minimum.
        QTest::newRow("past the maximum") << 0 << 96 << 4 << up << "--:--" << 4;
        QTest::newRow("past the minimum") << 0 << 0 << 1 << down << "--:--" << 1;
        QTest::newRow("out of no time") << 0 << 128 << 5 << down << "00:00" << 5;
        QTest::newRow("out of no time at the colon") << 0 << 128 << 2 << up << "00:00" << 2;
        QTest::newRow("out of no time to the minimum") << 32 << 128 << 5 << up << "08:00" << 5;
        QTest::newRow("below a minimum") << 32 << 32 << 4 << down << "--:--" << 4;
    }

    // Up and Down step the part under the cursor and leave the cursor there.
    void steps()
    {
        QFETCH(int, minimum);
        QFETCH(int, value);
        QFETCH(int, cursor);
        QFETCH(int, key);
        QFETCH(QString, shown);
        QFETCH(int, cursorAfter);
        CTimeEdit edit;
        edit.setRange(minimum, 96);
        edit.setValue(value);
        lineEdit(edit)->setCursorPosition(cursor);
        QTest::keyClick(&edit, Qt::Key(key));
        QCOMPARE(lineEdit(edit)->text(), shown);
        QCOMPARE(lineEdit(edit)->cursorPosition(), cursorAfter);
    }

    // Repeated steps keep working on the same part.
    void repeatedSteps()
    {
        CTimeEdit edit;
        edit.setValue(32);
        lineEdit(edit)->setCursorPosition(1);
        QTest::keyClick(&edit, Qt::Key_Up);
        QTest::keyClick(&edit, Qt::Key_Up);
        QCOMPARE(lineEdit(edit)->text(), QStringLiteral("10:00"));
        QCOMPARE(edit.value(), 40);
        // The cursor is still in the hours after two rewrites of the text, so stepBy(-1) takes
        // away 4 and not 1.
        edit.stepBy(-1);
        QCOMPARE(edit.value(), 36);
    }

    void stepFromTheMaximumAroundThroughNoTime()
    {
        CTimeEdit edit;
        edit.setValue(96);
        // Position 4 selects the minutes. The first step goes from 96 to 128, and the second
        // starts again at the minimum, 0.
        lineEdit(edit)->setCursorPosition(4);
        edit.stepBy(1);
        QCOMPARE(edit.value(), 128);
        edit.stepBy(1);
        QCOMPARE(edit.value(), 0);
    }

    void stepsStopAtTheEndsWithoutNoTime_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("shown");
        // With no time ruled out, a step that would leave 1 to 95 changes nothing, so 95 stays at
        // 23:45 and 1 at 00:15.
        QTest::newRow("past the maximum") << 95 << 1 << "23:45";
        QTest::newRow("past the minimum") << 1 << -1 << "00:15";
    }
    // An item that has no "no time" never sees "--:--" in its editor, stepped or typed.
    void stepsStopAtTheEndsWithoutNoTime()
    {
        QFETCH(int, value);
        QFETCH(int, step);
        QFETCH(QString, shown);
        CTimeEdit edit;
        edit.setNoTimeAllowed(false);
        edit.setRange(1, 95);
        edit.setValue(value);
        lineEdit(edit)->setCursorPosition(4);
        edit.stepBy(step);
        QCOMPARE(edit.value(), value);
        QCOMPARE(lineEdit(edit)->text(), shown);
        // validate() takes its text and position by non-const reference, so both need variables.
        // The same "--:--" is acceptable in an editor that allows no time.
        QString text = QStringLiteral("--:--");
        int pos = 0;
        QCOMPARE(int(edit.validate(text, pos)), int(QValidator::Invalid));
    }

    void validate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::newRow("in range") << "13:30" << int(QValidator::Acceptable);
        QTest::newRow("no time") << "--:--" << int(QValidator::Acceptable);
        // 24:15 would be 97, one quarter beyond the day. "13:" is merely unfinished and so
        // intermediate, whereas "1-" cannot grow into a time or into "--:--".
        QTest::newRow("out of range") << "24:15" << int(QValidator::Invalid);
        QTest::newRow("short") << "13:" << int(QValidator::Intermediate);
        QTest::newRow("short with dash") << "1-" << int(QValidator::Invalid);
        QTest::newRow("empty") << "" << int(QValidator::Invalid);
        QTest::newRow("long") << "013:30" << int(QValidator::Invalid);
    }

    void validate()
    {
        QFETCH(QString, text);
        QFETCH(int, state);
        CTimeEdit edit;
        int pos = 0;
        QCOMPARE(int(edit.validate(text, pos)), state);
    }
};

// The moc output is included after the class because Q_OBJECT stands in a .cpp file here, with no
// header for moc to work from.
KELVARA_GUI_TEST_MAIN(TestCTimeEdit)
#include "tst_ctimeedit.moc"
