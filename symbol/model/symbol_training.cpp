// Windows through the library's own preprocessing and detection.
#include "symbol_training.h"

#include <algorithm>

#include "hwr/global_preproc.h"
#include "hwr/scr_engine.h"

namespace symbol_training {
namespace {

// The classifier's buffer: the work area less its header; normalisation and features get what lies
// past the features (see scr_recog.cpp).
constexpr long kBufferBytes = HWR::SCRMemory::kWorkAreaBytes - HWR::kHeaderBytes;
constexpr long kScratchBytes = kBufferBytes - 3112;

void onWindow(void* context, const unsigned char* points, int count, int, const HWR::MHW_PDS_RECOG_RST&,
              int firstStroke, int strokeCount) {
  (*static_cast<const WindowRecorder*>(context))(points, count, firstStroke, strokeCount);
}

}  // namespace

bool characterFeatures(const unsigned char* points, int count, Features* out) {
  std::vector<unsigned char> x(MHW_MAX_POINTS), y(MHW_MAX_POINTS), copy(points, points + 2 * count);
  std::vector<std::uint32_t> scratch(kScratchBytes / 4 + 1);
  MHW_ONLINE_CHAR_DATA character{};
  character.x = x.data();
  character.y = y.data();
  auto* work = reinterpret_cast<unsigned char*>(scratch.data());
  return HWR::SCRPreproc::NormalizeOnlineCharacter(copy.data(), static_cast<short>(count), 0, &character, work,
                                                   kScratchBytes) >= 1 &&
         HWR::SCRFeature::ExtractCharacterFeatures(&character, out->data(), work, kScratchBytes) >= 1;
}

bool windowFeatures(const std::uint16_t* pairs, int count, Features* out) {
  if (count < 1 || count >= HWR::SFindSymForCJK::kMaxPairs) return false;
  std::vector<unsigned char> points(2 * (count + 1));
  int n = 0;
  if (HWR::GlobalPreproc::ResizePntData(pairs, static_cast<short>(count), points.data(), &n) != 0) return false;
  return characterFeatures(points.data(), n, out);
}

std::vector<HWR::SFinderSymbol> detect(const std::vector<std::uint16_t>& pairs, const HWR::SymbolModel* model,
                                       const WindowRecorder& recorder, long* extensions) {
  HWR::SFinderHooks hooks;
  hooks.model = model;
  hooks.extensions = extensions;
  if (recorder) {
    hooks.onWindow = onWindow;
    hooks.context = const_cast<WindowRecorder*>(&recorder);
  }
  std::vector<std::uint32_t> work(HWR::SCRMemory::GetBufferingMemorySize() / 4 + 1);
  std::vector<unsigned char> characters(2 * pairs.size() + 8);
  HWR::SFinderSymbol found[HWR::SFindSymForCJK::kMaxSymbols];
  unsigned short count = 0;
  const int pairCount = static_cast<int>(std::min<std::size_t>(pairs.size() / 2, HWR::SFindSymForCJK::kMaxPairs));
  HWR::SFindSymForCJK::hcrDectectSpecialSymbol_CJK(pairs.data(), pairCount, reinterpret_cast<char*>(found), &count,
                                                   reinterpret_cast<char*>(work.data()),
                                                   static_cast<int>(work.size() * 4), characters.data(), &hooks);
  return std::vector<HWR::SFinderSymbol>(found, found + count);
}

}  // namespace symbol_training
