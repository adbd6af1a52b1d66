// The requester side of the startup request, for tests and the tee_request tool: it plays the secure
// OS process that hands rootlauncher the startup container through two shared-memory pipes and waits
// for the status reply. The calling process must have its own queue (teekernel::createOwnQueue).
#ifndef ROOTLAUNCHER_TOOLS_REQUESTER_H
#define ROOTLAUNCHER_TOOLS_REQUESTER_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tzartool {

struct RequestOptions {
  uint32_t headerPipe = 1;
  uint32_t dataPipe = 2;
  // The data size written into the header page; by default the container's length.
  int64_t dataSize = -1;
  // Bytes of the data pipe object; by default the data size rounded up to whole pages.
  int64_t dataPipeBytes = -1;
  int timeoutMs = 10000;
  // The sender id written into bytes 4-7 of the request; by default the true one.
  int64_t claimedSender = -1;
};

struct RequestOutcome {
  bool replied = false;
  long replyLength = 0;
  uint32_t reply[3] = {};
  uint32_t replySender = 0;          // as the kernel recorded it
  uint8_t headerResult[4] = {};      // bytes 32-35 of the header page after the reply (or timeout)
};

// Sends the startup request for container to the loader and waits for its reply. Returns 0, or -1
// with errno when the pipes or the request could not be made. A missing reply is not an error:
// outcome->replied says whether one came.
int request_startup(int loaderPid, const std::vector<uint8_t>& container, const RequestOptions& options,
                    RequestOutcome* outcome);

// Sends raw request bytes to the loader and waits up to timeoutMs for a reply. 0 or -1 as above.
int send_raw_request(int loaderPid, const void* request, size_t length, int timeoutMs, RequestOutcome* outcome);

}  // namespace tzartool

#endif  // ROOTLAUNCHER_TOOLS_REQUESTER_H
