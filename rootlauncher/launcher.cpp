// rootlauncher's request handling, from the own queue to the status reply.
#include "launcher.h"

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "rootlauncher/container.h"
#include "le_word.h"
#include "services/msg.h"
#include "rootlauncher/services/program_log.h"
#include "services/shmem.h"
#include "services/syscalls.h"
#include "services/tee_result.h"

namespace rootlauncher {
namespace {

using namespace secureos;

// Result bytes written into the header page, read by the requester as a little-endian word.
constexpr uint8_t kResultSuccessBytes[4] = {0x00, 0x00, 0x00, 0x00};
constexpr uint8_t kResultFailureBytes[4] = {0x00, 0x00, 0xFF, 0xFF};

alignas(4) uint8_t g_receiveBuffer[kReceiveBufferSize];

void write_result(volatile uint8_t* header, const uint8_t (&bytes)[4]) {
  for (size_t i = 0; i < 4; ++i) header[offsetof(pipe_header, result) + i] = bytes[i];
}

// The data pipe is mapped in whole pages. Kept 64-bit: a size near 4 GiB rounds past 32 bits.
uint64_t round_to_pages(uint32_t size) {
  return (static_cast<uint64_t>(size) + kHeaderPageSize - 1) / kHeaderPageSize * kHeaderPageSize;
}

// The steps of launcher_main log under the name of the program's main function.
#define LOG_MAIN(...) ::secureos::log_print("ERR", "main", __VA_ARGS__)

uint32_t failure_end(volatile uint8_t* header, int requester, uint32_t headerPipe) {
  write_result(header, kResultFailureBytes);
  send_status_reply(requester, headerPipe);
  return TEE_ERROR_GENERIC;
}

}  // namespace

void* mmap_pipe(uint32_t id, uint64_t size) {
  int fd = shmem_create(id);
  if (fd < 0) {
    SECUREOS_LOG_ERR("Failed to create pipe %d: errno:%d\n", static_cast<int>(id), errno);
    return nullptr;
  }
  // Mapping past the end of the object would fault on first touch: the object must hold size bytes.
  void* address = map_failed();
  long objectSize = shmem_get_size(fd, 0);
  if (objectSize >= 0 && (size > SIZE_MAX || static_cast<uint64_t>(objectSize) < size)) {
    errno = ENXIO;
  } else if (objectSize >= 0) {
    address = shmem_map(fd, static_cast<size_t>(size), true);
  }
  if (address == map_failed()) {
    SECUREOS_LOG_ERR("Failed to mmap pipe %d. errno = %d\n", static_cast<int>(id), errno);
    shmem_close(fd);
    // The create above makes an empty object when the requester named a pipe that does not exist;
    // nobody else would remove it. A requester's object with content stays for the requester.
    if (objectSize == 0) shmem_unlink(id);  // the failure is already reported
    return nullptr;
  }
  if (shmem_close(fd) != 0) sys_panic(errno);
  if (shmem_unlink(id) != 0) sys_panic(errno);
  return address;
}

int send_status_reply(int pid, uint32_t pipeId) {
  status_reply reply = {kStatusReplyWord, static_cast<uint32_t>(sys_getpid()), pipeId};
  return msgsnd(pid, &reply, sizeof reply);
}

spawn_attr root_spawn_attr() {
  spawn_attr attributes{};
  std::strcpy(attributes.first_name, "root");
  std::strcpy(attributes.second_name, "root");
  const uint32_t words[10] = {40, 7, 0, 15, 0, 0x4000, 0, 0xFFFFFFFF, 0xFFFFFFFF, 1};
  std::memcpy(attributes.words, words, sizeof words);
  return attributes;
}

int spawn_root_ta() {
  spawn_attr attributes = root_spawn_attr();
  int result = spawn(kRootProgramPath, &attributes);
  if (result == -1) {
    SECUREOS_LOG_ERR("Error from spawn %d err=%d\n", result, errno);
    return -1;
  }
  return 0;
}

uint32_t launcher_main(const DigestTable& digests) {
  set_program_name("ROOTLAUNCHER");
  if (msgconnect(sys_getpid()) != 0) {
    LOG_MAIN("can't open own mq, errno %d\n", errno);
    return TEE_ERROR_GENERIC;
  }
  int requester = 0;
  long received = msgrcv(&requester, g_receiveBuffer, sizeof g_receiveBuffer);
  if (received != static_cast<long>(sizeof(pipe_request))) {
    LOG_MAIN("msgrcv() failed: errno:%d\n", static_cast<int>(received));
    return TEE_ERROR_GENERIC;
  }
  if (le32(g_receiveBuffer + offsetof(pipe_request, zero)) != 0) {
    LOG_MAIN("bad pipe format\n");
    return TEE_ERROR_GENERIC;
  }
  uint32_t headerPipe = le32(g_receiveBuffer + offsetof(pipe_request, header_pipe));

  auto* header = static_cast<volatile uint8_t*>(mmap_pipe(headerPipe, kHeaderPageSize));
  if (header == nullptr) {
    LOG_MAIN("mmap_pipe() failed\n");
    return TEE_ERROR_GENERIC;
  }
  uint32_t dataPipe = le32(header + offsetof(pipe_header, data_pipe));
  uint32_t dataSize = le32(header + offsetof(pipe_header, data_size));
  uint64_t dataMapSize = round_to_pages(dataSize);
  auto* data = static_cast<volatile uint8_t*>(mmap_pipe(dataPipe, dataMapSize));
  if (data == nullptr) {
    LOG_MAIN("mmap_pipe() failed\n");
    return failure_end(header, requester, headerPipe);
  }
  if (!load_startup_tzar(data, dataSize, digests)) {
    LOG_MAIN("load_startup_tzar() failed\n");
    return failure_end(header, requester, headerPipe);
  }
  if (spawn_root_ta() != 0) {
    LOG_MAIN("spawn_root_ta() failed\n");
    return failure_end(header, requester, headerPipe);
  }

  write_result(header, kResultSuccessBytes);
  if (sys_munmap(const_cast<uint8_t*>(data), static_cast<size_t>(dataMapSize)) != 0) sys_panic(errno);
  if (sys_munmap(const_cast<uint8_t*>(header), kHeaderPageSize) != 0) sys_panic(errno);
  send_status_reply(requester, headerPipe);
  for (;;) {
    // Whatever arrives later is not for this program; it only has to stay alive.
    int ignored;
    msgrcv(&ignored, g_receiveBuffer, sizeof g_receiveBuffer);
  }
}

}  // namespace rootlauncher
