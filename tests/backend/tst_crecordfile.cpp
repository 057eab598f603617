/*
 * Drives CRecordFile through real files in temporary folders and compares what lands on disk,
 * which signals are emitted and what start() and stop() return. The usual path is to set columns,
 * device and folder, call start(), append rows as key/value hashes, then read the file back with
 * readLines(). Time comes from a settable clock, so file names, header dates and renewal can be
 * checked to the second. Failures are provoked by a missing folder or a file size limit, and some
 * cases write as another user, which needs root rights for the setup.
 */
#include "crecordfile.h"
#include "filesizelimit.h"
#include "otheruser.h"
#include "testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <unistd.h>

namespace {

// Gives an empty list both for a file that cannot be opened and for an empty one, so a caller that
// must tell them apart has to check existence itself.
QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A file that ends in a newline splits into one extra empty entry: "a\n\nb\n" gives "a", "",
    // "b", "". Only that last entry is dropped below, so the blank line inside the header still
    // counts in the indexes the tests use.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The first string of a pair is the key looked up in an appended row, the second the heading
// written to the file. The list order is the column order, so a row holding only Pab_R1 becomes
// ";;On;".
const QList<QPair<QString, QString>> kColumns{
    {"Time of day", "Time of day"}, {"Pab_T1", "Input - Temperature"}, {"Pab_R1", "Relay"}};

// Where the earlier file lies: the test's own folder, or one that the user may write a file
// in but not replace it, or a link to such a file.
enum Folder { OwnFolder, NoCreating, Sticky, Link };

} // namespace

class TestCRecordFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The time that the fake clock returns. The lambda in useFakeClock() reads it at each call, so
    // changing it after start() moves the time for a file already open.
    QDateTime m_now;

    void useFakeClock(CRecordFile &file)
    {
        file.setClock([this] { return m_now; });
    }

private slots:
    void initTestCase()
    {
        // Both values show up in the first header line that the tests compare, so they must be set
        // before a file is started.
        QCoreApplication::setApplicationName("Kelvara Zudozevi 4.0 CLI");
        QCoreApplication::setApplicationVersion("1.12.1");
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        // Runs before each test and each data row, which undoes the hours that renewal() adds.
        // This time gives the "20240203140509" in the expected file names.
        m_now = QDateTime(QDate(2024, 2, 3), QTime(14, 5, 9));
    }

    void headerAndRows()
    {
        CRecordFile file;
        useFakeClock(file);
        QSignalSpy log(&file, SIGNAL(logMessage(QString)));
        file.setHeaderNames(kColumns);
        file.setDevice("DT 4620: Füllstand/2", "1.03");
        file.setFilePath(m_dir.path());
        QVERIFY(file.start(QString()));
        // The colon and the slash of the device name each become an underscore, in the file name
        // and in the header's device line alike.
        const QString expectedName = m_dir.filePath("DT 4620_ Füllstand_2_20240203140509.csv");
        QCOMPARE(file.fileName(), expectedName);

        // "Other" is not among the columns and is left out; the missing Pab_R1 leaves an empty
        // field. The empty hash after it adds no line, so three calls give two rows.
        file.appendData({{"Time of day", "03.02.2024 14:05:10,000"}, {"Pab_T1", "21,5"}, {"Other", "x"}});
        file.appendData({});
        file.appendData({{"Pab_R1", "On"}});
        // Every line is on disk before the file is closed.
        const QStringList lines = readLines(expectedName);
        QCOMPARE(lines, (QStringList{
                            "#;Kelvara Zudozevi 4.0 CLI;Version 1.12.1;deutsch;",
                            "#;Date:;03.02.2024 14:05:09;",
                            "#;Device:;DT 4620_ Füllstand_2;",
                            "#;Process data version:;1.03;",
                            "",
                            "Time of day;Input - Temperature;Relay;",
                            "03.02.2024 14:05:10,000;21,5;;",
                            ";;On;",
                        }));
        QVERIFY(file.stop());
        QCOMPARE(file.fileName(), QString());
        QCOMPARE(log.count(), 2);
        QCOMPARE(log.at(0).at(0).toString(), "File created: " + QDir::toNativeSeparators(expectedName));
        QCOMPARE(log.at(1).at(0).toString(), "File closed: " + QDir::toNativeSeparators(expectedName));
    }

    void unnamedDeviceAndLanguage()
    {
        CRecordFile file;
        useFakeClock(file);
        file.setDevice(QString(), "2");
        file.setLanguage("english");
        file.setFilePath(m_dir.path());
        QVERIFY(file.start(QString()));
        QVERIFY(QFileInfo(file.fileName()).fileName().startsWith("unnamed_20240203140509"));
        const QStringList lines = readLines(file.fileName());
        QCOMPARE(lines.at(0), QStringLiteral("#;Kelvara Zudozevi 4.0 CLI;Version 1.12.1;english;"));
        QCOMPARE(lines.at(2), QStringLiteral("#;Device:;unnamed;"));
        // Without setHeaderNames() the line for the column headings is still written, but empty.
        QCOMPARE(lines.at(5), QString());
    }

    void appendBeforeStartWritesNothing()
    {
        // A folder of its own, because other tests leave files in m_dir that would be counted
        // here.
        QTemporaryDir dir;
        CRecordFile file;
        file.setFilePath(dir.path());
        file.appendData({{"a", "b"}});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);
    }

    void startClosesThePreviousFile()
    {
        CRecordFile file;
        QSignalSpy log(&file, SIGNAL(logMessage(QString)));
        const QString first = m_dir.filePath("first.csv");
        const QString second = m_dir.filePath("second.csv");
        QVERIFY(file.start(first));
        QVERIFY(file.start(second));
        // The three messages are first file created, first file closed, second file created; index
        // 1 is therefore the closing one.
        QCOMPARE(log.count(), 3);
        QVERIFY(log.at(1).at(0).toString().startsWith("File closed: "));
        QVERIFY(log.at(1).at(0).toString().endsWith("first.csv"));
        QCOMPARE(file.fileName(), second);
    }

    void uncreatableFileIsReported()
    {
        // Held by pointer so that the object can be destroyed before the log is counted; a closing
        // message from the destructor would then be seen too.
        auto file = std::make_unique<CRecordFile>();
        QSignalSpy errors(file.get(), SIGNAL(errorMessage(QString, QString)));
        QSignalSpy log(file.get(), SIGNAL(logMessage(QString)));
        const QString path = m_dir.filePath("missing/folder/x.csv");
        QVERIFY(!file->start(path));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Data recording"));
        QCOMPARE(errors.at(0).at(1).toString(), "Could not create file '" + QDir::toNativeSeparators(path) + "'!");
        file->appendData({{"a", "b"}});
        QVERIFY(!QFile::exists(path));
        QVERIFY(file->fileName().isEmpty());
        // Nothing was created, so nothing is reported closed.
        file.reset();
        QCOMPARE(log.count(), 0);
    }

    // On a full disk the first row that does not fit ends the recording with one message;
    // the rows written before stay, whole, and the file is not reported as closed well.
    void failedWriteEndsTheRecording()
    {
        CRecordFile file;
        QSignalSpy errors(&file, SIGNAL(errorMessage(QString, QString)));
        QSignalSpy failed(&file, SIGNAL(writeFailed()));
        file.setHeaderNames(kColumns);
        const QString path = m_dir.filePath("full.csv");
        QVERIFY(file.start(path));
        const QHash<QString, QString> row{{"Time of day", "03.02.2024 14:05:10,000"}, {"Pab_T1", "21,5"}};
        // The row takes 31 bytes with its newline. The limit below leaves room for 62 + 15 = 77
        // bytes after the header, so two rows fit and the third, which would need 93, breaks off
        // part way.
        const qint64 rowSize = qstrlen("03.02.2024 14:05:10,000;21,5;;\n");
        {
            const FileSizeLimit limit(QFileInfo(path).size() + 2 * rowSize + rowSize / 2);
            // The third row fails; the fourth meets a recording that has already ended and must
            // not raise a second message or signal.
            for (int i = 0; i < 4; ++i)
                file.appendData(row);
        }
        QCOMPARE(failed.count(), 1);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Data recording"));
        QCOMPARE(errors.at(0).at(1).toString(), "Could not write file '" + QDir::toNativeSeparators(path) + "'! File too large");
        QVERIFY(file.fileName().isEmpty());
        QVERIFY(!file.stop());
        const QStringList lines = readLines(path);
        // Six header lines, counting the blank one and the headings, plus two whole rows. A
        // remnant of the third row would make a ninth line.
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines.mid(6), (QStringList{"03.02.2024 14:05:10,000;21,5;;", "03.02.2024 14:05:10,000;21,5;;"}));
    }

    // A whole file replaces an earlier one of its name only once it is complete: until then,
    // and for good when a write fails, the earlier file stays as it was. In a folder where the
    // user may not create files the file itself is written, and a failure puts it back; so too
    // for another owner's file in a folder with the sticky bit (which a file written beside it
    // may not replace), and for the file that a link in the user's own folder names.
    void wholeFile_data()
    {
        QTest::addColumn<bool>("diskFull");
        // The enum is passed as int, so no metatype has to be declared for it.
        QTest::addColumn<int>("folder");
        QTest::newRow("complete") << false << int(OwnFolder);
        QTest::newRow("disk full") << true << int(OwnFolder);
        QTest::newRow("shared folder, complete") << false << int(NoCreating);
        QTest::newRow("shared folder, disk full") << true << int(NoCreating);
        QTest::newRow("sticky folder, complete") << false << int(Sticky);
        QTest::newRow("sticky folder, disk full") << true << int(Sticky);
        QTest::newRow("link, complete") << false << int(Link);
        QTest::newRow("link, disk full") << true << int(Link);
    }
    void wholeFile()
    {
        QFETCH(bool, diskFull);
        QFETCH(int, folder);
        const bool shared = folder != OwnFolder;
        if (shared && ::geteuid() != 0)
            QSKIP("Setting up a folder of another owner needs root rights.");
        QTemporaryDir dir;
        QTemporaryDir own;
        const QString path = dir.filePath("record.csv");
        QVERIFY(TestEnv::writeFile(path, "earlier record\n"));
        if (folder == Sticky)
            QVERIFY(OtherUser::shareFileInStickyFolder(path));
        else if (shared)
            QVERIFY(OtherUser::shareFile(path));
        // Differs from path only in the link case, where the recording is started through the
        // link. The content checks below read path, the file the link points to.
        const QString recordAs = folder == Link ? own.filePath("record.csv") : path;
        if (folder == Link) {
            QVERIFY(QFile::link(path, recordAs));
            QVERIFY(OtherUser::openFolder(own.path()));
        }
        CRecordFile file;
        QSignalSpy errors(&file, SIGNAL(errorMessage(QString, QString)));
        file.setHeaderNames(kColumns);
        file.setWholeFile(true);
        // Results are collected in these variables and checked after the block, once the size
        // limit and the other user are gone.
        bool started = false;
        bool stopped = false;
        QByteArray during;
        {
            // Nothing may be checked or printed in here: the test log is a file as well.
            std::unique_ptr<OtherUser> user(shared ? new OtherUser : nullptr);
            // Ten rows of 31 bytes make 310 bytes even without the header, so 300 is certain to be
            // exceeded, while 1 << 20 (1048576) leaves ample room.
            const FileSizeLimit limit(diskFull ? 300 : 1 << 20);
            started = file.start(recordAs);
            for (int i = 0; i < 10; ++i)
                file.appendData({{"Time of day", "03.02.2024 14:05:10,000"}, {"Pab_T1", "21,5"}});
            during = TestEnv::readFile(path);
            stopped = file.stop();
            // Asked while the user object still exists, so a run in which it was not active cannot
            // pass as a shared-folder case.
            started = started && (!user || user->isActive());
        }
        QVERIFY(started);
        // Only the own folder promises this; in the other cases the file itself is written, so its
        // content may already have changed before stop().
        if (!shared)
            QCOMPARE(during, QByteArray("earlier record\n"));
        QCOMPARE(stopped, !diskFull);
        QCOMPARE(errors.count(), diskFull ? 1 : 0);
        // A complete file has 6 header lines and 10 rows; after a failure the single earlier line
        // is back.
        QCOMPARE(readLines(path).size(), diskFull ? 1 : 16);
        if (diskFull)
            QCOMPARE(TestEnv::readFile(path), QByteArray("earlier record\n"));
        // Hidden files are listed as well, so a temporary file left beside the record would be
        // noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"record.csv"});
        if (folder == Link)
            QVERIFY(QFileInfo(recordAs).isSymLink());
    }

    void renewal_data()
    {
        QTest::addColumn<int>("code");
        // Zero stands for no renewal expected, which holds for the codes 7, 0 and -1.
        QTest::addColumn<int>("hours");
        QTest::newRow("2 h") << 1 << 2;
        QTest::newRow("24 h") << 5 << 24;
        QTest::newRow("48 h") << 6 << 48;
        QTest::newRow("code 7: none") << 7 << 0;
        QTest::newRow("code 0: none") << 0 << 0;
        QTest::newRow("code -1: none") << -1 << 0;
    }
    void renewal()
    {
        QFETCH(int, code);
        QFETCH(int, hours);
        QTemporaryDir dir;
        CRecordFile file;
        useFakeClock(file);
        file.setHeaderNames(kColumns);
        file.setDevice("Dev", "1");
        file.setFilePath(dir.path());
        file.setFileInterval(code);
        QVERIFY(file.start(dir.filePath("explicit.csv")));

        // Where no renewal is expected, 1000 hours go by, far more than the longest interval
        // tested, 48 hours.
        const int limit = hours ? hours : 1000;
        // One second short of the limit the file must stay the same. For 2 h the clock goes from
        // 14:05:09 to 16:05:08, and the next step to 16:05:09 reaches the limit exactly.
        m_now = m_now.addSecs(qint64(limit) * 3600 - 1);
        file.appendData({{"Pab_T1", "1"}});
        QCOMPARE(file.fileName(), dir.filePath("explicit.csv"));
        m_now = m_now.addSecs(1);
        file.appendData({{"Pab_T1", "2"}});
        if (!hours) {
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
            return;
        }
        // The row that reached the limit closes the first file; the next opens a new one.
        QCOMPARE(readLines(dir.filePath("explicit.csv")).mid(6), (QStringList{";1;;", ";2;;"}));
        // The name has already changed before another row is appended. It is built from the device
        // and the time of renewal, for 2 h "Dev_20240203160509.csv", although the first file had
        // an explicit name.
        const QString renewed = file.fileName();
        QCOMPARE(QFileInfo(renewed).fileName(), "Dev_" + m_now.toString("yyyyMMddhhmmss") + ".csv");
        file.appendData({{"Pab_T1", "3"}});
        const QStringList lines = readLines(renewed);
        QCOMPARE(lines.at(1), "#;Date:;" + m_now.toString("dd.MM.yyyy hh:mm:ss") + ";");
        // The renewed file has a full header of its own and starts with the third row; the first
        // two stay in the old file alone.
        QCOMPARE(lines.mid(5), (QStringList{"Time of day;Input - Temperature;Relay;", ";3;;"}));
    }
};

QTEST_GUILESS_MAIN(TestCRecordFile)
#include "tst_crecordfile.moc"
