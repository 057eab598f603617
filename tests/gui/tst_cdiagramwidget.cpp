#include "cbubblewidget.h"
#include "cbuttonbar.h"
#include "cchartlegend.h"
#include "cchartmodel.h"
#include "cchartview.h"
#include "cchartwidget.h"
#include "cdatabackend.h"
#include "cdiagramwidget.h"
#include "cdigitalchartwidget.h"
#include "citem.h"
#include "clineseries.h"
#include "clistframe.h"
#include "cmainwidget.h"
#include "cmainwindow.h"
#include "cpushbutton.h"
#include "crecordfile.h"
#include "cselecttablemodel.h"
#include "ctreemodel.h"
#include "cdiagramprofile.h"
#include "cmessagebox.h"
#include "devicesettings.h"
#include "dialoganswerer.h"
#include "filesizelimit.h"
#include "guitest.h"
#include "pagesfixture.h"
#include "screenserver.h"
#include "settingskeys.h"
#include "simdevice.h"
#include "testenv.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QDockWidget>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QFileInfo>
#include <QRegularExpression>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>

#include <memory>

using namespace QtCharts;

namespace {

using GuiTest::store;

const QString Blue = QStringLiteral("#0055ff");
const QString Red = QStringLiteral("#ff0000");
const QString Green = QStringLiteral("#00aa00");
const QString ProcessModel = QStringLiteral("PabOut_Prozessdaten");
const QString ActualValue = QStringLiteral("Messwerte_Istwert");

enum { TabSelection, TabDiagram, TabLive };

// The page's own bar; the live tree's bar below it stays empty.
CButtonBar *barOf(CDiagramWidget *page)
{
    for (CButtonBar *bar : page->findChildren<CButtonBar *>()) {
        if (!bar->buttons().isEmpty())
            return bar;
    }
    return nullptr;
}

QList<int> typesOf(const QList<CPushButton *> &buttons, bool onlyShown)
{
    QList<int> types;
    for (const CPushButton *button : buttons) {
        if (!onlyShown || !button->isHidden())
            types.append(button->type());
    }
    return types;
}

QTabWidget *tabsOf(CDiagramWidget *page)
{
    return page->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
}

QTableView *selectionView(CDiagramWidget *page)
{
    return page->findChild<QTableView *>(QStringLiteral("tableView_selection"));
}

CSelectTableModel *shownModel(CDiagramWidget *page)
{
    return qobject_cast<CSelectTableModel *>(selectionView(page)->model());
}

QString labelText(CDiagramWidget *page, const char *name)
{
    return page->findChild<QLabel *>(QLatin1String(name))->text();
}

bool markerTableOpen(CDiagramWidget *page)
{
    return page->findChild<QSplitter *>(QStringLiteral("splitter_marker"))->sizes().value(1) > 0;
}

// A click into a cell of the selection table, as the user gives it.
// Closes every modal dialog that opens while it lives and keeps their titles: for stretches in
// which no notice may come (an unexpected one must not hold the test).
class BoxWatch
{
public:
    BoxWatch()
    {
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                titles << box->windowTitle();
                box->close();
            }
        });
        timer.start(50);
    }
    QStringList titles;

private:
    QTimer timer;
};

// The process-data reads the simulated device received.
int processReads(const SimulatedDevice &device)
{
    int n = 0;
    for (const QByteArray &frame : device.receivedFrames()) {
        // The TCP header comes before the unit address.
        const QByteArray pdu = device.isSerial() ? frame : frame.mid(18);
        n += pdu.startsWith("01 04 ");
    }
    return n;
}

void clickCell(CDiagramWidget *page, int row, int column)
{
    QTableView *view = selectionView(page);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, column)).center());
}

QString colorOf(const CItem *item)
{
    return item->color().isValid() ? item->color().name() : QString();
}

CChartModel *chartModel()
{
    return CDataBackend::instance()->findChild<CChartModel *>(ProcessModel + QStringLiteral("_Data"));
}

// Every process value back to undrawn and colourless, as the description leaves it.
void resetItems()
{
    CChartModel *model = chartModel();
    for (int row = 0; model && row < model->CTableModel::rowCount(); ++row) {
        if (CItem *item = model->itemAt(row)) {
            QList<CItem *> all = item->findChildren<CItem *>();
            all.append(item);
            for (CItem *each : qAsConst(all)) {
                each->setChartVisible(false);
                each->setColor(QColor());
            }
        }
    }
}

// Records every modal dialog that opens while it lives and closes it; with messagesOnly
// only the message boxes, so that progress windows and file dialogs go their own way.
class ModalWatch : public QObject
{
public:
    explicit ModalWatch(bool messagesOnly = false)
    {
        connect(&timer, &QTimer::timeout, this, [this, messagesOnly] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *box = qobject_cast<CMessageBox *>(modal);
            if (modal && modal->isVisible() && (box || !messagesOnly)) {
                titles << modal->windowTitle();
                texts << (box ? box->text() : QString());
                modal->close();
            }
        });
        timer.start(20);
    }
    QStringList titles;
    QStringList texts;

private:
    QTimer timer;
};

CChartWidget *analogOf(CDiagramWidget *page)
{
    for (CChartWidget *chart : page->findChildren<CChartWidget *>()) {
        if (!qobject_cast<CDigitalChartWidget *>(chart))
            return chart;
    }
    return nullptr;
}

// What a profile keeps of each row: shown, colour, value axis.
QStringList chartSettings(CSelectTableModel *model)
{
    QStringList settings;
    for (int row = 0; row < model->rowCount(); ++row) {
        const CItem *item = model->itemAt(row);
        settings << QStringLiteral("%1 %2 %3").arg(item->isChartVisible()).arg(colorOf(item)).arg(item->yAxis());
    }
    return settings;
}

QVector<double> seriesValues(const CChartModel *model, const QString &name)
{
    QVector<double> values;
    for (int row = 0; row < model->rowCount(); ++row)
        values << model->valueAtIndex(name, row).toDouble();
    return values;
}

QStringList readLines(const QString &path)
{
    QStringList lines = QString::fromUtf8(TestEnv::readFile(path)).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Where a part of the widget lies left or right of the visible part of its window (the page
// may scroll up and down, never sideways).
bool outOfView(QWidget *widget)
{
    const QRect inWindow(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    const QRect shown = widget->visibleRegion().boundingRect();
    return shown.left() != 0 || shown.width() != widget->width() || inWindow.left() < 0
           || inWindow.right() > widget->window()->width();
}

// What the technician cannot read in a table: a column out of view, or a cell text wider
// than its column.
QStringList cutCells(QTableView *view)
{
    QStringList cut;
    QStyleOptionViewItem option;
    option.initFrom(view);
    for (int column = 0; column < view->model()->columnCount(); ++column) {
        if (view->isColumnHidden(column))
            continue;
        const int right = view->columnViewportPosition(column) + view->columnWidth(column);
        if (view->columnViewportPosition(column) < 0 || right > view->viewport()->width())
            cut << QStringLiteral("column %1 out of view").arg(column);
        if (view->horizontalHeader()->sectionSizeHint(column) > view->columnWidth(column))
            cut << QStringLiteral("header of column %1").arg(column);
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QModelIndex index = view->model()->index(row, column);
            const QString text = index.data().toString();
            if (!text.isEmpty() && view->itemDelegate(index)->sizeHint(option, index).width() > view->columnWidth(column))
                cut << QStringLiteral("%1 in column %2").arg(text).arg(column);
        }
    }
    return cut;
}

// The texts that a chart draws (axis labels and legend entries); Qt Charts cuts each that
// has no room to "...".
QStringList chartTexts(CChartWidget *chart)
{
    QStringList texts;
    for (QGraphicsItem *item : chart->chart()->scene()->items()) {
        if (auto *text = dynamic_cast<QGraphicsTextItem *>(item); text && text->isVisible())
            texts << text->toPlainText();
    }
    return texts;
}

// The full names the legend entries show on hovering, in legend order.
QStringList legendNames(CChartWidget *chart)
{
    QStringList names;
    for (QWidget *entry : chart->legend()->entryWidgets())
        names << entry->toolTip();
    return names;
}

QStringList seriesNames(CChartWidget *chart)
{
    QStringList names;
    for (QtCharts::QAbstractSeries *line : chart->chart()->series())
        names << line->name();
    return names;
}

// What keeps a technician from reading a chart: a legend entry or an axis label cut short, or
// two entries that show the same text.
QStringList unreadable(CChartWidget *chart)
{
    QStringList faults;
    QStringList shown;
    for (QWidget *entry : chart->legend()->entryWidgets()) {
        const QString text = CChartLegend::shownText(entry);
        if (text.isEmpty() || text.contains(QChar(0x2026)) || !entry->isVisibleTo(chart))
            faults << QStringLiteral("legend entry '%1' of '%2'").arg(text, entry->toolTip());
        if (shown.contains(text))
            faults << QStringLiteral("legend entry '%1' twice").arg(text);
        shown << text;
    }
    if (legendNames(chart) != seriesNames(chart))
        faults << QStringLiteral("legend names %1").arg(legendNames(chart).join(QLatin1String(", ")));
    for (const QString &text : chartTexts(chart)) {
        if (text.contains(QLatin1String("...")) || text.contains(QChar(0x2026)))
            faults << QStringLiteral("axis label '%1'").arg(text);
    }
    return faults;
}

// Where the window or its status bar reaches beyond the screen's free area, or leaves no room
// above it for the title bar a window manager adds.
QString outOfScreen(QMainWindow *window, const QRect &free)
{
    const QRect frame = window->frameGeometry();
    const int titleRoom = window->geometry() == frame ? 30 : 0;
    if (!free.contains(frame) || frame.height() + titleRoom > free.height())
        return QStringLiteral("window %1,%2 %3x%4 on %5x%6").arg(frame.x()).arg(frame.y()).arg(frame.width())
            .arg(frame.height()).arg(free.width()).arg(free.height());
    const QStatusBar *bar = window->statusBar();
    const QRect barArea(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    if (!bar->isVisible() || !free.contains(barArea))
        return QStringLiteral("status bar at %1,%2").arg(barArea.x()).arg(barArea.y());
    return QString();
}

// The texts of a window's part that do not fit their widget: a label or button text wider than
// its widget's inside, or a visible table header section narrower than its caption.
QStringList clippedTexts(QWidget *part)
{
    QStringList clipped;
    for (QWidget *widget : part->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(part))
            continue;
        QString text;
        int room = widget->contentsRect().width();
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            text = label->text();
            room -= qMax(0, label->indent());
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            text = button->text();
        } else if (auto *table = qobject_cast<QTableView *>(widget)) {
            QHeaderView *header = table->horizontalHeader();
            for (int section = 0; section < header->count(); ++section) {
                if (header->isSectionHidden(section))
                    continue;
                const int right = header->sectionViewportPosition(section) + header->sectionSize(section);
                if (header->sectionSizeHint(section) > header->sectionSize(section) || right > header->viewport()->width())
                    clipped << QStringLiteral("%1 header '%2': %3 of %4 px").arg(table->objectName(),
                        table->model()->headerData(section, Qt::Horizontal).toString())
                        .arg(qMin(header->sectionSize(section), header->viewport()->width() - header->sectionViewportPosition(section)))
                        .arg(header->sectionSizeHint(section));
            }
            continue;
        }
        text.remove(QLatin1Char('&'));
        const int needed = widget->fontMetrics().horizontalAdvance(text);
        if (!text.isEmpty() && needed > room)
            clipped << QStringLiteral("%1 '%2': %3 of %4 px").arg(widget->objectName(), text).arg(room).arg(needed);
    }
    return clipped;
}

// The status bar's texts that show only a fragment: each is empty, whole, or shortened to a
// readable start ending in an ellipsis.
QStringList statusFragments(QStatusBar *bar)
{
    QStringList fragments;
    for (QLabel *label : bar->findChildren<QLabel *>()) {
        if (!label->isVisible())
            continue;
        const QFontMetrics metrics = label->fontMetrics();
        const int room = label->contentsRect().width() - qMax(0, label->indent());
        const QString shown = metrics.elidedText(label->text(), Qt::ElideRight, room);
        const bool whole = metrics.horizontalAdvance(label->text()) <= room;
        // Only a label that gives way (its least width below its text's) draws the ellipsis.
        const bool givesWay = label->minimumSizeHint().width() < label->sizeHint().width();
        const bool shortened = givesWay && shown.endsWith(QChar(0x2026)) && shown.size() > 1;
        if (!label->text().isEmpty() && !whole && !shortened)
            fragments << QStringLiteral("%1 '%2' in %3 px").arg(label->objectName(), label->text()).arg(room);
    }
    return fragments;
}

} // namespace

// The process-data page: on the realistic description activated offline, and against the
// simulated device through the main window.
class TestCDiagramWidget : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CDiagramWidget> page;
    QTemporaryDir temp;

    CTreeModel *model(const QString &name) const { return PagesFixture::model(name); }

    CDiagramWidget *openPage(const QString &modelName = ProcessModel)
    {
        const QString languages = QCoreApplication::applicationDirPath() + QStringLiteral("/languages/");
        const QHash<QString, QString> files{{QStringLiteral("deutsch"), languages + QStringLiteral("lang_de.qm")},
                                            {QStringLiteral("english"), languages + QStringLiteral("lang_en.qm")}};
        page.reset(new CDiagramWidget(files, nullptr));
        page->setObjectName(modelName);
        page->setModel(model(modelName));
        page->resize(1200, 700);
        page->show();
        if (!QTest::qWaitForWindowExposed(page.get()))
            return nullptr;
        return page.get();
    }

    CFunctionalFeature logger() const
    {
        return CDataBackend::instance()->feature(CFunctionalFeature::FEATURE_DATA_LOGGER);
    }

    // Ends the device and its interface when the test function leaves, also after a failed check.
    static auto closingDevice()
    {
        return qScopeGuard([] {
            CDataBackend *backend = CDataBackend::instance();
            backend->deactivateDevice();
            backend->closeInterface();
        });
    }

    // The main window connected over TCP (or the serial line of a serial device) to the
    // simulated device started with options, the process-data page in front.
    void openWindow(CMainWindow &window, SimulatedDevice &device, const QStringList &options, const QString &savePath,
                    CDiagramWidget **diagram, const QSize &size = QSize(1400, 1000),
                    const QString &language = QStringLiteral("english"))
    {
        CDataBackend *backend = CDataBackend::instance();
        backend->deactivateDevice();
        QVERIFY2(device.start(QStringLiteral(KELVARA_DESCRIPTION), options, 200), qPrintable(device.errorString()));
        store(SettingsTool, Language, language);
        store(SettingsTool, SavePath, savePath);
        GuiTest::storeDevice(device);
        store(SettingsTool, Size, size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The test platform's screen is smaller than the screens emulated: a shown window keeps
        // the size it is given.
        window.resize(size);
        window.findChild<QPushButton *>(QStringLiteral("pb_connect"))->click();
        QVERIFY(backend->isConnected());
        window.findChild<QPushButton *>(QStringLiteral("pb_scan"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(window.findChild<CDiagramWidget *>(), 15000);
        CDiagramWidget *page = window.findChild<CDiagramWidget *>();
        QCOMPARE(page->objectName(), ProcessModel);
        auto *mainTabs = window.findChild<CMainWidget *>()->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        mainTabs->setCurrentWidget(mainTabs->findChild<QWidget *>(QStringLiteral("Tab_") + ProcessModel));
        QTRY_VERIFY(page->isVisible());
        *diagram = page;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(temp.isValid());
        qRegisterMetaType<CItem *>();
        GuiTest::clearSettings();
        store(SettingsTool, Language, QStringLiteral("deutsch"));
        store(SettingsTool, SavePath, temp.path());
        QVERIFY(PagesFixture::activate());
        QVERIFY(chartModel());
        QCOMPARE(logger().type, CFunctionalFeature::FEATURE_DATA_LOGGER);
    }

    // Each function starts from the same state: the tests through the main window end with
    // the device deactivated and their own settings stored.
    void init()
    {
        store(SettingsTool, Language, QStringLiteral("deutsch"));
        store(SettingsTool, SavePath, temp.path());
        QVERIFY(PagesFixture::activate());
        QVERIFY(chartModel());
    }

    void cleanup()
    {
        page.reset();
        resetItems();
        if (CChartModel *model = chartModel())
            model->resetData();
        GuiTest::setLanguage(QString());
        store(SettingsTool, SavePath, temp.path());
    }

    // Which buttons each tab shows, with and without the device's data logger.
    void buttonsByTab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("withLogger");
        QTest::addColumn<QList<int>>("shown");
        using B = CPushButton;
        QTest::newRow("Selection") << int(TabSelection) << true
                                   << QList<int>{B::BUTTON_LOAD_SETTINGS, B::BUTTON_SAVE_SETTINGS};
        QTest::newRow("Live") << int(TabLive) << true << QList<int>{B::BUTTON_READ_CYCLIC, B::BUTTON_RECORD};
        QTest::newRow("Diagram with logger")
            << int(TabDiagram) << true
            << QList<int>{B::BUTTON_READ_CYCLIC, B::BUTTON_RECORD,      B::BUTTON_CONTINUOUS,   B::BUTTON_AUTOSCALE,
                          B::BUTTON_READ_RECORD, B::BUTTON_ERASE_RECORD, B::BUTTON_LOAD,         B::BUTTON_SAVE,
                          B::BUTTON_REMOVE_MARKER, B::BUTTON_LOAD_SETTINGS, B::BUTTON_SAVE_SETTINGS};
        QTest::newRow("Diagram without logger")
            << int(TabDiagram) << false
            << QList<int>{B::BUTTON_READ_CYCLIC, B::BUTTON_RECORD, B::BUTTON_CONTINUOUS,    B::BUTTON_AUTOSCALE,
                          B::BUTTON_LOAD,        B::BUTTON_SAVE,   B::BUTTON_REMOVE_MARKER, B::BUTTON_LOAD_SETTINGS,
                          B::BUTTON_SAVE_SETTINGS};
    }
    void buttonsByTab()
    {
        QFETCH(int, tab);
        QFETCH(bool, withLogger);
        QFETCH(QList<int>, shown);
        QVERIFY(openPage());
        if (withLogger)
            page->setFeature(logger());
        tabsOf(page.get())->setCurrentIndex(tab);
        CButtonBar *bar = barOf(page.get());
        QCOMPARE(typesOf(bar->buttons(), true), shown);
        // The bar sits in the visible tab.
        QVERIFY(tabsOf(page.get())->widget(tab)->isAncestorOf(bar));
        QVERIFY(bar->isVisible());
        page->setConnected(true);
        for (CPushButton *button : bar->buttons()) {
            const bool idleOnly = button->type() == CPushButton::BUTTON_AUTOSCALE
                                  || button->type() == CPushButton::BUTTON_REMOVE_MARKER
                                  || (!withLogger && (button->type() == CPushButton::BUTTON_READ_RECORD
                                                      || button->type() == CPushButton::BUTTON_ERASE_RECORD));
            QCOMPARE(button->isEnabled(), !idleOnly);
        }
    }

    // Without a read feature there is no read button: recording comes first.
    void recordFirstWithoutRead()
    {
        QVERIFY(openPage(QStringLiteral("Setup")));
        CButtonBar *bar = barOf(page.get());
        QCOMPARE(typesOf(bar->buttons(), false).first(), int(CPushButton::BUTTON_RECORD));
        QVERIFY(!bar->button(CPushButton::BUTTON_READ) && !bar->button(CPushButton::BUTTON_READ_CYCLIC));
        // No chart model: the record button only switches the other buttons.
        page->setConnected(true);
        bar->button(CPushButton::BUTTON_RECORD)->click();
        QVERIFY(!page->findChild<CRecordFile *>());
        QVERIFY(!bar->button(CPushButton::BUTTON_SAVE)->isEnabled());
    }

    void tooltips()
    {
        QVERIFY(openPage());
        CButtonBar *bar = barOf(page.get());
        CPushButton *read = bar->button(CPushButton::BUTTON_READ_CYCLIC);
        CPushButton *record = bar->button(CPushButton::BUTTON_RECORD);
        CPushButton *continuous = bar->button(CPushButton::BUTTON_CONTINUOUS);
        QVERIFY(continuous->isChecked());
        QCOMPARE(continuous->toolTip(), QStringLiteral("Abort Countinuous"));
        QCOMPARE(read->toolTip(), QStringLiteral("Play"));
        QCOMPARE(record->toolTip(), QStringLiteral("Start record"));
        page->setConnected(true);
        read->click();
        QCOMPARE(read->toolTip(), QStringLiteral("Stop"));
        read->click();
        QCOMPARE(read->toolTip(), QStringLiteral("Play"));
        continuous->click();
        QCOMPARE(continuous->toolTip(), QStringLiteral("Countinuous"));

        read->click();
        QVERIFY(GuiTest::setLanguage(QStringLiteral("lang_de.qm")));
        QTRY_COMPARE(read->toolTip(), QStringLiteral("Stopp"));
        QStringList tips;
        for (CPushButton *button : bar->buttons())
            tips << button->toolTip();
        QCOMPARE(tips, QStringList({"Stopp", "Aufzeichnung starten", "Fortlaufend", "Autoskalierung",
                                    "Geräteaufzeichnung lesen", "Geräteaufzeichnung löschen", "Aufzeichnung laden",
                                    "Geräteaufzeichnung speichern", "Marker entfernen", "Diagrammeinstellungen laden",
                                    "Diagrammeinstellungen speichern"}));
        QCOMPARE(tabsOf(page.get())->tabText(TabSelection), QStringLiteral("Auswahl"));
        QCOMPARE(labelText(page.get(), "l_data_count"), QStringLiteral("0 Datenpunkte gewählt"));
        read->click();
    }

    // Reading and recording keep the logger, load and save buttons off, also when the
    // connection is reported again.
    void enablingWhileBusy_data()
    {
        QTest::addColumn<int>("busyButton");
        QTest::newRow("reading") << int(CPushButton::BUTTON_READ_CYCLIC);
        QTest::newRow("recording") << int(CPushButton::BUTTON_RECORD);
    }
    void enablingWhileBusy()
    {
        QFETCH(int, busyButton);
        QVERIFY(openPage());
        page->setFeature(logger());
        CButtonBar *bar = barOf(page.get());
        page->setConnected(true);
        QSignalSpy toggled(page.get(), &CDiagramWidget::readToggled);
        const QList<int> guarded{CPushButton::BUTTON_READ_RECORD, CPushButton::BUTTON_ERASE_RECORD,
                                 CPushButton::BUTTON_LOAD, CPushButton::BUTTON_SAVE};
        auto enabled = [&] {
            QList<bool> states;
            for (int type : guarded)
                states << bar->button(type)->isEnabled();
            return states;
        };
        QCOMPARE(enabled(), QList<bool>({true, true, true, true}));
        bar->button(busyButton)->click();
        QCOMPARE(enabled(), QList<bool>({false, false, false, false}));
        page->setConnected(true);
        QCOMPARE(enabled(), QList<bool>({false, false, false, false}));
        bar->button(busyButton)->click();
        QCOMPARE(enabled(), QList<bool>({true, true, true, true}));
        if (busyButton == CPushButton::BUTTON_READ_CYCLIC) {
            QCOMPARE(toggled.count(), 2);
            QCOMPARE(toggled.at(0).at(0).toBool(), true);
            QCOMPARE(toggled.at(1).at(0).toBool(), false);
        } else {
            QCOMPARE(toggled.count(), 0);
            QVERIFY(!page->findChild<CRecordFile *>());
        }
    }

    // Shown values take the palette in order; a freed colour goes to the next one shown.
    void selectionColours()
    {
        QVERIFY(openPage());
        CSelectTableModel *values = shownModel(page.get());
        QVERIFY(values);
        QCOMPARE(values->objectName(), QStringLiteral("Sel_Messwerte"));
        QCOMPARE(labelText(page.get(), "l_caption_name"), QStringLiteral("Messwerte"));
        QCOMPARE(labelText(page.get(), "l_data_count"), QStringLiteral("0 data points set"));
        QVERIFY(!markerTableOpen(page.get()));
        for (int row = 0; row < 3; ++row)
            clickCell(page.get(), row, 5);
        QCOMPARE(QStringList({colorOf(values->itemAt(0)), colorOf(values->itemAt(1)), colorOf(values->itemAt(2))}),
                 QStringList({Blue, Red, Green}));
        QCOMPARE(labelText(page.get(), "l_data_count"), QStringLiteral("3 data points set"));
        QVERIFY(markerTableOpen(page.get()));
        // Swatch and eye follow the item.
        auto *swatch = qobject_cast<CBubbleWidget *>(selectionView(page.get())->indexWidget(values->index(1, 4)));
        QVERIFY(swatch);
        clickCell(page.get(), 1, 5);
        QVERIFY(!values->itemAt(1)->isChartVisible());
        QVERIFY(!values->itemAt(1)->color().isValid());
        clickCell(page.get(), 3, 5);
        QCOMPARE(colorOf(values->itemAt(3)), Red);

        // Marker rows carry the colour in their first cell.
        auto *marker = page->findChild<QTableView *>(QStringLiteral("tableView_marker"));
        QCOMPARE(marker->model()->rowCount(), 4);
        QVERIFY(qobject_cast<CBubbleWidget *>(marker->indexWidget(marker->model()->index(2, 0))));

        // Nine values shown: the ninth gets the first colour after the eight.
        page->findChild<QPushButton *>(QStringLiteral("pb_clearAll"))->click();
        QCOMPARE(labelText(page.get(), "l_data_count"), QStringLiteral("0 data points set"));
        QVERIFY(!markerTableOpen(page.get()));
        page->findChild<QPushButton *>(QStringLiteral("pb_selectAll"))->click();
        QCOMPARE(colorOf(values->itemAt(0)), Blue);
        QCOMPARE(colorOf(values->itemAt(8)), QStringLiteral("#00aaaa"));
        QCOMPARE(labelText(page.get(), "l_data_count"), QString("%1 data points set").arg(values->rowCount()));
    }

    // Counts add up over the groups; each caption frame shows its own group's count.
    void selectionCounts()
    {
        QVERIFY(openPage());
        QList<CListFrame *> frames = page->findChildren<CListFrame *>();
        QCOMPARE(frames.size(), 2);
        clickCell(page.get(), 0, 5);
        QCOMPARE(labelText(page.get(), "l_data_count"), QStringLiteral("1 data point set"));
        frames.at(1)->click();
        QVERIFY(!frames.at(0)->isChecked());
        QCOMPARE(shownModel(page.get())->objectName(), QStringLiteral("Sel_Zaehlerstaende"));
        clickCell(page.get(), 1, 5);
        clickCell(page.get(), 2, 5);
        QCOMPARE(labelText(page.get(), "l_data_count"), QStringLiteral("3 data points set"));
        QCOMPARE(frames.at(0)->findChild<QLabel *>(QStringLiteral("l_count"))->text(), QStringLiteral("1"));
        QCOMPARE(frames.at(1)->findChild<QLabel *>(QStringLiteral("l_count"))->text(), QStringLiteral("2"));
        QVERIFY(markerTableOpen(page.get()));
    }

    // A read-only value is never charted from here: no colour dialog, no eye, its colour kept.
    void readOnlyValue()
    {
        QVERIFY(openPage());
        page->findChildren<CListFrame *>().at(1)->click();
        CSelectTableModel *counters = shownModel(page.get());
        CItem *hours = counters->itemAt(0);
        QVERIFY(hours->isReadOnly());
        // Drawn in a colour of its own, as a profile could have left it.
        hours->setColor(QColor(Green));
        hours->setChartVisible(true);
        ModalWatch watch;
        clickCell(page.get(), 0, 4);
        clickCell(page.get(), 0, 5);
        QVERIFY(hours->isChartVisible());
        QCOMPARE(colorOf(hours), Green);
        QCOMPARE(watch.titles, QStringList());
        // A writable value not drawn opens no dialog either.
        clickCell(page.get(), 1, 4);
        QCOMPARE(watch.titles, QStringList());
    }

    void colourDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }
    void colourDialog()
    {
        QFETCH(bool, accept);
        QVERIFY(openPage());
        clickCell(page.get(), 0, 5);
        CItem *item = shownModel(page.get())->itemAt(0);
        QCOMPARE(colorOf(item), Blue);
        DialogAnswerer answerer;
        if (accept)
            answerer.colour(QColor(QStringLiteral("#123456")));
        else
            answerer.escape();
        clickCell(page.get(), 0, 4);
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        QCOMPARE(answerer.last().className, QStringLiteral("QColorDialog"));
        QCOMPARE(answerer.last().title, QStringLiteral("Set Color of Istwert"));
        QCOMPARE(colorOf(item), accept ? QStringLiteral("#123456") : Blue);
        auto *swatch = qobject_cast<CBubbleWidget *>(selectionView(page.get())->indexWidget(shownModel(page.get())->index(0, 4)));
        QVERIFY(swatch);
    }

    // Each caption frame shows its own group, also when two groups share a caption and after
    // the captions changed language.
    void framesKeepTheirGroups()
    {
        CItem *counters = chartModel()->itemByCaption(QStringLiteral("Zählerstände"));
        QVERIFY(counters);
        counters->setCaption(QStringLiteral("Messwerte"));
        QVERIFY(openPage());
        counters->setCaption(QStringLiteral("Zählerstände"));
        const QList<CListFrame *> frames = page->findChildren<CListFrame *>();
        QCOMPARE(frames.at(1)->text(), QStringLiteral("Messwerte"));
        frames.at(1)->click();
        QCOMPARE(shownModel(page.get())->objectName(), QStringLiteral("Sel_Zaehlerstaende"));
        frames.at(0)->click();
        QCOMPARE(shownModel(page.get())->objectName(), QStringLiteral("Sel_Messwerte"));

        store(SettingsTool, Language, QStringLiteral("english"));
        QVERIFY(GuiTest::setLanguage(QStringLiteral("lang_en.qm")));
        QTRY_COMPARE(frames.at(0)->text(), QStringLiteral("Measured values"));
        QCOMPARE(frames.at(1)->text(), QStringLiteral("Counter readings"));
        QCOMPARE(labelText(page.get(), "l_caption_name"), QStringLiteral("Measured values"));
        frames.at(1)->click();
        QCOMPARE(shownModel(page.get())->objectName(), QStringLiteral("Sel_Zaehlerstaende"));
        QCOMPARE(labelText(page.get(), "l_caption_name"), QStringLiteral("Counter readings"));
        store(SettingsTool, Language, QStringLiteral("deutsch"));
        page->applyModelTranslation();
    }

    // Saving the chart data while a live recording writes its own file is refused.
    void saveWhileRecording()
    {
        QVERIFY(openPage());
        page->setConnected(true);
        CPushButton *record = barOf(page.get())->button(CPushButton::BUTTON_RECORD);
        record->click();
        QVERIFY(page->findChild<CRecordFile *>());
        ModalWatch watch(true);
        // The save button is off while recording; the slot refuses all the same.
        QVERIFY(QMetaObject::invokeMethod(page.get(), "saveDeviceRecord"));
        QCOMPARE(watch.titles, QStringList{"Save data record"});
        QCOMPARE(watch.texts, QStringList{"Could not save data record! Live recording is still running!"});
        record->click();
    }

    // A live recording whose file stops taking rows (a full disk) ends with the file's
    // message: the record button goes back and offers a new start; the rows before stay.
    void recordingEndsOnFullDisk()
    {
        QTemporaryDir folder;
        store(SettingsTool, SavePath, folder.path());
        QVERIFY(openPage());
        page->setConnected(true);
        CPushButton *record = barOf(page.get())->button(CPushButton::BUTTON_RECORD);
        QSignalSpy errors(CDataBackend::instance(), SIGNAL(errorMessage(QString,QString)));
        ModalWatch watch(true);
        record->click();
        QVERIFY(record->isChecked());
        const QStringList files = QDir(folder.path()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        const QString file = QDir(folder.path()).filePath(files.first());
        const QHash<QString, QString> row{{QStringLiteral("Time of day"), QStringLiteral("15.03.2023 14:45:30,000")}};
        emit chartModel()->newDataAdded(row);
        const QByteArray written = TestEnv::readFile(file);
        {
            const FileSizeLimit limit(written.size() + 10);
            emit chartModel()->newDataAdded(row);
        }
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(1).toString(), "Could not write file '" + QDir::toNativeSeparators(file) + "'! File too large");
        QTRY_VERIFY(!record->isChecked());
        QVERIFY(!page->findChild<CRecordFile *>());
        QCOMPARE(record->toolTip(), QStringLiteral("Start record"));
        QVERIFY(barOf(page.get())->button(CPushButton::BUTTON_SAVE)->isEnabled());
        QCOMPARE(TestEnv::readFile(file), written);
    }

    // A refused record file gives the reader's message; chart, "LoadPath" and the loaded
    // file's name stay as they were, live reading and following are off.
    void loadRecordRefused_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("message");
        const QString connected = CDataBackend::instance()->currentDescription().name;
        QTest::newRow("old version") << "1.3.0" << connected << "Header version of file '%1' is incorrect! (<1.3.0> < <1.4>)";
        QTest::newRow("other device") << "1.12.1" << "DT 9999"
                                      << QString("Device name of file '%1' does not match! (<DT 9999> != <%2>)").arg("%1", connected);
    }
    void loadRecordRefused()
    {
        QFETCH(QString, version);
        QFETCH(QString, device);
        QFETCH(QString, message);
        const CDeviceDescription description = CDataBackend::instance()->currentDescription();
        const QString file = temp.filePath(QStringLiteral("refused.csv"));
        QVERIFY(TestEnv::writeFile(file, QStringLiteral("#;Kelvara;Version %1;english;\n#;Date:;15.03.2023 14:45:30;\n"
                                                        "#;Device:;%2;\n#;Process data version:;%3;\n\n"
                                                        "Time of day;x;\n15.03.2023 14:45:30,000;1;\n")
                                             .arg(version, device, description.pabVersion)
                                             .toUtf8()));
        QVERIFY(openPage());
        page->setConnected(true);
        chartModel()->insertRecord({{QStringLiteral("Time of day"), {QDateTime(QDate(2023, 3, 15), QTime(9, 0))}}}, QString());
        store(SettingsTool, LoadPath, temp.path());
        QSignalSpy loaded(page.get(), &CDiagramWidget::fileLoaded);
        CPushButton *continuous = barOf(page.get())->button(CPushButton::BUTTON_CONTINUOUS);
        QVERIFY(continuous->isChecked());
        ModalWatch watch(true);
        DialogAnswerer answerer;
        answerer.file(file);
        barOf(page.get())->button(CPushButton::BUTTON_LOAD)->click();
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        QCOMPARE(answerer.last().title, QStringLiteral("Load Data file"));
        QCOMPARE(watch.titles, QStringList{"Data recording"});
        QCOMPARE(watch.texts, QStringList{message.arg(QDir::toNativeSeparators(file))});
        QCOMPARE(chartModel()->rowCount(), 1);
        QCOMPARE(GuiTest::stored(SettingsTool, LoadPath).toString(), temp.path());
        QCOMPARE(loaded.count(), 0);
        QVERIFY(!continuous->isChecked());
    }

    // A profile brings back the shown items, their colours and axes and both value ranges.
    void profileRoundTrip()
    {
        QVERIFY(openPage());
        page->setConnected(true);
        CSelectTableModel *values = shownModel(page.get());
        for (int row : {0, 2})
            clickCell(page.get(), row, 5);
        QVERIFY(values->setData(values->index(2, 2), 1, Qt::EditRole));
        CChartWidget *analog = analogOf(page.get());
        analog->setAxisY1Range(-5, 0.123456789);
        analog->setAxisY2Range(10, 250);
        const QStringList saved = chartSettings(values);
        QVERIFY(saved.at(2).endsWith(QStringLiteral(" 1")));

        const QString file = temp.filePath(QStringLiteral("profile.dgx"));
        DialogAnswerer answerer;
        answerer.file(file);
        barOf(page.get())->button(CPushButton::BUTTON_SAVE_SETTINGS)->click();
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        QCOMPARE(answerer.last().title, QStringLiteral("Save diagram settings"));
        QVERIFY(QFileInfo::exists(file));

        page->findChild<QPushButton *>(QStringLiteral("pb_clearAll"))->click();
        clickCell(page.get(), 5, 5);
        analog->setAxisY1Range(0, 1);
        analog->setAxisY2Range(0, 1);
        QVERIFY(chartSettings(values) != saved);
        ModalWatch watch(true);
        answerer.file(file);
        barOf(page.get())->button(CPushButton::BUTTON_LOAD_SETTINGS)->click();
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        QCOMPARE(answerer.last().title, QStringLiteral("Load diagram settings"));
        QCOMPARE(watch.texts, QStringList());
        QCOMPARE(chartSettings(values), saved);
        QCOMPARE(analog->axisY1Range(), qMakePair(-5.0, double(0.123456789f)));
        QCOMPARE(analog->axisY2Range(), qMakePair(10.0, 250.0));
    }

    // The profile offered for a device whose name climbs out of folders stays in the save folder.
    void proposedProfileStaysInFolder_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "DT 4620" << "DT 4620 DiagramSettings.dgx";
        QTest::newRow("climbing out") << "../../escaped" << ".._.._escaped DiagramSettings.dgx";
        QTest::newRow("absolute") << "/etc/x" << "_etc_x DiagramSettings.dgx";
    }
    void proposedProfileStaysInFolder()
    {
        QFETCH(QString, device);
        QFETCH(QString, file);
        const QString proposed = CDiagramProfile::proposedFileName(temp.path(), device);
        QCOMPARE(QFileInfo(QDir::cleanPath(proposed)).path(), temp.path());
        QCOMPARE(QFileInfo(proposed).fileName(), file);
    }

    // A page without any item to chart writes no profile and asks for no file.
    // What the page tells when the device's logger holds nothing, or nothing readable, and
    // when a profile cannot be written: each through the real buttons against the device.
    void pageMessages_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("logger erased") << QStringList{"--logger-record", "030f0e171e2d"}
                                       << int(CPushButton::BUTTON_ERASE_RECORD) << QStringLiteral("Read data records")
                                       << QStringLiteral("No data record to read!");
        QTest::newRow("no valid stamp") << QStringList{"--logger-record", "ffffffffffff"}
                                        << int(CPushButton::BUTTON_READ_RECORD) << QStringLiteral("Read data records")
                                        << QStringLiteral("No valid data read!");
        QTest::newRow("profile not written") << QStringList{"--logger-record", "030f0e171e2d"}
                                             << int(CPushButton::BUTTON_SAVE_SETTINGS)
                                             << QStringLiteral("Save diagram settings")
                                             << QStringLiteral("Could not save diagram settings file '%1'!");
    }
    void pageMessages()
    {
        QFETCH(QStringList, options);
        QFETCH(int, button);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        CMainWindow window;
        CDiagramWidget *diagram = nullptr;
        const auto closing = closingDevice();
        openWindow(window, device, options, dir.path(), &diagram);
        QVERIFY(diagram);
        clickCell(diagram, 0, 5);
        tabsOf(diagram)->setCurrentIndex(TabDiagram);
        CButtonBar *bar = barOf(diagram);
        ModalWatch watch(true);
        const QString missing = dir.filePath(QStringLiteral("missing/profile.dgx"));
        if (button == CPushButton::BUTTON_SAVE_SETTINGS) {
            DialogAnswerer answerer;
            answerer.file(missing);
            bar->button(CPushButton::BUTTON_SAVE_SETTINGS)->click();
            QVERIFY2(answerer.done(), qPrintable(answerer.error()));
            text = text.arg(QDir::toNativeSeparators(missing));
        } else {
            if (button == CPushButton::BUTTON_ERASE_RECORD) {
                bar->button(CPushButton::BUTTON_ERASE_RECORD)->click();
                QTRY_COMPARE_WITH_TIMEOUT(watch.texts, QStringList{"Device record erased!"}, 10000);
            }
            bar->button(CPushButton::BUTTON_READ_RECORD)->click();
        }
        QTRY_COMPARE_WITH_TIMEOUT(watch.texts.value(button == CPushButton::BUTTON_ERASE_RECORD ? 1 : 0), text, 15000);
        QCOMPARE(watch.titles.last(), title);
        QCOMPARE(watch.texts.size(), button == CPushButton::BUTTON_ERASE_RECORD ? 2 : 1);
        QVERIFY(!QFileInfo::exists(missing));
        QCOMPARE(chartModel()->rowCount(), 0);
    }

    void profileWithoutItems()
    {
        QVERIFY(openPage(QStringLiteral("Setup")));
        page->setConnected(true);
        ModalWatch watch;
        barOf(page.get())->button(CPushButton::BUTTON_SAVE_SETTINGS)->click();
        QCOMPARE(watch.titles, QStringList{"Save diagram settings"});
        QCOMPARE(watch.texts, QStringList{"No selection made, settings will not be saved!"});
    }

    // Another device's profile is refused with the connected device named first; nothing changes.
    void profileOfAnotherDevice()
    {
        QVERIFY(openPage());
        page->setConnected(true);
        CSelectTableModel *values = shownModel(page.get());
        clickCell(page.get(), 0, 5);
        const QStringList before = chartSettings(values);
        const QPair<double, double> range = analogOf(page.get())->axisY1Range();
        const CDeviceDescription description = CDataBackend::instance()->currentDescription();
        const QString file = temp.filePath(QStringLiteral("other.dgx"));
        const SelectedItemsMap items{{values->itemAt(1)->objectName(),
                                      {{"visibility", "true"}, {"color", "#123456"}, {"axis", "right"}}}};
        QVERIFY(CDiagramProfile::write(file, QStringLiteral("DT 9999"), description.pabVersion, {-1, 1}, {-2, 2}, items));
        ModalWatch watch(true);
        DialogAnswerer answerer;
        answerer.file(file);
        barOf(page.get())->button(CPushButton::BUTTON_LOAD_SETTINGS)->click();
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        QCOMPARE(watch.titles, QStringList{"Load diagram settings"});
        QCOMPARE(watch.texts, QStringList{QStringLiteral("Could not load diagram settings! Wrong device selected! "
                                                         "('%1' != 'DT 9999')").arg(description.name)});
        QCOMPARE(chartSettings(values), before);
        QCOMPARE(analogOf(page.get())->axisY1Range(), range);
    }

    // The device's data logger through the main window: three records read into the charts,
    // saved as chart data and loaded back from that file, then the memory erased.
    void loggerThroughMainWindow()
    {
        CDataBackend *backend = CDataBackend::instance();
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        CMainWindow window;
        CDiagramWidget *diagram = nullptr;
        openWindow(window, device,
                   {"--logger-record", "030f0e171e2d", "--logger-record", "030f0e171e2c", "--logger-record",
                    "030f0e171e2e"},
                   dir.path(), &diagram);
        QVERIFY(diagram);
        for (int row : {0, 1})
            clickCell(diagram, row, 5);
        tabsOf(diagram)->setCurrentIndex(TabDiagram);
        CButtonBar *bar = barOf(diagram);
        CChartModel *samples = chartModel();
        CChartWidget *analog = analogOf(diagram);

        ModalWatch watch(true);
        CPushButton *readRecord = bar->button(CPushButton::BUTTON_READ_RECORD);
        QVERIFY(readRecord->isVisible() && readRecord->isEnabled());
        readRecord->click();
        QTRY_COMPARE_WITH_TIMEOUT(watch.texts, QStringList{"3 data records successfully read!"}, 15000);
        QCOMPARE(watch.titles, QStringList{"Read data records"});
        QVERIFY(!diagram->findChild<QDialog *>());
        // Sorted by time: record 2 holds the earliest stamp.
        QCOMPARE(samples->rowCount(), 3);
        const QVector<double> read = seriesValues(samples, ActualValue);
        QCOMPARE(read, (QVector<double>{2, 1, 3}));
        QTRY_COMPARE(analog->series(ActualValue)->count(), 3);

        const QString file = dir.filePath(QStringLiteral("logger.csv"));
        DialogAnswerer answerer;
        answerer.file(file);
        bar->button(CPushButton::BUTTON_SAVE)->click();
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        QCOMPARE(watch.texts.last(), QStringLiteral("Successfully saved recorded data in file '%1'!").arg(file));
        const QStringList lines = readLines(file);
        QCOMPARE(lines.size(), 6 + 3);

        samples->resetData();
        QCOMPARE(samples->rowCount(), 0);
        QSignalSpy loaded(diagram, &CDiagramWidget::fileLoaded);
        answerer.file(file);
        bar->button(CPushButton::BUTTON_LOAD)->click();
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
        const int columns = lines.at(5).split(QLatin1Char(';'), Qt::SkipEmptyParts).size();
        QCOMPARE(watch.titles.last(), QStringLiteral("Data recording"));
        QCOMPARE(watch.texts.last(), QStringLiteral("%1 data records with \n3 data points successfully loaded!").arg(columns));
        QCOMPARE(seriesValues(samples, ActualValue), read);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(loaded.first().first().toString(), QStringLiteral("logger.csv"));
        QCOMPARE(GuiTest::stored(SettingsTool, LoadPath).toString(), file);
        QTRY_COMPARE(analog->series(ActualValue)->count(), 3);

        bar->button(CPushButton::BUTTON_ERASE_RECORD)->click();
        QTRY_COMPARE_WITH_TIMEOUT(watch.texts.last(), QStringLiteral("Device record erased!"), 10000);
        QCOMPARE(watch.titles.last(), QStringLiteral("Erase device record"));

        // Scaled to the record, as the technician would look at it.
        bar->button(CPushButton::BUTTON_AUTOSCALE)->click();
        QVERIFY(analog->axisY1Range().second < 100);
        GuiTest::saveScreenshot(&window, QStringLiteral("diagram_record_en"));
        store(SettingsTool, Language, QStringLiteral("deutsch"));
        window.hide();
        window.show();
        QTRY_COMPARE(readRecord->toolTip(), QStringLiteral("Geräteaufzeichnung lesen"));
        GuiTest::saveScreenshot(&window, QStringLiteral("diagram_record_de"));
        backend->deactivateDevice();
        backend->closeInterface();
    }

    // A logger read of 20 records: the records read are charted either way, but only a read of
    // every record is called a success; one cut short says how many of the 20 came and why.
    void loggerReadCutShort_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("deviceEnds");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("text");
        QStringList twenty;
        for (int n = 0; n < 20; ++n)
            twenty << QStringLiteral("--logger-record") << QStringLiteral("030f0e17%1").arg(n, 2, 16, QLatin1Char('0')) + "2d";
        QStringList refused = twenty;
        for (int n = 10; n <= 20; ++n)
            refused << QStringLiteral("--logger-refuse") << QString::number(n);
        QTest::newRow("all read") << twenty << false << 20 << "20 data records successfully read!";
        QTest::newRow("records 10 to 20 refused")
            << refused << false << 9 << "Only 9 of 20 data records read!\nThe device refused 11 data records.";
        QTest::newRow("device ends at record 10")
            << twenty << true << 9 << "Only 9 of 20 data records read!\nThe connection to the device was lost.";
    }
    void loggerReadCutShort()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, deviceEnds);
        QFETCH(int, rows);
        QFETCH(QString, text);
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        CMainWindow window;
        CDiagramWidget *diagram = nullptr;
        const auto closing = closingDevice();
        openWindow(window, device, options, dir.path(), &diagram);
        QVERIFY(diagram);
        tabsOf(diagram)->setCurrentIndex(TabDiagram);
        // The realistic description's logger: count word at 1792, record n at 1792 + n.
        connect(diagram, &CDiagramWidget::buildRequest, &window, [&](CRequest request) {
            if (deviceEnds && request.readAddress == 1792 + 10)
                device.stop();
        });
        ModalWatch watch(true);
        barOf(diagram)->button(CPushButton::BUTTON_READ_RECORD)->click();
        QTRY_VERIFY_WITH_TIMEOUT(watch.titles.contains(QStringLiteral("Read data records")), 20000);
        const int at = watch.titles.indexOf(QStringLiteral("Read data records"));
        QCOMPARE(watch.texts.at(at), text);
        QCOMPARE(watch.titles.count(QStringLiteral("Read data records")), 1);
        QCOMPARE(chartModel()->rowCount(), rows);
    }

    // Against the simulated device through the main window: reading, charts, recording.
    void liveThroughMainWindow()
    {
        CDataBackend *backend = CDataBackend::instance();
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        CMainWindow window;
        CDiagramWidget *diagram = nullptr;
        openWindow(window, device, {"--live-values"}, dir.path(), &diagram);
        QVERIFY(diagram);

        // The first value (a ramp), the second (a sine) and one bit go into the charts.
        for (int row : {0, 1, 3})
            clickCell(diagram, row, 5);
        CButtonBar *bar = barOf(diagram);
        CPushButton *play = bar->button(CPushButton::BUTTON_READ_CYCLIC);
        CPushButton *record = bar->button(CPushButton::BUTTON_RECORD);
        QVERIFY(play->isEnabled() && record->isEnabled());
        tabsOf(diagram)->setCurrentIndex(TabDiagram);

        CChartModel *samples = chartModel();
        QSignalSpy toggled(diagram, &CDiagramWidget::readToggled);
        QSignalSpy rows(samples, qOverload<QHash<QString, QString>>(&CChartModel::newDataAdded));
        QSignalSpy log(backend, SIGNAL(log(QString)));
        play->click();
        QCOMPARE(toggled.count(), 1);
        QCOMPARE(toggled.at(0).at(0).toBool(), true);
        QTRY_VERIFY_WITH_TIMEOUT(rows.count() >= 3, 10000);
        QVERIFY(!bar->button(CPushButton::BUTTON_SAVE)->isEnabled());
        // One ramp step per read, from one sample to the next.
        const int count = samples->rowCount();
        const double step = samples->valueAtIndex(ActualValue, count - 1).toDouble()
                            - samples->valueAtIndex(ActualValue, count - 2).toDouble();
        QVERIFY(step > 0);
        QCOMPARE(samples->valueAtIndex(ActualValue, count - 2).toDouble()
                     - samples->valueAtIndex(ActualValue, count - 3).toDouble(),
                 step);
        CChartWidget *analog = analogOf(diagram);
        QVERIFY(analog && analog->series(ActualValue));
        QTRY_VERIFY(analog->series(ActualValue)->count() >= 2);
        QVERIFY(bar->button(CPushButton::BUTTON_AUTOSCALE)->isEnabled());
        auto *markerTable = diagram->findChild<QTableView *>(QStringLiteral("tableView_marker"));
        QVERIFY(!markerTable->model()->index(0, 2).data().toString().isEmpty());

        // Recording: one row on disk per sample.
        record->click();
        QVERIFY(record->isChecked());
        QCOMPARE(record->toolTip(), QStringLiteral("Stop record"));
        const QStringList files = QDir(dir.path()).entryList({"*.csv"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^DT 4620_\\d{14}\\.csv$")).match(files.first()).hasMatch(),
                 qPrintable(files.first()));
        const QString path = dir.filePath(files.first());
        rows.clear();
        QTRY_VERIFY_WITH_TIMEOUT(rows.count() >= 3, 10000);
        QStringList lines = readLines(path);
        QCOMPARE(lines.size(), 6 + rows.count());
        QVERIFY(lines.at(0).startsWith(QStringLiteral("#;%1;Version ").arg(QCoreApplication::applicationName())));
        QVERIFY(lines.at(1).startsWith(QStringLiteral("#;Date:;")));
        QCOMPARE(lines.at(2), QStringLiteral("#;Device:;DT 4620;"));
        QVERIFY(lines.at(3).startsWith(QStringLiteral("#;Process data version:;")));
        QCOMPARE(lines.at(5).count(QLatin1Char(';')), samples->dataNames().size());
        QCOMPARE(lines.last().count(QLatin1Char(';')), samples->dataNames().size());

        GuiTest::saveScreenshot(&window, QStringLiteral("diagram_diagram_en"));
        for (int tab : {TabSelection, TabLive}) {
            tabsOf(diagram)->setCurrentIndex(tab);
            GuiTest::saveScreenshot(&window, tab == TabSelection ? QStringLiteral("diagram_selection_en")
                                                                : QStringLiteral("diagram_live_en"));
        }

        // Stop closes the file; what was written stays.
        record->click();
        QVERIFY(!diagram->findChild<CRecordFile *>());
        QCOMPARE(record->toolTip(), QStringLiteral("Start record"));
        bool closed = false;
        for (const QList<QVariant> &line : qAsConst(log))
            closed = closed || line.at(0).toString().endsWith(QStringLiteral("File closed: ") + QDir::toNativeSeparators(path));
        QVERIFY(closed);
        QVERIFY(readLines(path).size() >= lines.size());

        // A folder below a regular file cannot take the recording.
        const QString plain = dir.filePath(QStringLiteral("plain"));
        QVERIFY(TestEnv::writeFile(plain, "x"));
        store(SettingsTool, SavePath, plain + QStringLiteral("/sub"));
        DialogAnswerer answerer;
        answerer.button(QDialogButtonBox::Ok);
        record->click();
        QTRY_VERIFY2(answerer.done(), qPrintable(answerer.error()));
        QCOMPARE(answerer.last().title, QStringLiteral("Data recording"));
        const QString refused = QStringLiteral("Could not create file '%1").arg(QDir::toNativeSeparators(plain + "/sub/DT 4620_"));
        QVERIFY2(answerer.last().text.contains(refused), qPrintable(answerer.last().text));
        QVERIFY(!record->isChecked());
        QCOMPARE(record->toolTip(), QStringLiteral("Start record"));
        QVERIFY(!diagram->findChild<CRecordFile *>());
        QVERIFY(!QFileInfo::exists(plain + "/sub"));

        store(SettingsTool, Language, QStringLiteral("deutsch"));
        window.hide();
        window.show();
        QTRY_COMPARE(record->toolTip(), QStringLiteral("Aufzeichnung starten"));
        const char *names[] = {"diagram_selection_de", "diagram_diagram_de", "diagram_live_de"};
        for (int tab : {TabSelection, TabDiagram, TabLive}) {
            tabsOf(diagram)->setCurrentIndex(tab);
            GuiTest::saveScreenshot(&window, QLatin1String(names[tab]));
        }

        toggled.clear();
        play->click();
        QCOMPARE(toggled.count(), 1);
        QCOMPARE(toggled.at(0).at(0).toBool(), false);
        QVERIFY(bar->button(CPushButton::BUTTON_SAVE)->isEnabled());

        // A device that is gone for a few seconds, then back on its port: live reading and the
        // recording go on by themselves once it has been identified again, without a notice;
        // the outage stays a gap in the file.
        store(SettingsTool, SavePath, dir.path());
        play->click();
        record->click();
        QVERIFY(play->isChecked() && record->isChecked());
        const CRecordFile *recorder = diagram->findChild<CRecordFile *>();
        QVERIFY(recorder);
        const QString outagePath = recorder->fileName();
        rows.clear();
        QTRY_VERIFY_WITH_TIMEOUT(rows.count() >= 1, 10000);
        const QString recordTip = record->toolTip();
        const QString playTip = play->toolTip();
        toggled.clear();
        BoxWatch watch;
        const QString port = device.tcpPort();
        device.stop();
        QTRY_VERIFY_WITH_TIMEOUT(backend->isLinkLost(), 5000);
        const int written = readLines(outagePath).size();
        QTest::qWait(3000);
        QVERIFY2(device.restart({"--live-values", "--port", port}, 90), qPrintable(device.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(play->isEnabled() && record->isEnabled(), 15000);
        rows.clear();
        QTRY_VERIFY_WITH_TIMEOUT(rows.count() >= 2 && readLines(outagePath).size() >= written + 2, 10000);
        QVERIFY(play->isChecked() && record->isChecked());
        QCOMPARE(play->toolTip(), playTip);
        QCOMPARE(record->toolTip(), recordTip);
        QCOMPARE(toggled.count(), 0);
        QCOMPARE(diagram->findChild<CRecordFile *>(), recorder);
        QVERIFY2(watch.titles.isEmpty(), qPrintable(watch.titles.join(QLatin1Char(','))));
        record->click();
        play->click();
        backend->deactivateDevice();
        backend->closeInterface();
    }

    // A device that takes 400 ms for each of the two process-data answers: every read cycle
    // is a point in the chart, a live value in the marker table and a row in the recording.
    void liveFromSlowDevice()
    {
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        CMainWindow window;
        CDiagramWidget *diagram = nullptr;
        const auto closing = closingDevice();
        openWindow(window, device, {"--live-values", "--delay-ms", "400"}, dir.path(), &diagram);
        QVERIFY(diagram);
        clickCell(diagram, 0, 5);
        tabsOf(diagram)->setCurrentIndex(TabDiagram);
        CButtonBar *bar = barOf(diagram);
        CChartModel *samples = chartModel();
        QSignalSpy rows(samples, qOverload<QHash<QString, QString>>(&CChartModel::newDataAdded));
        bar->button(CPushButton::BUTTON_READ_CYCLIC)->click();
        bar->button(CPushButton::BUTTON_RECORD)->click();
        QTRY_VERIFY_WITH_TIMEOUT(rows.count() >= 2, 15000);
        QTRY_VERIFY(analogOf(diagram)->series(ActualValue)->count() >= 2);
        auto *markerTable = diagram->findChild<QTableView *>(QStringLiteral("tableView_marker"));
        QVERIFY(!markerTable->model()->index(0, 2).data().toString().isEmpty());
        const QStringList files = QDir(dir.path()).entryList({"*.csv"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QCOMPARE(readLines(dir.filePath(files.first())).size(), 6 + rows.count());
        bar->button(CPushButton::BUTTON_RECORD)->click();
        bar->button(CPushButton::BUTTON_READ_CYCLIC)->click();
    }

    // A device slower than the read cycle (700 ms an answer, the process data in two blocks,
    // against the cycle of 1000 ms): the cycles do not pile up in the queue, so a read of the
    // user's, asked for after some 20 s of reading, is answered within the cycle under way and
    // its own answer; every answered cycle stays one row of the chart and of the file.
    void liveFromDeviceSlowerThanCycle()
    {
        constexpr int Cycles = 14;
        CDataBackend *backend = CDataBackend::instance();
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        CMainWindow window;
        CDiagramWidget *diagram = nullptr;
        const auto closing = closingDevice();
        openWindow(window, device, {"--live-values", "--delay-ms", "700"}, dir.path(), &diagram);
        QVERIFY(diagram);
        tabsOf(diagram)->setCurrentIndex(TabDiagram);
        CButtonBar *bar = barOf(diagram);
        QSignalSpy rows(chartModel(), qOverload<QHash<QString, QString>>(&CChartModel::newDataAdded));
        bar->button(CPushButton::BUTTON_READ_CYCLIC)->click();
        bar->button(CPushButton::BUTTON_RECORD)->click();
        const CRecordFile *recorder = diagram->findChild<CRecordFile *>();
        QVERIFY(recorder);
        QTRY_VERIFY_WITH_TIMEOUT(rows.count() >= Cycles, Cycles * 2000 + 5000);

        // The first block of the parameters, as the parameter page reads it.
        auto *parameters = backend->findChild<CTreeModel *>(QStringLiteral("Parameter"));
        QVERIFY(parameters);
        const QList<CItem *> blocks = parameters->itemsWithFeatures({CFunctionalFeature::Feature_Attribute_Addr_RD});
        QVERIFY(!blocks.isEmpty());
        CRequest request;
        request.type = REQUEST_READ_PARA;
        request.functionCode = quint8(parameters->feature(CFunctionalFeature::Feature_Attribute_FC_RD).toUInt());
        request.readAddress = quint16(blocks.first()->feature(CFunctionalFeature::Feature_Attribute_Addr_RD).toUInt());
        request.readLength = quint16(blocks.first()->dataLength());
        QSignalSpy answered(parameters, SIGNAL(dataFinished(QByteArray)));
        QElapsedTimer clock;
        clock.start();
        backend->buildRequest(request);
        QVERIFY(answered.wait(30000));
        // Behind the block under way and at most one cycle waiting, then its own answer: 2.8 s
        // and the master's ticks.
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));

        // One row per answered cycle, in the chart and in the file.
        bar->button(CPushButton::BUTTON_RECORD)->click();
        bar->button(CPushButton::BUTTON_READ_CYCLIC)->click();
        const int cycles = processReads(device) / 2;
        QVERIFY2(rows.count() >= cycles - 1 && rows.count() <= cycles,
                 qPrintable(QStringLiteral("%1 rows, %2 cycles").arg(rows.count()).arg(cycles)));
        const QStringList files = QDir(dir.path()).entryList({"*.csv"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QCOMPARE(readLines(dir.filePath(files.first())).size(), 6 + rows.count());
    }

    // A live reading that the device refuses or leaves unanswered ends: Play is released and
    // one notice, in the user's language, tells why; nothing more is asked of the device.
    // A device that has left every process-data read unanswered for 10 s, as one that stopped
    // answering, ends it; the unanswered reads before are gaps.
    void liveReadingFails_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("silentMs");
        QTest::newRow("refused") << QStringList{"--refuse", "4"} << "english" << "Function denied! Function code 4" << 0;
        QTest::newRow("unanswered") << QStringList{"--ignore-address", "0", "--ignore-address", "0x10"} << "deutsch"
                                    << QString::fromUtf8("Keine Antwort vom Gerät (Geräteadresse: 1)! Funktionscode 4")
                                    << 10000;
        // The second block is answered, the first never: no read cycle completes, no row is made.
        QTest::newRow("first block unanswered") << QStringList{"--ignore-address", "0"} << "english"
                                                << "No answer from device (device address: 1)! Function code 4"
                                                << 10000;
    }
    void liveReadingFails()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, language);
        QFETCH(QString, reason);
        QFETCH(int, silentMs);
        CDataBackend *backend = CDataBackend::instance();
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        CMainWindow window;
        CDiagramWidget *diagram = nullptr;
        openWindow(window, device, options, dir.path(), &diagram, QSize(1024, 680), language);
        QVERIFY(diagram);
        tabsOf(diagram)->setCurrentIndex(TabDiagram);
        CPushButton *play = barOf(diagram)->button(CPushButton::BUTTON_READ_CYCLIC);
        QSignalSpy toggled(diagram, &CDiagramWidget::readToggled);
        QElapsedTimer reading;
        play->click();
        reading.start();
        QVERIFY(play->isChecked());
        if (silentMs > 0) {
            // Until the silence has lasted, each unanswered read is only a gap.
            BoxWatch watch;
            QTest::qWait(silentMs - DialogAnswerer::TIMEOUT_MS / 2);
            QVERIFY2(watch.titles.isEmpty(), qPrintable(watch.titles.join(QLatin1Char(','))));
            QVERIFY(play->isChecked());
            QVERIFY(processReads(device) >= 3);
        }
        DialogAnswerer answerer;
        answerer.button(QDialogButtonBox::Ok, QStringLiteral("diagram_live_failed_%1").arg(language.left(2)));
        QTRY_VERIFY2_WITH_TIMEOUT(answerer.done(), qPrintable(answerer.error()), 10000);
        QVERIFY2(reading.elapsed() >= silentMs * 9 / 10, qPrintable(QString::number(reading.elapsed())));
        QCOMPARE(answerer.last().className, QStringLiteral("CMessageBox"));
        QCOMPARE(answerer.last().title, QCoreApplication::translate("CDiagramWidget", "Live reading"));
        QVERIFY2(answerer.last().text.contains(reason + QStringLiteral(", Register 0x00")),
                 qPrintable(answerer.last().text));
        QVERIFY(!play->isChecked());
        QCOMPARE(toggled.count(), 2);
        QCOMPARE(toggled.last().at(0).toBool(), false);
        // A cycle and the answer time-out later: no process-data read went out, no second
        // notice came.
        const int reads = processReads(device);
        QTest::qWait(2500);
        QCOMPARE(processReads(device), reads);
        QCOMPARE(answerer.seen().size(), 1);
        QVERIFY(!QApplication::activeModalWidget());
        backend->deactivateDevice();
        backend->closeInterface();
    }

    // A process-data answer garbled on a serial line or lost on the way costs its sample only:
    // live reading goes on without a notice, as on a noisy line it must.
    void liveReadingGap_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("spoiled CRC") << true << QStringList{"--bad-crc-answer", "3", "--bad-crc-function", "4"};
        QTest::newRow("unanswered") << false << QStringList{"--drop-answer", "3", "--bad-crc-function", "4"};
    }
    void liveReadingGap()
    {
        QFETCH(bool, serial);
        QFETCH(QStringList, options);
        CDataBackend *backend = CDataBackend::instance();
        QTemporaryDir dir;
        SimulatedDevice device(serial, dir.path());
        CMainWindow window;
        CDiagramWidget *diagram = nullptr;
        openWindow(window, device, options << "--live-values", dir.path(), &diagram, QSize(1024, 680));
        QVERIFY(diagram);
        tabsOf(diagram)->setCurrentIndex(TabDiagram);
        CPushButton *play = barOf(diagram)->button(CPushButton::BUTTON_READ_CYCLIC);
        QSignalSpy toggled(diagram, &CDiagramWidget::readToggled);
        // CRequest is no meta-type: a spy cannot take it.
        int lost = 0;
        QObject context;
        connect(backend, &CDataBackend::requestFailed, &context,
                [&lost](const CRequest &request, const QString &) { lost += request.type == REQUEST_READ_PAB; });
        QSignalSpy rows(chartModel(), qOverload<QHash<QString, QString>>(&CChartModel::newDataAdded));
        BoxWatch watch;
        play->click();
        QTRY_VERIFY_WITH_TIMEOUT(lost > 0, 10000);
        // The reads after the lost answer are answered and their samples reach the chart.
        const int reads = processReads(device);
        const int before = rows.count();
        QTRY_VERIFY_WITH_TIMEOUT(rows.count() >= before + 2 && processReads(device) >= reads + 2, 10000);
        QVERIFY(play->isChecked());
        QCOMPARE(toggled.count(), 1);
        QVERIFY2(watch.titles.isEmpty(), qPrintable(watch.titles.join(QLatin1Char(','))));
        // The process-data blocks of one cycle at most: the line's reset after the garbled
        // answer may cost the cycle's other block as well.
        QVERIFY2(lost <= 2, qPrintable(QString::number(lost)));
        play->click();
        backend->deactivateDevice();
        backend->closeInterface();
    }

    // Closing the connection ends live reading and the recording: the file is closed with the
    // rows written, and Play and Record are free once a connection is open again; so too when
    // the device had gone and the link was being restored, where until then both stay pressed.
    void recordingEndsWithTheConnection_data()
    {
        QTest::addColumn<bool>("outage");
        QTest::newRow("closed") << false;
        QTest::newRow("closed while restoring") << true;
    }
    void recordingEndsWithTheConnection()
    {
        QFETCH(bool, outage);
        CDataBackend *backend = CDataBackend::instance();
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        CMainWindow window;
        CDiagramWidget *diagram = nullptr;
        const auto closing = closingDevice();
        openWindow(window, device, {"--live-values"}, dir.path(), &diagram, QSize(1024, 680));
        QVERIFY(diagram);
        clickCell(diagram, 0, 5);
        tabsOf(diagram)->setCurrentIndex(TabDiagram);
        CButtonBar *bar = barOf(diagram);
        CPushButton *play = bar->button(CPushButton::BUTTON_READ_CYCLIC);
        CPushButton *record = bar->button(CPushButton::BUTTON_RECORD);
        QSignalSpy rows(chartModel(), qOverload<QVariantHash>(&CChartModel::newDataAdded));
        QSignalSpy log(backend, SIGNAL(log(QString)));
        play->click();
        record->click();
        QVERIFY(play->isChecked() && record->isChecked());
        const CRecordFile *recorder = diagram->findChild<CRecordFile *>();
        QVERIFY(recorder);
        const QString path = recorder->fileName();
        QTRY_VERIFY_WITH_TIMEOUT(rows.count() >= 2, 10000);
        auto *connection = window.findChild<QPushButton *>(QStringLiteral("pb_connect"));
        BoxWatch watch;
        const QString port = device.tcpPort();
        if (outage) {
            device.stop();
            QTRY_VERIFY_WITH_TIMEOUT(backend->isLinkLost(), 5000);
            QVERIFY(play->isChecked() && record->isChecked());
            QVERIFY(!play->isEnabled() && !record->isEnabled());
            // Both stay pressed while they cannot be used.
            GuiTest::saveScreenshot(&window, QStringLiteral("diagram_restoring_1024_en"));
            window.resize(1366, 768);
            GuiTest::saveScreenshot(&window, QStringLiteral("diagram_restoring_1366_en"));
        }
        connection->click();
        QVERIFY(!backend->isConnected() && !backend->isLinkLost());
        QVERIFY(!play->isChecked());
        QVERIFY(!record->isChecked());
        QVERIFY(!diagram->findChild<CRecordFile *>());
        QCOMPARE(play->toolTip(), QStringLiteral("Play"));
        QCOMPARE(record->toolTip(), QStringLiteral("Start record"));
        int closed = 0;
        for (const QList<QVariant> &line : qAsConst(log))
            closed += line.at(0).toString().endsWith(QStringLiteral("File closed: ") + QDir::toNativeSeparators(path));
        QCOMPARE(closed, 1);
        const int lines = readLines(path).size();
        QVERIFY2(lines >= 6 + 2, qPrintable(QString::number(lines)));

        if (outage)
            QVERIFY2(device.restart({"--live-values", "--port", port}, 90), qPrintable(device.errorString()));
        connection->click();
        QVERIFY(backend->isConnected());
        QTRY_VERIFY(play->isEnabled() && record->isEnabled());
        QVERIFY(!play->isChecked() && !record->isChecked());
        QVERIFY(bar->button(CPushButton::BUTTON_SAVE)->isEnabled());
        QCOMPARE(readLines(path).size(), lines);
        QVERIFY2(!watch.titles.contains(QStringLiteral("Live reading")), qPrintable(watch.titles.join(QLatin1Char(','))));
    }

    // A serial line that goes away in the pause of the port's reset after a garbled
    // process-data answer, as a pulled adapter does, and comes back later: the loss is told as
    // that of any lost line, live reading ends and the interface is shown closed; nothing stays
    // pressed in silence.
    void liveLineGoneDuringReset()
    {
        CDataBackend *backend = CDataBackend::instance();
        QTemporaryDir dir;
        SimulatedDevice device(true, dir.path());
        CMainWindow window;
        CDiagramWidget *diagram = nullptr;
        const auto closing = closingDevice();
        // The fifth process-data answer: one of the reading's, whatever the activation read.
        const QStringList options{"--live-values", "--bad-crc-function", "4", "--bad-crc-answer", "5"};
        openWindow(window, device, options, dir.path(), &diagram);
        QVERIFY(diagram);
        tabsOf(diagram)->setCurrentIndex(TabDiagram);
        CPushButton *play = barOf(diagram)->button(CPushButton::BUTTON_READ_CYCLIC);
        const QString port = backend->portName();
        // The port closes for the pause of the reset that follows the garbled answer: the line
        // goes then.
        bool pulled = false;
        QTimer watch;
        watch.setInterval(5);
        connect(&watch, &QTimer::timeout, this, [&] {
            if (pulled || !play->isChecked() || backend->isConnected())
                return;
            device.stop();
            pulled = true;
        });
        watch.start();
        QSignalSpy reseted(backend, SIGNAL(interfaceReseted()));
        DialogAnswerer answerer;
        answerer.button(QDialogButtonBox::Ok);
        play->click();
        QVERIFY(reseted.wait(15000));
        QVERIFY(pulled);
        // The line is back on its name.
        QVERIFY2(device.start(QStringLiteral(KELVARA_DESCRIPTION), options), qPrintable(device.errorString()));
        QTRY_VERIFY2_WITH_TIMEOUT(answerer.done(), qPrintable(answerer.error()), 5000);
        QCOMPARE(answerer.last().title, QStringLiteral("Device communication"));
        QCOMPARE(answerer.last().text, QStringLiteral("Connection to %1 lost. The interface has been closed.").arg(port));
        QVERIFY(!play->isChecked());
        QVERIFY(!backend->isConnected());
        QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("pb_connect"))->isChecked());
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("il"))->text(), QStringLiteral("Connected interface: -"));
    }

    // The page at the window sizes of technicians' laptops, from the first start's size up,
    // with two markers set and the log dock hidden and shown: every control in view, every
    // text readable. Renders the pictures for review.
    void windowSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1024x680") << QSize(1024, 680);
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }

    void windowSizes()
    {
        QFETCH(QSize, size);
        CDataBackend *backend = CDataBackend::instance();
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        CMainWindow window;
        CDiagramWidget *diagram = nullptr;
        store(SettingsTool, CommunicationLog, false);
        openWindow(window, device, {"--live-values"}, dir.path(), &diagram, size);
        QVERIFY(diagram);
        // The first group's values: two analog values and the bits, as a technician picks them.
        for (int row : {0, 1, 2, 3})
            clickCell(diagram, row, 5);
        CButtonBar *bar = barOf(diagram);
        tabsOf(diagram)->setCurrentIndex(TabDiagram);
        CPushButton *play = bar->button(CPushButton::BUTTON_READ_CYCLIC);
        play->click();
        CChartModel *samples = chartModel();
        QTRY_VERIFY_WITH_TIMEOUT(samples->rowCount() >= 4, 15000);
        play->click();
        CChartWidget *analog = analogOf(diagram);
        CLineSeries *line = analog->series(ActualValue);
        QVERIFY(line);
        // Zoomed to the samples, as the technician does before marking two of them.
        const QString timeColumn = QString::fromLatin1(CItemTexts::AxisXDataName);
        analog->setAxisXRange(samples->valueAtIndex(timeColumn, 0).toDateTime().addSecs(-1),
                              samples->valueAtIndex(timeColumn, 3).toDateTime().addSecs(1));
        for (int row : {1, 3}) {
            const QDateTime time = samples->valueAtIndex(timeColumn, row).toDateTime();
            emit line->hovered(QPointF(time.toMSecsSinceEpoch(), 0), true);
            QTest::mouseClick(analog->chartView()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        }
        emit line->hovered(QPointF(), false);
        QCOMPARE(analog->chartView()->storedMarkers().size(), 2);
        auto *markerTable = diagram->findChild<QTableView *>(QStringLiteral("tableView_marker"));
        QTRY_VERIFY(!markerTable->model()->index(markerTable->model()->rowCount() - 1, 5).data().toString().isEmpty());

        auto *dock = window.findChild<QDockWidget *>(QStringLiteral("dockWidget"));
        auto *pageArea = diagram->parentWidget();
        while (pageArea && !qobject_cast<QScrollArea *>(pageArea))
            pageArea = pageArea->parentWidget();
        QVERIFY(pageArea);
        const QString name = QStringLiteral("diagram_%1x%2_").arg(size.width()).arg(size.height());
        for (const QString &language : {QStringLiteral("english"), QStringLiteral("deutsch")}) {
            const QString suffix = language.left(2) == QLatin1String("en") ? QStringLiteral("_en") : QStringLiteral("_de");
            store(SettingsTool, Language, language);
            window.hide();
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.resize(size);
            for (bool docked : {false, true}) {
                dock->setVisible(docked);
                tabsOf(diagram)->setCurrentIndex(TabDiagram);
                QCoreApplication::processEvents();
                const QString shot = name + (docked ? QStringLiteral("diagram_log") : QStringLiteral("diagram")) + suffix;
                QVERIFY(GuiTest::saveScreenshot(&window, shot));
                QVERIFY2(!static_cast<QScrollArea *>(pageArea)->horizontalScrollBar()->isVisible(), qPrintable(shot));
                for (CPushButton *button : bar->buttons()) {
                    if (!button->isHidden())
                        QVERIFY2(!outOfView(button), qPrintable(shot + QLatin1Char(' ') + button->toolTip()));
                }
                QVERIFY2(!outOfView(markerTable), qPrintable(shot));
                const QStringList cut = cutCells(markerTable);
                QVERIFY2(cut.isEmpty(), qPrintable(shot + QLatin1String(": ") + cut.join(QLatin1String(", "))));
                for (CChartWidget *chart : diagram->findChildren<CChartWidget *>()) {
                    QVERIFY2(chart->chart()->plotArea().height() >= 60, qPrintable(shot));
                    const QStringList texts = chartTexts(chart);
                    QVERIFY2(!texts.contains(QStringLiteral("...")), qPrintable(shot + QLatin1String(": ") + texts.join(QLatin1String(" | "))));
                }
                const QStringList texts = chartTexts(analog);
                QVERIFY2(texts.contains(QStringLiteral("100,0")) || texts.contains(QStringLiteral("0,0")), qPrintable(shot + QLatin1String(": ") + texts.join(QLatin1String(" | "))));
                // Told apart by their captions; hovering shows the full name with the group.
                QStringList labels;
                for (QWidget *entry : analog->legend()->entryWidgets()) {
                    labels << CChartLegend::shownText(entry);
                    QVERIFY(entry->isVisible());
                }
                QCOMPARE(labels.size(), 3);
                QCOMPARE(QSet<QString>(labels.cbegin(), labels.cend()).size(), labels.size());
                QCOMPARE(legendNames(analog), seriesNames(analog));
                for (const QString &label : qAsConst(labels))
                    QVERIFY2(!label.startsWith(QLatin1String("Measured values")) && !label.startsWith(QLatin1String("Messwerte"))
                                 && !label.contains(QChar(0x2026)),
                             qPrintable(label));
            }
            dock->setVisible(false);
            tabsOf(diagram)->setCurrentIndex(TabSelection);
            QCoreApplication::processEvents();
            const QString shot = name + QStringLiteral("selection") + suffix;
            QVERIFY(GuiTest::saveScreenshot(&window, shot));
            QVERIFY2(!static_cast<QScrollArea *>(pageArea)->horizontalScrollBar()->isVisible(), qPrintable(shot));
            for (const char *button : {"pb_selectAll", "pb_clearAll"})
                QVERIFY2(!outOfView(diagram->findChild<QPushButton *>(QLatin1String(button))), qPrintable(shot + button));
            const QStringList cut = cutCells(selectionView(diagram));
            QVERIFY2(cut.isEmpty(), qPrintable(shot + QLatin1String(": ") + cut.join(QLatin1String(", "))));
        }
        backend->deactivateDevice();
        backend->closeInterface();
    }

    // The program's window on the screens technicians have, as they use it: first start, then
    // all values of the first group in the charts, at the first size and maximised. Each row is
    // a run of this suite in an X server of that screen size; the run in it does the checks.
    void screenSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("language");
        for (const QSize &size : {QSize(1024, 680), QSize(1366, 768)}) {
            for (const char *language : {"deutsch", "english"}) {
                const QByteArray tag = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height()) + ' '
                                       + language;
                QTest::newRow(tag.constData()) << size << QString::fromLatin1(language);
            }
        }
    }

    void screenSizes()
    {
        QFETCH(QSize, size);
        QFETCH(QString, language);
        if (qEnvironmentVariableIsSet("KELVARA_SCREEN_RUN")) {
            checkOnScreen(language);
            return;
        }
        ScreenServer server;
        if (!server.start(size))
            QSKIP("No X server (Xvfb) could be started");
        QByteArray output;
        QVERIFY2(server.runChild(QStringLiteral("screenSizes"), QStringLiteral("KELVARA_SCREEN_RUN"), &output),
                 output.constData());
    }

private:
    void checkOnScreen(const QString &language)
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        const QRect free = screen->availableGeometry();
        CDataBackend *backend = CDataBackend::instance();
        backend->deactivateDevice();
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        QVERIFY2(device.start(QStringLiteral(KELVARA_DESCRIPTION), {}, 200), qPrintable(device.errorString()));
        // The technician's settings: a language and the connection; no window size yet.
        GuiTest::clearSettings();
        store(SettingsTool, Language, language);
        store(SettingsTool, SavePath, dir.path());
        store(SettingsInterface, Protocol, 1);
        store(SettingsInterface, Interface, 2);
        store(SettingsInterface, TcpPort, device.portName());
        CMainWindow window;
        window.setWindowTitle(CMainWindow::programTitle());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString name = QStringLiteral("screen_%1_").arg(QString::fromLatin1(QTest::currentDataTag()).left(8) + QLatin1Char('_') + language.left(2));
        const QString first = outOfScreen(&window, free);
        screen->grabWindow(0).save(GuiTest::screenshotPath(name + QStringLiteral("first")));
        QVERIFY2(first.isEmpty(), qPrintable(first));
        for (QWidget *part : {window.findChild<QWidget *>(QStringLiteral("frame_header")),
                              window.findChild<QWidget *>(QStringLiteral("page_welcome"))}) {
            QVERIFY(part);
            const QStringList clipped = clippedTexts(part);
            QVERIFY2(clipped.isEmpty(), qPrintable(name + QStringLiteral("first: ") + clipped.join(QLatin1String("; "))));
        }
        const QStringList fragments = statusFragments(window.statusBar());
        QVERIFY2(fragments.isEmpty(), qPrintable(name + QStringLiteral("first: ") + fragments.join(QLatin1String("; "))));

        window.findChild<QPushButton *>(QStringLiteral("pb_connect"))->click();
        QVERIFY(backend->isConnected());
        window.findChild<QPushButton *>(QStringLiteral("pb_scan"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(window.findChild<CDiagramWidget *>(), 15000);
        CDiagramWidget *diagram = window.findChild<CDiagramWidget *>();
        auto *mainTabs = window.findChild<CMainWidget *>()->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        mainTabs->setCurrentWidget(mainTabs->findChild<QWidget *>(QStringLiteral("Tab_") + ProcessModel));
        QTRY_VERIFY(diagram->isVisible());
        diagram->findChild<QPushButton *>(QStringLiteral("pb_selectAll"))->click();
        tabsOf(diagram)->setCurrentIndex(TabDiagram);
        CChartWidget *analog = analogOf(diagram);
        auto *digital = diagram->findChild<CDigitalChartWidget *>();
        QCOMPARE(analog->chart()->series().size() + digital->chart()->series().size(), 14);

        for (bool maximised : {false, true}) {
            if (maximised) {
                // Without a window manager the window takes the free area itself, less its title bar.
                window.showMaximized();
                window.setGeometry(free.adjusted(0, 30, 0, 0));
                QTRY_COMPARE(window.geometry(), free.adjusted(0, 30, 0, 0));
            }
            QTest::qWait(200);
            const QString shot = name + (maximised ? QStringLiteral("maximised") : QStringLiteral("diagram"));
            screen->grabWindow(0).save(GuiTest::screenshotPath(shot));
            // The whole page, the part below the window's edge included.
            diagram->grab().save(GuiTest::screenshotPath(shot + QStringLiteral("_page")));
            const QString placed = outOfScreen(&window, free);
            QVERIFY2(placed.isEmpty(), qPrintable(shot + QLatin1String(": ") + placed));
            for (CChartWidget *chart : {analog, static_cast<CChartWidget *>(digital)}) {
                QCOMPARE(chart->legend()->entryWidgets().size(), 7);
                const QStringList faults = unreadable(chart);
                QVERIFY2(faults.isEmpty(), qPrintable(shot + QLatin1Char(' ') + chart->metaObject()->className()
                                                      + QLatin1String(": ") + faults.join(QLatin1String("; "))));
            }
        }
        // Hovering an entry shows its line's full name.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        for (CChartWidget *chart : {analog, static_cast<CChartWidget *>(digital)}) {
            QWidget *entry = chart->legend()->entryWidgets().constLast();
            for (QWidget *area = entry->parentWidget(); area; area = area->parentWidget()) {
                if (auto *scrolled = qobject_cast<QScrollArea *>(area))
                    scrolled->ensureWidgetVisible(entry);
            }
            QTest::mouseMove(entry, entry->rect().center());
            QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible() && QToolTip::text() == entry->toolTip(), 5000);
            QCOMPARE(entry->toolTip(), chart->chart()->series().constLast()->name());
            QToolTip::hideText();
        }
        backend->deactivateDevice();
        backend->closeInterface();
    }
};

KELVARA_GUI_TEST_MAIN(TestCDiagramWidget)
#include "tst_cdiagramwidget.moc"
