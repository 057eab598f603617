#pragma once

#include "cfunctionalfeature.h"
#include "crequest.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QMap>
#include <QStringList>

class CItem;

// One time programme of the device as a table of data items: rows and columns from the
// programme's entries, its bytes on the device and its read and write requests.
class CProgramTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit CProgramTableModel(QObject *parent = nullptr);

    void setup(const QString &name, const QList<FeatureAttributes> &entries);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    CItem *itemAt(const QModelIndex &index) const;
    QString programName() const { return name; }
    // The programme's register address, -1 when it has none.
    int registerAddress() const { return address; }

    CRequest readRequest() const;
    CRequest writeRequest() const;
    QByteArray encodeData() const;
    void decodeData(QByteArray data);

    void setupTranslations(const QHash<QString, QHash<QString, QString>> &translations);
    void setLanguageId(const QString &id);

private slots:
    void itemValueChanged();

private:
    void addColumn(const QString &entryName, const FeatureAttributes &entry);
    // The cells in their order on the device: suffix by suffix, row by row, column by column.
    QList<CItem *> layout() const;

    QString name;
    qint32 readFunctionCode = -1;
    qint32 writeFunctionCode = -1;
    qint32 address = -1;
    QStringList columns;
    QStringList rows;
    // The "Rows" text as the description gives it; its translation names all rows at once.
    QString rowsText;
    QStringList dataGroups;
    // Each column's suffix, by which its cells take part in the layout.
    QStringList columnGroups;
    QMap<QModelIndex, CItem *> cells;
    QHash<QString, QHash<QString, QString>> translations;
    QString languageId;
};
