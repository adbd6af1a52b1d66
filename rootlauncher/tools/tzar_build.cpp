// tzar_build: writes the startup container of a startup set, and optionally the digest list that a
// build accepting it takes as ROOTLAUNCHER_DIGESTS.
//   tzar_build <set folder> <out.tzar> [<digests.txt>]
#include <cstdio>
#include <exception>
#include <fstream>

#include "rootlauncher/tools/tzar_writer.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s <set folder> <out.tzar> [<digests.txt>]\n", argv[0]);
    return 2;
  }
  try {
    std::vector<tzartool::TzarEntry> entries = tzartool::read_startup_set(argv[1]);
    tzartool::TzarImage image = tzartool::build_tzar(entries);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.bytes.data()), static_cast<std::streamsize>(image.bytes.size()));
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    if (argc == 4) {
      std::ofstream digests(argv[3]);
      digests << "# SHA-256 of each file's name followed by its content, in container order.\n";
      for (const auto& entry : entries) digests << tzartool::entry_digest_hex(entry) << "\n";
      if (!digests) throw std::runtime_error(std::string("cannot write ") + argv[3]);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tzar_build: %s\n", e.what());
    return 1;
  }
  return 0;
}
