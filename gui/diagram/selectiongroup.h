#pragma once

#include <QList>

class CItem;
class CTableModel;

// The items of the chart model that the selection table of one item group lists, in the
// chart model's order: the visible numbers and Booleans below the group, and its visible bit
// fields, each followed by its visible bits. Texts, lists, versions and times are never charted.
QList<CItem *> selectionGroupItems(const CTableModel &chartModel, const CItem &group);
