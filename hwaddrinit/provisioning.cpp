// The start-up order: wait briefly for the factory partition, clear what interrupted runs left, check
// or create the MAC file, then reload the Wi-Fi firmware when needed.
#include "provisioning.h"

#include <unistd.h>

#include "efs_mac.h"
#include "hwaddrinit_log.h"
#include "mac_driver.h"
#include "paths.h"
#include "unique_fd.h"

namespace hwaddrinit {
namespace {

// Grace period for a partition still being mounted, and for the driver between up and down.
constexpr useconds_t kSettleMicroseconds = 500000;

}  // namespace

void run_provisioning() {
  if (::access(kEfsWifiDir, R_OK | W_OK | X_OK) != 0) {
    HWADDRINIT_LOGE("factory file system is not ready yet");
    ::usleep(kSettleMicroseconds);
  }
  const UniqueFd wifiDir = open_efs_wifi_dir();
  remove_leftover_temp_files(wifiDir.get());
  if (!check_efs_mac(wifiDir.get())) create_efs_mac(wifiDir.get());

  if (!wifi_firmware_needs_reload()) return;
  load_mac_driver();
  ::usleep(kSettleMicroseconds);
  HWADDRINIT_LOGE("Unload mac driver\n");
  unload_mac_driver();
}

}  // namespace hwaddrinit
