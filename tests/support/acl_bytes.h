#pragma once
// Access control lists for tests that set them as the extended attribute
// system.posix_acl_access (or _default), so that no ACL tool is needed.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// An access control list as the kernel keeps it in system.posix_acl_access:
// a version word, then (tag, permissions, id) for each entry in tag order.
struct TAclEntry {
  std::uint16_t Tag, Perm;
  std::uint32_t Id;
};
inline constexpr std::uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
inline constexpr std::uint32_t kNoId = 0xffffffffu, kNobody = 65534;

inline std::string AclBytes(const std::vector<TAclEntry>& entries) {
  std::string bytes(4, '\0');
  const std::uint32_t version = 2;
  std::memcpy(bytes.data(), &version, 4);
  for (const TAclEntry& e : entries) {
    char entry[8];
    std::memcpy(entry, &e.Tag, 2);
    std::memcpy(entry + 2, &e.Perm, 2);
    std::memcpy(entry + 4, &e.Id, 4);
    bytes.append(entry, 8);
  }
  return bytes;
}

// u::rw-, u:nobody:rw-, g::r--, m::rw-, o::---: `ls -l` shows -rw-rw---- (the
// group bits are the mask); the owning group may only read.
inline const std::string kNobodyMayWrite = AclBytes({{kUserObj, 6, kNoId}, {kUser, 6, kNobody}, {kGroupObj, 4, kNoId},
                                                     {kMask, 6, kNoId}, {kOther, 0, kNoId}});
