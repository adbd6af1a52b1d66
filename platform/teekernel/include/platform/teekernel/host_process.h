// The host side of the stand-in kernel: what the secure OS does for a process before it runs, for the
// test programs and tools that play secure-OS processes on the host.
//
// On the handset the kernel gives every process its own queue, "mq://msg-" followed by its process id
// in eight hexadecimal digits. Here a program started with launchProcess gets it before it runs, and a
// test or tool that plays a secure-OS process itself calls createOwnQueue.
#ifndef PLATFORM_TEEKERNEL_HOST_PROCESS_H
#define PLATFORM_TEEKERNEL_HOST_PROCESS_H

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace teekernel {

// Creates the own queue of process pid (owner-only access). Returns 0 or a negated error number.
int createOwnQueue(int pid);

// Removes the own queue of process pid, if it exists.
void removeOwnQueue(int pid);

// Starts program with argv (null-terminated) as a secure-OS process: its own queue is created in the
// child before the program runs. Returns the process id, or -1 with errno.
pid_t launchProcess(const char* program, char* const argv[]);

// Receives one message on the calling process's own queue, waiting at most timeoutMs milliseconds.
// Returns the payload length with the true sender in *sender, or a negated error number (-ETIMEDOUT).
long receiveOnOwnQueue(void* buffer, size_t size, uint32_t* sender, int timeoutMs);

}  // namespace teekernel

#endif  // PLATFORM_TEEKERNEL_HOST_PROCESS_H
