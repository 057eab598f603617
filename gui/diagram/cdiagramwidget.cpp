/*
 * Runs the diagram page: tables for choosing items by group, an analog and a digital chart with a
 * marker table, and a tree of live values, with one button bar that moves between the tabs. The
 * selection tables, swatches and marker table refer to the same item objects and stay in step
 * through signals. setModel finds the chart model, without which there is nothing to select,
 * record, load or save. The flags reading and recording follow the play and record buttons and
 * lock the load, save and logger buttons while either is set. Device records arrive through the
 * record reader's signals, and file dialogs and messages run nested event loops, after which the
 * slots check again what they still need.
 */
#include "cdiagramwidget.h"
#include "ui_cdiagramwidget.h"

#include "cbubblewidget.h"
#include "cbuttonbar.h"
#include "cchartmodel.h"
#include "cchartwidget.h"
#include "ccyclewatch.h"
#include "cdatabackend.h"
#include "cdevicerecordreader.h"
#include "cdiagramprofile.h"
#include "cdigitalchartwidget.h"
#include "cglobals.h"
#include "citem.h"
#include "clistframe.h"
#include "cmarkertablemodel.h"
#include "cmessagebox.h"
#include "cpixmapwidget.h"
#include "cprogressdialog.h"
#include "cpushbutton.h"
#include "crecordfile.h"
#include "crecordfilereader.h"
#include "cselecttableitemdelegate.h"
#include "cselecttablemodel.h"
#include "ctreemodel.h"
#include "ctreewidget.h"
#include "pagebuttons.h"
#include "pagesettings.h"
#include "selectiongroup.h"
#include "settingskeys.h"
#include "settingsvalues.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// The values are the tab indexes of the form, compared with what currentChanged delivers;
// reordering the tabs means changing them here.
enum Tab { TabSelection = 0, TabDiagram = 1, TabLive = 2 };

// Only the columns the page treats specially; those between caption and colour are merely sized.
// ColumnVisible is also taken as the last column when showSelectionTable sizes the table.
enum SelectionColumn { ColumnCaption = 0, ColumnColor = 4, ColumnVisible = 5 };

// Left open by the page's buttons: a button of this type is switched by recordChanged, but
// the page creates none.
const int RecordChangedButtonType = 19;

// fitMarkerTable reads one entry for each column of the marker model, so the array needs at least
// as many entries as the model has columns.
const int MarkerColumnWidths[] = {50, 50, 75, 75, 75, 75};
const int MarkerColumnMinimumWidth = 40;
const int CaptionColumnWidth = 400;
const int SelectionColumnWidth = 75;
const int DigitalChartMinimumHeight = 230;
// Below this height the legend and the time labels leave the analog chart hardly any plot.
const int AnalogChartMinimumHeight = 280;

const QString IconVisible = QStringLiteral(":/svg-icons/icon_sichtbar.svg");
const QString IconInvisible = QStringLiteral(":/svg-icons/icon_nicht_sichtbar.svg");

// Process-data reads have no name of their own in the master's texts.
QString liveFailureReason(const CRequest &request, const QString &text)
{
    // The prefix is the request type's own text with a colon. With a type text "X", "X: timeout"
    // becomes "timeout"; a text that starts otherwise is passed on unchanged.
    QString reason = text;
    const QString unnamed = CProtocolMaster::requestTypeText(request.type) + QStringLiteral(": ");
    if (reason.startsWith(unnamed))
        reason.remove(0, unnamed.size());
    return reason;
}

const QString ColorDialogStyle = QStringLiteral(
    "QColorDialog { background-color: #f5f5f5; }"
    "QPushButton { background-color: #e4e4e4; border: 1px solid #a3a3a3; min-width: 75px; min-height: 22px; }"
    "QPushButton:pressed { background-color: #ffd500; }"
    "QSpinBox, QLineEdit { border: 1px solid #a3a3a3; selection-background-color: #ffd500; }"
    "QSpinBox::up-arrow { image: url(:/svg-icons/icon_up_black.svg); }"
    "QSpinBox::down-arrow { image: url(:/svg-icons/icon_down_black.svg); }");

// The time row's date-times show the date above the time, so that three of them and the
// difference fit beside the charts in a window of the first start's size.
class MarkerTimeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class fills option->text from the model, so it has to run before the text is
        // changed.
        QStyledItemDelegate::initStyleOption(option, index);
        // The time row is the last one, wherever the items above it push it: row 5 of 6. The line
        // separator doubles its text height, which fitMarkerTable allows for.
        const bool timeRow = index.row() == index.model()->rowCount() - 1;
        if (timeRow && index.column() >= 2 && index.column() <= 4)
            option->text.replace(QLatin1Char(' '), QChar::LineSeparator);
    }
};

} // namespace

CDiagramWidget::CDiagramWidget(const QHash<QString, QString> &languageFiles, QWidget *parent)
    : CBaseWidget(parent)
    , ui(new Ui::CDiagramWidget)
    , languageFiles(languageFiles)
    , recordReader(new CDeviceRecordReader(this))
{
    ui->setupUi(this);
    connectRecordReader();
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &CDiagramWidget::tabChanged);

    // One bar serves all three tabs. It starts in the third tab's layout, and tabChanged moves it
    // to the tab in view.
    buttonBar = new CButtonBar(nullptr);
    ui->horizontalLayout_buttonbar_3->addWidget(buttonBar);
    liveTree = new CTreeWidget(nullptr);
    ui->layout_tree->addWidget(liveTree, 1, 0);
    // The tree gets no buttons of its own; the page's bar stands above it.
    liveTree->buttonBar()->hide();

    // The caption list and the table share what the window leaves, each up to its full width.
    ui->gridLayout_2->setColumnStretch(1, 1);
    ui->gridLayout_2->setColumnStretch(3, 3);
    ui->tableView_selection->setItemDelegate(new CSelectTableItemDelegate(this));
    ui->tableView_selection->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(ui->tableView_selection, &QTableView::clicked, this, &CDiagramWidget::selectionTableClicked);
    connect(ui->pb_selectAll, &QPushButton::clicked, this, &CDiagramWidget::selectAll);
    connect(ui->pb_clearAll, &QPushButton::clicked, this, &CDiagramWidget::clearAll);

    // Created without a parent; adding it to the layout makes the page its owner.
    analogChart = new CChartWidget(nullptr);
    ui->gridLayout_analog->addWidget(analogChart, 0, 0);
    digitalChart = new CDigitalChartWidget(nullptr);
    ui->gridLayout_digital->addWidget(digitalChart, 0, 0);
    // The digital chart's own size hint leaves no room below its legend for the bits, and
    // below this height its time labels, date over time, are cut to one line; the analog
    // chart takes the rest.
    digitalChart->setLeastHeight(DigitalChartMinimumHeight);
    ui->splitter_charts->setStretchFactor(0, 1);
    ui->splitter_charts->setStretchFactor(1, 0);

    markerModel = new CMarkerTableModel(this);
    connect(markerModel, &CMarkerTableModel::itemAppended, this, &CDiagramWidget::markerItemAppended);
    connect(markerModel, &CMarkerTableModel::itemRemoved, this, &CDiagramWidget::markerItemRemoved);
    ui->tableView_marker->setModel(markerModel);
    ui->tableView_marker->setItemDelegate(new MarkerTimeDelegate(ui->tableView_marker));
    // Lies below the smallest of the starting widths (40 against 50), so the header does not widen
    // a column set from them.
    ui->tableView_marker->horizontalHeader()->setMinimumSectionSize(MarkerColumnMinimumWidth);
    for (int column = 0; column < int(sizeof(MarkerColumnWidths) / sizeof(int)); ++column)
        ui->tableView_marker->setColumnWidth(column, MarkerColumnWidths[column]);
    // The values and the time stamps are wider than those widths: the columns grow to them
    // and the table keeps the room they need beside the charts, rather than cutting them.
    connect(markerModel, &QAbstractItemModel::dataChanged, this, &CDiagramWidget::fitMarkerTable);
    connect(markerModel, &QAbstractItemModel::rowsInserted, this, &CDiagramWidget::fitMarkerTable);
    connect(markerModel, &QAbstractItemModel::rowsRemoved, this, &CDiagramWidget::fitMarkerTable);
    connect(markerModel, &QAbstractItemModel::headerDataChanged, this, &CDiagramWidget::fitMarkerTable);
    analogChart->setLeastHeight(AnalogChartMinimumHeight);

    // The cast gives both list entries the one type that an initializer list needs.
    for (CChartWidget *chart : {analogChart, static_cast<CChartWidget *>(digitalChart)})
        connect(this, &CDiagramWidget::continuousProgress, chart, &CChartWidget::continuousProgress);
    // Only the analog chart is told to autoscale; a time range it changes reaches the digital
    // chart through connectCharts.
    connect(this, &CDiagramWidget::autoScale, analogChart, &CChartWidget::autoScale);
    connect(this, &CDiagramWidget::removeMarker, analogChart, &CChartWidget::removeAllMarker);
    connect(this, &CDiagramWidget::removeMarker, digitalChart, &CChartWidget::removeAllMarker);
    connectCharts();
    // The backend is shared and reports failures of other requests too, so both slots test the
    // request type and whether the page is reading.
    connect(CDataBackend::instance(), &CDataBackend::requestFailed, this, &CDiagramWidget::liveReadFailed);
    connect(CDataBackend::instance(), &CDataBackend::requestRefused, this, &CDiagramWidget::liveReadRefused);
    liveWatch = new CCycleWatch(this);
    connect(liveWatch, &CCycleWatch::silent, this, &CDiagramWidget::liveReadingSilent);

    ui->splitter_marker->setSizes({1, 0});
    // The argument is not used: the slot adds up the tables, of which there are none yet, and so
    // writes the text for 0 points and keeps the marker table closed.
    itemSelectionCountChanged(0);
}

CDiagramWidget::~CDiagramWidget()
{
    delete ui;
}

// Each chart follows the other's time range, scroll position and markers; the links settle
// because a chart ignores a range equal to its own and does not echo a scroll it was given.
void CDiagramWidget::connectCharts()
{
    // Holds both directions, so each connection below is written once and made twice.
    const QList<QPair<CChartWidget *, CChartWidget *>> pairs{{analogChart, digitalChart}, {digitalChart, analogChart}};
    for (const auto &pair : pairs) {
        connect(pair.first, &CChartWidget::axisXRangeChanged, pair.second, &CChartWidget::setAxisXRange);
        connect(pair.first, &CChartWidget::horizontalSliderChanged, pair.second, &CChartWidget::scrollTo);
    }
    for (const auto &pair : pairs) {
        CChartWidget *from = pair.first;
        CChartWidget *to = pair.second;
        connect(from, &CChartWidget::markerChanged, this, &CDiagramWidget::enableRemoveMarker);
        connect(from, &CChartWidget::markerChanged, to, &CChartWidget::updateMarker);
        connect(from, &CChartWidget::markerStored, this, &CDiagramWidget::enableRemoveMarker);
        connect(from, &CChartWidget::markerStored, to, &CChartWidget::storeMarker);
        connect(from, &CChartWidget::markerRemoved, this, &CDiagramWidget::enableRemoveMarker);
        connect(from, &CChartWidget::markerRemoved, to, &CChartWidget::removeMarker);
        connect(from, &CChartWidget::markerMoved, this, &CDiagramWidget::enableRemoveMarker);
        connect(from, &CChartWidget::markerMoved, to, &CChartWidget::moveMarker);
        connect(from, &CChartWidget::markerVisibleChanged, this, &CDiagramWidget::enableRemoveMarker);
        connect(from, &CChartWidget::markerVisibleChanged, to, &CChartWidget::changeMarkerVisibility);
    }
}

void CDiagramWidget::setModel(QAbstractItemModel *model)
{
    liveTree->setTreeModel(model);
    liveTree->expandTree(true);
    CTreeModel *tree = liveTree->treeModel();
    // Without a tree model the page gets no buttons and no selection.
    if (!tree)
        return;
    addButtons(tree);

    const bool dynamic = tree->feature(CFunctionalFeature::Feature_Attribute_Access).toString()
                         == CFunctionalFeature::Feature_Attribute_Access_Dynamic;
    // The chart model is a child of the tree model, found by the tree's object name with
    // ModelName_Data appended. If either name changes on one side only, the page ends up without
    // charts.
    if (dynamic)
        chartModel = tree->findChild<CChartModel *>(tree->objectName() + CGlobals::ModelName_Data);
    if (chartModel) {
        QList<CItem *> groups;
        // The qualified call takes the row count of CTableModel, whatever CChartModel itself may
        // report as its rows.
        for (int row = 0; row < chartModel->CTableModel::rowCount(); ++row) {
            CItem *item = chartModel->itemAt(row);
            if (item && item->isVisible() && item->type() == CItem::TYPE_ELEMENT)
                groups.append(item);
        }
        connect(this, &CDiagramWidget::readToggled, chartModel, &CChartModel::setOnline);
        // newDataAdded has two overloads: the one with strings enables autoscaling here and feeds
        // the recorder in startRecord, the one with variants goes to the marker table and the
        // watch.
        connect(chartModel, qOverload<QHash<QString, QString>>(&CChartModel::newDataAdded), this,
                &CDiagramWidget::enableAutoScale);
        connect(chartModel, qOverload<QVariantHash>(&CChartModel::newDataAdded), markerModel,
                &CMarkerTableModel::setLiveData);
        connect(chartModel, &CChartModel::newMarkerData, markerModel, &CMarkerTableModel::setMarkerData);
        connect(chartModel, &CChartModel::dataReseted, markerModel, &CMarkerTableModel::resetData);
        // A reading lives on complete cycles: answers to part of the blocks make no row.
        connect(chartModel, qOverload<QVariantHash>(&CChartModel::newDataAdded), liveWatch,
                &CCycleWatch::cycleCompleted);
        recordReader->setChartModel(chartModel);
        // The lines take their names from the items: the model speaks the user's language
        // before the charts are built on it.
        chartModel->updateModelTranslation(PageSettings::language());
        analogChart->setModel(chartModel);
        digitalChart->setModel(chartModel);
        setupSelectionTables(groups);
    } else {
        // Without rows every answer counts as the cycle.
        connect(tree, &CTreeModel::dataFinished, liveWatch, &CCycleWatch::cycleCompleted);
    }

    // Opens the first group by the same path as a user's click, through captionItemClicked. The
    // frames exist only after setupSelectionTables.
    const QList<CListFrame *> frames = captionFrames();
    if (!frames.isEmpty())
        frames.first()->click();
}

void CDiagramWidget::addButtons(CTreeModel *model)
{
    // Without the read function code there is no read button. With it, a dynamic feature gets a
    // play button that stays down and any other a button that reads once.
    const bool read = model->hasFeature(CFunctionalFeature::Feature_Attribute_FC_RD);
    const bool dynamic = model->feature(CFunctionalFeature::Feature_Attribute_Access).toString()
                         == CFunctionalFeature::Feature_Attribute_Access_Dynamic;

    // A checkable button's tooltip tells what the next click does.
    auto add = [this](int type, const QString &icon, bool checkable) {
        CPushButton *button = PageButtons::make(type, icon, QString(), checkable);
        setButtonTooltip(button);
        buttonBar->addButton(button);
        if (checkable)
            connect(button, &QPushButton::toggled, this, [this, button] { setButtonTooltip(button); });
        return button;
    };

    if (read) {
        CPushButton *button = dynamic ? add(CPushButton::BUTTON_READ_CYCLIC, QStringLiteral(":/svg-icons/icon_start.svg"), true)
                                      : add(CPushButton::BUTTON_READ, QStringLiteral(":/svg-icons/icon_parameter_laden.svg"), false);
        // Connected by name, so a renamed signal or slot shows up only as a warning at run time,
        // not when compiling.
        connect(buttonBar, SIGNAL(readTriggered()), model, SLOT(readData()));
        // Only the play button drives the reading flag; a single read leaves it false and locks
        // nothing.
        if (dynamic)
            connect(button, &QPushButton::toggled, this, &CDiagramWidget::startRead);
    }
    CPushButton *record = add(CPushButton::BUTTON_RECORD, QStringLiteral(":/svg-icons/icon_aufzeichnen.svg"), true);
    connect(record, &QPushButton::toggled, this, &CDiagramWidget::startRecord);
    buttonBar->addItem(new QSpacerItem(18, 20, QSizePolicy::Fixed, QSizePolicy::Fixed));

    CPushButton *continuous = add(CPushButton::BUTTON_CONTINUOUS, QStringLiteral(":/svg-icons/icon_aufzeichnnung_folgen.svg"), true);
    connect(continuous, &QPushButton::toggled, this, &CDiagramWidget::continuousProgress);
    // Checked after the connection above, so that the charts receive the initial true through
    // continuousProgress.
    continuous->setChecked(true);

    connect(add(CPushButton::BUTTON_AUTOSCALE, QStringLiteral(":/svg-icons/icon_autoskalierung.svg"), false),
            &QPushButton::clicked, this, &CDiagramWidget::autoScale);
    connect(add(CPushButton::BUTTON_READ_RECORD, QStringLiteral(":/pixmaps/read_logger.png"), false),
            &QPushButton::clicked, this, &CDiagramWidget::readDeviceRecord);
    connect(add(CPushButton::BUTTON_ERASE_RECORD, QStringLiteral(":/svg-icons/icon_loeschen.svg"), false),
            &QPushButton::clicked, this, &CDiagramWidget::clearDeviceRecord);
    connect(add(CPushButton::BUTTON_LOAD, QStringLiteral(":/svg-icons/icon_aufzeichnung_laden.svg"), false),
            &QPushButton::clicked, this, &CDiagramWidget::loadRecord);
    connect(add(CPushButton::BUTTON_SAVE, QStringLiteral(":/svg-icons/icon_speichern_diskette.svg"), false),
            &QPushButton::clicked, this, &CDiagramWidget::saveDeviceRecord);
    connect(add(CPushButton::BUTTON_REMOVE_MARKER, QStringLiteral(":/svg-icons/icon_maerker_loeschen.svg"), false),
            &QPushButton::clicked, this, &CDiagramWidget::removeMarker);
    connect(add(CPushButton::BUTTON_LOAD_SETTINGS, QStringLiteral(":/svg-icons/icon_laden.svg"), false),
            &QPushButton::clicked, this, &CDiagramWidget::loadSettings);
    connect(add(CPushButton::BUTTON_SAVE_SETTINGS, QStringLiteral(":/svg-icons/icon_speichern.svg"), false),
            &QPushButton::clicked, this, &CDiagramWidget::saveSettings);
    // The buttons are new and the tab may have been chosen earlier, so their visibility is set for
    // the current tab at once.
    updateButtonVisibility(currentTab);
}

void CDiagramWidget::setButtonTooltip(CPushButton *button)
{
    const bool checked = button->isChecked();
    switch (button->type()) {
    case CPushButton::BUTTON_READ:
    case CPushButton::BUTTON_READ_CYCLIC:
        // "Stop" appears on the play button alone: the single read button is not checkable, so it
        // keeps "Play".
        button->setToolTip(checked ? tr("Stop") : tr("Play"));
        break;
    case CPushButton::BUTTON_RECORD:
        button->setToolTip(checked ? tr("Stop record") : tr("Start record"));
        break;
    case CPushButton::BUTTON_CONTINUOUS:
        button->setToolTip(checked ? tr("Abort Countinuous") : tr("Countinuous"));
        break;
    case CPushButton::BUTTON_AUTOSCALE:
        button->setToolTip(tr("Autoscale"));
        break;
    case CPushButton::BUTTON_REMOVE_MARKER:
        button->setToolTip(tr("remove marker"));
        break;
    case CPushButton::BUTTON_LOAD_SETTINGS:
        button->setToolTip(tr("Load diagram settings"));
        break;
    case CPushButton::BUTTON_SAVE_SETTINGS:
        button->setToolTip(tr("Save diagram settings"));
        break;
    case CPushButton::BUTTON_READ_RECORD:
        button->setToolTip(tr("Read device record"));
        break;
    case CPushButton::BUTTON_ERASE_RECORD:
        button->setToolTip(tr("Erase device record"));
        break;
    case CPushButton::BUTTON_LOAD:
        button->setToolTip(tr("Load device record"));
        break;
    case CPushButton::BUTTON_SAVE:
        button->setToolTip(tr("Save device record"));
        break;
    default:
        break;
    }
}

void CDiagramWidget::retranslate()
{
    // The tooltips are set in code, not in the form, so retranslateUi does not reach them.
    for (CPushButton *button : buttonBar->buttons())
        setButtonTooltip(button);
}

bool CDiagramWidget::hasLogger() const
{
    return feature.type == CFunctionalFeature::FEATURE_DATA_LOGGER;
}

void CDiagramWidget::setFeature(const CFunctionalFeature &feature)
{
    this->feature = feature;
    recordReader->setFeature(feature);
    // Refreshes only which buttons are seen. Whether the logger buttons can be used is decided at
    // the next setConnected or enableRecordButtons.
    updateButtonVisibility(currentTab);
}

void CDiagramWidget::updateButtonVisibility(int tab)
{
    for (CPushButton *button : buttonBar->buttons()) {
        // A type not listed below stays hidden, so a new button needs an entry here. The selection
        // tab shows just the two settings buttons, the live tab just reading and recording.
        bool shown = false;
        switch (button->type()) {
        case CPushButton::BUTTON_READ:
        case CPushButton::BUTTON_READ_CYCLIC:
        case CPushButton::BUTTON_RECORD:
            shown = tab == TabDiagram || tab == TabLive;
            break;
        case CPushButton::BUTTON_CONTINUOUS:
        case CPushButton::BUTTON_AUTOSCALE:
        case CPushButton::BUTTON_REMOVE_MARKER:
        case CPushButton::BUTTON_LOAD:
        case CPushButton::BUTTON_SAVE:
            shown = tab == TabDiagram;
            break;
        case CPushButton::BUTTON_LOAD_SETTINGS:
        case CPushButton::BUTTON_SAVE_SETTINGS:
            shown = tab != TabLive;
            break;
        case CPushButton::BUTTON_READ_RECORD:
        case CPushButton::BUTTON_ERASE_RECORD:
            shown = tab == TabDiagram && hasLogger();
            break;
        default:
            break;
        }
        button->setVisible(shown);
    }
}

void CDiagramWidget::setConnected(bool connected)
{
    // Live reading and its recording end with the connection (the file is closed); a chart
    // that kept playing would show old values as if they were current. A dropped link being
    // restored is no end: reading and recording go on once the device has been identified
    // there again, the outage a gap in the rows.
    if (!connected && !CDataBackend::instance()->isLinkLost()) {
        // Recording is released first, so the file is closed before the reading stops. setChecked
        // runs the toggled handlers at once, and these clear the flags.
        for (const CPushButton::ENUM_BUTTON_TYPE type : {CPushButton::BUTTON_RECORD, CPushButton::BUTTON_READ_CYCLIC}) {
            if (CPushButton *button = buttonBar->button(type))
                button->setChecked(false);
        }
    }
    // Silence counts only while the device can be reached, from the link's return on.
    if (!connected)
        liveWatch->hold();
    else
        liveWatch->resume();
    // Computed after the buttons above were released, since their handlers change both flags.
    // While a lost link is being restored the flags stay set, so load, save and the logger buttons
    // remain locked.
    const bool idle = !reading && !recording;
    for (CPushButton *button : buttonBar->buttons()) {
        switch (button->type()) {
        case CPushButton::BUTTON_AUTOSCALE:
        case CPushButton::BUTTON_REMOVE_MARKER:
            // These two depend on data and markers rather than on the connection; the calls after
            // the loop decide them.
            break;
        case CPushButton::BUTTON_LOAD_SETTINGS:
        case CPushButton::BUTTON_SAVE_SETTINGS:
            button->setEnabled(true);
            break;
        case CPushButton::BUTTON_READ_RECORD:
        case CPushButton::BUTTON_ERASE_RECORD:
            button->setEnabled(hasLogger() && idle && connected);
            break;
        case CPushButton::BUTTON_LOAD:
            // Loading a file asks for an active device instead of the connection, unlike saving,
            // which needs both connection and idleness.
            button->setEnabled(CDataBackend::instance()->isDeviceActive() && idle);
            break;
        case CPushButton::BUTTON_SAVE:
            button->setEnabled(idle && connected);
            break;
        // Play and record end up here: without a connection they are disabled, but one that is
        // down stays down when only the link is lost.
        default:
            button->setEnabled(connected);
            break;
        }
    }
    enableAutoScale();
    enableRemoveMarker();
}

void CDiagramWidget::enableRecordButtons(bool state)
{
    // A true state is not enough, as the page must be idle too. If reading stops while recording
    // goes on, startRead passes true, idle is false because of recording, and the buttons stay
    // locked.
    const bool idle = !reading && !recording;
    for (CPushButton *button : buttonBar->buttons()) {
        switch (button->type()) {
        case CPushButton::BUTTON_LOAD:
            button->setEnabled(CDataBackend::instance()->isDeviceActive() && idle);
            break;
        case CPushButton::BUTTON_READ_RECORD:
        case CPushButton::BUTTON_ERASE_RECORD:
            button->setEnabled(hasLogger() && idle && state);
            break;
        case CPushButton::BUTTON_SAVE:
            button->setEnabled(idle && state);
            break;
        default:
            break;
        }
    }
}

void CDiagramWidget::enableAutoScale()
{
    const bool valid = chartModel && chartModel->isValid();
    for (CPushButton *button : buttonBar->buttons()) {
        if (button->type() == CPushButton::BUTTON_AUTOSCALE)
            button->setEnabled(valid);
    }
}

void CDiagramWidget::enableRemoveMarker()
{
    // The charts pass stored and removed markers on to each other, so asking one of them is
    // enough.
    const bool markers = analogChart->hasStoredMarkers();
    for (CPushButton *button : buttonBar->buttons()) {
        if (button->type() == CPushButton::BUTTON_REMOVE_MARKER)
            button->setEnabled(markers);
    }
}

void CDiagramWidget::updateTranslation()
{
    if (CTreeModel *tree = liveTree->treeModel())
        tree->updateRootTranslation(PageSettings::language());
}

void CDiagramWidget::applyModelTranslation()
{
    if (CTreeModel *tree = liveTree->treeModel())
        tree->updateModelTranslation(PageSettings::language());
}

QString CDiagramWidget::caption() const
{
    CTreeModel *tree = liveTree->treeModel();
    return tree ? tree->caption() : objectName();
}

void CDiagramWidget::tabChanged(int index)
{
    // Kept for the callers that refresh the buttons without a tab change: setFeature, addButtons
    // and showEvent.
    currentTab = index;
    QHBoxLayout *target = index == TabSelection ? ui->horizontalLayout_buttonbar_2
                          : index == TabDiagram ? ui->horizontalLayout_buttonbar
                                                : ui->horizontalLayout_buttonbar_3;
    // The bar is taken out of the other layouts first, since a widget must not be managed by two
    // layouts. Removing it where it is not does no harm.
    for (QHBoxLayout *layout : {ui->horizontalLayout_buttonbar_2, ui->horizontalLayout_buttonbar,
                                ui->horizontalLayout_buttonbar_3}) {
        if (layout != target)
            layout->removeWidget(buttonBar);
    }
    // Makes a repeated call for the same tab harmless. On a move, the new parent hides the bar,
    // hence the explicit show.
    if (target->indexOf(buttonBar) < 0) {
        target->addWidget(buttonBar);
        buttonBar->show();
    }
    updateButtonVisibility(index);
}

void CDiagramWidget::showEvent(QShowEvent *event)
{
    CBaseWidget::showEvent(event);
    // currentChanged is not emitted while the tab stays the same, so the bar is placed here when
    // the page appears.
    tabChanged(currentTab);
}

void CDiagramWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Has to come first: it puts the form's own texts back, and the steps after it restore
        // what the page had written over them.
        ui->retranslateUi(this);
        applyModelTranslation();
        // Translated headers can be longer or shorter, and the column widths depend on them.
        fitMarkerTable();
        // The chart model holds the group items of the caption frames; the charts follow it.
        analogChart->updateModelTranslation();
        // The form empties the two labels; the captions followed the language above.
        for (auto it = frameModels.constBegin(); it != frameModels.constEnd(); ++it) {
            if (CItem *group = modelGroups.value(it.value()))
                it.key()->setText(group->caption());
        }
        // Takes the title from the open group's frame, which received its new caption in the loop
        // above.
        for (CListFrame *frame : captionFrames()) {
            if (frame->isChecked())
                ui->l_caption_name->setText(frame->text());
        }
        // Called for its text only; the tables are counted anew whatever the argument.
        itemSelectionCountChanged(0);
        retranslate();
    }
    CBaseWidget::changeEvent(event);
}

QList<CListFrame *> CDiagramWidget::captionFrames() const
{
    QList<CListFrame *> frames;
    for (int i = 0; i < ui->layout_captions->count(); ++i) {
        // A spacer in the layout has no widget and drops out through the cast. The result has the
        // order on screen.
        if (auto *frame = qobject_cast<CListFrame *>(ui->layout_captions->itemAt(i)->widget()))
            frames.append(frame);
    }
    return frames;
}

void CDiagramWidget::setupSelectionTables(const QList<CItem *> &groups)
{
    for (CItem *group : groups) {
        auto *model = new CSelectTableModel(this);
        model->setObjectName(QStringLiteral("Sel_") + group->objectName());
        if (chartModel) {
            for (CItem *item : selectionGroupItems(*chartModel, *group))
                model->appendItem(item);
        }
        for (CChartWidget *chart : {analogChart, static_cast<CChartWidget *>(digitalChart)}) {
            // Both charts report to each group's table, whichever of them draws the item. These
            // signals bring the table in line with the series, just as the table's own signals
            // fill the marker table below.
            connect(chart, &CChartWidget::seriesAdded, model, &CSelectTableModel::showItem);
            connect(chart, &CChartWidget::seriesRemoved, model, &CSelectTableModel::hideItem);
        }
        connect(model, &CSelectTableModel::itemSelectionCountChanged, this, &CDiagramWidget::itemSelectionCountChanged);
        connect(model, &CSelectTableModel::itemSelected, markerModel, &CMarkerTableModel::appendItem);
        connect(model, &CSelectTableModel::itemDeselected, markerModel, &CMarkerTableModel::removeItem);
        selectionModels.append(model);

        auto *frame = new CListFrame;
        frame->setText(group->caption());
        frame->setCount(0);
        connect(frame, &CListFrame::clicked, this, &CDiagramWidget::captionItemClicked);
        connect(model, &CSelectTableModel::itemSelectionCountChanged, frame, &CListFrame::setCount);
        // Inserts before the layout's last entry, which stays at the end. With one entry the first
        // frame goes to index 0, and with two the next goes to index 1, so the groups keep their
        // order.
        const int count = ui->layout_captions->count();
        ui->layout_captions->insertWidget(count > 0 ? count - 1 : 0, frame);
        // The two maps chain frame to table to group, the way changeEvent finds the caption for
        // each frame.
        frameModels.insert(frame, model);
        modelGroups.insert(model, group);
    }
}

void CDiagramWidget::captionItemClicked(bool state)
{
    // A click on the open group closes it, so it is possible that no group is open.
    if (!state) {
        clearSelectionTable();
        return;
    }
    // The sender is known only while a signal is being handled; a direct call of this slot would
    // stop here.
    auto *clicked = qobject_cast<CListFrame *>(sender());
    if (!clicked)
        return;
    for (CListFrame *frame : captionFrames()) {
        if (frame != clicked && frame->isChecked())
            frame->setChecked(false);
    }
    if (!chartModel)
        return;
    if (CSelectTableModel *model = frameModels.value(clicked))
        showSelectionTable(model);
}

void CDiagramWidget::showSelectionTable(CSelectTableModel *model)
{
    if (!model) {
        clearSelectionTable();
        return;
    }
    for (CListFrame *frame : captionFrames()) {
        // The title comes from the checked frame, so the frame has to be checked before this is
        // called.
        if (frame->isChecked())
            ui->l_caption_name->setText(frame->text());
    }
    QTableView *view = ui->tableView_selection;
    // Setting the model drops the widgets that sat on the former cells, so swatches and eyes are
    // built afresh each time, and only after this line.
    view->setModel(model);
    // The caption takes the room the other columns leave, up to its full width, so that the
    // unit, colour and eye stay in view in a small window.
    view->horizontalHeader()->setSectionResizeMode(ColumnCaption, QHeaderView::Stretch);
    int others = 0;
    for (int column = ColumnCaption + 1; column <= ColumnVisible; ++column) {
        // A column is at least 75 wide and grows to its header: a hint of 60 gives 75, one of 90
        // gives 90. The sum goes into the maximum width below.
        const int width = qMax(SelectionColumnWidth, view->horizontalHeader()->sectionSizeHint(column));
        view->setColumnWidth(column, width);
        others += width;
    }
    for (int row = 0; row < model->rowCount(); ++row) {
        CItem *item = model->itemAt(row);
        if (!item)
            continue;
        // The view owns the cell widgets, and the connection to the item ends when the swatch is
        // deleted.
        auto *swatch = new CBubbleWidget;
        swatch->setColor(item->color());
        connect(item, &CItem::colorChanged, swatch, &CBubbleWidget::setColor);
        view->setIndexWidget(model->index(row, ColumnColor), swatch);
        auto *eye = new CPixmapWidget(QPixmap(IconVisible), QPixmap(IconInvisible));
        eye->setActive(item->isChartVisible());
        connect(item, &CItem::chartVisibleChanged, eye, &CPixmapWidget::setActive);
        view->setIndexWidget(model->index(row, ColumnVisible), eye);
    }
    // With all five other columns at 75 the limit is 400 + 375 plus the frame. The scroll bar is
    // allowed for even when it is not shown, so its appearance does not narrow the caption.
    view->setMaximumWidth(CaptionColumnWidth + others + 2 * view->frameWidth()
                          + view->verticalScrollBar()->sizeHint().width());
}

void CDiagramWidget::clearSelectionTable()
{
    ui->l_caption_name->clear();
    // Without a model the cast in selectAll and clearAll gives null, and both buttons do nothing.
    ui->tableView_selection->setModel(nullptr);
}

void CDiagramWidget::selectionTableClicked(QModelIndex index)
{
    if (index.row() < 0 || index.column() < 0)
        return;
    // An index hands out its model as const, but the changes below need it writable. A foreign
    // model gives null and ends the slot through the item test.
    auto *model = qobject_cast<CSelectTableModel *>(const_cast<QAbstractItemModel *>(index.model()));
    CItem *item = model ? model->itemAt(index.row()) : nullptr;
    if (!item)
        return;
    if (index.column() == ColumnColor) {
        // The colour can be changed only for an item that is shown in a chart and not read-only.
        if (item->isReadOnly() || !item->isChartVisible())
            return;
        // Without a parent the dialog takes no style sheet from the page; ColorDialogStyle gives
        // it its look.
        QColorDialog dialog(item->color());
        dialog.setOption(QColorDialog::ShowAlphaChannel, false);
        dialog.setWindowTitle(tr("Set Color of %1").arg(item->caption()));
        dialog.setStyleSheet(ColorDialogStyle);
        if (dialog.exec() != QDialog::Accepted)
            return;
        const QColor chosen = dialog.currentColor();
        if (chosen != item->color())
            model->setData(index, chosen.name(), Qt::EditRole);
    } else if (index.column() == ColumnVisible) {
        // The eye is not touched here: it follows the item's chartVisibleChanged.
        model->setItemVisible(item->objectName(), !item->isChartVisible());
    }
}

void CDiagramWidget::selectAll()
{
    // Works on the table in view, so the items of the other groups keep their state.
    setAllItemsVisible(qobject_cast<CSelectTableModel *>(ui->tableView_selection->model()), true);
}

void CDiagramWidget::clearAll()
{
    setAllItemsVisible(qobject_cast<CSelectTableModel *>(ui->tableView_selection->model()), false);
}

void CDiagramWidget::setAllItemsVisible(CSelectTableModel *model, bool visible)
{
    if (!model)
        return;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (CItem *item = model->itemAt(row))
            model->setItemVisible(item->objectName(), visible);
    }
}

void CDiagramWidget::fitMarkerTable()
{
    QTableView *view = ui->tableView_marker;
    QHeaderView *rows = view->verticalHeader();
    // The time row, the only one whose texts take two lines.
    const int last = markerModel->rowCount() - 1;
    for (int row = 0; row < last; ++row)
        rows->resizeSection(row, rows->defaultSectionSize());
    // Fitting to the contents may also shrink the row, so the default height is put back as a
    // lower limit. The rows above have just been set to that height.
    view->resizeRowToContents(last);
    if (rows->sectionSize(last) < rows->defaultSectionSize())
        rows->resizeSection(last, rows->defaultSectionSize());
    // Starts with the frame on both sides and the scroll bar, counted even when hidden, so that
    // its appearance does not cover a column.
    int needed = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
    // sizeHintForColumn is public in QAbstractItemView but protected in QTableView, hence the call
    // through the base class.
    const QAbstractItemView *cells = view;
    // Each column takes the widest of its starting width, its cells and its header: with 75, 130
    // and 60 it becomes 130 and adds 130 to the room needed.
    for (int column = 0; column < markerModel->columnCount(); ++column) {
        // The last column stretches: its own width says nothing about its texts.
        const int width = qMax(qMax(MarkerColumnWidths[column], cells->sizeHintForColumn(column)),
                               view->horizontalHeader()->sectionSizeHint(column));
        view->setColumnWidth(column, width);
        needed += width;
    }
    const QMargins margins = ui->gridLayout_5->contentsMargins();
    // A minimum on the frame, so that the splitter cannot squeeze the table below the width just
    // worked out.
    ui->frame_marker->setMinimumWidth(needed + margins.left() + margins.right());
    // The maximum is raised when the minimum has passed it and is never lowered here, so the two
    // limits cannot contradict each other.
    ui->frame_marker->setMaximumWidth(qMax(ui->frame_marker->maximumWidth(), ui->frame_marker->minimumWidth()));
}

void CDiagramWidget::itemSelectionCountChanged(int)
{
    // The signal tells the count of one table, but the text covers all of them: with 2 items in
    // one group and 3 in another it says 5.
    int total = 0;
    for (const CSelectTableModel *model : qAsConst(selectionModels))
        total += model->selectionCount();
    ui->l_data_count->setText(total == 1 ? tr("%1 data point set").arg(total) : tr("%1 data points set").arg(total));
    // The sizes are proportions: 1 and 0 fold the marker table away, 1 and 1 share the width. They
    // are set at each change of the selection and replace a division the user had dragged.
    ui->splitter_marker->setSizes({1, total > 0 ? 1 : 0});
}

void CDiagramWidget::markerItemAppended(int index, CItem *item)
{
    if (!item)
        return;
    auto *swatch = new CBubbleWidget;
    swatch->setColor(item->color());
    connect(item, &CItem::colorChanged, swatch, &CBubbleWidget::setColor);
    // Needs the row to exist already, as the swatch is attached through its index.
    ui->tableView_marker->setIndexWidget(markerModel->index(index, 0), swatch);
}

void CDiagramWidget::markerItemRemoved(int, CItem *)
{
    // The swatch goes with its row.
}

void CDiagramWidget::startRead(bool state)
{
    // A repeated call with the same state changes nothing, so loadRecord can call this directly as
    // well as the button.
    if (reading != state) {
        reading = state;
        // The watch runs before readToggled goes out, so the very first cycle is already timed.
        if (state)
            liveWatch->start();
        else
            liveWatch->stop();
        emit readToggled(state);
    }
    // Outside the test above: the buttons are refreshed even when the state was the same.
    enableRecordButtons(!state);
}

void CDiagramWidget::liveReadFailed(const CRequest &request, const QString &text)
{
    // A lost or garbled answer costs its sample only (a noisy line has them); the reason is
    // kept for the notice should the device stay silent.
    if (request.type == REQUEST_READ_PAB && reading)
        liveWatch->cycleFailed(liveFailureReason(request, text));
}

void CDiagramWidget::liveReadRefused(const CRequest &request, const QString &text)
{
    // A refusal is an answer from the device and ends the reading right away, unlike
    // liveReadFailed, which leaves the decision to the watch.
    if (request.type != REQUEST_READ_PAB || !reading)
        return;
    // The queued call keeps this copy; request and text are references that need not outlive the
    // signal.
    const QString reason = liveFailureReason(request, text);
    // The refusal arrives inside the master's answer handling: the notice waits until it has
    // returned.
    QMetaObject::invokeMethod(this, [this, reason] { stopLiveReading(reason); }, Qt::QueuedConnection);
}

void CDiagramWidget::liveReadingSilent(const QString &failure)
{
    if (!reading)
        return;
    // The port closed for a moment (reset after a garbled answer) is no verdict on the device:
    // the reading is watched on, with the reason kept.
    if (!CDataBackend::instance()->isConnected()) {
        // Restarted first and given the reason afterwards, so that a later notice can still name
        // it.
        liveWatch->start();
        liveWatch->cycleFailed(failure);
        return;
    }
    // An empty failure means that no request was reported as failed, so the notice names the
    // silence itself, in whole seconds.
    stopLiveReading(failure.isEmpty() ? tr("No process data for %1 s.").arg(CCycleWatch::SilenceMs / 1000) : failure);
}

void CDiagramWidget::stopLiveReading(const QString &reason)
{
    // The further requests of the same reading fail as well; one notice tells of them all.
    if (!reading)
        return;
    // Runs startRead(false), which clears reading before the message opens its event loop. Further
    // queued refusals then return at the test above, and one notice appears.
    if (CPushButton *play = buttonBar->button(CPushButton::BUTTON_READ_CYCLIC))
        play->setChecked(false);
    CMessageBox::warning(this, tr("Live reading"),
                         tr("Live reading stopped: the device did not deliver the process data.\n%1").arg(reason),
                         QDialogButtonBox::Ok);
}

void CDiagramWidget::startRecord(bool state)
{
    if (chartModel) {
        if (!state) {
            // The recorder is kept only as a child of the page and is looked up here. Deleting it
            // ends its connections, and if there is none the delete does nothing.
            delete findChild<CRecordFile *>();
            recording = false;
        } else if (!recording) {
            const QString folder = PageSettings::savePath();
            const QString language = PageSettings::language();
            const int interval = SettingsValues::read(SettingsTool, RecordingInterval).toInt();

            // The page must be the parent, because stopping and failedRecordStart find the
            // recorder through findChild. Column names, device, interval, folder and language are
            // all set before start.
            auto *recorder = new CRecordFile(this);
            recorder->setHeaderNames(chartModel->dataNames());
            const CDeviceDescription description = CDataBackend::instance()->currentDescription();
            recorder->setDevice(description.name, description.pabVersion);
            recorder->setFileInterval(interval);
            recorder->setFilePath(folder);
            recorder->setLanguage(language);
            CDataBackend *backend = CDataBackend::instance();
            // The recorder's messages go out as the backend's own, so they arrive wherever the
            // backend's are shown. Connected before start, whose failure they may have to explain.
            connect(recorder, &CMessageSender::errorMessage, backend, &CMessageSender::errorMessage);
            connect(recorder, &CMessageSender::logMessage, backend, &CMessageSender::logMessage);
            recording = recorder->start(QString());
            if (!recording) {
                // Removes the recorder and refreshes the buttons itself, so the call at the end of
                // this method is skipped.
                failedRecordStart();
                return;
            }
            // Connected only once start has succeeded, so no row reaches a recorder without a
            // file.
            connect(chartModel, qOverload<QHash<QString, QString>>(&CChartModel::newDataAdded), recorder,
                    &CRecordFile::appendData);
            // A write that failed has ended the recording (its message is out): the button
            // must not go on showing one. Queued: the recorder goes with it.
            connect(recorder, &CRecordFile::writeFailed, this, &CDiagramWidget::failedRecordStart,
                    Qt::QueuedConnection);
        }
    }
    enableRecordButtons(!state);
}

// Nothing is recorded (the file did not start, or stopped taking rows), so the button must not
// offer to stop a recording: it goes back without running startRecord again, and the recorder goes.
void CDiagramWidget::failedRecordStart()
{
    recording = false;
    if (CPushButton *button = buttonBar->button(CPushButton::BUTTON_RECORD)) {
        // With signals blocked, startRecord does not run, but neither does the tooltip update tied
        // to toggled, so the tooltip is set by hand below.
        const QSignalBlocker blocker(button);
        button->setChecked(false);
        setButtonTooltip(button);
    }
    delete findChild<CRecordFile *>();
    // Passes true because recording has ended, but while reading goes on the buttons stay locked
    // through the idle test.
    enableRecordButtons(true);
}

void CDiagramWidget::recordChanged(bool state)
{
    for (CPushButton *button : buttonBar->buttons()) {
        if (button->type() == RecordChangedButtonType && button->isCheckable()) {
            button->setChecked(state);
            return;
        }
    }
}

void CDiagramWidget::connectRecordReader()
{
    recordReader->setBackend(CDataBackend::instance());
    connect(recordReader, &CDeviceRecordReader::buildRequest, this, &CDiagramWidget::buildRequest);
    connect(recordReader, &CDeviceRecordReader::countRead, this, &CDiagramWidget::recordCountRead);
    // Each step goes to the window only while there is one: recordCountRead creates it after the
    // count word has been read.
    connect(recordReader, &CDeviceRecordReader::progress, this, [this](int n) {
        if (recordProgress)
            recordProgress->setProgress(n);
    });
    // The end may come inside the handling of an answer or of the lost connection: its message
    // waits until that has returned.
    connect(recordReader, &CDeviceRecordReader::finished, this, &CDiagramWidget::recordReadFinished,
            Qt::QueuedConnection);
    connect(recordReader, &CDeviceRecordReader::eraseFinished, this, [this](bool acknowledged) {
        if (acknowledged)
            CMessageBox::information(this, tr("Erase device record"), tr("Device record erased!"), QDialogButtonBox::Ok);
        else
            CMessageBox::critical(this, tr("Erase device record"), tr("Could not erase device record!"),
                                  QDialogButtonBox::Ok);
    });
}

void CDiagramWidget::recordCountRead(int count)
{
    // The message belongs here because recordReadFinished says nothing for an empty table.
    if (count < 1) {
        CMessageBox::information(this, tr("Read data records"), tr("No data record to read!"), QDialogButtonBox::Ok);
        return;
    }
    // Removes a window left from an earlier read before its pointer is overwritten.
    delete recordProgress;
    recordProgress = new CProgressDialog(this);
    recordProgress->setWindowTitle(tr("Read Device Record Data"));
    recordProgress->setRange(0, count);
    recordProgress->setRangeVisible(true);
    // Closing the window asks for no further record; the outstanding one still counts.
    connect(recordProgress, &QDialog::finished, recordReader, &CDeviceRecordReader::cancel);
    recordProgress->show();
}

void CDiagramWidget::recordReadFinished()
{
    delete recordProgress;
    const RecordTable &record = recordReader->record();
    // Empty means a table without columns, not one without samples: columns that hold no valid
    // sample go on to a message below.
    if (record.isEmpty() || !chartModel)
        return;
    const QString language = PageSettings::language();
    const int samples = recordReader->validRecords();
    if (samples > 0)
        chartModel->insertRecord(record, language);
    // The records read are shown either way; only a read of every record is a success.
    if (!recordReader->isComplete()) {
        // Counts only records with a valid time stamp. Of 10 records with 2 refused and 1 with an
        // invalid time, it says 7 of 10, and the next line adds the 2 refusals.
        QStringList text{tr("Only %1 of %2 data records read!").arg(samples).arg(recordReader->recordCount())};
        if (recordReader->refusedRecords() > 0)
            text << tr("The device refused %n data record(s).", nullptr, recordReader->refusedRecords());
        switch (recordReader->endReason()) {
        case CDeviceRecordReader::EndedUnanswered:
            text << tr("The device did not answer.");
            break;
        case CDeviceRecordReader::EndedLinkLost:
            text << tr("The connection to the device was lost.");
            break;
        case CDeviceRecordReader::EndedCancelled:
            text << tr("The read was stopped when the progress window was closed.");
            break;
        // The read reached the last record, so only refusals made it incomplete, and the line
        // above has told of them.
        case CDeviceRecordReader::EndedAfterLast:
            break;
        }
        CMessageBox::warning(this, tr("Read data records"), text.join(QLatin1Char('\n')), QDialogButtonBox::Ok);
    } else if (samples > 0) {
        // The number can be below the device's count: a record with an invalid time stamp counts
        // as answered but adds no sample, so 10 records with one of those are a success with 9.
        CMessageBox::information(this, tr("Read data records"), tr("%n data record(s) successfully read!", nullptr, samples),
                                 QDialogButtonBox::Ok);
    } else {
        CMessageBox::information(this, tr("Read data records"), tr("No valid data read!"), QDialogButtonBox::Ok);
    }
}

void CDiagramWidget::readDeviceRecord()
{
    // A window from an earlier read goes first; recordCountRead opens a new one once the count is
    // known.
    delete recordProgress;
    recordReader->start();
}

void CDiagramWidget::clearDeviceRecord()
{
    recordReader->erase();
}

void CDiagramWidget::saveDeviceRecord()
{
    const QString title = tr("Save data record");
    // Checked here as well as through the button's state, so the rule holds however the slot is
    // reached.
    if (recording) {
        CMessageBox::critical(this, title, tr("Could not save data record! Live recording is still running!"),
                              QDialogButtonBox::Ok);
        return;
    }
    const QString folder = PageSettings::savePath();
    const QString language = PageSettings::language();
    // The file dialog runs its own event loop, in which the page can be deleted. The pointer is
    // tested before members such as chartModel are touched again.
    const QPointer<CDiagramWidget> self(this);
    const QString fileName = QFileDialog::getSaveFileName(this, title, folder, QStringLiteral("CSV (*.csv)"));
    if (!self || fileName.isEmpty() || !chartModel)
        return;

    // Without a parent, because it lives on the stack: as a child of the page it would be deleted
    // a second time if the page went during the save.
    CProgressDialog progress;
    progress.setWindowTitle(title);
    progress.show();
    const CDeviceDescription description = CDataBackend::instance()->currentDescription();
    // A false result brings no message from the page itself, as the recorder's errors go out
    // through the backend passed here.
    const bool saved = DeviceRecord::saveChartData(chartModel, fileName, description.name, description.pabVersion,
                                                   language, CDataBackend::instance(), &progress);
    // The event loop ran for the progress window: the page may have gone meanwhile.
    if (!self || !saved)
        return;
    progress.close();
    CMessageBox::information(this, title, tr("Successfully saved recorded data in file '%1'!").arg(fileName),
                             QDialogButtonBox::Ok);
}

void CDiagramWidget::loadRecord()
{
    // Sends continuousProgress(false) to both charts before the loaded rows come in. It happens
    // before the dialog, so it stands even if the user cancels.
    if (CPushButton *continuous = buttonBar->button(CPushButton::BUTTON_CONTINUOUS))
        continuous->setChecked(false);
    // When nothing is being read this only refreshes the buttons.
    startRead(false);
    recordChanged(false);

    QSettings settings;
    // The group stays open for the whole method, so the path is written back under the same key it
    // is read from.
    settings.beginGroup(SettingsTool);
    const QString loadPath = settings.value(LoadPath, QDir::homePath()).toString();
    const QPointer<CDiagramWidget> self(this);
    const QString fileName =
        QFileDialog::getOpenFileName(this, tr("Load Data file"), loadPath, QStringLiteral("CSV (*.csv)"));
    if (!self || fileName.isEmpty() || !chartModel)
        return;

    RecordFileResult result;
    {
        // The block ends the window's life before a result is shown, and the connection to it ends
        // as well.
        CProgressDialog progress;
        progress.setWindowTitle(tr("Load Recorded Data"));
        // Modal, since the callback processes events and the user could otherwise work on the page
        // in the middle of the load.
        progress.setModal(true);
        connect(this, &CDiagramWidget::setProgress, &progress, &CProgressDialog::setProgress, Qt::DirectConnection);
        progress.show();
        const CDeviceDescription description = CDataBackend::instance()->currentDescription();
        result = RecordFileReader::readRecordFile(fileName, {description.name, description.pabVersion, languageFiles},
                                                  [self](int step) {
                                                      // processEvents can delete the page between two
                                                      // steps; the later steps then do nothing, and the
                                                      // test after the block ends the method.
                                                      if (!self)
                                                          return;
                                                      emit self->setProgress(step);
                                                      QCoreApplication::processEvents();
                                                  });
    }
    if (!self || !chartModel)
        return;
    if (!result.isValid()) {
        CMessageBox::critical(this, RecordFileReader::title(), result.message, QDialogButtonBox::Ok);
        return;
    }
    // Uses the language the reader reports for the file, whereas recordReadFinished passes the
    // user's.
    chartModel->insertRecord(result.record, result.language);
    // Points are the samples of the time column, while the table's size counts its columns, time
    // included: time and 4 items with 100 samples each are reported as 5 and 100.
    const int points = result.record.value(QLatin1String(CItemTexts::AxisXDataName)).size();
    CMessageBox::information(this, RecordFileReader::title(),
                             tr("%1 data records with \n%2 data points successfully loaded!")
                                 .arg(result.record.size())
                                 .arg(points),
                             QDialogButtonBox::Ok);
    if (!self)
        return;
    // Stores the whole path, so the next dialog opens in the same folder with the file proposed.
    settings.setValue(LoadPath, fileName);
    // Cuts after the last slash, "C:/data/a.csv" to "a.csv". Without a slash the index is -1, so
    // the text is taken from 0, whole. Qt's dialogs return forward slashes on all platforms.
    emit fileLoaded(fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1));
}

void CDiagramWidget::saveSettings()
{
    const QString title = CDiagramProfile::saveTitle();
    // A list of CSelectTableModel pointers does not convert to a list of base class pointers, so
    // it is copied element by element.
    QList<CTableModel *> models;
    for (CSelectTableModel *model : qAsConst(selectionModels))
        models.append(model);
    const SelectedItemsMap items = selectedItemsMap(models);
    // Hidden items are part of the map too, so this is true only when the tables hold no items; a
    // selection with everything hidden is saved.
    if (items.isEmpty()) {
        CMessageBox::information(this, title, tr("No selection made, settings will not be saved!"),
                                 QDialogButtonBox::Ok);
        return;
    }
    const QString folder = PageSettings::savePath();
    const CDeviceDescription description = CDataBackend::instance()->currentDescription();
    const QPointer<CDiagramWidget> self(this);
    const QString fileName = QFileDialog::getSaveFileName(
        this, title, CDiagramProfile::proposedFileName(folder, description.name),
        tr("Kelvara Zudozevi Diagram Settings (*.dgx);; Alle Dateien (*.*)"));
    if (!self || fileName.isEmpty())
        return;
    // Items and device were taken before the dialog opened, the axis ranges are those of this
    // moment.
    if (!CDiagramProfile::write(fileName, description.name, description.pabVersion, analogChart->axisY1Range(),
                                analogChart->axisY2Range(), items)) {
        CMessageBox::critical(this, title,
                              tr("Could not save diagram settings file '%1'!").arg(QDir::toNativeSeparators(fileName)),
                              QDialogButtonBox::Ok);
    }
}

void CDiagramWidget::loadSettings()
{
    const QString title = CDiagramProfile::loadTitle();
    const QString folder = PageSettings::savePath();
    const QPointer<CDiagramWidget> self(this);
    const QString fileName =
        QFileDialog::getOpenFileName(this, title, folder, tr("Kelvara Zudozevi Diagram Settings (*.dgx)"));
    if (!self || fileName.isEmpty())
        return;
    // Asked after the dialog, so the file is compared with the device that is current now.
    const CDeviceDescription description = CDataBackend::instance()->currentDescription();
    QString message;
    const CDiagramProfile profile = CDiagramProfile::read(fileName, description.name, description.pabVersion, &message);
    // Nothing on the page has been changed up to here, so a refused file leaves selection and axes
    // as they were.
    if (!profile.isValid()) {
        CMessageBox::critical(this, title, message, QDialogButtonBox::Ok);
        return;
    }
    // Without the group in the file the selection stays as it is. With it, each table is cleared
    // through the lambda before its items are set.
    if (profile.hasSelectedItems())
        applySelectedItems(selectionModels, profile.selectedItems(),
                           [this](CSelectTableModel *model) { setAllItemsVisible(model, false); });
    // The ranges come after the items, so that an axis change caused by showing a series does not
    // override them. A range that is not valid leaves its axis alone.
    if (profile.axisY1().valid)
        analogChart->setAxisY1Range(profile.axisY1().minimum, profile.axisY1().maximum);
    if (profile.axisY2().valid)
        analogChart->setAxisY2Range(profile.axisY2().minimum, profile.axisY2().maximum);
}
