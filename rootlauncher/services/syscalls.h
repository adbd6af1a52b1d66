// The system-call stubs beneath the service library: one function per kernel call, reporting failure
// as -1 (or kMapFailed) with errno set from the kernel's negated error number.
#ifndef ROOTLAUNCHER_SERVICES_SYSCALLS_H
#define ROOTLAUNCHER_SERVICES_SYSCALLS_H

#include <cstddef>
#include <cstdint>

#include "platform/teekernel/kernel_call.h"

namespace secureos {

using teekernel::TimeRecord;

// Open flags, protections and mapping flags of the kernel.
constexpr uint32_t O_READ = teekernel::kOpenRead;
constexpr uint32_t O_WRITE = teekernel::kOpenWrite;
constexpr uint32_t O_CREATE = teekernel::kOpenCreate;
constexpr uint32_t PROT_R = teekernel::kProtRead;
constexpr uint32_t PROT_RW = teekernel::kProtReadWrite;
constexpr uint32_t MAPF_FILE = teekernel::kMapFile;
constexpr uint32_t MAPF_SHMEM = teekernel::kMapSharedMemory;
constexpr size_t PAGE_SIZE_BYTES = teekernel::kPageSize;

// The failure value of sys_mmap.
inline void* map_failed() { return reinterpret_cast<void*>(~uintptr_t{0}); }

// Turns a raw kernel result into the wrapper convention: -4095..-1 set errno and give -1.
long kernel_result(long raw);

int sys_open(const char* path, uint32_t flags, uint32_t mode);
int sys_close(int fd);
long sys_write(int fd, const void* buffer, size_t length);
// Queue receive; sender, when not null, receives the kernel's record of who sent the message.
long sys_queue_receive(int fd, void* buffer, size_t size, uint32_t* sender);
// Maps length bytes at offset (a non-negative multiple of 4096 whose page number fits in 32 bits:
// else EINVAL or ENXIO without a kernel call).
void* sys_mmap(void* hint, size_t length, uint32_t protection, uint32_t flags, int fd, int64_t offset);
int sys_munmap(void* address, size_t length);
long sys_control(int fd, uint32_t command, uintptr_t argument);
int sys_unlink(const char* path);
int sys_getpid();
int sys_spawn(const char* path, const void* attributes);
long sys_console_write(const char* text, size_t length);
int sys_clock_read(uint32_t clock, TimeRecord* record);
[[noreturn]] void sys_panic(int code);
[[noreturn]] void sys_exit(uint32_t status);

}  // namespace secureos

#endif  // ROOTLAUNCHER_SERVICES_SYSCALLS_H
