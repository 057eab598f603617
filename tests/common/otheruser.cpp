#include "otheruser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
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
    if (::setresuid(uid, uid, 0) != 0) {
        (void)::setresgid(0, 0, 0);
        return;
    }
    active = true;
}

OtherUser::~OtherUser()
{
    if (!active)
        return;
    (void)::setresuid(0, 0, 0);
    (void)::setresgid(0, 0, 0);
}

bool OtherUser::shareFile(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // Every folder on the way may be passed (a temporary folder is its owner's only).
    QDir folder = file.absoluteDir();
    for (QDir dir = folder; !dir.isRoot(); dir.cdUp()) {
        const QFile::Permissions permissions = QFileInfo(dir.absolutePath()).permissions();
        if (!(permissions & QFile::ExeOther)
            && !QFile::setPermissions(dir.absolutePath(), permissions | QFile::ExeGroup | QFile::ExeOther))
            return false;
    }
    return QFile::setPermissions(folder.absolutePath(), everyone)
           && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                              | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);
}
