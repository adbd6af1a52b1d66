// Environment-driven configuration and name translation of the host stand-in kernel.
#include "platform/teekernel/host_config.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace teekernel {
namespace {

// Translates secure-OS names into host names and reads settings from the environment, keeping no
// state. resolveName chooses by prefix: shared memory and queue names go through objectName, which
// puts objectPrefix in front, while plain paths are checked as text and joined to the root folder.
constexpr size_t kMaxObjectName = 200;  // host POSIX names stay well below NAME_MAX with the prefix

bool startsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// A file path must stay under the root: relative, with no empty, "." or ".." components.
bool isContainedPath(const char* path) {
  if (*path == '\0' || *path == '/') return false;
  const char* component = path;
  for (;;) {
    const char* end = std::strchr(component, '/');
    size_t length = end ? static_cast<size_t>(end - component) : std::strlen(component);
    // Doubled and trailing slashes end here too: "a//b" and "a/" each have an empty component.
    if (length == 0) return false;
    if (length == 1 && component[0] == '.') return false;
    if (length == 2 && component[0] == '.' && component[1] == '.') return false;
    if (!end) return true;
    component = end + 1;
  }
}

// With the default prefix, kind "shm" and rest "1" give "/teekernel.shm.1". The leading slash must
// stay the only one in a POSIX object name.
int objectName(const char* kind, const char* rest, ResolvedName* out) {
  size_t length = std::strlen(rest);
  if (length == 0 || length > kMaxObjectName || std::strchr(rest, '/') != nullptr) return EINVAL;
  out->host = "/" + objectPrefix() + "." + kind + "." + rest;
  return 0;
}

}  // namespace

std::string objectPrefix() {
  const char* ns = std::getenv("TEEKERNEL_NS");
  if (ns == nullptr || *ns == '\0' || std::strchr(ns, '/') != nullptr) return "teekernel";
  return ns;
}

int resolveName(const char* name, ResolvedName* out) {
  if (startsWith(name, "iwshmem://")) {
    out->kind = NameKind::kSharedMemory;
    return objectName("shm", name + std::strlen("iwshmem://"), out);
  }
  if (startsWith(name, "mq://")) {
    out->kind = NameKind::kQueue;
    return objectName("mq", name + std::strlen("mq://"), out);
  }
  if (std::strcmp(name, "sys://proc") == 0) {
    out->kind = NameKind::kProcDevice;
    out->host.clear();
    return 0;
  }
  // Must precede the path check, which would answer EINVAL because of the double slash.
  if (std::strstr(name, "://") != nullptr) return ENOENT;
  if (!isContainedPath(name)) return EINVAL;
  const char* root = std::getenv("TEEKERNEL_ROOT");
  if (root == nullptr || *root == '\0') return ENODEV;
  out->kind = NameKind::kFile;
  out->root = root;
  out->below = name;
  out->host = out->root + "/" + name;
  return 0;
}

std::string ownQueueHostName(int pid) {
  char name[32];
  std::snprintf(name, sizeof name, "msg-%08x", static_cast<unsigned>(pid));
  return "/" + objectPrefix() + ".mq." + name;
}

long envNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  errno = 0;
  // Base 0 reads "0x10" as 16 and "010" as 8; trailing characters or overflow select the fallback.
  long value = std::strtol(text, &end, 0);
  if (errno != 0 || *end != '\0') return fallback;
  return value;
}

int currentPid() { return static_cast<int>(envNumber("TEEKERNEL_PID", static_cast<long>(getpid()))); }

// Unlike the numeric settings, a variable set to empty counts as set and gives an empty text.
std::string versionText() {
  const char* text = std::getenv("TEEKERNEL_VERSION");
  return text != nullptr ? text : "host stand-in kernel 1.0";
}

}  // namespace teekernel
