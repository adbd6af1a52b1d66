// Uuid functions of the service library.
#include "uuid.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "rootlauncher/services/program_log.h"
#include "services/syscalls.h"

namespace secureos {
namespace {

// Converts uuids between binary and text, makes new ones from the clock and orders them. Both
// printing functions share one formatter and differ only in the digit table. Parsing checks the
// shape of the whole text first, then converts it piece by piece through strtoul_safe. Generation
// keeps a process-wide counter as its only lasting state, while comparison treats a null pointer
// as the all-zero uuid.
constexpr TEE_UUID kNullUuid = {};
uint32_t g_uuidCounter = 1;

// Writes 37 bytes, the final zero included, so out must have that much room. Digits come from
// shifts, highest first, so each field prints as a number: timeLow 0x1A becomes "0000001a"
// whatever its byte order in memory.
void unparse(const TEE_UUID* uuid, char* out, const char* digits) {
  auto put = [&](uint32_t value, int count) {
    for (int shift = 4 * (count - 1); shift >= 0; shift -= 4) *out++ = digits[(value >> shift) & 0xF];
  };
  put(uuid->timeLow, 8);
  *out++ = '-';
  put(uuid->timeMid, 4);
  *out++ = '-';
  put(uuid->timeHiAndVersion, 4);
  for (int i = 0; i < 8; ++i) {
    // Dashes before bytes 0 and 2 complete the 8-4-4-4-12 grouping.
    if (i == 0 || i == 2) *out++ = '-';
    put(uuid->clockSeqAndNode[i], 2);
  }
  *out = '\0';
}

bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Converts count hexadecimal characters at text through strtoul_safe.
bool convert(const char* text, int count, unsigned long* value) {
  // Room for the longest field, 8 digits, and a zero byte; count must not exceed 8. The copy is
  // needed because strtoul would otherwise run on into the digits that follow.
  char field[9];
  std::memcpy(field, text, static_cast<size_t>(count));
  field[count] = '\0';
  return strtoul_safe(field, value) == 0;
}

}  // namespace

void uuid_unparse_lower(const TEE_UUID* uuid, char* out) { unparse(uuid, out, "0123456789abcdef"); }

void uuid_unparse_upper(const TEE_UUID* uuid, char* out) { unparse(uuid, out, "0123456789ABCDEF"); }

int uuid_parse(const char* text, TEE_UUID* out) {
  if (text == nullptr || out == nullptr || std::strlen(text) != kUuidTextLength) return -1;
  for (int i = 0; i < kUuidTextLength; ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // Checking each character here also keeps out the blanks, signs and "0x" prefixes that strtoul
    // accepts by itself.
    if (dash ? text[i] != '-' : !is_hex(text[i])) return -1;
  }
  unsigned long value;
  TEE_UUID result;
  if (!convert(text, 8, &value)) return -1;
  result.timeLow = static_cast<uint32_t>(value);
  if (!convert(text + 9, 4, &value)) return -1;
  result.timeMid = static_cast<uint16_t>(value);
  if (!convert(text + 14, 4, &value)) return -1;
  result.timeHiAndVersion = static_cast<uint16_t>(value);
  // Offsets of the byte pairs in the text: 19 and 21 form the fourth group, and the jump to 24
  // steps over the dash at 23.
  static const int kBytePositions[8] = {19, 21, 24, 26, 28, 30, 32, 34};
  for (int i = 0; i < 8; ++i) {
    if (!convert(text + kBytePositions[i], 2, &value)) return -1;
    result.clockSeqAndNode[i] = static_cast<uint8_t>(value);
  }
  *out = result;
  return 0;
}

int strtoul_safe(const char* text, unsigned long* out) {
  static const char kName[] = "strtoul_safe";
  if (text == nullptr || out == nullptr) {
    console_printf("%s(): Error: invalid input parameter (NULL).\n", kName);
    return -1;
  }
  char* end = nullptr;
  // strtoul leaves errno alone on success, so an old value would be taken for a failure below.
  errno = 0;
  unsigned long value = std::strtoul(text, &end, 16);
  int error = errno;
  if (error == EINVAL) {
    if (value != 0) {
      console_printf("%s(): Error: base is not supported. errno=%d, base=%d\n", kName, error, 16);
    } else {
      console_printf("%s(): Error: no conversion could be performed. errno=%d, ret val=%lu\n", kName, error, value);
    }
    return -1;
  }
  if (error == ERANGE && value == ULONG_MAX) {
    console_printf("%s(): Error: value is outside the range of representable values. errno=%d, ret val=%lu\n", kName,
                   error, value);
    return -1;
  }
  if (error == 0 && end == text) {
    console_printf("%s(): Error: no conversion is performed\n", kName);
    return -1;
  }
  if (error != 0) {
    console_printf("%s(): Error: unknown. errno=%d\n", kName, error);
    return -1;
  }
  *out = value;
  return 0;
}

void uuid_generate_time(TEE_UUID* out) {
  TimeRecord now{};
  if (sys_clock_read(0, &now) != 0) sys_panic(errno);
  uint64_t seconds = static_cast<uint64_t>(now.seconds);
  // The counter separates uuids made within one clock reading; the first one carries 2, since the
  // increment comes before the use.
  uint32_t counter = ++g_uuidCounter;
  out->timeLow = static_cast<uint32_t>(seconds);
  out->timeMid = static_cast<uint16_t>(seconds >> 32);
  out->timeHiAndVersion = static_cast<uint16_t>(seconds >> 48);
  std::memcpy(out->clockSeqAndNode, &counter, 4);
  std::memcpy(out->clockSeqAndNode + 4, &now.nanoseconds, 4);
}

void uuid_clear(TEE_UUID* out) { std::memset(out, 0, sizeof *out); }

int uuid_compare(const TEE_UUID* a, const TEE_UUID* b) {
  if (a == b) return 0;
  // A null side counts as all zero, the lowest value, so it sorts before any uuid that is not
  // zero.
  if (a == nullptr) return uuid_is_null(b) ? 0 : -1;
  if (b == nullptr) return uuid_is_null(a) ? 0 : 1;
  // The 32-bit field's difference does not fit an int: give its sign only.
  if (a->timeLow != b->timeLow) return a->timeLow < b->timeLow ? -1 : 1;
  // 16-bit differences fit an int: 1 against 0xFFFF gives -65534. Callers may rely on the sign
  // only.
  if (a->timeMid != b->timeMid) return static_cast<int>(a->timeMid) - static_cast<int>(b->timeMid);
  if (a->timeHiAndVersion != b->timeHiAndVersion) {
    return static_cast<int>(a->timeHiAndVersion) - static_cast<int>(b->timeHiAndVersion);
  }
  for (int i = 0; i < 8; ++i) {
    if (a->clockSeqAndNode[i] != b->clockSeqAndNode[i]) {
      return static_cast<int>(a->clockSeqAndNode[i]) - static_cast<int>(b->clockSeqAndNode[i]);
    }
  }
  return 0;
}

int uuid_is_null(const TEE_UUID* uuid) { return std::memcmp(uuid, &kNullUuid, sizeof kNullUuid) == 0 ? 1 : 0; }

}  // namespace secureos
