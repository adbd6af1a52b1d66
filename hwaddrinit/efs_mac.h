// The MAC address file on the factory partition: checking the one that is there and putting a new one
// in place. Everything is done relative to one descriptor of the MAC file's folder, so that a link
// planted on the way cannot send a read, a change of owner or the new file elsewhere.
#ifndef HWADDRINIT_EFS_MAC_H
#define HWADDRINIT_EFS_MAC_H

#include "unique_fd.h"

namespace hwaddrinit {

// Opens the MAC file's folder: "/efs" as it is (only root can put a link in the system's root, and some
// layouts do), then "wifi" inside it without following a link. A link there is refused with a log line;
// any failure gives an invalid descriptor, which the functions below accept.
UniqueFd open_efs_wifi_dir();

// Removes the temporary files that runs cut off before their rename left in the folder: regular files
// named like ours that no running instance holds. Links, FIFOs and folders of that name are left alone.
void remove_leftover_temp_files(int wifiDir);

// True when the MAC file exists and holds a valid address; that file is then kept as it is, and its
// owner and mode are set again when it is a regular file of one link (another link would carry the
// change to a file that is not ours). A link, FIFO or other non-regular file in its place counts as a
// file that cannot be read, so that a new regular file replaces it.
bool check_efs_mac(int wifiDir);

// Puts a new MAC file in place, its address taken from the backup, a previous repository or, when
// none gives a valid one, drawn at random. The file is written under a temporary name of its own
// (created exclusively, never through a link), given its owner and mode, flushed and renamed over the
// old one, so a failure at any step leaves the old file as it was and no temporary file behind.
void create_efs_mac(int wifiDir);

}  // namespace hwaddrinit

#endif  // HWADDRINIT_EFS_MAC_H
