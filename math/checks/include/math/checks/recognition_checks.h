// Whole-recognizer checks on generated ink: what a caller of HmcRecog gets back, written out so
// that two builds can be compared answer for answer; formulas grown to a given number of symbols or
// strokes (for the growth of the recognition time); clean formulas drawn at many pen speeds, scales
// and sub-pixel offsets (whether an answer holds under what does not change a formula's meaning); and
// whether a LaTeX answer's \left and \right pair up.
#ifndef MATH_CHECKS_RECOGNITION_CHECKS_H
#define MATH_CHECKS_RECOGNITION_CHECKS_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "math/core/testing/formula_generator.h"
#include "math/core/hmc_engine.h"
#include "math/interface/hmc_interface.h"

namespace hmc_checks {

// An engine started on a container file, with the writing area the benchmarks and tools use.
class Recognizer {
 public:
  // Empty ready() when the file cannot be read or the engine refuses it.
  explicit Recognizer(const std::string& containerPath);
  bool ready() const { return ready_; }

  // Everything one HmcRecog call gives back: its result code, each candidate (UTF-16 units), the
  // symbol report, and the codes and scores of the symbols of the hypotheses the candidates came from.
  struct Answer {
    int code = 0;
    std::vector<std::u16string> candidates;
    std::vector<HMC_CHAR_INFO> report;
    std::vector<int16_t> hypotheses;  // hypothesis index of each candidate
    std::vector<std::vector<uint16_t>> symbols;  // per candidate: per symbol strokes, outputIndex, codes, scores
    // Candidate 0 as bytes ("" without one); units above 0xFF become '?'.
    std::string first() const;
  };
  Answer recognize(const std::vector<uint16_t>& ink);
  HMC_ENGINE* engine() { return engine_.get(); }

 private:
  std::vector<uint32_t> image_;
  std::unique_ptr<HMC_ENGINE> engine_;
  bool ready_ = false;
};

// One line that holds every value of an answer, for comparing builds.
std::string describe(const Recognizer::Answer& answer);

// Held-out grammar formulas joined on one baseline, item by item (an item that would overshoot is
// left out), until the drawn formula holds exactly `target` symbols (or strokes). Empty (no
// strokes) when the seeds tried run out first.
enum class Grow { kSymbols, kStrokes };
hmc_test::Formula grownFormula(uint32_t seed, Grow by, int target);

// A labelled request.
struct Sample {
  std::string label;
  std::vector<uint16_t> ink;
};
// The 500 requests whose answers must not change when only the speed of the recognizer does:
// 300 held-out and 90 validation formulas of the grammar, and 110 grown ones (5 to 40 symbols,
// 8 to 126 strokes).
std::vector<Sample> answerSamples();

// Clean formulas of the kinds people write at school, and the ways one formula is drawn without a
// change of meaning: its shapes and stroke boxes fixed, the pen speed (points per stroke) changed,
// the whole drawing scaled and moved by less than a point before rounding.
struct CleanFormula {
  std::string latex;  // the right answer
  hmc_test::Row tree;
  uint32_t seed;      // fixes the allographs and the layout
};
const std::vector<CleanFormula>& cleanFormulas();
struct Drawing {
  double step;    // pen travel between samples at full speed, ems (the generator's DrawOptions::step)
  double scale;   // of the whole drawing
  double dx, dy;  // sub-pixel offset added before rounding, input units
};
// 40 pen speeds x 8 scales from 0.5 to 4, each with its own offset.
std::vector<Drawing> stabilityDrawings();
std::vector<uint16_t> drawClean(const CleanFormula& formula, const Drawing& drawing);
// The same pen path sampled again: the formula drawn once along its smooth path (no jitter), each
// stroke then read at `pointsPerStroke` points evenly spaced along it (a dot stays one point), the
// whole scaled by `scale` (of the generator's 100-unit em) and rounded once. Only the number of
// points changes between two such drawings, never the shape.
std::vector<uint16_t> resampledClean(const CleanFormula& formula, int pointsPerStroke, double scale);
// The 40 point counts of the resampling check, 60 to 240 a stroke.
std::vector<int> resamplingCounts();
// A formula holds the resampling check when one answer comes back in at least this many of its 40
// samplings: 95 %, as the stability check asks of its drawings.
constexpr int kResamplingHeld = 38;
// The Java tests' formula "x^{2}+1": the generator's default pen and jitter, seed 1, training style.
std::vector<uint16_t> javaFormulaInk();
// The ink of a request scaled about the origin and moved, rounded to the nearest unit.
std::vector<uint16_t> scaledInk(const std::vector<uint16_t>& ink, double scale, double dx, double dy);

// Whether every \left has its \right within the same brace group, and the reverse.
bool fencesBalanced(const std::string& latex);
// Generated formula number k of a mixed run: the three families of the grammar in turn, each drawn
// in the library's train and held-out styles and by train and held-out writers.
hmc_test::Formula mixedFormula(uint32_t k);

}  // namespace hmc_checks

#endif  // MATH_CHECKS_RECOGNITION_CHECKS_H
