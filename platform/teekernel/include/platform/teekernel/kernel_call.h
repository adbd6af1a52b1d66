// The numbered call interface of the secure-OS kernel, as the service library reaches it.
//
// On the handset this is a trap into the secure-OS kernel. Here a host stand-in implements the same
// calls over Linux: regular files under a root directory (reached without following links, see
// host_files.h), named shared memory on POSIX shared memory, message queues on POSIX queues, a
// recording process spawner, a process-information device and a console that tests can capture (see
// host_config.h for the environment that steers it).
#ifndef PLATFORM_TEEKERNEL_KERNEL_CALL_H
#define PLATFORM_TEEKERNEL_KERNEL_CALL_H

#include <cstdint>

namespace teekernel {

// Call numbers. Every call returns a non-negative result or a negated Linux error number.
enum CallNumber : int {
  kCallMap = 3,             // descriptor, address hint, length, protection, flags, offset in pages
  kCallUnmap = 4,           // address, length
  kCallClose = 6,           // descriptor
  kCallOpen = 7,            // path, flags, mode
  kCallQueueReceive = 8,    // descriptor, buffer, size, sender out (uint32_t*, may be null)
  kCallWrite = 9,           // descriptor, buffer, length (also sends on a queue)
  kCallSpawn = 11,          // path, attribute block (80 bytes)
  kCallPanic = 12,          // code
  kCallControl = 15,        // descriptor, command, argument
  kCallGetPid = 17,         // none
  kCallConsoleWrite = 18,   // channel, text, length
  kCallExit = 49,           // status
  kCallUnlink = 62,         // path
  kCallClockRead = 63,      // clock, TimeRecord*
};

// Open flags, protections and mapping flags of the kernel.
constexpr uint32_t kOpenRead = 1;
constexpr uint32_t kOpenWrite = 2;
constexpr uint32_t kOpenCreate = 8;
constexpr uint32_t kProtRead = 1;
constexpr uint32_t kProtReadWrite = 3;
constexpr uint32_t kMapFile = 8;
constexpr uint32_t kMapSharedMemory = 16;
constexpr uint32_t kPageSize = 4096;
constexpr uint32_t kConsoleChannel = 3;
constexpr uint32_t kSpawnAttrSize = 80;

// Control commands that the kernel itself gives a meaning on files and shared-memory objects.
constexpr uint32_t kControlGetSize = 0;
constexpr uint32_t kControlSetSize = 1;

// The time record of the clock read: signed seconds, then nanoseconds.
struct TimeRecord {
  int64_t seconds;
  uint32_t nanoseconds;
};

// Issues one kernel call.
long call(int number, uintptr_t a0 = 0, uintptr_t a1 = 0, uintptr_t a2 = 0, uintptr_t a3 = 0,
          uintptr_t a4 = 0, uintptr_t a5 = 0);

}  // namespace teekernel

#endif  // PLATFORM_TEEKERNEL_KERNEL_CALL_H
