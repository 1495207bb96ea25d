#pragma once
// A new file that replaces an old one keeps the old one's extended
// attributes, its access control list among them (the attribute
// system.posix_acl_access): without it the group bits of the mode, which
// stand for the list's mask, would be the group's own, and every named user
// or group would lose what the list gave them.

#include <string>

/// Gives the new file `fd` each extended attribute of the file at `old` that
/// it does not hold already, and takes off an access control list that it
/// got from its folder's default and the old file did not have. Raises
/// ESaveError "its extended attribute NAME cannot be kept: why" (or "its
/// access control list ...") for the first that cannot be kept, unless
/// `evenLosing`: then the new file goes without it.
void KeepAttributes(const std::string& old, int fd, bool evenLosing);
