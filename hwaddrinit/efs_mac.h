// The MAC address file on the factory partition: checking the one that is there and putting a new one
// in place.
#ifndef HWADDRINIT_EFS_MAC_H
#define HWADDRINIT_EFS_MAC_H

namespace hwaddrinit {

// True when the MAC file exists and holds a valid address; that file is then kept as it is, except that
// its owner and mode are set again. A symbolic link in its place is not followed: it counts as a file
// that cannot be read, so that a new regular file replaces it.
bool check_efs_mac();

// Puts a new MAC file in place, its address taken from the backup, a previous repository or, when
// none gives a valid one, drawn at random. The file is written under a temporary name (created
// exclusively, never through a link), given its owner and mode, flushed and renamed over the old one,
// so a failure at any step leaves the old file as it was.
void create_efs_mac();

}  // namespace hwaddrinit

#endif  // HWADDRINIT_EFS_MAC_H
