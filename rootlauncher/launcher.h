// The main road of rootlauncher: receive the startup request on the own queue, map the request's two
// shared-memory pipes, unpack and verify the startup container, start the root program, write the
// result into the header page and answer the requester.
#ifndef ROOTLAUNCHER_LAUNCHER_H
#define ROOTLAUNCHER_LAUNCHER_H

#include <cstddef>
#include <cstdint>

#include "rootlauncher/digest.h"
#include "services/proc.h"
#include "rootlauncher/wire_format.h"

namespace rootlauncher {

constexpr size_t kReceiveBufferSize = 0x3000;
constexpr char kRootProgramPath[] = "bin/00000004-0004-0004-0404-040404040404";

// Maps size bytes of pipe id read-write and removes its name, so that the mapping is the only
// reference left. Null after a log line when the pipe cannot be opened, is smaller than size, or
// cannot be mapped; an empty object (as the create makes for a pipe that does not exist) is then
// removed. A failure to close or unlink after mapping panics.
void* mmap_pipe(uint32_t id, uint64_t size);

// Sends the 12-byte status reply {0x00010001, own process id, pipe id} to pid: msgsnd's result.
int send_status_reply(int pid, uint32_t pipeId);

// The attribute block of the root program.
secureos::spawn_attr root_spawn_attr();

// Starts the root program. 0, or -1 after a log line.
int spawn_root_ta();

// Serves the one startup request. Returns a TEE result code on failure; on success it never returns
// (it stays on its queue).
uint32_t launcher_main(const DigestTable& digests);

}  // namespace rootlauncher

#endif  // ROOTLAUNCHER_LAUNCHER_H
