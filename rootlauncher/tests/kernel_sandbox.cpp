// The per-test secure-OS sandbox on the host stand-in kernel.
#include "kernel_sandbox.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/teekernel/host_process.h"

namespace rltest {

// Gives each test a throwaway secure OS: SetUp makes a temporary folder and points the host kernel
// at it through environment variables, the read functions inspect what the kernel left there, and
// TearDown deletes it. The variables belong to the whole process, so one process can use one
// sandbox at a time. A missing file reads as "", so tests cannot tell an absent console from an
// empty one.
std::string readHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void KernelSandbox::SetUp() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/rootlauncher-XXXXXX";
  // mkdtemp writes the chosen name over the X characters, so it needs a writable, zero-terminated
  // copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  ASSERT_NE(mkdtemp(buffer.data()), nullptr);
  dir_ = buffer.data();
  ASSERT_EQ(mkdir((dir_ + "/root").c_str(), 0700), 0);
  setenv("TEEKERNEL_ROOT", (dir_ + "/root").c_str(), 1);
  // Host object names are global: make them unique to this folder.
  setenv("TEEKERNEL_NS", ("rlt-" + dir_.substr(dir_.rfind('-') + 1)).c_str(), 1);
  setenv("TEEKERNEL_CONSOLE", (dir_ + "/console").c_str(), 1);
  setenv("TEEKERNEL_JOURNAL", (dir_ + "/journal").c_str(), 1);
  setenv("TEEKERNEL_VERSION", kTestVersion, 1);
  // Drops settings and forced errors that an earlier test may have left in the environment.
  unsetenv("TEEKERNEL_PID");
  unsetenv("TEEKERNEL_SPAWN_ERRNO");
  unsetenv("TEEKERNEL_CLOCK_ERRNO");
  unsetenv("TEEKERNEL_UNLINK_ERRNO");
}

void KernelSandbox::TearDown() {
  // The queue is keyed by process id and not by the folder, so it gets a removal of its own.
  if (ownQueue_) teekernel::removeOwnQueue(getpid());
  // With an error code remove_all does not throw on a file-system error, so a failed cleanup does
  // not fail the test.
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::string KernelSandbox::console() const { return readHostFile(dir_ + "/console"); }

std::vector<std::string> KernelSandbox::journal() const {
  std::vector<std::string> lines;
  std::istringstream in(readHostFile(dir_ + "/journal"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> KernelSandbox::errLines() const {
  const std::string version = std::string("SECUREOS VERSION: ") + kTestVersion + "\n";
  const std::string prefix = "ERR: ROOTLAUNCHER ";
  std::string text = console();
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    EXPECT_EQ(text.compare(at, version.size(), version), 0) << "no version line at " << at << " in:\n" << text;
    at += version.size();
    EXPECT_EQ(text.compare(at, prefix.size(), prefix), 0) << "not an ERR line at " << at << " in:\n" << text;
    at += prefix.size();
    // A message runs to the next version line, not to the next newline, so messages that end
    // without a newline are still split correctly.
    size_t next = text.find(version, at);
    if (next == std::string::npos) next = text.size();
    lines.push_back(text.substr(at, next - at));
    at = next;
  }
  return lines;
}

bool KernelSandbox::exists(const std::string& name) const {
  struct stat st;
  return stat(rootPath(name).c_str(), &st) == 0;
}

std::string KernelSandbox::readFile(const std::string& name) const { return readHostFile(rootPath(name)); }

void KernelSandbox::writeFile(const std::string& name, const std::string& content) const {
  // Names such as "dir0/file-3" need their folder first, because ofstream creates only the file.
  std::filesystem::create_directories(std::filesystem::path(rootPath(name)).parent_path());
  std::ofstream(rootPath(name), std::ios::binary) << content;
}

void KernelSandbox::createOwnQueue() {
  ASSERT_EQ(teekernel::createOwnQueue(getpid()), 0);
  // Reached only when creation succeeded, since ASSERT_EQ returns on failure.
  ownQueue_ = true;
}

}  // namespace rltest
