/*
 * Sets four static texts of QCoreApplication; a QSettings built without arguments, as in the main
 * widget, finds its store by name and organization.
 */
#include "applicationidentity.h"

#include "buildsettings.h"

#include <QCoreApplication>

void setApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Kelvara Zudozevi 4.0"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVARA_VERSION));
    QCoreApplication::setOrganizationName(QString::fromUtf8(BuildSettings::OrganizationName));
    QCoreApplication::setOrganizationDomain(QString::fromUtf8(BuildSettings::OrganizationDomain));
}
