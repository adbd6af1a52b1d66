// The startup loader's container parsing on any bytes, as they lie in the shared memory of a request:
// the header checks, the entry walk and, for entries that pass their digests, the installation into
// a private root of the stand-in kernel. The expected digests are those of the seed corpus's set.
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "container.h"
#include "services/program_log.h"
#include "tools/tzar_writer.h"

namespace {
rootlauncher::DigestTable g_digests{};
char g_dir[] = "/tmp/fuzz-startup-XXXXXX";

// The private root and whatever was installed into it go when the process ends.
void removeFolder() {
  ::nftw(g_dir, [](const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }, 16,
         FTW_DEPTH | FTW_PHYS);
}
}  // namespace

// The seed container's ten entries; tools/make_corpus writes the same set.
std::vector<tzartool::TzarEntry> fuzzStartupSet();

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (::mkdtemp(g_dir) == nullptr) return 1;
  std::atexit(removeFolder);
  const std::string root = std::string(g_dir) + "/root";
  if (::mkdir(root.c_str(), 0700) != 0 || ::mkdir((root + "/lib").c_str(), 0700) != 0) return 1;
  ::setenv("TEEKERNEL_ROOT", root.c_str(), 1);
  ::setenv("TEEKERNEL_NS", (std::string("fuzz-") + (g_dir + 18)).c_str(), 1);
  ::setenv("TEEKERNEL_CONSOLE", "/dev/null", 1);
  ::setenv("TEEKERNEL_JOURNAL", "/dev/null", 1);
  secureos::set_program_name("ROOTLAUNCHER");
  const std::vector<tzartool::TzarEntry> entries = fuzzStartupSet();
  for (size_t i = 0; i < g_digests.size(); ++i) {
    const std::string hex = tzartool::entry_digest_hex(entries[i]);
    for (size_t b = 0; b < 32; ++b)
      g_digests[i][b] = static_cast<uint8_t>(std::stoul(hex.substr(2 * b, 2), nullptr, 16));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return 0;
  rootlauncher::load_startup_tzar(data, static_cast<uint32_t>(size), g_digests);
  return 0;
}
