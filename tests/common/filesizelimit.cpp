/*
 * Caps the size of files this process can write by lowering RLIMIT_FSIZE and ignoring SIGXFSZ,
 * either for an object's lifetime or for good.
 */
#include "filesizelimit.h"

#include <csignal>
#include <sys/resource.h>

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    rlimit limit = {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    previousLimit = limit.rlim_cur;
    previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit changes; the hard limit stays, so the destructor may raise it again.
    limit.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit = {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(previousLimit);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, previousHandler);
}

void FileSizeLimit::apply(qint64 bytes)
{
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}
