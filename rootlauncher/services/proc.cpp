// One control command on "sys://proc" per wrapper, and spawning.
#include "proc.h"

#include <cerrno>
#include <cstring>

#include "rootlauncher/services/program_log.h"
#include "syscalls.h"

namespace secureos {
namespace {

enum class Close { kIgnoreFailure, kPanicOnFailure };

// Opens the device, issues command with argument, closes. -1 at once when the open fails.
int proc_control(uint32_t command, uintptr_t argument, Close closing) {
  int fd = sys_open("sys://proc", O_READ, 0);
  if (fd < 0) return -1;
  long result = sys_control(fd, command, argument);
  // The close may change errno, so the command's own value is kept and put back for the caller.
  int saved = errno;
  if (sys_close(fd) != 0 && closing == Close::kPanicOnFailure) sys_panic(errno);
  errno = saved;
  return static_cast<int>(result);
}

uintptr_t arg(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// The ten words match those of root_spawn_attr except the first, which is 0 here and 40 there.
constexpr spawn_attr kDefaultSpawnAttr = {
    "dev_ta", "dev_ta", {0, 0}, {0, 7, 0, 15, 0, 0x4000, 0, 0xFFFFFFFF, 0xFFFFFFFF, 1}, {0, 0, 0, 0}};

}  // namespace

const spawn_attr& default_spawn_attr() { return kDefaultSpawnAttr; }

int spawn(const char* path, const spawn_attr* attributes) {
  spawn_attr block = kDefaultSpawnAttr;
  return sys_spawn(path, attributes != nullptr ? attributes : &block);
}

int proc_cmd_0(uint32_t a, uint32_t b) {
  // The second word is b times four, so 3 is sent as 12; b must stay below 0x40000000 or the
  // product wraps.
  uint32_t block[2] = {a, b * 4};
  return proc_control(0, arg(block), Close::kIgnoreFailure);
}

int proc_cmd_1(void* p) { return proc_control(1, arg(p), Close::kPanicOnFailure); }

int proc_cmd_2() { return proc_control(2, 0, Close::kIgnoreFailure); }

int proc_cmd_3(uint32_t a, uint32_t b, uint32_t n) {
  // n sits in the middle slot, which is also where the result is read: on success the caller gets
  // whatever that word holds after the command.
  uint32_t block[3] = {a, n, b};
  return proc_control(3, arg(block), Close::kIgnoreFailure) < 0 ? -1 : static_cast<int>(block[1]);
}

int proc_cmd_4(uint32_t a, uint32_t b, uint32_t n) {
  uint32_t block[3] = {a, n, b};
  return proc_control(4, arg(block), Close::kPanicOnFailure) < 0 ? -1 : static_cast<int>(block[1]);
}

int proc_cmd_5(uint32_t a, uint32_t* out1, uint32_t* out2, uint32_t d) {
  uint32_t block[4] = {a, d, 0, 0};
  int result = proc_control(5, arg(block), Close::kIgnoreFailure);
  // The outputs are written only on success; after a failure the caller's variables keep their old
  // values.
  if (result >= 0) {
    *out1 = block[2];
    *out2 = block[3];
  }
  return result;
}

int proc_cmd_6(uint32_t a, uint32_t out[2]) {
  uint32_t block[3] = {a, 0, 0};
  int result = proc_control(6, arg(block), Close::kIgnoreFailure);
  if (result >= 0) {
    out[0] = block[1];
    out[1] = block[2];
  }
  return result;
}

int proc_cmd_7(uint32_t a, uint32_t b, uint32_t out[6]) {
  uint32_t block[8] = {a, b};
  int result = proc_control(7, arg(block), Close::kIgnoreFailure);
  // Copied even when the command fails. The block's unnamed words start at zero, so out then holds
  // zeros unless the kernel wrote something.
  std::memcpy(out, block + 2, 6 * sizeof(uint32_t));
  return result;
}

int proc_cmd_8(void* p) { return proc_control(8, arg(p), Close::kIgnoreFailure); }

int proc_cmd_9(uint32_t a, uint32_t b, uint32_t n, uint32_t* io) {
  // Slot 3 carries *io in and back out, so io must point to a set value; it is stored back
  // whatever the result.
  uint32_t block[6] = {a, b, 0, *io, 0, n};
  int result = proc_control(9, arg(block), Close::kIgnoreFailure);
  *io = block[3];
  return result;
}

int proc_cmd_10(uint32_t* out1, uint32_t* out2, uint32_t* out3, uint32_t* out4) {
  uint32_t block[4] = {};
  int result = proc_control(10, arg(block), Close::kIgnoreFailure);
  uint32_t* outs[4] = {out1, out2, out3, out4};
  for (int i = 0; i < 4; ++i) {
    // Null means the caller does not want that word; the others are stored even after a failure,
    // as zeros if the kernel left them alone.
    if (outs[i] != nullptr) *outs[i] = block[i];
  }
  return result;
}

int proc_cmd_11(uint32_t* out1, uint32_t* out2) {
  uint32_t block[2] = {};
  int result = proc_control(11, arg(block), Close::kIgnoreFailure);
  if (out1 != nullptr) *out1 = block[0];
  if (out2 != nullptr) *out2 = block[1];
  return result;
}

int proc_cmd_12(void* p) { return proc_control(12, arg(p), Close::kIgnoreFailure); }

int proc_cmd_13(uint32_t a, uint32_t b) {
  uint32_t block[2] = {a, b};
  return proc_control(13, arg(block), Close::kIgnoreFailure);
}

// Sums the regions into two groups chosen by bit 0 of the flags: words 0 and 1 for those with the
// bit set, 2 and 3 for the rest. Two flagged regions with A of 10 and 20 leave 30 in word 0.
int get_kernel_mem_info(kernel_mem_info* out) {
  uint32_t count = 0;
  if (proc_control(15, arg(&count), Close::kPanicOnFailure) != 0) {
    SECUREOS_LOG_ERR("Failed to get number of mem regions, errno %d\n", errno);
    return -1;
  }
  // Cleared only once the count is known: a failure before this leaves *out untouched, a later one
  // leaves the sums reached so far.
  std::memset(out, 0, sizeof *out);
  uint32_t* w = out->words;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t region[8] = {i};  // i, then A to F and the flags from the kernel
    if (proc_control(16, arg(region), Close::kPanicOnFailure) != 0) {
      SECUREOS_LOG_ERR("Failed to get information about region %d, errno: %d", static_cast<int>(i), errno);
      return -1;
    }
    const uint32_t* detail = region + 3;  // C, D, E, F
    if (region[7] & 1u) {
      w[0] += region[1];
      w[1] += region[2];
      // Keeps the details of the first region in the group whose C or D is not zero. While both
      // are zero the slots count as free, and the next region overwrites all four.
      if (w[4] == 0 && w[5] == 0) std::memcpy(w + 4, detail, 4 * sizeof(uint32_t));
    } else {
      w[2] += region[1];
      w[3] += region[2];
      if (w[8] == 0 && w[9] == 0) std::memcpy(w + 8, detail, 4 * sizeof(uint32_t));
    }
  }
  return 0;
}

// Only the address is passed, no size, so the caller must know how much room command 17 needs.
int proc_get_version(char* buffer) { return proc_control(17, arg(buffer), Close::kPanicOnFailure); }

int proc_cmd_18(void* p) { return proc_control(18, arg(p), Close::kPanicOnFailure); }
int proc_cmd_20(void* p) { return proc_control(20, arg(p), Close::kPanicOnFailure); }
int proc_cmd_21(void* p) { return proc_control(21, arg(p), Close::kPanicOnFailure); }

int proc_cmd_22(uint32_t a, uint32_t b) {
  uint32_t block[2] = {a, b};
  return proc_control(22, arg(block), Close::kPanicOnFailure);
}

int proc_cmd_23(void* p) { return proc_control(23, arg(p), Close::kPanicOnFailure); }
int proc_cmd_24(void* p) { return proc_control(24, arg(p), Close::kPanicOnFailure); }
int proc_cmd_25(void* p) { return proc_control(25, arg(p), Close::kPanicOnFailure); }
// Commands 26 and 27 ignore a failing close, unlike the wrappers from 18 to 25 above, which panic.
int proc_cmd_26(void* p) { return proc_control(26, arg(p), Close::kIgnoreFailure); }
int proc_cmd_27(void* p) { return proc_control(27, arg(p), Close::kIgnoreFailure); }

}  // namespace secureos
