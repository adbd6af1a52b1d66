// The calligraphy style database loader on any bytes, then every style it accepted read back and
// selected, as the engine does after loading.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "calligraphy/engine/engine_block.h"
#include "calligraphy/engine/style_database.h"

namespace {
stGlobalRamCbe* g_block = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_block = static_cast<stGlobalRamCbe*>(std::calloc(1, sizeof(stGlobalRamCbe)));
  return g_block == nullptr ? 1 : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::memset(g_block, 0, sizeof(stGlobalRamCbe));
  if (CbInitEngine(g_block) != 0) std::abort();
  // The loader keeps using the caller's bytes, as the Java interface keeps its buffer alive.
  std::vector<uint8_t> copy(data, data + size);
  if (CbLoadPDB(static_cast<int>(copy.size()), copy.data(), g_block) == 0) {
    for (int style = -1; style < 40; ++style) {
      uint16_t params[8];
      int count = 0;
      CbGetStyleParams(style, params, &count, g_block);
      CbSetStyle(style, g_block);
    }
  }
  InitGlobalRam(nullptr);
  return 0;
}
