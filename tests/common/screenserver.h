#pragma once

#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

// An X server of a given screen size (Xvfb) for a child run of the suite on the xcb platform,
// as the program runs on a technician's screen: on the display KELVARA_TEST_DISPLAY names, or on
// the first free one the server finds. Ended by the destructor.
class ScreenServer
{
public:
    ~ScreenServer();

    // False when no Xvfb is installed or it does not come up.
    bool start(const QSize &size);
    // Runs this suite's function (with its data tag) as a child on the server, with its own
    // settings folder and the variable runVariable set; true when the child passed.
    bool runChild(const QString &function, const QString &runVariable, QByteArray *output);

    QString display;

private:
    QProcess process;
};
