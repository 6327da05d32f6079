// Why a device node could not be opened, in words the operator can act on: its owner, group and
// mode, and the group that gives access.
#pragma once

#include <sys/stat.h>

#include <string>

namespace rv617 {

// "owner root, group lp, mode 0660"
std::string owner_text(const struct stat& st);
// The name of the group a device node belongs to ("i2c"), or its number.
std::string group_name(const struct stat& st);
// "Permission denied on DEVICE (owner ..., group G, mode ...): add your user to the group G
// (sudo adduser $USER G), then log in again." When the group is root, whose membership is no
// answer, the administrator is asked for a rule instead. Empty when the node cannot be looked at.
std::string permission_problem(const std::string& device, const std::string& how_to_grant);

}  // namespace rv617
