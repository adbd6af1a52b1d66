// The requester of a startup request: pipes, request message and the wait for the reply.
#include "requester.h"

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "services/msg.h"
#include "services/shmem.h"
#include "services/syscalls.h"
#include "platform/teekernel/host_process.h"
#include "rootlauncher/wire_format.h"

namespace tzartool {
namespace {

using namespace secureos;

using rootlauncher::kHeaderPageSize;

// Removes a pipe's name, keeping errno for the caller.
void remove_pipe(uint32_t id) {
  int saved = errno;
  shmem_unlink(id);
  errno = saved;
}

// Creates pipe id with bytes bytes and maps it read-write; null with errno on failure, when the pipe
// is removed again. An empty pipe (bytes 0) is made but has nothing to map: null, and it stays.
uint8_t* make_pipe(uint32_t id, uint64_t bytes) {
  int fd = shmem_create(id);
  if (fd < 0) return nullptr;
  shmem_close(fd);
  if (shmem_set_size(id, static_cast<uint32_t>(bytes)) < 0) {
    remove_pipe(id);
    return nullptr;
  }
  if (bytes == 0) return nullptr;
  void* address = shmem_open_map(id, static_cast<size_t>(bytes), true);
  if (address == map_failed()) {
    remove_pipe(id);
    return nullptr;
  }
  return static_cast<uint8_t*>(address);
}

void put_word(uint8_t* at, uint32_t value) { std::memcpy(at, &value, sizeof value); }

void wait_reply(int timeoutMs, RequestOutcome* outcome) {
  uint32_t reply[1024];
  long length = teekernel::receiveOnOwnQueue(reply, sizeof reply, &outcome->replySender, timeoutMs);
  outcome->replied = length >= 0;
  outcome->replyLength = length;
  if (length >= 12) std::memcpy(outcome->reply, reply, sizeof outcome->reply);
}

}  // namespace

int send_raw_request(int loaderPid, const void* request, size_t length, int timeoutMs, RequestOutcome* outcome) {
  *outcome = RequestOutcome{};
  if (msgsnd(loaderPid, request, length) != 0) return -1;
  wait_reply(timeoutMs, outcome);
  return 0;
}

int request_startup(int loaderPid, const std::vector<uint8_t>& container, const RequestOptions& options,
                    RequestOutcome* outcome) {
  *outcome = RequestOutcome{};
  uint32_t dataSize = options.dataSize >= 0 ? static_cast<uint32_t>(options.dataSize)
                                            : static_cast<uint32_t>(container.size());
  uint64_t dataBytes = options.dataPipeBytes >= 0
                           ? static_cast<uint64_t>(options.dataPipeBytes)
                           : (static_cast<uint64_t>(dataSize) + kHeaderPageSize - 1) / kHeaderPageSize * kHeaderPageSize;
  uint8_t* header = make_pipe(options.headerPipe, kHeaderPageSize);
  if (header == nullptr) return -1;
  uint8_t* data = make_pipe(options.dataPipe, dataBytes);
  if (data == nullptr && dataBytes != 0) {
    int saved = errno;
    sys_munmap(header, kHeaderPageSize);
    errno = saved;
    remove_pipe(options.headerPipe);
    return -1;
  }
  std::memset(header, 0, kHeaderPageSize);
  put_word(header + offsetof(rootlauncher::pipe_header, data_pipe), options.dataPipe);
  put_word(header + offsetof(rootlauncher::pipe_header, data_size), dataSize);
  if (data != nullptr) std::memcpy(data, container.data(), std::min<uint64_t>(container.size(), dataBytes));

  uint32_t sender = options.claimedSender >= 0 ? static_cast<uint32_t>(options.claimedSender)
                                               : static_cast<uint32_t>(sys_getpid());
  rootlauncher::pipe_request request = {0, sender, options.headerPipe};
  int result = 0;
  if (msgsnd(loaderPid, &request, sizeof request) != 0) {
    result = -1;
  } else {
    wait_reply(options.timeoutMs, outcome);
    std::memcpy(outcome->headerResult, header + offsetof(rootlauncher::pipe_header, result), 4);
  }
  int saved = errno;
  sys_munmap(header, kHeaderPageSize);
  if (data != nullptr) sys_munmap(data, static_cast<size_t>(dataBytes));
  // The loader removes both names once it has mapped them; these are for runs that failed earlier.
  shmem_unlink(options.headerPipe);
  shmem_unlink(options.dataPipe);
  errno = saved;
  return result;
}

}  // namespace tzartool
