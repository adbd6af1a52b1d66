// Generated formulas through the relation stage and through the whole recognizer.
#include "math/model/rel_samples.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "math/model/char_samples.h"
#include "math/model/dense_pen.h"
#include "math/analysis/hmc_analysis.h"
#include "math/interface/hmc_interface.h"
#include "math/analysis/hmc_language_model.h"
#include "tools/ink/writer.h"

namespace hmc_model {

// Sorts command words into a formula set. A second family word or a second style word gives false,
// even when it repeats the first, while a repeated "dense" does no harm. Unknown words are no
// error: they go to rest for the caller to judge. On false, set is untouched, but rest may already
// have grown.
bool parseFormulaSet(const std::vector<std::string>& words, FormulaSet* set, std::vector<std::string>* rest) {
  bool family = false, style = false;
  FormulaSet s;
  for (const std::string& w : words) {
    ink::FormulaFamily f;
    if (ink::parseFamily(w, &f)) {
      if (family) return false;
      family = true;
      s.family = f;
    } else if (w == "writer-train" || w == "writer-held-out" || w == "font-train" || w == "font-validation" ||
               w == "real-train" || w == "real-validation") {
      if (style) return false;
      style = true;
      // The last branch takes whatever the others did not, so a new style word needs its own arm
      // here as well as its place in the condition above; otherwise it would be read as
      // real-validation.
      s.glyphs = w == "writer-train"      ? hmc_test::GlyphSource::kWritersTrain
                 : w == "writer-held-out" ? hmc_test::GlyphSource::kWritersHeldOut
                 : w == "font-train"      ? hmc_test::GlyphSource::kFontsTrain
                 : w == "font-validation" ? hmc_test::GlyphSource::kFontsValidation
                 : w == "real-train"      ? hmc_test::GlyphSource::kRealTrain
                                          : hmc_test::GlyphSource::kRealValidation;
    } else if (w == "dense") {
      s.dense = true;
    } else {
      rest->push_back(w);
    }
  }
  // The held-out family brings its own drawing style unless a style word was given, which then
  // wins.
  if (!style && s.family == ink::FormulaFamily::HeldOut) s.glyphs = hmc_test::GlyphSource::kLibraryHeldOut;
  // The real styles draw what no hand wrote in the fonts of their side: they need them as much.
  const bool trainFonts = s.glyphs == hmc_test::GlyphSource::kFontsTrain || s.glyphs == hmc_test::GlyphSource::kRealTrain;
  const bool fonts = trainFonts || s.glyphs == hmc_test::GlyphSource::kFontsValidation ||
                     s.glyphs == hmc_test::GlyphSource::kRealValidation;
  // Checked before set is written, so a set whose fonts are not installed never reaches the
  // caller.
  if (fonts && !mhw_model::fontsInstalled(trainFonts)) return false;
  *set = s;
  return true;
}

// Two of these names are not words that parseFormulaSet accepts: "held-out style" comes from its
// held-out family default, and "train style" stands for any remaining source.
std::string formulaSetName(const FormulaSet& set) {
  const char* style = set.glyphs == hmc_test::GlyphSource::kWritersTrain    ? "writer-train"
                      : set.glyphs == hmc_test::GlyphSource::kWritersHeldOut ? "writer-held-out"
                      : set.glyphs == hmc_test::GlyphSource::kFontsTrain     ? "font-train"
                      : set.glyphs == hmc_test::GlyphSource::kFontsValidation ? "font-validation"
                      : set.glyphs == hmc_test::GlyphSource::kRealTrain      ? "real-train"
                      : set.glyphs == hmc_test::GlyphSource::kRealValidation ? "real-validation"
                      : set.glyphs == hmc_test::GlyphSource::kLibraryHeldOut ? "held-out style"
                                                                             : "train style";
  return std::string(ink::familyName(set.family)) + " family, " + style + (set.dense ? ", dense pen" : "");
}

// The one seed goes to the grammar, the drawing and the dense pen, so a seed together with its set
// is enough to name a sample in a report.
hmc_test::Formula formulaOf(uint32_t seed, const FormulaSet& set) {
  hmc_test::DrawOptions o;
  o.seed = seed;
  o.glyphs = set.glyphs;
  hmc_test::Formula f = hmc_test::drawFormula(hmc_test::grammarFormula(seed, set.family), o);
  if (set.dense) dense_pen::readAgain(&f.strokes, seed, o.size);
  return f;
}

// Here i and j index the symbols of the analysed hypothesis, not those of the formula; symbolOf
// translates them before the truth is looked up.
int trueRelation(const hmc_test::Analysed& a, int i, int j) {
  const auto fi = static_cast<size_t>(a.symbolOf[static_cast<size_t>(i)]);
  const auto fj = static_cast<size_t>(a.symbolOf[static_cast<size_t>(j)]);
  return formulaRelation(a.formula, fi, fj);
}

// The stored relation wins, and the links are consulted where it is 0. If symbol 2 is the degree
// of root 4, links[2][0] is 4, so the pair (4, 2) gives 8 and (2, 4) gives 3. A result of 0 means
// the two are not directly related.
int formulaRelation(const hmc_test::Formula& f, size_t i, size_t j) {
  const int r = f.relation[i][j];
  if (r != 0) return r;
  // Slot 0 of a degree's symbol names its root.
  if (f.links[j][0] == static_cast<int>(i)) return 8;
  if (f.links[i][0] == static_cast<int>(j)) return 3;
  return 0;
}

// Gives a relation to a pair that has none of its own by climbing from both symbols to the
// constituents around them and taking the nearest related pair. A directly related pair gets its
// own relation back, and 0 means that nothing on the two chains is related.
int ancestorRelation(const hmc_test::Formula& f, size_t i, size_t j) {
  const size_t n = f.symbols.size();
  // The parent of a symbol: the one whose part, script, radicand or degree it stands in.
  const auto parent = [&](size_t s) -> long {
    for (size_t p = 0; p < n; ++p) {
      const int r = formulaRelation(f, p, s);
      if (p != s && (r == 2 || r == 3 || r == 4 || r == 5 || r == 7 || (r == 8 && f.links[s][0] == static_cast<int>(p))))
        return static_cast<long>(p);
    }
    return -1;
  };
  const auto chain = [&](size_t s) {
    std::vector<size_t> c = {s};
    // A chain starts with the symbol itself and goes outwards. The size bound ends the walk even
    // if the parents should form a cycle.
    for (long p = parent(s); p >= 0 && c.size() <= n; p = parent(static_cast<size_t>(p))) c.push_back(static_cast<size_t>(p));
    return c;
  };
  const std::vector<size_t> ci = chain(i), cj = chain(j);
  // The closest pair of constituents, one on each side, that are linked.
  for (size_t depth = 0; depth < ci.size() + cj.size(); ++depth)
    for (size_t a = 0; a < ci.size() && a <= depth; ++a) {
      // Depth is the total number of steps climbed on both sides. With ci = {5, 2} and cj = {7},
      // depth 0 tries 5 with 7 and depth 1 tries 2 with 7. At equal depth the pair that climbs
      // less from i comes first. A constituent shared by both chains is not compared with itself.
      const size_t b = depth - a;
      if (b >= cj.size() || ci[a] == cj[b]) continue;
      const int r = formulaRelation(f, ci[a], cj[b]);
      if (r != 0) return r;
    }
  return 0;
}

// Reports a directly related pair twice, as (i, j) and then as (j, i) with the inverse relation
// and the flag set. A pair related through its ancestors is reported once, and not at all if
// indirect is empty. The refused count is added to, never reset.
void forEachTruePair(uint32_t firstSeed, int formulas, const FormulaSet& set, long* refused,
                     const std::function<void(const float*, int, bool)>& pair,
                     const std::function<void(const float*, int)>& indirect) {
  hmc_test::Analysed a;
  hmc_test::Stage stage;
  for (int k = 0; k < formulas; ++k) {
    if (!a.build(formulaOf(firstSeed + static_cast<uint32_t>(k), set))) {
      ++*refused;
      continue;
    }
    HMC_EXPR_TREE* t = stage.tree();
    // The stage is reused for all the formulas, so the count is cleared before the next tree is
    // prepared.
    t->itemCount = 0;
    if (hmcPrepareTree(t, &a.hypotheses[0], &a.ink, 0, stage.work.get()) != 0) {
      ++*refused;
      continue;
    }
    const int n = t->symbolCount;
    // One buffer serves all the calls and is overwritten for the next, so a callback must copy any
    // features it wants to keep.
    float raw[SGM_REL_FEATURES];
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) {
        int truth = trueRelation(a, i, j);
        bool direct = true;
        if (truth == 0 && indirect) {
          truth = ancestorRelation(a.formula, static_cast<size_t>(a.symbolOf[static_cast<size_t>(i)]),
                                   static_cast<size_t>(a.symbolOf[static_cast<size_t>(j)]));
          direct = false;
        }
        if (truth == 0) continue;
        hmcRelationRawFeatures(stage.work.get(), i, j, raw);
        if (!direct) {
          indirect(raw, truth);
          continue;
        }
        pair(raw, truth, false);
        hmcRelationRawFeatures(stage.work.get(), j, i, raw);
        pair(raw, hmcInverseRelation(truth), true);
      }
  }
}

namespace {

int g_reported = -1;  // hypothesis of candidate 0, from the test hook
void recordHypothesis(HMC_LATEX_RESULT* r, void*) { g_reported = r->hypothesisIndex[0]; }

// A segmented symbol read wrong: its confusion, and where the truth stood in the symbol's list.
void noteMisread(const HMC_SEG_SYMBOL& read, HMC_SYMBOL_CODE truth, EndToEnd* e) {
  ++e->confusions[{truth, read.codes[0]}];
  // The clamp keeps the search inside the codes array whatever count the symbol carries.
  const int listed = std::max(0, std::min<int>(read.candidateCount, HMC_SEG_CANDIDATES));
  const long at = std::find(read.codes, read.codes + listed, truth) - read.codes;
  // Not found must be tested first: in a list of 2 without the truth, at is 2 and would otherwise
  // pass as one of the first three. In a list of 5, truth at 2 counts as searched and truth at 4
  // as further.
  if (at == listed) ++e->truthUnlisted;
  else if (at < 3) ++e->searchedConfusions[{truth, read.codes[0]}];
  else ++e->truthFurther;
}

}  // namespace

// Runs the recognizer on generated ink and scores the text first, then the symbols. The test hook
// and g_reported are shared by the whole process, so one measurement must end before another
// starts.
EndToEnd measureEndToEnd(HMC_ENGINE* engine, uint32_t firstSeed, int formulas, const FormulaSet& set,
                         const FormulaReport& misread) {
  const HMC_TEST_HOOKS hooks{recordHypothesis, nullptr, nullptr};
  hmcSetTestHooks(&hooks);
  std::vector<uint16_t> output(5120);
  std::vector<HMC_CHAR_INFO> report(HMC_REPORT_SYMBOLS);
  EndToEnd e;
  for (int k = 0; k < formulas; ++k) {
    const hmc_test::Formula f = formulaOf(firstSeed + static_cast<uint32_t>(k), set);
    // Formulas with too many strokes are left out before anything is counted, so e.formulas can be
    // lower than the number asked for.
    if (f.strokes.size() >= HMC_MAX_STROKES) continue;
    ++e.formulas;
    e.symbols += static_cast<long>(f.symbols.size());
    const std::vector<uint16_t> ink = f.ink();
    int16_t reported = 0;
    // Cleared for each formula, so that an index left by the previous one is not taken for this
    // one's.
    g_reported = -1;
    if (HmcRecog(ink.data(), static_cast<int32_t>(ink.size() / 2), engine, output.data(), report.data(), &reported) != 0) {
      ++e.failed;
      continue;
    }
    std::string first;
    bool ascii = true;
    for (size_t u = 0; u < output.size() && output[u] != 0 && output[u] != 0xFFFF; ++u) {
      // Narrowing could make a wrong unit look right: 0x0141 would become 0x41, the letter A. One
      // unit outside ASCII therefore rules out a match.
      ascii = ascii && output[u] < 0x80;
      first += static_cast<char>(output[u]);
    }
    const bool right = ascii && first == f.latex;
    e.exact += right ? 1 : 0;
    if (misread && !right) misread(firstSeed + static_cast<uint32_t>(k), f, first);
    // Without a usable hypothesis the text score stands, but the symbols are not scored. They are
    // already in e.symbols, though not in e.realSymbols.
    if (g_reported < 0 || g_reported >= HMC_MAX_HYPOTHESES) continue;
    const HMC_SEG_HYPOTHESIS& h = engine->hypotheses[g_reported];
    for (const hmc_test::FormulaSymbol& s : f.symbols) {
      e.realSymbols += s.real;
      const std::set<int> truth(s.strokes.begin(), s.strokes.end());
      for (int i = 0; i < reported; ++i) {
        const HMC_CHAR_INFO& r = report[static_cast<size_t>(i)];
        // Compared as sets, so stroke order does not matter, but one stroke missing or extra means
        // the symbol was not segmented.
        if (std::set<int>(r.strokes, r.strokes + r.strokeCount) != truth) continue;
        ++e.segmented;
        // The code judged is the hypothesis symbol's first one, found through outputIndex, which
        // ties it to the report entry.
        for (int m = 0; m < h.symbolCount; ++m)
          if (h.symbols[m].outputIndex == i) {
            if (h.symbols[m].codes[0] == s.code)
              ++e.symbolsRight, e.realRight += s.real;
            else
              noteMisread(h.symbols[m], s.code, &e);
            break;
          }
        break;
      }
    }
  }
  hmcSetTestHooks(nullptr);
  return e;
}

// Scores two things on the same run: the model's best relation for each truly related pair with i
// < j, and the finished tree through measure. Formulas that cannot be built are passed over.
RelationFigures relationFigures(const SGM_REL* model, uint32_t firstSeed, int formulas, const FormulaSet& set) {
  RelationFigures r;
  hmc_test::Analysed a;
  hmc_test::Stage stage;
  for (int k = 0; k < formulas; ++k) {
    if (!a.build(formulaOf(firstSeed + static_cast<uint32_t>(k), set))) continue;
    stage.run(&a, model, HMC_REL_PASSES_ALL, HMC_LINK_REPAIRS_ALL);
    const HMC_EXPR_TREE* t = stage.tree();
    for (int i = 0; i < t->symbolCount; ++i)
      for (int j = i + 1; j < t->symbolCount; ++j) {
        const int truth = trueRelation(a, i, j);
        if (truth == 0) continue;
        ++r.pairs;
        r.modelRight += stage.work->modelBest[i][j] == truth ? 1 : 0;
      }
    r.measure.add(a, *t);
  }
  return r;
}

// Counts symbol class pairs along the tree's links, taking them only from formulas whose analysis
// gives back the exact LaTeX. The counts add to what the caller passes in.
void countLmPairs(HMC_ENGINE* engine, uint32_t firstSeed, int formulas, const FormulaSet& set, LmCounts* counts,
                  const FormulaReport& failed) {
  hmc_test::Analysed a;
  HMC_LATEX_RESULT result{};
  for (int k = 0; k < formulas; ++k) {
    if (!a.build(formulaOf(firstSeed + static_cast<uint32_t>(k), set))) continue;
    ++counts->formulas;
    // Centres as segmentation leaves them: the middle of the symbol's box.
    HMC_SEG_HYPOTHESIS& h = a.hypotheses[0];
    for (int m = 0; m < h.symbolCount; ++m) {
      const HMC_RECT& b = a.formula.symbols[static_cast<size_t>(a.symbolOf[static_cast<size_t>(m)])].box;
      h.symbols[m].centreX = static_cast<int16_t>((b.left + b.right) / 2);
      h.symbols[m].centreY = static_cast<int16_t>((b.top + b.bottom) / 2);
    }
    hmcAnalysis(&a.ink, &result, engine, nullptr, nullptr, nullptr, 0);
    const HMC_EXPR_TREE* t = hmcEngineTree(engine);
    // The count is tested first, so latex[0] is not read from an empty result. Equal symbol counts
    // are needed because the same index m is used below for both the tree and h.symbols.
    if (result.count < 1 || a.formula.latex != result.latex[0] || t->symbolCount != h.symbolCount) {
      if (failed) failed(firstSeed + static_cast<uint32_t>(k), a.formula, result.count < 1 ? "" : result.latex[0]);
      continue;
    }
    ++counts->kept;
    int classes[HMC_MAX_SYMBOLS][10];
    // Filled for all symbols before any pair is counted, since a link may lead to a symbol with a
    // higher index.
    for (int m = 0; m < t->symbolCount; ++m) hmcGetCandidateClasses(t, h.symbols, m, classes[m]);
    for (int m = 0; m < t->symbolCount; ++m) {
      const HMC_TREE_NODE& node = t->nodes[m];
      // The position here is the kind passed to counts: 0 for next, 1 for upper, 2 for lower. A
      // node with next = 4 and the others negative adds one pair, of kind 0.
      const int16_t to[3] = {node.next, node.upper, node.lower};
      for (int kind = 0; kind < 3; ++kind)
        if (to[kind] >= 0 && to[kind] < t->symbolCount) ++counts->at(kind, classes[m][0], classes[to[kind]][0]);
    }
  }
}

}  // namespace hmc_model
