#pragma once

#include "ckelvaramodel.h"
#include "crequest.h"
#include "kelvara_global.h"

#include <QAbstractItemModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariant>
#include <QVector>

// The item tree of one description object ("DeviceInfo", "Parameter", a "PabOut" object,
// "Setup", ...) for tree views, with caption and value columns. It turns its register blocks
// into device requests and distributes the device's read replies over its items.
class KELVARA_EXPORT CTreeModel : public QAbstractItemModel, public CKelvaraModel
{
    Q_OBJECT

public:
    CTreeModel(const QString &name, QObject *parent);
    ~CTreeModel() override;

    using QObject::parent;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    bool setupModel(const QList<CElementClass> &classes) override;
    void setupTranslationTexts(const QHash<QString, QHash<QString, QString>> &translations) override;
    QList<CItem *> itemsWithFeatures(const QStringList &features) const override;

    void setupFeatures(const QList<FeatureElement> &features);
    void appendItem(CItem *item);

    QString caption() const;
    bool hasFeature(const QString &name) const;
    QVariant feature(const QString &name) const;
    CItem *itemAt(const QModelIndex &index) const;
    QList<CItem *> children() const;
    bool childExpandable(int position) const;
    bool hasExpandableChildren() const;
    bool isValid() const;

    int dataLength(const QString &name) const;
    QByteArray modbusData(const QString &name) const;
    QByteArray singleData(const QString &name) const;

    void updateRootTranslation(const QString &languageId);
    void updateModelTranslation(const QString &languageId);

signals:
    void validChanged(bool);
    void dataFinished(QByteArray);
    void buildReadRequests(QList<CRequest>);
    void buildReadRequest(CRequest);
    void buildWriteRequests(QList<CRequest>);
    void buildWriteRequest(CRequest);
    void buildReadWriteRequests(QList<CRequest>);
    void buildReadWriteRequest(CRequest);
    // A plug-in that takes over the model's write ("special") reports its outcome here: true
    // only when the device took every block (and kept them, where the plug-in verifies).
    void writeFinished(bool success);
    // A parameter file's choices (list items such as a unit or a sensor type) are in and its
    // other values follow: rules that hang on a choice apply it now, as for a device's own
    // choice, but keep the meaning of the values the file may leave as they are.
    void choicesLoaded();

public slots:
    void setReadOnly(bool state) override;
    void setValid(bool state);
    void newMultipleData(QByteArray data) override;
    void checkValidity(bool state);
    void readData();
    void writeData();
    void readWriteData();

private slots:
    void itemValueChanged() override;

private:
    // The rows as the views last learned them: an item's visible children (none while it is
    // hidden) and its row among its parent's visible children (-1 while hidden). The model
    // answers from this until it has announced a change, so that layoutAboutToBeChanged
    // reaches the views before the rows move.
    struct LayoutNode
    {
        CItem *parent = nullptr;
        int row = -1;
        QVector<CItem *> rows;
        bool operator==(const LayoutNode &other) const
        {
            return parent == other.parent && row == other.row && rows == other.rows;
        }
    };
    typedef QHash<const CItem *, LayoutNode> Layout;

    CItem *itemOf(const QModelIndex &index) const;
    Layout currentLayout() const;
    static const QVector<CItem *> &rowsOf(const Layout &nodes, const CItem *item);
    QModelIndex indexIn(const Layout &layout, CItem *item, int column) const;
    void watchVisibility(CItem *item);
    void watchDestruction(CItem *item);
    void updateLayout();
    // An item whose destruction has begun is never read again: its row reads as empty while
    // the removal is announced, and it leaves the layout with everything below it.
    void forgetItem(CItem *item);
    bool isDying(const CItem *item) const { return !dyingItems.isEmpty() && dyingItems.contains(item); }

    ENUM_REQUEST_TYPE readRequestType() const;
    int readLengthAt(quint32 address) const;
    static QByteArray blockData(const CItem *block);
    static QByteArray blockSingleData(const CItem *block);

    bool valid = false;
    CItem *root = nullptr;
    Layout layout;
    bool settingUp = false;
    QList<const CItem *> dyingItems;
};
