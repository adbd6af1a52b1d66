// A private secure OS for one test: its own file-system root, host object names, console capture and
// event journal, all under a fresh temporary folder that is removed afterwards.
#ifndef ROOTLAUNCHER_TESTS_KERNEL_SANDBOX_H
#define ROOTLAUNCHER_TESTS_KERNEL_SANDBOX_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rltest {

constexpr char kTestVersion[] = "test kernel 7.1";

class KernelSandbox : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Paths of the sandbox.
  std::string rootPath(const std::string& name) const { return dir_ + "/root/" + name; }
  const std::string& dir() const { return dir_; }

  // Whole console text, and the journal as lines.
  std::string console() const;
  std::vector<std::string> journal() const;
  // The console split into its ERR lines: "<function>() pid=<pid>: <message>" each, with the check
  // that every one was preceded by the version line of the test kernel.
  std::vector<std::string> errLines() const;

  // Files of the secure OS's file system.
  bool exists(const std::string& name) const;
  std::string readFile(const std::string& name) const;
  void writeFile(const std::string& name, const std::string& content) const;

  // Gives this test process its own queue, as the kernel would for a secure-OS process.
  void createOwnQueue();

 private:
  std::string dir_;
  bool ownQueue_ = false;
};

// Reads a whole host file ("" when it is missing).
std::string readHostFile(const std::string& path);

}  // namespace rltest

#endif  // ROOTLAUNCHER_TESTS_KERNEL_SANDBOX_H
