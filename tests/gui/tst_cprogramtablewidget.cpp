/*
 * Tests the weekly style programme tables from the cell bytes up to the page. Small programmes are
 * built from attribute lists, set up in a CProgramTableModel and checked through encodeData(),
 * decodeData() and the read and write requests. The page tests build a CProgramTableWidget from a
 * feature, where setModel(nullptr) creates one tab per programme, and catch its requests with a
 * signal spy. Replies are handed to decodeData() as bytes, so no device is needed.
 */
#include "cbuttonbar.h"
#include "cdatabackend.h"
#include "citem.h"
#include "cprogramtableitemdelegate.h"
#include "cprogramtablemodel.h"
#include "cprogramtablewidget.h"
#include "cpushbutton.h"
#include "ctimeedit.h"
#include "guitest.h"
#include "pagesfixture.h"
#include "settingskeys.h"

#include <QComboBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>

// Needed so that the spy can keep the request lists as QVariant and requestsOf() can take them out
// again.
Q_DECLARE_METATYPE(CRequest)
Q_DECLARE_METATYPE(QList<CRequest>)

namespace {

using PagesFixture::Attributes;
using Programme = QList<Attributes>;

// Describes a time column by default: values count quarter hours, so 32 is 08:00 and the maximum
// of 96 is 24:00. The extra text becomes the List attribute, the choices of a list column.
Attributes column(const QString &name, const QString &type, const QString &extra = QString())
{
    Attributes attributes{{"name", name}, {"Text", name}, {"Datatype", type}, {"Min", "0"}, {"Max", "96"},
                          {"Divider", "1"}, {"Default", "0"}};
    if (!extra.isEmpty())
        attributes << qMakePair(QStringLiteral("List"), extra);
    return attributes;
}

// Builds a programme's entries: function codes 3 for reading and 16 for writing, the address, the
// row names and then the columns. A negative address leaves Address_RW out.
Programme programme(int address, const QList<Attributes> &columns, const QString &rows = QStringLiteral("A,B,C"))
{
    Programme entries{{{"name", "FC_RD"}, {"Default", "3"}}, {{"name", "FC_WR"}, {"Default", "16"}}};
    if (address >= 0)
        entries << Attributes{{"name", "Address_RW"}, {"Default", QString::number(address)}};
    entries << Attributes{{"name", "Rows"}, {"Default", rows}};
    return entries + columns;
}

CFunctionalFeature feature(const Attributes &base, const QMap<QString, Programme> &programmes)
{
    return PagesFixture::feature(CFunctionalFeature::FEATURE_PROGRAMME, base, programmes);
}

// Sets the cells column by column, from top to bottom, to 1, 2, 3 ...
void number(CProgramTableModel *model)
{
    // With the three default rows the first column gets 1 to 3, the second 4 to 6 and the third 7
    // to 9. The expected bytes in layout_data are built on this.
    int value = 1;
    for (int c = 0; c < model->columnCount(); ++c) {
        for (int r = 0; r < model->rowCount(); ++r)
            model->itemAt(model->index(r, c))->setValue(value++);
    }
}

// Gives the list from the latest emission of buildRequests. At least one must have been caught,
// since last() may not be called on an empty spy.
QList<CRequest> requestsOf(const QSignalSpy &spy)
{
    return spy.last().at(0).value<QList<CRequest>>();
}

} // namespace

class TestCProgramTableWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Registered before a spy is created, because QSignalSpy can record only arguments whose
        // types the meta-object system knows.
        qRegisterMetaType<CRequest>();
        qRegisterMetaType<QList<CRequest>>();
        QVERIFY(PagesFixture::activate());
    }

    // Columns are sent in groups with the same suffix after the underscore, and row by row within
    // a group. In the shared suffix case, columns 1 and 3 form group X and give 1,7,2,8,3,9,
    // followed by group Y with 4,5,6. A column without a suffix is left out of the data, yet the
    // read length still counts it: 6 cells of 2 bytes make 12, against 6 bytes written.
    void layout_data()
    {
        QTest::addColumn<Programme>("entries");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("readLength");
        QTest::newRow("column by column")
            << programme(10, {column("Column1_X", "short_time15_t"), column("Column2_Y", "short_time15_t")})
            << QByteArray::fromHex("000100020003000400050006") << 12;
        // "C" is in every "Column..." name and a digit in the row numbers: neither pulls cells in.
        QTest::newRow("suffix C") << programme(10, {column("Column1_A", "short_time15_t"), column("Column2_C", "short_time15_t")})
                                  << QByteArray::fromHex("000100020003000400050006") << 12;
        QTest::newRow("suffix digit") << programme(10, {column("Column1_1", "char_time15_t"), column("Column2_B", "char_time15_t")})
                                      << QByteArray::fromHex("010203040506") << 6;
        QTest::newRow("shared suffix in rows") << programme(10, {column("Column1_X", "char_time15_t"), column("Column2_Y", "char_time15_t"),
                                                                 column("Column3_X", "char_time15_t")})
                                               << QByteArray::fromHex("010702080309040506") << 9;
        QTest::newRow("column without suffix") << programme(10, {column("Column1", "short_time15_t"), column("Column2_Y", "short_time15_t")})
                                               << QByteArray::fromHex("000400050006") << 12;
    }
    void layout()
    {
        QFETCH(Programme, entries);
        QFETCH(QByteArray, data);
        QFETCH(int, readLength);
        CProgramTableModel model;
        model.setup("P", PagesFixture::entries(entries));
        number(&model);
        // Compared as hex text so that a failure shows readable bytes.
        QCOMPARE(model.encodeData().toHex(), data.toHex());
        const CRequest write = model.writeRequest();
        QCOMPARE(write.type, REQUEST_WRITE_PROGRAM);
        QCOMPARE(write.writeAddress, quint16(10));
        QCOMPARE(write.functionCode, quint8(16));
        // The length is that of the data, so the master sends the whole of it.
        QCOMPARE(int(write.writeLength), data.size());
        QCOMPARE(write.data, data);
        const CRequest read = model.readRequest();
        QCOMPARE(read.type, REQUEST_READ_PROGRAM);
        QCOMPARE(int(read.readLength), readLength);

        // Decoding the same bytes into a fresh model gives the same cells back.
        CProgramTableModel fresh;
        fresh.setup("P", PagesFixture::entries(entries));
        fresh.decodeData(data);
        QCOMPARE(fresh.encodeData().toHex(), data.toHex());
    }

    void shortReply()
    {
        CProgramTableModel model;
        model.setup("P", PagesFixture::entries(programme(10, {column("Column1_X", "short_time15_t"), column("Column2_X", "short_time15_t")})));
        // Eleven of the twelve bytes. Both columns share suffix X, so the values go 1,2 into the
        // first row, 3,4 into the second and 5 into the third, where one byte is left for the last
        // cell.
        model.decodeData(QByteArray::fromHex("0001000200030004000500"));
        // Row-major within the suffix: the last row's second cell misses a byte and keeps 0.
        QCOMPARE(model.itemAt(model.index(2, 0))->value().toInt(), 5);
        QCOMPARE(model.itemAt(model.index(2, 1))->value().toInt(), 0);
    }

    void cells()
    {
        CProgramTableModel model;
        // The empty name in "A,,B" still makes a row, so there are three rows and the middle one
        // has an empty header. A section beyond the last column is headed "?".
        model.setup("P", PagesFixture::entries(programme(10, {column("Column1_X", "short_time15_t"), column("Column2_L", "list32_t", "aus,ein"),
                                         column("Column3_N", "nothing")},
                                   "A,,B")));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QString());
        QCOMPARE(model.headerData(7, Qt::Horizontal).toString(), QStringLiteral("?"));
        CItem *time = model.itemAt(model.index(0, 0));
        // 128 lies above the maximum of 96 and stands for no time, shown as dashes. 32 quarter
        // hours give 08:00, and the tooltip shows the maximum, 96, as 24:00.
        time->setValue(128);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("--:--"));
        time->setValue(32);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("08:00 "));
        QVERIFY(model.index(0, 0).data(Qt::ToolTipRole).toString().contains("24:00"));
        QCOMPARE(model.index(0, 1).data(Qt::ToolTipRole).toString(), QString());
        // 130 is Qt::AlignVCenter (128) plus Qt::AlignRight (2).
        QCOMPARE(model.index(0, 0).data(Qt::TextAlignmentRole).toInt(), 130);
        QCOMPARE(model.itemAt(model.index(0, 1))->texte(), (QStringList{"aus", "ein"}));
        // An unknown data type has no length, so its cells add no bytes to the data.
        QCOMPARE(model.itemAt(model.index(0, 2))->dataLength(), 0);
        QVERIFY(!model.flags(QModelIndex()));
    }

    void editors()
    {
        CProgramTableModel model;
        model.setup("P", PagesFixture::entries(programme(10, {column("Column1_X", "short_time15_t"), column("Column2_L", "list32_t", "aus,ein"),
                                         column("Column3_N", "uint16_t")})));
        QTableView view;
        view.setModel(&model);
        // The view does not take ownership of a delegate, so it is made the delegate's parent to
        // have it deleted with the view.
        view.setItemDelegate(new CProgramTableItemDelegate(&view));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        view.edit(model.index(1, 1));
        auto *box = view.viewport()->findChild<QComboBox *>();
        QVERIFY(box);
        QCOMPARE(box->count(), 2);
        box->setCurrentIndex(1);
        QTest::keyClick(box, Qt::Key_Enter);
        // Enter is handled by the delegate through the event loop, so the value may reach the
        // model a little later; QTRY_COMPARE keeps checking until it does.
        QTRY_COMPARE(model.itemAt(model.index(1, 1))->value().toInt(), 1);

        view.edit(model.index(2, 0));
        auto *time = view.viewport()->findChild<CTimeEdit *>();
        QVERIFY(time);
        // 34 quarter hours, that is 08:30.
        time->setValue(34);
        QTest::keyClick(time, Qt::Key_Enter);
        QTRY_COMPARE(model.itemAt(model.index(2, 0))->value().toInt(), 34);

        // A cell of another type gets no editor, although the model flags it editable.
        CProgramTableItemDelegate delegate;
        QVERIFY(!delegate.createEditor(&view, QStyleOptionViewItem(), model.index(0, 2)));
        QVERIFY(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    }

    void modelTester()
    {
        // The reports are kept in a list shared by all testers, so older entries are removed
        // first.
        PagesFixture::ModelTester::reports().clear();
        {
            CProgramTableModel model;
            // Attached before setup() so that it also watches the model being filled. The inner
            // block ends the tester and the model before the reports are read.
            PagesFixture::ModelTester tester(&model);
            model.setup("P", PagesFixture::entries(programme(10, {column("Column1_X", "short_time15_t"), column("Column2_Y", "list16_t", "a,b")})));
            model.decodeData(QByteArray::fromHex("000100020003000100000001"));
        }
        QCOMPARE(PagesFixture::ModelTester::reports(), QStringList());
    }

    // Tabs and requests in sorted programme order, the same in every run.
    void orderAndRequests()
    {
        const QList<Attributes> columns{column("Column1_X", "short_time15_t")};
        // The programmes come with FC_RD 3, while the feature's base says 4. The requests below
        // must carry 4, so the base wins.
        CProgramTableWidget page(feature({{"FC_RD", "4"}, {"FC_WR", "16"}},
                                         {{"Zeta", programme(30, columns)}, {"Alpha", programme(10, columns)},
                                          {"Mitte", programme(20, columns)}}));
        page.setModel(nullptr);
        QCOMPARE(page.caption(), QStringLiteral("Programme"));
        auto *tabs = page.findChild<QTabWidget *>("tabWidget");
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
        QCOMPARE(texts, (QStringList{"Alpha", "Mitte", "Zeta"}));
        QSignalSpy spy(&page, SIGNAL(buildRequests(QList<CRequest>)));
        // Clicking a disabled button does nothing, so the page must be connected before its
        // buttons can send requests.
        page.setConnected(true);
        page.buttonBar()->button(CPushButton::BUTTON_READ)->click();
        QList<CRequest> requests = requestsOf(spy);
        QCOMPARE(requests.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Addresses 10, 20 and 30 belong to Alpha, Mitte and Zeta, so the requests follow the
            // order of the tabs.
            QCOMPARE(requests.at(i).readAddress, quint16(10 * (i + 1)));
            QCOMPARE(requests.at(i).functionCode, quint8(4));
            QCOMPARE(requests.at(i).type, REQUEST_READ_PROGRAM);
        }
        page.buttonBar()->button(CPushButton::BUTTON_WRITE)->click();
        requests = requestsOf(spy);
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests.at(2).writeAddress, quint16(30));
        QCOMPARE(requests.at(2).type, REQUEST_WRITE_PROGRAM);

        // Rebuilding keeps one tab per programme.
        page.setModel(nullptr);
        QCOMPARE(tabs->count(), 3);
        // The old tables must be gone at once, not merely taken out of the tabs, as they would
        // still be found as children of the page.
        QCOMPARE(page.findChildren<QTableView *>().size(), 3);
    }

    // With a Base "Address_RW" every programme is read at that address; each reply fills
    // the programme that asked, in the order the reads went out.
    void sharedAddress()
    {
        const QList<Attributes> columns{column("Column1_X", "short_time15_t")};
        CProgramTableWidget page(feature({{"FC_RD", "3"}, {"Address_RW", "300"}},
                                         {{"A", programme(10, columns)}, {"B", programme(20, columns)}}));
        page.setModel(nullptr);
        QSignalSpy spy(&page, SIGNAL(buildRequests(QList<CRequest>)));
        page.readPrograms();
        const QList<CRequest> requests = requestsOf(spy);
        QCOMPARE(requests.at(0).readAddress, quint16(300));
        QCOMPARE(requests.at(1).readAddress, quint16(300));
        // A reply starts with its address in two bytes, high byte first, followed by the cells:
        // 012c is 300, the shared address. The first reply fills A and the second B.
        page.decodeData(QByteArray::fromHex("012c000100020003"));
        page.decodeData(QByteArray::fromHex("012c000400050006"));
        QCOMPARE(page.programModels().at(0)->encodeData().toHex(), QByteArray("000100020003"));
        QCOMPARE(page.programModels().at(1)->encodeData().toHex(), QByteArray("000400050006"));
        // Without a read waiting, a reply goes to the programme with that address, if any.
        page.decodeData(QByteArray::fromHex("0014000700080009"));
        QCOMPARE(page.programModels().at(1)->encodeData().toHex(), QByteArray("000700080009"));
        page.decodeData(QByteArray::fromHex("0063000000000000"));
        QCOMPARE(page.programModels().at(0)->encodeData().toHex(), QByteArray("000100020003"));
        // A reply that never came is not awaited by the next round: its first reply goes to A.
        page.readPrograms();
        // Just A's reply arrives in this round and B's stays open. If it were still awaited after
        // the next readPrograms(), the bytes 000d000e000f would land in B.
        page.decodeData(QByteArray::fromHex("012c000a000b000c"));
        page.readPrograms();
        page.decodeData(QByteArray::fromHex("012c000d000e000f"));
        QCOMPARE(page.programModels().at(0)->encodeData().toHex(), QByteArray("000d000e000f"));
        QCOMPARE(page.programModels().at(1)->encodeData().toHex(), QByteArray("000700080009"));
    }

    // The base attributes alone decide which buttons appear, type 1 for reading and 3 for writing.
    // The programme's own entries do not count: they contain both function codes in each row, even
    // where no button is expected.
    void buttons_data()
    {
        QTest::addColumn<Attributes>("base");
        QTest::addColumn<QString>("types");
        QTest::newRow("both") << Attributes{{"FC_RD", "3"}, {"FC_WR", "16"}} << "1 3";
        QTest::newRow("write only") << Attributes{{"FC_WR", "16"}} << "3";
        QTest::newRow("none") << Attributes{{"Address_RW", "5"}} << "";
    }
    void buttons()
    {
        QFETCH(Attributes, base);
        QFETCH(QString, types);
        CProgramTableWidget page(feature(base, {{"A", programme(10, {column("Column1_X", "short_time15_t")})}}));
        page.setModel(nullptr);
        QStringList shown;
        for (CPushButton *b : page.buttonBar()->buttons())
            shown << QString::number(b->type());
        QCOMPARE(shown.join(' '), types);
        QCOMPARE(page.findChild<QTabWidget *>("tabWidget")->count(), 1);
        page.retranslate();
        // Null in the row without buttons, where there is no tooltip to check.
        if (CPushButton *write = page.buttonBar()->button(CPushButton::BUTTON_WRITE))
            QCOMPARE(write->toolTip(), QStringLiteral("Write program data"));
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("deviceLanguage");
        QTest::newRow("de") << "lang_de.qm" << "deutsch";
        QTest::newRow("en") << "lang_en.qm" << "english";
    }
    void screenshots()
    {
        QFETCH(QString, language);
        QFETCH(QString, deviceLanguage);
        QVERIFY(GuiTest::setLanguage(language));
        QSettings().setValue(SettingsTool + "/" + Language, deviceLanguage);
        CProgramTableWidget page(CDataBackend::instance()->feature(CFunctionalFeature::FEATURE_PROGRAMME));
        // The tabs must exist before translations and language are applied, so setModel() comes
        // first.
        page.setModel(nullptr);
        page.setTranslations(CDataBackend::instance()->translations());
        page.setLanguage();
        page.retranslate();
        page.setConnected(true);
        CProgramTableModel *selftest = page.programModels().at(1);
        // The programme's name is the same in both language runs, so it can serve to make sure
        // that the right model is filled.
        QCOMPARE(selftest->programName(), QStringLiteral("Selbsttest"));
        for (int row = 0; row < selftest->rowCount(); ++row) {
            // Gives full hours from 08:00 on, as 4 quarter hours are added per row: row 1 gets 36,
            // which is 09:00. Row 6 gets 128 to show an unset time in the picture.
            selftest->itemAt(selftest->index(row, 0))->setValue(row == 6 ? 128 : 32 + 4 * row);
            selftest->itemAt(selftest->index(row, 2))->setValue(row % 3);
        }
        // Tabs and models share one order, so index 1 brings the table just filled to the front.
        page.findChild<QTabWidget *>("tabWidget")->setCurrentIndex(1);
        page.resize(800, 480);
        QVERIFY(GuiTest::saveScreenshot(&page, "cprogramtablewidget_" + language.mid(5, 2)));
        // This class has no init() that clears the settings, so the language chosen here is taken
        // back by hand.
        GuiTest::clearSettings();
        GuiTest::setLanguage(QString());
    }
};

KELVARA_GUI_TEST_MAIN(TestCProgramTableWidget)
#include "tst_cprogramtablewidget.moc"
