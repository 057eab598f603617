#pragma once

#include <QAbstractTableModel>

class CHeaderCell;

// The cells of a two-level table header: sizes and spans as stored role values, texts and
// icons computed from the I/O unit and the input count.
class CTableHeaderModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum ENUM_HEADER_ROLE {
        ROLE_SPAN_COLUMNS = Qt::UserRole + 1,
        ROLE_SPAN_ROWS = Qt::UserRole + 2
    };

    CTableHeaderModel(int rows, int columns, QObject *parent = nullptr);
    ~CTableHeaderModel() override;

    void setUnitNumber(int number);
    void setInputCount(int count);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    CHeaderCell *root;
    qint32 rows;
    qint32 columns;
    qint32 unitNumber = 0;
    qint32 inputCount = 0;
};
