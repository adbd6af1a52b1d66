// What the model tools, the page tests and the benchmark run through the library's code: the
// classifier's 784 features of a window computed by the library's own preprocessing, and whole-page
// detections with a window recorder. Built on the ink tools; never linked into the library.
#ifndef SYMBOL_MODEL_SYMBOL_TRAINING_H
#define SYMBOL_MODEL_SYMBOL_TRAINING_H

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "symbol/hwr/sfinder.h"
#include "symbol/model/symbol_inkpages.h"

namespace symbol_training {

constexpr int kFeatures = HWR::SymbolModel::kFeatures;
using Features = std::array<std::uint8_t, kFeatures>;

// The features the classifier computes for a window of `count` pairs (end pairs included): resized
// into character points, normalised and extracted exactly as the classifier does. False when the
// window is too large or the engine refuses it.
bool windowFeatures(const std::uint16_t* pairs, int count, Features* out);
// The same from character points as the detector hands them to the classifier.
bool characterFeatures(const unsigned char* points, int count, Features* out);

// Called for every window the detection classifies: its character points and its strokes.
using WindowRecorder = std::function<void(const unsigned char* points, int count, int firstStroke, int strokeCount)>;

// One detection over the pairs with the given tables (the compiled-in ones when null); extensions,
// when given, counts the window extensions it looked at.
std::vector<HWR::SFinderSymbol> detect(const std::vector<std::uint16_t>& pairs, const HWR::SymbolModel* model,
                                       const WindowRecorder& recorder = {}, long* extensions = nullptr);

// Every window one detection classified, with the classifier's result.
struct DetectionTrace {
  struct Classified {
    int firstStroke, strokeCount;
    HWR::MHW_PDS_RECOG_RST result;
  };
  std::vector<Classified> classified;
};
std::vector<HWR::SFinderSymbol> detect(const std::vector<std::uint16_t>& pairs, const HWR::SymbolModel* model,
                                       DetectionTrace* trace);

// A page as the detection sees it ahead of its windows (stroke table, direction codes, candidates,
// wave counts), built once so that any number of its windows can be replayed for diagnosis. It reads
// the pairs it was built from, which must outlive it.
class ReplayedPage {
 public:
  // The page's first run (the whole page when one detection reads all of it).
  explicit ReplayedPage(const std::vector<std::uint16_t>& pairs);
  // One run of a page (HWR::PageRuns): stroke indexes in and out count from the page's first stroke,
  // except those of strokes(), candidates() and joins(), which count from the run's.
  ReplayedPage(const std::vector<std::uint16_t>& pairs, const HWR::SFinderRun& run);

  // The window tests replayed on the window of exactly the given strokes as the detection extends it:
  // the first cheap test ahead of the classifier that the window fails, "" when it goes to the
  // classifier, or why there is no such window. With `question` the two strokes are judged as a
  // question mark, which only the question-mark test reports.
  std::string failedWindowTest(int firstStroke, int strokeCount, bool question = false) const;
  // The star's or heart's confirmation replayed on that window: the test it fails, "" when it passes.
  std::string failedAcceptance(int firstStroke, int strokeCount, std::uint32_t code) const;

  // The page's strokes as the detection tables them, its candidates, and which joining rule cleared
  // each gap between strokes i and i + 1 (see HWR::sfinder::PreSegment); no candidates and no joins
  // when the page has no stroke table.
  const std::vector<HWR::SFinderStroke>& strokes() const { return strokes_; }
  const std::vector<HWR::SFinderCandidate>& candidates() const { return candidates_; }
  const std::vector<char>& joins() const { return joins_; }
  // The page's index of the run's first stroke.
  int firstStroke() const { return firstStroke_; }

 private:
  struct Window;
  Window window(int first, int count) const;

  std::vector<std::uint16_t> pairs_;  // the run's
  int firstStroke_ = 0;
  std::string missing_;  // why the page has no windows at all; empty when it has
  std::vector<HWR::SFinderStroke> strokes_;
  std::vector<HWR::SFinderCandidate> candidates_;
  std::vector<char> joins_;
};

}  // namespace symbol_training

#endif  // SYMBOL_MODEL_SYMBOL_TRAINING_H
