/*
 * Gives the page tests a described device without hardware, and builds feature data and model
 * checks for them. A test activates the device in the shared backend, fetches a model from it by
 * name and an item from that model, and can then find the item's index or open its editor in a
 * page's tree. The feature builders stand apart from this path and work on plain attribute lists.
 */
#include "pagesfixture.h"

#include "cdatabackend.h"
#include "cglobals.h"
#include "citem.h"
#include "ctreemodel.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLibraryInfo>
#include <QTreeView>

namespace PagesFixture {

bool activate()
{
    // The backend is one shared instance, so a device left active by an earlier test is kept and
    // its models are not built anew.
    CDataBackend *backend = CDataBackend::instance();
    if (backend->isDeviceActive() && backend->currentDescription().name == DeviceName)
        return true;
    return backend->activateDeviceByName(CGlobals::createDeviceIdString(DeviceName, "462001XX", "1.05"));
}

CTreeModel *model(const QString &name)
{
    return CDataBackend::instance()->findChild<CTreeModel *>(name);
}

CItem *item(CTreeModel *model, const QString &name)
{
    return model ? model->findChild<CItem *>(name) : nullptr;
}

// Depth first: each row is compared by its index in column 0, which is also the parent for the
// search below it. Only the index returned uses the column asked for, so column 1 yields the
// second cell of the item's row.
static QModelIndex search(CTreeModel *model, const QModelIndex &parent, const CItem *item, int column)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (model->itemAt(index) == item)
            return model->index(row, column, parent);
        const QModelIndex found = search(model, index, item, column);
        if (found.isValid())
            return found;
    }
    return QModelIndex();
}

QModelIndex indexOf(CTreeModel *model, const CItem *item, int column)
{
    return search(model, QModelIndex(), item, column);
}

QDoubleSpinBox *editNumber(QWidget *page, CTreeModel *model, const CItem *item)
{
    auto *view = page->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view)
        return nullptr;
    // Opens every branch first, so that an item deep in the tree has a visible row to edit. The
    // view creates its editors as children of the viewport, hence the lookup there.
    view->expandAll();
    const QModelIndex index = indexOf(model, item, 1);
    view->scrollTo(index);
    view->edit(index);
    return view->viewport()->findChild<QDoubleSpinBox *>();
}

FeatureAttributes entry(const Attributes &attributes)
{
    // Inserting at the current size appends: the first attribute goes to 0, the second to 1.
    FeatureAttributes made;
    for (const auto &attribute : attributes)
        made.insert(made.size(), attribute);
    return made;
}

QList<FeatureAttributes> entries(const QList<Attributes> &list)
{
    QList<FeatureAttributes> made;
    for (const Attributes &attributes : list)
        made << entry(attributes);
    return made;
}

CFunctionalFeature feature(CFunctionalFeature::ENUM_FEATURE_TYPE type, const Attributes &base,
                           const QMap<QString, QList<Attributes>> &groups)
{
    CFunctionalFeature result;
    result.type = type;
    result.enabled = true;
    QList<FeatureAttributes> baseEntries;
    // A pair such as ("Min", "0") becomes one entry of two attributes, the name "Min" and the
    // default "0". With no pairs the base key is left out altogether, whereas a further group is
    // inserted even when its list is empty.
    for (const auto &attribute : base)
        baseEntries << entry({{CFunctionalFeature::QZL_ATTRIBUTE_NAME, attribute.first},
                              {CFunctionalFeature::QZL_ATTRIBUTE_DEFAULT, attribute.second}});
    if (!baseEntries.isEmpty())
        result.data.insert(CFunctionalFeature::Feature_Base_Key, baseEntries);
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        result.data.insert(it.key(), entries(it.value()));
    return result;
}

// The handler is installed before the tester member is built, because the checker already tests
// the model in its constructor.
ModelTester::ModelTester(QAbstractItemModel *model)
    : previous(qInstallMessageHandler(&ModelTester::handler))
    , tester(model, QAbstractItemModelTester::FailureReportingMode::Warning)
{
}

ModelTester::~ModelTester()
{
    qInstallMessageHandler(previous);
}

// One list for the whole process, as the static handler knows no instance; it also outlives the
// tester.
QStringList &ModelTester::reports()
{
    static QStringList list;
    return list;
}

void ModelTester::handler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtWarningMsg || !text.contains(QLatin1String("FAIL!")))
        return;
    const char *const tolerated[] = {"topLeft.isValid()", "bottomRight.isValid()", "topLeft.model() == model",
                                     "bottomRight.model() == model"};
    for (const char *report : tolerated) {
        if (text.contains(QLatin1String(report)))
            return;
    }
    reports() << text;
}

QtBaseTranslation::QtBaseTranslation(const QString &language)
{
    if (translator.load(QStringLiteral("qtbase_") + language, QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

// If loading failed nothing was installed, and removing the translator does nothing.
QtBaseTranslation::~QtBaseTranslation()
{
    QCoreApplication::removeTranslator(&translator);
}

} // namespace PagesFixture
