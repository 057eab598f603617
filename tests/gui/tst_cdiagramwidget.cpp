#include "cbubblewidget.h"
#include "cbuttonbar.h"
#include "cchartmodel.h"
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
#include "dialoganswerer.h"
#include "guitest.h"
#include "pagesfixture.h"
#include "settingskeys.h"
#include "simdevice.h"
#include "testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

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

// Records every modal dialog that opens while it lives and closes it.
class ModalWatch : public QObject
{
public:
    ModalWatch()
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                titles << modal->windowTitle();
                modal->close();
            }
        });
        timer.start(20);
    }
    QStringList titles;

private:
    QTimer timer;
};

QStringList readLines(const QString &path)
{
    QStringList lines = QString::fromUtf8(TestEnv::readFile(path)).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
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
        page.reset(new CDiagramWidget(QHash<QString, QString>(), nullptr));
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

    void cleanup()
    {
        page.reset();
        resetItems();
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

        // Nine values shown: the ninth gets a darker blue.
        page->findChild<QPushButton *>(QStringLiteral("pb_clearAll"))->click();
        QCOMPARE(labelText(page.get(), "l_data_count"), QStringLiteral("0 data points set"));
        QVERIFY(!markerTableOpen(page.get()));
        page->findChild<QPushButton *>(QStringLiteral("pb_selectAll"))->click();
        QCOMPARE(colorOf(values->itemAt(0)), Blue);
        QCOMPARE(colorOf(values->itemAt(8)), QColor(Blue).darker(110).name());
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

    // Against the simulated device through the main window: reading, charts, recording.
    void liveThroughMainWindow()
    {
        CDataBackend *backend = CDataBackend::instance();
        backend->deactivateDevice();
        QTemporaryDir dir;
        SimulatedDevice device(false, dir.path());
        QVERIFY2(device.start(QStringLiteral(KELVARA_DESCRIPTION), {"--live-values"}, 200),
                 qPrintable(device.errorString()));
        store(SettingsTool, Language, QStringLiteral("english"));
        store(SettingsTool, SavePath, dir.path());
        store(SettingsInterface, Protocol, 1);
        store(SettingsInterface, Interface, 2);
        store(SettingsInterface, TcpPort, device.portName());
        CMainWindow window;
        window.resize(1400, 1000);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.findChild<QPushButton *>(QStringLiteral("pb_connect"))->click();
        QVERIFY(backend->isConnected());
        window.findChild<QPushButton *>(QStringLiteral("pb_scan"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(window.findChild<CDiagramWidget *>(), 15000);
        CDiagramWidget *diagram = window.findChild<CDiagramWidget *>();
        QCOMPARE(diagram->objectName(), ProcessModel);
        auto *mainTabs = window.findChild<CMainWidget *>()->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        mainTabs->setCurrentWidget(mainTabs->findChild<QWidget *>(QStringLiteral("Tab_") + ProcessModel));
        QTRY_VERIFY(diagram->isVisible());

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
        CChartWidget *analog = nullptr;
        for (CChartWidget *chart : diagram->findChildren<CChartWidget *>()) {
            if (!qobject_cast<CDigitalChartWidget *>(chart))
                analog = chart;
        }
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
        QVERIFY2(answerer.done(), qPrintable(answerer.error()));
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
        backend->deactivateDevice();
        backend->closeInterface();
    }
};

KELVARA_GUI_TEST_MAIN(TestCDiagramWidget)
#include "tst_cdiagramwidget.moc"
