#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <functional>

class CSelectTableModel;
class CTableModel;

// Item object name to its chart settings ("visibility", "color", "axis").
typedef QMap<QString, QHash<QString, QString>> SelectedItemsMap;

// A diagram profile: the chart selection of one device and the ranges of the analog chart's
// value axes, as read from or written to a "dgx" file. A profile is read and checked as a
// whole before the page applies any of it.
class CDiagramProfile
{
public:
    struct Range
    {
        bool valid = false;
        double minimum = 0;
        double maximum = 0;
    };

    // Reads and checks the file against the connected device; a refused file gives an
    // invalid profile and the message.
    static CDiagramProfile read(const QString &fileName, const QString &deviceName,
                                const QString &processDataVersion, QString *message);
    static CDiagramProfile fromXml(const QByteArray &bytes, const QString &fileName, const QString &deviceName,
                                   const QString &processDataVersion, QString *message);

    // The document of a profile, and the profile written to a file (false when the file
    // cannot be written).
    static QByteArray toXml(const QString &deviceName, const QString &processDataVersion,
                            const QPair<double, double> &axisY1, const QPair<double, double> &axisY2,
                            const SelectedItemsMap &items);
    static bool write(const QString &fileName, const QString &deviceName, const QString &processDataVersion,
                      const QPair<double, double> &axisY1, const QPair<double, double> &axisY2,
                      const SelectedItemsMap &items);

    // The file offered for the device's profile in the folder, named after the device.
    static QString proposedFileName(const QString &folder, const QString &deviceName);

    static QString saveTitle();
    static QString loadTitle();

    bool isValid() const { return m_valid; }
    // Whether the file had a "SelectedItems" group (an empty one hides every item).
    bool hasSelectedItems() const { return m_hasSelectedItems; }
    const SelectedItemsMap &selectedItems() const { return m_selectedItems; }
    // Ranges with a minimum below the maximum; any other is left out.
    Range axisY1() const { return m_axisY1; }
    Range axisY2() const { return m_axisY2; }

private:
    bool m_valid = false;
    bool m_hasSelectedItems = false;
    SelectedItemsMap m_selectedItems;
    Range m_axisY1;
    Range m_axisY2;
};

// The settings of every item of the models, by object name; a later model's entry replaces
// an earlier one of the same name.
SelectedItemsMap selectedItemsMap(const QList<CTableModel *> &models);

// Applies item settings to the selection models: hide (the page's way of hiding every item
// of a model) runs first for each model, then the map's settings go in through setData.
void applySelectedItems(const QList<CSelectTableModel *> &models, const SelectedItemsMap &items,
                        const std::function<void(CSelectTableModel *)> &hide);
