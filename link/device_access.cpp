/*
 * Turns a device node's stat into text an operator can act on: owner and group by name when the
 * user and group databases know them, else by number, plus the octal mode; permission_problem
 * joins these with advice on how to get access.
 */
#include "link/device_access.h"

#include <grp.h>
#include <pwd.h>

#include <cstdio>

namespace rv617 {

std::string group_name(const struct stat& st) {
    if (const struct group* gr = getgrgid(st.st_gid)) return gr->gr_name;
    return std::to_string(st.st_gid);
}

std::string owner_text(const struct stat& st) {
    std::string owner = std::to_string(st.st_uid);
    if (const passwd* pw = getpwuid(st.st_uid)) owner = pw->pw_name;
    char mode[8];
    // Only the low twelve bits are shown, the permission, setuid, setgid and sticky bits; e.g.
    // mode 0100660 prints as 0660.
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return "owner " + owner + ", group " + group_name(st) + ", mode " + mode;
}

std::string permission_problem(const std::string& device, const std::string& how_to_grant) {
    struct stat st {};
    // When stat fails, the caller gets an empty string and no advice.
    if (::stat(device.c_str(), &st) != 0) return {};
    const std::string group = group_name(st);
    std::string text = "Permission denied on " + device + " (" + owner_text(st) + "): ";
    // Membership of root gives nothing a user should have; the node needs a rule of its own.
    if (st.st_gid == 0 || (st.st_mode & 0060) == 0) return text + how_to_grant;
    return text + "add your user to the group " + group + " (\"sudo adduser $USER " + group +
           "\"), then log in again.";
}

}  // namespace rv617
