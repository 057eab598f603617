#pragma once

#include <QAbstractTableModel>
#include <QMap>
#include <QStringList>

// One I/O unit's mapping: per function (row) four condition cells for each input and two
// for the constant, turned into the device's 4-byte entries and back.
class CIOTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit CIOTableModel(QObject *parent = nullptr);

    void setTableIndex(int number);
    void setInputCount(int count);
    void setRowNames(const QStringList &names);
    int tableIndex() const { return tableNumber; }
    int inputCount() const { return inputs; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void clear();
    // Sets the four cells of one entry: unit, row (1-based), condition bits, input (0: constant).
    void decodeEntry(const QByteArray &entry);
    // One entry per (row, input) with a ticked cell, in row and column order.
    QByteArray encodeEntries() const;

private:
    qint32 tableNumber = 0;
    qint32 inputs = 0;
    QStringList rowNames;
    QMap<QModelIndex, QVariant> cells;
};
