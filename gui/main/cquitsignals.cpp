#include "cquitsignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const int QuitSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The writing end of the newest object's socket pair; the handler may use nothing else.
volatile sig_atomic_t writer = -1;

void handleSignal(int number)
{
    const int saved = errno;
    const char byte = char(number);
    // A full socket already holds a request to end; nothing more is needed then.
    const ssize_t written = writer >= 0 ? ::write(writer, &byte, 1) : 0;
    Q_UNUSED(written)
    errno = saved;
}

} // namespace

CQuitSignals::CQuitSignals(QObject *parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        return;
    // A flood of signals must not block the handler on a full socket.
    ::fcntl(sockets[0], F_SETFL, ::fcntl(sockets[0], F_GETFL) | O_NONBLOCK);
    notifier = new QSocketNotifier(sockets[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &CQuitSignals::readSignal);
    previousWriter = writer;
    writer = sockets[0];
    struct sigaction action = {};
    action.sa_handler = handleSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        ::sigaction(QuitSignals[i], &action, &previous[i]);
}

CQuitSignals::~CQuitSignals()
{
    if (!notifier)
        return;
    for (int i = 0; i < 3; ++i)
        ::sigaction(QuitSignals[i], &previous[i], nullptr);
    writer = previousWriter;
    delete notifier;
    ::close(sockets[0]);
    ::close(sockets[1]);
}

void CQuitSignals::readSignal()
{
    char byte = 0;
    if (::read(sockets[1], &byte, 1) == 1)
        emit received(int(byte));
}
