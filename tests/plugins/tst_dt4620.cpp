/*
 * Drives the DT 4620 plug-in through the core and checks its error-log page, its PIN-guarded
 * write, reset and clear, and its front. Test cases that need traffic start a simulated device,
 * connect and activate it, trigger a procedure by name and compare three things: the frames the
 * device received, the registers it dumped and the texts on the pages. The procedures open dialogs
 * and return after these have run, so a timer-driven helper has to exist before the triggering
 * call to answer them from inside it. Other cases activate the plug-in without a device and feed
 * the pages directly.
 */
#include "cbasewidget.h"
#include "cdatabackend.h"
#include "ckelvaraplugin.h"
#include "cmainwindow.h"
#include "ctabwidget.h"
#include "cmodeltransfer.h"
#include "cbuttonbar.h"
#include "citem.h"
#include "cparameterwidget.h"
#include "cpushbutton.h"
#include "ctreeitemdelegate.h"
#include "ctreemodel.h"
#include "cupdateprocess.h"
#include "dialoganswerer.h"
#include "guitest.h"
#include "frontintab.h"
#include "pluginharness.h"
#include "settingskeys.h"
#include "simdevice.h"
#include "testenv.h"
#include "treeindex.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtEndian>
#include <QtTest>

#include <functional>
#include <memory>

// The DT4620 plug-in's pages and procedures through the core, against the simulated device
// serving the DT4620 fixture over TCP.
namespace {

// The device descriptions are looked up in an xml folder beside the test program, so the working
// directory of the run does not matter.
QString fixture(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/xml/") + name;
}

// KELVARA_PLUGIN_DATA has to be defined as a quoted string: it is joined with the file name at
// compile time.
QString errorLogFile()
{
    return QStringLiteral(KELVARA_PLUGIN_DATA "/dt4620_errorlog.txt");
}

// Start addresses of the error-log reads (function code 3, 96 registers) the device received.
QList<int> errorLogReads(const QList<QByteArray> &frames)
{
    // Matches at the end of the frame's hex text, so the same pattern fits whatever header comes
    // before the PDU. High bytes 50 to 52 suffice for the log: its eighth block starts at 0x5000 +
    // 7 * 0x60 = 0x52a0. The count 00 60 is 96 registers, so reads of another length are left out.
    static const QRegularExpression read(QStringLiteral("03 (5[0-2]) ([0-9a-f]{2}) 00 60$"));
    QList<int> addresses;
    // Addresses stay in the order received and repeats are kept, so a caller can check the
    // sequence as well as the set. The two captured bytes are joined before conversion: "50" and
    // "60" give 0x5060.
    for (const QByteArray &frame : frames) {
        const QRegularExpressionMatch m = read.match(QString::fromLatin1(frame));
        if (m.hasMatch())
            addresses.append((m.captured(1) + m.captured(2)).toInt(nullptr, 16));
    }
    return addresses;
}

// Builds one log entry of 12 bytes, little-endian: the time in seconds at offset 0, then function,
// class and code as 16-bit values at 4, 6 and 8. Bytes 10 and 11 stay zero. Sixteen such entries
// fill the 192 bytes of one 96-register block, so eight blocks make 128 entries.
QByteArray record(quint32 time, quint16 function, quint16 errorClass, quint16 code)
{
    QByteArray bytes(12, '\0');
    auto *p = reinterpret_cast<uchar *>(bytes.data());
    qToLittleEndian<quint32>(time, p);
    qToLittleEndian<quint16>(function, p + 4);
    qToLittleEndian<quint16>(errorClass, p + 6);
    qToLittleEndian<quint16>(code, p + 8);
    return bytes;
}

// A cell without an item counts as an empty text, so a half-filled row shows up as a failed
// comparison and not as a crash. The row itself is not checked against the table.
QStringList rowTexts(QTableWidget *table, int row)
{
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts.append(table->item(row, c) ? table->item(row, c)->text() : QString());
    return texts;
}

// Drives the DT4620's PIN dialogs as a user would: types the queued PINs whenever the PIN
// field is enabled, answers message boxes and records what the dialogs showed.
class DialogDriver : public QObject
{
    Q_OBJECT

public:
    // Used up from the front, one for each time the PIN field is found ready. With the list empty
    // the driver types nothing and leaves the dialog waiting, which the test of a new setup during
    // the PIN wait depends on.
    QStringList pins;
    // Takes precedence over queued PINs and clears itself on use, so it closes one dialog.
    bool closeAtPin = false;
    QStringList boxes;
    // Holds changes of the result text, not polls: the same text seen again on the next ticks adds
    // nothing. Two refusals in a row with no other text between them would therefore be one entry.
    QStringList pinResults;
    QString title;
    // Guarded pointer, because the dialog belongs to the plug-in and can be deleted while the
    // driver lives. It keeps pointing at the last PIN dialog seen, so tests can read its labels
    // after the procedure has returned, and they check it where the dialog may be gone.
    QPointer<QDialog> dialog;
    // One entry for each entry in pinResults: what the dialog's own pin() returned at the moment
    // that result was noticed.
    QStringList pinsHeld;
    // Runs 300 ms after the accepted PIN is noticed, not at once. The delay gives the write time
    // to send its first block, so that the callback falls into the wait for that block's answer.
    std::function<void()> onPinSuccess;

    // Polling starts with construction and needs a running event loop. While a test is blocked in
    // writeData or a click, the loop run by the open dialog delivers the ticks, so the driver must
    // be created before that call.
    DialogDriver()
    {
        connect(&timer, &QTimer::timeout, this, &DialogDriver::poll);
        timer.start(50);
    }

    // Returns an empty text both for a missing label and for a dialog that is already deleted, so
    // a test can compare without checking the pointer first.
    QString label(const char *name) const
    {
        auto *l = dialog ? dialog->findChild<QLabel *>(name) : nullptr;
        return l ? l->text() : QString();
    }

private:
    void poll()
    {
        // Dialogs are found by class name among the visible top-level windows, so the test needs
        // no header of the plug-in. A renamed dialog class would not break the build: the driver
        // would no longer answer it, and the procedure would keep waiting.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (w->inherits("CMessageBox")) {
                QStringList texts;
                for (QLabel *l : w->findChildren<QLabel *>())
                    texts.append(l->text());
                boxes.append(w->windowTitle() + ": " + texts.join(' ').simplified());
                // Queued, so that the box closes after this function has left its loop over the
                // windows. The return ends the tick as well: the PIN dialog behind the box gets
                // its turn on a later one, when the box is gone.
                QMetaObject::invokeMethod(w, "accept", Qt::QueuedConnection);
                return;
            }
            if (!w->inherits("CDT4620PinEntry"))
                continue;
            dialog = qobject_cast<QDialog *>(w);
            title = w->windowTitle();
            auto *result = w->findChild<QLabel *>("l_pin_result");
            // Comparing with the last entry is what turns polling into a list of changes. For a
            // refused and then an accepted PIN the label is seen many times, but the list ends up
            // as "Failed!", "Success.".
            if (result && !result->text().isEmpty() && (pinResults.isEmpty() || pinResults.last() != result->text())) {
                pinResults.append(result->text());
                // The PIN sent is already forgotten when its answer shows.
                QString held;
                // A direct call, because the return value is needed at once; a queued call could
                // not deliver it.
                QMetaObject::invokeMethod(w, "pin", Qt::DirectConnection, Q_RETURN_ARG(QString, held));
                pinsHeld.append(held);
                if (result->text() == QStringLiteral("Success.") && onPinSuccess)
                    QTimer::singleShot(300, this, onPinSuccess);
            }
            auto *edit = w->findChild<QLineEdit *>("le_pin");
            auto *send = w->findChild<QPushButton *>("pb_pin");
            // The enabled PIN field is the sign that the dialog wants input. While it is disabled
            // nothing is typed, so a queued PIN is not spent on a dialog that is busy with the one
            // before.
            if (!edit || !send || !edit->isEnabled())
                continue;
            if (closeAtPin) {
                closeAtPin = false;
                QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
                continue;
            }
            if (pins.isEmpty())
                continue;
            edit->setText(pins.takeFirst());
            // The click is queued because it can start work that runs its own event loop. Called
            // directly, it would keep this tick on the stack, in the middle of the loop over the
            // windows, while the procedure goes on.
            QMetaObject::invokeMethod(send, "click", Qt::QueuedConnection);
        }
    }

    QTimer timer;
};


// The PDUs of the frames the device received over TCP: the frame without its 7-byte header.
QStringList pdus(const QList<QByteArray> &frames)
{
    // The frame is text with three characters a byte, two hex digits and a space, so 7 header
    // bytes are 21 characters. This does not fit the serial line, where a frame has one address
    // byte in front; the pty test compares whole frames for that reason.
    QStringList result;
    for (const QByteArray &frame : frames)
        result.append(QString::fromLatin1(frame).mid(7 * 3));
    return result;
}

} // namespace

// Pages, dialogs and the plug-in's backend are reached through object names and invokeMethod. The
// compiler therefore does not notice a renamed slot or widget; the QVERIFY around each such call
// does, since invokeMethod returns false for an unknown name.
class TestDT4620 : public QObject
{
    Q_OBJECT

private:
    CDataBackend *backend = nullptr;
    // Lives as long as the test object, since TMPDIR points to it for the whole run.
    QTemporaryDir tempRoot;
    // Declared before the device, which works in this folder: members are destroyed in reverse
    // order, so the device goes first, the same order as in cleanup().
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<SimulatedDevice> device;

    // Gives every caller a fresh folder and device, connects over TCP and activates the plug-in.
    // It returns a bool instead of using QVERIFY, which would leave only the helper and let the
    // test run on; callers wrap the call in QVERIFY themselves.
    bool startDevice(const QStringList &options)
    {
        dir = std::make_unique<QTemporaryDir>();
        device = std::make_unique<SimulatedDevice>(false, dir->path());
        if (!device->start(fixture("dt4620.xml"), options, 90)) {
            qWarning("%s", qPrintable(device->errorString()));
            return false;
        }
        // The steps are chained with &&, so activation is not tried without a connection. The name
        // check makes sure that this plug-in was chosen, and not merely that some device was
        // activated.
        return BackendRig::connect(*device) && BackendRig::activate(3)
               && backend->pluginName() == QStringLiteral("DT 4620");
    }

    QObject *pluginBackend() const { return backend->findChild<QObject *>(QStringLiteral("DT 4620_Backend")); }

    static QTableWidget *tableOf(QWidget *page) { return page->findChild<QTableWidget *>("tableWidget"); }

private slots:
    void initTestCase()
    {
        backend = CDataBackend::instance();
        // An update keeps its parameter file in the system's temporary folder: our own.
        QVERIFY(tempRoot.isValid());
        // QDir::tempPath() follows TMPDIR on Unix. This has to be set before the first update,
        // because the update test lists that folder and expects to find exactly one kept file.
        qputenv("TMPDIR", tempRoot.path().toLocal8Bit());
    }

    // Runs after failed tests too, so it takes down whatever is left. The connection ends before
    // the device does, and the folder goes last because the device works in it. Tests that started
    // no device have null pointers here, for which reset() does nothing.
    void cleanup()
    {
        BackendRig::disconnect();
        device.reset();
        dir.reset();
        // Objects passed to deleteLater() normally wait for the event loop. Sending the events
        // here destroys them now, so that no dialog or backend of this test is found by the next
        // one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The whole log in eight block reads one after the other; the page shows 128 entries
    // with the newest selected.
    void readErrorLog()
    {
        QVERIFY(startDevice({"--error-log", errorLogFile()}));
        const QList<CBaseWidget *> pages = backend->pluginWidgets();
        QCOMPARE(pages.size(), 1);
        std::unique_ptr<CBaseWidget> page(pages.first());
        QCOMPARE(page->objectName(), QStringLiteral("DT 4620_ErrorLogWidget"));
        QCOMPARE(page->caption(), QStringLiteral("ErrorLog"));
        QTableWidget *table = tableOf(page.get());
        QVERIFY(table);
        QObject *plugin = pluginBackend();
        QVERIFY(plugin);
        // Connected before the read starts, since the first signals would otherwise be missed. The
        // string form of SIGNAL is needed as the plug-in's class is not known here.
        QSignalSpy progress(plugin, SIGNAL(readErrorLogProgress(int)));
        // Shown as its tab shows it, so that the newest row must be scrolled into view.
        page->resize(800, 480);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));

        QVERIFY(QMetaObject::invokeMethod(page.get(), "read"));
        QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), 128, 10000);
        QList<int> expected;
        for (int n = 0; n < 8; ++n)
            expected.append(0x5000 + n * 96);
        // Checks order and number together: 0x5000, 0x5060, 0x50c0 and so on up to 0x52a0, each
        // asked for once. A repeated or overlapping request fails the comparison.
        QCOMPARE(errorLogReads(device->receivedFrames()), expected);
        QCOMPARE(progress.count(), 8);
        QCOMPARE(progress.last().at(0).toInt(), 8);
        // The time column reads days.hours:minutes:seconds. 0.18:12:16 is 65536 seconds, whose
        // lower 16 bits are all zero, so decoding that lost the upper half of the time would show
        // 0.00:00:00 here.
        QCOMPARE(rowTexts(table, 0), (QStringList{"0.18:12:16", "3", "2", "17"}));
        QCOMPARE(rowTexts(table, 37), (QStringList{"11.13:46:39", "5", "4", "250"}));
        QCOMPARE(rowTexts(table, 127), (QStringList{"0.00:00:00", "0", "0", "0"}));
        // Row 37 has the largest time, 11 days 13:46:39 or 999999 seconds. The selection must
        // follow the time and not the position: rows after it exist but are older.
        QCOMPARE(table->currentRow(), 37);
        // Selecting a row is not enough, it must also lie inside the visible area. The check is
        // repeated for a while because the view may scroll and lay out its rows in a later event.
        QTRY_VERIFY(table->viewport()->rect().contains(table->visualItemRect(table->item(37, 0))));
        QVERIFY(PluginHarness::grabToPng(page.get(), "CDT4620ErrorTableWidget"));

        // An answer in the log's range while no read runs is no block.
        const int reads = errorLogReads(device->receivedFrames()).size();
        // The data is well formed, the start address and then 192 bytes for 96 registers, so its
        // shape gives no reason to reject it. If it were taken, the progress count or the rows
        // checked below would change.
        QVERIFY(QMetaObject::invokeMethod(plugin, "decodeData",
                                          Q_ARG(QByteArray, QByteArray::fromHex("5000") + QByteArray(192, '\x01'))));
        QCOMPARE(progress.count(), 8);
        QCOMPARE(table->rowCount(), 128);
        QCOMPARE(rowTexts(table, 0), (QStringList{"0.18:12:16", "3", "2", "17"}));
        QCOMPARE(errorLogReads(device->receivedFrames()).size(), reads);
    }

    // An empty log: every entry 0.00:00:00, and the last row is the newest of equals.
    void readEmptyLog()
    {
        QTemporaryDir files;
        const QString empty = files.filePath("empty.txt");
        QFile f(empty);
        // Opening for writing creates the file with no content, so the simulator is given a log
        // that exists and is empty, not a missing one.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(startDevice({"--error-log", empty}));
        std::unique_ptr<CBaseWidget> page(backend->pluginWidgets().value(0));
        QVERIFY(page);
        QTableWidget *table = tableOf(page.get());
        QVERIFY(QMetaObject::invokeMethod(page.get(), "read"));
        QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), 128, 10000);
        QCOMPARE(rowTexts(table, 64), (QStringList{"0.00:00:00", "0", "0", "0"}));
        QCOMPARE(table->currentRow(), 127);
    }

    // A device that stops answering after three blocks: the guard time ends the read with
    // the failure message, the page keeps its rows and no further block is asked for.
    void readFailsAfterThreeBlocks()
    {
        // 0x5120 is 0x5000 + 3 * 0x60, the start of the fourth block, so the first three are
        // answered and the fourth is not.
        QVERIFY(startDevice({"--error-log", errorLogFile(), "--ignore-address", "0x5120"}));
        std::unique_ptr<CBaseWidget> page(backend->pluginWidgets().value(0));
        QVERIFY(page);
        QTableWidget *table = tableOf(page.get());
        // Puts two known rows on the page first. Without them the test could not tell a page that
        // kept its rows from one that was emptied or partly filled by the three blocks that did
        // arrive.
        QVERIFY(QMetaObject::invokeMethod(page.get(), "decodeData", Q_ARG(int, 2),
                                          Q_ARG(QByteArray, record(60, 1, 2, 3) + record(120, 4, 5, 6))));
        QCOMPARE(table->rowCount(), 2);

        QElapsedTimer clock;
        clock.start();
        // The message box comes up over the window-modal progress dialog after the 10 s
        // guard time: it is looked for and closed here.
        QString title;
        QStringList texts;
        qint64 shownAt = -1;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                // shownAt doubles as the flag that the box was handled: once it is set, later
                // ticks neither collect the texts again nor accept another box.
                if (shownAt < 0 && w->isVisible() && w->inherits("CMessageBox")) {
                    shownAt = clock.elapsed();
                    title = w->windowTitle();
                    for (QLabel *label : w->findChildren<QLabel *>())
                        texts.append(label->text());
                    QMetaObject::invokeMethod(w, "accept", Qt::QueuedConnection);
                }
            }
        });
        poll.start(100);
        QVERIFY(QMetaObject::invokeMethod(page.get(), "read"));
        QTRY_VERIFY_WITH_TIMEOUT(shownAt >= 0, 20000);
        poll.stop();
        // A lower bound only, set 100 ms under the guard time. A box that comes much earlier would
        // mean the read ended for another reason than the missing answer.
        QVERIFY2(shownAt >= 9900, qPrintable(QString::number(shownAt) + " " + title + " " + texts.join("|")));
        QCOMPARE(title, QStringLiteral("Read ErrorLog"));
        QVERIFY2(texts.contains("Read error log data failed!"), qPrintable(texts.join('|')));
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(rowTexts(table, 1), (QStringList{"0.00:02:00", "4", "5", "6"}));
        QList<int> reads;
        for (int address : errorLogReads(device->receivedFrames())) {
            // Repeats are dropped, so asking again for the unanswered block is allowed. What must
            // not appear is a fifth address, 0x5180.
            if (!reads.contains(address))
                reads.append(address);
        }
        QCOMPARE(reads, (QList<int>{0x5000, 0x5060, 0x50c0, 0x5120}));
    }

    // A PIN too short is refused here, a wrong one by the device; the right one lets the
    // three blocks go out, be read back and compared. The PIN stays out of the log.
    void verifiedWrite()
    {
        QTemporaryDir files;
        const QString dump = files.filePath("dump.json");
        QVERIFY(startDevice({"--pin-lock", "--dump", dump}));
        QSignalSpy logs(backend, SIGNAL(log(QString)));
        // The two values lie in different blocks, the limit in the second and the filter bandwidth
        // in the third. Finding both in the dump proves that later blocks reached the device, not
        // just the first.
        PluginHarness::item("Limits_GrenzwertMax")->setValue(7770);
        PluginHarness::item("Messung_FilterBandbreite")->setValue(33);
        auto *model = backend->findChild<QObject *>("Parameter");
        QVERIFY(model);
        DialogDriver driver;
        // One PIN for each way it can go: "123" is stopped by the length check and gives a message
        // box, "0042" is sent and refused, "1234" is accepted. That is why there is one box but
        // two PIN results. With --pin-lock given no value, 1234 is the PIN the device takes.
        driver.pins = QStringList{"123", "0042", "1234"};
        QElapsedTimer clock;
        clock.start();
        // Returns after the whole procedure has run in the dialog, which stays open. The labels
        // can therefore be compared directly afterwards, without waiting.
        QVERIFY(QMetaObject::invokeMethod(model, "writeData"));
        QVERIFY(driver.dialog);
        QCOMPARE(driver.title, QStringLiteral("Write Parameter"));
        QCOMPARE(driver.boxes, QStringList{"Write Parameter: PIN is too short! Enter a valid PIN (4 digits)!"});
        QCOMPARE(driver.pinResults, (QStringList{"Failed!", "Success."}));
        QVERIFY(clock.elapsed() >= 3000 + 1000);
        QCOMPARE(driver.label("l_write_para_result"), QStringLiteral("3/3 completed."));
        QCOMPARE(driver.label("l_read_para_result"), QStringLiteral("3/3 completed."));
        QCOMPARE(driver.label("l_verify_para_result"), QStringLiteral("3/3 completed."));
        QCOMPARE(driver.label("l_end_result"), QStringLiteral("Success."));
        QCOMPARE(driver.pinsHeld, (QStringList{"", ""}));
        driver.dialog->resize(300, 300);
        QVERIFY(PluginHarness::grabToPng(driver.dialog, "CDT4620ParameterDialog"));

        const QStringList sent = pdus(device->receivedFrames());
        // Write of one register at 0x0800 with the PIN as a number: 0042 is 0x002a and 1234 is
        // 0x04d2. These checks show that the real digits were on the wire, so the masked log lines
        // below hide something that was sent.
        QVERIFY(sent.contains("10 08 00 00 01 02 00 2a"));
        QVERIFY(sent.contains("10 08 00 00 01 02 04 d2"));
        // Two checks for each line: the accepted PIN's bytes appear in none, and a line holding
        // the PIN write must end in two masked bytes. Over TCP the PIN is the end of the frame.
        for (const QList<QVariant> &line : qAsConst(logs)) {
            QVERIFY2(!line.at(0).toString().contains("0x04 0xd2"), qPrintable(line.at(0).toString()));
            if (line.at(0).toString().contains("0x10 0x08 0x00 0x00 0x01 0x02"))
                QVERIFY(line.at(0).toString().endsWith("0x02 0x** 0x** "));
        }
        driver.dialog->reject();
        BackendRig::disconnect();
        // The device is stopped before the dump is opened, so that the file is complete when it is
        // read.
        device->stop();
        QFile f(dump);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonObject registers = QJsonDocument::fromJson(f.readAll()).object().value("registers").toObject();
        // The dump's keys are decimal texts: 0x1011 is looked up as "4113" and 0x1023 as "4131".
        QCOMPARE(registers.value(QString::number(0x1011)).toInt(), 7770);
        QCOMPARE(registers.value(QString::number(0x1023)).toInt(), 33);
    }

    // End to end through the main window over a pty: the PIN write reaches the log page and
    // the log file saved from it ("log_<time>.txt" in the save folder) only masked.
    void pinMaskedInLogPageAndFile()
    {
        QTemporaryDir files;
        GuiTest::clearSettings();
        dir = std::make_unique<QTemporaryDir>();
        device = std::make_unique<SimulatedDevice>(true, dir->path());
        QVERIFY2(device->start(fixture("dt4620.xml"), {"--pin-lock"}, 90), qPrintable(device->errorString()));
        // All settings are stored before the window is created, so it finds them whether it reads
        // them on construction or on connecting. They were cleared first, so nothing from an
        // earlier run takes part.
        GuiTest::store(SettingsInterface, Protocol, 0);
        GuiTest::store(SettingsInterface, Interface, 0);
        GuiTest::store(SettingsInterface, SerialPort, device->portName());
        // A pty takes no parity.
        GuiTest::store(SettingsInterface, Parity, 0);
        GuiTest::store(SettingsTool, CommunicationLog, true);
        GuiTest::store(SettingsTool, SavePath, files.path());
        GuiTest::store(SettingsTool, Language, QStringLiteral("english"));
        GuiTest::store(SettingsTool, Size, QSize(1024, 680));
        CMainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *connectButton = window.findChild<QPushButton *>("pb_connect");
        connectButton->click();
        QVERIFY(connectButton->isChecked());
        QVERIFY(BackendRig::activate(3));
        // The front beside the pages in the first start's window, whole.
        QTRY_VERIFY(window.findChild<CTabWidget *>());
        for (CTabWidget *tab : window.findChildren<CTabWidget *>()) {
            if (!tab->isVisible())
                continue;
            // The front's own scroll areas are checked and the column as well. findChildren() does
            // not return the object it is called on, so the column is added by hand.
            auto *column = tab->findChild<QScrollArea *>(QStringLiteral("scrollArea_front"));
            QList<QAbstractScrollArea *> areas = column->findChildren<QAbstractScrollArea *>();
            areas << column;
            for (QAbstractScrollArea *area : qAsConst(areas))
                QVERIFY2(!area->horizontalScrollBar()->isVisible(), qPrintable(area->objectName()));
        }
        QVERIFY(GuiTest::saveScreenshot(&window, QStringLiteral("dt4620_mainwindow_front")));

        DialogDriver driver;
        driver.pins = QStringList{"1234"};
        QVERIFY(QMetaObject::invokeMethod(backend->findChild<QObject *>("Parameter"), "writeData"));
        QCOMPARE(driver.pinResults.value(0), QStringLiteral("Success."));
        QCOMPARE(driver.pinsHeld, QStringList{""});
        driver.dialog->reject();
        // On the serial line the frame starts with the device address 01 and has no TCP header.
        // Showing that the PIN was sent keeps the log checks from passing merely because no PIN
        // write took place.
        bool pinSent = false;
        for (const QByteArray &frame : device->receivedFrames())
            pinSent = pinSent || frame.startsWith("01 10 08 00 00 01 02 04 d2");
        QVERIFY(pinSent);

        // Four masked bytes here against two over TCP: a serial Modbus frame ends in a two-byte
        // checksum. It is masked as well, since a four-digit PIN could be worked out from it.
        const QString masked = QStringLiteral("Tx: 0x01 0x10 0x08 0x00 0x00 0x01 0x02 0x** 0x** 0x** 0x** ");
        const QString page = window.findChild<QPlainTextEdit *>("logOutputWidget")->toPlainText();
        QVERIFY2(page.contains(masked), qPrintable(page.right(2000)));
        QVERIFY(!page.contains("0x04 0xd2"));

        DialogAnswerer answerer;
        // Prepared before the click, because the save dialog blocks the click until it is
        // answered.
        answerer.button(QDialogButtonBox::Save);
        window.findChild<QPushButton *>("pb_save")->click();
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        const QStringList saved = QDir(files.path()).entryList({"log_*.txt"}, QDir::Files);
        // The folder was created for this test, so exactly one file also means that the log was
        // saved once.
        QCOMPARE(saved.size(), 1);
        QVERIFY2(QRegularExpression("^log_\\d{14}\\.txt$").match(saved.first()).hasMatch(), qPrintable(saved.first()));
        QFile file(files.filePath(saved.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY(content.contains(masked.toLatin1()));
        QVERIFY(!content.contains("0x04 0xd2"));
        connectButton->click();
        QVERIFY(!connectButton->isChecked());
    }

    // A write without answer stops the rest; a block that reads back otherwise fails the
    // comparison, while the read label still counts every block read back.
    void writeFailures_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("verified");
        QTest::addColumn<bool>("thirdSent");
        // The simulator's write count leaves out the PIN: number 2 is the second parameter block,
        // which is why one of three is reported as written.
        QTest::newRow("no answer to block 2") << QStringList{"--drop-write-number", "2"} << "1/3 completed." << ""
                                              << "" << false;
        // 0x1011 lies in the second block, which starts at 0x1010. The first block compares equal
        // and the second does not, and the count stays at 1 of 3 even though nothing was changed
        // in the third: comparing stops at the first difference.
        QTest::newRow("block 2 reads back otherwise") << QStringList{"--differ-at", "0x1011"} << "3/3 completed."
                                                      << "3/3 completed." << "1/3 completed." << true;
    }
    void writeFailures()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, written);
        QFETCH(QString, read);
        QFETCH(QString, verified);
        QFETCH(bool, thirdSent);
        QVERIFY(startDevice(QStringList{"--pin-lock"} + options));
        // Marks where the write begins. Without it, a read of 0x1000 made while connecting or
        // activating could be taken for the read-back.
        const int before = device->receivedFrames().size();
        DialogDriver driver;
        driver.pins = QStringList{"1234"};
        QVERIFY(QMetaObject::invokeMethod(backend->findChild<QObject *>("Parameter"), "writeData"));
        QCOMPARE(driver.label("l_write_para_result"), written);
        QCOMPARE(driver.label("l_read_para_result"), read);
        QCOMPARE(driver.label("l_verify_para_result"), verified);
        QCOMPARE(driver.label("l_end_result"), QStringLiteral("Failed!"));
        const QStringList sent = pdus(device->receivedFrames().mid(before));
        bool third = false;
        bool readBack = false;
        for (const QString &pdu : sent) {
            // The third block is a write to 0x1020, the read-back begins with a read at 0x1000.
            // Both are expected in the same case, since reading back starts only after all three
            // writes were answered.
            third = third || pdu.startsWith("10 10 20");
            readBack = readBack || pdu.startsWith("03 10 00");
        }
        QCOMPARE(third, thirdSent);
        QCOMPARE(readBack, thirdSent);
        driver.dialog->reject();
    }

    // The device stops answering after the first block: the dialog names the parameters that
    // reached the device (the unit) and those that did not (the limits in the old unit's
    // numbers), and the write's end holds the same blocks for the page.
    void partWayWriteNamesParameters()
    {
        QVERIFY(startDevice({"--pin-lock", "--drop-write-number", "2"}));
        auto *model = backend->findChild<CTreeModel *>("Parameter");
        QVERIFY(model);
        DialogDriver driver;
        driver.pins = QStringList{"1234"};
        CModelTransfer transfer(model, CModelTransfer::Write);
        // Connected before start(), since the end of the write may be signalled before start()
        // returns.
        QSignalSpy finished(&transfer, SIGNAL(finished(bool)));
        QVERIFY(transfer.start(5000));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(driver.label("l_write_para_result"), QStringLiteral("1/3 completed."));
        QCOMPARE(driver.label("l_end_result"), QStringLiteral("Failed!"));
        // Two lines, the parameters that were written and those that were not. Each name is
        // checked to be in one line and absent from the other, as a list that simply named
        // everything would pass a plain search.
        const QStringList lines = driver.label("l_blocks_result").split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(0).startsWith("Written to the device: ") && lines.at(0).contains("Temperatureinheit")
                     && !lines.at(0).contains("Grenzwert Maximum"),
                 qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).startsWith("Not written to the device: ") && lines.at(1).contains("Grenzwert Maximum")
                     && lines.at(1).contains("Filterbandbreite") && !lines.at(1).contains("Temperatureinheit"),
                 qPrintable(lines.at(1)));
        // One block written and two not add up to the three of the dialog. The unanswered second
        // block counts as not written, together with the third, which was never sent.
        QCOMPARE(transfer.writtenBlocks().size(), 1);
        QCOMPARE(transfer.writtenBlocks().at(0).writeAddress, quint16(0x1000));
        QCOMPARE(transfer.unwrittenBlocks().size(), 2);
        // The dialog and the write's end name the same parameters.
        QCOMPARE(lines.at(0), "Written to the device: " + transfer.itemNames(transfer.writtenBlocks()).join(", "));
        QCOMPARE(lines.at(1), "Not written to the device: " + transfer.itemNames(transfer.unwrittenBlocks()).join(", "));
        QVERIFY(PluginHarness::grabToPng(driver.dialog, "CDT4620ParameterDialog_partway"));
        driver.dialog->reject();
    }

    // The same stop from the parameter page: the page marks the values the device did not take
    // (the limits, in the old unit's numbers on the device), not the unit it took.
    void partWayWriteMarksPage()
    {
        QVERIFY(startDevice({"--pin-lock", "--drop-write-number", "2"}));
        auto *model = backend->findChild<CTreeModel *>("Parameter");
        QVERIFY(model);
        CParameterWidget page(true);
        page.setModel(model);
        page.setConnected(true);
        CPushButton *write = page.buttonBar()->button(CPushButton::BUTTON_WRITE);
        // The click further down does nothing on a disabled button, so the test first waits until
        // the page offers writing.
        QTRY_VERIFY(write->isEnabled());
        DialogDriver driver;
        driver.pins = QStringList{"1234"};
        write->click();
        QCOMPARE(driver.label("l_end_result"), QStringLiteral("Failed!"));
        auto *delegate = qobject_cast<CTreeItemDelegate *>(page.findChild<QTreeView *>()->itemDelegate());
        QVERIFY(delegate);
        QObject *limit = PluginHarness::item("Limits_GrenzwertMax");
        QObject *unit = PluginHarness::item("Sensor_Unit");
        QVERIFY(limit && unit);
        // The mark may be set after the click has returned, so this check waits for it. The unit
        // is checked after that, when the marks are known to be in place; before, its missing mark
        // would prove nothing.
        QTRY_VERIFY(delegate->isUnwritten(valueIndex(model, limit)));
        QVERIFY(!delegate->isUnwritten(valueIndex(model, unit)));
        driver.dialog->reject();
    }

    // A whole-model write that the plug-in takes over ends with the plug-in's outcome: only
    // after the read-back and the comparison, and failed by a refused block or a closed dialog.
    void transferFollowsVerifiedWrite_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("closeAtPin");
        QTest::addColumn<bool>("success");
        QTest::newRow("all blocks taken") << QStringList() << false << true;
        QTest::newRow("block 2 refused") << QStringList{"--refuse-write", "0x1010"} << false << false;
        QTest::newRow("closed at the PIN") << QStringList() << true << false;
    }
    void transferFollowsVerifiedWrite()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, closeAtPin);
        QFETCH(bool, success);
        // The PIN is given to the device here, so the one typed must be this one and not the 1234
        // used elsewhere.
        QVERIFY(startDevice(QStringList{"--pin-lock", "7531"} + options));
        auto *model = backend->findChild<CTreeModel *>("Parameter");
        QVERIFY(model);
        DialogDriver driver;
        driver.pins = QStringList{"7531"};
        driver.closeAtPin = closeAtPin;
        CModelTransfer transfer(model, CModelTransfer::Write);
        QSignalSpy finished(&transfer, SIGNAL(finished(bool)));
        QString resultAtEnd;
        // Copies the dialog's result at the very moment the transfer reports its end. Reading the
        // label later could not show the order: a transfer that ended before the comparison was
        // done would look the same by then.
        connect(&transfer, &CModelTransfer::finished, this, [&] { resultAtEnd = driver.label("l_end_result"); });
        QVERIFY(transfer.start(5000));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
        QCOMPARE(finished.at(0).at(0).toBool(), success);
        // Closed at the PIN, the procedure has no result to show. In the other cases the text must
        // already be there when finished arrives, which proves that the transfer waited for the
        // plug-in.
        QCOMPARE(resultAtEnd, closeAtPin ? QString() : success ? QStringLiteral("Success.") : QStringLiteral("Failed!"));
        QCOMPARE(transfer.failure().isEmpty(), success);
        if (driver.dialog)
            driver.dialog->reject();
    }

    // The write-back after a firmware update goes through the verified write; a refused block
    // fails the update, which keeps the parameters read before it in a file it names.
    void updateKeepsFileWhenWriteBackRefused()
    {
        QTemporaryDir files;
        // The firmware file is made by a script for this device type, so the test needs no binary
        // of its own. Its exit code is checked, as the update could not start without the file.
        const QString firmware = files.filePath("fw.bin");
        QCOMPARE(TestEnv::run(TestEnv::python(), {TestEnv::sourcePath("tests/data/make_firmware.py"), firmware,
                                                  "--device", "46205", "--size", "700"}),
                 0);
        // Register 4113 is 0x1011, inside the block at 0x1010 that the device refuses. Flashing
        // resets the parameters, so the update has something to write back, and that write is the
        // one that fails.
        QVERIFY(startDevice({"--pin-lock", "7531", "--refuse-write", "0x1010", "--flash-resets-parameters", "--set",
                             "4113=777"}));
        DialogDriver driver;
        driver.pins = QStringList{"7531"};
        CUpdateProcess process;
        QSignalSpy error(&process, SIGNAL(errorMessage(QString,QString)));
        QSignalSpy info(&process, SIGNAL(infoMessage(QString,QString)));
        // Returns after the update and the write-back are over, with the driver typing the PIN
        // meanwhile. The spies are connected before it for that reason.
        QCOMPARE(process.start(firmware, false, true), 1);
        QCOMPARE(driver.label("l_end_result"), QStringLiteral("Failed!"));
        QVERIFY(info.isEmpty());

        const QStringList kept = QDir(QDir::tempPath()).entryList({"KelvaraControls_TempPara*"}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        const QString path = QDir(QDir::tempPath()).filePath(kept.first());
        QStringList texts;
        for (const QList<QVariant> &message : qAsConst(error))
            texts << message.at(1).toString();
        // The message must give the full path in the platform's notation, since that is how the
        // user finds the parameters again. The messages are joined because the path and the
        // failure text may be in different ones.
        QVERIFY2(texts.join('\n').contains(QDir::toNativeSeparators(path)), qPrintable(texts.join('|')));
        QVERIFY2(texts.join('\n').contains("Could not write parameter back to device!"), qPrintable(texts.join('|')));
        QVERIFY(TestEnv::readFile(path).contains("GrenzwertMax"));
        // The update leaves this file for the user, so the test removes it and the shared
        // temporary folder holds no leftovers.
        QFile::remove(path);
        if (driver.dialog)
            driver.dialog->reject();
    }

    // Closing the dialog while it waits for the PIN ends the write: nothing goes out.
    void closeAtPin()
    {
        QVERIFY(startDevice({"--pin-lock"}));
        // Frames from connecting and activating are left out, so the loop below judges the write
        // alone. It looks for function code 10, which also covers the PIN write.
        const int before = device->receivedFrames().size();
        DialogDriver driver;
        driver.closeAtPin = true;
        QVERIFY(QMetaObject::invokeMethod(backend->findChild<QObject *>("Parameter"), "writeData"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QString &pdu : pdus(device->receivedFrames().mid(before)))
            QVERIFY2(!pdu.startsWith("10"), qPrintable(pdu));
    }

    // A new setup while a write waits for the PIN or for a block's answer ends the write:
    // the released backend sends nothing more.
    void setupDuringWait_data()
    {
        QTest::addColumn<bool>("atPin");
        QTest::newRow("PIN wait") << true;
        QTest::newRow("block wait") << false;
    }
    void setupDuringWait()
    {
        QFETCH(bool, atPin);
        // The first block stays unanswered, so the write stands still there long enough for the
        // second setup to fall into the wait. The PIN itself is answered, because the count does
        // not include it.
        QVERIFY(startDevice({"--pin-lock", "--drop-write-number", "1"}));
        CKelvaraPlugin *plugin = backend->activePlugin();
        QVERIFY(plugin);
        // Calls setup() on the active plug-in again with the same kind of number as a real
        // activation. It runs from a timer while the write has not yet returned, so the old
        // backend is released in the middle of its own procedure.
        auto setupAgain = [this, plugin] { plugin->setup(backend, QStringLiteral("46205001")); };
        DialogDriver driver;
        if (atPin) {
            QTimer::singleShot(500, this, setupAgain);
        } else {
            driver.pins = QStringList{"1234"};
            driver.onPinSuccess = setupAgain;
        }
        QVERIFY(QMetaObject::invokeMethod(backend->findChild<QObject *>("Parameter"), "writeData"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The deferred deletes have been sent just before; otherwise the released backend could
        // still be a child and be counted as a second one.
        QCOMPARE(backend->findChildren<QObject *>("DT 4620_Backend").size(), 1);
        const QStringList sent = pdus(device->receivedFrames());
        // Adds 1 for each PDU with function code 10. At the PIN wait none was sent; at the block
        // wait there are two, the PIN at 0x0800 and the block at 0x1000. A third would come from
        // the released backend.
        int writes = 0;
        for (const QString &pdu : sent)
            writes += pdu.startsWith("10 ");
        // The PIN and the first block, whose answer never came; nothing after.
        QCOMPARE(writes, atPin ? 0 : 2);
        if (driver.dialog)
            driver.dialog->reject();
    }

    // Reset and clearing behind the PIN: their one register write, the outcome of that write
    // in the dialog, and the cleared table.
    void resetAndClear_data()
    {
        QTest::addColumn<bool>("clearing");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("pdu");
        QTest::addColumn<QString>("result");
        // Both are writes of 0x0100 to one register, at 0x0fff for the reset and at 0x0ff0 for
        // clearing. They differ in the address alone, so the whole PDU is compared.
        QTest::newRow("reset") << false << QStringList() << "10 0f ff 00 01 02 01 00" << "Success.";
        QTest::newRow("clear") << true << QStringList() << "10 0f f0 00 01 02 01 00" << "Success.";
        QTest::newRow("refused reset") << false << QStringList{"--refuse-write", "0x0fff"}
                                       << "10 0f ff 00 01 02 01 00" << "Failed!";
    }
    void resetAndClear()
    {
        QFETCH(bool, clearing);
        QFETCH(QStringList, options);
        QFETCH(QString, pdu);
        QFETCH(QString, result);
        QVERIFY(startDevice(QStringList{"--pin-lock"} + options));
        std::unique_ptr<CBaseWidget> page(backend->pluginWidgets().value(0));
        // Two rows to begin with, so that clearing has something to remove and a reset can be seen
        // to leave the table alone.
        QVERIFY(QMetaObject::invokeMethod(page.get(), "decodeData", Q_ARG(int, 2),
                                          Q_ARG(QByteArray, record(60, 1, 2, 3) + record(120, 4, 5, 6))));
        DialogDriver driver;
        driver.pins = QStringList{"1234"};
        if (clearing) {
            QVERIFY(QMetaObject::invokeMethod(page.get(), "write"));
        } else {
            // The front is deleted at the end of this block, while the dialog is still read after
            // it. The dialog must therefore not be a child of the front.
            std::unique_ptr<CBaseWidget> front(backend->deviceFront());
            QVERIFY(QMetaObject::invokeMethod(front.get(), "reset"));
        }
        QCOMPARE(driver.title, clearing ? QStringLiteral("Clear Error Log") : QStringLiteral("Reset Device"));
        // This label first shows the outcome of the PIN and then that of the command. In the
        // refused case the PIN is accepted and the label must still end on "Failed!".
        QCOMPARE(driver.label("l_pin_result"), result);
        QVERIFY(pdus(device->receivedFrames()).contains(pdu));
        QCOMPARE(tableOf(page.get())->rowCount(), clearing ? 0 : 2);
        if (!clearing && result == "Success.") {
            driver.dialog->resize(300, 120);
            QVERIFY(PluginHarness::grabToPng(driver.dialog, "CDT4620PinDialog"));
        }
        driver.dialog->reject();
    }

    // The page never holds more rows than its data and its 1024 records.
    void pageClampsEntries_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("rows");
        // The expected rows are the smallest of the count, the records in the data and 1024, and
        // never below 0. For 5000 entries announced and 1100 records sent, that is 1024.
        QTest::newRow("more entries than data") << 128 << 2 << 2;
        QTest::newRow("fewer entries than data") << 1 << 2 << 1;
        QTest::newRow("none") << 0 << 2 << 0;
        QTest::newRow("negative") << -5 << 2 << 0;
        QTest::newRow("beyond the buffer") << 5000 << 1100 << 1024;
    }
    void pageClampsEntries()
    {
        QFETCH(int, count);
        QFETCH(int, records);
        QFETCH(int, rows);
        QVERIFY(PluginHarness::activate("DT4620", "46205XXX"));
        std::unique_ptr<CBaseWidget> page(backend->pluginWidgets().value(0));
        QVERIFY(page);
        QByteArray data;
        // The times rise with the index, so the last row shown is the newest and must be the
        // selected one. With equal times the choice would say nothing about the time.
        for (int i = 0; i < records; ++i)
            data += record(uint(i), 1, 2, 3);
        QVERIFY(QMetaObject::invokeMethod(page.get(), "decodeData", Q_ARG(int, count), Q_ARG(QByteArray, data)));
        QTableWidget *table = tableOf(page.get());
        QCOMPARE(table->rowCount(), rows);
        if (rows > 0) {
            QCOMPARE(table->currentRow(), rows - 1);
            QCOMPARE(rowTexts(table, rows - 1).at(1), QStringLiteral("1"));
        }
        QVERIFY(QMetaObject::invokeMethod(page.get(), "clearTable"));
        QCOMPARE(table->rowCount(), 0);
    }

    // In a device tab of the first start's window the front column is as wide as the front:
    // no sideways scrolling.
    void frontInTab()
    {
        QVERIFY(PluginHarness::activate("DT4620", "46205XXX"));
        // A guarded pointer, as the front is placed in a window by the helper. Should that window
        // take the front along when it closes, the pointer is null and the delete below does
        // nothing.
        QPointer<CBaseWidget> front = backend->deviceFront();
        QVERIFY(front);
        QCOMPARE(FrontInTab::fault(front, QStringLiteral("DT 4620"), QStringLiteral("dt4620_front_in_tab")), QString());
        delete front.data();
    }

    // The plug-in's error-log tab stands beside the program's tab of the device's error-log
    // feature: in either language the two read differently.
    void tabNameOfItsOwn_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("english") << QStringLiteral("lang_en.qm");
        QTest::newRow("deutsch") << QStringLiteral("lang_de.qm");
    }

    void tabNameOfItsOwn()
    {
        QFETCH(QString, language);
        // The language is set before the plug-in is activated, so that texts read during its setup
        // are already in this language.
        QVERIFY(GuiTest::setLanguage(language));
        QVERIFY(PluginHarness::activate("DT4620", "46205XXX"));
        std::unique_ptr<CBaseWidget> page(backend->pluginWidgets().value(0));
        QVERIFY(page);
        // Taken from the program's own translation at run time instead of a fixed word, so the
        // comparison follows the language of the row and later changes of the translation.
        const QString feature = QCoreApplication::translate("CErrorTableWidget", "Log");
        QVERIFY2(page->caption() != feature, qPrintable(feature));
        // Puts the language back, because the tests after this one compare English texts.
        GuiTest::setLanguage(QString());
    }

    // Each call gives a new page wired to the backend; the front is one object with its
    // caption and reset button.
    void pagesAndFront()
    {
        QVERIFY(PluginHarness::activate("DT4620", "46205XXX"));
        std::unique_ptr<CBaseWidget> first(backend->pluginWidgets().value(0));
        std::unique_ptr<CBaseWidget> second(backend->pluginWidgets().value(0));
        QVERIFY(first && second && first != second);
        // One call on the backend must reach both pages, which shows that each new page is
        // connected when it is made. 16 entries of 12 bytes are one block of the log.
        QVERIFY(QMetaObject::invokeMethod(pluginBackend(), "errorLogResponse", Q_ARG(int, 16),
                                          Q_ARG(QByteArray, QByteArray(16 * 12, '\0'))));
        QCOMPARE(tableOf(first.get())->rowCount(), 16);
        QCOMPARE(tableOf(second.get())->rowCount(), 16);
        QVERIFY(QMetaObject::invokeMethod(pluginBackend(), "errorLogCleared"));
        QCOMPARE(tableOf(first.get())->rowCount(), 0);
        QCOMPARE(tableOf(second.get())->rowCount(), 0);

        QPointer<CBaseWidget> front = backend->deviceFront();
        QVERIFY(front);
        // A second request while the front exists returns the same object. Pages are different:
        // each request makes a new one, which the caller owns.
        QCOMPARE(backend->deviceFront(), front.data());
        QCOMPARE(front->objectName(), QStringLiteral("CDT4620Front"));
        QCOMPARE(front->caption(), QStringLiteral("ZAREX-STB DT 4620"));
        auto *caption = front->findChild<QLabel *>("l_caption");
        QVERIFY(caption);
        QCOMPARE(caption->text(), QStringLiteral("ZAREX-STB DT 4620"));
        QEvent change(QEvent::LanguageChange);
        // Sent directly, so the front has handled it when the call returns. The caption is set by
        // the plug-in and must survive the texts being set again, which would otherwise put back
        // the one of the form.
        QCoreApplication::sendEvent(front, &change);
        QCOMPARE(caption->text(), QStringLiteral("ZAREX-STB DT 4620"));
        QCOMPARE(front->windowTitle(), QStringLiteral("Form"));
        QList<QAbstractButton *> buttons;
        for (QAbstractButton *b : front->findChildren<QAbstractButton *>()) {
            // The button is recognised by its tooltip, and exactly one must carry it. It must not
            // be checkable, since a reset is a single action and not a state.
            if (b->toolTip() == QStringLiteral("Reset device"))
                buttons.append(b);
        }
        QCOMPARE(buttons.size(), 1);
        QVERIFY(!buttons.first()->isCheckable());
        front->setConnected(true);
        front->resize(800, 480);
        QVERIFY(PluginHarness::grabToPng(front, "CDT4620Front"));
        // Deleting the front must make the backend forget it. If it kept the old pointer, the next
        // request would return a dead object instead of a new front with its caption set.
        delete front.data();
        QVERIFY(front.isNull());
        std::unique_ptr<CBaseWidget> again(backend->deviceFront());
        QVERIFY(again);
        QCOMPARE(again->caption(), QStringLiteral("ZAREX-STB DT 4620"));
    }
};

KELVARA_GUI_TEST_MAIN(TestDT4620)
#include "tst_dt4620.moc"
