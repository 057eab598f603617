/*
 * Holds one unit's ticked conditions and converts them to and from 4-byte entries. Column 0 shows
 * the row name, then come four columns for each input and two for the constant. The cells live in
 * a map keyed by model index, whose row-then-column order encodeEntries depends on; input count
 * and row names must be set before cells are filled.
 */
#include "ciotablemodel.h"

namespace {

const int ConditionsPerInput = 4;

} // namespace

CIOTableModel::CIOTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void CIOTableModel::setTableIndex(int number)
{
    tableNumber = number;
}

void CIOTableModel::setInputCount(int count)
{
    inputs = count;
}

void CIOTableModel::setRowNames(const QStringList &names)
{
    rowNames = names;
}

int CIOTableModel::rowCount(const QModelIndex &parent) const
{
    // A table: cells have no children.
    return parent.isValid() ? 0 : rowNames.size();
}

int CIOTableModel::columnCount(const QModelIndex &parent) const
{
    // With 2 inputs there are 2 * 4 + 3 = 11 columns: 0 for the name, 1 to 8 for the inputs, 9 and
    // 10 for the constant.
    return parent.isValid() ? 0 : inputs * ConditionsPerInput + 3;
}

QVariant CIOTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return QVariant();
    if (index.column() == 0)
        return index.row() < rowNames.size() ? QVariant(rowNames.at(index.row())) : QVariant();
    // A cell that was never set counts as unticked.
    return cells.value(index, false);
}

bool CIOTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= rowCount() || index.column() < 1
        || index.column() >= columnCount())
        return false;
    cells.insert(index, value.toBool());
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags CIOTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() != 0)
        result |= Qt::ItemIsEditable;
    return result;
}

void CIOTableModel::clear()
{
    cells.clear();
    // Invalid corners make attached views repaint every cell.
    emit dataChanged(QModelIndex(), QModelIndex());
}

void CIOTableModel::decodeEntry(const QByteArray &entry)
{
    if (entry.size() < 4)
        return;
    const int row = uchar(entry.at(1)) - 1;
    const int bits = uchar(entry.at(2));
    const int input = uchar(entry.at(3));
    // An input the table does not have would land on the constant's cells and go back to
    // the device as the constant with the next write.
    if (input > inputs)
        return;
    // The constant is input 0 in an entry but the last group in the grid. With 2 inputs it starts
    // at column 9; its bits 2 and 3 would fall on columns 11 and 12, for which index() is invalid
    // and setData refuses. A row byte of 0 is dropped the same way.
    const int group = input == 0 ? inputs : input - 1;
    for (int k = 0; k < ConditionsPerInput; ++k)
        setData(index(row, group * ConditionsPerInput + 1 + k), bool(bits & (1 << k)), Qt::EditRole);
}

QByteArray CIOTableModel::encodeEntries() const
{
    QByteArray result;
    int bits = 0;
    // Cells of one row and input are neighbours in the map, so bits gather until the next key
    // leaves the group. In unit 1 with 2 inputs, ticks in row 0 at columns 5 and 7 give input 2
    // and bits 1 + 4 = 5, hence the bytes 1, 1, 5, 2.
    for (auto it = cells.constBegin(); it != cells.constEnd(); ++it) {
        const int column = it.key().column();
        const int input = column <= inputs * ConditionsPerInput ? (column - 1) / ConditionsPerInput + 1 : 0;
        if (it.value().toBool())
            bits |= 1 << ((column - 1) % ConditionsPerInput);
        const auto next = std::next(it);
        const bool last = next == cells.constEnd();
        if (!last) {
            const int nextColumn = next.key().column();
            const int nextInput =
                nextColumn <= inputs * ConditionsPerInput ? (nextColumn - 1) / ConditionsPerInput + 1 : 0;
            if (next.key().row() == it.key().row() && nextInput == input)
                continue;
        }
        if (bits != 0) {
            result.append(char(tableNumber));
            result.append(char(it.key().row() + 1));
            result.append(char(bits));
            result.append(char(input));
        }
        bits = 0;
    }
    return result;
}
