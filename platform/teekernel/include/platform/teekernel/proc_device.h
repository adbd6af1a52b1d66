// The process-information device "sys://proc" of the host stand-in kernel.
//
// The kernel alone knows what most of its commands mean. The stand-in answers the ones the service
// library depends on for real work: 17 (version text), 15 (number of memory regions: none by default)
// and 16 (region information). Tests that need other answers, or want to see the blocks that the
// library passes, install a handler.
#ifndef PLATFORM_TEEKERNEL_PROC_DEVICE_H
#define PLATFORM_TEEKERNEL_PROC_DEVICE_H

#include <cstddef>
#include <cstdint>

namespace teekernel {

constexpr uint32_t kProcCommandRegionCount = 15;
constexpr uint32_t kProcCommandRegionInfo = 16;
constexpr uint32_t kProcCommandVersion = 17;
// The version text written by command 17 is at most this long, its zero byte included.
constexpr size_t kVersionTextMax = 64;

// Answers one control command on the device: a non-negative result or a negated error number.
using ProcHandler = long (*)(void* context, uint32_t command, uintptr_t argument);

// Replaces the device's answers in this process; nullptr restores the built-in ones.
void setProcHandler(ProcHandler handler, void* context);

// The built-in answers, which an installed handler may fall back to.
long defaultProcControl(uint32_t command, uintptr_t argument);

// Runs a control command on the device (the kernel's side of call 15 on a "sys://proc" descriptor).
long procControl(uint32_t command, uintptr_t argument);

}  // namespace teekernel

#endif  // PLATFORM_TEEKERNEL_PROC_DEVICE_H
