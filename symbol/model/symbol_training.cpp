// Windows through the library's own preprocessing and detection.
#include "symbol/model/symbol_training.h"

#include <algorithm>

#include "symbol/hwr/global_preproc.h"
#include "symbol/hwr/scr_engine.h"
#include "symbol/hwr/sfinder_stages.h"

namespace symbol_training {
namespace {

// The classifier's buffer: the work area less its header; normalisation and features get what lies
// past the features (see scr_recog.cpp).
constexpr long kBufferBytes = HWR::SCRMemory::kWorkAreaBytes - HWR::kHeaderBytes;
constexpr long kScratchBytes = kBufferBytes - 3112;

// Adapter between the library's plain function hook and a WindowRecorder: detect puts the
// recorder's address into context, and the cast here has to match that type. The engine's own
// result is dropped, so a recorder sees the points and stroke numbers alone.
void onWindow(void* context, const unsigned char* points, int count, int, const HWR::MHW_PDS_RECOG_RST&,
              int firstStroke, int strokeCount) {
  (*static_cast<const WindowRecorder*>(context))(points, count, firstStroke, strokeCount);
}

}  // namespace

// Points are byte pairs, so count points take 2 * count bytes. Normalisation works on a copy,
// which leaves the caller's buffer as it was. Extraction runs only after normalisation has
// returned at least 1, and both use the same scratch one after the other. On false, the contents
// of out are not to be used.
bool characterFeatures(const unsigned char* points, int count, Features* out) {
  std::vector<unsigned char> x(MHW_MAX_POINTS), y(MHW_MAX_POINTS), copy(points, points + 2 * count);
  // Allocated as 32-bit words so that the byte pointer handed to the engine is aligned for them;
  // the extra word covers the remainder of the division.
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
  // An empty window or one at the pair limit is refused before anything is allocated; callers
  // count it as refused by the engine.
  if (count < 1 || count >= HWR::SFindSymForCJK::kMaxPairs) return false;
  std::vector<unsigned char> points(2 * (count + 1));
  int n = 0;
  // Zero means success here, unlike the two steps in characterFeatures. The resized window has its
  // own point count n, and that count, not the original one, goes on to normalisation.
  if (HWR::GlobalPreproc::ResizePntData(pairs, static_cast<short>(count), points.data(), &n) != 0) return false;
  return characterFeatures(points.data(), n, out);
}

namespace {

std::vector<HWR::SFinderSymbol> run(const std::vector<std::uint16_t>& pairs, const HWR::SFinderHooks& hooks) {
  std::vector<std::uint32_t> work(HWR::SCRMemory::GetBufferingMemorySize() / 4 + 1);
  std::vector<unsigned char> characters(2 * pairs.size() + 8);
  HWR::SFinderSymbol found[HWR::SFindSymForCJK::kMaxSymbols];
  unsigned short count = 0;
  // As the library's handle searches a page: in runs that one detection reads whole.
  HWR::SFinderInterface::HwrRecogSymbolPage(pairs.data(), pairs.size(), reinterpret_cast<char*>(found), &count,
                                            reinterpret_cast<char*>(work.data()), static_cast<int>(work.size() * 4),
                                            characters.data(), &hooks);
  return std::vector<HWR::SFinderSymbol>(found, found + count);
}

}  // namespace

// The hooks hold only the recorder's address, which is enough because the search ends before this
// returns. The const_cast merely fits the untyped context; onWindow restores the const. An empty
// recorder leaves the hook unset.
std::vector<HWR::SFinderSymbol> detect(const std::vector<std::uint16_t>& pairs, const HWR::SymbolModel* model,
                                       const WindowRecorder& recorder, long* extensions) {
  HWR::SFinderHooks hooks;
  hooks.model = model;
  hooks.extensions = extensions;
  if (recorder) {
    hooks.onWindow = onWindow;
    hooks.context = const_cast<WindowRecorder*>(&recorder);
  }
  return run(pairs, hooks);
}

// Entries are appended in the order of classification and the trace is not cleared first, so
// reusing one mixes pages. A window can be classified more than once, and whyMissed therefore
// reads from the back to get the last result. The trace must not be null once a window is
// classified.
std::vector<HWR::SFinderSymbol> detect(const std::vector<std::uint16_t>& pairs, const HWR::SymbolModel* model,
                                       DetectionTrace* trace) {
  HWR::SFinderHooks hooks;
  hooks.model = model;
  hooks.context = trace;
  hooks.onWindow = [](void* context, const unsigned char*, int, int, const HWR::MHW_PDS_RECOG_RST& result,
                      int firstStroke, int strokeCount) {
    static_cast<DetectionTrace*>(context)->classified.push_back({firstStroke, strokeCount, result});
  };
  return run(pairs, hooks);
}

// The window of exactly strokes first .. first + count - 1 as the detection extends it.
struct ReplayedPage::Window {
  std::string missing;  // why the detection never forms it; empty when it does
  int start = -1, end = -1;  // its candidates
  HWR::sfinder::Box box;
  // Each stroke adds its points plus one further pair, so pairCount spans the window's stretch of
  // pairs_ from its first stroke on. After a wave stop both sums leave out the rest of that
  // candidate.
  int waveSum = 0, pairCount = 0;
  bool waveStopped = false;
};

namespace {
constexpr int kWindowStrokes = 11, kWaveStop = 6, kStrokeWaveStop = 4;  // the detection's limits
}  // namespace

namespace {

// A page without runs gives a run of zeros, from which the constructor copies no pairs.
HWR::SFinderRun firstRun(const std::vector<std::uint16_t>& pairs) {
  const std::vector<HWR::SFinderRun> runs = HWR::PageRuns(pairs.data(), pairs.size() / 2);
  return runs.empty() ? HWR::SFinderRun{0, 0, 0, 0} : runs.front();
}

}  // namespace

// Replays the first run only; strokes of later runs need the constructor that takes their run.
ReplayedPage::ReplayedPage(const std::vector<std::uint16_t>& pairs) : ReplayedPage(pairs, firstRun(pairs)) {}

// Keeps its own copy of the run's pairs. Indices double because a pair is two values: firstPair 10
// with 50 pairs copies values 20 to 119. Stroke numbers inside count from the run's first stroke,
// and firstStroke_ converts page numbers to them.
ReplayedPage::ReplayedPage(const std::vector<std::uint16_t>& pairs, const HWR::SFinderRun& run)
    : pairs_(pairs.begin() + static_cast<std::ptrdiff_t>(2 * run.firstPair),
             pairs.begin() + static_cast<std::ptrdiff_t>(2 * (run.firstPair + run.pairs))),
      firstStroke_(static_cast<int>(run.firstStroke)) {
  const int n = static_cast<int>(run.pairs);
  // A failure is kept as text instead of thrown; window() hands it on, so both test methods return
  // it as their reason.
  if (HWR::sfinder::BuildStrokeTable(pairs_.data(), n, strokes_) != 0 || strokes_.empty()) {
    missing_ = "no stroke table";
    return;
  }
  HWR::sfinder::SetDirectionCodes(strokes_);
  candidates_ = HWR::sfinder::PreSegment(strokes_, &joins_);
  HWR::sfinder::SetWaveCounts(pairs_.data(), strokes_, HWR::sfinder::WaveThreshold(strokes_));
}

// Takes whole candidates from the one starting at first until they hold count strokes. With
// candidates of 2, 1 and 3 strokes, count 3 ends after the second, while count 4 runs on to 6
// strokes and is reported as ending inside a candidate.
ReplayedPage::Window ReplayedPage::window(int first, int count) const {
  Window w;
  if (!missing_.empty()) {
    w.missing = missing_;
    return w;
  }
  const int candidates = static_cast<int>(candidates_.size());
  for (int i = 0; i < candidates; ++i)
    if (candidates_[i].firstStroke == first) w.start = i;
  if (w.start < 0 || candidates_[w.start].strokeCount >= kWindowStrokes) {
    w.missing = "no window starts at it";
    return w;
  }
  int total = 0;
  for (int k = w.start; k < candidates && total < count; ++k) {
    const HWR::SFinderCandidate& c = candidates_[k];
    if (k == w.start) w.box = {c.minX, c.maxX, c.minY, c.maxY};
    w.box.minX = std::min(w.box.minX, c.minX), w.box.maxX = std::max(w.box.maxX, c.maxX);
    w.box.minY = std::min(w.box.minY, c.minY), w.box.maxY = std::max(w.box.maxY, c.maxY);
    total += c.strokeCount;
    // Cleared for each candidate, so the flag tells of a stop in the last one taken. A lone stroke
    // of 4 stops its own candidate, but a following stroke of 1 brings the sum to 5 and leaves the
    // flag clear.
    w.waveStopped = false;
    for (int s = c.firstStroke; s < c.firstStroke + c.strokeCount; ++s) {
      w.waveSum += strokes_[s].shape;
      w.pairCount += strokes_[s].pointCount + 1;
      if (w.waveSum >= kWaveStop || strokes_[s].shape >= kStrokeWaveStop) {
        w.waveStopped = true;
        break;
      }
    }
    w.end = k;
  }
  if (total != count) w.missing = "its strokes end inside a candidate";
  return w;
}

// Returns the first test that fails, in the order below, or an empty string when the window
// passes. With question set, a two-stroke window is judged by the hook and dot alone; negatives
// relies on the empty result to recognise such windows.
std::string ReplayedPage::failedWindowTest(int pageFirstStroke, int strokeCount, bool question) const {
  const int firstStroke = pageFirstStroke - firstStroke_;
  const Window w = window(firstStroke, strokeCount);
  if (!w.missing.empty()) return w.missing;
  if (w.waveStopped) return "window test: wave limit";
  const int width = w.box.width(), height = w.box.height();
  if (w.end < static_cast<int>(candidates_.size()) - 1) {
    const HWR::SFinderCandidate& next = candidates_[w.end + 1];
    const bool overlaps = next.minX <= w.box.maxX && next.maxX >= w.box.minX;
    // A next candidate sharing columns with the window blocks it when it reaches in by a quarter
    // of the width or is low. At width 40 that means 10 columns or more, or a height of at most
    // 20.
    if (overlaps && (w.box.maxX - next.minX >= width / 4 || next.height <= width / 2))
      return "window test: next candidate overlaps";
  }
  const unsigned short* points = pairs_.data() + 2 * strokes_[firstStroke].firstPair;
  if (strokeCount == 2) {
    const HWR::SFinderStroke* hook = &strokes_[firstStroke];
    const HWR::SFinderStroke* dot = &strokes_[firstStroke + 1];
    // Y grows downwards, so the stroke with the lower centre on the page becomes the dot,
    // whichever was written first.
    if (dot->centreY < hook->centreY) std::swap(hook, dot);
    // The dot may have up to twice the hook's points (20 against 10 passes, 21 fails), must not
    // start above the hook's lowest point and must not be wider.
    const bool pair = !(dot->pointCount > 2 * hook->pointCount || hook->maxY > dot->minY ||
                        dot->width > hook->width || hook->pointCount < 2);
    if (!pair && question) return "question test: not a hook over a dot";
    const bool bends = pair && HWR::sfinder::HookBends(pairs_.data() + 2 * hook->firstPair, hook->pointCount);
    // Passes even without question set, before the shape tests could turn down a tall, narrow
    // mark.
    if (bends) return "";
    // A question mark is reported from this test alone; the tests below are for the other symbols.
    if (question) return "question test: the hook does not bend";
  }
  // Sides may differ threefold at most: 30 by 90 passes, 30 by 91 does not. The size limit needs
  // both sides under 5, so 4 by 12 passes.
  if (3 * width < height || 3 * height < width || (width < 5 && height < 5)) return "window test: shape ratio or size";
  if (!HWR::sfinder::DrawOnGrid(points, w.pairCount, w.box).balanced) return "window test: quarter balance";
  if (!HWR::sfinder::PassesGridTests(points, w.pairCount, w.box, w.waveSum))
    return "window test: profiles, fill or smoothness";
  return "";
}

// Only the star (2606) and the heart (2661) have acceptance tests, the heart one more than the
// star. Other codes get an empty string, which whyMissed words as a verification failure.
std::string ReplayedPage::failedAcceptance(int pageFirstStroke, int strokeCount, std::uint32_t code) const {
  const int firstStroke = pageFirstStroke - firstStroke_;
  const Window w = window(firstStroke, strokeCount);
  if (!w.missing.empty()) return w.missing;
  const unsigned short* points = pairs_.data() + 2 * strokes_[firstStroke].firstPair;
  if (code == 0x2661 && !HWR::sfinder::HeartRowsPass(points, w.pairCount, w.box)) return "acceptance: heart rows";
  if (code != 0x2606 && code != 0x2661) return "";
  if (!HWR::sfinder::IsChainClosed(points, w.pairCount, w.box)) return "acceptance: chain not closed";
  if (HWR::sfinder::IsOutlineRejected(points, w.pairCount, w.box)) return "acceptance: outline rejected";
  return "";
}

}  // namespace symbol_training
