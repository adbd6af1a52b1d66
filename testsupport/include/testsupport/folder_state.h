// A record of everything in a folder tree (owner, mode, and the bytes of a file or the target of a
// link), so that a test can show that a call changed nothing beyond what it was meant to.
#ifndef TESTSUPPORT_FOLDER_STATE_H
#define TESTSUPPORT_FOLDER_STATE_H

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace testsupport {

// Path below dir -> "uid:gid mode" plus " <bytes>" for a regular file or " -> <target>" for a link.
// Links are recorded, never followed; times and folder sizes are left out.
inline std::map<std::string, std::string> folderState(const std::string& dir) {
  std::map<std::string, std::string> state;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    struct stat st;
    if (lstat(entry.path().c_str(), &st) != 0) continue;
    std::string value = std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid) + " " +
                        std::to_string(st.st_mode);
    if (S_ISREG(st.st_mode)) {
      std::ifstream in(entry.path(), std::ios::binary);
      value += " " + std::string(std::istreambuf_iterator<char>(in), {});
    } else if (S_ISLNK(st.st_mode)) {
      value += " -> " + std::filesystem::read_symlink(entry.path()).string();
    }
    state[std::filesystem::relative(entry.path(), dir).string()] = value;
  }
  return state;
}

}  // namespace testsupport

#endif  // TESTSUPPORT_FOLDER_STATE_H
