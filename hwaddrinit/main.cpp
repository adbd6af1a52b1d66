// hwaddrinit: run once early at start-up, with no arguments, to provision the Wi-Fi MAC address.
// Always exits 0 so that a missing partition or interface never holds up the rest of start-up.
#include "provisioning.h"

int main() {
  hwaddrinit::run_provisioning();
  return 0;
}
