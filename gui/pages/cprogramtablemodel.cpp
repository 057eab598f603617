/*
 * Builds a table of CItem cells from a programme's description entries and converts between those
 * cells and the byte block exchanged with the device. setup() comes first: it takes the function
 * codes, the address and the row names, and has addColumn() create one cell per row for each
 * column entry. encodeData() and decodeData() go through the cells in the same group order, so
 * both agree on where a cell's bytes lie. A changed cell reports through itemValueChanged(), which
 * makes the views repaint.
 */
#include "cprogramtablemodel.h"

#include "citem.h"
#include "pagesettings.h"

namespace {

const QString RowsKey = QStringLiteral("Rows");
const QString ColumnPrefix = QStringLiteral("Column");
const QString SpecialTimeText = QStringLiteral("--:--");

bool isTimeCell(const CItem *cell)
{
    switch (cell->type()) {
    case CItem::TYPE_CHAR_TIME15_T:
    case CItem::TYPE_SHORT_TIME15_T:
    case CItem::TYPE_LONG_TIME15_T:
        return true;
    default:
        return false;
    }
}

QString attribute(const FeatureAttributes &entry, const QString &key)
{
    return CFunctionalFeature::entryAttribute(entry, key);
}

// The text behind the name's last "_"; empty when there is none.
QString suffixOf(const QString &name)
{
    // "Column1_A" gives "A" and "Column1" gives an empty text. A name ending in "_" gives an empty
    // text too, because empty parts are kept.
    const QStringList parts = name.split(QLatin1Char('_'), Qt::KeepEmptyParts);
    return parts.size() > 1 ? parts.last() : QString();
}

} // namespace

CProgramTableModel::CProgramTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void CProgramTableModel::setup(const QString &name, const QList<FeatureAttributes> &entries)
{
    this->name = name;
    // Entries are handled in list order. The row entry has to come before the column entries,
    // because addColumn() creates cells only for the rows known at that moment.
    for (const FeatureAttributes &entry : entries) {
        const QString entryName = attribute(entry, CFunctionalFeature::QZL_ATTRIBUTE_NAME);
        const QString defaultText = attribute(entry, CFunctionalFeature::QZL_ATTRIBUTE_DEFAULT);
        if (entryName == CFunctionalFeature::Feature_Attribute_FC_RD) {
            readFunctionCode = defaultText.toInt();
        } else if (entryName == CFunctionalFeature::Feature_Attribute_FC_WR) {
            writeFunctionCode = defaultText.toInt();
        } else if (entryName == CFunctionalFeature::Feature_Attribute_Addr_RW) {
            address = defaultText.toInt();
        } else if (entryName == RowsKey) {
            beginResetModel();
            rowsText = defaultText;
            // Empty parts are kept so that a row without a name still counts: "a,,c" gives three
            // rows. headerData() splits the translated list the same way.
            rows = defaultText.split(QLatin1Char(','), Qt::KeepEmptyParts);
            endResetModel();
        } else if (entryName.startsWith(ColumnPrefix)) {
            addColumn(entryName, entry);
        }
    }
}

void CProgramTableModel::addColumn(const QString &entryName, const FeatureAttributes &entry)
{
    // The new title is appended only at the end of this method, so the old size is the index of
    // the new column.
    const int column = columns.size();
    beginInsertColumns(QModelIndex(), column, column);
    const CItem::ENUM_DATA_TYPES type = CItem::dataTypeFromText(attribute(entry, QStringLiteral("Datatype")));
    const QString divider = attribute(entry, QStringLiteral("Divider"));
    for (int row = 0; row < rows.size(); ++row) {
        auto *cell = new CItem(this);
        cell->setObjectName(QStringLiteral("%1_%2").arg(entryName).arg(row));
        cell->setCaption(attribute(entry, QStringLiteral("Text")));
        cell->setType(type);
        // Both list types are edited with the same combo box, so both need the texts.
        if (type == CItem::TYPE_LIST16_T || type == CItem::TYPE_LIST32_T)
            cell->setTextList(attribute(entry, CFunctionalFeature::QZL_ATTRIBUTE_LIST));
        if (isTimeCell(cell)) {
            const double factor = divider.toDouble();
            cell->setPrecision(CItem::precisionFromDivider(divider));
            // A missing or non-numeric divider converts to 0.0, and 1.0 then takes its place as
            // the factor. The range set next also decides in data() when the special text is
            // shown.
            cell->setDecimalFactor(factor == 0.0 ? 1.0 : factor);
            cell->setRange(attribute(entry, QStringLiteral("Min")).toDouble(),
                           attribute(entry, QStringLiteral("Max")).toDouble());
            cell->setSpecialValueText(SpecialTimeText);
        }
        cell->setDefaultValue(attribute(entry, CFunctionalFeature::QZL_ATTRIBUTE_DEFAULT).toFloat());
        // Connected only after the default value is set, so filling a new cell does not emit
        // dataChanged while the column insertion is still open.
        connect(cell, SIGNAL(valueChanged(QVariant)), this, SLOT(itemValueChanged()));
        // The key is an index made by this model without an internal pointer. Lookups have to
        // build it the same way, since QModelIndex also compares the pointer and the model.
        cells.insert(createIndex(row, column), cell);
    }
    const QString suffix = suffixOf(entryName);
    // Each suffix is listed once, in the order of its first appearance, and that order fixes the
    // sequence of the groups in the byte block. Reordering the column entries can therefore change
    // the layout.
    if (!suffix.isEmpty() && !dataGroups.contains(suffix))
        dataGroups.append(suffix);
    // Added for a column without a suffix as well, to keep this list parallel to the columns. Such
    // a column names no data group, so layout() and decodeData() pass over its cells.
    columnGroups.append(suffix);
    columns.append(attribute(entry, QStringLiteral("Text")));
    endInsertColumns();
}

int CProgramTableModel::rowCount(const QModelIndex &parent) const
{
    // A table: cells have no children.
    return parent.isValid() ? 0 : rows.size();
}

int CProgramTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns.size();
}

CItem *CProgramTableModel::itemAt(const QModelIndex &index) const
{
    if (index.row() < 0 || index.column() < 0)
        return nullptr;
    return cells.value(createIndex(index.row(), index.column()), nullptr);
}

QList<CItem *> CProgramTableModel::layout() const
{
    // A cell takes part only under its own column's suffix: a name merely containing the
    // suffix ("C" in "Column", a digit in the row number) must not pull it in.
    QList<CItem *> order;
    // With two rows and columns ending in A, B and A, the order is row 0 with columns 0 and 2, row
    // 1 with columns 0 and 2, then column 1 of row 0 and of row 1.
    for (const QString &group : dataGroups) {
        for (int row = 0; row < rows.size(); ++row) {
            for (int column = 0; column < columns.size(); ++column) {
                CItem *cell = cells.value(createIndex(row, column), nullptr);
                if (cell && columnGroups.at(column) == group)
                    order.append(cell);
            }
        }
    }
    return order;
}

QByteArray CProgramTableModel::encodeData() const
{
    QByteArray bytes;
    for (const CItem *cell : layout())
        bytes.append(cell->data());
    return bytes;
}

void CProgramTableModel::decodeData(QByteArray data)
{
    // Each cell takes its bytes off the front of the local copy, so its position depends on the
    // lengths of the cells before it. The loops have to keep the order of layout(), or values land
    // in the wrong cells.
    int skippedRow = -1;
    for (const QString &group : dataGroups) {
        for (int row = 0; row < rows.size(); ++row) {
            for (int column = 0; column < columns.size(); ++column) {
                CItem *cell = cells.value(createIndex(row, column), nullptr);
                if (!cell || columnGroups.at(column) != group || row == skippedRow)
                    continue;
                const int length = cell->dataLength();
                if (length > data.size()) {
                    // A cell that no longer fits keeps its old value, and the rest of its row in
                    // this group is passed over. With two rows of two 2-byte cells and 5 bytes,
                    // row 0 takes 4 bytes; row 1 finds 1 byte left and keeps both its values.
                    skippedRow = row;
                    continue;
                }
                cell->setData(data.left(length));
                data.remove(0, length);
            }
            // The mark counts for one row of one group; left standing, it would also skip the same
            // row in the next group.
            skippedRow = -1;
        }
    }
}

CRequest CProgramTableModel::readRequest() const
{
    int length = 0;
    for (const CItem *cell : cells)
        length += cell->dataLength();
    CRequest request;
    request.type = REQUEST_READ_PROGRAM;
    // A code or address still at -1 was not among the entries and goes out as 0, unless the caller
    // replaces it in the request.
    request.functionCode = readFunctionCode >= 0 ? quint8(readFunctionCode) : 0;
    request.readAddress = address >= 0 ? quint16(address) : 0;
    request.readLength = quint16(length);
    return request;
}

CRequest CProgramTableModel::writeRequest() const
{
    CRequest request;
    request.type = REQUEST_WRITE_PROGRAM;
    request.functionCode = writeFunctionCode >= 0 ? quint8(writeFunctionCode) : 0;
    request.writeAddress = address >= 0 ? quint16(address) : 0;
    request.data = encodeData();
    // The master sends only as many bytes as the length names and refuses a shorter data.
    request.writeLength = quint16(request.data.size());
    return request;
}

QVariant CProgramTableModel::data(const QModelIndex &index, int role) const
{
    const CItem *cell = index.model() ? itemAt(index) : nullptr;
    if (!cell)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        const double value = cell->value().toDouble();
        // The bounds themselves still count as times: with a range of 0 to 24, the value 24 is
        // formatted as usual while 25 or -1 shows the special text.
        if (isTimeCell(cell) && !cell->specialValueText().isEmpty() && (value < cell->min() || value > cell->max()))
            return cell->specialValueText();
        return QStringLiteral("%1 %2").arg(cell->toValueString(), cell->unit());
    }
    case Qt::ToolTipRole:
        return isTimeCell(cell) ? tr("Settings range min: 00:00\nSettings range max: 24:00") : QString();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant CProgramTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    const QStringList &texts = orientation == Qt::Horizontal ? columns : rows;
    QString text = section >= 0 && section < texts.size() ? texts.at(section) : QStringLiteral("?");
    const auto language = translations.constFind(languageId);
    if (language == translations.constEnd())
        return text;
    // A translation of the single name comes first; the translation of the whole row list is tried
    // only after that.
    if (language->contains(text))
        return language->value(text);
    // The device's language files translate the row list as one text.
    if (orientation == Qt::Vertical && language->contains(rowsText)) {
        const QStringList translated = language->value(rowsText).split(QLatin1Char(','), Qt::KeepEmptyParts);
        // The translated list is used only if it names as many rows as the original. With a
        // different count the names would shift against their rows, so the untranslated name
        // stays.
        if (translated.size() == rows.size() && section >= 0 && section < rows.size())
            return translated.at(section);
    }
    return text;
}

Qt::ItemFlags CProgramTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

void CProgramTableModel::setupTranslations(const QHash<QString, QHash<QString, QString>> &translations)
{
    // The model keeps the tables for its headers, and each cell gets them for its own texts. A
    // later change of language then needs only setLanguageId().
    languageId = PageSettings::language();
    this->translations = translations;
    for (CItem *cell : qAsConst(cells))
        cell->setupTranslations(translations);
}

void CProgramTableModel::setLanguageId(const QString &id)
{
    languageId = id;
    for (CItem *cell : qAsConst(cells))
        cell->setLanguageId(id);
}

void CProgramTableModel::itemValueChanged()
{
    // Invalid corners make the views repaint every cell.
    emit dataChanged(QModelIndex(), QModelIndex());
}
