#pragma once

#include "ctablemodel.h"
#include "kelvara_global.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <deque>
#include <functional>

class QTimer;

// True when the numeric value of a is less than that of b (a value that is no number counts 0).
KELVARA_EXPORT bool valueLessThen(const QVariant &a, const QVariant &b);

// The process values of a device as time series: column 0 is the sample time ("Time of day"),
// every other column one chartable item, one row per read cycle of the device whose answers
// brought every value. Live rows older than a day are dropped; recorded series can be loaded
// instead.
class KELVARA_EXPORT CChartModel : public CTableModel
{
    Q_OBJECT

public:
    CChartModel(const QString &name, QObject *parent);
    ~CChartModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    bool setupModel(const QList<CElementClass> &classes) override;
    void appendItem(CItem *item) override;
    // The answers of one read cycle come block after block; the answer of the last block ends
    // the cycle's row, however long the device took. A row is made only from a reply that has
    // been handed out completely.
    void newMultipleData(QByteArray data) override;

    int indexOf(const QString &name) const;
    QStringList objectNames() const;
    bool isValid() const;
    QVariant valueAtIndex(const QString &name, int index) const;
    QDateTime axisXMin() const;
    QDateTime axisXMax() const;
    double axisYMin(const QString &name) const;
    double axisYMax(const QString &name) const;
    int axisY(const QString &name) const;
    int indexOfValue(const QString &name, const QVariant &value) const;
    QVariant nextTo(const QString &name, const QVariant &value) const;
    QList<QPair<QString, QString>> dataNames() const;
    QHash<QString, QString> dataEntry(int row) const;
    void insertRecord(const QHash<QString, QVector<QVariant>> &record, const QString &language);

    // Where the time of new rows, and so of the trimming to one day, comes from.
    void setClock(std::function<QDateTime()> source);

signals:
    void newDataAdded(QHash<QString, QString>);
    void newDataAdded(QVariantHash);
    void dataReseted();
    void offlineAxisXRangeChanged(QDateTime, QDateTime);
    void newMarkerData(int, QVariantHash);

public slots:
    void setOnline(bool state);
    void resetData(int vectorSize = 86400);
    void setMarkerData(QPointF point, int number, bool removed = false);

private slots:
    void appendData();
    void insertNewValue(QVariant value);

private:
    // Rows are appended at the back and dropped at the front, both in constant time.
    typedef std::deque<QVariant> Samples;
    typedef QPair<QString, Samples> Series;

    void appendColumn(const QString &name);
    void appendWhenComplete();
    void endCycle();
    // Position of the answered block among the model's read blocks; -1 for another address.
    int answeredBlock(const QList<CItem *> &blocks, quint32 address) const;
    const Samples *series(const QString &name) const;
    int matchingColumn(const QString &key, const QString &language) const;

    QTimer *appendTimer = nullptr;
    QHash<QString, QVariant> pendingValues;
    QList<Series> seriesData;
    bool online = true;
    std::function<QDateTime()> clock;
    bool distributing = false;
    bool valuesInReply = false;
    // The block whose answer came last in the running read cycle; -1 between cycles.
    int cycleBlock = -1;
};
