/*
 * Switches the process to another user's ids for the lifetime of an object, and opens up files and
 * folders for that user. The static helpers change permissions, which only an owner or root may
 * do, so for root's paths they have to run before an object becomes active.
 */
#include "otheruser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool userIds(uid_t *uid, gid_t *gid)
{
    const passwd *entry = ::getpwnam("nobody");
    if (!entry)
        return false;
    *uid = entry->pw_uid;
    *gid = entry->pw_gid;
    return true;
}

} // namespace

OtherUser::OtherUser()
{
    uid_t uid = 0;
    gid_t gid = 0;
    if (::geteuid() != 0 || !userIds(&uid, &gid))
        return;
    // Real and effective ids change (access() checks the real one), the saved ones stay root's,
    // so that the destructor may return.
    if (::setresgid(gid, gid, 0) != 0)
        return;
    // The group was changed first, because without an effective root id the process may no longer
    // switch to any group it likes. When the user cannot be changed, the group goes back and the
    // object stays inactive.
    if (::setresuid(uid, uid, 0) != 0) {
        (void)::setresgid(0, 0, 0);
        return;
    }
    active = true;
}

OtherUser::~OtherUser()
{
    // Both calls succeed without root rights because the saved ids are still 0.
    if (!active)
        return;
    (void)::setresuid(0, 0, 0);
    (void)::setresgid(0, 0, 0);
}

namespace {

// Every folder on the way may be passed (a temporary folder is its owner's only).
bool passable(const QDir &folder)
{
    // Climbs from the folder up to the root and adds only the right to pass, so a folder with mode
    // 0700 becomes 0711. Folders that others can already pass are left alone.
    for (QDir dir = folder; !dir.isRoot(); dir.cdUp()) {
        const QFile::Permissions permissions = QFileInfo(dir.absolutePath()).permissions();
        if (!(permissions & QFile::ExeOther)
            && !QFile::setPermissions(dir.absolutePath(), permissions | QFile::ExeGroup | QFile::ExeOther))
            return false;
    }
    return true;
}

const QFile::Permissions WritableByAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                         | QFile::ReadOther | QFile::WriteOther;
const QFile::Permissions FolderOpenToAll = WritableByAll | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

} // namespace

bool OtherUser::shareFile(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    // Mode 0755: others may list and enter the folder, but not create, replace or remove files in
    // it.
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const QDir folder = file.absoluteDir();
    return passable(folder) && QFile::setPermissions(folder.absolutePath(), everyone)
           && QFile::setPermissions(path, WritableByAll);
}

bool OtherUser::shareFileInStickyFolder(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile() || !passable(file.absoluteDir()))
        return false;
    // QFile::Permissions has no flag for the sticky bit, hence the direct chmod() to mode 1777.
    const QByteArray folder = QFile::encodeName(file.absolutePath());
    return ::chmod(folder.constData(), S_ISVTX | S_IRWXU | S_IRWXG | S_IRWXO) == 0
           && QFile::setPermissions(path, WritableByAll);
}

bool OtherUser::openFolder(const QString &path)
{
    return passable(QDir(path)) && QFile::setPermissions(path, FolderOpenToAll);
}
