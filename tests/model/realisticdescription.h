#pragma once

#include "celementmap.h"
#include "cxmlparser.h"

#include <QDir>
#include <QHash>
#include <QPair>
#include <QString>

// The realistic description of the test data with its CRC trailer, read as the device
// activation reads it; its objects feed the models under test.
class RealisticDescription
{
public:
    static QString path(const QString &relative)
    {
        return QDir(QStringLiteral(KELVARA_DESCRIPTIONS_DIR)).filePath(relative);
    }

    bool load() { return parser.readFileContent(path(QStringLiteral("Morvane_DT4620_P105.xml"))); }

    // A copy, so that a test may change it before building a model.
    CElementMap object(const QString &name) const
    {
        const CElementMap *map = parser.content.value(name, nullptr);
        return map ? *map : CElementMap();
    }

    QHash<QString, QHash<QString, QString>> translations() const
    {
        const QPair<QString, QHash<QString, QString>> english =
            parser.readDeviceLanguages(path(QStringLiteral("translations/Morvane_DT4620_english.xml")));
        return {{english.first, english.second}};
    }

private:
    CXmlParser parser;
};
