// Bringing the Wi-Fi interface up and down, which makes the driver load its manufacturing firmware
// when the normal firmware has never run.
#ifndef HWADDRINIT_MAC_DRIVER_H
#define HWADDRINIT_MAC_DRIVER_H

namespace hwaddrinit {

// True when the firmware version file exists but holds at most one byte, so the manufacturing
// firmware must be loaded; logs the decision.
bool wifi_firmware_needs_reload();

// Sets IFF_UP on wlan0 through the interface flag ioctls; logs the flags read and any failure.
void load_mac_driver();
// Clears IFF_UP on wlan0 the same way.
void unload_mac_driver();

}  // namespace hwaddrinit

#endif  // HWADDRINIT_MAC_DRIVER_H
