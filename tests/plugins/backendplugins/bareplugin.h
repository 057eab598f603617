#pragma once

#include <QObject>

// A Qt plug-in that does not implement the device plug-in interface.
class BarePlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.morvane.kelvara.test.bare")
};
