#include "applicationfont.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

QString registerApplicationFont()
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/7Segment.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return QString();
    // The file's own family name is not "7Segment"; the fronts find it by substitution.
    QFont::insertSubstitution(QStringLiteral("7Segment"), families.first());
    return families.first();
}
