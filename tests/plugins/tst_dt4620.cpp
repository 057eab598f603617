#include "cbasewidget.h"
#include "cdatabackend.h"
#include "guitest.h"
#include "pluginharness.h"
#include "simdevice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <memory>

// The DT4620 plug-in's pages and procedures through the core, against the simulated device
// serving the DT4620 fixture over TCP.
namespace {

QString fixture(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/xml/") + name;
}

QString errorLogFile()
{
    return QStringLiteral(KELVARA_PLUGIN_DATA "/dt4620_errorlog.txt");
}

// Start addresses of the error-log reads (function code 3, 96 registers) the device received.
QList<int> errorLogReads(const QList<QByteArray> &frames)
{
    static const QRegularExpression read(QStringLiteral("03 (5[0-2]) ([0-9a-f]{2}) 00 60$"));
    QList<int> addresses;
    for (const QByteArray &frame : frames) {
        const QRegularExpressionMatch m = read.match(QString::fromLatin1(frame));
        if (m.hasMatch())
            addresses.append((m.captured(1) + m.captured(2)).toInt(nullptr, 16));
    }
    return addresses;
}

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

QStringList rowTexts(QTableWidget *table, int row)
{
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts.append(table->item(row, c) ? table->item(row, c)->text() : QString());
    return texts;
}

} // namespace

class TestDT4620 : public QObject
{
    Q_OBJECT

private:
    CDataBackend *backend = nullptr;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<SimulatedDevice> device;

    bool startDevice(const QStringList &options)
    {
        dir = std::make_unique<QTemporaryDir>();
        device = std::make_unique<SimulatedDevice>(false, dir->path());
        if (!device->start(fixture("dt4620.xml"), options, 90)) {
            qWarning("%s", qPrintable(device->errorString()));
            return false;
        }
        return BackendRig::connect(*device) && BackendRig::activate(3)
               && backend->pluginName() == QStringLiteral("DT 4620");
    }

    QObject *pluginBackend() const { return backend->findChild<QObject *>(QStringLiteral("DT 4620_Backend")); }

    static QTableWidget *tableOf(QWidget *page) { return page->findChild<QTableWidget *>("tableWidget"); }

private slots:
    void initTestCase()
    {
        backend = CDataBackend::instance();
    }

    void cleanup()
    {
        BackendRig::disconnect();
        device.reset();
        dir.reset();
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
        QSignalSpy progress(plugin, SIGNAL(readErrorLogProgress(int)));

        QVERIFY(QMetaObject::invokeMethod(page.get(), "read"));
        QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), 128, 10000);
        QList<int> expected;
        for (int n = 0; n < 8; ++n)
            expected.append(0x5000 + n * 96);
        QCOMPARE(errorLogReads(device->receivedFrames()), expected);
        QCOMPARE(progress.count(), 8);
        QCOMPARE(progress.last().at(0).toInt(), 8);
        QCOMPARE(rowTexts(table, 0), (QStringList{"0.18:12:16", "3", "2", "17"}));
        QCOMPARE(rowTexts(table, 37), (QStringList{"11.13:46:39", "5", "4", "250"}));
        QCOMPARE(rowTexts(table, 127), (QStringList{"0.00:00:00", "0", "0", "0"}));
        QCOMPARE(table->currentRow(), 37);
        page->resize(800, 480);
        QVERIFY(PluginHarness::grabToPng(page.get(), "CDT4620ErrorTableWidget"));

        // An answer in the log's range while no read runs is no block.
        const int reads = errorLogReads(device->receivedFrames()).size();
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
        QVERIFY(startDevice({"--error-log", errorLogFile(), "--ignore-address", "0x5120"}));
        std::unique_ptr<CBaseWidget> page(backend->pluginWidgets().value(0));
        QVERIFY(page);
        QTableWidget *table = tableOf(page.get());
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
        QVERIFY2(shownAt >= 9900, qPrintable(QString::number(shownAt) + " " + title + " " + texts.join("|")));
        QCOMPARE(title, QStringLiteral("Read ErrorLog"));
        QVERIFY2(texts.contains("Read error log data failed!"), qPrintable(texts.join('|')));
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(rowTexts(table, 1), (QStringList{"0.00:02:00", "4", "5", "6"}));
        QList<int> reads;
        for (int address : errorLogReads(device->receivedFrames())) {
            if (!reads.contains(address))
                reads.append(address);
        }
        QCOMPARE(reads, (QList<int>{0x5000, 0x5060, 0x50c0, 0x5120}));
    }

    // The page never holds more rows than its data and its 1024 records.
    void pageClampsEntries_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("rows");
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

    // Each call gives a new page wired to the backend; the front is one object with its
    // caption and reset button.
    void pagesAndFront()
    {
        QVERIFY(PluginHarness::activate("DT4620", "46205XXX"));
        std::unique_ptr<CBaseWidget> first(backend->pluginWidgets().value(0));
        std::unique_ptr<CBaseWidget> second(backend->pluginWidgets().value(0));
        QVERIFY(first && second && first != second);
        QVERIFY(QMetaObject::invokeMethod(pluginBackend(), "errorLogResponse", Q_ARG(int, 16),
                                          Q_ARG(QByteArray, QByteArray(16 * 12, '\0'))));
        QCOMPARE(tableOf(first.get())->rowCount(), 16);
        QCOMPARE(tableOf(second.get())->rowCount(), 16);
        QVERIFY(QMetaObject::invokeMethod(pluginBackend(), "errorLogCleared"));
        QCOMPARE(tableOf(first.get())->rowCount(), 0);
        QCOMPARE(tableOf(second.get())->rowCount(), 0);

        QPointer<CBaseWidget> front = backend->deviceFront();
        QVERIFY(front);
        QCOMPARE(backend->deviceFront(), front.data());
        QCOMPARE(front->objectName(), QStringLiteral("CDT4620Front"));
        QCOMPARE(front->caption(), QStringLiteral("ZAREX-STB DT 4620"));
        auto *caption = front->findChild<QLabel *>("l_caption");
        QVERIFY(caption);
        QCOMPARE(caption->text(), QStringLiteral("ZAREX-STB DT 4620"));
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(front, &change);
        QCOMPARE(caption->text(), QStringLiteral("ZAREX-STB DT 4620"));
        QCOMPARE(front->windowTitle(), QStringLiteral("Form"));
        QList<QAbstractButton *> buttons;
        for (QAbstractButton *b : front->findChildren<QAbstractButton *>()) {
            if (b->toolTip() == QStringLiteral("Reset device"))
                buttons.append(b);
        }
        QCOMPARE(buttons.size(), 1);
        QVERIFY(!buttons.first()->isCheckable());
        front->setConnected(true);
        front->resize(800, 480);
        QVERIFY(PluginHarness::grabToPng(front, "CDT4620Front"));
        delete front.data();
        QVERIFY(front.isNull());
        std::unique_ptr<CBaseWidget> again(backend->deviceFront());
        QVERIFY(again);
        QCOMPARE(again->caption(), QStringLiteral("ZAREX-STB DT 4620"));
    }
};

KELVARA_GUI_TEST_MAIN(TestDT4620)
#include "tst_dt4620.moc"
