#pragma once

#include "ctablemodel.h"

#include <QList>
#include <QPair>
#include <QString>

// The chartable items of one item group: caption, signal type, value axis, unit, chart colour
// and whether the item is drawn. Showing an item hands it a colour of the model's palette.
class CSelectTableModel : public CTableModel
{
    Q_OBJECT

public:
    explicit CSelectTableModel(QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void appendItem(CItem *item) override;
    // How many of the model's items are shown in the charts.
    int selectionCount() const { return selectedCount; }

signals:
    void itemSelectionCountChanged(int);
    void itemSelected(CItem *);
    void itemDeselected(CItem *);

public slots:
    void setItemVisible(QString name, bool state);
    void setItemVisible(QString name);
    void showItem(QString name);
    void hideItem(QString name);

private slots:
    void itemSelectionChanged(bool state);

private:
    void setColorUsed(const QString &name, bool used);
    bool isWritable(const CItem *item) const;

    int selectedCount = 0;
    // Colour names with their in-use flags, in the order they are handed out.
    QList<QPair<QString, bool>> palette;
};
