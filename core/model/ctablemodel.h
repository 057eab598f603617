#pragma once

#include "ckelvaramodel.h"
#include "kelvara_global.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>

// The items of one description object as a flat list of rows: caption and value. Subclasses
// decide what a row is through appendItem and may read and extend the item list directly.
class KELVARA_EXPORT CTableModel : public QAbstractTableModel, public CKelvaraModel
{
    Q_OBJECT

public:
    CTableModel(const QString &name, QObject *parent);
    ~CTableModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    bool setupModel(const QList<CElementClass> &classes) override;
    void setupTranslationTexts(const QHash<QString, QHash<QString, QString>> &translations) override;
    virtual void appendItem(CItem *item);
    QList<CItem *> itemsWithFeatures(const QStringList &features) const override;

    CItem *itemAt(int row) const;
    CItem *itemByCaption(const QString &caption) const;
    void updateModelTranslation(const QString &languageId);
    void itemValueAtIndexChanged(const QModelIndex &index);

signals:
    void itemChartVisibleChanged(bool);
    void dataFinished(QByteArray);

public slots:
    void setReadOnly(bool state) override;
    void newMultipleData(QByteArray data) override;

private slots:
    void itemValueChanged() override;

protected:
    QList<CItem *> items;

private:
    // An item whose destruction has begun is never read again: its row reads as empty until
    // the removal of the row has been announced.
    void forgetItem(CItem *item);
    bool isDying(const CItem *item) const { return !dyingItems.isEmpty() && dyingItems.contains(item); }

    QList<const CItem *> dyingItems;
};
