// Small models and requests for segmentation tests and benchmarks.
#include "math/core/testing/segmentation_fixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "charengine/mhw_engine.h"
#include "math/core/hmc_gmm.h"

namespace hmc_test {

// Builds small models with predictable answers, writes them out as the engine's binary blocks, and
// starts an engine on them. Here the classes are ranked by the order of the codes given, while the
// other two models are neutral. TestEngine binds all three, and Request runs preprocessing on ink
// that inkOf can lay out from plain point lists.
mhw::RecogLibraryModel rankedLibrary(const std::vector<uint16_t>& codes) {
  // Classes are stored by code; each keeps the distance of its place in the given order.
  std::vector<std::pair<uint16_t, int>> byCode;
  for (size_t k = 0; k < codes.size(); ++k) byCode.emplace_back(codes[k], static_cast<int>(k));
  std::sort(byCode.begin(), byCode.end());
  mhw::RecogLibraryModel s;
  s.type = 13;
  s.reducedDim = 4;
  s.centreDim = 4;
  s.subspaceCount = 4;
  // All-zero weights keep the image out of the reduced features, so the ranking rests on the
  // prototypes.
  s.transform8.assign(4 * 784, 0);
  s.transformDivisor = 1;
  for (size_t c = 0; c < byCode.size(); ++c) {
    s.classCodes.push_back(byCode[c].first);
    s.classMasks.push_back(1);
    s.protoClass.push_back(static_cast<uint16_t>(c));
    // For codes {'b', 'a'}, b gets 5 and a gets 6, so b stays nearer although a is stored first.
    // The int8_t limits the list to 123 codes.
    const int8_t v = static_cast<int8_t>(5 + byCode[c].second);
    s.plainProtos.insert(s.plainProtos.end(), {v, 0, 0, 0});
    s.plainCentres.insert(s.plainCentres.end(), {v, 0, 0, 0});
    s.clusterMasks.push_back(1);
    s.clusterStarts.push_back(static_cast<int32_t>(c));
    s.members.push_back(static_cast<uint16_t>(c));
  }
  // Closing entry: cluster c ends where c + 1 starts, and the last one needs an end too.
  s.clusterStarts.push_back(static_cast<int32_t>(byCode.size()));
  return s;
}

// With zero weights and biases the 16 classes, A to P, come out equal, so none is preferred.
mhw::DbnModel unsureDbn() {
  mhw::DbnModel d;
  d.hidden1 = d.hidden2 = d.hidden3 = 1;
  for (uint16_t c = 0; c < 16; ++c) d.codes.push_back(static_cast<uint16_t>('A' + c));
  d.w1.assign(784, 0);
  d.b1 = d.b2 = d.b3 = {0};
  d.w2 = d.w3 = {0};
  d.w4.assign(16, 0);
  d.b4.assign(16, 0);
  for (int i = 0; i < 4; ++i) d.inputScales[i] = d.biasScales[i] = 100;
  return d;
}

hmc::GmmModel flatGmm() {
  hmc::GmmModel m;
  m.featureScale.fill(1.0f);
  m.nonSymbols.resize(1);
  m.symbols.resize(1);
  return m;
}

TestEngine::TestEngine(const mhw::RecogLibraryModel& lib, const mhw::DbnModel& net, const hmc::GmmModel& model)
    : library(mhw::writeRecogLibrary(lib)), dbn(mhw::writeDbn(net)), gmm(hmc::writeGmmBlock(model)) {
  // As the engine's start-up binds them.
  int32_t dbnSize = 0;
  auto* dbnArea = static_cast<MHW_GLOBAL_PARAMETER_SET*>(hmcDbnWorkArea(engine.get(), &dbnSize));
  // A braced list is evaluated left to right, so these calls run in the order written, and all
  // four run even if an early one fails.
  const int results[4] = {WTRecognizeInitdbn(dbnArea, dbnSize, dbn.data()),
                          WTRecognizeInitEx(charArea(), HMC_CHAR_AREA_BYTES, library.data(), 0, 0, 2400, 2400),
                          WTSetRange(-1, charArea()), WTSetSpeed(0, charArea())};
  for (int result : results)
    if (result != 0) {
      std::fprintf(stderr, "test engine start-up failed: %d %d %d %d\n", results[0], results[1], results[2], results[3]);
      std::abort();
    }
  engine->charWorkArea = charArea();
  engine->dbnWorkArea = dbnArea;
  hmcLoadGmmModel(gmm.data(), reinterpret_cast<HMC_GMM_MODEL*>(engine->gmmModel));
}

// The ink is copied into the request because the context keeps a raw pointer to it. The count
// includes the mark pairs.
int Request::preprocess(const std::vector<uint16_t>& ink) {
  points = ink;
  c = HMC_INK_CONTEXT{};
  c.points = points.data();
  c.strokes = strokes.data();
  c.hypotheses = hypotheses.get();
  c.pointCount = static_cast<uint16_t>(ink.size() / 2);
  return hmcPreproc(&c, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// One stroke (1, 2), (3, 4) becomes 1, 2, 3, 4, 0xFFFF, 0, 0xFFFF, 0xFFFF, which is four pairs.
std::vector<uint16_t> inkOf(const std::vector<std::vector<std::pair<int, int>>>& strokes) {
  std::vector<uint16_t> ink;
  for (const auto& stroke : strokes) {
    for (const auto& [x, y] : stroke) {
      ink.push_back(static_cast<uint16_t>(x));
      ink.push_back(static_cast<uint16_t>(y));
    }
    ink.push_back(0xFFFF);
    ink.push_back(0);
  }
  ink.push_back(0xFFFF);
  ink.push_back(0xFFFF);
  return ink;
}

}  // namespace hmc_test
