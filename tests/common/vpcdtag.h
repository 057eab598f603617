#pragma once

#include "pythonserver.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The ISO 15693 tag emulator (vpcd_tag.py) lying on the first virtual reader of the shared
// PC/SC daemon, and the control of that daemon for tests that take it away. Tests using it
// hold the CTest resource lock "pcscd".
class VpcdTag
{
public:
    VpcdTag();
    ~VpcdTag();
    VpcdTag(const VpcdTag &) = delete;
    VpcdTag &operator=(const VpcdTag &) = delete;

    // Lays the tag on the reader, with the emulator's options; false when it did not get
    // there (see errorString()).
    bool lay(const QStringList &arguments = QStringList());
    // Takes the tag away and waits until the daemon has seen it go, so that the next test
    // finds an empty reader; its memory image can then be read.
    void remove();
    QByteArray image() const;
    // The tag commands the tag has received so far, in hex, one per entry.
    QStringList commandLog() const;
    // What a tag hears first on its arrival, as commandLog() shows it: the scan's NDEF poll
    // and its read of the parameter version.
    static QStringList arrivalScan();
    QString errorString() const;

    // Stop and start the daemon the test fixture runs; both wait until it is done.
    static bool stopDaemon();
    static bool startDaemon();

private:
    PythonServer emulator;
    QString dumpPath;
    QString logPath;
    bool onReader = false;
    int removalsBefore = 0;
};
