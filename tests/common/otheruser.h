#pragma once

#include <QString>

#include <sys/types.h>

// A user without root rights for one scope: while the object lives, this process (all its
// threads) acts as the user "nobody", so that folder permissions hold as they do for any
// user; root again after it. Active only when the process runs as root.
class OtherUser
{
public:
    OtherUser();
    ~OtherUser();
    OtherUser(const OtherUser &) = delete;
    OtherUser &operator=(const OtherUser &) = delete;

    bool isActive() const { return active; }

    // A folder in which that user may not create files, holding a file that it may write,
    // as shared service folders are often set up: the folder and the path to it are open to
    // every user, the folder stays root's. False when it could not be set up.
    static bool shareFile(const QString &path);
    // A folder in which every user may create files but only a file's owner may replace or
    // remove it (the sticky bit, as /tmp), holding a file of root's that every user may write.
    static bool shareFileInStickyFolder(const QString &path);
    // A folder in which every user may create files, and the path to it open to every user.
    static bool openFolder(const QString &path);

private:
    bool active = false;
};
