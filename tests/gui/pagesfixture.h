#pragma once

#include <QModelIndex>
#include <QTranslator>
#include <QString>

class CDataBackend;
class CItem;
class CTreeModel;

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
