// The files, owner, mode and interface the provisioning program works on, and its log tag. They are
// fixed by the handset's factory partition layout and by the Wi-Fi service that reads the MAC file.
#ifndef HWADDRINIT_PATHS_H
#define HWADDRINIT_PATHS_H

#include <sys/types.h>

namespace hwaddrinit {

inline constexpr char kLogTag[] = "hwaddrinit";

// Directory of the factory partition that holds the Wi-Fi MAC address file.
inline constexpr char kEfsWifiDir[] = "/efs/wifi";
// The same, one component at a time: the partition's mount point and the names inside it.
inline constexpr char kEfsDir[] = "/efs";
inline constexpr char kEfsWifiDirName[] = "wifi";
inline constexpr char kMacFileName[] = ".mac.info";
// A new MAC file is written under a name of this prefix and six letters or digits drawn per run, in
// the MAC file's folder, then renamed into place, so a reader never sees a half-written address.
inline constexpr char kMacTempPrefix[] = ".mac.info.tmp.";
inline constexpr unsigned kMacTempSuffixLength = 6;
// Backup written at the factory, the first source for a new MAC file.
inline constexpr char kMacBackupFile[] = "/efs/wifi/.mac.cob";
// Where earlier software releases kept the address, tried in this order after the backup.
inline constexpr const char* kPreviousRepositories[] = {
    "/efs/imei/.nvmac.info",
    "/data/.nvmac.info",
    "/data/.mac.info",
    "/data/misc/wifi/.mac.info",
};
// Written by the Wi-Fi driver once it has run its normal firmware; empty until then.
inline constexpr char kWifiVersionFile[] = "/data/.wifiver.info";

// Android's system user and radio group, through which the Wi-Fi service reads the MAC file.
inline constexpr uid_t kMacFileOwner = 1000;
inline constexpr gid_t kMacFileGroup = 1001;
inline constexpr mode_t kMacFileMode = 0660;

inline constexpr char kWifiInterface[] = "wlan0";

}  // namespace hwaddrinit

#endif  // HWADDRINIT_PATHS_H
