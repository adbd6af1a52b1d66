// The ten files of the startup container that the fuzz target expects and the corpus tool writes.
#include <string>
#include <vector>

#include "rootlauncher/tools/tzar_writer.h"

std::vector<tzartool::TzarEntry> fuzzStartupSet() {
  std::vector<tzartool::TzarEntry> entries;
  for (int i = 0; i < 10; ++i)
    entries.push_back({"lib/startup-" + std::to_string(i) + ".so", "startup file " + std::string(i * 5, 'a' + i), 0});
  return entries;
}
