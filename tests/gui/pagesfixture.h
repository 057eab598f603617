#pragma once

#include "cfunctionalfeature.h"

#include <QList>
#include <QMap>
#include <QAbstractItemModelTester>
#include <QModelIndex>
#include <QPair>
#include <QTranslator>
#include <QString>

class CDataBackend;
class CItem;
class CTreeModel;
class QDoubleSpinBox;
class QWidget;

// The realistic description activated offline in the backend, as the pages get it.
namespace PagesFixture {

const QString DeviceName = QStringLiteral("DT 4620");

// Activates "DT 4620" by name (no device needed); false when the backend refused.
bool activate();
CTreeModel *model(const QString &name);
// The first item of the model with that object name.
CItem *item(CTreeModel *model, const QString &name);
// The index of the item in the given column.
QModelIndex indexOf(CTreeModel *model, const CItem *item, int column);
// Opens the number editor of the item's value on a page's tree ("treeView"); null when none opens.
QDoubleSpinBox *editNumber(QWidget *page, CTreeModel *model, const CItem *item);

using Attributes = QList<QPair<QString, QString>>;
// One feature entry from its attributes, in the given order.
FeatureAttributes entry(const Attributes &attributes);
QList<FeatureAttributes> entries(const QList<Attributes> &list);
// A feature as the description reader builds it: the group "Base" from name/Default pairs
// and further groups of entries given as attribute lists.
CFunctionalFeature feature(CFunctionalFeature::ENUM_FEATURE_TYPE type, const Attributes &base,
                           const QMap<QString, QList<Attributes>> &groups = {});

// Qt's model checker on a model while it lives. Its reports go to reports(), except those
// about a dataChanged with invalid corners, which the page models send on purpose to have
// their views repaint everything.
class ModelTester
{
public:
    explicit ModelTester(QAbstractItemModel *model);
    ~ModelTester();
    ModelTester(const ModelTester &) = delete;
    ModelTester &operator=(const ModelTester &) = delete;

    static QStringList &reports();

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text);

    QtMessageHandler previous;
    QAbstractItemModelTester tester;
};

// Qt's own texts (standard buttons) in the language of a screenshot, as the program shows
// them; removed again by the destructor.
class QtBaseTranslation
{
public:
    explicit QtBaseTranslation(const QString &language);
    ~QtBaseTranslation();

private:
    QTranslator translator;
};

} // namespace PagesFixture
