// The math engine's model readers on any bytes, each going on to a recognition with what it
// accepted. The first byte chooses the reader, the rest is the block:
//   0 the recognition library, bound into a work area, then one character through the prototypes;
//   1 the DBN library, bound likewise, then one character through the network;
//   2 the model container's header;
//   3 a whole model container (header, library, symbol GMM, relation block, DBN) started as the
//     engine starts it, then a three-symbol formula through every stage and model.
#include <cstdint>
#include <cstring>
#include <vector>

#include "charengine/mhw_dbn.h"
#include "charengine/mhw_engine.h"
#include "charengine/testing/synthetic_glyphs.h"
#include "math/core/hmc_engine.h"
#include "math/interface/hmc_interface.h"

namespace {
std::vector<MHW_CHAR_POINT> g_character;
std::vector<uint16_t> g_formula;
std::vector<uint64_t> g_area;
std::vector<uint64_t> g_engine;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_character = mhw_test::toCharPoints(mhw_test::drawSample(mhw_test::glyphClasses()[2], 7));
  // Three glyphs side by side on one line ("2 + x" where the test glyphs hold them), as engine ink:
  // strokes ended by (0xFFFF, 0), the ink by (0xFFFF, 0xFFFF).
  const auto& classes = mhw_test::glyphClasses();
  for (int k = 0; k < 3; ++k) {
    const uint16_t code = static_cast<uint16_t>("2+x"[k]);
    size_t index = 0;
    while (index + 1 < classes.size() && classes[index].code != code) ++index;
    for (const MHW_INK_POINT& p : mhw_test::drawSample(classes[index], 11)) {
      if (p.x == 0xFFFF && p.y == 0xFFFF) break;
      g_formula.push_back(p.x == 0xFFFF ? p.x : static_cast<uint16_t>(p.x + 400 * k));
      g_formula.push_back(p.x == 0xFFFF ? 0 : p.y);
    }
  }
  g_formula.push_back(0xFFFF);
  g_formula.push_back(0xFFFF);
  const int32_t bytes = WTGetRamSize() > WTGetRamSizeDBN() ? WTGetRamSize() : WTGetRamSizeDBN();
  g_area.resize((static_cast<size_t>(bytes) + 7) / 8);
  g_engine.resize((sizeof(HMC_ENGINE) + 7) / 8);
  return 0;
}

namespace {

void recognizeFormula(const uint32_t* image, size_t bytes) {
  auto* engine = reinterpret_cast<HMC_ENGINE*>(g_engine.data());
  std::memset(engine, 0, sizeof(HMC_ENGINE));
  if (HmcInitSized(image, bytes, engine) != HMC_OK || HmcSetRect(1600, 800, 189, engine) != HMC_OK) return;
  std::vector<uint16_t> output(HMC_OUTPUT_UNITS);
  HMC_CHAR_INFO report[HMC_REPORT_SYMBOLS];
  int16_t symbols = HMC_REPORT_SYMBOLS;
  HmcRecog(g_formula.data(), static_cast<int32_t>(g_formula.size() / 2), engine, output.data(), report, &symbols);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Blocks are word-aligned in a real container; copy to an aligned buffer of exactly the block's size.
  const size_t blockBytes = size - 1;
  std::vector<uint32_t> words((blockBytes + 3) / 4 + 1);
  std::memcpy(words.data(), data + 1, blockBytes);
  auto* area = reinterpret_cast<MHW_GLOBAL_PARAMETER_SET*>(g_area.data());
  const int32_t areaBytes = static_cast<int32_t>(g_area.size() * 8);
  std::memset(g_area.data(), 0, g_area.size() * 8);
  std::vector<MHW_CHAR_POINT> points = g_character;
  const int32_t count = static_cast<int32_t>(points.size());
  switch (data[0] % 4) {
    case 0:
      if (WTRecognizeInitExSized(area, areaBytes, words.data(), blockBytes, 0, 0, 2400, 2400) == 0) {
        uint16_t codes[32];
        WTRecognize(points.data(), count, codes, area);
        WTRecognizeEnd(area);
      }
      break;
    case 1:
      if (WTRecognizeInitdbnSized(area, areaBytes, words.data(), blockBytes) == 0) {
        RecognizeOneCharacterDBN(area, points.data(), count, 0);
        WTRecognizeEnd(area);
      }
      break;
    case 2: {
      HMC_DATA_HEADER header;
      hmcReadDataHeader(words.data(), blockBytes, &header);
      break;
    }
    default:
      recognizeFormula(words.data(), blockBytes);
      break;
  }
  return 0;
}
