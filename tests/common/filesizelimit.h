#pragma once

#include <QtGlobal>

// A full disk without one: files may not grow beyond a size, and a write beyond it fails
// (EFBIG) instead of ending the process with SIGXFSZ. While the object lives it holds for
// this process; the earlier limit and signal handling are back after it.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // For good, as a child process sets it up between fork and exec (async-signal-safe).
    static void apply(qint64 bytes);

private:
    quint64 previousLimit = 0;
    void (*previousHandler)(int) = nullptr;
};
