// Generated formulas through the relation stage, and the relation measure.
#include "relation_fixture.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace hmc_test {

bool Analysed::build(const Formula& f) {
  formula = f;
  if (f.strokes.size() >= HMC_MAX_STROKES || f.symbols.size() > HMC_MAX_SYMBOLS) return false;
  points = f.ink();
  ink = HMC_INK_CONTEXT{};
  ink.points = points.data();
  ink.strokes = strokes.data();
  ink.hypotheses = hypotheses.get();
  ink.pointCount = static_cast<uint16_t>(points.size() / 2);
  if (hmcPreproc(&ink, nullptr, nullptr, nullptr, nullptr, nullptr) != 0) return false;
  if (ink.strokeCount != static_cast<int>(f.strokes.size())) return false;
  std::vector<int> position(f.strokes.size());
  for (int k = 0; k < ink.strokeCount; ++k) position[static_cast<size_t>(strokes[k].strokeNumber)] = k;
  struct Span {
    int first, last, symbol;
  };
  std::vector<Span> spans;
  for (size_t s = 0; s < f.symbols.size(); ++s) {
    std::vector<int> at;
    for (int k : f.symbols[s].strokes) at.push_back(position[static_cast<size_t>(k)]);
    std::sort(at.begin(), at.end());
    if (at.back() - at.front() + 1 != static_cast<int>(at.size())) return false;
    spans.push_back({at.front(), at.back(), static_cast<int>(s)});
  }
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.first < b.first; });
  HMC_SEG_HYPOTHESIS& h = hypotheses[0];
  h = HMC_SEG_HYPOTHESIS{};
  h.symbolCount = static_cast<int16_t>(spans.size());
  h.score = 1;
  symbolOf.clear();
  for (size_t k = 0; k < spans.size(); ++k) {
    HMC_SEG_SYMBOL& s = h.symbols[k];
    s.codes[0] = f.symbols[static_cast<size_t>(spans[k].symbol)].code;
    s.scores[0] = 1;
    s.candidateCount = 1;
    s.firstStroke = static_cast<int16_t>(spans[k].first);
    s.lastStroke = static_cast<int16_t>(spans[k].last);
    symbolOf.push_back(spans[k].symbol);
  }
  ink.hypothesisCount = 1;
  return true;
}

void Stage::run(Analysed* a, const SGM_REL* model, int passes, int repairs) {
  HMC_EXPR_TREE* t = tree();
  t->itemCount = 0;
  hmcPrepareTree(t, &a->hypotheses[0], &a->ink, 0, work.get());
  hmcSpatialRelations(t, work.get(), model, passes);
  hmcNeighbourLinks(t, work.get(), repairs);
}

mhw::RelationModel fitRelationModel(uint32_t firstSeed, int formulas) {
  // Raw feature values first (an identity head), then the head from their spread.
  mhw::RelationModel identity;
  const std::vector<uint32_t> identityBlock = mhw::writeRelationModel(identity);
  SGM_REL raw{};
  hcrLoadSGM_REL(identityBlock.data(), &raw);
  std::vector<std::vector<std::array<float, 9>>> samples(10);
  DrawOptions o;
  Analysed a;
  Stage stage;
  for (int k = 0; k < formulas; ++k) {
    if (!a.build(randomFormula(firstSeed + static_cast<uint32_t>(k), o))) continue;
    HMC_EXPR_TREE* t = stage.tree();
    t->itemCount = 0;
    hmcPrepareTree(t, &a.hypotheses[0], &a.ink, 0, stage.work.get());
    const int n = t->symbolCount;
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) {
        const int truth = a.formula.relation[static_cast<size_t>(a.symbolOf[static_cast<size_t>(i)])]
                                            [static_cast<size_t>(a.symbolOf[static_cast<size_t>(j)])];
        if (truth == 0) continue;
        std::array<float, 9> f;
        hmcRelationFeatures(stage.work.get(), i, j, &raw, f.data());
        samples[static_cast<size_t>(truth - 1)].push_back(f);
      }
  }
  mhw::RelationModel m;
  double sum[9] = {}, sq[9] = {};
  long count = 0;
  for (const auto& cls : samples)
    for (const auto& f : cls) {
      for (int k = 0; k < 9; ++k) {
        sum[k] += f[static_cast<size_t>(k)];
        sq[k] += f[static_cast<size_t>(k)] * f[static_cast<size_t>(k)];
      }
      ++count;
    }
  for (int k = 0; k < 9; ++k) {
    const double mean = count > 0 ? sum[k] / count : 0;
    const double var = count > 0 ? sq[k] / count - mean * mean : 1;
    m.offsets[k] = static_cast<float>(mean);
    m.scales[k] = static_cast<float>(1.0 / std::sqrt(std::max(var, 1.0)));
  }
  std::mt19937 rng(firstSeed);
  for (size_t c = 0; c < 10; ++c) {
    mhw::RelationModelClass& cls = m.classes[c];
    std::vector<std::array<float, 9>>& s = samples[c];
    std::shuffle(s.begin(), s.end(), rng);
    for (int j = 0; j < 64; ++j) {
      for (int k = 0; k < 9; ++k) cls.inverseVariances[j][k] = 4.0f;  // a spread of half a deviation
      if (s.empty()) {
        cls.constantTerms[j] = 1e10f;  // no observation: never chosen
        continue;
      }
      const std::array<float, 9>& f = s[static_cast<size_t>(j) % s.size()];
      for (int k = 0; k < 9; ++k) cls.means[j][k] = (f[static_cast<size_t>(k)] - m.offsets[k]) * m.scales[k];
    }
  }
  return m;
}

void RelationMeasure::add(const Analysed& a, const HMC_EXPR_TREE& tree) {
  const int n = tree.symbolCount;
  std::vector<int> indexOf(a.formula.symbols.size(), -1);
  for (int k = 0; k < n; ++k) indexOf[static_cast<size_t>(a.symbolOf[static_cast<size_t>(k)])] = k;
  for (int i = 0; i < n; ++i) {
    const auto fi = static_cast<size_t>(a.symbolOf[static_cast<size_t>(i)]);
    for (int j = i + 1; j < n; ++j) {
      const int truth = a.formula.relation[fi][static_cast<size_t>(a.symbolOf[static_cast<size_t>(j)])];
      if (truth == 0) continue;
      ++pairs;
      pairsRight += tree.relation[i][j] == truth ? 1 : 0;
    }
    bool all = true;
    for (int slot = 0; slot < 8; ++slot) {
      const int want = a.formula.links[fi][static_cast<size_t>(slot)];
      all = all && tree.links[i][slot] == (want < 0 ? -1 : indexOf[static_cast<size_t>(want)]);
    }
    ++symbols;
    symbolsRight += all ? 1 : 0;
  }
}

}  // namespace hmc_test
