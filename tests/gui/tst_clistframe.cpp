/*
 * Checks three small widgets by their visible state: a checkable list row with text and count, a
 * colour bubble and a pixmap that switches between two pictures. The row's look can run ahead of
 * its state: a press already shows the checked colour, which goes again if the mouse leaves before
 * the release. The helpers therefore read child labels and the style sheet, and a signal spy
 * counts clicked(), which comes from a finished mouse click or click() but not from setChecked().
 */
#include "cbubblewidget.h"
#include "clistframe.h"
#include "cpixmapwidget.h"
#include "guitest.h"

#include <QLabel>
#include <QSignalSpy>

namespace {

// Finds a child label by its object name; null if the widget has none.
QLabel *label(QWidget *widget, const char *name)
{
    return widget->findChild<QLabel *>(QString::fromLatin1(name));
}

// Looks for the highlight colour in the frame's own style sheet, so it tells the look and not the
// checked state.
bool looksChecked(const QWidget *frame)
{
    return frame->styleSheet().contains(QStringLiteral("background-color: #ffd500"));
}

QImage image(const QPixmap &pixmap)
{
    // QPixmap has no comparison and QImage counts a different format as a difference, so both
    // sides are brought to one format.
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestCListFrame : public QObject
{
    Q_OBJECT

private slots:
    void newFrame()
    {
        CListFrame frame;
        QVERIFY(!frame.isChecked());
        QVERIFY(!looksChecked(&frame));
        QCOMPARE(frame.height(), 30);
        QCOMPARE(label(&frame, "l_count")->text(), QStringLiteral("Nr."));
        QCOMPARE(frame.text(), QStringLiteral("Text"));
        frame.setText(QStringLiteral("Temperatur"));
        QCOMPARE(frame.text(), QStringLiteral("Temperatur"));
    }

    // The eye shows whether the group has visible items: open with a count, crossed without.
    void count()
    {
        CListFrame frame;
        const QImage open = image(QPixmap(QStringLiteral(":/svg-icons/icon_sichtbar.svg")));
        const QImage crossed = image(QPixmap(QStringLiteral(":/svg-icons/icon_nicht_sichtbar.svg")));
        // Two missing icons would compare equal and let the checks below pass, so both must load
        // and differ.
        QVERIFY(!open.isNull());
        QVERIFY(!crossed.isNull());
        QVERIFY(open != crossed);
        QCOMPARE(image(label(&frame, "l_icon")->pixmap(Qt::ReturnByValue)), crossed);

        frame.setCount(3);
        QCOMPARE(label(&frame, "l_count")->text(), QStringLiteral("3"));
        QCOMPARE(image(label(&frame, "l_icon")->pixmap(Qt::ReturnByValue)), open);
        // A count of 0 empties the label instead of showing "0"; the "Nr." of a new frame does not
        // come back.
        frame.setCount(0);
        QCOMPARE(label(&frame, "l_count")->text(), QString());
        QCOMPARE(image(label(&frame, "l_icon")->pixmap(Qt::ReturnByValue)), crossed);
    }

    void pressDragOutRelease()
    {
        CListFrame frame;
        frame.resize(300, 30);
        frame.show();
        QSignalSpy clicked(&frame, SIGNAL(clicked(bool)));
        QTest::mousePress(&frame, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
        QVERIFY(looksChecked(&frame));
        // The event is built by hand so that it reports the left button as held. y = 60 lies below
        // the frame, which is 30 high.
        QMouseEvent move(QEvent::MouseMove, QPointF(20, 60), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame, &move);
        QVERIFY(!looksChecked(&frame));
        QTest::mouseRelease(&frame, Qt::LeftButton, Qt::NoModifier, QPoint(20, 60));
        QVERIFY(!frame.isChecked());
        QVERIFY(!looksChecked(&frame));
        QCOMPARE(clicked.count(), 0);
    }

    // Without a move in between the release itself restores the plain look.
    void releaseOutsideWithoutMove()
    {
        CListFrame frame;
        frame.resize(300, 30);
        frame.show();
        QSignalSpy clicked(&frame, SIGNAL(clicked(bool)));
        QTest::mousePress(&frame, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
        // x = 320 lies right of the frame, which is 300 wide.
        QTest::mouseRelease(&frame, Qt::LeftButton, Qt::NoModifier, QPoint(320, 15));
        QVERIFY(!frame.isChecked());
        QVERIFY(!looksChecked(&frame));
        QCOMPARE(clicked.count(), 0);
    }

    void pressReleaseInside()
    {
        CListFrame frame;
        frame.resize(300, 30);
        frame.show();
        QSignalSpy clicked(&frame, SIGNAL(clicked(bool)));
        QTest::mouseClick(&frame, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
        QVERIFY(frame.isChecked());
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toBool(), true);
        // A checked frame ignores further clicks.
        QTest::mouseClick(&frame, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
        QCOMPARE(clicked.count(), 1);
        QVERIFY(frame.isChecked());
    }

    void click()
    {
        CListFrame frame;
        QSignalSpy clicked(&frame, SIGNAL(clicked(bool)));
        // click() works on a frame that is not shown and, like the mouse, emits nothing once the
        // frame is checked.
        frame.click();
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toBool(), true);
        QVERIFY(looksChecked(&frame));
        frame.click();
        QCOMPARE(clicked.count(), 1);
    }

    void setCheckedEmitsNothing()
    {
        CListFrame frame;
        QSignalSpy clicked(&frame, SIGNAL(clicked(bool)));
        frame.setChecked(true);
        QVERIFY(looksChecked(&frame));
        frame.setChecked(false);
        QVERIFY(!looksChecked(&frame));
        QCOMPARE(clicked.count(), 0);
    }

    void bubbleColour()
    {
        CBubbleWidget bubble;
        QLabel *swatch = label(&bubble, "l_bubble");
        QCOMPARE(swatch->size(), QSize(12, 12));
        bubble.setColor(QColor(0x12, 0xab, 0xef));
        QCOMPARE(swatch->styleSheet(), QStringLiteral("QLabel { background-color: #12abef;}"));
        // An invalid colour clears the style sheet, just as resetColor() does.
        bubble.setColor(QColor());
        QCOMPARE(swatch->styleSheet(), QString());
        bubble.setColor(Qt::red);
        bubble.resetColor();
        QCOMPARE(swatch->styleSheet(), QString());
    }

    void pixmapSwitches()
    {
        QPixmap on(4, 4);
        on.fill(Qt::green);
        QPixmap off(4, 4);
        off.fill(Qt::gray);
        CPixmapWidget lamp(on, off);
        QLabel *shown = label(&lamp, "l_pixmap");
        // A new lamp is inactive and shows the off pixmap.
        QCOMPARE(image(shown->pixmap(Qt::ReturnByValue)), image(off));
        lamp.setActive(true);
        QCOMPARE(image(shown->pixmap(Qt::ReturnByValue)), image(on));
        // Cleared while active, so the label must go blank at once; the off pixmap is kept and
        // returns with setActive(false).
        lamp.clearActivePixmap();
        QVERIFY(shown->pixmap(Qt::ReturnByValue).isNull());
        lamp.setActive(false);
        QCOMPARE(image(shown->pixmap(Qt::ReturnByValue)), image(off));
        lamp.clearPixmaps();
        QVERIFY(shown->pixmap(Qt::ReturnByValue).isNull());
    }
};

KELVARA_GUI_TEST_MAIN(TestCListFrame)
#include "tst_clistframe.moc"
