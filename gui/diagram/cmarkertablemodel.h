#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QVariantHash>

class CItem;

// The values of the charted items beside the charts: colour, unit, the live value, the values
// at the two chart markers and their difference, one row per item and a last row for the time.
class CMarkerTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit CMarkerTableModel(QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void itemAppended(int row, CItem *item);
    void itemRemoved(int row, CItem *item);

public slots:
    void appendItem(CItem *item);
    void removeItem(CItem *item);
    void resetData();
    void setLiveData(QVariantHash data);
    void setMarkerData(int number, QVariantHash data);

private slots:
    void itemValueChanged();

private:
    QVariant itemData(const CItem *item, int column) const;
    QVariant timeData(int column) const;
    void updateDifference();
    QString spanText(qint64 msecs) const;
    // Views repaint everything on a change announced with invalid indexes.
    void announceAll();
    void forgetItem(QObject *item);

    QList<CItem *> items;
    QVariantHash liveValues;
    QList<QVariantHash> markerValues;
    QVariantHash difference;
};
