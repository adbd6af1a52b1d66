// The firmware version check and the wlan0 up/down toggle through SIOCGIFFLAGS and SIOCSIFFLAGS.
#include "mac_driver.h"

#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "hwaddrinit_log.h"
#include "input_file.h"
#include "paths.h"
#include "unique_fd.h"

namespace hwaddrinit {
namespace {

// Reads wlan0's flags, sets or clears IFF_UP and writes them back; `function` names the caller in the
// log lines. Returns true when the new flags were written.
bool set_interface_up(bool up, const char* function) {
  UniqueFd sock(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!sock) {
    HWADDRINIT_LOGE("%s: socket(PF_INET,SOCK_DGRAM)", function);
    return false;
  }
  struct ifreq ifr;
  std::memset(&ifr, 0, sizeof ifr);
  std::strncpy(ifr.ifr_name, kWifiInterface, IFNAMSIZ - 1);
  if (::ioctl(sock.get(), SIOCGIFFLAGS, &ifr) != 0) {
    HWADDRINIT_LOGE("%s: ioctl(ioctl_sock, SIOCGIFFLAGS, &ifr)", function);
    return false;
  }
  HWADDRINIT_LOGE("flag : 0x%04x", static_cast<unsigned>(static_cast<unsigned short>(ifr.ifr_flags)));
  if (up)
    ifr.ifr_flags = static_cast<short>(ifr.ifr_flags | IFF_UP);
  else
    ifr.ifr_flags = static_cast<short>(ifr.ifr_flags & ~IFF_UP);
  if (::ioctl(sock.get(), SIOCSIFFLAGS, &ifr) != 0) {
    HWADDRINIT_LOGE("%s: ioctl(ioctl_sock, SIOCSIFFLAGS, &ifr)", function);
    return false;
  }
  return true;
}

}  // namespace

bool wifi_firmware_needs_reload() {
  HWADDRINIT_LOGE("Check wifiver info file..");
  UniqueFd fd = open_regular_input(AT_FDCWD, kWifiVersionFile);
  if (!fd) {
    HWADDRINIT_LOGE("Can not access wifiver.info file");
    return false;
  }
  // One byte is what the driver leaves when it wrote no version, only a line end.
  if (::lseek(fd.get(), 0, SEEK_END) > 1) {
    HWADDRINIT_LOGE("Do not need to load firmware.");
    return false;
  }
  HWADDRINIT_LOGI("There is no data on wifiver.info file, reload mfg firmware.");
  return true;
}

void load_mac_driver() {
  if (set_interface_up(true, "load_mac_driver")) HWADDRINIT_LOGI("wlan0 interface is successfully up");
}

void unload_mac_driver() { set_interface_up(false, "unload_mac_driver"); }

}  // namespace hwaddrinit
