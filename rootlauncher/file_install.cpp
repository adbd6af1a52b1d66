// Startup file creation and read-back verification.
#include "file_install.h"

#include <cerrno>
#include <cstring>

#include "rootlauncher/services/program_log.h"
#include "services/syscalls.h"

namespace rootlauncher {

using namespace secureos;

// Replaces one startup file in three steps that share no state: clear the old name, create and
// fill the new file, then map it back and compare its digest. install_entry calls them in that
// order, stops at the first false, and unlinks the file only when the last step fails. Each step
// opens and closes its own descriptor.
bool remove_existing_file(const char* name) {
  int fd = sys_open(name, O_READ, 0);
  if (fd < 0) return true;
  sys_close(fd);  // only asked whether the file exists
  if (sys_unlink(name) != 0) {
    log_print("ERR", "unpack_container", "Failed to unlink %s: errno %d, This is probably bug", name, errno);
    return false;
  }
  return true;
}

bool create_file(const char* name, const uint8_t* content, size_t length) {
  int fd = sys_open(name, O_WRITE | O_CREATE, kStartupFileMode);
  if (fd < 0) {
    SECUREOS_LOG_ERR("Can not create file '%s'. errno: %d\n", name, errno);
    return false;
  }
  size_t written = 0;
  // A write may take fewer bytes than asked, so each round resumes at the written offset. A result
  // of zero or below ends the loop, and the length test after it reports the failure.
  while (written < length) {
    long n = sys_write(fd, content + written, length - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  if (written < length) {
    SECUREOS_LOG_ERR("Failed to write file %s errno: %d\n", name, errno);
    sys_close(fd);
    return false;
  }
  sys_close(fd);
  return true;
}

bool check_file_hash(const char* name, const Digest& expected) {
  // Failures clear ok instead of returning, so every path reaches the unmap and close at the end.
  bool ok = true;
  int fd = sys_open(name, O_READ, 0);
  if (fd < 0) {
    SECUREOS_LOG_ERR("Failed to open file %s for reading, errno: %d\n", name, errno);
    ok = false;
  }
  long size = 0;
  if (ok) {
    size = sys_control(fd, teekernel::kControlGetSize, 0);
    if (size <= 0) {
      SECUREOS_LOG_ERR("Failed to size of file %s, errno: %d\n", name, errno);
      ok = false;
    }
  }
  // Starting from the failure value lets the cleanup tell whether a mapping exists.
  void* content = map_failed();
  if (ok) {
    content = sys_mmap(nullptr, static_cast<size_t>(size), PROT_R, MAPF_FILE, fd, 0);
    if (content == map_failed()) {
      SECUREOS_LOG_ERR("Failed to map content of file %s, errno: %d\n", name, errno);
      ok = false;
    }
  }
  if (ok) {
    Digest digest;
    if (!file_digest(name, content, static_cast<size_t>(size), &digest)) {
      ok = false;
    } else if (digest != expected) {
      SECUREOS_LOG_ERR("Incorrect hash for %s\n", name);
      ok = false;
    }
  }
  if (content != map_failed() && sys_munmap(content, static_cast<size_t>(size)) != 0) {
    SECUREOS_LOG_ERR("Failed to unmap %p, size %x, errno: %d\n", content, static_cast<unsigned>(size), errno);
    ok = false;
  }
  if (fd >= 0 && sys_close(fd) != 0) sys_panic(errno);
  return ok;
}

}  // namespace rootlauncher
