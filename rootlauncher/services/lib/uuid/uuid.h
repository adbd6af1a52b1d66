// Uuids of secure-OS programs: text form, parsing, time-based generation and ordering.
#ifndef ROOTLAUNCHER_SERVICES_LIB_UUID_UUID_H
#define ROOTLAUNCHER_SERVICES_LIB_UUID_UUID_H

#include <cstdint>

namespace secureos {

// 16 bytes: three fields in the processor's (little-endian) order, then eight single bytes.
struct TEE_UUID {
  uint32_t timeLow;
  uint16_t timeMid;
  uint16_t timeHiAndVersion;
  uint8_t clockSeqAndNode[8];
};
static_assert(sizeof(TEE_UUID) == 16, "a uuid is 16 bytes");

constexpr int kUuidTextLength = 36;  // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx"; buffers need 37 bytes

void uuid_unparse_lower(const TEE_UUID* uuid, char* out);
void uuid_unparse_upper(const TEE_UUID* uuid, char* out);
// 0, or -1 for a null argument, a wrong length, a misplaced dash or a non-hexadecimal digit.
int uuid_parse(const char* text, TEE_UUID* out);
// Converts hexadecimal text; 0 with *out set, or -1 (see the console line for why).
int strtoul_safe(const char* text, unsigned long* out);
// A uuid from the clock: seconds, a process-wide counter and nanoseconds. A failing clock panics.
void uuid_generate_time(TEE_UUID* out);
void uuid_clear(TEE_UUID* out);
// Orders two uuids field by field; a null uuid compares equal to the all-zero one.
int uuid_compare(const TEE_UUID* a, const TEE_UUID* b);
int uuid_is_null(const TEE_UUID* uuid);

}  // namespace secureos

#endif  // ROOTLAUNCHER_SERVICES_LIB_UUID_UUID_H
