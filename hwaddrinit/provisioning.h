// The whole start-up run of the provisioning program, in its fixed order.
#ifndef HWADDRINIT_PROVISIONING_H
#define HWADDRINIT_PROVISIONING_H

namespace hwaddrinit {

// Makes sure a valid MAC file exists, then toggles wlan0 when the firmware version file asks for the
// manufacturing firmware. Failures are logged; none stops the later steps.
void run_provisioning();

}  // namespace hwaddrinit

#endif  // HWADDRINIT_PROVISIONING_H
