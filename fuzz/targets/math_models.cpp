// The math engine's model readers on any bytes. The first byte chooses the reader, the rest is the
// block: 0 the recognition library, 1 the DBN library (each bound into a work area and, when
// accepted, used on one character), 2 the model container's header.
#include <cstdint>
#include <cstring>
#include <vector>

#include "charengine/mhw_engine.h"
#include "charengine/testing/synthetic_glyphs.h"
#include "math/core/hmc_engine.h"

namespace {
std::vector<MHW_CHAR_POINT> g_character;
std::vector<uint64_t> g_area;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_character = mhw_test::toCharPoints(mhw_test::drawSample(mhw_test::glyphClasses()[2], 7));
  const int32_t bytes = WTGetRamSize() > WTGetRamSizeDBN() ? WTGetRamSize() : WTGetRamSizeDBN();
  g_area.resize((static_cast<size_t>(bytes) + 7) / 8);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Blocks are word-aligned in a real container; copy to an aligned buffer of exactly the block's size.
  const size_t blockBytes = size - 1;
  std::vector<uint32_t> words((blockBytes + 3) / 4 + 1);
  std::memcpy(words.data(), data + 1, blockBytes);
  auto* area = reinterpret_cast<MHW_GLOBAL_PARAMETER_SET*>(g_area.data());
  const int32_t areaBytes = static_cast<int32_t>(g_area.size() * 8);
  std::memset(g_area.data(), 0, g_area.size() * 8);
  MHW_RESULT bound = -1;
  switch (data[0] % 3) {
    case 0:
      bound = WTRecognizeInitExSized(area, areaBytes, words.data(), blockBytes, 0, 0, 2400, 2400);
      break;
    case 1:
      bound = WTRecognizeInitdbnSized(area, areaBytes, words.data(), blockBytes);
      break;
    default: {
      HMC_DATA_HEADER header;
      hmcReadDataHeader(words.data(), blockBytes, &header);
      return 0;
    }
  }
  if (bound == 0) {
    std::vector<MHW_CHAR_POINT> points = g_character;
    uint16_t codes[32];
    WTRecognize(points.data(), static_cast<int32_t>(points.size()), codes, area);
    WTRecognizeEnd(area);
  }
  return 0;
}
