/*
 * Shows a tree of items under one root to Qt views as a caption and a value column, and turns the
 * items that carry address features into device requests. Views are answered from a cached layout,
 * not from the items' present visibility, so that rows change only together with the matching Qt
 * notification. setupModel() fills the tree inside a reset; later visibility changes and
 * destructions arrive through signals and bring the cache up to date. The request methods pick
 * blocks by feature, check address, function code and length against the request fields and emit
 * the result, while newMultipleData() takes the replies.
 */
#include "ctreemodel.h"

#include "cfunctionalfeature.h"
#include "cglobals.h"

#include <QCoreApplication>
#include <QFont>

#include <algorithm>

namespace {

const QString RootName = QStringLiteral("Root");
// Requests hold addresses and lengths as quint16 and function codes as quint8. These are the
// largest values the casts further down keep unchanged: 0x10000 would turn into address 0.
constexpr quint32 MaxAddress = 0xFFFF;
constexpr quint32 MaxFunctionCode = 0xFF;
constexpr int MaxLength = 0xFFFF;

// Types whose item may supply the word of a single-register write. blockSingleData() reads two
// bytes from the data of the first such item, so a type belongs here only if its data() gives at
// least two bytes.
bool isWord(CItem::ENUM_DATA_TYPES type)
{
    switch (type) {
    case CItem::TYPE_INT16_T:
    case CItem::TYPE_UINT16_T:
    case CItem::TYPE_BOOL:
    case CItem::TYPE_LIST16_T:
    case CItem::TYPE_PASSWORD:
    case CItem::TYPE_VERSION16_T:
    case CItem::TYPE_BIT16_T:
    case CItem::TYPE_SHORT_TIME15_T:
        return true;
    default:
        return false;
    }
}

// Children come in the order QObject keeps them, hidden ones included. Row numbers are counted
// along this order.
QList<CItem *> directItems(const QObject *object)
{
    return object->findChildren<CItem *>(QString(), Qt::FindDirectChildrenOnly);
}

QList<CItem *> sortedDescendants(const CItem *block)
{
    // The search takes in every depth below the block, but not the block itself. The stable sort
    // leaves items that compare equal in their tree order, so the byte order of a block does not
    // vary between calls.
    QList<CItem *> below = block->findChildren<CItem *>(QString(), Qt::FindChildrenRecursively);
    std::stable_sort(below.begin(), below.end(), idLessThen);
    return below;
}

// An attribute as an address or a function code. An attribute that is absent, or whose value
// does not fit the request field, gives none: cutting it to the field would reach another
// register or another function.
bool attribute(const CItem *item, const QString &name, quint32 limit, quint32 *value)
{
    // A missing feature must not pass for address 0, which lies within the limit.
    if (!item->hasFeature(name))
        return false;
    const uint v = item->feature(name).toUInt();
    // The limit itself is allowed: with MaxAddress, 65535 passes and 65536 is refused.
    if (v > limit)
        return false;
    *value = v;
    return true;
}

} // namespace

CTreeModel::CTreeModel(const QString &name, QObject *parent)
    : QAbstractItemModel(parent)
{
    setObjectName(name);
    // The root is a child of the model, so the name searches that start at the model reach it too.
    // It has no index of its own: an invalid index stands for it.
    root = new CItem(this);
    root->setObjectName(RootName);
    root->setCaption(name);
    root->setType(CItem::TYPE_NONE);
    // The layout has to know the root before a view asks for rows. With no children yet it is one
    // node without rows.
    layout = currentLayout();
    watchVisibility(root);
}

CTreeModel::~CTreeModel()
{
    listTypes.clear();
    bitfieldTypes.clear();
}

// ---- Qt model ----

CItem *CTreeModel::itemOf(const QModelIndex &index) const
{
    // An invalid index means the root in Qt's model interface. An index of another model or one
    // without a pointer is treated alike, so callers never get null.
    if (!index.isValid() || index.model() != this || !index.internalPointer())
        return root;
    return static_cast<CItem *>(index.internalPointer());
}

QModelIndex CTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return QModelIndex();
    if (column < 0 || column > 1)
        return QModelIndex();
    // Rows are counted in the cached layout, so an item that has just become visible gets no index
    // until updateLayout() has announced it. The index carries the item itself, and data() needs
    // no row to find it.
    const QVector<CItem *> &rows = rowsOf(layout, itemOf(parent));
    if (row < 0 || row >= rows.size())
        return QModelIndex();
    return createIndex(row, column, rows.at(row));
}

QModelIndex CTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.model() != this || !child.internalPointer())
        return QModelIndex();
    // The pointer is only a key here and is not read, because the index may belong to an item
    // whose destruction has begun.
    const auto node = layout.constFind(static_cast<const CItem *>(child.internalPointer()));
    if (node == layout.cend() || node->row < 0)
        return QModelIndex();
    CItem *above = node->parent;
    // Top-level items lie directly under the root, which views know only as the invalid index.
    if (!above || above == root)
        return QModelIndex();
    const auto upper = layout.constFind(above);
    if (upper == layout.cend() || upper->rows.isEmpty())
        return QModelIndex();
    return createIndex(upper->row, 0, above);
}

int CTreeModel::rowCount(const QModelIndex &parent) const
{
    // Only the caption column has children, as index() gives them.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return rowsOf(layout, itemOf(parent)).size();
}

int CTreeModel::columnCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return 2;
}

QVariant CTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this || !index.internalPointer())
        return QVariant();
    const CItem *item = static_cast<const CItem *>(index.internalPointer());
    if (isDying(item))
        return QVariant();
    switch (index.column()) {
    case 0:
        return role == Qt::ToolTipRole ? QVariant(QString()) : captionData(item, role);
    case 1:
        switch (role) {
        case Qt::DisplayRole:
            return valueText(item);
        case Qt::ToolTipRole: {
            // Only number items of the parameter object have a range to show; other values get an
            // empty tooltip.
            if (objectName() != CGlobals::ModelName_Parameter || !item->isNumber())
                return QString();
            const QString maxText = QStringLiteral("%1 %2").arg(
                item->valueFormatedToString(QVariant(item->max()), true), item->unit());
            QString minText = QStringLiteral("%1 %2").arg(
                item->valueFormatedToString(QVariant(item->min()), true), item->unit());
            // If the minimum is formatted as "0", the unit is "s" and the special text is "off",
            // the line reads "0 s (off)".
            if (!item->specialValueText().isEmpty())
                minText = QStringLiteral("%1 (%2)").arg(minText, item->specialValueText());
            return tr("Settings range min: %1\nSettings range max: %2").arg(minText, maxText);
        }
        case Qt::TextAlignmentRole:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            return isHeader(item) ? QVariant(TABLE_CAPTION_COLOR) : QVariant();
        default:
            return QVariant();
        }
    default:
        return QVariant();
    }
}

QVariant CTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignHCenter | Qt::AlignVCenter);
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();
    // The text is looked up on each call, so the header follows whichever translators the
    // application has installed at that moment.
    return QCoreApplication::translate("CItem", section == 0 ? CItemTexts::ItemTextModelCaption
                                                             : CItemTexts::ItemTextModelValue);
}

Qt::ItemFlags CTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = QAbstractItemModel::flags(index);
    // Rows of a read-only model keep Qt's default flags: they can still be selected, but not
    // edited.
    if (readOnly)
        return base;
    const CItem *item = itemOf(index);
    if (isDying(item))
        return Qt::NoItemFlags;
    const Qt::ItemFlags disabled = base & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // Asks the item itself, since it can be hidden already while the cached layout still has its
    // row.
    if (!item->isVisible())
        return disabled;
    // A header whose children are all hidden stays a row but is greyed out. The first test keeps
    // leaves out of this, as they have no children that could be visible.
    if (!directItems(item).isEmpty() && !item->hasVisibleChildren())
        return disabled;
    return base | Qt::ItemIsEditable;
}

// ---- set-up ----

bool CTreeModel::setupModel(const QList<CElementClass> &classes)
{
    // Items of every depth appear at once: one reset instead of row announcements that would
    // not match the tree.
    beginResetModel();
    // Until this is cleared, updateLayout() returns at once. Otherwise each appended item would
    // walk the whole tree and emit layout signals in the middle of the reset.
    settingUp = true;
    bool failed = false;
    for (const CElementClass &elementClass : classes) {
        auto *classItem = new CItem(root);
        classItem->setType(CItem::TYPE_CLASS);
        classItem->setObjectName(elementClass.name);
        classItem->setCaption(elementClass.text);
        classItem->setFeatures(elementClass.features);

        // A class with a single element gets that element's values directly below it. With two or
        // more, each element has a level of its own: one element with three values gives three
        // rows under the class, two elements give two rows with their values beneath.
        const bool elementItems = elementClass.elements.size() > 1;
        for (const CElement &element : elementClass.elements) {
            CItem *valueParent = classItem;
            if (elementItems) {
                valueParent = new CItem(classItem);
                valueParent->setType(CItem::TYPE_ELEMENT);
                valueParent->setObjectName(element.name);
                valueParent->setCaption(element.text);
            }
            for (const QHash<QString, QString> &values : element.values) {
                auto *item = new CItem(valueParent);
                // Connected before setupValueItem(), so that a visibility change during the item's
                // set-up can already reach its parent.
                connect(item, SIGNAL(visibleChanged(bool)), valueParent, SLOT(childVisibilityChanged(bool)));
                // The element name in front keeps the same parameter apart in differently named
                // elements: element "A" with parameter "Gain" gives "A_Gain". Searches by name,
                // such as dataLength(), have to use this full form.
                if (values.contains(CItem::PARA_ATTRIBUTE_PARAMETER))
                    item->setObjectName(element.name + QLatin1Char('_')
                                        + values.value(CItem::PARA_ATTRIBUTE_PARAMETER));
                // Here true means failure. Such an item is not passed to appendItem(), but the
                // set-up goes on with the next value, and the method returns true if at least one
                // value failed.
                if (setupValueItem(item, values, item->objectName()))
                    failed = true;
                else
                    appendItem(item);
            }
            showHeaderWithVisibleChildren(valueParent);
            if (elementItems)
                appendItem(valueParent);
        }
        appendItem(classItem);
    }
    // Bit items are not rows the model listens to, but their visibility moves rows too.
    const QList<CItem *> all = root->findChildren<CItem *>(QString(), Qt::FindChildrenRecursively);
    for (CItem *item : all) {
        watchVisibility(item);
        watchDestruction(item);
    }
    settingUp = false;
    // Must be in place before endResetModel(), because views ask for the rows again as soon as the
    // reset ends.
    layout = currentLayout();
    endResetModel();
    return failed;
}

void CTreeModel::setupTranslationTexts(const QHash<QString, QHash<QString, QString>> &translations)
{
    root->setupTranslations(translations);
}

void CTreeModel::setupFeatures(const QList<FeatureElement> &features)
{
    root->setFeatures(features);
}

// The item must already hang in the tree, since updateLayout() finds it by walking down from the
// root. The connections make views repaint when its value, unit, decimal factor or precision
// changes.
void CTreeModel::appendItem(CItem *item)
{
    connect(item, SIGNAL(valueChanged(QVariant)), this, SLOT(itemValueChanged()));
    connect(item, SIGNAL(unitChanged(QString)), this, SLOT(itemValueChanged()));
    connect(item, SIGNAL(decimalFactorChanged(double)), this, SLOT(itemValueChanged()));
    connect(item, SIGNAL(precisionChanged(double)), this, SLOT(itemValueChanged()));
    connect(item, SIGNAL(childChanged(QVariant)), this, SLOT(itemValueChanged()));
    watchVisibility(item);
    // Outside the set-up the item may have joined the tree since the views last asked.
    if (!settingUp) {
        watchDestruction(item);
        for (CItem *below : item->findChildren<CItem *>(QString(), Qt::FindChildrenRecursively))
            watchDestruction(below);
    }
    // Has no effect during the set-up, where the reset announces all rows together.
    updateLayout();
}

// ---- layout ----

CTreeModel::Layout CTreeModel::currentLayout() const
{
    // Walks the tree with a list of pending items instead of recursion. Hidden items are recorded
    // too, with row -1, so that forgetItem() can find them and what lies below them. Children A
    // visible, B hidden and C visible get the rows 0, -1 and 1.
    Layout nodes;
    nodes.insert(root, LayoutNode());
    QList<CItem *> pending{root};
    while (!pending.isEmpty()) {
        CItem *item = pending.takeLast();
        QVector<CItem *> visible;
        for (CItem *child : directItems(item)) {
            LayoutNode node;
            node.parent = item;
            if (child->isVisible()) {
                node.row = visible.size();
                visible.append(child);
            }
            nodes.insert(child, node);
            pending.append(child);
        }
        // A hidden item keeps an empty row list although its visible children have row numbers.
        // parent() and indexIn() rely on the empty list to refuse an index below a hidden item.
        if (item->isVisible())
            nodes[item].rows = visible;
    }
    return nodes;
}

const QVector<CItem *> &CTreeModel::rowsOf(const Layout &nodes, const CItem *item)
{
    // A reference is returned, so the empty answer needs a list that outlives the call. References
    // into a layout become stale when that layout changes.
    static const QVector<CItem *> none;
    const auto node = nodes.constFind(item);
    return node == nodes.cend() ? none : node->rows;
}

// Climbs to the root and requires at every step that the parent lists the item at its recorded
// row. An item below a hidden ancestor therefore gets no index even though its own row is set. The
// layout is an argument because updateLayout() asks about the new one before it is in force. A
// null item has no node and gives an invalid index.
QModelIndex CTreeModel::indexIn(const Layout &nodes, CItem *item, int column) const
{
    if (item == root || column < 0 || column > 1)
        return QModelIndex();
    const CItem *current = item;
    while (current != root) {
        const auto node = nodes.constFind(current);
        if (node == nodes.cend() || node->row < 0 || !node->parent)
            return QModelIndex();
        const QVector<CItem *> &siblings = rowsOf(nodes, node->parent);
        if (node->row >= siblings.size() || siblings.at(node->row) != current)
            return QModelIndex();
        current = node->parent;
    }
    return createIndex(nodes.constFind(item)->row, column, item);
}

void CTreeModel::watchVisibility(CItem *item)
{
    // setupModel() and appendItem() both come here for the same item. The unique connection keeps
    // one change from running updateLayout() twice.
    connect(item, &CItem::visibleChanged, this, &CTreeModel::updateLayout, Qt::UniqueConnection);
}

void CTreeModel::watchDestruction(CItem *item)
{
    // A connection to a lambda cannot be made unique, so a second call for an item connects it
    // twice. The second run of forgetItem() then finds no node and returns.
    connect(item, &QObject::destroyed, this, [this, item]() { forgetItem(item); });
}

void CTreeModel::forgetItem(CItem *item)
{
    // The item's own members are gone by now; the pointer serves only as the layout's key.
    const auto node = layout.constFind(item);
    if (node == layout.cend())
        return;
    CItem *above = node->parent;
    const int row = node->row;
    // Index and visibility are worked out first, while the layout still has the item.
    const QModelIndex aboveIndex = indexIn(layout, above, 0);
    // Only a row that the views can know may be announced. A hidden item, or one below a hidden
    // ancestor, leaves the layout silently. The root is tested separately because its index is
    // invalid as well.
    const bool shown = above && row >= 0 && rowsOf(layout, above).value(row) == item
                       && (above == root || aboveIndex.isValid());
    // Marked before beginRemoveRows(), whose signal can lead views to call data(), flags() or
    // itemAt() for this very row.
    dyingItems.append(item);
    if (shown)
        beginRemoveRows(aboveIndex, row, row);

    // Collects everything below the item through the parent links of the layout, without touching
    // the objects. The list grows while it is being read, and the loop ends once no entry adds
    // further children. When the descendants are destroyed later, they have no node left and are
    // ignored.
    QList<const CItem *> gone{item};
    for (int i = 0; i < gone.size(); ++i) {
        for (auto it = layout.cbegin(); it != layout.cend(); ++it) {
            if (it->parent == gone.at(i))
                gone.append(it.key());
        }
    }
    for (const CItem *key : qAsConst(gone))
        layout.remove(key);
    // Looked up after the removals, because they can invalidate iterators into the hash.
    const auto upper = layout.find(above);
    if (upper != layout.end()) {
        QVector<CItem *> siblings = upper->rows;
        siblings.removeAll(item);
        upper->rows = siblings;
        // The remaining rows close the gap: if row 1 of 0, 1, 2 goes, the item of row 2 must now
        // say 1. With the old number indexIn() would refuse it.
        for (int r = 0; r < siblings.size(); ++r) {
            const auto sibling = layout.find(siblings.at(r));
            if (sibling != layout.end())
                sibling->row = r;
        }
    }

    // Comes after the layout has shrunk, because views count the rows anew on this call.
    if (shown)
        endRemoveRows();
    // The address may be reused for a new item, which must not be taken for a dying one.
    dyingItems.removeOne(item);
}

void CTreeModel::updateLayout()
{
    if (settingUp)
        return;
    // The layout is built anew and compared, so a signal that moves no row ends here without
    // disturbing the views.
    Layout fresh = currentLayout();
    if (fresh == layout)
        return;
    emit layoutAboutToBeChanged();
    // Persistent indexes, such as those behind selections, are translated one by one, and both
    // lists must keep the same order. An item without a row in the new layout gets an invalid
    // index, which ends its persistent index.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &index : from)
        to.append(indexIn(fresh, static_cast<CItem *>(index.internalPointer()), index.column()));
    layout.swap(fresh);
    changePersistentIndexList(from, to);
    emit layoutChanged();
}

// ---- queries ----

QString CTreeModel::caption() const
{
    return root->caption();
}

bool CTreeModel::hasFeature(const QString &name) const
{
    return root->hasFeature(name);
}

QVariant CTreeModel::feature(const QString &name) const
{
    return root->feature(name);
}

CItem *CTreeModel::itemAt(const QModelIndex &index) const
{
    CItem *item = itemOf(index);
    // Callers never receive a half-destroyed item; the root takes its place.
    return isDying(item) ? root : item;
}

QList<CItem *> CTreeModel::children() const
{
    return directItems(root);
}

// The position counts all direct items, hidden ones too, so it is not a row number of the views. A
// position out of range gives false.
bool CTreeModel::childExpandable(int position) const
{
    const QList<CItem *> items = directItems(root);
    return position >= 0 && position < items.size() && items.at(position)->isExpandable();
}

bool CTreeModel::hasExpandableChildren() const
{
    const QList<CItem *> items = directItems(root);
    if (std::any_of(items.cbegin(), items.cend(), [](const CItem *i) { return i->isExpandable(); }))
        return true;
    return root->isExpandable();
}

bool CTreeModel::isValid() const
{
    return valid;
}

QList<CItem *> CTreeModel::itemsWithFeatures(const QStringList &features) const
{
    QList<CItem *> found;
    const QList<CItem *> all = root->findChildren<CItem *>(QString(), Qt::FindChildrenRecursively);
    for (CItem *item : all) {
        // One of the features is enough, and an item with several of them is still listed once.
        // The root is not searched, so the function codes it holds do not make it a block.
        if (std::any_of(features.cbegin(), features.cend(), [item](const QString &f) { return item->hasFeature(f); }))
            found.append(item);
    }
    return found;
}

int CTreeModel::dataLength(const QString &name) const
{
    // The first item found with this name counts; an unknown name gives 0.
    const CItem *item = findChild<CItem *>(name, Qt::FindChildrenRecursively);
    return item ? item->dataLength() : 0;
}

QByteArray CTreeModel::modbusData(const QString &name) const
{
    const CItem *item = findChild<CItem *>(name, Qt::FindChildrenRecursively);
    return item ? blockData(item) : QByteArray();
}

QByteArray CTreeModel::singleData(const QString &name) const
{
    const CItem *item = findChild<CItem *>(name, Qt::FindChildrenRecursively);
    return item ? blockSingleData(item) : QByteArray();
}

QByteArray CTreeModel::blockData(const CItem *block)
{
    QByteArray bytes;
    // The block's own data is left out, so a block without items below it gives an empty array.
    for (const CItem *item : sortedDescendants(block))
        bytes.append(item->data());
    return bytes;
}

QByteArray CTreeModel::blockSingleData(const CItem *block)
{
    for (const CItem *item : sortedDescendants(block)) {
        if (!isWord(item->type()))
            continue;
        // The item's own word coding, low byte first as single-register requests carry it.
        const QByteArray word = item->data();
        // Exchanges the two bytes: data() of 0x12 0x34 leaves as 0x34 0x12. Only the first word
        // item in sorted order is used.
        QByteArray bytes;
        bytes.append(word.at(1));
        bytes.append(word.at(0));
        return bytes;
    }
    return QByteArray();
}

// ---- translation and state ----

void CTreeModel::updateRootTranslation(const QString &languageId)
{
    root->setLanguageId(languageId);
}

void CTreeModel::updateModelTranslation(const QString &languageId)
{
    root->setLanguageId(languageId);
}

void CTreeModel::setReadOnly(bool state)
{
    // Besides taking the edit flag from the rows, this keeps writeData() and readWriteData() from
    // sending.
    readOnly = state;
    root->setReadOnly(state);
}

void CTreeModel::setValid(bool state)
{
    // newMultipleData() sets true for every reply it accepts, so without this test listeners would
    // be told of a change each time.
    if (valid == state)
        return;
    valid = state;
    emit validChanged(state);
}

void CTreeModel::checkValidity(bool state)
{
    // Ties editing to the reported state: false locks the model. The valid member is not touched
    // here.
    setReadOnly(!state);
}

void CTreeModel::itemValueChanged()
{
    // Invalid indexes on purpose: views repaint everything, whichever item changed.
    emit dataChanged(QModelIndex(), QModelIndex());
}

// ---- requests and replies ----

ENUM_REQUEST_TYPE CTreeModel::readRequestType() const
{
    const QString name = objectName();
    if (name == CGlobals::ModelName_DeviceInfo)
        return REQUEST_READ_DEVICE_INFO;
    if (name == CGlobals::ModelName_Parameter)
        return REQUEST_READ_PARA;
    // Any name that contains this text counts, while the two names above must match exactly and
    // are tried first.
    if (name.contains(CGlobals::ModelName_Pab))
        return REQUEST_READ_PAB;
    return REQUEST_READ_GENERIC;
}

void CTreeModel::readData()
{
    if (!root->hasFeature(CFunctionalFeature::Feature_Attribute_FC_RD))
        return;
    const QList<CItem *> blocks = itemsWithFeatures(
        {CFunctionalFeature::Feature_Attribute_Addr_RD, CFunctionalFeature::Feature_Attribute_Addr_RW});
    quint32 code = 0;
    if (blocks.isEmpty() || !attribute(root, CFunctionalFeature::Feature_Attribute_FC_RD, MaxFunctionCode, &code)
        || code == 0)
        return;

    QList<CRequest> requests;
    for (const CItem *block : blocks) {
        // A block with both addresses is read at its read address; the read-write address serves
        // only when that is absent.
        const QString addressName = block->hasFeature(CFunctionalFeature::Feature_Attribute_Addr_RD)
                                        ? CFunctionalFeature::Feature_Attribute_Addr_RD
                                        : CFunctionalFeature::Feature_Attribute_Addr_RW;
        quint32 address = 0;
        const int length = block->dataLength();
        // Leaves out this block only; the other blocks are still requested.
        if (!attribute(block, addressName, MaxAddress, &address) || length > MaxLength)
            continue;
        CRequest request;
        request.type = readRequestType();
        request.functionCode = quint8(code);
        request.readAddress = quint16(address);
        request.readLength = quint16(length);
        requests.append(request);
    }
    if (!requests.isEmpty())
        emit buildReadRequests(requests);
}

void CTreeModel::writeData()
{
    if (readOnly)
        return;
    const QStringList addressNames = {CFunctionalFeature::Feature_Attribute_Addr_WR,
                                      CFunctionalFeature::Feature_Attribute_Addr_WRS,
                                      CFunctionalFeature::Feature_Attribute_Addr_RW};
    const ENUM_REQUEST_TYPE blockType =
        objectName() == CGlobals::ModelName_Parameter ? REQUEST_WRITE_PARA : REQUEST_WRITE_GENERIC;

    QList<CRequest> requests;
    for (const CItem *block : itemsWithFeatures(addressNames)) {
        // A block gives one request for each write address it carries. With both WR and WRS, and
        // codes for both at the root, it is sent once as a whole and once as a single word.
        for (const QString &addressName : addressNames) {
            const bool single = addressName == CFunctionalFeature::Feature_Attribute_Addr_WRS;
            const QString codeName = single ? CFunctionalFeature::Feature_Attribute_FC_WRS
                                            : CFunctionalFeature::Feature_Attribute_FC_WR;
            quint32 address = 0;
            quint32 code = 0;
            const int length = block->dataLength();
            // The search promises only one of the three addresses, so the absent ones drop out
            // here. A root without a code for single writes loses just those requests; block
            // writes still go out.
            if (!attribute(block, addressName, MaxAddress, &address)
                || !attribute(root, codeName, MaxFunctionCode, &code) || code == 0 || length > MaxLength)
                continue;
            CRequest request;
            request.type = single ? REQUEST_WRITE_GENERIC_SINGLE : blockType;
            request.functionCode = quint8(code);
            request.writeAddress = quint16(address);
            request.writeLength = quint16(length);
            request.data = single ? blockSingleData(block) : blockData(block);
            requests.append(request);
        }
    }
    if (!requests.isEmpty())
        emit buildWriteRequests(requests);
}

int CTreeModel::readLengthAt(quint32 address) const
{
    // The block that answers may belong to another object of the device.
    const QObject *owner = QObject::parent();
    if (!owner)
        return 2;
    // Searches all models below the same parent, this one included, and takes the length of the
    // first block with this read address. Without a parent or a match the length is 2.
    const QList<CTreeModel *> models = owner->findChildren<CTreeModel *>(QString(), Qt::FindChildrenRecursively);
    for (const CTreeModel *model : models) {
        for (const CItem *block : model->itemsWithFeatures({CFunctionalFeature::Feature_Attribute_Addr_RD})) {
            if (block->feature(CFunctionalFeature::Feature_Attribute_Addr_RD).toUInt() == address)
                return block->dataLength();
        }
    }
    return 2;
}

void CTreeModel::readWriteData()
{
    if (readOnly || !root->hasFeature(CFunctionalFeature::Feature_Attribute_FC_RW))
        return;
    const QList<CItem *> writeBlocks = itemsWithFeatures({CFunctionalFeature::Feature_Attribute_Addr_WR});
    const QList<CItem *> readBlocks = itemsWithFeatures({CFunctionalFeature::Feature_Attribute_Addr_RD});
    if (writeBlocks.isEmpty() && readBlocks.isEmpty())
        return;
    // One request carries the write and the read address of the same block, so every block must
    // have both. A single block with only one of them stops the whole exchange. Both lists come
    // from the same walk and can be compared directly.
    if (writeBlocks != readBlocks)
        return;
    quint32 code = 0;
    if (!attribute(root, CFunctionalFeature::Feature_Attribute_FC_RW, MaxFunctionCode, &code) || code == 0)
        return;

    QList<CRequest> requests;
    for (const CItem *block : writeBlocks) {
        quint32 writeAddress = 0;
        quint32 readAddress = 0;
        const int length = block->dataLength();
        if (!attribute(block, CFunctionalFeature::Feature_Attribute_Addr_WR, MaxAddress, &writeAddress)
            || !attribute(block, CFunctionalFeature::Feature_Attribute_Addr_RD, MaxAddress, &readAddress)
            || length > MaxLength)
            continue;
        // The reply holds whatever lies at the read address, so its length may differ from the
        // length written. A block of length 4 that reads where another model describes 6 can thus
        // write 4 and expect 6.
        const int readLength = readLengthAt(readAddress);
        if (readLength > MaxLength)
            continue;
        CRequest request;
        request.type = objectName() == CGlobals::ModelName_Setup ? REQUEST_READ_WRITE_SETUP
                                                                 : REQUEST_READ_WRITE_GENERIC;
        request.functionCode = quint8(code);
        request.readAddress = quint16(readAddress);
        request.readLength = quint16(readLength);
        request.writeAddress = quint16(writeAddress);
        request.writeLength = quint16(length);
        request.data = blockData(block);
        requests.append(request);
    }
    if (!requests.isEmpty())
        emit buildReadWriteRequests(requests);
}

void CTreeModel::newMultipleData(QByteArray data)
{
    const QList<CItem *> blocks = itemsWithFeatures(
        {CFunctionalFeature::Feature_Attribute_Addr_RD, CFunctionalFeature::Feature_Attribute_Addr_RW});
    const QByteArray payload = blockPayload(data);
    // If the payload cannot be distributed, the validity stays as it was and dataFinished() is not
    // emitted.
    if (!distributeBlock(blocks, blockAddress(data), payload))
        return;
    // Set before dataFinished(), so that its listeners already find the model valid.
    setValid(true);
    emit dataFinished(payload);
}
