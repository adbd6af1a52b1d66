// Special-symbol detection: the windows of strokes over the candidates, their test cascade, the
// classifier and the acceptance of what it finds.
#include "symbol/hwr/sfinder.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <vector>

#include "symbol/hwr/global_preproc.h"
#include "symbol/hwr/last_error.h"
#include "symbol/hwr/scr_interface.h"
#include "symbol/hwr/sfinder_stages.h"

namespace HWR {
namespace sfinder {
namespace {

constexpr const char* kLabel = "SFindSymForCJK::Dectect";
constexpr int kWindowStrokes = 11;  // windows never start at a candidate this large
constexpr int kWaveStop = 6;        // a window wave sum that ends the extensions
constexpr int kStrokeWaveStop = 4;  // a stroke wave count that ends an extension's walk

constexpr std::uint16_t kQuestion = 0x003F, kStar = 0x2606, kHeart = 0x2661, kCircleJot = 0x233E,
                        kSmile = 0x263A;

void fail(int type, const char* label) { LastError::Record(static_cast<LastError::Type>(type), label); }

// Null selects the embedded model. The pointer is atomic because a detection on another thread may
// load it while it is being set.
std::atomic<const SymbolModel*> g_testModel{nullptr};

// One detection's shared state.
struct Detection {
  // This is the start of the whole input, not of a window; stroke and window positions are pair
  // indices from here.
  const unsigned short* points;
  const std::vector<SFinderStroke>& strokes;
  char* results;
  unsigned short* resultCount;
  MHW_GLOBAL_PARAMETER_SET* work;
  // The buffer is refilled for each window, so a hook must use its contents during the call.
  unsigned char* characters;
  const SymbolModel& model;
  const SFinderHooks* hooks;

  // Classifies a window: 1 found, 0 not found, -1 the classifier failed (recorded).
  int classify(int firstPair, int pairs, int firstStroke, int strokeCount, MHW_PDS_RECOG_RST& result) {
    // The classifier can return 0 without writing the result, so clearing it keeps values from an
    // earlier window out.
    std::memset(&result, 0, sizeof result);
    int count = 0;
    // A window that is too long, or that cannot be resized, counts as not found, and the detection
    // goes on with other windows.
    if (pairs >= SFindSymForCJK::kMaxPairs ||
        GlobalPreproc::ResizePntData(points + 2 * firstPair, static_cast<short>(pairs), characters, &count) != 0)
      return 0;
    const int status = SCRRecog::RecognizeWithModel(model, work, characters, static_cast<short>(count), 0, &result, 0);
    // The hook runs before the status is examined, so it sees failed classifications too.
    if (hooks != nullptr && hooks->onWindow != nullptr)
      hooks->onWindow(hooks->context, characters, count, status, result, firstStroke, strokeCount);
    if (status < 0) {
      fail(1, kLabel);
      return -1;
    }
    return status > 0 && result.count > 0 ? 1 : 0;
  }

  // Records a symbol; false when the results are full (the detection then ends).
  bool report(const Box& box, std::uint16_t code, int firstStroke, int strokeCount) {
    // The count may already include symbols from earlier runs of a page, so the limit holds for
    // the page as a whole.
    if (*resultCount >= SFindSymForCJK::kMaxSymbols) {
      fail(1, kLabel);
      return false;
    }
    SFinderSymbol s{};
    s.minX = static_cast<std::uint16_t>(box.minX), s.maxX = static_cast<std::uint16_t>(box.maxX);
    s.minY = static_cast<std::uint16_t>(box.minY), s.maxY = static_cast<std::uint16_t>(box.maxY);
    s.code = code;
    s.firstStroke = static_cast<std::uint16_t>(firstStroke);
    s.strokeCount = static_cast<std::uint16_t>(strokeCount);
    // Only the written fields: the others stay as the caller left them.
    char* to = results + sizeof(SFinderSymbol) * *resultCount;
    std::memcpy(to, &s, offsetof(SFinderSymbol, unused1));
    // One copy moves three fields, which relies on code, firstStroke and strokeCount lying next to
    // each other in SFinderSymbol.
    std::memcpy(to + offsetof(SFinderSymbol, code), &s.code, 3 * sizeof(std::uint16_t));
    ++*resultCount;
    return true;
  }
};

// kNone lets the window go on to the general tests, kReported ends the windows from this start,
// kStop ends the detection with 0 because the results are full, and kFailed ends it with an error.
enum class Outcome { kNone, kReported, kStop, kFailed };

// The question-mark test of a two-stroke window.
Outcome questionMark(Detection& d, const Box& box, int first, int firstPair, int pairs, int strokeCount) {
  const SFinderStroke* hook = &d.strokes[first];
  const SFinderStroke* dot = &d.strokes[first + 1];
  // The two strokes may be drawn in either order. y grows downwards, so the one with the smaller
  // centre is taken as the hook.
  if (dot->centreY < hook->centreY) std::swap(hook, dot);
  // The dot must begin no higher than the hook's bottom, be no wider than the hook and have at
  // most twice its points: a hook of 10 points allows a dot of up to 20.
  if (dot->pointCount > 2 * hook->pointCount || hook->maxY > dot->minY || dot->width > hook->width ||
      hook->pointCount < 2)
    return Outcome::kNone;
  // The bend test comes first so that the classifier runs only on pairs already shaped like the
  // mark.
  if (!HookBends(d.points + 2 * hook->firstPair, hook->pointCount)) return Outcome::kNone;
  MHW_PDS_RECOG_RST result;
  const int found = d.classify(firstPair, pairs, first, strokeCount, result);
  if (found < 0) return Outcome::kFailed;
  if (found == 0 || result.code != kQuestion) return Outcome::kNone;
  return d.report(box, kQuestion, first, 2) ? Outcome::kReported : Outcome::kStop;
}

}  // namespace

}  // namespace sfinder

using namespace sfinder;

// Symbols are appended at *resultCount, which is not reset here, so the caller sets its starting
// value. Strokes are grouped into candidates, and from each start the window grows one candidate
// at a time until a symbol is accepted or the range ends.
int SFindSymForCJK::hcrDectectSpecialSymbol_CJK(const unsigned short* points, int pairs, char* results,
                                                unsigned short* resultCount, char* workArea, int size,
                                                unsigned char* characters, const SFinderHooks* hooks) {
  pairs = std::clamp(pairs, 0, kMaxPairs);
  std::vector<SFinderStroke> strokes;
  if (const int error = BuildStrokeTable(points, pairs, strokes)) return error;
  std::vector<SFinderCandidate> candidates;
  if (!strokes.empty()) {
    SetDirectionCodes(strokes);
    candidates = PreSegment(strokes);
    SetWaveCounts(points, strokes, WaveThreshold(strokes));
  }
  // A model from the hooks wins over the test model, which wins over the embedded one. The choice
  // is made once, so all windows of a detection use the same model.
  const SymbolModel* model = hooks != nullptr && hooks->model != nullptr ? hooks->model : g_testModel.load();
  if (model == nullptr) model = &EmbeddedSymbolModel();
  auto* work = reinterpret_cast<MHW_GLOBAL_PARAMETER_SET*>(workArea);
  // The model's address only satisfies the null and alignment checks. This runs even without
  // candidates, so an unusable work area is reported for empty ink as well.
  if (const int error = SCRInterface::RecognizeInitEx(work, size, model, 0, 0, 4096, 4096)) {
    fail(1, kLabel);
    return error;
  }
  Detection d{points, strokes, results, resultCount, work, characters, *model, hooks};

  const int n = static_cast<int>(candidates.size());
  for (int i = 0; i < n;) {
    if (candidates[i].strokeCount >= kWindowStrokes) {
      ++i;
      continue;
    }
    // The range closes with the candidate that brings the total to 11 strokes or more. Candidates
    // of 4, 5, 6 and 1 strokes give windows of 4, 9 and 15, so the last window can exceed the
    // limit.
    int j = i, total = candidates[i].strokeCount;
    while (total < kWindowStrokes && j < n - 1) total += candidates[++j].strokeCount;

    const int first = candidates[i].firstStroke;
    const int firstPair = strokes[first].firstPair;
    Box box{candidates[i].minX, candidates[i].maxX, candidates[i].minY, candidates[i].maxY};
    int strokeCount = 0, waveSum = 0, pairCount = 0;
    // Without a symbol the next start is one candidate on. A reported symbol moves it past the
    // window's last candidate, so symbols of one detection share no strokes.
    int resume = i + 1;
    for (int k = i; k <= j; ++k) {
      const SFinderCandidate& c = candidates[k];
      if (hooks != nullptr && hooks->extensions != nullptr) ++*hooks->extensions;
      box.minX = std::min(box.minX, c.minX), box.maxX = std::max(box.maxX, c.maxX);
      box.minY = std::min(box.minY, c.minY), box.maxY = std::max(box.maxY, c.maxY);
      strokeCount += c.strokeCount;
      bool stopped = false;
      for (int s = c.firstStroke; s < c.firstStroke + c.strokeCount; ++s) {
        waveSum += strokes[s].shape;
        // The extra pair is the stroke's end mark: strokes of 12 and 3 points take 13 + 4 = 17
        // pairs.
        pairCount += strokes[s].pointCount + 1;
        if (waveSum >= kWaveStop || strokes[s].shape >= kStrokeWaveStop) {
          stopped = true;
          break;
        }
      }
      if (stopped) continue;
      const int w = box.width(), h = box.height();
      if (k < n - 1) {
        const SFinderCandidate& next = candidates[k + 1];
        // A window is left untested while the next candidate seems to belong to it. With a width
        // of 40, a horizontally overlapping neighbour blocks the test when it reaches in by 10 or
        // more, or when its height is 20 or less. The neighbour may lie beyond j, and the last
        // candidate has none.
        const bool overlaps = next.minX <= box.maxX && next.maxX >= box.minX;
        if (overlaps && (box.maxX - next.minX >= w / 4 || next.height <= w / 2)) continue;
      }
      const unsigned short* windowPoints = points + 2 * firstPair;
      // This precedes the proportion test, which would refuse a narrow mark: a width of 10 and a
      // height of 40 give 30 < 40.
      if (strokeCount == 2) {
        const Outcome o = questionMark(d, box, first, firstPair, pairCount, strokeCount);
        if (o == Outcome::kFailed) return kClassifierFailed;
        if (o == Outcome::kStop) return 0;
        if (o == Outcome::kReported) {
          resume = k + 1;
          break;
        }
      }
      // Windows more than three times as long one way as the other are dropped, as are those under
      // 5 both ways. At a width of 10, a height of 30 passes and 31 does not.
      if (3 * w < h || 3 * h < w || (w < 5 && h < 5)) continue;
      // The grid tests stand before the classifier, which compares a window with every prototype
      // of the model.
      if (!PassesGridTests(windowPoints, pairCount, box, waveSum)) continue;
      MHW_PDS_RECOG_RST result;
      const int found = d.classify(firstPair, pairCount, first, strokeCount, result);
      if (found < 0) return kClassifierFailed;
      if (found == 0) continue;
      bool accept = false;
      // Two codes are taken on the classifier's word, while star and heart must also pass shape
      // tests on the raw points. Any other code is dropped, so a question mark is reported only
      // through questionMark.
      switch (result.code) {
        case kCircleJot:
        case kSmile:
          accept = true;
          break;
        case kStar:
          accept = IsChainClosed(windowPoints, pairCount, box) && !IsOutlineRejected(windowPoints, pairCount, box);
          break;
        case kHeart:
          accept = HeartRowsPass(windowPoints, pairCount, box) && IsChainClosed(windowPoints, pairCount, box) &&
                   !IsOutlineRejected(windowPoints, pairCount, box);
          break;
        default:
          break;
      }
      // A refused window does not end the search from this start; the next longer one is still
      // tried.
      if (!accept) continue;
      if (!d.report(box, result.code, first, strokeCount)) return 0;
      resume = k + 1;
      break;
    }
    i = resume;
  }
  return 0;
}

// count is in 16-bit values, two to a pair, and an odd last value is ignored. The detection's code
// is dropped, so a classifier failure shows only in the last error.
int SFinderInterface::HwrRecogSymbol(const unsigned short* points, unsigned short count, char* results,
                                     unsigned short* resultCount, char* work, int size, unsigned char* characters) {
  SFindSymForCJK::hcrDectectSpecialSymbol_CJK(points, count / 2, results, resultCount, work, size, characters);
  return 0;
}

namespace {

// The hooks of one run: the window's first stroke moved to the page's count.
struct RunHooks {
  const SFinderHooks* page;
  int strokeBase;

  // This is installed only when the page's hooks have an onWindow, so the call needs no null
  // check. The page's own context is put back in place of this object.
  static void onWindow(void* context, const unsigned char* points, int count, int status,
                       const MHW_PDS_RECOG_RST& result, int firstStroke, int strokeCount) {
    const auto* self = static_cast<const RunHooks*>(context);
    self->page->onWindow(self->page->context, points, count, status, result, self->strokeBase + firstStroke,
                         strokeCount);
  }
};

}  // namespace

// Runs are cut at stroke ends, so no stroke is split. If the limit were 100 pairs, strokes of 60,
// 30 and 20 pairs would give a run of 90 pairs with 2 strokes, then one of 20 pairs whose first
// stroke is 2.
std::vector<SFinderRun> PageRuns(const unsigned short* points, std::size_t pairs) {
  const auto endsStroke = [points](std::size_t pair) { return points[2 * pair] == 0xFFFF; };
  const std::size_t maxPairs = SFindSymForCJK::kMaxPairs, maxStrokes = SFindSymForCJK::kMaxStrokes;
  std::vector<SFinderRun> runs;
  std::size_t runStart = 0, strokeBase = 0;
  while (runStart < pairs) {
    std::size_t runEnd = runStart, strokes = 0, at = runStart;
    while (at < pairs) {
      std::size_t end = at;
      while (end < pairs && !endsStroke(end)) ++end;
      if (end == pairs) {  // points after the last stroke end: no stroke, but the detection may read them
        if (pairs - runStart <= maxPairs) runEnd = pairs;
        at = pairs;
        break;
      }
      // The length includes the stroke's end pair and counts from the run's start. A stroke that
      // does not fit is left for the next run.
      if (end + 1 - runStart > maxPairs || strokes == maxStrokes) break;
      ++strokes;
      runEnd = at = end + 1;
    }
    if (strokes == 0) {
      if (at >= pairs) break;  // nothing left but points without a stroke end
      // One stroke longer than a run: passed over.
      while (runStart < pairs && !endsStroke(runStart)) ++runStart;
      ++runStart;
      // The skipped stroke still counts, so the numbers of later strokes keep matching the page.
      ++strokeBase;
      continue;
    }
    // Stroke numbers are reported in 16 bits. A base of 65530 with 6 strokes is accepted, its last
    // stroke being 65535; one stroke more ends the splitting.
    if (strokeBase + strokes > 0x10000) break;
    runs.push_back({runStart, runEnd - runStart, strokeBase, strokes});
    strokeBase += strokes;
    runStart = runEnd;
  }
  return runs;
}

int SFinderInterface::HwrRecogSymbolPage(const unsigned short* values, std::size_t valueCount, char* results,
                                         unsigned short* resultCount, char* work, int size,
                                         unsigned char* characters, const SFinderHooks* hooks) {
  for (const SFinderRun& run : PageRuns(values, valueCount / 2)) {
    // With the results full, another run could add nothing and would record an error at its first
    // symbol.
    if (*resultCount >= SFindSymForCJK::kMaxSymbols) break;
    RunHooks runHooks{hooks, static_cast<int>(run.firstStroke)};
    SFinderHooks moved;
    if (hooks != nullptr) {
      // The copy carries the model and the extension counter through unchanged, so the counter
      // adds up over all runs.
      moved = *hooks;
      if (hooks->onWindow != nullptr) {
        moved.onWindow = &RunHooks::onWindow;
        moved.context = &runHooks;
      }
    }
    // The detection appends to the results; the run's reports then count strokes from the page's first.
    const unsigned short before = *resultCount;
    SFindSymForCJK::hcrDectectSpecialSymbol_CJK(values + 2 * run.firstPair, static_cast<int>(run.pairs), results,
                                                resultCount, work, size, characters,
                                                hooks != nullptr ? &moved : nullptr);
    // Only entries added by this run are moved: with a run starting at stroke 300, a reported 4
    // becomes 304. The bytes go through memcpy because results is a plain char block with no
    // promised alignment.
    for (unsigned short k = before; k < *resultCount; ++k) {
      char* field = results + sizeof(SFinderSymbol) * k + offsetof(SFinderSymbol, firstStroke);
      std::uint16_t first;
      std::memcpy(&first, field, sizeof first);
      first = static_cast<std::uint16_t>(first + run.firstStroke);
      std::memcpy(field, &first, sizeof first);
    }
  }
  return 0;
}

// The pointer is kept, not a copy, so the model must outlive its use. Passing null returns to the
// embedded model.
void SFinderInterface::SetModelForTesting(const SymbolModel* model) { sfinder::g_testModel.store(model); }

}  // namespace HWR
