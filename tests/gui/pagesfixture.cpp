#include "pagesfixture.h"

#include "cdatabackend.h"
#include "cglobals.h"
#include "citem.h"
#include "ctreemodel.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace PagesFixture {

bool activate()
{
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

QtBaseTranslation::QtBaseTranslation(const QString &language)
{
    if (translator.load(QStringLiteral("qtbase_") + language, QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

QtBaseTranslation::~QtBaseTranslation()
{
    QCoreApplication::removeTranslator(&translator);
}

} // namespace PagesFixture
