// Tools of the relation model and the assembled container (nothing here goes into a deliverable):
//   rel_model_tool dump <out.f32> <first seed> <formulas> [family] [style]
//       pair features of generated formulas' true symbols: per pair i < j with a true relation, the
//       nine raw features, the class (code - 1) and 0, then the same for the pair (j, i) with 1,
//       eleven floats a record; pairs without a direct link follow with 2 and the relation of the
//       two linked constituents of their closest common ancestor
//   rel_model_tool export <params.f32> <out.bin>
//       the block from the fitted parameters (offsets, scales, then per class weight terms, means,
//       inverse variances, constant terms), read back and bound
//   rel_model_tool assemble <out.dat> <library> <gmm|flat> <relation> <dbn> [commit]
//       the container from committed blocks; "flat" puts a symbol GMM that scores every group alike
//   rel_model_tool lm-counts <relation block> <out.i32> <first seed> <formulas> [family] [style]
//       the language tables' class-pair counts (3 x 74 x 74 i32) from analysed true symbols
//   rel_model_tool measure <container> <first seed> <formulas> [family] [style] [list]
//       end-to-end figures through HmcRecog and the relation accuracy of the container's relation model
//       on true symbols, and for the segmented symbols read wrong, whether the truth was among the
//       candidates the search weighed (second or third in the symbol's list), further down, or not listed;
//       with list first each misread formula: seed, source and candidate 0, tab-separated, and after
//       the figures every misreading of a segmented symbol: truth, read, count, and how many of them had
//       the truth second or third
//   rel_model_tool failures <container> <first seed> <formulas> [family] [style] [boxes]
//       the formulas whose true symbols structure analysis does not write as the source: seed, the
//       source's LaTeX and the analysed LaTeX, one formula a line, tab-separated; with boxes also
//       each symbol's code and box (left top right bottom), one symbol a line
//   rel_model_tool segments <container> <first seed> <formulas> [family] [style]
//       the formulas whose reading groups strokes otherwise than the writer: per true symbol not
//       reported as one group, its code, strokes and box, and the reported groups sharing its strokes
//   rel_model_tool drawn <first seed> <formulas> [family] [style]
//       every formula of a set as drawn, read or not: seed and source, then each true symbol's code
//       and box (left top right bottom), one symbol a line, in the source's order
//   rel_model_tool trace <container> <seed> [family] [style] [passes]
//       one formula's true symbols through relations and links, beside their true relations
//   rel_model_tool request <container> <seed> [family] [style] [single] [first]
//       one formula's real request: every ranked candidate (total, language, recognition and
//       segmentation scores, hypothesis; "*" marks the source's LaTeX), then per analysed hypothesis
//       its symbols (first three codes with scores, strokes), the chosen one marked; single keeps
//       each symbol's first candidate only, first the search's first hypothesis only
//   rel_model_tool rule-costs <container> <first seed> <formulas> [family] [style] [every] [rule ...]
//       for every added rule of structure analysis and tree refinement (or the rules named), what
//       turning it off costs: the formulas read right only with it (it mends them), read right only
//       without it (it breaks them) and read otherwise wrong, the formulas it acted in, then the
//       seeds it mends and breaks; each rule is measured again on the formulas it acted in only
//       (with every on all of them, which gives the same counts)
// measure and rule-costs also take off=<rule> words: the added rules named so are off throughout.
// A family is train (the default), held-out or school; a style writer-train or writer-held-out
// (formulas drawn by writers), font-train or font-validation (drawn by writers with a handwriting
// font), real-train or real-validation (each symbol a real writer wrote taken from one real hand of
// the training or validation sites, the rest and the layout as font-train or font-validation;
// `--unipen=<dir>` anywhere names the collection's folder, else $INK_UNIPEN_DIR, else the shared data
// beside the repository), else the library's train allographs (held-out ones for the held-out
// family), as the committed models were made.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "charengine/writer/sgm_rel_writer.h"
#include "math/core/testing/formula_generator.h"
#include "math/core/writer/hmc_container_writer.h"
#include "math/core/writer/hmc_gmm_writer.h"
#include "math/interface/hmc_interface.h"
#include "math/analysis/hmc_analysis.h"
#include "math/analysis/hmc_refine_switches.h"
#include "math/core/hmc_preproc.h"
#include "math/core/hmc_search.h"
#include "tools/ink/real_chars.h"
#include "math/model/rel_samples.h"
#include "math/analysis/testing/relation_fixture.h"
#include "math/core/testing/segmentation_fixtures.h"

namespace {

bool readWords(const std::string& path, std::vector<uint32_t>* words) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() % 4 != 0) return false;
  words->assign(bytes.size() / 4, 0);
  std::memcpy(words->data(), bytes.data(), bytes.size());
  return true;
}

// The words from argument `at` on: the formula set they name and the others, in order.
struct Words {
  hmc_model::FormulaSet set;
  std::vector<std::string> rest;
  bool ok = true;
  bool has(const char* word) const { return std::find(rest.begin(), rest.end(), word) != rest.end(); }
};
Words wordsFrom(int argc, char** argv, int at) {
  Words w;
  w.ok = hmc_model::parseFormulaSet(std::vector<std::string>(argv + std::min(at, argc), argv + argc), &w.set, &w.rest);
  return w;
}

int dump(const std::string& path, uint32_t firstSeed, int formulas, const hmc_model::FormulaSet& set) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return 1;
  long pairs = 0, refused = 0;
  hmc_model::forEachTruePair(firstSeed, formulas, set, &refused, [&](const float* raw, int code, bool mirrored) {
    float record[11];
    std::memcpy(record, raw, 9 * sizeof(float));
    record[9] = static_cast<float>(code - 1);
    record[10] = mirrored ? 1.0f : 0.0f;
    std::fwrite(record, sizeof record, 1, out);
    ++pairs;
  }, [&](const float* raw, int code) {
    float record[11];
    std::memcpy(record, raw, 9 * sizeof(float));
    record[9] = static_cast<float>(code - 1);
    record[10] = 2.0f;
    std::fwrite(record, sizeof record, 1, out);
    ++pairs;
  });
  std::fclose(out);
  std::printf("%ld pairs from %d formulas (%ld refused)\n", pairs, formulas, refused);
  return 0;
}

int exportBlock(const std::string& params, const std::string& path) {
  std::vector<uint32_t> words;
  constexpr size_t kFloats = 18 + 10 * (64 + 64 * 9 + 64 * 9 + 64);
  if (!readWords(params, &words) || words.size() != kFloats) {
    std::fprintf(stderr, "%s: expected %zu floats\n", params.c_str(), kFloats);
    return 1;
  }
  const float* p = reinterpret_cast<const float*>(words.data());
  auto model = std::make_unique<mhw::RelationModel>();
  std::memcpy(model->offsets, p, sizeof model->offsets);
  std::memcpy(model->scales, p + 9, sizeof model->scales);
  p += 18;
  for (mhw::RelationModelClass& c : model->classes) {
    std::memcpy(c.weightTerms, p, sizeof c.weightTerms);
    std::memcpy(c.means, p + 64, sizeof c.means);
    std::memcpy(c.inverseVariances, p + 64 + 576, sizeof c.inverseVariances);
    std::memcpy(c.constantTerms, p + 64 + 1152, sizeof c.constantTerms);
    p += 1280;
  }
  const std::vector<uint32_t> block = mhw::writeRelationModel(*model);
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr || std::fwrite(block.data(), 4, block.size(), out) != block.size()) return 1;
  std::fclose(out);
  // Read back: the file binds and its arrays are the parameters.
  std::vector<uint32_t> back;
  if (!readWords(path, &back) || back.size() * 4 != SGM_REL_BLOCK_BYTES) return 1;
  SGM_REL binding{};
  hcrLoadSGM_REL(back.data(), &binding);
  const float* q = reinterpret_cast<const float*>(words.data());
  if (std::memcmp(binding.offsets, q, 18 * 4) != 0 ||
      std::memcmp(binding.classes[9].constantTerms, q + 18 + 9 * 1280 + 1216, 64 * 4) != 0)
    return 1;
  std::printf("%s: %zu bytes, read back\n", path.c_str(), back.size() * 4);
  return 0;
}

int assemble(int argc, char** argv) {
  hmc::ContainerBlocks b;
  if (!readWords(argv[3], &b.library) || !readWords(argv[5], &b.relation) || !readWords(argv[6], &b.dbn)) {
    std::fprintf(stderr, "a block cannot be read\n");
    return 1;
  }
  if (std::string(argv[4]) == "flat") b.gmm = hmc::writeGmmBlock(hmc_test::flatGmm());
  else if (!readWords(argv[4], &b.gmm)) return 1;
  if (argc > 7 && !hmc::setBuildId(&b, argv[7])) return 1;
  if (!hmc::writeContainerFile(argv[2], b)) return 1;
  return 0;
}

// An engine started on a container file. The engine reads the image it was started on, so the two
// live together.
struct ContainerEngine {
  std::vector<uint32_t> image;
  std::unique_ptr<HMC_ENGINE> engine = std::make_unique<HMC_ENGINE>();
  bool start(const std::string& path) {
    return readWords(path, &image) && HmcInitSized(image.data(), image.size() * 4, engine.get()) == 0;
  }
};

int measure(const std::string& path, uint32_t firstSeed, int formulas, const hmc_model::FormulaSet& set, bool list) {
  ContainerEngine started;
  if (!started.start(path) || HmcSetRect(2000, 1200, 126, started.engine.get()) != 0) return 1;
  HMC_ENGINE* engine = started.engine.get();
  const auto print = [](uint32_t seed, const hmc_test::Formula& f, const std::string& read) {
    std::printf("%u\t%s\t%s\n", seed, f.latex.c_str(), read.c_str());
  };
  const hmc_model::EndToEnd e =
      hmc_model::measureEndToEnd(engine, firstSeed, formulas, set, list ? hmc_model::FormulaReport(print) : nullptr);
  std::printf("formulas %ld (refused %ld), exact %.2f %%, symbols right %.2f %%, segmentation %.2f %%\n", e.formulas,
              e.failed, e.exactShare() * 100, e.symbolShare() * 100, e.segmentShare() * 100);
  if (e.realSymbols > 0)
    std::printf("symbols written by real hands %ld (%.2f %% of the symbols), read right %.2f %% of them\n", e.realSymbols,
                100.0 * e.realSymbols / e.symbols, 100.0 * e.realRight / e.realSymbols);
  std::vector<std::pair<long, std::pair<HMC_SYMBOL_CODE, HMC_SYMBOL_CODE>>> worst;
  for (const auto& [pair, count] : e.confusions) worst.push_back({count, pair});
  std::sort(worst.begin(), worst.end(), std::greater<>());
  std::printf("most frequent misreadings (truth -> read, count):");
  for (size_t k = 0; k < worst.size() && k < 15; ++k)
    std::printf(" U+%04X->U+%04X %ld", worst[k].second.first, worst[k].second.second, worst[k].first);
  std::printf("\n");
  long searched = 0;
  for (const auto& [pair, count] : e.searchedConfusions) searched += count;
  std::printf("segmented symbols read wrong: the truth second or third in the symbol's list %ld, further down %ld, "
              "not listed %ld\n", searched, e.truthFurther, e.truthUnlisted);
  if (list)
    for (const auto& [count, pair] : worst) {
      const auto searched = e.searchedConfusions.find(pair);
      std::printf("misreading\tU+%04X\tU+%04X\t%ld\t%ld\n", pair.first, pair.second, count,
                  searched == e.searchedConfusions.end() ? 0L : searched->second);
    }
  SGM_REL* model = hmcEngineRelationModel(engine);
  const hmc_model::RelationFigures r = hmc_model::relationFigures(model, firstSeed, formulas, set);
  std::printf("relation model on true symbols: model class right %.2f %% of %ld linked pairs; after the rules %.2f %%, "
              "all link slots right %.2f %% of symbols\n",
              r.modelShare() * 100, r.pairs, r.measure.pairShare() * 100, r.measure.linkShare() * 100);
  hmc_model::LmCounts structure;
  hmc_model::countLmPairs(engine, firstSeed, formulas, set, &structure);
  std::printf("structure on true symbols: %ld of %ld formulas (%.2f %%) analysed into the source's LaTeX\n",
              structure.kept, structure.formulas,
              structure.formulas == 0 ? 0.0 : 100.0 * static_cast<double>(structure.kept) / static_cast<double>(structure.formulas));
  return 0;
}

// Every formula whose reading groups some strokes otherwise than the writer did: seed, source and
// candidate 0, then per true symbol not found among the reported groups its code and strokes, and the
// reported groups that share strokes with it, each with its code and box.
int segments(const std::string& path, uint32_t firstSeed, int formulas, const hmc_model::FormulaSet& set) {
  ContainerEngine started;
  if (!started.start(path)) return 1;
  HMC_ENGINE* engine = started.engine.get();
  std::vector<uint16_t> output(5120);
  std::vector<HMC_CHAR_INFO> report(HMC_REPORT_SYMBOLS);
  for (int k = 0; k < formulas; ++k) {
    const uint32_t seed = firstSeed + static_cast<uint32_t>(k);
    const hmc_test::Formula f = hmc_model::formulaOf(seed, set);
    if (f.strokes.size() >= HMC_MAX_STROKES) continue;
    const std::vector<uint16_t> ink = f.ink();
    int16_t reported = 0;
    if (HmcRecog(ink.data(), static_cast<int32_t>(ink.size() / 2), engine, output.data(), report.data(), &reported) != 0)
      continue;
    std::string first;
    for (size_t u = 0; u < output.size() && output[u] != 0 && output[u] != 0xFFFF; ++u)
      first += output[u] < 0x80 ? static_cast<char>(output[u]) : '?';
    std::string lines;
    for (const hmc_test::FormulaSymbol& s : f.symbols) {
      const std::set<int> truth(s.strokes.begin(), s.strokes.end());
      bool found = false;
      std::string near;
      for (int i = 0; i < reported; ++i) {
        const HMC_CHAR_INFO& r = report[static_cast<size_t>(i)];
        const std::set<int> got(r.strokes, r.strokes + r.strokeCount);
        if (got == truth) found = true;
        bool shares = false;
        for (int t : got) shares = shares || truth.count(t) != 0;
        if (!shares) continue;
        char buf[160];
        std::snprintf(buf, sizeof buf, "  read #%d {", i);
        near += buf;
        for (int t : got) near += std::to_string(t) + " ";
        std::snprintf(buf, sizeof buf, "} box %d %d %d %d;", r.left, r.top, r.right, r.bottom);
        near += buf;
      }
      if (found) continue;
      char buf[160];
      std::snprintf(buf, sizeof buf, "  true U+%04X {", s.code);
      lines += buf;
      for (int t : truth) lines += std::to_string(t) + " ";
      std::snprintf(buf, sizeof buf, "} box %d %d %d %d |", s.box.left, s.box.top, s.box.right, s.box.bottom);
      lines += buf + near + "\n";
    }
    // Whether the search's own best hypothesis already held every true group (a later choice among
    // the hypotheses then split or joined them).
    std::set<std::set<int>> top;
    const HMC_SEG_HYPOTHESIS& h0 = engine->hypotheses[0];
    for (int m = 0; m < h0.symbolCount; ++m) {
      std::set<int> g;
      for (int t = h0.symbols[m].firstStroke; t >= 0 && t <= h0.symbols[m].lastStroke && t < HMC_MAX_STROKES; ++t)
        g.insert(engine->strokes[t].strokeNumber);
      top.insert(g);
    }
    bool searchRight = true;
    for (const hmc_test::FormulaSymbol& s : f.symbols)
      searchRight = searchRight && top.count(std::set<int>(s.strokes.begin(), s.strokes.end())) != 0;
    if (!lines.empty())
      std::printf("%u\t%s\t%s\t%s\n%s", seed, f.latex.c_str(), first.c_str(), searchRight ? "search-right" : "search-wrong",
                  lines.c_str());
  }
  return 0;
}

// Every formula of a set as drawn: seed and source, then each true symbol's code and box.
int drawn(uint32_t firstSeed, int formulas, const hmc_model::FormulaSet& set) {
  for (int k = 0; k < formulas; ++k) {
    const uint32_t seed = firstSeed + static_cast<uint32_t>(k);
    const hmc_test::Formula f = hmc_model::formulaOf(seed, set);
    std::printf("%u\t%s\t-\n", seed, f.latex.c_str());
    for (const hmc_test::FormulaSymbol& s : f.symbols)
      std::printf("  U+%04X %d %d %d %d\n", s.code, s.box.left, s.box.top, s.box.right, s.box.bottom);
  }
  return 0;
}

int failures(const std::string& path, uint32_t firstSeed, int formulas, const hmc_model::FormulaSet& set, bool boxes) {
  ContainerEngine started;
  if (!started.start(path)) return 1;
  HMC_ENGINE* engine = started.engine.get();
  hmc_model::LmCounts counts;
  hmc_model::countLmPairs(engine, firstSeed, formulas, set, &counts,
                          [boxes](uint32_t seed, const hmc_test::Formula& f, const std::string& analysed) {
                            std::printf("%u\t%s\t%s\n", seed, f.latex.c_str(), analysed.c_str());
                            if (!boxes) return;
                            for (const hmc_test::FormulaSymbol& s : f.symbols)
                              std::printf("  U+%04X %d %d %d %d\n", s.code, s.box.left, s.box.top, s.box.right, s.box.bottom);
                          });
  std::printf("# %ld of %ld formulas written as the source\n", counts.kept, counts.formulas);
  return 0;
}

// One formula's true symbols through the relation stage and the links: per symbol its code, core box,
// the eight link slots, core centre and avgH, its relations (marked "!" where a true relation differs)
// and its true relations. passes selects the relation stage's correction passes (a mask of
// HMC_REL_PASS_*; 0 shows the model's own relations).
int trace(const std::string& path, uint32_t seed, const hmc_model::FormulaSet& set, int passes) {
  ContainerEngine started;
  if (!started.start(path)) return 1;
  HMC_ENGINE* engine = started.engine.get();
  hmc_test::Analysed a;
  if (!a.build(hmc_model::formulaOf(seed, set))) return 1;
  hmc_test::Stage stage;
  stage.run(&a, hmcEngineRelationModel(engine), passes, HMC_LINK_REPAIRS_ALL);
  const HMC_EXPR_TREE* t = stage.tree();
  std::printf("%s\n", a.formula.latex.c_str());
  for (int i = 0; i < t->symbolCount; ++i) {
    const HMC_RECT& b = t->boxes[i];
    std::printf("%2d U+%04X box %d %d %d %d links", i, a.hypotheses[0].symbols[i].codes[0], b.left, b.top, b.right, b.bottom);
    for (int k = 0; k < HMC_LINK_SLOTS; ++k) std::printf(" %d", t->links[i][k]);
    std::printf(" centre %d %d avgH %d | relations", stage.work->cx[i], stage.work->cy[i], stage.work->avgH);
    std::vector<int> truth(static_cast<size_t>(t->symbolCount));
    for (int j = 0; j < t->symbolCount; ++j) {
      truth[static_cast<size_t>(j)] = hmc_model::trueRelation(a, i, j);
      const int got = t->relation[i][j], want = truth[static_cast<size_t>(j)];
      if (got != 0) std::printf(" %d:%d%s", j, got, want != 0 && want != got ? "!" : "");
    }
    std::printf(" | true");
    for (int j = 0; j < t->symbolCount; ++j)
      if (truth[static_cast<size_t>(j)] != 0) std::printf(" %d:%d", j, truth[static_cast<size_t>(j)]);
    std::printf("\n");
  }
  return 0;
}

// One formula's request through preprocessing, search and analysis with the candidate list kept.
int request(const std::string& path, uint32_t seed, const hmc_model::FormulaSet& set, bool single, bool first) {
  ContainerEngine started;
  if (!started.start(path) || HmcSetRect(2000, 1200, 126, started.engine.get()) != 0) return 1;
  HMC_ENGINE* engine = started.engine.get();
  const hmc_test::Formula f = hmc_model::formulaOf(seed, set);
  std::vector<uint16_t> points = f.ink();
  HMC_INK_CONTEXT ink{};
  ink.points = points.data();
  ink.strokes = engine->strokes;
  ink.hypotheses = engine->hypotheses;
  ink.pointCount = static_cast<uint16_t>(points.size() / 2);
  if (hmcPreproc(&ink, "", nullptr, nullptr, nullptr, nullptr) != 0 || hmcSegAndRecog(&ink, engine) != 0) return 1;
  if (first) ink.hypothesisCount = 1;
  if (single)
    for (int h = 0; h < ink.hypothesisCount && h < HMC_MAX_HYPOTHESES; ++h)
      for (int m = 0; m < engine->hypotheses[h].symbolCount; ++m) engine->hypotheses[h].symbols[m].candidateCount = 1;
  const int hypotheses = std::min<int>(ink.hypothesisCount, HMC_MAX_HYPOTHESES);
  // The codes as the search left them: analysis may reorder a symbol's candidates.
  std::vector<HMC_SEG_HYPOTHESIS> searched(engine->hypotheses, engine->hypotheses + hypotheses);
  auto list = std::make_unique<HMC_CANDIDATE_LIST>();
  HMC_LATEX_RESULT result{};
  hmcAnalysisWithList(&ink, &result, engine, nullptr, nullptr, nullptr, 0, list.get());
  std::printf("%s\tanswer %s\thypothesis %d\n", f.latex.c_str(), result.count > 0 ? result.latex[0] : "",
              result.hypothesisIndex[0]);
  for (int k = 0; k < list->count; ++k)
    std::printf("%c%2d total %.0f lm %d recog %d seg %d h %d\t%s\n", f.latex == list->latex[k] ? '*' : ' ', k,
                list->total[k], list->lmScore[k], list->recogScore[k], list->segScore[k], list->hypothesis[k],
                list->latex[k]);
  for (int h = 0; h < hypotheses; ++h) {
    const HMC_SEG_HYPOTHESIS& y = engine->hypotheses[h];
    std::printf("hypothesis %d%s score %d\n", h, h == result.hypothesisIndex[0] ? " (chosen)" : "", static_cast<int>(y.score));
    for (int m = 0; m < y.symbolCount; ++m) {
      const HMC_SEG_SYMBOL& s = y.symbols[m];
      HMC_RECT box = {0x7FFF, -32768, 0x7FFF, -32768};
      for (int t = std::max<int>(s.firstStroke, 0); t <= s.lastStroke && t < HMC_MAX_STROKES; ++t)
        hmcUnion(&box, HMC_RECT{engine->strokes[t].left, engine->strokes[t].right, engine->strokes[t].top,
                                engine->strokes[t].bottom});
      std::printf("  %2d strokes %d-%d box %d %d %d %d", m, s.firstStroke, s.lastStroke, box.left, box.top, box.right,
                  box.bottom);
      for (int c = 0; c < s.candidateCount && c < 3; ++c) std::printf(" U+%04X:%d", s.codes[c], static_cast<int>(s.scores[c]));
      const HMC_SEG_SYMBOL& before = searched[static_cast<size_t>(h)].symbols[m];
      std::printf(" | searched");
      for (int c = 0; c < before.candidateCount && c < 3; ++c) std::printf(" U+%04X", before.codes[c]);
      std::printf("\n");
    }
  }
  return 0;
}

int lmCounts(const std::string& block, const std::string& path, uint32_t firstSeed, int formulas,
             const hmc_model::FormulaSet& set) {
  std::vector<uint32_t> words;
  if (!readWords(block, &words) || words.size() * 4 != SGM_REL_BLOCK_BYTES) return 1;
  auto engine = std::make_unique<HMC_ENGINE>();
  hcrLoadSGM_REL(words.data(), hmcEngineRelationModel(engine.get()));
  hmc_model::LmCounts counts;
  hmc_model::countLmPairs(engine.get(), firstSeed, formulas, set, &counts);
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr || std::fwrite(counts.counts.data(), 4, counts.counts.size(), out) != counts.counts.size()) return 1;
  std::fclose(out);
  std::printf("%ld formulas analysed, %ld with the source's LaTeX counted\n", counts.formulas, counts.kept);
  return 0;
}

// One formula's reading and whether it is the formula's LaTeX.
struct Reading {
  bool right = true;
  std::string read;
  bool operator==(const Reading& o) const { return right == o.right && read == o.read; }
};
// Recognized by an engine started afresh from the container's image: a reading must not depend on
// the recognitions before it, whose number and rules differ between the runs compared.
Reading readingOf(const std::vector<uint32_t>& image, uint32_t seed, const hmc_model::FormulaSet& set) {
  const std::unique_ptr<HMC_ENGINE> fresh = std::make_unique<HMC_ENGINE>();
  HMC_ENGINE* engine = fresh.get();
  Reading r;
  if (HmcInitSized(image.data(), image.size() * 4, engine) != 0 || HmcSetRect(2000, 1200, 126, engine) != 0) {
    r.right = false;
    r.read = "(no engine)";
    return r;
  }
  hmc_model::measureEndToEnd(engine, seed, 1, set, [&r](uint32_t, const hmc_test::Formula&, const std::string& read) {
    r.right = false;
    r.read = read;
  });
  return r;
}

// A row that changed nothing in a recognition ran there as if it were off, so each rule is measured
// again only on the formulas it acted in (every formula with the word every, to check that).
int ruleCosts(const std::string& path, uint32_t firstSeed, int formulas, const hmc_model::FormulaSet& set,
              const std::vector<std::string>& names) {
  std::vector<int> rules;
  bool every = false;
  for (const std::string& name : names) {
    if (name == "every") {
      every = true;
      continue;
    }
    const int k = hmc_refine::addedRuleIndex(name.c_str());
    if (k < 0) {
      std::fprintf(stderr, "no added rule %s\n", name.c_str());
      return 2;
    }
    rules.push_back(k);
  }
  if (rules.empty())
    for (int k = 0; k < hmc_refine::addedRuleCount(); ++k) rules.push_back(k);
  ContainerEngine started;
  if (!started.start(path)) return 1;
  const std::vector<uint32_t>& engine = started.image;
  const int count = hmc_refine::addedRuleCount();
  std::vector<Reading> all(static_cast<size_t>(formulas));
  std::vector<std::vector<uint32_t>> actedIn(static_cast<size_t>(count));
  long misread = 0;
  hmc_refine::setAddedRuleCounting(true);
  for (int f = 0; f < formulas; ++f) {
    const uint32_t seed = firstSeed + static_cast<uint32_t>(f);
    hmc_refine::clearAddedRuleActs();
    all[static_cast<size_t>(f)] = readingOf(engine, seed, set);
    misread += all[static_cast<size_t>(f)].right ? 0 : 1;
    for (int k = 0; k < count; ++k)
      if (every || hmc_refine::addedRuleActs(k) > 0) actedIn[static_cast<size_t>(k)].push_back(seed);
  }
  hmc_refine::setAddedRuleCounting(false);
  std::printf("formulas %d from seed %u (%s), misread with every rule %ld\n", formulas, firstSeed,
              hmc_model::formulaSetName(set).c_str(), misread);
  std::printf("rule\tmends\tbreaks\totherwise wrong\tacted in\tmended seeds\tbroken seeds\n");
  for (const int k : rules) {
    hmc_refine::setAddedRuleOn(k, false);
    std::string mended, broken;
    long mends = 0, breaks = 0, otherwise = 0;
    const std::vector<uint32_t>& seeds = actedIn[static_cast<size_t>(k)];
    for (const uint32_t seed : seeds) {
      const Reading& on = all[seed - firstSeed];
      const Reading off = readingOf(engine, seed, set);
      if (off == on) continue;
      std::string* list = nullptr;
      if (on.right) {  // right only with the rule: it mends the formula
        list = &mended;
        ++mends;
      } else if (off.right) {  // right only without it: it breaks the formula
        list = &broken;
        ++breaks;
      } else {
        ++otherwise;
      }
      if (list != nullptr) *list += (list->empty() ? "" : " ") + std::to_string(seed);
    }
    hmc_refine::setAddedRuleOn(k, true);
    std::printf("%s\t%ld\t%ld\t%ld\t%zu\t%s\t%s\n", hmc_refine::addedRuleRow(k).name, mends, breaks, otherwise,
                every ? 0 : seeds.size(), mended.c_str(), broken.c_str());
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  argc = ink::takeUnipenArgument(argc, argv);  // --unipen=<dir> may stand anywhere
  const std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "dump" && argc >= 5) {
    const Words w = wordsFrom(argc, argv, 5);
    if (w.ok) return dump(argv[2], static_cast<uint32_t>(std::atoi(argv[3])), std::atoi(argv[4]), w.set);
  }
  if (cmd == "export" && argc == 4) return exportBlock(argv[2], argv[3]);
  if (cmd == "assemble" && argc >= 7) return assemble(argc, argv);
  if (cmd == "lm-counts" && argc >= 6) {
    const Words w = wordsFrom(argc, argv, 6);
    if (w.ok && w.rest.empty())
      return lmCounts(argv[2], argv[3], static_cast<uint32_t>(std::atoi(argv[4])), std::atoi(argv[5]), w.set);
  }
  const char* unknown = nullptr;
  if (!hmc_refine::takeAddedRulesOff(&argc, argv, &unknown)) {
    std::fprintf(stderr, "no added rule %s\n", unknown);
    return 2;
  }
  if (cmd == "rule-costs" && argc >= 5) {
    const Words w = wordsFrom(argc, argv, 5);
    if (w.ok) return ruleCosts(argv[2], static_cast<uint32_t>(std::atoi(argv[3])), std::atoi(argv[4]), w.set, w.rest);
  }
  if ((cmd == "measure" || cmd == "failures" || cmd == "segments") && argc >= 5) {
    const Words w = wordsFrom(argc, argv, 5);
    if (w.ok && cmd == "measure")
      return measure(argv[2], static_cast<uint32_t>(std::atoi(argv[3])), std::atoi(argv[4]), w.set, w.has("list"));
    if (w.ok && cmd == "segments")
      return segments(argv[2], static_cast<uint32_t>(std::atoi(argv[3])), std::atoi(argv[4]), w.set);
    if (w.ok) return failures(argv[2], static_cast<uint32_t>(std::atoi(argv[3])), std::atoi(argv[4]), w.set, w.has("boxes"));
  }
  if (cmd == "drawn" && argc >= 4) {
    const Words w = wordsFrom(argc, argv, 4);
    if (w.ok) return drawn(static_cast<uint32_t>(std::atoi(argv[2])), std::atoi(argv[3]), w.set);
  }
  if (cmd == "trace" && argc >= 4) {
    const Words w = wordsFrom(argc, argv, 4);
    if (w.ok)
      return trace(argv[2], static_cast<uint32_t>(std::atoi(argv[3])), w.set,
                   w.rest.empty() ? HMC_REL_PASSES_ALL : std::atoi(w.rest.front().c_str()));
  }
  if (cmd == "request" && argc >= 4) {
    const Words w = wordsFrom(argc, argv, 4);
    if (w.ok) return request(argv[2], static_cast<uint32_t>(std::atoi(argv[3])), w.set, w.has("single"), w.has("first"));
  }
  std::fprintf(stderr, "usage: see the head of rel_model_tool.cpp\n");
  return 2;
}
