#pragma once

#include "cbasewidget.h"
#include "cfunctionalfeature.h"
#include "crequest.h"

#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QString>

class CButtonBar;
class CChartModel;
class CChartWidget;
class CCycleWatch;
class CDeviceRecordReader;
class CDigitalChartWidget;
class CItem;
class CListFrame;
class CMarkerTableModel;
class CProgressDialog;
class CPushButton;
class CSelectTableModel;
class CTreeModel;
class CTreeWidget;
class QEvent;
class QShowEvent;
class QTimer;

namespace Ui {
class CDiagramWidget;
}

// The process-data page: which values go into the charts ("Selection"), an analog and a
// digital chart beside the marker values ("Diagram") and the live tree ("Live"). One button
// bar moves into the visible tab and shows the buttons that apply there.
class CDiagramWidget : public CBaseWidget
{
    Q_OBJECT

public:
    CDiagramWidget(const QHash<QString, QString> &languageFiles, QWidget *parent);
    ~CDiagramWidget() override;

    void setModel(QAbstractItemModel *model) override;
    void updateTranslation() override;
    void setConnected(bool connected) override;
    void retranslate() override;
    QString caption() const override;

    void setFeature(const CFunctionalFeature &feature);
    void applyModelTranslation();
    void updateButtonVisibility(int tab);
    void enableRecordButtons(bool state);
    void setupSelectionTables(const QList<CItem *> &groups);
    void showSelectionTable(CSelectTableModel *model);
    void clearSelectionTable();
    void setAllItemsVisible(CSelectTableModel *model, bool visible);

signals:
    void readToggled(bool);
    void continuousProgress(bool);
    void autoScale();
    void removeMarker();
    void setProgress(int);
    void buildRequest(CRequest);
    void fileLoaded(QString);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void tabChanged(int index);
    void selectionTableClicked(QModelIndex index);
    void captionItemClicked(bool state);
    void markerItemAppended(int index, CItem *item);
    void markerItemRemoved(int index, CItem *item);
    void itemSelectionCountChanged(int count);
    void selectAll();
    void clearAll();
    void startRead(bool state);
    void startRecord(bool state);
    void recordChanged(bool state);
    void loadRecord();
    void enableAutoScale();
    void enableRemoveMarker();
    void readDeviceRecord();
    void clearDeviceRecord();
    void saveDeviceRecord();
    void saveSettings();
    void loadSettings();
    void liveReadFailed(const CRequest &request, const QString &text);
    void liveReadRefused(const CRequest &request, const QString &text);
    void liveReadingSilent(const QString &failure);

private:
    // Releases Play and tells why, once per failing live reading.
    void stopLiveReading(const QString &reason);
    void addButtons(CTreeModel *model);
    void connectCharts();
    void setButtonTooltip(CPushButton *button);
    void failedRecordStart();
    void connectRecordReader();
    void recordCountRead(int count);
    void recordReadFinished();
    bool hasLogger() const;
    // The group caption frames in their layout, in group order.
    QList<CListFrame *> captionFrames() const;
    // Columns and time row of the marker table as wide and high as their texts.
    void fitMarkerTable();

    Ui::CDiagramWidget *ui;
    CButtonBar *buttonBar;
    CTreeWidget *liveTree;
    CChartWidget *analogChart;
    CDigitalChartWidget *digitalChart;
    CChartModel *chartModel = nullptr;
    CMarkerTableModel *markerModel;
    QList<CSelectTableModel *> selectionModels;
    int currentTab = 0;
    QHash<QString, QString> languageFiles;
    bool reading = false;
    bool recording = false;
    // Ends live reading that completes no read cycle on a link that is up.
    CCycleWatch *liveWatch = nullptr;
    CFunctionalFeature feature;
    // Each caption frame shows its own group: captions need not be unique, and they change
    // with the language.
    QHash<CListFrame *, CSelectTableModel *> frameModels;
    QHash<CSelectTableModel *, CItem *> modelGroups;
    // Reads the device's data logger; the page shows its progress and outcome.
    CDeviceRecordReader *recordReader;
    QPointer<CProgressDialog> recordProgress;
};
