/*
 * Feeds hand-built log replies into the error log page to check the rows it shows, and clicks its
 * buttons to check the requests it emits. Replies go in through decodeData() and are read back
 * from the table as cell texts; requests are caught by a spy on buildRequest and unpacked by
 * requestAt(). A page is built either from the backend's own log feature or from one with
 * hand-picked attributes, which shows the effect of a single attribute. The fixture has to be
 * active and CRequest registered before a page is tested, so initTestCase() does both.
 */
#include "cbuttonbar.h"
#include "cdatabackend.h"
#include "cerrortablewidget.h"
#include "cpushbutton.h"
#include "guitest.h"
#include "pagesfixture.h"

#include <QSignalSpy>
#include <QTableWidget>

Q_DECLARE_METATYPE(CRequest)

namespace {

using PagesFixture::Attributes;

// One 8-byte log entry: code, hour*100+minute, day*100+month, year.
QByteArray entry(int code, int time, int date, int year)
{
    // Each word goes out high byte first: entry(5, 1345, 2408, 2023) gives 00 05 05 41 09 68 07
    // e7.
    QByteArray bytes;
    for (int word : {code, time, date, year})
        bytes.append(char(word >> 8)).append(char(word & 0xff));
    return bytes;
}

QStringList rowTexts(CErrorTableWidget &page, int row)
{
    auto *table = page.findChild<QTableWidget *>("tableWidget");
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QStringLiteral("<none>"));
    return texts;
}

int rows(CErrorTableWidget &page)
{
    return page.findChild<QTableWidget *>("tableWidget")->rowCount();
}

CRequest requestAt(const QSignalSpy &spy, int i)
{
    // buildRequest has a single argument, so the request is value 0 of emission i.
    return spy.at(i).at(0).value<CRequest>();
}

CFunctionalFeature logFeature(const Attributes &base)
{
    return PagesFixture::feature(CFunctionalFeature::FEATURE_ERROR_LOG, base);
}

} // namespace

class TestCErrorTableWidget : public QObject
{
    Q_OBJECT

private:
    CFunctionalFeature realistic() const
    {
        // Needs the fixture that initTestCase() activates, so call it from within a test, not
        // earlier.
        return CDataBackend::instance()->feature(CFunctionalFeature::FEATURE_ERROR_LOG);
    }

private slots:
    void initTestCase()
    {
        // QSignalSpy finds argument types by name at run time; without the registration it could
        // not record the CRequest.
        qRegisterMetaType<CRequest>();
        // When this check fails, Qt Test runs none of the test functions.
        QVERIFY(PagesFixture::activate());
    }

    void entries_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("texts");
        // Seconds are shown only if time and date are both valid. Otherwise the digits are just
        // padded and split, so 1345 becomes "13:45".
        QTest::newRow("valid") << entry(5, 1345, 2408, 2023)
                               << QStringList{"5", "Error 5", "13:45:00", "24.08.2023"};
        QTest::newRow("invalid time") << entry(1, 2460, 2408, 2023)
                                      << QStringList{"1", "Error 1", "24:60", "24.08.2023"};
        // The time alone would be valid here, but the impossible date takes its seconds away too.
        QTest::newRow("31 February") << entry(2, 1345, 3102, 2023)
                                     << QStringList{"2", "Error 2", "13:45", "31.02.2023"};
        // Small numbers test the padding: time 5 is hour 0, minute 5, and date 13 is day 0, month
        // 13.
        QTest::newRow("month 13") << entry(34, 5, 13, 2023) << QStringList{"34", "Error 34", "00:05", "00.13.2023"};
        // A code with no text still gets its row; only the text cell stays empty.
        QTest::newRow("code without text") << entry(40, 1345, 2408, 2023)
                                           << QStringList{"40", "", "13:45:00", "24.08.2023"};
    }
    void entries()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, texts);
        CErrorTableWidget page(realistic());
        page.decodeData(data);
        QCOMPARE(rows(page), 1);
        QCOMPARE(rowTexts(page, 0), texts);
    }

    void rowsOfReply_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("codes");
        // Four entries against an "Anzahl" of 3, so the last one must not show up.
        const QByteArray four = entry(1, 100, 101, 2024) + entry(2, 100, 101, 2024) + entry(3, 100, 101, 2024)
                                + entry(4, 100, 101, 2024);
        QTest::newRow("count caps the rows") << four << QStringList{"1", "2", "3"};
        QTest::newRow("empty slots at the end") << entry(1, 100, 101, 2024) + entry(0, 0, 0, 0) + entry(0, 0, 0, 0)
                                                << QStringList{"1"};
        // Rows are not tied to slots: code 7 sits in the third slot but becomes the first row.
        QTest::newRow("entry behind an empty slot is appended")
            << entry(0, 0, 0, 0) + entry(0, 0, 0, 0) + entry(7, 100, 101, 2024) << QStringList{"7"};
        // 8 + 7 bytes hold one whole entry; the 7 left over must not be decoded as a second one.
        QTest::newRow("rest of a short entry ignored") << entry(1, 100, 101, 2024) + QByteArray(7, '\x01')
                                                       << QStringList{"1"};
        QTest::newRow("nothing") << QByteArray() << QStringList();
    }
    void rowsOfReply()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, codes);
        CErrorTableWidget page(logFeature({{"FC_RD", "3"}, {"Address_RD", "10"}, {"Anzahl", "3"}}));
        // Leaves code 9 in the table first. It is in none of the expected lists, so each reply has
        // to replace the old rows, even an empty reply.
        page.decodeData(entry(9, 100, 101, 2024));
        page.decodeData(data);
        QStringList shown;
        for (int row = 0; row < rows(page); ++row)
            shown << rowTexts(page, row).first();
        QCOMPARE(shown, codes);
    }

    // Read asks for the whole log; Erase empties the table, erases and reads the log again.
    void readAndErase()
    {
        CErrorTableWidget page(realistic());
        QCOMPARE(page.caption(), QStringLiteral("Log"));
        QCOMPARE(page.objectName(), QStringLiteral("ErrorLogWidget"));
        page.setConnected(true);
        // Created after setConnected(), so that only requests emitted from here on are counted.
        QSignalSpy requests(&page, SIGNAL(buildRequest(CRequest)));
        CPushButton *read = page.buttonBar()->button(CPushButton::BUTTON_READ);
        QVERIFY(read && !read->isCheckable());
        QCOMPARE(read->toolTip(), QStringLiteral("Read error log"));
        read->click();
        QCOMPARE(requests.size(), 1);
        CRequest request = requestAt(requests, 0);
        QCOMPARE(request.type, REQUEST_READ_ERROR_LOG);
        QCOMPARE(request.functionCode, quint8(3));
        QCOMPARE(request.readAddress, quint16(1296));
        // The length is in bytes: 16 entries of 8 bytes each.
        QCOMPARE(request.readLength, quint16(16 * 8));
        QCOMPARE(request.writeLength, quint16(0));
        QVERIFY(request.data.isEmpty());

        // Gives the table a row, as otherwise the erase below would have nothing to remove.
        page.decodeData(entry(5, 1345, 2408, 2023));
        QCOMPARE(rows(page), 1);
        CPushButton *erase = page.buttonBar()->button(CPushButton::BUTTON_WRITE);
        QCOMPARE(erase->toolTip(), QStringLiteral("Erase error log"));
        erase->click();
        QCOMPARE(rows(page), 0);
        // One request from Read and two from Erase: first the clearing, then a new read. The order
        // matters, since a read sent first would fetch the old entries.
        QCOMPARE(requests.size(), 3);
        request = requestAt(requests, 1);
        QCOMPARE(request.type, REQUEST_CLEAR_ERROR_LOG);
        QCOMPARE(request.functionCode, quint8(6));
        QCOMPARE(request.writeAddress, quint16(1295));
        // The length matches the two data bytes checked below.
        QCOMPARE(request.writeLength, quint16(2));
        QCOMPARE(request.data, QByteArray::fromHex("0100"));
        QCOMPARE(requestAt(requests, 2).type, REQUEST_READ_ERROR_LOG);
    }

    void requestsByAttributes_data()
    {
        // "read" is written as "code address/bytes" and "erase" as "code address". An empty string
        // means that no such request may be sent.
        QTest::addColumn<Attributes>("base");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("erase");
        // Address_RW serves both directions, and a count of 2 gives 2 * 8 = 16 bytes.
        QTest::newRow("read-write address") << Attributes{{"FC_RD", "4"}, {"FC_WR", "16"}, {"Address_RW", "50"}, {"Anzahl", "2"}}
                                            << "4 50/16" << "16 50";
        // Without a count there is no read, but the erase still goes out. It takes its code from
        // FC_WRS and, as no write address is given, address 0.
        QTest::newRow("no count") << Attributes{{"FC_RD", "3"}, {"FC_WRS", "6"}, {"Address_RD", "10"}} << "" << "6 0";
        // A count of 0 acts like a missing one. There is no write code either, so neither button
        // sends anything.
        QTest::newRow("count 0") << Attributes{{"FC_RD", "3"}, {"Address_RD", "10"}, {"Anzahl", "0"}} << "" << "";
        QTest::newRow("no read code") << Attributes{{"Address_RD", "10"}, {"Anzahl", "2"}} << "" << "";
    }
    void requestsByAttributes()
    {
        QFETCH(Attributes, base);
        QFETCH(QString, read);
        QFETCH(QString, erase);
        CErrorTableWidget page(logFeature(base));
        page.setConnected(true);
        QSignalSpy requests(&page, SIGNAL(buildRequest(CRequest)));
        QStringList sent;
        page.buttonBar()->button(CPushButton::BUTTON_READ)->click();
        page.decodeData(entry(1, 100, 101, 2024));
        page.buttonBar()->button(CPushButton::BUTTON_WRITE)->click();
        // The table is emptied even when no erase can be sent.
        QCOMPARE(rows(page), 0);
        for (int i = 0; i < requests.size(); ++i) {
            const CRequest r = requestAt(requests, i);
            sent << (r.type == REQUEST_CLEAR_ERROR_LOG
                         ? QStringLiteral("%1 %2").arg(r.functionCode).arg(r.writeAddress)
                         : QStringLiteral("%1 %2/%3").arg(r.functionCode).arg(r.readAddress).arg(r.readLength));
        }
        // The first read comes from the Read button. An erase is followed by a second read only if
        // the feature can be read: "4 50/16", "16 50", "4 50/16" in the first case, just "6 0" in
        // the second.
        QStringList expected;
        if (!read.isEmpty())
            expected << read;
        if (!erase.isEmpty()) {
            expected << erase;
            if (!read.isEmpty())
                expected << read;
        }
        QCOMPARE(sent, expected);
    }

    void cyclicRead()
    {
        // "Access" set to "dynamic" goes with the cyclic button, which is checkable and stays down
        // while the reads repeat.
        CErrorTableWidget page(logFeature({{"FC_RD", "3"}, {"Address_RD", "10"}, {"Anzahl", "2"}, {"Access", "dynamic"}}));
        page.setConnected(true);
        page.setCycleTime(100);
        CPushButton *read = page.buttonBar()->button(CPushButton::BUTTON_READ_CYCLIC);
        QVERIFY(read && read->isCheckable());
        QSignalSpy requests(&page, SIGNAL(buildRequest(CRequest)));
        read->click();
        // Asks for at least three, not exactly three, because further cycles may pass while the
        // condition is polled.
        QTRY_VERIFY_WITH_TIMEOUT(requests.size() >= 3, 3000);
        // Released, the button stops the reads: nothing within three cycles.
        read->click();
        requests.clear();
        QVERIFY(!requests.wait(300));
    }

    void otherFeatureHasNoButtons()
    {
        // FC_RD is given, yet a feature other than the error log gets no buttons from this page.
        CErrorTableWidget page(PagesFixture::feature(CFunctionalFeature::FEATURE_RTC, {{"FC_RD", "3"}}));
        QVERIFY(page.buttonBar()->buttons().isEmpty());
    }

    void languageChange()
    {
        CErrorTableWidget page(realistic());
        // Row 0 has a valid date, row 1 the impossible month 13, so both ways of showing a date go
        // through the language change.
        page.decodeData(entry(5, 1345, 2408, 2023) + entry(3, 1345, 13, 2023));
        QVERIFY(GuiTest::setLanguage("lang_de.qm"));
        page.retranslate();
        QCOMPARE(rowTexts(page, 0).at(1), QStringLiteral("Fehler 5"));
        QCOMPARE(page.buttonBar()->button(CPushButton::BUTTON_WRITE)->toolTip(),
                 QString::fromUtf8("Fehlerspeicher löschen"));
        QCOMPARE(page.findChild<QTableWidget *>("tableWidget")->horizontalHeaderItem(0)->text(),
                 QStringLiteral("Fehlercode"));
        // A valid date follows the format, the padded text of an invalid one stays.
        QCOMPARE(rowTexts(page, 0).at(3), QStringLiteral("24.08.2023"));
        QCOMPARE(rowTexts(page, 1).at(3), QStringLiteral("00.13.2023"));
        // retranslate() is not called this time: the texts checked below have to follow the switch
        // by themselves. It also restores the language for the tests that follow.
        GuiTest::setLanguage(QString());
        QCOMPARE(rowTexts(page, 0).at(1), QStringLiteral("Error 5"));
        QCOMPARE(rowTexts(page, 1).at(3), QStringLiteral("00.13.2023"));
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("de") << "lang_de.qm";
        QTest::newRow("en") << "lang_en.qm";
    }
    void screenshots()
    {
        QFETCH(QString, language);
        QVERIFY(GuiTest::setLanguage(language));
        CErrorTableWidget page(realistic());
        page.retranslate();
        page.setConnected(true);
        // The last entry has the invalid time 24:60, so the picture also shows a row with padded
        // text.
        page.decodeData(entry(5, 1345, 2408, 2023) + entry(12, 730, 1501, 2024) + entry(3, 2215, 3112, 2024)
                        + entry(34, 2460, 101, 2025));
        page.resize(800, 480);
        // Characters 5 and 6 of "lang_de.qm" are "de", which keeps the two pictures apart.
        QVERIFY(GuiTest::saveScreenshot(&page, "cerrortablewidget_" + language.mid(5, 2)));
        GuiTest::setLanguage(QString());
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included below, after the
// class definition.
KELVARA_GUI_TEST_MAIN(TestCErrorTableWidget)
#include "tst_cerrortablewidget.moc"
