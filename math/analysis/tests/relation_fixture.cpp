// Generated formulas through the relation stage, and the relation measure.
#include "math/analysis/testing/relation_fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>

namespace hmc_test {

// Turns a generated formula into ink with one segmentation hypothesis that holds its true symbols.
// False means the formula can't be used: it is too large, preprocessing failed or changed the
// number of strokes, or a symbol's strokes are not consecutive. Members are overwritten along the
// way, so after false they hold a mix of old and new data.
bool Analysed::build(const Formula& f) {
  formula = f;
  if (f.strokes.size() >= HMC_MAX_STROKES || f.symbols.size() > HMC_MAX_SYMBOLS) return false;
  points = f.ink();
  ink = HMC_INK_CONTEXT{};
  // The context only points into this object's buffers, so they must outlive its use, and points
  // must not be resized afterwards.
  ink.points = points.data();
  ink.strokes = strokes.data();
  ink.hypotheses = hypotheses.get();
  ink.pointCount = static_cast<uint16_t>(points.size() / 2);
  if (hmcPreproc(&ink, nullptr, nullptr, nullptr, nullptr, nullptr) != 0) return false;
  if (ink.strokeCount != static_cast<int>(f.strokes.size())) return false;
  std::vector<int> position(f.strokes.size());
  // Inverts the stroke order after preprocessing: position[n] is where the stroke numbered n now
  // stands.
  for (int k = 0; k < ink.strokeCount; ++k) position[static_cast<size_t>(strokes[k].strokeNumber)] = k;
  struct Span {
    int first, last, symbol;
  };
  std::vector<Span> spans;
  for (size_t s = 0; s < f.symbols.size(); ++s) {
    std::vector<int> at;
    for (int k : f.symbols[s].strokes) at.push_back(position[static_cast<size_t>(k)]);
    std::sort(at.begin(), at.end());
    // A hypothesis symbol stores only its first and last stroke, so a gap can't be expressed.
    // Positions 3, 4, 5 pass (5 - 3 + 1 = 3); 3 and 5 fail, since the span is 3 for 2 strokes.
    if (at.back() - at.front() + 1 != static_cast<int>(at.size())) return false;
    spans.push_back({at.front(), at.back(), static_cast<int>(s)});
  }
  // Hypothesis symbols go in stroke order, which may differ from the formula's order; symbolOf
  // leads from the former back to the latter.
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

// The order matters: preparation fills the tree and work area from the hypothesis, relations are
// computed from those, and links come last. The hypothesis must come from a successful build.
void Stage::run(Analysed* a, const SGM_REL* model, int passes, int repairs) {
  HMC_EXPR_TREE* t = tree();
  t->itemCount = 0;
  hmcPrepareTree(t, &a->hypotheses[0], &a->ink, 0, work.get());
  hmcSpatialRelations(t, work.get(), model, passes);
  hmcNeighbourLinks(t, work.get(), repairs);
}

namespace {

using Point9 = std::array<float, 9>;

// The squared distance is enough, both for comparing centres and as the weight in the seeding
// draw.
float distance2(const Point9& a, const Point9& b) {
  float d = 0;
  for (size_t k = 0; k < 9; ++k) d += (a[k] - b[k]) * (a[k] - b[k]);
  return d;
}

// Up to n centres that cover a class's observations: every observation when there are no more than
// n, else k-means (seeded far apart, then moved to the mean of their members). A class's pairs
// vary with the shapes of the symbols in them (words, tall and short letters, big operators,
// scripts), and a plain draw of n observations leaves the less common kinds of pair, such as a
// digit right before a letter, with few or no components.
std::vector<Point9> clusterCentres(const std::vector<Point9>& s, size_t n, std::mt19937& rng) {
  if (s.size() <= n) return s;
  std::vector<Point9> centres = {s[std::uniform_int_distribution<size_t>(0, s.size() - 1)(rng)]};
  std::vector<float> nearest(s.size(), std::numeric_limits<float>::max());
  while (centres.size() < n) {
    double total = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      // Keeps a running minimum, so only the newest centre has to be measured in each round.
      nearest[i] = std::min(nearest[i], distance2(s[i], centres.back()));
      total += nearest[i];
    }
    // Draws an observation with a chance proportional to its squared distance from the nearest
    // centre. With distances 0, 4, 1 and a draw of 4.5, the walk subtracts 0 and 4, and 0.5 picks
    // the third. If every distance is 0, the last observation is taken, so centres may repeat.
    double at = std::uniform_real_distribution<double>(0, total)(rng);
    size_t pick = 0;
    while (pick + 1 < s.size() && at >= nearest[pick]) at -= nearest[pick++];
    centres.push_back(s[pick]);
  }
  std::vector<size_t> member(s.size());
  for (int round = 0; round < 20; ++round) {
    for (size_t i = 0; i < s.size(); ++i) {
      size_t best = 0;
      for (size_t j = 1; j < n; ++j)
        if (distance2(s[i], centres[j]) < distance2(s[i], centres[best])) best = j;
      member[i] = best;
    }
    std::vector<std::array<double, 9>> sum(n, std::array<double, 9>{});
    std::vector<size_t> count(n, 0);
    for (size_t i = 0; i < s.size(); ++i) {
      for (size_t k = 0; k < 9; ++k) sum[member[i]][k] += s[i][k];
      ++count[member[i]];
    }
    // A centre without members stays where it was, which also avoids dividing by zero.
    for (size_t j = 0; j < n; ++j)
      if (count[j] > 0)
        for (size_t k = 0; k < 9; ++k) centres[j][k] = static_cast<float>(sum[j][k] / static_cast<double>(count[j]));
  }
  return centres;
}

}  // namespace

// Gathers the features of truly related pairs by class, standardises them with one mean and scale
// per feature pooled over the classes, then places each class's 64 components on cluster centres.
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
        // Zero means no relation; skipping it also keeps truth - 1 a valid class index.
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
    // The floor of 1 on the variance keeps a constant feature from dividing by zero and caps the
    // scale at 1: variance 4 gives 0.5, variance 0.01 gives 1.
    m.scales[k] = static_cast<float>(1.0 / std::sqrt(std::max(var, 1.0)));
  }
  std::mt19937 rng(firstSeed);
  for (size_t c = 0; c < 10; ++c) {
    mhw::RelationModelClass& cls = m.classes[c];
    std::vector<std::array<float, 9>> s;
    for (const std::array<float, 9>& f : samples[c]) {
      std::array<float, 9> z;
      // Clustering runs in standardised units, so the means stored below are too. With mean 10 and
      // scale 0.5, a value of 14 becomes 2.
      for (int k = 0; k < 9; ++k) z[static_cast<size_t>(k)] = (f[static_cast<size_t>(k)] - m.offsets[k]) * m.scales[k];
      s.push_back(z);
    }
    const std::vector<std::array<float, 9>> centres = clusterCentres(s, 64, rng);
    for (int j = 0; j < 64; ++j) {
      for (int k = 0; k < 9; ++k) cls.inverseVariances[j][k] = 4.0f;  // a spread of half a deviation
      if (centres.empty()) {
        cls.constantTerms[j] = 1e10f;  // no observation: never chosen
        continue;
      }
      // Fewer than 64 centres are repeated in turn to fill every component: with 3 centres,
      // components 0, 3, 6 and so on share the first.
      const std::array<float, 9>& f = centres[static_cast<size_t>(j) % centres.size()];
      for (int k = 0; k < 9; ++k) cls.means[j][k] = f[static_cast<size_t>(k)];
    }
  }
  return m;
}

// Adds one formula's results to the running totals. The tree must use the symbol order of this
// Analysed, since symbolOf translates its indices.
void RelationMeasure::add(const Analysed& a, const HMC_EXPR_TREE& tree) {
  const int n = tree.symbolCount;
  std::vector<int> indexOf(a.formula.symbols.size(), -1);
  for (int k = 0; k < n; ++k) indexOf[static_cast<size_t>(a.symbolOf[static_cast<size_t>(k)])] = k;
  for (int i = 0; i < n; ++i) {
    const auto fi = static_cast<size_t>(a.symbolOf[static_cast<size_t>(i)]);
    for (int j = i + 1; j < n; ++j) {
      const int truth = a.formula.relation[fi][static_cast<size_t>(a.symbolOf[static_cast<size_t>(j)])];
      // Pairs without a true relation are not counted, even if the tree gives them one.
      if (truth == 0) continue;
      ++pairs;
      pairsRight += tree.relation[i][j] == truth ? 1 : 0;
    }
    bool all = true;
    for (int slot = 0; slot < 8; ++slot) {
      const int want = a.formula.links[fi][static_cast<size_t>(slot)];
      // True links name formula symbols and are translated to tree indices first; an absent link
      // must be exactly -1. One wrong slot of the eight makes the whole symbol wrong.
      all = all && tree.links[i][slot] == (want < 0 ? -1 : indexOf[static_cast<size_t>(want)]);
    }
    ++symbols;
    symbolsRight += all ? 1 : 0;
  }
}

}  // namespace hmc_test
