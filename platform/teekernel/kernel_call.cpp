// The host stand-in of the secure-OS kernel's numbered calls: a descriptor table over host files,
// POSIX shared memory, POSIX queues and the process-information device.
#include "platform/teekernel/kernel_call.h"

#include <fcntl.h>
#include <mqueue.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/teekernel/console.h"
#include "platform/teekernel/host_config.h"
#include "platform/teekernel/host_files.h"
#include "platform/teekernel/proc_device.h"
#include "platform/teekernel/queue_envelope.h"

namespace teekernel {
namespace {

// Exit status of a process that the kernel stops with a panic.
constexpr int kPanicExitStatus = 112;
// Kernel descriptors start here, so that 0 to 2 are never handed out by mistake.
constexpr int kFirstDescriptor = 3;

// One slot of the descriptor table. The number a caller holds is the slot's index plus
// kFirstDescriptor, so index 0 is descriptor 3. kind decides which host call may work on hostFd,
// which is -1 for the process-information device because no host object stands behind it. A closed
// slot keeps its old values, so open must be tested before the rest is used.
struct Descriptor {
  NameKind kind;
  int hostFd;  // file or shared memory descriptor, or queue (mqd_t is a descriptor on Linux)
  bool open;
};

// Guards g_table for all threads of the process. It is held while a slot is looked up or changed,
// not during the host call that follows, so a blocking receive does not hold up other calls.
std::mutex g_tableMutex;
// Slots are reused but not erased: erasing one would shift the descriptor numbers of those behind
// it.
std::vector<Descriptor> g_table;

// Takes the lowest closed slot before growing the table, so numbers come back into use: with 3, 4
// and 5 open, closing 4 makes the next open return 4. The table owns hostFd from here until
// doClose.
long addDescriptor(NameKind kind, int hostFd) {
  std::lock_guard<std::mutex> lock(g_tableMutex);
  for (size_t i = 0; i < g_table.size(); ++i) {
    if (!g_table[i].open) {
      g_table[i] = {kind, hostFd, true};
      return static_cast<long>(i) + kFirstDescriptor;
    }
  }
  g_table.push_back({kind, hostFd, true});
  return static_cast<long>(g_table.size() - 1) + kFirstDescriptor;
}

// Hands out a copy of the slot, because a reference could dangle once the lock is gone and another
// thread's open makes the vector grow.
bool findDescriptor(uintptr_t fd, Descriptor* out) {
  std::lock_guard<std::mutex> lock(g_tableMutex);
  // fd is unsigned, so a negative number passed by a caller arrives as a huge value and fails the
  // upper bound. With two slots, 3 and 4 pass and 5 fails.
  if (fd < kFirstDescriptor || fd - kFirstDescriptor >= g_table.size()) return false;
  const Descriptor& d = g_table[fd - kFirstDescriptor];
  if (!d.open) return false;
  *out = d;
  return true;
}

// Read and write are separate bits here but distinct access modes on the host, so each combination
// is mapped by case: 11 (1 + 2 + 8) gives O_RDWR with O_CREAT and O_CLOEXEC. Returns -1 when
// neither read nor write is asked for.
int hostOpenFlags(uintptr_t flags) {
  int access;
  switch (flags & (kOpenRead | kOpenWrite)) {
    case kOpenRead: access = O_RDONLY; break;
    case kOpenWrite: access = O_WRONLY; break;
    case kOpenRead | kOpenWrite: access = O_RDWR; break;
    default: return -1;
  }
  return access | ((flags & kOpenCreate) ? O_CREAT : 0) | O_CLOEXEC;
}

long doOpen(uintptr_t pathArg, uintptr_t flags, uintptr_t mode) {
  const char* path = reinterpret_cast<const char*>(pathArg);
  if (path == nullptr) return -EFAULT;
  ResolvedName name;
  if (int error = resolveName(path, &name)) return -error;
  int hostFlags = hostOpenFlags(flags);
  // hostOpenFlags ignores bits it does not know, so they are refused here: flags 5 would otherwise
  // pass as a plain read.
  if (hostFlags < 0 || (flags & ~uintptr_t{kOpenRead | kOpenWrite | kOpenCreate}) != 0) return -EINVAL;
  mode_t hostMode = static_cast<mode_t>(mode & 0777);
  int fd = -1;
  switch (name.kind) {
    case NameKind::kFile:
      // The result is already a negated error and goes straight back, while the shared memory and
      // queue cases leave theirs in errno for the check after the switch.
      fd = openRootFile(name, hostFlags, hostMode);
      if (fd < 0) return fd;
      break;
    case NameKind::kSharedMemory:
      fd = shm_open(name.host.c_str(), hostFlags & ~O_CLOEXEC, hostMode);
      break;
    case NameKind::kQueue: {
      mq_attr attributes = queueAttributes();
      // The attributes count only when this call creates the queue; an existing queue keeps its
      // own.
      fd = mq_open(name.host.c_str(), hostFlags & ~O_CLOEXEC, hostMode, &attributes);
      break;
    }
    case NameKind::kProcDevice:
      // Tested for equality, so read combined with write or create is refused too.
      if (flags != kOpenRead) return -EACCES;
      return addDescriptor(name.kind, -1);
  }
  if (fd < 0) return -errno;
  return addDescriptor(name.kind, fd);
}

long doClose(uintptr_t fd) {
  Descriptor d;
  {
    std::lock_guard<std::mutex> lock(g_tableMutex);
    if (fd < kFirstDescriptor || fd - kFirstDescriptor >= g_table.size() || !g_table[fd - kFirstDescriptor].open) {
      return -EBADF;
    }
    d = g_table[fd - kFirstDescriptor];
    // The slot is given up under the lock before the host descriptor is closed, so when two
    // threads close the same number, one gets -EBADF and the host descriptor is closed once. It
    // stays given up even if the host close fails.
    g_table[fd - kFirstDescriptor].open = false;
  }
  if (d.kind == NameKind::kQueue) return mq_close(d.hostFd) == 0 ? 0 : -errno;
  if (d.kind == NameKind::kProcDevice) return 0;
  return close(d.hostFd) == 0 ? 0 : -errno;
}

long doMap(uintptr_t fd, uintptr_t length, uintptr_t protection, uintptr_t flags, uintptr_t offsetPages) {
  Descriptor d;
  if (!findDescriptor(fd, &d)) return -EBADF;
  if (d.kind != NameKind::kFile && d.kind != NameKind::kSharedMemory) return -ENODEV;
  int hostProtection;
  // Protection and flags are compared as whole values, not as bit sets, so write alone (2) gives
  // -EINVAL.
  if (protection == kProtRead) {
    hostProtection = PROT_READ;
  } else if (protection == kProtReadWrite) {
    hostProtection = PROT_READ | PROT_WRITE;
  } else {
    return -EINVAL;
  }
  int hostFlags;
  if (flags == kMapSharedMemory) {
    hostFlags = MAP_SHARED;
  } else if (flags == kMapFile) {
    // Writes through a private mapping stay in this process and do not reach the file.
    hostFlags = MAP_PRIVATE;
  } else {
    return -EINVAL;
  }
  // The offset counts pages: 2 means byte 8192.
  off_t offset = static_cast<off_t>(offsetPages) * kPageSize;
  void* address = mmap(nullptr, length, hostProtection, hostFlags, d.hostFd, offset);
  if (address == MAP_FAILED) return -errno;
  return static_cast<long>(reinterpret_cast<uintptr_t>(address));
}

// A file may take fewer bytes than asked, and the result tells how many; a queue takes the whole
// message or fails.
long doWrite(uintptr_t fd, uintptr_t buffer, uintptr_t length) {
  Descriptor d;
  if (!findDescriptor(fd, &d)) return -EBADF;
  const void* data = reinterpret_cast<const void*>(buffer);
  if (data == nullptr && length != 0) return -EFAULT;
  switch (d.kind) {
    case NameKind::kQueue:
      return sendEnvelope(d.hostFd, data, length);
    case NameKind::kFile: {
      ssize_t n = write(d.hostFd, data, length);
      return n < 0 ? -errno : n;
    }
    default:
      return -EINVAL;
  }
}

long doQueueReceive(uintptr_t fd, uintptr_t buffer, uintptr_t size, uintptr_t senderOut) {
  Descriptor d;
  if (!findDescriptor(fd, &d)) return -EBADF;
  if (d.kind != NameKind::kQueue) return -EINVAL;
  if (buffer == 0) return -EFAULT;
  // The -1 means no deadline, so the call waits until a message arrives.
  return receiveEnvelope(d.hostFd, reinterpret_cast<void*>(buffer), size,
                         reinterpret_cast<uint32_t*>(senderOut), -1);
}

long doControl(uintptr_t fd, uintptr_t command, uintptr_t argument) {
  Descriptor d;
  if (!findDescriptor(fd, &d)) return -EBADF;
  // The device is handled before the size commands, so that its handler also sees commands 0 and
  // 1.
  if (d.kind == NameKind::kProcDevice) return procControl(static_cast<uint32_t>(command), argument);
  if (d.kind != NameKind::kFile && d.kind != NameKind::kSharedMemory) return -ENOTTY;
  if (command == kControlGetSize) {
    struct stat st;
    if (fstat(d.hostFd, &st) != 0) return -errno;
    return static_cast<long>(st.st_size);
  }
  if (command == kControlSetSize && d.kind == NameKind::kSharedMemory) {
    // Shared-memory objects are made of whole pages.
    uint64_t size = (static_cast<uint64_t>(argument) + kPageSize - 1) / kPageSize * kPageSize;
    // size is rounded up by now: 5000 bytes became 8192, while 4096 and 0 stay as they are.
    return ftruncate(d.hostFd, static_cast<off_t>(size)) == 0 ? 0 : -errno;
  }
  return -ENOTTY;
}

long doUnlink(uintptr_t pathArg) {
  const char* path = reinterpret_cast<const char*>(pathArg);
  if (path == nullptr) return -EFAULT;
  ResolvedName name;
  if (int error = resolveName(path, &name)) return -error;
  int result;
  switch (name.kind) {
    case NameKind::kFile: {
      // The injected error is returned before the removal is tried, so the file stays in place.
      long injected = envNumber("TEEKERNEL_UNLINK_ERRNO", 0);
      return injected > 0 ? -injected : unlinkRootFile(name);
    }
    case NameKind::kSharedMemory: result = shm_unlink(name.host.c_str()); break;
    case NameKind::kQueue: result = mq_unlink(name.host.c_str()); break;
    default: return -EPERM;
  }
  return result == 0 ? 0 : -errno;
}

// Starting a program is recorded, not carried out: the programs of the secure OS do not run on the
// host. The root program takes process id 2 and later programs the next ids, as on a fresh boot.
long doSpawn(uintptr_t pathArg, uintptr_t attributes) {
  const char* path = reinterpret_cast<const char*>(pathArg);
  if (path == nullptr || attributes == 0) return -EFAULT;
  long injected = envNumber("TEEKERNEL_SPAWN_ERRNO", 0);
  if (injected > 0) return -injected;
  ResolvedName name;
  if (int error = resolveName(path, &name)) return -error;
  if (name.kind != NameKind::kFile) return -ENOEXEC;
  struct stat st;
  // Unlike resolveName, statRootFile returns its error already negated.
  if (int error = statRootFile(name, &st)) return error;
  if (!S_ISREG(st.st_mode)) return -ENOEXEC;
  char hex[2 * kSpawnAttrSize + 1];
  const unsigned char* block = reinterpret_cast<const unsigned char*>(attributes);
  // Each round writes two digits and a zero byte that the next round overwrites; the last one ends
  // the string, which fills all 161 characters.
  for (uint32_t i = 0; i < kSpawnAttrSize; ++i) std::snprintf(hex + 2 * i, 3, "%02x", block[i]);
  // Counted before this spawn is journalled, so it does not count itself: no earlier spawn line
  // gives 2, three give 5.
  int pid = 2 + countJournalLines("spawn ");
  journal("spawn pid=%d path=%s attr=%s", pid, path, hex);
  return pid;
}

// The journal and the console are written first, because _exit ends the process at once without
// running exit handlers.
[[noreturn]] void doPanic(uintptr_t code) {
  journal("panic pid=%d code=%ld", currentPid(), static_cast<long>(code));
  char line[64];
  int n = std::snprintf(line, sizeof line, "KERNEL PANIC: code %ld\n", static_cast<long>(code));
  writeConsole(line, static_cast<size_t>(n));
  _exit(kPanicExitStatus);
}

// Any non-zero status becomes 1, since passing 256 through would leave eight zero bits and look
// like success.
[[noreturn]] void doExit(uintptr_t status) {
  uint32_t value = static_cast<uint32_t>(status);
  journal("exit pid=%d status=0x%08x", currentPid(), value);
  // The host keeps only eight bits of a status; the journal keeps all 32.
  _exit(value == 0 ? 0 : 1);
}

long doConsoleWrite(uintptr_t channel, uintptr_t text, uintptr_t length) {
  if (channel != kConsoleChannel) return -EINVAL;
  if (text == 0 && length != 0) return -EFAULT;
  writeConsole(reinterpret_cast<const char*>(text), length);
  return static_cast<long>(length);
}

long doClockRead(uintptr_t clock, uintptr_t record) {
  // An injected error comes before the argument checks, so it shows even for a bad clock or a null
  // record.
  long injected = envNumber("TEEKERNEL_CLOCK_ERRNO", 0);
  if (injected > 0) return -injected;
  if (clock != 0) return -EINVAL;
  if (record == 0) return -EFAULT;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  TimeRecord* out = reinterpret_cast<TimeRecord*>(record);
  out->seconds = now.tv_sec;
  out->nanoseconds = static_cast<uint32_t>(now.tv_nsec);
  return 0;
}

}  // namespace

// Arguments arrive as plain machine words, and each case passes on those that its call takes.
// Panic and exit need no return, as their functions do not come back.
long call(int number, uintptr_t a0, uintptr_t a1, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5) {
  switch (number) {
    case kCallMap: return doMap(a0, a2, a3, a4, a5);  // the address hint (a1) is not honoured
    // Works on the address alone, so a mapping can be released after its descriptor was closed.
    case kCallUnmap: return munmap(reinterpret_cast<void*>(a0), a1) == 0 ? 0 : -errno;
    case kCallClose: return doClose(a0);
    case kCallOpen: return doOpen(a0, a1, a2);
    case kCallQueueReceive: return doQueueReceive(a0, a1, a2, a3);
    case kCallWrite: return doWrite(a0, a1, a2);
    case kCallSpawn: return doSpawn(a0, a1);
    case kCallPanic: doPanic(a0);
    case kCallControl: return doControl(a0, a1, a2);
    case kCallGetPid: return currentPid();
    case kCallConsoleWrite: return doConsoleWrite(a0, a1, a2);
    case kCallExit: doExit(a0);
    case kCallUnlink: return doUnlink(a0);
    case kCallClockRead: return doClockRead(a0, a1);
    default: return -ENOSYS;
  }
}

}  // namespace teekernel
