// Models for the segmentation measures and timings.
#include "segmentation_models.h"

#include <algorithm>
#include <map>
#include <memory>
#include <random>

#include "charengine/mhw_recog_lib.h"
#include "charengine/testing/synthetic_glyphs.h"
#include "math/core/hmc_gmm.h"

namespace hmc_bench {

namespace {

// Builds the two models that the segmentation measures run on, both from seeded synthetic
// formulas. Symbol ink is turned into feature vectors and projected to kE signed bytes, which
// formulaLibrary gathers by symbol code and lays out as a library with one cluster per class. For
// the mixture model, fittedGmm scores the stroke groups of each formula, uses trueGroups to tell
// real symbols from false groups and fits one component to each kind; fullGmm then enlarges that
// result. The random engines here start from constant seeds, so the decoys and shifts do not vary
// between runs.
constexpr int kE = 128;

std::vector<MHW_INK_POINT> symbolInk(const hmc_test::Formula& f, const hmc_test::FormulaSymbol& s) {
  std::vector<MHW_INK_POINT> ink;
  for (int k : s.strokes) {
    // Negative coordinates are raised to 0 before the cast, since -1 would wrap to 65535, the x
    // value that marks the end of a stroke.
    for (const auto& [x, y] : f.strokes[static_cast<size_t>(k)])
      ink.push_back({static_cast<uint16_t>(std::max(0, x)), static_cast<uint16_t>(std::max(0, y))});
    ink.push_back({0xFFFF, 0});
  }
  // A point with both coordinates at 0xFFFF ends the ink, while 0xFFFF with 0 only ends a stroke.
  ink.push_back({0xFFFF, 0xFFFF});
  return ink;
}

}  // namespace

mhw::RecogLibraryModel formulaLibrary(int classes, int perClass, uint32_t firstSeed, int formulas) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> coefficient(-20, 20), decoy(-60, 60);
  mhw::RecogLibraryModel s;
  s.type = 13;
  s.reducedDim = kE;
  s.centreDim = kE;
  s.subspaceCount = kE;
  s.transform8.resize(static_cast<size_t>(kE) * 784);
  for (auto& v : s.transform8) v = static_cast<int8_t>(coefficient(rng));
  s.transformDivisor = 1024;  // the binder takes at most 1279
  MHW_RECOG_LIB_INFO projection{};
  projection.type = 13;
  projection.reducedDim = kE;
  // The projection borrows the coefficients from s, so transform8 must not be resized while
  // collect still uses it.
  projection.transform8 = s.transform8.data();
  projection.transformDivisor = s.transformDivisor;

  // Each class's first prototypes from the general formulas, a quarter of them from matrices and
  // equation systems, whose fences are drawn tall: a fence seen only at the height of a bracket in a
  // row would not be known at the height of a matrix.
  std::map<uint16_t, std::vector<std::vector<int8_t>>> samples, tall;
  auto collect = [&](const hmc_test::Formula& f, std::map<uint16_t, std::vector<std::vector<int8_t>>>* into, int most) {
    for (const hmc_test::FormulaSymbol& sym : f.symbols) {
      auto& list = (*into)[sym.code];
      // A full list takes no more samples, so the earliest seeds decide which prototypes a class
      // gets.
      if (static_cast<int>(list.size()) >= most) continue;
      uint8_t features[784];
      if (!mhw_test::sampleFeatures(symbolInk(f, sym), features)) continue;
      std::vector<int8_t> y(kE);
      MhwProjectFeatures(&projection, features, y.data());
      list.push_back(y);
    }
  };
  const int fromMatrices = perClass / 4;
  // 350 seeds over 7 kinds give 50 drawings of each kind.
  for (uint32_t k = 0; k < 350; ++k)
    collect(hmc_test::randomMatrix(firstSeed + k, static_cast<hmc_test::MatrixKind>(k % 7), hmc_test::DrawOptions{}), &tall,
            fromMatrices);
  for (uint32_t seed = firstSeed; seed < firstSeed + static_cast<uint32_t>(formulas); ++seed)
    collect(hmc_test::randomFormula(seed, hmc_test::DrawOptions{}), &samples, perClass);
  for (const auto& [code, more] : tall) {
    auto& list = samples[code];
    // Makes room for the tall samples without giving up more than a quarter of the list. With
    // perClass 16, 16 general and 4 tall samples, keep is 12 and the 4 tall ones fill it up again.
    // With only 6 general samples keep is 15, nothing is cut and the list grows to 10.
    const size_t keep = static_cast<size_t>(perClass) - std::min(more.size(), list.size() / 4);
    if (list.size() > keep) list.resize(keep);
    for (size_t k = 0; k < more.size() && list.size() < static_cast<size_t>(perClass); ++k) list.push_back(more[k]);
  }
  // Generator symbols keep their codes; decoys take private codes above them.
  uint16_t decoyCode = 0xE000;
  std::vector<std::pair<uint16_t, std::vector<std::vector<int8_t>>>> all(samples.begin(), samples.end());
  // Generator classes are not dropped when there are more of them than asked for; the library is
  // then larger than classes.
  while (static_cast<int>(all.size()) < classes) {
    std::vector<int8_t> middle(kE);
    for (auto& m : middle) m = static_cast<int8_t>(decoy(rng));
    std::vector<std::vector<int8_t>> protos;
    for (int p = 0; p < perClass; ++p) {
      std::vector<int8_t> y(middle);
      // The offset is at most 20 either way around a middle within 60, so a decoy's prototypes
      // form a tight cloud with values between -80 and 80.
      for (auto& v : y) v = static_cast<int8_t>(std::clamp(v + decoy(rng) / 3, -127, 127));
      protos.push_back(y);
    }
    all.emplace_back(decoyCode++, protos);
  }
  for (size_t c = 0; c < all.size(); ++c) {
    auto& protos = all[c].second;
    // Short classes repeat their own prototypes in order: a, b, c becomes a, b, c, a, b for
    // perClass 5. The fixed count is what lets the offsets below be plain multiples of perClass.
    for (size_t p = 0; protos.size() < static_cast<size_t>(perClass); ++p) protos.push_back(protos[p]);
    s.classCodes.push_back(all[c].first);
    s.classMasks.push_back(1);
    s.clusterStarts.push_back(static_cast<int32_t>(c) * perClass);
    std::vector<int> sum(kE, 0);
    for (int p = 0; p < perClass; ++p) {
      // Prototypes are stored class by class, so the member index is simply the storage position.
      // It has 16 bits, which limits the library to 65536 prototypes, or 4096 classes of 16.
      s.members.push_back(static_cast<uint16_t>(c * perClass + p));
      s.protoClass.push_back(static_cast<uint16_t>(c));
      s.plainProtos.insert(s.plainProtos.end(), protos[p].begin(), protos[p].end());
      for (int k = 0; k < kE; ++k) sum[k] += protos[p][k];
    }
    // The centre is the mean of the class's prototypes, rounded toward zero: a sum of -31 over 16
    // gives -1.
    for (int k = 0; k < kE; ++k) s.plainCentres.push_back(static_cast<int8_t>(sum[k] / perClass));
    s.clusterMasks.push_back(1);
  }
  // The extra last entry closes the final cluster, so cluster c runs from clusterStarts[c] up to
  // clusterStarts[c + 1].
  s.clusterStarts.push_back(static_cast<int32_t>(all.size()) * perClass);
  return s;
}

std::vector<TrueGroup> trueGroups(const hmc_test::Formula& f, const hmc_test::Request& r) {
  // Maps a stroke's number in the formula to its place after preprocessing; -1 stays for strokes
  // that are no longer there.
  std::vector<int> position(f.strokes.size(), -1);
  for (int k = 0; k < r.c.strokeCount; ++k) {
    const int number = r.strokes[k].strokeNumber;
    if (number >= 0 && number < static_cast<int>(position.size())) position[static_cast<size_t>(number)] = k;
  }
  std::vector<TrueGroup> groups;
  for (const hmc_test::FormulaSymbol& s : f.symbols) {
    std::vector<int> at;
    for (int k : s.strokes) at.push_back(position[static_cast<size_t>(k)]);
    std::sort(at.begin(), at.end());
    TrueGroup g;
    g.code = s.code;
    // After sorting, a missing stroke's -1 comes first, so testing the front is enough. Places 4,
    // 5, 6 span 3 and match their count; 4 and 6 span 3 but are 2, so that group keeps start -1
    // and size 0.
    if (!at.empty() && at.front() >= 0 && at.back() - at.front() + 1 == static_cast<int>(at.size())) {
      g.start = at.front();
      g.size = static_cast<int>(at.size());
    }
    groups.push_back(g);
  }
  return groups;
}

hmc::GmmModel fittedGmm(hmc_test::TestEngine& engine, uint32_t firstSeed, int formulas) {
  std::vector<hmc::GmmVector> yes, no, every;
  hmc_test::Request r;
  std::vector<HMC_STROKE_BOX> boxes(HMC_MAX_STROKES + 1);
  std::unique_ptr<HMC_GROUP_CANDIDATES[][6]> lists(new HMC_GROUP_CANDIDATES[HMC_MAX_STROKES][6]);
  std::unique_ptr<int16_t[][6][HMC_RAW_FEATURES]> features(new int16_t[HMC_MAX_STROKES][6][HMC_RAW_FEATURES]);
  std::vector<int32_t> scores(HMC_MAX_STROKES * 6);
  // A zeroed model will do, because the scores are read only for the rejection mark and the
  // features are what gets fitted.
  HMC_GMM_MODEL unbound{};
  for (uint32_t seed = firstSeed; seed < firstSeed + static_cast<uint32_t>(formulas); ++seed) {
    const hmc_test::Formula f = hmc_test::randomFormula(seed, hmc_test::DrawOptions{});
    if (f.strokes.size() >= HMC_MAX_STROKES || r.preprocess(f.ink()) != 0) continue;
    int32_t ref = 0;
    const int n = hmcScoreStrokeGroupsWithFeatures(&r.c, &unbound, boxes.data(), &ref, engine.charArea(), lists.get(),
                                                   scores.data(), features.get());
    // Row i, column s stands for the group of s + 1 strokes starting at stroke i, the same layout
    // as features.
    std::vector<std::vector<bool>> isTrue(static_cast<size_t>(n), std::vector<bool>(6, false));
    for (const TrueGroup& g : trueGroups(f, r))
      if (g.start >= 0 && g.start < n && g.size <= 6) isTrue[static_cast<size_t>(g.start)][static_cast<size_t>(g.size - 1)] = true;
    // Scores are packed without slots for groups running past the last stroke, unlike features.
    // For n = 3 there are 3 + 2 + 1 scores and the group i = 1, s = 0 is number 3. The counter
    // must therefore advance for rejected groups too.
    for (int i = 0, packed = 0; i < n; ++i)
      for (int s = 0; s < 6 && i + s < n; ++s) {
        if (scores[static_cast<size_t>(packed++)] == HMC_GROUP_REJECTED) continue;  // no features were computed
        const hmc::GmmVector x = hmc::scoredFeatures(features[i][s]);
        (isTrue[i][s] ? yes : no).push_back(x);
        every.push_back(x);
      }
  }
  hmc::GmmModel m;
  // The normalisation comes first and covers both kinds of group, since both components are fitted
  // with the model that holds it.
  hmc::fitNormalisation(every, m);
  m.nonSymbols.push_back(hmc::fitComponent(no, m));
  m.symbols.push_back(hmc::fitComponent(yes, m));
  return m;
}

hmc::GmmModel fullGmm(const hmc::GmmModel& fitted) {
  hmc::GmmModel m = fitted;
  std::mt19937 rng(3);
  std::normal_distribution<float> shift(0.0f, 0.5f);
  for (auto* set : {&m.nonSymbols, &m.symbols}) {
    // Copied rather than referenced, because push_back may move the set's storage. Each new
    // component is shifted from this same base, so the shifts do not add up.
    const hmc::GmmComponent base = set->front();
    while (set->size() < 1500) {
      hmc::GmmComponent c = base;
      for (float& v : c.mean) v += shift(rng);
      set->push_back(c);
    }
  }
  return m;
}

}  // namespace hmc_bench
