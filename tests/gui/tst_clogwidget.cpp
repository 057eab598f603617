/*
 * Exercises the log page as a user would: lines go in through log() and come out through the view,
 * the clipboard or a saved file. The view keeps the last 10000 lines and scrolls along while it
 * shows the end. save() opens modal dialogs and blocks, so their answers have to be queued in a
 * DialogAnswerer, or a timer started, before the call. A saved file has one header line and then
 * the log text, and a failed save must report the path and leave an older file as it was.
 */
#include "clogwidget.h"
#include "dialoganswerer.h"
#include "focuschain.h"
#include "guitest.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>

class TestCLogWidget : public QObject
{
    Q_OBJECT

private:
    static QPlainTextEdit *view(CLogWidget &page)
    {
        return page.findChild<QPlainTextEdit *>(QStringLiteral("logOutputWidget"));
    }

    // A file that cannot be opened gives an empty array, the same as an empty file.
    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Saves through the file dialog (confirming the overwrite of a file already there) and
    // expects the critical message naming the file.
    static void expectFailedSave(CLogWidget &page, const QString &path)
    {
        // Answers are queued in the order in which the dialogs appear: file name, overwrite
        // question if the file exists, then the message box.
        DialogAnswerer answerer;
        answerer.file(path);
        if (QFileInfo::exists(path))
            answerer.button(QDialogButtonBox::Yes);
        answerer.button(QDialogButtonBox::Ok);
        page.save();
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        QCOMPARE(answerer.last().className, QStringLiteral("CMessageBox"));
        QCOMPARE(answerer.last().title, QStringLiteral("Log speichern"));
        // The file dialog may make a path below a plain file absolute in its own way.
        const QString text = answerer.last().text;
        // The search for the slash starts ten characters before the end and so skips the one
        // before log.txt: for ".../plain/log.txt" the message must end in "/plain/log.txt'!". A
        // file name of nine or more characters would leave just the name to compare.
        QVERIFY2(text.startsWith(QLatin1String("Could not open file '/"))
                     && text.endsWith(QStringLiteral("%1'!").arg(path.mid(path.lastIndexOf(QLatin1Char('/'), -10)))),
                 qPrintable(text));
    }

private slots:
    // Runs before each test function and data row, so stored settings do not pass from one to the
    // next.
    void init() { GuiTest::clearSettings(); }

    void lineLimit_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");

        QStringList full;
        for (int i = 1; i <= 10001; ++i)
            full << QStringLiteral("line %1").arg(i);
        QTest::newRow("10001 lines keep the last 10000") << full << 10000 << "line 2" << "line 10001";
        QStringList broken = full.mid(0, 9999);
        broken << QStringLiteral("a\nb");
        QTest::newRow("a line break counts twice") << broken << 10000 << "line 2" << "b";
        QTest::newRow("markup stays text") << QStringList{QStringLiteral("<b>x</b> &amp;")} << 1
                                           << "<b>x</b> &amp;" << "<b>x</b> &amp;";
    }

    void lineLimit()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, blocks);
        QFETCH(QString, first);
        QFETCH(QString, last);

        CLogWidget page;
        for (const QString &line : lines)
            page.log(line);
        const QStringList text = view(page)->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(view(page)->blockCount(), blocks);
        QCOMPARE(text.first(), first);
        QCOMPARE(text.last(), last);
    }

    // While the view shows the end it follows each new line, also once a line wider than the
    // page has brought the horizontal scroll bar (which takes the room of the last line);
    // scrolled back, it stays where the user is.
    void followsNewLines_data()
    {
        QTest::addColumn<int>("linesBefore");
        QTest::addColumn<bool>("scrolledBack");
        QTest::newRow("wide line while the page has room for one more") << -2 << false;
        QTest::newRow("wide line on a full page") << 40 << false;
        QTest::newRow("scrolled back") << 40 << true;
    }
    void followsNewLines()
    {
        QFETCH(int, linesBefore);
        QFETCH(bool, scrolledBack);
        CLogWidget page;
        page.resize(400, 200);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QScrollBar *bar = view(page)->verticalScrollBar();
        // Negative: that many lines fewer than the page holds.
        if (linesBefore < 0) {
            // Counts the lines up to and including the first that needs scrolling. If ten fit,
            // fitting ends at 11 and -2 leaves 9 lines, so the wide line is the last that fits.
            // The bound of 100 ends the loop if the range stays 0.
            int fitting = 0;
            while (bar->maximum() == 0 && fitting < 100) {
                page.log(QStringLiteral("line %1").arg(fitting++));
                // Lets the scroll range catch up before it is read again.
                QCoreApplication::processEvents();
            }
            page.clear();
            linesBefore += fitting;
        }
        for (int i = 0; i < linesBefore; ++i) {
            page.log(QStringLiteral("line %1").arg(i));
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE(bar->value(), bar->maximum());
        if (scrolledBack)
            bar->setValue(3);
        // 300 characters without a space are wider than the 400 pixel page, so the horizontal bar
        // must appear.
        page.log(QStringLiteral("telegram ") + QString(300, QLatin1Char('7')));
        QTRY_VERIFY(view(page)->horizontalScrollBar()->isVisible());
        for (int i = 0; i < 5; ++i) {
            page.log(QStringLiteral("next %1").arg(i));
            QCoreApplication::processEvents();
        }
        if (scrolledBack)
            QCOMPARE(bar->value(), 3);
        else
            QTRY_COMPARE(bar->value(), bar->maximum());
        // Without a scroll range, value and maximum would both be 0 and their comparison above
        // would prove nothing.
        QVERIFY(bar->maximum() > 0);
    }

    void copyAndClear()
    {
        CLogWidget page;
        page.findChild<QPushButton *>(QStringLiteral("pb_copy"))->click();
        QCOMPARE(QApplication::clipboard()->text(), QString());
        page.log(QStringLiteral("one"));
        page.log(QStringLiteral("two"));
        page.findChild<QPushButton *>(QStringLiteral("pb_copy"))->click();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("one\ntwo"));
        page.findChild<QPushButton *>(QStringLiteral("pb_clear"))->click();
        QCOMPARE(view(page)->toPlainText(), QString());
        // Clearing the page leaves the clipboard alone.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("one\ntwo"));
    }

    void save_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty log: header only") << QStringList() << QByteArray();
        QTest::newRow("two lines, no break after the last")
            << QStringList{QStringLiteral("rx 01"), QStringLiteral("tx 02")} << QByteArray("rx 01\ntx 02");
    }

    void save()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, body);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        CLogWidget page;
        for (const QString &line : lines)
            page.log(line);
        DialogAnswerer answerer;
        answerer.file(path);
        page.findChild<QPushButton *>(QStringLiteral("pb_save"))->click();
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        const QByteArray saved = readAll(path);
        // The header ends at the first line break, which is expected even for an empty log.
        const int headerEnd = saved.indexOf('\n');
        QVERIFY(headerEnd > 0);
        const QByteArray header = saved.left(headerEnd);
        QVERIFY2(header.startsWith("Kelvara Zudozevi 4.0, Version 1.12.1, Datum/Zeit: "), header.constData());
        // The first ": " stands right before the date; parsing the rest in the fixed format also
        // rejects extra text behind it.
        QVERIFY(QDateTime::fromString(QString::fromLatin1(header.mid(header.indexOf(": ") + 2)),
                                      QStringLiteral("dd.MM.yyyy, hh:mm:ss")).isValid());
        QCOMPARE(saved.mid(headerEnd + 1), body);
        // Saving does not change the page.
        QCOMPARE(view(page)->toPlainText(), lines.join(QLatin1Char('\n')));
    }

    void saveCancelled()
    {
        CLogWidget page;
        page.log(QStringLiteral("kept"));
        DialogAnswerer answerer;
        answerer.escape();
        page.save();
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        // One dialog seen means that cancelling brings up no message.
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.last().className, QStringLiteral("QFileDialog"));
    }

    // The dock's flat buttons stay the dock's: the save dialog shows framed buttons and
    // combo boxes, which no rule of the dock restyles.
    void saveDialogNotFlat()
    {
        CLogWidget page;
        QStringList restyled;
        bool seen = false;
        QTimer poll;
        // page.save() blocks in the dialog's event loop, where this timer still fires. The handler
        // does nothing until the dialog is visible, then inspects and rejects it, which lets
        // save() return.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            seen = true;
            QList<QWidget *> controls;
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                controls << button;
            for (QComboBox *box : dialog->findChildren<QComboBox *>())
                controls << box;
            for (QWidget *control : qAsConst(controls)) {
                // Qt sets this attribute on a widget whose look a style sheet rule changes, so a
                // rule of the dock that reaches into the dialog shows up here.
                if (control->testAttribute(Qt::WA_StyleSheetTarget))
                    restyled << control->metaObject()->className() + QStringLiteral(" ") + control->objectName();
            }
            GuiTest::saveScreenshot(dialog, QStringLiteral("logwidget_save_dialog"));
            dialog->reject();
        });
        poll.start(20);
        page.save();
        // An empty list proves nothing if the dialog was not found.
        QVERIFY(seen);
        QVERIFY2(restyled.isEmpty(), qPrintable(restyled.join(QLatin1String(", "))));
    }

    void saveIntoFile()
    {
        QTemporaryDir dir;
        // A path below a plain file cannot be opened, whatever rights the test runs with.
        const QString parent = dir.filePath(QStringLiteral("plain"));
        QFile file(parent);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        CLogWidget page;
        page.log(QStringLiteral("x"));
        expectFailedSave(page, parent + QStringLiteral("/log.txt"));
    }

    // A write that the file size limit cuts off is reported and leaves no cut file behind:
    // an older file of that name stays as it was.
    void saveCutShort_data()
    {
        QTest::addColumn<QByteArray>("older");
        QTest::newRow("new file") << QByteArray();
        QTest::newRow("older file kept") << QByteArray("older log\nline 2\n");
    }

    void saveCutShort()
    {
        QFETCH(QByteArray, older);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        if (!older.isEmpty()) {
            // The file is closed at the end of this block, so the older text is written out before
            // save() runs.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(older) == older.size());
        }

        CLogWidget page;
        // About 93 kB of text, far above the 4096 bytes allowed below.
        for (int i = 0; i < 2000; ++i)
            page.log(QStringLiteral("telegram %1 0123456789abcdef0123456789abcdef").arg(i));

        rlimit previous {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
        // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the
        // write fail with an error that save() can report. This has to happen before the limit is
        // lowered.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = previous;
        // Just the soft limit is lowered; a process may raise it again up to the hard limit
        // without special rights.
        lowered.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &lowered), 0);
        expectFailedSave(page, path);
        // A failed check in expectFailedSave() returns from that helper alone, so the limit, which
        // holds for the whole process, is put back in that case too.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &previous), 0);
        std::signal(SIGXFSZ, previousHandler);
        // The listing would also show a partial file left under another name, unless it were
        // hidden.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 older.isEmpty() ? QStringList() : QStringList{QStringLiteral("log.txt")});
        if (!older.isEmpty())
            QCOMPARE(readAll(path), older);
    }

    void form()
    {
        CLogWidget page;
        QCOMPARE(page.objectName(), QStringLiteral("CLogWidget"));
        // Follows the tab order from the log view over save and copy to clear.
        QCOMPARE(GuiFocus::tabChain(view(page), 4), (QStringList{QStringLiteral("logOutputWidget"), QStringLiteral("pb_save"),
                                     QStringLiteral("pb_copy"), QStringLiteral("pb_clear")}));
        QVERIFY(view(page)->isReadOnly());
        QCOMPARE(view(page)->maximumBlockCount(), 10000);
        QVERIFY(!page.findChild<QPushButton *>(QStringLiteral("pb_save"))->icon().isNull());
    }

    void retranslates()
    {
        CLogWidget page;
        auto *saveButton = page.findChild<QPushButton *>(QStringLiteral("pb_save"));
        QCOMPARE(saveButton->toolTip(), QStringLiteral("Ausgabe speichern"));
        QVERIFY(GuiTest::setLanguage(QStringLiteral("lang_en.qm")));
        QCOMPARE(saveButton->toolTip(), QStringLiteral("Save output"));
        QVERIFY(GuiTest::setLanguage(QStringLiteral("lang_de.qm")));
        QCOMPARE(saveButton->toolTip(), QStringLiteral("Ausgabe speichern"));
        // Qt returns the source text when a catalogue has no entry, so a help text that still
        // begins with HELP_TEXT_ would mean a missing translation.
        QVERIFY(!saveButton->whatsThis().startsWith(QLatin1String("HELP_TEXT_")));
        QVERIFY(GuiTest::setLanguage(QString()));
    }
};

KELVARA_GUI_TEST_MAIN(TestCLogWidget)
#include "tst_clogwidget.moc"
