// How the host stand-in of the secure-OS kernel is steered: the environment of the process that makes
// the calls. Read at each call, so a test may change it between calls and a child inherits it.
//
//   TEEKERNEL_ROOT         root directory of the secure OS's file system (file paths resolve under it)
//   TEEKERNEL_NS           prefix of the host POSIX shared-memory and queue names (default "teekernel"),
//                          so that parallel tests do not meet
//   TEEKERNEL_CONSOLE      file that receives the console (appended); standard error when unset
//   TEEKERNEL_JOURNAL      file that receives one line per kernel event: spawn, exit, panic
//   TEEKERNEL_VERSION      the version text of the process-information device
//   TEEKERNEL_PID          the process id the kernel reports to this process (default: the host pid)
//   TEEKERNEL_SPAWN_ERRNO  makes every spawn fail with this error number
//   TEEKERNEL_CLOCK_ERRNO  makes every clock read fail with this error number
//   TEEKERNEL_UNLINK_ERRNO makes every unlink of a file fail with this error number
#ifndef PLATFORM_TEEKERNEL_HOST_CONFIG_H
#define PLATFORM_TEEKERNEL_HOST_CONFIG_H

#include <string>

namespace teekernel {

// What a name of the secure OS refers to.
enum class NameKind { kFile, kSharedMemory, kQueue, kProcDevice };

struct ResolvedName {
  NameKind kind;
  std::string host;   // host path of a file, or host POSIX object name ("/ns.shm.1")
  std::string root;   // files: the host folder of the root
  std::string below;  // files: the path below the root, as the name gave it
};

// Resolves a secure-OS name. Returns 0, or a positive error number: EINVAL for a malformed name or a
// file path that could leave the root (absolute, "..", "." or empty components), ENOENT for an
// unknown name space, ENODEV when no root directory is configured.
int resolveName(const char* name, ResolvedName* out);

// The host POSIX queue name of a process's own queue, "mq://msg-%08x".
std::string ownQueueHostName(int pid);

// The process id the kernel reports for the calling process.
int currentPid();

// The value of an integer setting, or fallback when it is unset or not a number.
long envNumber(const char* name, long fallback);

// The version text of the process-information device.
std::string versionText();

// The prefix of host object names (TEEKERNEL_NS).
std::string objectPrefix();

}  // namespace teekernel

#endif  // PLATFORM_TEEKERNEL_HOST_CONFIG_H
