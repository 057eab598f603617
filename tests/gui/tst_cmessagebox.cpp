/*
 * Runs Qt Test cases against the real CMessageBox and CProgressDialog widgets. The message box
 * cases come in two styles: those that call the blocking statics queue their answers in a
 * DialogAnswerer first and afterwards read back what it recorded, while the others build a box
 * themselves and inspect its child widgets by object name. Methods ending in _data fill a table,
 * and Qt Test runs the method of the same name without the suffix once per row. The progress
 * dialog cases drive one dialog through its setters and look at labels, bar and window size.
 */
#include "cmessagebox.h"
#include "cprogressdialog.h"
#include "dialoganswerer.h"
#include "guitest.h"

#include <QClipboard>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

using Buttons = QDialogButtonBox::StandardButtons;
// QTest::addColumn and QFETCH carry the values in a QVariant, which needs the flags type
// registered under this alias.
Q_DECLARE_METATYPE(Buttons)

class TestCMessageBox : public QObject
{
    Q_OBJECT

private slots:
    // Pairs each button set with a way of leaving the box and the value the static must return.
    // The results are written as plain numbers rather than enum names, so the test pins the
    // integers callers receive: 0x400 is Ok, 0x4000 Yes, 0x10000 No and 0x400000 Cancel.
    void answers_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("result");

        const Buttons ok = QDialogButtonBox::Ok;
        const Buttons yesNo = QDialogButtonBox::Yes | QDialogButtonBox::No;
        const Buttons yesNoCancel = yesNo | QDialogButtonBox::Cancel;
        const Buttons okCancel = QDialogButtonBox::Ok | QDialogButtonBox::Cancel;
        const Buttons okApply = QDialogButtonBox::Ok | QDialogButtonBox::Apply;
        // A lone Ok also stands for the way out, so Escape and closing give the same 0x400 as a
        // click.
        QTest::newRow("ok, escape") << ok << "escape" << 0x400;
        QTest::newRow("ok, close") << ok << "close" << 0x400;
        QTest::newRow("ok, clicked") << ok << "ok" << 0x400;
        // Without a Cancel button the No button takes the role of the way out; once Cancel is
        // there, as in the rows further down, it wins over No.
        QTest::newRow("yes/no, escape") << yesNo << "escape" << 0x10000;
        QTest::newRow("yes/no, close") << yesNo << "close" << 0x10000;
        QTest::newRow("yes/no, yes") << yesNo << "yes" << 0x4000;
        QTest::newRow("yes/no/cancel, escape") << yesNoCancel << "escape" << 0x400000;
        QTest::newRow("yes/no/cancel, close") << yesNoCancel << "close" << 0x400000;
        QTest::newRow("ok/cancel, escape") << okCancel << "escape" << 0x400000;
        // Neither a reject nor a no button: Escape is swallowed, closing gives 0.
        QTest::newRow("ok/apply, escape then ok") << okApply << "escape" << 0x400;
        QTest::newRow("ok/apply, close") << okApply << "close" << 0;
    }

    void answers()
    {
        QFETCH(Buttons, buttons);
        QFETCH(QString, answer);
        QFETCH(int, result);

        // The answers have to be queued before the static is called, because the call returns only
        // when the box has been left.
        DialogAnswerer answerer;
        if (answer == QLatin1String("escape"))
            answerer.escape();
        else if (answer == QLatin1String("close"))
            answerer.close();
        else if (answer == QLatin1String("ok"))
            answerer.button(QDialogButtonBox::Ok);
        else
            answerer.button(QDialogButtonBox::Yes);
        // Escape swallowed: the box is still open for the next answer.
        if (buttons == Buttons(QDialogButtonBox::Ok | QDialogButtonBox::Apply)
            && answer == QLatin1String("escape"))
            answerer.button(QDialogButtonBox::Ok);

        const int answered = CMessageBox::question(nullptr, QStringLiteral("Frage"),
                                                   QStringLiteral("Weiter?"), buttons);
        QCOMPARE(answered, result);
        // done() is checked after the result, so an answer that was queued but not used up fails
        // the row even when the returned number is right.
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        QCOMPARE(answerer.last().title, QStringLiteral("Frage"));
        QCOMPARE(answerer.last().text, QStringLiteral("Weiter?"));
        QCOMPARE(answerer.last().className, QStringLiteral("CMessageBox"));
    }

    void icons_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("information") << 1;
        QTest::newRow("warning") << 2;
        QTest::newRow("critical") << 3;
        QTest::newRow("question") << 4;
    }

    // Each static shows its kind's picture at the picture's own size.
    void icons()
    {
        // The kind only selects which static is called; the statics take no picture argument, so
        // the 32 by 32 pixmap recorded below comes from the box itself.
        QFETCH(int, kind);
        DialogAnswerer answerer;
        answerer.button(QDialogButtonBox::Ok);
        const QString title = QStringLiteral("Titel");
        const QString text = QStringLiteral("Text");
        const Buttons ok = QDialogButtonBox::Ok;
        int result = 0;
        switch (kind) {
        case 1: result = CMessageBox::information(nullptr, title, text, ok); break;
        case 2: result = CMessageBox::warning(nullptr, title, text, ok); break;
        case 3: result = CMessageBox::critical(nullptr, title, text, ok); break;
        default: result = CMessageBox::question(nullptr, title, text, ok); break;
        }
        QCOMPARE(result, 0x400);
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        QVERIFY(!answerer.last().pixmap.isNull());
        QCOMPARE(answerer.last().pixmap.size(), QSize(32, 32));
    }

    void noIconKind()
    {
        // Kind 0 drops the picture even though a valid 8 by 8 one is passed in, and the icon label
        // shrinks to nothing so that it takes no room beside the text. The box is not shown here,
        // so this must hold straight after construction.
        CMessageBox box(0, QStringLiteral("T"), QStringLiteral("x"), QPixmap(8, 8),
                        QDialogButtonBox::Ok);
        QVERIFY(box.pixmap().isNull());
        QCOMPARE(box.findChild<QLabel *>(QStringLiteral("l_icon"))->size(), QSize(0, 0));
        QCOMPARE(box.standardButtons(), Buttons(QDialogButtonBox::Ok));
        QCOMPARE(box.windowTitle(), QStringLiteral("T"));
        QCOMPARE(box.text(), QStringLiteral("x"));
    }

    // Whatever the text, the box stays on the screen with its buttons: a line too wide for it
    // wraps at its words, a word too wide for it (a long path) scrolls sideways, a text too tall
    // scrolls, a short one shows as it is. Every text can be selected and copied.
    void staysOnScreen_data()
    {
        // The columns are the text, whether the label must wrap, whether a scroll area must exist,
        // and the one unbreakable word that needs the sideways bar. An empty word means that no
        // sideways bar is expected.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wraps");
        QTest::addColumn<bool>("scrolls");
        QTest::addColumn<QString>("widestWord");
        QStringList lines{QStringLiteral("The device did not carry out 80 requests:")};
        for (int i = 0; i < 80; ++i)
            lines << QStringLiteral("Read Generic: Function denied! Function code 3, Register 0x7000, "
                                    "Exception code 2 (Illegal Data Address)");
        // A temporary folder of a company laptop, 200 characters to the file's name, most of
        // them in one folder name that has no place to break.
        QString folder = QStringLiteral("Kelvara_Zudozevi_Service_Session");
        // Grows from 32 characters in steps of 31: 63, 94, 125, then 156, where the loop ends.
        while (folder.size() < 150)
            folder += QStringLiteral("_Fieldservice_Department_Europe");
        const QString name = QStringLiteral("para_kept_XXXX.prx");
        // The 26 counts the 25 characters of the leading directory and the slash before the file
        // name. With an 18 character name, 200 - 26 - 18 leaves 156 for the folder, which is just
        // what the loop produced.
        const QString path = QStringLiteral("/home/service.technician/") + folder.left(200 - 26 - name.size()) + QLatin1Char('/') + name;
        QCOMPARE(path.size(), 200);
        QTest::newRow("short") << QStringLiteral("Connection to 127.0.0.1:502 lost.") << false << false << QString();
        // Ten entries, the heading and nine requests, joined by blanks into a single line: too
        // wide for the screen, but once wrapped still short enough to need no scrolling.
        QTest::newRow("wide") << lines.mid(0, 10).join(QLatin1Char(' ')) << true << false << QString();
        QTest::newRow("long list") << lines.join(QLatin1Char('\n')) << true << true << QString();
        QTest::newRow("long line") << lines.join(QLatin1Char(' ')) << true << true << QString();
        // The widest word is the folder with the slash behind it, 157 characters, since a line may
        // break at a slash but not within the folder name.
        QTest::newRow("long path")
            << QStringLiteral("Firmware update aborted! The parameters of the device were kept in the file '%1'.").arg(path)
            << true << true << folder.left(200 - 26 - name.size()) + QLatin1Char('/');
    }
    void staysOnScreen()
    {
        QFETCH(QString, text);
        QFETCH(bool, wraps);
        QFETCH(bool, scrolls);
        QFETCH(QString, widestWord);
        CMessageBox box(2, QStringLiteral("Device communication"), text, QPixmap(QStringLiteral(":/svg-icons/icon_warnung.svg")),
                        QDialogButtonBox::Ok, nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        box.show();
        // The frame belongs to the window system, so frameGeometry() is only meaningful once the
        // window is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QRect screen = box.screen()->availableGeometry();
        QVERIFY2(screen.contains(box.frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2 box on a %3x%4 screen")
                                .arg(box.frameGeometry().width()).arg(box.frameGeometry().height())
                                .arg(screen.width()).arg(screen.height())));
        QWidget *ok = box.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        // The button's position is relative to its parent, so it is mapped into the box's
        // coordinates before the two rectangles are compared.
        QVERIFY(box.rect().contains(QRect(ok->mapTo(&box, QPoint(0, 0)), ok->size())));
        QCOMPARE(box.text(), text);
        auto *label = box.findChild<QLabel *>(QStringLiteral("l_text"));
        QCOMPARE(label->wordWrap(), wraps);
        // All of the text's width in view, or within reach of the sideways bar.
        QVERIFY(label->width() >= label->sizeHint().width() || wraps);
        auto *area = box.findChild<QScrollArea *>();
        // The scroll area exists only for texts that need it; for the "short" and "wide" rows
        // findChild must return null.
        QCOMPARE(area != nullptr, scrolls);
        // Applies to "long list" and "long line": tall texts of ordinary words, which must scroll
        // downwards only.
        if (area && widestWord.isEmpty()) {
            QVERIFY(area->verticalScrollBar()->isVisible() && area->verticalScrollBar()->maximum() > 0);
            QVERIFY(!area->horizontalScrollBar()->isVisible());
        }
        // Only "long path" gets here. It expects scrolling, so the comparison above has already
        // ended the test if area were null.
        if (!widestWord.isEmpty()) {
            // The word is laid out whole in the label, and the bar reaches both of its ends.
            QVERIFY2(label->fontMetrics().horizontalAdvance(widestWord) <= label->contentsRect().width(),
                     qPrintable(QStringLiteral("%1 px word in a %2 px label")
                                    .arg(label->fontMetrics().horizontalAdvance(widestWord))
                                    .arg(label->contentsRect().width())));
            QScrollBar *sideways = area->horizontalScrollBar();
            QVERIFY(sideways->isVisible());
            // The bar's range is the part of the label that does not fit: a 1200 pixel label in an
            // 800 pixel viewport gives a maximum of 400. A smaller maximum would leave the end of
            // the word out of reach.
            QCOMPARE(sideways->maximum(), label->width() - area->viewport()->width());
            // Either the wrapped text fits the viewport in height, or a vertical bar leads to the
            // rest; the sideways bar itself takes away some of that height.
            QVERIFY(area->viewport()->height() >= label->heightForWidth(label->width())
                    || area->verticalScrollBar()->isVisible());
        }
        // The row's tag becomes part of the file name with its blanks replaced, so "long path" is
        // saved as cmessagebox_long_path and rows do not overwrite each other.
        QVERIFY(GuiTest::saveScreenshot(&box, QStringLiteral("cmessagebox_%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'))));
        // Selected whole from the keyboard and copied as it stands.
        QCOMPARE(label->textInteractionFlags(), Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // Key events reach the label's selection handling only with keyboard selection enabled,
        // and the focus is set as it would be for a user.
        label->setFocus();
        QTest::keyClick(label, Qt::Key_A, Qt::ControlModifier);
        // Qt hands out a selection with U+2029 between paragraphs instead of a newline, which
        // matters for "long list". The clipboard text below has plain newlines already and is
        // compared unchanged.
        QCOMPARE(label->selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')), text);
        QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }

    void progressRange()
    {
        CProgressDialog dialog;
        auto *range = dialog.findChild<QLabel *>(QStringLiteral("l_range"));
        auto *bar = dialog.findChild<QProgressBar *>(QStringLiteral("pb_progress"));
        QCOMPARE(dialog.windowModality(), Qt::WindowModal);
        QCOMPARE(bar->maximum(), 100);
        // isVisible() is false for every child of a hidden window, so the dialog must be shown
        // first for the visibility checks below to say anything about the label itself.
        dialog.show();
        dialog.setRange(0, 8);
        QCOMPARE(range->text(), QStringLiteral("0 of 8"));
        dialog.setProgress(3);
        QCOMPARE(range->text(), QStringLiteral("3 of 8"));
        QCOMPARE(bar->value(), 3);
        // The range text is kept up to date while the label is hidden, so making it visible needs
        // no further update.
        QVERIFY(!range->isVisible());
        dialog.setRangeVisible(true);
        QVERIFY(range->isVisible());
    }

    // The window is as wide as its title needs, so the title bar does not cut it.
    void progressTitleWhole()
    {
        CProgressDialog dialog;
        const QString title = QStringLiteral("Automatisches Firmware-Update");
        dialog.setWindowTitle(title);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QFont bold = dialog.font();
        bold.setBold(true);
        // Measured in bold, which is usually wider than the dialog's own font, plus 120 pixels on
        // top: a title 300 pixels wide asks for a dialog of at least 420.
        QVERIFY2(dialog.width() >= QFontMetrics(bold).horizontalAdvance(title) + 120, qPrintable(QString::number(dialog.width())));
        QVERIFY(dialog.width() <= dialog.screen()->availableGeometry().width());
    }

    // A language change translates the fixed label; title and range stay as set.
    void progressLanguageChange()
    {
        CProgressDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Firmware Update"));
        dialog.setRange(0, 8);
        dialog.setProgress(5);
        // The language is switched after title, range and progress are set, so the live dialog has
        // to translate itself without resetting them: "5 of 8" must survive.
        QVERIFY(GuiTest::setLanguage(QStringLiteral("lang_de.qm")));
        auto *progress = dialog.findChild<QLabel *>(QStringLiteral("l_progress"));
        QCOMPARE(progress->text(), QStringLiteral("Fortschritt:"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Firmware Update"));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("l_range"))->text(), QStringLiteral("5 of 8"));
        // A second switch shows that the same label follows each change, not just the first, and
        // ends the test with the English text back.
        QVERIFY(GuiTest::setLanguage(QString()));
        QCOMPARE(progress->text(), QStringLiteral("Progress:"));
    }
};

KELVARA_GUI_TEST_MAIN(TestCMessageBox)
#include "tst_cmessagebox.moc"
