// Wrappers of the process-information device "sys://proc" and program spawning.
//
// The kernel defines what its device commands and their argument words mean; each wrapper here only
// packs its arguments into the block the kernel expects for its command and unpacks the answer.
#ifndef ROOTLAUNCHER_SERVICES_PROC_H
#define ROOTLAUNCHER_SERVICES_PROC_H

#include <cstdint>

namespace secureos {

// The attribute block of a spawned program (80 bytes, little-endian words).
struct spawn_attr {
  char first_name[17];
  char second_name[17];
  uint8_t zero[2];
  uint32_t words[10];
  uint8_t tail[4];
};
static_assert(sizeof(spawn_attr) == 80, "the kernel reads 80 bytes");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the block's words are little-endian");

// The block used when spawn is given none.
const spawn_attr& default_spawn_attr();

// Starts the program at path with attributes (the default block when null). Returns its process id,
// or -1 with errno.
int spawn(const char* path, const spawn_attr* attributes);

// Memory totals from the kernel's region list (twelve words; see get_kernel_mem_info).
struct kernel_mem_info {
  uint32_t words[12];
};

int proc_cmd_0(uint32_t a, uint32_t b);
int proc_cmd_1(void* p);
int proc_cmd_2();
int proc_cmd_3(uint32_t a, uint32_t b, uint32_t n);
int proc_cmd_4(uint32_t a, uint32_t b, uint32_t n);
int proc_cmd_5(uint32_t a, uint32_t* out1, uint32_t* out2, uint32_t d);
int proc_cmd_6(uint32_t a, uint32_t out[2]);
int proc_cmd_7(uint32_t a, uint32_t b, uint32_t out[6]);
int proc_cmd_8(void* p);
int proc_cmd_9(uint32_t a, uint32_t b, uint32_t n, uint32_t* io);
int proc_cmd_10(uint32_t* out1, uint32_t* out2, uint32_t* out3, uint32_t* out4);
int proc_cmd_11(uint32_t* out1, uint32_t* out2);
int proc_cmd_12(void* p);
int proc_cmd_13(uint32_t a, uint32_t b);
int get_kernel_mem_info(kernel_mem_info* out);
// Writes the secure OS version text, zero-terminated, into buffer.
int proc_get_version(char* buffer);
int proc_cmd_18(void* p);
int proc_cmd_20(void* p);
int proc_cmd_21(void* p);
int proc_cmd_22(uint32_t a, uint32_t b);
int proc_cmd_23(void* p);
int proc_cmd_24(void* p);
int proc_cmd_25(void* p);
int proc_cmd_26(void* p);
int proc_cmd_27(void* p);

}  // namespace secureos

#endif  // ROOTLAUNCHER_SERVICES_PROC_H
