/*
 * Pins down how the button bar lays out, finds, enables and wires its buttons, and how a page
 * passes its connection state and cycle time to a bar inside it. Most tests follow one path: add
 * typed buttons, enable the bar, click, then compare signal counts with the ticks of the bar's
 * timer. The type has to be set before a button is added and the bar enabled before a click.
 * Counts are compared with observed ticks rather than elapsed time, so a slow machine does not
 * upset them.
 */
#include "cbasewidget.h"
#include "cbuttonbar.h"
#include "cpushbutton.h"
#include "guitest.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Short, so that the tests which wait for real ticks end soon; the bar's own default is 1000 ms.
constexpr int TICK_MS = 100;

// The type is set before the bar sees the button, since the bar wires by the type it finds at that
// moment. The bar becomes the button's parent and deletes it, so callers keep a plain pointer.
CPushButton *addButton(CButtonBar *bar, int type, bool checkable = false)
{
    auto *button = new CPushButton;
    button->setType(type);
    button->setCheckable(checkable);
    bar->addButton(button);
    return button;
}

// The timer has no name to search for; the lookup by class relies on the bar having a single
// timer.
QTimer *cycleTimer(CButtonBar *bar)
{
    return bar->findChild<QTimer *>();
}

} // namespace

// QtTest runs each private slot as a test, with wiring() once per row of wiring_data(). A failed
// check returns from its function at once, so a pointer checked by QVERIFY may be used in the
// lines after it.
class TestCButtonBar : public QObject
{
    Q_OBJECT

private slots:
    // A new button is disabled, and click() does nothing on a disabled button. That is why the
    // other tests enable the bar before they click.
    void newButton()
    {
        CPushButton button;
        QCOMPARE(button.type(), CPushButton::BUTTON_NONE);
        QVERIFY(!button.isEnabled());
        QVERIFY(button.isFlat());
        QVERIFY(!button.isCheckable());
        QCOMPARE(button.minimumSize(), QSize(40, 40));
        QCOMPARE(button.maximumSize(), QSize(40, 40));
        QCOMPARE(button.iconSize(), QSize(26, 26));
        button.setType(CPushButton::BUTTON_SAVE);
        QCOMPARE(int(button.type()), 21);
    }

    void newBar()
    {
        CButtonBar bar;
        QCOMPARE(bar.objectName(), QStringLiteral("ButtonBar"));
        QCOMPARE(bar.minimumHeight(), 40);
        QCOMPARE(bar.maximumHeight(), 40);
        auto *layout = bar.findChild<QHBoxLayout *>(QStringLiteral("horizontalLayout"));
        QVERIFY(layout);
        QCOMPARE(layout->spacing(), 9);
        QCOMPARE(layout->contentsMargins(), QMargins());
        // The single item is the stretch that keeps the buttons to one side; it stays last as
        // buttons are added.
        QCOMPARE(layout->count(), 1);
        QVERIFY(layout->itemAt(0)->spacerItem());
        QTimer *timer = cycleTimer(&bar);
        QVERIFY(timer);
        QVERIFY(!timer->isActive());
        QVERIFY(!timer->isSingleShot());
        // The interval shows when a cyclic button starts the timer.
        CPushButton *button = addButton(&bar, CPushButton::BUTTON_READ_CYCLIC, true);
        bar.setEnabled(true);
        button->click();
        QCOMPARE(timer->interval(), 1000);
    }

    void wiring_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("readsPerClick");
        QTest::addColumn<int>("writesPerClick");
        QTest::addColumn<bool>("cyclic");

        const char *names[] = {"none", "read", "read cyclic", "write", "write cyclic",
                               "read write", "read write cyclic", "print", "print pdf", "info",
                               "record", "continuous", "autoscale", "remove marker",
                               "load settings", "save settings", "read record", "erase record",
                               "set date time", "unused 19", "load", "save"};
        // The row number is the type value, so the order of the names must match the button types,
        // with a placeholder at 19. The two "read write" types, 5 and 6, are expected to emit the
        // write signal only.
        for (int type = 0; type <= 21; ++type) {
            const int reads = type == 1 || type == 2 ? 1 : 0;
            const int writes = type == 3 || type == 4 || type == 5 || type == 6 ? 1 : 0;
            const bool cyclic = type == 2 || type == 4 || type == 6;
            QTest::newRow(names[type]) << type << reads << writes << cyclic;
        }
    }

    // One-shot buttons emit per click; cyclic ones once when checked and once per tick of
    // the bar's timer until unchecked; all other types are only placed.
    void wiring()
    {
        QFETCH(int, type);
        QFETCH(int, readsPerClick);
        QFETCH(int, writesPerClick);
        QFETCH(bool, cyclic);

        CButtonBar bar;
        // Set before the click, because a new interval takes effect only when the timer starts.
        bar.setInterval(TICK_MS);
        CPushButton *button = addButton(&bar, type, cyclic);
        bar.setEnabled(true);
        QSignalSpy reads(&bar, SIGNAL(readTriggered()));
        QSignalSpy writes(&bar, SIGNAL(writeTriggered()));
        QTimer *timer = cycleTimer(&bar);
        QSignalSpy ticks(timer, SIGNAL(timeout()));

        // Two clicks show that each one emits: a read button gives 2 reads and 0 writes, a print
        // button 0 of both.
        if (!cyclic) {
            button->click();
            button->click();
            QCOMPARE(reads.count(), 2 * readsPerClick);
            QCOMPARE(writes.count(), 2 * writesPerClick);
            QVERIFY(!timer->isActive());
            return;
        }

        button->click();
        QVERIFY(button->isChecked());
        QCOMPARE(reads.count(), readsPerClick);
        QCOMPARE(writes.count(), writesPerClick);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), TICK_MS);
        // The click itself counts once, then every tick: after 2 ticks a cyclic read stands at 1 *
        // (1 + 2) = 3. A third tick in the same wait would raise both sides alike.
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 2, 2000);
        QCOMPARE(reads.count(), readsPerClick * (1 + ticks.count()));
        QCOMPARE(writes.count(), writesPerClick * (1 + ticks.count()));

        button->click();
        QVERIFY(!timer->isActive());
        const int readsAtStop = reads.count();
        const int writesAtStop = writes.count();
        // wait() returns false when no tick arrives, so three whole periods must pass in silence.
        QVERIFY(!ticks.wait(3 * TICK_MS));
        QCOMPARE(reads.count(), readsAtStop);
        QCOMPARE(writes.count(), writesAtStop);
    }

    // One timer per bar: each tick serves every cyclic button, and unchecking any stops all.
    void oneTimerServesAllCyclicButtons()
    {
        CButtonBar bar;
        bar.setInterval(TICK_MS);
        CPushButton *read = addButton(&bar, CPushButton::BUTTON_READ_CYCLIC, true);
        CPushButton *write = addButton(&bar, CPushButton::BUTTON_WRITE_CYCLIC, true);
        addButton(&bar, CPushButton::BUTTON_READ_CYCLIC, true);
        bar.setEnabled(true);
        QSignalSpy reads(&bar, SIGNAL(readTriggered()));
        QSignalSpy writes(&bar, SIGNAL(writeTriggered()));
        QSignalSpy ticks(cycleTimer(&bar), SIGNAL(timeout()));

        // Only this button is checked, yet the tick also serves the other two. After one tick
        // there are 1 + 2 * 1 = 3 reads and 1 write.
        read->click();
        QVERIFY(ticks.wait(2000));
        // Two read-cyclic buttons: two connections from the one timer.
        QCOMPARE(reads.count(), 1 + 2 * ticks.count());
        QCOMPARE(writes.count(), ticks.count());

        // No event loop runs from here on, so the tick count stands still and the one extra write
        // comes from the click.
        write->click();
        QCOMPARE(writes.count(), ticks.count() + 1);
        // Unchecking the write button stops the shared timer although the read button stays
        // checked.
        write->click();
        QVERIFY(!cycleTimer(&bar)->isActive());
        QVERIFY(read->isChecked());
    }

    void intervalAppliesAtNextStart()
    {
        CButtonBar bar;
        CPushButton *button = addButton(&bar, CPushButton::BUTTON_READ_CYCLIC, true);
        bar.setEnabled(true);
        QSignalSpy reads(&bar, SIGNAL(readTriggered()));
        button->click();
        bar.setInterval(500);
        // The running timer keeps its 1000 ms; only unchecking and checking again brings in the
        // 500.
        QCOMPARE(cycleTimer(&bar)->interval(), 1000);
        button->click();
        button->click();
        QCOMPARE(cycleTimer(&bar)->interval(), 500);
        // One read for each time the button was checked. Unchecking emits nothing, and no tick can
        // arrive without an event loop.
        QCOMPARE(reads.count(), 2);
        // No period, or a negative one, keeps the last.
        button->click();
        // The button enters each round unchecked: the first click starts the timer, the second
        // stops it. The stopped timer still tells the interval it was started with.
        for (int ms : {0, -5}) {
            bar.setInterval(ms);
            button->click();
            button->click();
            QCOMPARE(cycleTimer(&bar)->interval(), 500);
        }
    }

    // The type counts at addButton: a later change rewires nothing.
    void typeChangedAfterAddIsNotRewired()
    {
        CButtonBar bar;
        CPushButton *button = addButton(&bar, CPushButton::BUTTON_NONE);
        button->setType(CPushButton::BUTTON_READ);
        bar.setEnabled(true);
        QSignalSpy reads(&bar, SIGNAL(readTriggered()));
        button->click();
        QCOMPARE(reads.count(), 0);
        // The lookup goes by the present type, unlike the wiring, so the button is found as a read
        // button that emits nothing.
        QCOMPARE(bar.button(CPushButton::BUTTON_READ), button);
    }

    void layoutAndLookup()
    {
        CButtonBar bar;
        QCOMPARE(bar.button(CPushButton::BUTTON_READ), nullptr);
        // Null buttons and items are ignored: the layout still holds just its stretch.
        bar.addButton(nullptr);
        bar.addItem(nullptr);
        auto *layout = bar.findChild<QHBoxLayout *>();
        QCOMPARE(layout->count(), 1);

        CPushButton *first = addButton(&bar, CPushButton::BUTTON_LOAD);
        auto *gap = new QSpacerItem(18, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
        bar.addItem(gap);
        CPushButton *second = addButton(&bar, CPushButton::BUTTON_LOAD);
        CPushButton *third = addButton(&bar, CPushButton::BUTTON_SAVE);

        // Three buttons, the gap and the stretch. New items go in before the stretch, so the gap
        // lands at 1 and the stretch moves on to 4.
        QCOMPARE(layout->count(), 5);
        QCOMPARE(layout->itemAt(1), static_cast<QLayoutItem *>(gap));
        QVERIFY(layout->itemAt(4)->spacerItem());
        QCOMPARE(first->parentWidget(), &bar);
        // Of two buttons with the same type, the one added first is returned.
        QCOMPARE(bar.button(CPushButton::BUTTON_LOAD), first);
        QCOMPARE(bar.button(CPushButton::BUTTON_SAVE), third);
        QCOMPARE(bar.buttons(), (QList<CPushButton *>{first, second, third}));
    }

    // The bar's own enabling reaches its widgets only; the bar and checked states stay.
    void setEnabledReachesTheButtonsOnly()
    {
        CButtonBar bar;
        CPushButton *read = addButton(&bar, CPushButton::BUTTON_READ_CYCLIC, true);
        CPushButton *print = addButton(&bar, CPushButton::BUTTON_PRINT);
        bar.setEnabled(true);
        read->click();
        bar.setEnabled(false);
        QVERIFY(bar.isEnabled());
        QVERIFY(!read->isEnabled());
        QVERIFY(!print->isEnabled());
        QVERIFY(read->isChecked());
        // Disabling does not end a cycle: the timer runs on, and the checked button shows as much.
        QVERIFY(cycleTimer(&bar)->isActive());
    }

    // A pressed button that cannot be used for a while (a dropped link being restored) still
    // shows that it is pressed: a pale yellow face, never the grey of a released one.
    void pressedLookWhileDisabled()
    {
        QWidget row;
        auto *layout = new QHBoxLayout(&row);
        QList<CPushButton *> buttons;
        for (int i = 0; i < 4; ++i) {
            auto *button = new CPushButton;
            button->setCheckable(true);
            button->setIcon(QIcon(QStringLiteral(":/svg-icons/icon_start.svg")));
            layout->addWidget(button);
            buttons.append(button);
        }
        // Released and usable, pressed and usable, pressed and disabled, released and disabled.
        buttons.at(0)->setEnabled(true);
        buttons.at(1)->setEnabled(true);
        // The last two buttons are never enabled, as a new button starts out disabled;
        // setChecked() works on them all the same, where click() would not.
        buttons.at(1)->setChecked(true);
        buttons.at(2)->setChecked(true);
        QVERIFY(!buttons.at(2)->isEnabled() && !buttons.at(3)->isEnabled());
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        const QImage image = row.grab().toImage();
        // The face beside the icon.
        const auto face = [&image](const QWidget *button) {
            // The icon of 26 pixels is centred in a button of 40, so it begins at (40 - 26) / 2 =
            // 7. Four pixels down, at half the width, is therefore plain face above it. The
            // button's geometry is in the row's coordinates, which are those of the grabbed image.
            return image.pixelColor(button->geometry().topLeft() + QPoint(20, 4));
        };
        QCOMPARE(face(buttons.at(0)), QColor(Qt::white));
        QCOMPARE(face(buttons.at(1)), QColor(QStringLiteral("#ffd500")));
        const QColor pressedDisabled = face(buttons.at(2));
        const QColor releasedDisabled = face(buttons.at(3));
        QCOMPARE(releasedDisabled, QColor(QStringLiteral("#e4e4e4")));
        // Any grey has equal channels and a difference of 0, so both limits demand a clear yellow
        // tint. The full yellow would pass them too, hence the separate comparison below.
        QVERIFY2(pressedDisabled.red() - pressedDisabled.blue() > 60
                     && pressedDisabled.green() - pressedDisabled.blue() > 40,
                 qPrintable(pressedDisabled.name()));
        QVERIFY(pressedDisabled != face(buttons.at(1)));
        GuiTest::saveScreenshot(&row, QStringLiteral("kit_button_states"));
    }

    // The page base reaches the bars at any depth; without a bar nothing changes.
    void baseWidgetDefaults()
    {
        CBaseWidget page;
        page.setObjectName(QStringLiteral("Parameter"));
        QCOMPARE(page.caption(), QStringLiteral("Parameter"));
        // There is no bar in the page yet; both calls must simply do nothing.
        page.setConnected(true);
        page.setCycleTime(300);

        // The bar sits inside a plain widget, a grandchild of the page, to show that the page
        // searches below its direct children.
        auto *inner = new QWidget(&page);
        auto *bar = new CButtonBar(inner);
        auto *layout = new QVBoxLayout(&page);
        layout->addWidget(inner);
        CPushButton *button = addButton(bar, CPushButton::BUTTON_READ_CYCLIC, true);

        // Repeated now that a bar exists. The cycle time shows only after the click, which starts
        // the timer with 300 ms.
        page.setConnected(true);
        page.setCycleTime(300);
        QVERIFY(button->isEnabled());
        button->click();
        QCOMPARE(cycleTimer(bar)->interval(), 300);
        page.setConnected(false);
        QVERIFY(!button->isEnabled());
    }
};

KELVARA_GUI_TEST_MAIN(TestCButtonBar)
#include "tst_cbuttonbar.moc"
