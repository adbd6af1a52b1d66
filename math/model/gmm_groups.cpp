// Stroke groups of generated formulas for the symbol GMM.
#include "math/model/gmm_groups.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "math/model/char_eval.h"
#include "math/model/dense_pen.h"
#include "charengine/mhw_engine.h"
#include "math/core/hmc_group_features.h"
#include "math/core/hmc_search.h"
#include "math/core/testing/segmentation_fixtures.h"

namespace gmm_model {

namespace {

// Train seeds start at 1, so the three ranges stay disjoint only while a formula index is below
// 10,000,000.
constexpr uint32_t kValidationSeeds = 10000001u;
constexpr uint32_t kHeldOutSeeds = 20000001u;

// The character models learnt the glyph library's shapes, so formulas are drawn with them.
hmc_test::DrawOptions libraryGlyphs(hmc_test::GlyphSource source) {
  hmc_test::DrawOptions o;
  o.glyphs = source;
  return o;
}

}  // namespace

// The part must come first; the words after it may stand in any order and may repeat. *split is
// written only when the whole name parses, so a caller's value survives a failure.
bool parseSplit(const std::string& name, Split* split) {
  Split s;
  size_t at = name.find(',');
  const std::string part = name.substr(0, at);
  if (part == "train") s.part = SplitPart::kTrain;
  else if (part == "validation") s.part = SplitPart::kValidation;
  else if (part == "held-out") s.part = SplitPart::kHeldOut;
  else return false;
  // at is the comma before the next word. In "train,school" it is 5, the word is "school", and
  // next is npos, which ends the loop. A trailing comma yields an empty word, which is refused.
  while (at != std::string::npos) {
    const size_t next = name.find(',', at + 1);
    const std::string word = name.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    if (word == "school") s.school = true;
    else if (word == "writers") s.writers = true;
    else if (word == "real") s.real = true;
    else if (word == "fonts") s.fonts = true;
    else if (word == "dense") s.dense = true;
    else return false;
    at = next;
  }
  // These three each choose the glyph source, so at most one may be set; school and dense combine
  // with any of them.
  if (static_cast<int>(s.writers) + static_cast<int>(s.real) + static_cast<int>(s.fonts) > 1) return false;
  *split = s;
  return true;
}

namespace {

hmc_test::Formula drawnFormula(const Split& split, uint32_t index) {
  const bool heldOut = split.part == SplitPart::kHeldOut;
  // Validation shares the train source for writers and library glyphs, so there only the seeds set
  // it apart from train. For real and fonts it shares the other source with held-out.
  const hmc_test::GlyphSource glyphs =
      split.real      ? (split.part == SplitPart::kTrain ? hmc_test::GlyphSource::kRealTrain : hmc_test::GlyphSource::kRealValidation)
      : split.fonts   ? (split.part == SplitPart::kTrain ? hmc_test::GlyphSource::kFontsTrain : hmc_test::GlyphSource::kFontsValidation)
      : split.writers ? (heldOut ? hmc_test::GlyphSource::kWritersHeldOut : hmc_test::GlyphSource::kWritersTrain)
                      : (heldOut ? hmc_test::GlyphSource::kLibraryHeldOut : hmc_test::GlyphSource::kLibraryTrain);
  // dense is not tested here, so a dense split starts from the same formulas as its plain
  // counterpart.
  if (!split.school && !split.writers && !split.real && !split.fonts) {  // the committed block's splits, as they were made
    switch (split.part) {
      case SplitPart::kTrain:
        return hmc_test::randomFormula(1 + index, libraryGlyphs(glyphs));
      case SplitPart::kValidation:
        return hmc_test::randomFormula(kValidationSeeds + index, libraryGlyphs(glyphs));
      case SplitPart::kHeldOut:
      default: {
        hmc_test::DrawOptions o = libraryGlyphs(glyphs);
        // The unsigned product wraps modulo 2^32. The multiplier is odd, so different formula
        // seeds still give different drawing seeds.
        o.seed = (kHeldOutSeeds + index) * 2654435761u + 1;
        return hmc_test::drawFormula(hmc_test::grammarFormula(kHeldOutSeeds + index, true), o);
      }
    }
  }
  const uint32_t seed = (split.part == SplitPart::kTrain ? 1 : split.part == SplitPart::kValidation ? kValidationSeeds : kHeldOutSeeds) + index;
  // school takes precedence over the held-out family, so the parts of a school split draw on one
  // grammar family and differ by seed range and glyph source.
  const ink::FormulaFamily family = split.school ? ink::FormulaFamily::School : heldOut ? ink::FormulaFamily::HeldOut : ink::FormulaFamily::Train;
  hmc_test::DrawOptions o = libraryGlyphs(glyphs);
  o.seed = seed * 2654435761u + 1;
  return hmc_test::drawFormula(hmc_test::grammarFormula(seed, family), o);
}

}  // namespace

hmc_test::Formula splitFormula(const Split& split, uint32_t index) {
  hmc_test::Formula f = drawnFormula(split, index);
  // The reading depends on index alone, so formula 7 gets the same density in every dense split.
  if (split.dense) dense_pen::readAgain(&f.strokes, 0x67726F7570ull + index, hmc_test::DrawOptions{}.size);
  return f;
}

// c must come from preprocessing this same f, because the stroke numbers in c are looked up as
// indices into f.strokes. Groups not marked below keep the label 0.
Labels labelGroups(const hmc_test::Formula& f, const HMC_INK_CONTEXT& c) {
  const int n = c.strokeCount;
  Labels out;
  out.label.assign(static_cast<size_t>(n), std::vector<int8_t>(6, 0));
  // Preprocessing reorders strokes: strokeNumber names each one's place in the request.
  std::vector<int> position(f.strokes.size(), -1);
  for (int k = 0; k < n; ++k) {
    const int number = c.strokes[k].strokeNumber;
    if (number >= 0 && number < static_cast<int>(position.size())) position[static_cast<size_t>(number)] = k;
  }
  for (const hmc_test::FormulaSymbol& s : f.symbols) {
    std::vector<int> at;
    for (int k : s.strokes) at.push_back(position[static_cast<size_t>(k)]);
    std::sort(at.begin(), at.end());
    // The positions are sorted and distinct, so a span equal to the count means no gap: 3, 4, 5
    // gives 5 - 3 + 1 = 3, while 3, 5 gives 3 against 2. A stroke absent after preprocessing is
    // -1, sorts to the front and fails the test.
    const bool consecutive = !at.empty() && at.front() >= 0 && at.back() - at.front() + 1 == static_cast<int>(at.size());
    if (consecutive && at.size() <= 6) {
      // Strokes 3 to 5 set label[3][2], as the second index is the size less one.
      out.label[static_cast<size_t>(at.front())][at.size() - 1] = 1;
      out.truth.emplace_back(at.front(), static_cast<int>(at.size()));
      continue;
    }
    if (!consecutive) {
      // One such symbol makes the whole formula unreachable, yet the other symbols are still
      // labelled and listed.
      out.reachable = false;
      continue;
    }
    // A symbol of more than six strokes (a function word or unit): groups within it are its letters
    // or parts of them.
    out.words.emplace_back(at.front(), at.back());
    // For a word over strokes 4 to 11, start 9 gets -1 for sizes 1 to 3 only. Groups that cross
    // the word's edge stay 0, since they can't be part of it.
    for (int i = at.front(); i <= at.back(); ++i)
      for (int s2 = 0; s2 < 6 && i + s2 <= at.back(); ++s2) out.label[static_cast<size_t>(i)][static_cast<size_t>(s2)] = -1;
  }
  // The comparison in matches and the binary search in measure both rely on this order.
  std::sort(out.truth.begin(), out.truth.end());
  return out;
}

bool Labels::inWord(const std::pair<int, int>& g) const {
  // The group must lie wholly inside: (9, 3) ends at stroke 11 and is within a word (4, 11), while
  // (9, 4) is not.
  for (const auto& [a, b] : words)
    if (g.first >= a && g.first + g.second - 1 <= b) return true;
  return false;
}

bool Labels::matches(const std::vector<std::pair<int, int>>& groups, int* inWords) const {
  if (!reachable) return false;
  std::vector<std::pair<int, int>> rest;
  for (const auto& g : groups)
    if (inWord(g)) {
      // Added to the caller's value without a reset, so the caller sets it to 0 first.
      if (inWords) ++*inWords;
    } else {
      rest.push_back(g);
    }
  std::sort(rest.begin(), rest.end());
  // Equality is exact, so one extra, missing or shifted group outside the words fails the match.
  return rest == truth;
}

Engine::Engine(const std::string& libraryPath, const std::string& dbnPath, std::vector<uint32_t> gmmBlock)
    : engine(new HMC_ENGINE()),
      library(mhw_model::readBlock(libraryPath)),
      dbn(mhw_model::readBlock(dbnPath)),
      gmm(std::move(gmmBlock)) {
  // As the engine's start-up binds them.
  auto* charArea = reinterpret_cast<MHW_GLOBAL_PARAMETER_SET*>(engine->charArea);
  int32_t dbnSize = 0;
  auto* dbnArea = static_cast<MHW_GLOBAL_PARAMETER_SET*>(hmcDbnWorkArea(engine, &dbnSize));
  // The tests run left to right and stop at the first failure: empty blocks are caught before
  // their data is used, and the range and speed are set only once the character area has been
  // initialized.
  if (library.empty() || dbn.empty() || WTRecognizeInitdbn(dbnArea, dbnSize, dbn.data()) != 0 ||
      WTRecognizeInitEx(charArea, HMC_CHAR_AREA_BYTES, library.data(), 0, 0, 2400, 2400) != 0 ||
      WTSetRange(-1, charArea) != 0 || WTSetSpeed(0, charArea) != 0) {
    std::fprintf(stderr, "cannot start the classifiers from %s and %s\n", libraryPath.c_str(), dbnPath.c_str());
    // A failed start ends the process, so no caller ever holds an Engine that is only partly
    // started.
    std::exit(1);
  }
  engine->charWorkArea = charArea;
  engine->dbnWorkArea = dbnArea;
  // The blocks live in members as long as the Engine does; an empty GMM block is passed as null.
  hmcLoadGmmModel(gmm.empty() ? nullptr : gmm.data(), reinterpret_cast<HMC_GMM_MODEL*>(engine->gmmModel));
}

Engine::~Engine() { delete engine; }

std::vector<GroupRecord> dumpGroups(HMC_ENGINE* engine, const Split& split, uint32_t first, uint32_t count, int* formulas) {
  std::vector<GroupRecord> out;
  hmc_test::Request r;
  std::vector<HMC_STROKE_BOX> boxes(HMC_MAX_STROKES + 1);
  std::unique_ptr<HMC_GROUP_CANDIDATES[][6]> lists(new HMC_GROUP_CANDIDATES[HMC_MAX_STROKES][6]);
  auto* area = static_cast<MHW_GLOBAL_PARAMETER_SET*>(engine->charWorkArea);
  *formulas = 0;
  for (uint32_t index = first; index < first + count; ++index) {
    const hmc_test::Formula f = splitFormula(split, index);
    // A formula with too many strokes or refused by preprocessing is skipped, not replaced, so
    // fewer than count may contribute.
    if (f.strokes.size() >= HMC_MAX_STROKES || r.preprocess(f.ink()) != 0) continue;
    ++*formulas;
    const Labels labels = labelGroups(f, r.c);
    hmc::StrokeGroups groups(&r.c, boxes.data(), area, lists.get());
    int32_t ref = 0;
    // prepare runs before features is asked for any group of this formula, and its result bounds
    // the starts and sizes tried.
    const int n = groups.prepare(&ref);
    for (int i = 0; i < n; ++i)
      for (int size = 1; size <= 6 && i + size <= n; ++size) {
        const int8_t label = labels.label[static_cast<size_t>(i)][static_cast<size_t>(size - 1)];
        int16_t raw[HMC_RAW_FEATURES];
        // Left-out groups are dropped before their features are computed, so a record's label is
        // only ever 0 or 1.
        if (label < 0 || !groups.features(i, size, raw)) continue;
        GroupRecord g{};
        // Picks the scored features out of the longer raw list, in the order of the index table.
        for (int k = 0; k < HMC_GMM_FEATURES; ++k) g.features[k] = raw[hmcGmmFeatureIndex[k]];
        g.label = static_cast<uint8_t>(label);
        g.size = static_cast<uint8_t>(size);
        out.push_back(g);
      }
  }
  return out;
}

SegFigures measure(HMC_ENGINE* engine, const Split& split, uint32_t first, uint32_t count) {
  SegFigures m;
  hmc_test::Request r;
  for (uint32_t index = first; index < first + count; ++index) {
    const hmc_test::Formula f = splitFormula(split, index);
    if (f.strokes.size() >= HMC_MAX_STROKES || r.preprocess(f.ink()) != 0) continue;
    const Labels labels = labelGroups(f, r.c);
    // Formulas that fail here are not counted, so they don't lower the shares.
    if (hmcSegAndRecog(&r.c, engine) != 0 || r.c.hypothesisCount < 1) continue;
    ++m.formulas;
    // An unreachable formula still counts in formulas, and matches refuses it, so it lowers both
    // shares.
    if (!labels.reachable) ++m.unreachable;
    m.trueGroups += static_cast<int64_t>(labels.truth.size());
    for (int h = 0; h < r.c.hypothesisCount; ++h) {
      const HMC_SEG_HYPOTHESIS& hyp = r.c.hypotheses[h];
      std::vector<std::pair<int, int>> got;
      for (int k = 0; k < hyp.symbolCount; ++k)
        got.emplace_back(hyp.symbols[k].firstStroke, hyp.symbols[k].lastStroke - hyp.symbols[k].firstStroke + 1);
      std::sort(got.begin(), got.end());
      // Precision and recall rest on the top hypothesis alone; the later ones matter only for
      // kept.
      if (h == 0)
        for (const auto& g : got) {
          if (labels.inWord(g)) continue;  // letters of a long symbol are neither right nor wrong
          ++m.foundGroups;
          if (std::binary_search(labels.truth.begin(), labels.truth.end(), g)) ++m.rightGroups;
        }
      if (labels.matches(got)) {
        if (h == 0) ++m.first;
        ++m.kept;
        // Stopping at the first match counts a formula at most once in kept, which therefore is
        // never below first.
        break;
      }
    }
  }
  return m;
}

}  // namespace gmm_model
