/*
 * Drives the I/O mapping page: requests leave it through buildRequest(), answers enter through
 * decodeData(), and clicks or setData() tick the grid. Both directions use four-byte entries:
 * unit, row counted from 1, bit mask of conditions, input number with 0 for the constant; a
 * written mapping closes with an all-zero entry. Grid column 0 holds the row name, followed by
 * four columns per input and two for the constant, so three inputs give 1 + 12 + 2 = 15 columns.
 * Tests that read a page's grid call setModel() on it first.
 */
#include "cbuttonbar.h"
#include "ccheckboxdelegate.h"
#include "cdatabackend.h"
#include "ciomappingwidget.h"
#include "ciotablemodel.h"
#include "ciotablewidget.h"
#include "cpushbutton.h"
#include "ctableheadermodel.h"
#include "ctableheaderview.h"
#include "guitest.h"
#include "pagesfixture.h"

#include <QSignalSpy>
#include <QTableView>

Q_DECLARE_METATYPE(CRequest)

namespace {

using PagesFixture::Attributes;
using Cells = QList<QPair<int, int>>;

const QStringList EightNames{"A", "B", "C", "D", "E", "F", "G", "H"};

// Appends the three page attributes to the codes. The names travel as one comma-separated string,
// so a name must hold no comma, while a leading space survives, as rowNames() checks.
CFunctionalFeature mapping(const QString &type, int inputs, const QStringList &names,
                           const Attributes &codes = {{"FC_RD", "3"}, {"FC_WR", "16"}, {"Address_RD", "1536"},
                                                      {"Address_WR", "1540"}})
{
    Attributes base = codes;
    base << qMakePair(QStringLiteral("Type"), type) << qMakePair(QStringLiteral("IOs"), QString::number(inputs))
         << qMakePair(QStringLiteral("List"), names.join(','));
    return PagesFixture::feature(CFunctionalFeature::FEATURE_IO_MAPPING, base);
}

// The ticked cells of a model, row and column.
Cells ticked(const CIOTableModel *model)
{
    // Cells are gathered row by row and from left to right, so the expected lists must be written
    // in that order.
    Cells cells;
    for (int row = 0; row < model->rowCount(); ++row) {
        // Column 0 is skipped because a name such as "A" converts to true and would count as a
        // tick.
        for (int column = 1; column < model->columnCount(); ++column) {
            if (model->index(row, column).data().toBool())
                cells << qMakePair(row, column);
        }
    }
    return cells;
}

} // namespace

class TestCIOMappingWidget : public QObject
{
    Q_OBJECT

private:
    // value() yields a default-constructed request if the stored type does not match, so the
    // registration in initTestCase() has to come before the spy.
    static CRequest requestAt(const QSignalSpy &spy, int i) { return spy.at(i).at(0).value<CRequest>(); }

    static QTableView *view(CIOMappingWidget &page)
    {
        auto *table = page.findChild<CIOTableWidget *>();
        return table ? table->tableView() : nullptr;
    }

private slots:
    void initTestCase()
    {
        // The spies are built with SIGNAL(), so QSignalSpy looks the argument type up by its name
        // and needs it registered to copy the CRequest.
        qRegisterMetaType<CRequest>();
        QVERIFY(PagesFixture::activate());
    }

    // Address_RD goes before Address_RW: the first row gives both and expects 1536, not 9, and the
    // second falls back to 900. An address of -1 stands for no request, the result of a missing
    // address or function code 0.
    void readRequest_data()
    {
        QTest::addColumn<Attributes>("codes");
        QTest::addColumn<int>("address");
        QTest::newRow("read address") << Attributes{{"FC_RD", "3"}, {"Address_RD", "1536"}, {"Address_RW", "9"}} << 1536;
        QTest::newRow("read-write address only") << Attributes{{"FC_RD", "3"}, {"Address_RW", "900"}} << 900;
        QTest::newRow("no address") << Attributes{{"FC_RD", "3"}} << -1;
        QTest::newRow("function code 0") << Attributes{{"FC_RD", "0"}, {"Address_RD", "1536"}} << -1;
    }
    void readRequest()
    {
        QFETCH(Attributes, codes);
        QFETCH(int, address);
        CIOMappingWidget page(mapping("DIn", 3, EightNames, codes));
        page.setModel(nullptr);
        page.tableModels().first()->setData(page.tableModels().first()->index(0, 1), true);
        const auto before = ticked(page.tableModels().first());
        QVERIFY(!before.isEmpty());
        QSignalSpy requests(&page, SIGNAL(buildRequest(CRequest)));
        page.readIOMapping();
        // The ticks stay until the answer replaces them: a read left unanswered keeps them.
        QCOMPARE(ticked(page.tableModels().first()), before);
        // Four zero bytes are a lone end entry, so decoding them must remove the tick, also in the
        // rows where no request went out.
        page.decodeData(QByteArray(4, '\0'));
        QVERIFY(ticked(page.tableModels().first()).isEmpty());
        if (address < 0) {
            QVERIFY(requests.isEmpty());
            return;
        }
        QCOMPARE(requests.size(), 1);
        const CRequest request = requestAt(requests, 0);
        QCOMPARE(request.type, REQUEST_READ_IO_MAPPING);
        QCOMPARE(request.functionCode, quint8(3));
        QCOMPARE(request.readAddress, quint16(address));
        QCOMPARE(request.readLength, quint16(128));
        QCOMPARE(request.writeLength, quint16(0));
    }

    // With three inputs, columns 1 and 4 are bits 0 and 3 of input 1, giving 01 01 09 01, and
    // column 13 is bit 0 of the constant, giving 01 01 01 00. In the second row column 7 is the
    // third of input 2 (columns 5 to 8), so its mask is 04.
    void write_data()
    {
        QTest::addColumn<int>("inputs");
        QTest::addColumn<Cells>("ticks");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("input 1 and constant") << 3 << Cells{{0, 1}, {0, 4}, {0, 13}}
                                              << QByteArray::fromHex("010109010101010000000000");
        QTest::newRow("two inputs of a row") << 3 << Cells{{2, 2}, {2, 7}}
                                             << QByteArray::fromHex("010302010103040200000000");
        // With two inputs the constant starts at column 1 + 2 * 4 = 9, and its entry carries input
        // number 0.
        QTest::newRow("constant of two inputs") << 2 << Cells{{2, 9}} << QByteArray::fromHex("0103010000000000");
        QTest::newRow("empty grid") << 3 << Cells{} << QByteArray::fromHex("00000000");
        // The second click on the same cell takes the tick back, so just the end entry remains.
        QTest::newRow("ticked and unticked") << 3 << Cells{{1, 5}, {1, 5}} << QByteArray::fromHex("00000000");
    }
    void write()
    {
        QFETCH(int, inputs);
        QFETCH(Cells, ticks);
        QFETCH(QByteArray, data);
        CIOMappingWidget page(mapping("DIn", inputs, EightNames));
        page.setModel(nullptr);
        page.setConnected(true);
        QTableView *table = view(page);
        QVERIFY(table);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Clicks toggle the cells, as the user ticks them.
        for (const auto &cell : ticks) {
            // visualRect() answers in viewport coordinates, hence the click goes to viewport() and
            // not to the table view itself.
            const QRect rect = table->visualRect(table->model()->index(cell.first, cell.second));
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        }
        QSignalSpy requests(&page, SIGNAL(buildRequest(CRequest)));
        // click() does nothing on a disabled button, so the size check below also proves that a
        // connected page has its write button enabled.
        page.buttonBar()->button(CPushButton::BUTTON_WRITE)->click();
        QCOMPARE(requests.size(), 1);
        const CRequest request = requestAt(requests, 0);
        QCOMPARE(request.type, REQUEST_WRITE_IO_MAPPING);
        QCOMPARE(request.functionCode, quint8(16));
        QCOMPARE(request.writeAddress, quint16(1540));
        QCOMPARE(request.writeLength, quint16(data.size()));
        QCOMPARE(request.data.toHex(), data.toHex());
    }

    // A later entry for the same row and input overrides the earlier one: masks 01 and then 02 for
    // the constant leave column 10 alone ticked, and mask 0f followed by 00 leaves nothing. Mask
    // 0f on input 2 sets columns 5 to 8.
    void decode_data()
    {
        QTest::addColumn<int>("inputs");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<Cells>("ticks");
        QTest::newRow("constant high") << 2 << QByteArray::fromHex("0103010001030200") << Cells{{2, 10}};
        QTest::newRow("all conditions, then none") << 3 << QByteArray::fromHex("01020f0201020002") << Cells{};
        QTest::newRow("all conditions of input 2") << 3 << QByteArray::fromHex("01020f02") << Cells{{1, 5}, {1, 6}, {1, 7}, {1, 8}};
        QTest::newRow("other unit and end entry") << 3 << QByteArray::fromHex("0201010100000000") << Cells{};
        // Rows count from 1 in an entry, so 0 has no grid row and is ignored; input 4 of three in
        // the next case is dropped as well.
        QTest::newRow("row 0") << 3 << QByteArray::fromHex("01000101") << Cells{};
        QTest::newRow("input above the count") << 3 << QByteArray::fromHex("01010f04") << Cells{};
        // Six bytes hold one full entry, which ticks row 0, column 1, and two left over.
        QTest::newRow("remainder dropped") << 3 << QByteArray::fromHex("010101010101") << Cells{{0, 1}};
    }
    void decode()
    {
        QFETCH(int, inputs);
        QFETCH(QByteArray, reply);
        QFETCH(Cells, ticks);
        CIOMappingWidget page(mapping("DIn", inputs, EightNames));
        page.setModel(nullptr);
        page.decodeData(reply);
        QCOMPARE(ticked(page.tableModels().first()), ticks);
    }

    void pageWithoutGrid_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("caption");
        // These three types have a caption of their own but no grid. The type is compared with its
        // case: "din" gets the general caption.
        QTest::newRow("AIn") << "AIn" << "IOMapping AIn";
        QTest::newRow("DOut") << "DOut" << "IOMapping DOut";
        QTest::newRow("AOut") << "AOut" << "IOMapping AOut";
        QTest::newRow("lower case") << "din" << "IOMappingWidget";
    }
    // A page without a grid writes nothing: its lone end entry would clear the device's mapping.
    void pageWithoutGrid()
    {
        QFETCH(QString, type);
        QFETCH(QString, caption);
        CIOMappingWidget page(mapping(type, 3, EightNames));
        page.setModel(nullptr);
        QCOMPARE(page.caption(), caption);
        QVERIFY(page.tableModels().isEmpty());
        QVERIFY(!page.findChild<CIOTableWidget *>());
        QSignalSpy requests(&page, SIGNAL(buildRequest(CRequest)));
        QSignalSpy log(&page, SIGNAL(logMessage(QString)));
        page.writeIOMapping();
        QVERIFY(requests.isEmpty());
        QCOMPARE(log.size(), 1);
        QVERIFY(log.at(0).at(0).toString().contains(type));
        // Nothing is checked after this call; the test passes if decoding without a grid returns
        // normally.
        page.decodeData(QByteArray::fromHex("01010101"));
    }

    void buttons()
    {
        CIOMappingWidget page(CDataBackend::instance()->feature(CFunctionalFeature::FEATURE_IO_MAPPING));
        QCOMPARE(page.objectName(), QStringLiteral("IOMappingWidget"));
        QCOMPARE(page.caption(), QStringLiteral("IOMapping DIn"));
        const QList<CPushButton *> buttons = page.buttonBar()->buttons();
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(int(buttons.at(0)->type()), int(CPushButton::BUTTON_READ));
        QCOMPARE(buttons.at(0)->toolTip(), QStringLiteral("Read I/O mapping"));
        QCOMPARE(buttons.at(1)->toolTip(), QStringLiteral("Write I/O mapping"));
        // Without FC_WR the page offers a single button, even though Address_RW is given.
        CIOMappingWidget onlyRead(mapping("DIn", 1, {"A"}, {{"FC_RD", "3"}, {"Address_RW", "5"}}));
        QCOMPARE(onlyRead.buttonBar()->buttons().size(), 1);
        // A feature of another kind stays inert, though its Type and read code would suit a
        // mapping page: no buttons, no grid, no requests.
        CIOMappingWidget other(PagesFixture::feature(CFunctionalFeature::FEATURE_RTC, {{"FC_RD", "3"}, {"Type", "DIn"}}));
        other.setModel(nullptr);
        QVERIFY(other.buttonBar()->buttons().isEmpty());
        QVERIFY(other.tableModels().isEmpty());
        QSignalSpy requests(&other, SIGNAL(buildRequest(CRequest)));
        other.readIOMapping();
        other.writeIOMapping();
        QVERIFY(requests.isEmpty());
    }

    void rowNames()
    {
        CIOMappingWidget page(mapping("DIn", 1, {"A", " B"}));
        page.setModel(nullptr);
        const CIOTableModel *model = page.tableModels().first();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->columnCount(), 7);
        QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral(" B"));
    }

    void modelRules()
    {
        // Two inputs give 1 + 8 + 2 = 11 columns, so column 11 is already outside the grid, and
        // column 0 holds the name, which cannot be set.
        CIOTableModel model;
        model.setInputCount(2);
        model.setRowNames({"A", "B"});
        QVERIFY(!model.setData(model.index(0, 0), true));
        QVERIFY(!model.setData(model.index(0, 11), true));
        QVERIFY(!model.setData(model.index(0, 1), true, Qt::DisplayRole));
        QVERIFY(!model.setData(QModelIndex(), true));
        // An empty value is accepted and stored as false: setData() returns true and the cell
        // reads back as unticked.
        QVERIFY(model.setData(model.index(1, 2), QVariant()));
        QCOMPARE(model.index(1, 2).data(), QVariant(false));
        QCOMPARE(model.index(1, 3).data(Qt::EditRole), QVariant());
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
        // Without ticks the model yields no bytes; the end entry that write() expects for an empty
        // grid is added outside encodeEntries().
        QVERIFY(model.encodeEntries().isEmpty());
    }

    void modelTester()
    {
        PagesFixture::ModelTester::reports().clear();
        CIOTableModel model;
        model.setTableIndex(1);
        model.setInputCount(3);
        model.setRowNames(EightNames);
        {
            // Watches the changes made by decoding and clearing. The inner block ends both testers
            // before the shared reports are compared.
            PagesFixture::ModelTester tester(&model);
            model.decodeEntry(QByteArray::fromHex("01020f02"));
            model.clear();
            CTableHeaderModel header(2, 15);
            PagesFixture::ModelTester headerTester(&header);
        }
        QCOMPARE(PagesFixture::ModelTester::reports(), QStringList());
    }

    void headerTexts()
    {
        CTableHeaderModel header(2, 15);
        header.setUnitNumber(1);
        header.setInputCount(3);
        QCOMPARE(header.index(0, 0).data().toString(), QStringLiteral("IO Unit 1"));
        QCOMPARE(header.index(1, 0).data().toString(), QStringLiteral("IO Unit 1"));
        // Entry 0 belongs to column 1, as column 0 shows the unit. The columns where the groups
        // begin, 1, 5, 9 and 13, read Input 1, Input 2, Input 3 and Const.
        const QStringList first{"Input 1", "Input 1", "Input 1", "Input 2", "Input 2", "Input 2", "Input 2",
                                "Input 3", "Input 3", "Input 3", "Input 3", "Const",   "Const",   "Const"};
        for (int column = 1; column < 15; ++column)
            QCOMPARE(header.index(0, column).data().toString(), first.at(column - 1));
        QCOMPARE(header.index(1, 1).data().toString(), QStringLiteral("L"));
        QCOMPARE(header.index(1, 2).data().toString(), QStringLiteral("H"));
        QCOMPARE(header.index(1, 3).data().userType(), int(QMetaType::QIcon));
        QCOMPARE(header.index(1, 4).data().userType(), int(QMetaType::QIcon));
        QVERIFY(!header.index(1, 3).data().value<QIcon>().isNull());
        QVERIFY(!header.index(2, 0).isValid());
    }

    void headerSpans_data()
    {
        // Spans are cut to the header's edge: from column 13 of 15 a span of 4 keeps the 2 columns
        // 13 and 14, and from row 1 of 2 a span of 3 keeps 1. Zero and text that is no number
        // store nothing.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("span");
        QTest::addColumn<QVariant>("stored");
        const int columns = CTableHeaderModel::ROLE_SPAN_COLUMNS, rows = CTableHeaderModel::ROLE_SPAN_ROWS;
        QTest::newRow("columns cut") << 0 << 13 << columns << QVariant(4) << QVariant(2);
        QTest::newRow("columns kept") << 0 << 1 << columns << QVariant(4) << QVariant(4);
        QTest::newRow("rows cut") << 1 << 0 << rows << QVariant(3) << QVariant(1);
        QTest::newRow("zero") << 0 << 1 << columns << QVariant(0) << QVariant();
        QTest::newRow("no number") << 0 << 1 << rows << QVariant("two") << QVariant();
    }
    void headerSpans()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, role);
        QFETCH(QVariant, span);
        QFETCH(QVariant, stored);
        CTableHeaderModel header(2, 15);
        // setData() reports success even when the value is dropped; of the calls here, the one
        // with an invalid index returns false.
        QVERIFY(header.setData(header.index(row, column), span, role));
        QCOMPARE(header.index(row, column).data(role), stored);
        QVERIFY(!header.setData(QModelIndex(), span, role));
    }

    void headerView()
    {
        CIOMappingWidget page(mapping("DIn", 3, EightNames));
        page.setModel(nullptr);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *header = qobject_cast<CTableHeaderView *>(view(page)->horizontalHeader());
        QVERIFY(header);
        QCOMPARE(header->height(), 48);
        QAbstractItemModel *cells = header->model();
        // Column 3 lies in the group of input 1, columns 1 to 4, so the cell in column 1 owns it.
        // The lower row has single cells there and no owner.
        QCOMPARE(header->columnSpanOwner(cells->index(0, 3)), cells->index(0, 1));
        QVERIFY(!header->columnSpanOwner(cells->index(1, 3)).isValid());
        QCOMPARE(header->rowSpanOwner(cells->index(1, 0)), cells->index(0, 0));
        QCOMPARE(cells->index(0, 13).data(CTableHeaderModel::ROLE_SPAN_COLUMNS), QVariant(2));
        // In the stretch and contents modes QHeaderView sets the widths itself, so the mode is
        // changed before the section is resized by hand.
        header->setSectionResizeMode(QHeaderView::Interactive);
        header->resizeSection(5, 80);
        QCOMPARE(cells->index(0, 5).data(Qt::SizeHintRole).toSize().width(), 80);
        QCOMPARE(cells->index(1, 5).data(Qt::SizeHintRole).toSize().width(), 80);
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
        CIOMappingWidget page(CDataBackend::instance()->feature(CFunctionalFeature::FEATURE_IO_MAPPING));
        page.setModel(nullptr);
        page.retranslate();
        page.setConnected(true);
        // The entries name the fourth condition of input 1 in row 0, the first of input 2 in row
        // 1, the second constant in row 3 and the first two of input 2 in row 2; two end entries
        // follow.
        page.decodeData(QByteArray::fromHex("010108010102010201040200010303020000000000000000"));
        page.resize(800, 480);
        // mid(5, 2) cuts the code out of the file name: "lang_de.qm" gives "de".
        QVERIFY(GuiTest::saveScreenshot(&page, "ciomappingwidget_" + language.mid(5, 2)));
        GuiTest::setLanguage(QString());
    }
};

KELVARA_GUI_TEST_MAIN(TestCIOMappingWidget)
#include "tst_ciomappingwidget.moc"
