// Messages between secure-OS processes: each process reads its own queue "mq://msg-<pid>", and a
// sender keeps one open connection per process it writes to.
#ifndef ROOTLAUNCHER_SERVICES_MSG_H
#define ROOTLAUNCHER_SERVICES_MSG_H

#include <cstddef>
#include <cstdint>

namespace secureos {

// Mode of a queue these functions create: the kernel runs the secure OS's processes under one
// identity, and nobody else has a reason to reach a queue.
constexpr uint32_t kQueueCreateMode = 0600;

// The process id of the root program.
int root_ta_pid();

// Opens the connection towards pid (to the own queue when pid is the own process id). 0 or -1.
int msgconnect(int pid);
// Closes and forgets the connection towards pid.
void msgdisconnect(int pid);
// Sends length bytes to pid, connecting first when needed. 0 or -1.
int msgsnd(int pid, const void* buffer, size_t length);
// Receives one message on the own queue into buffer. Returns its length and stores in *pid the
// sender that the kernel recorded for it; -1 on failure.
long msgrcv(int* pid, void* buffer, size_t size);

}  // namespace secureos

#endif  // ROOTLAUNCHER_SERVICES_MSG_H
