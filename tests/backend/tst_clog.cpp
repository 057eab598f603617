/*
 * Checks that CLog puts a time stamp before a text and sends it out through logMessage. Each row
 * logs one text and counts the signals: an empty text gives none, and a text with line breaks
 * stays one message.
 */
#include "clog.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QtTest>

class TestCLog : public QObject
{
    Q_OBJECT

private slots:
    void stampsLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("blanks") << "   " << 1;
        QTest::newRow("line breaks") << "first\nsecond" << 1;
        QTest::newRow("plain") << "Interface connected" << 1;
    }
    void stampsLines()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        CLog log;
        QSignalSpy spy(&log, SIGNAL(logMessage(QString)));
        const QDateTime before = QDateTime::currentDateTime();
        log.log(text);
        QCOMPARE(spy.count(), lines);
        // Nothing was sent for an empty text, so there is no line to take apart.
        if (!lines)
            return;
        const QString line = spy.at(0).at(0).toString();
        // The dot must match line breaks too, or "first\nsecond" would not be captured whole.
        static const QRegularExpression stamp(
            QStringLiteral("^(\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\.\\d{3}), (.*)$"),
            QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = stamp.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        QCOMPARE(match.captured(2), text);
        const QDateTime when = QDateTime::fromString(match.captured(1), "dd.MM.yyyy hh:mm:ss.zzz");
        // The stamp must lie between the times before and after the call, with one millisecond of
        // slack at the start.
        QVERIFY(when >= before.addMSecs(-1));
        QVERIFY(when <= QDateTime::currentDateTime());
    }
};

QTEST_GUILESS_MAIN(TestCLog)
#include "tst_clog.moc"
