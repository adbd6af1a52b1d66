// Container checks and unpacking of the startup files.
#include "rootlauncher/container.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "file_install.h"
#include "le_word.h"
#include "rootlauncher/services/program_log.h"
#include "services/syscalls.h"

namespace rootlauncher {
namespace {

// One read of shared memory into private memory; nothing is read from shared twice.
void copy_from_shared(uint8_t* out, const volatile uint8_t* shared, size_t length) {
  for (size_t i = 0; i < length; ++i) out[i] = shared[i];
}

// Checks an entry against its digest before its name or content may touch the file system.
bool check_entry_hash(const char* name, const uint8_t* content, size_t length, const Digest& expected) {
  Digest digest;
  if (!file_digest(name, content, length, &digest)) return false;
  if (digest != expected) {
    SECUREOS_LOG_ERR("Incorrect hash for %s\n", name);
    return false;
  }
  return true;
}

// Writes one verified entry and checks what reached the file system; a file that fails the check is
// removed again.
bool install_entry(const char* name, const uint8_t* content, size_t length, const Digest& expected) {
  if (!check_entry_hash(name, content, length, expected)) return false;
  if (!remove_existing_file(name)) return false;
  if (!create_file(name, content, length)) return false;
  if (!check_file_hash(name, expected)) {
    secureos::sys_unlink(name);
    return false;
  }
  return true;
}

void log_read_over_end() { secureos::log_print("ERR", "unpack_container", "Read over end of container structure\n"); }

}  // namespace

bool load_startup_tzar(const volatile uint8_t* shared, uint32_t size, const DigestTable& digests) {
  if (size <= 11) {
    SECUREOS_LOG_ERR("Insufficent size of memory - need %zd, got %d\n", static_cast<ssize_t>(12), static_cast<int>(size));
    return false;
  }
  uint8_t head[offsetof(tzar_header, file_count)];
  copy_from_shared(head, shared, sizeof head);
  if (std::memcmp(head, kContainerMagic, sizeof kContainerMagic) != 0) return false;
  uint32_t total = le32(head + offsetof(tzar_header, total_size));
  if (total > size) {
    SECUREOS_LOG_ERR("Insufficent memory. startup.tzar header = %d, sharedmem = %d\n", static_cast<int>(total),
                     static_cast<int>(size));
    return false;
  }
  // The file count lies at bytes 12-15: a container shorter than its header has none.
  if (total < kContainerHeaderSize) {
    log_read_over_end();
    return false;
  }
  std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[total]);
  if (copy == nullptr) {
    SECUREOS_LOG_ERR("Not enough memory for a copy of startup.tzar (%u bytes)\n", total);
    return false;
  }
  copy_from_shared(copy.get(), shared, total);
  return unpack_container(copy.get(), total, digests);
}

bool unpack_container(const uint8_t* container, uint32_t total, const DigestTable& digests) {
  uint32_t count = le32(container + offsetof(tzar_header, file_count));
  if (count != kStartupFileCount) {
    SECUREOS_LOG_ERR("Wrong number of files in startup.tzar, expected %zu files\n", kStartupFileCount);
    return false;
  }
  // Offsets are 64-bit: 8 + N + D of two 32-bit lengths cannot wrap, and every step keeps pos <= total.
  uint64_t pos = kContainerHeaderSize;
  for (size_t i = 0; i < kStartupFileCount; ++i) {
    if (total - pos < kEntryHeadSize) {
      log_read_over_end();
      return false;
    }
    const uint8_t* entry = container + pos;
    uint64_t nameLength = le32(entry + offsetof(tzar_entry, name_length));
    uint64_t dataLength = le32(entry + offsetof(tzar_entry, data_length));
    uint64_t room = total - pos - kEntryHeadSize;
    if (nameLength > room || dataLength > room - nameLength) {
      log_read_over_end();
      return false;
    }
    const char* nameField = reinterpret_cast<const char*>(entry + kEntryHeadSize);
    // The name's zero byte must lie inside its field, or the name would run into the content.
    if (std::memchr(nameField, 0, nameLength) == nullptr) {
      log_read_over_end();
      return false;
    }
    char* name = strdup(nameField);
    if (name == nullptr) {
      SECUREOS_LOG_ERR("Not enought memory for object name\n");
      return false;
    }
    const uint8_t* content = entry + kEntryHeadSize + nameLength;
    bool installed = install_entry(name, content, dataLength, digests[i]);
    std::free(name);
    if (!installed) return false;
    pos += kEntryHeadSize + nameLength + dataLength;
  }
  return true;
}

}  // namespace rootlauncher
