// Stroke groups of generated formulas for training and measuring the symbol GMM: the formulas of each
// split, the label of every group (a symbol when its strokes are exactly one written symbol's), the
// raw features through the scorer's own code, and segmentation figures through hmcSegAndRecog.
#ifndef MATH_MODEL_GMM_GROUPS_H
#define MATH_MODEL_GMM_GROUPS_H

#include <cstdint>
#include <string>
#include <vector>

#include "math/core/testing/formula_generator.h"
#include "math/core/hmc_engine.h"
#include "math/core/hmc_gmm.h"

namespace gmm_model {

enum class SplitPart { kTrain, kValidation, kHeldOut };
// A split and how its formulas are made: by default the train family (held-out family for the
// held-out part) in the library's range-style allographs, as the committed block was made; with
// `school` the school family; with `writers` drawn by writers of the part's range (train writers for
// train and validation, held-out writers for held-out); with `real` every symbol a real hand wrote
// taken from one real hand (tools/ink/real_chars.h) of the training sites for train, of the
// validation sites for validation and held-out, the rest by a font style's writer; with `fonts` by
// writers drawing handwriting fonts (training fonts by train writers for train, validation fonts by
// held-out writers otherwise). With `dense` every formula's strokes are read again by a dense pen
// along the same path (math/model/dense_pen.h), the density drawn per formula.
struct Split {
  SplitPart part = SplitPart::kTrain;
  bool school = false;
  bool writers = false;
  bool real = false;
  bool fonts = false;
  bool dense = false;
  Split() = default;
  Split(SplitPart p) : part(p) {}  // NOLINT(google-explicit-constructor): the splits the tool always had
  static constexpr SplitPart kTrain = SplitPart::kTrain;
  static constexpr SplitPart kValidation = SplitPart::kValidation;
  static constexpr SplitPart kHeldOut = SplitPart::kHeldOut;
};
// "train", "validation" or "held-out", each optionally followed by ",school", one of ",writers",
// ",real" or ",fonts", and ",dense" ("validation,school,writers,dense"); false for anything else.
bool parseSplit(const std::string& name, Split* split);
// Formula number index (from 0) of a split: train and validation draw their family of the grammar
// from disjoint seed ranges, held-out the held-out family (or the school family's held-out seeds).
hmc_test::Formula splitFormula(const Split& split, uint32_t index);

// Group labels after preprocessing, [start][size - 1]: 1 a symbol, 0 not one, -1 left out (the group
// lies within one symbol of more than six strokes, whose letters are the symbols there; the generator
// does not say which strokes make each letter).
struct Labels {
  std::vector<std::vector<int8_t>> label;
  // The true segmentation as (first stroke, stroke count), sorted, without the symbols of more than
  // six strokes, whose ranges are in words (first, last stroke): any split of such a range into groups
  // is taken as its letters. reachable is false when a symbol's strokes do not follow each other.
  std::vector<std::pair<int, int>> truth;
  std::vector<std::pair<int, int>> words;
  bool reachable = true;
  // Whether groups (first stroke, stroke count) are the true segmentation; inWords counts those that
  // split a long symbol.
  bool matches(const std::vector<std::pair<int, int>>& groups, int* inWords = nullptr) const;
  bool inWord(const std::pair<int, int>& group) const;
};
Labels labelGroups(const hmc_test::Formula& f, const HMC_INK_CONTEXT& c);

// The engine's character classifiers and symbol GMM started from blocks (the GMM may be empty: then
// every group scores 0), without a relation model, which segmentation does not use.
struct Engine {
  explicit Engine(const std::string& libraryPath, const std::string& dbnPath, std::vector<uint32_t> gmm = {});
  ~Engine();
  HMC_ENGINE* engine;
  std::vector<uint32_t> library, dbn, gmm;
};

// One dumped group: its 46 scored raw features, its label and its size.
struct GroupRecord {
  int16_t features[HMC_GMM_FEATURES];
  uint8_t label;
  uint8_t size;
};
static_assert(sizeof(GroupRecord) == 94, "records are packed");

// The groups that get features (rejected ones do not) of formulas [first, first + count) of a split.
// formulas counts the formulas that preprocessing accepted.
std::vector<GroupRecord> dumpGroups(HMC_ENGINE* engine, const Split& split, uint32_t first, uint32_t count, int* formulas);

struct SegFigures {
  int formulas = 0;         // preprocessed and segmented
  int unreachable = 0;      // whose truth is no segmentation into groups of consecutive strokes
  int first = 0;            // truth is hypothesis 0
  int kept = 0;             // truth is among the kept hypotheses
  int64_t trueGroups = 0;   // groups of the truth (symbols of more than six strokes left out)
  int64_t foundGroups = 0;  // groups of hypothesis 0 (those within such a symbol left out)
  int64_t rightGroups = 0;  // groups of hypothesis 0 that are groups of the truth
  double share(int n) const { return formulas > 0 ? 100.0 * n / formulas : 0.0; }
};
// Segments formulas [first, first + count) of a split with the engine.
SegFigures measure(HMC_ENGINE* engine, const Split& split, uint32_t first, uint32_t count);

}  // namespace gmm_model

#endif  // MATH_MODEL_GMM_GROUPS_H
