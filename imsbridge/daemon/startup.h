// Start-up of the daemon: the switch to the handset user's system identity, the registration with
// the IMS stack, and the arming of the control socket that init hands over.
#ifndef IMSBRIDGE_DAEMON_STARTUP_H
#define IMSBRIDGE_DAEMON_STARTUP_H

#include <cstdint>

class OrqIms;

namespace telbridged {

// The capabilities the daemon keeps: CHOWN, DAC_OVERRIDE, DAC_READ_SEARCH, SETUID, NET_ADMIN,
// NET_RAW and SYS_ADMIN (numbers 0, 1, 2, 7, 12, 13, 21).
inline constexpr uint32_t kKeptCapabilities = 0x203087;
// The system application id within a handset user.
inline constexpr unsigned kSystemAppId = 1000;

// Switches to the system identity of the handset user named by "sys.ims.current_uid", keeping only
// kKeptCapabilities. A daemon started with privileges that cannot shed them ends here instead of
// running on as root.
void SwitchUser();
// Registers with the stack and arms the control socket; ends the process on failure.
void ImsRegister();
// The listening descriptor that init passed in ANDROID_SOCKET_<name>, or -1 when the variable is
// missing or is not a decimal number naming an open descriptor that select can watch.
int ImsSocketFromEnvironment(const char* name);
// The stack instance every handler submits to.
OrqIms* ImsStack();

}  // namespace telbridged

#endif  // IMSBRIDGE_DAEMON_STARTUP_H
