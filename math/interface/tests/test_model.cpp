// The test container: prototypes are training samples of the glyphs projected by pooling four features
// to a dimension, one cluster per class.
#include "math/interface/testing/test_model.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "charengine/mhw_recog_lib.h"
#include "charengine/testing/synthetic_glyphs.h"
#include "charengine/writer/mhw_model_writer.h"
#include "charengine/writer/sgm_rel_writer.h"
#include "math/core/writer/hmc_gmm_writer.h"
#include "math/analysis/testing/relation_fixture.h"
#include "math/core/testing/segmentation_fixtures.h"

namespace hmc_test {

namespace {

// Pooling the 784 features in groups of four gives 784 / 4 = 196 dimensions.
constexpr int kDims = 196;
constexpr int kSamplesPerClass = 24;

mhw::RecogLibraryModel glyphLibrary() {
  const auto& classes = mhw_test::glyphClasses();
  std::map<uint16_t, size_t> byCode;  // classes are stored in ascending code order
  for (size_t c = 0; c < classes.size(); ++c) byCode[classes[c].code] = c;
  mhw::RecogLibraryModel s;
  // Type 13 (an i8 transform), which segmentation's recognition entry takes: y = sum of four / 2 - 40.
  s.type = 13;
  s.reducedDim = kDims;
  s.centreDim = kDims;
  s.subspaceCount = kDims;
  s.transform8.assign(static_cast<size_t>(kDims) * 784, 0);
  // Row k has ones only in columns 4k to 4k + 3, so the last row, 195, ends at column 783 and each
  // feature feeds exactly one output.
  for (int k = 0; k < kDims; ++k)
    for (int j = 4 * k; j < 4 * k + 4; ++j) s.transform8[static_cast<size_t>(k) * 784 + j] = 1;
  s.transformDivisor = 2;
  s.transformOffset = 40;
  // Prototypes go through the same transform the model stores. This struct only borrows the matrix
  // in s, so s.transform8 must not be resized while it is in use.
  MHW_RECOG_LIB_INFO projection{};
  projection.type = 13;
  projection.reducedDim = kDims;
  projection.transform8 = s.transform8.data();
  projection.transformDivisor = s.transformDivisor;
  projection.transformOffset = s.transformOffset;
  int cls = 0;
  for (const auto& [code, index] : byCode) {
    s.classCodes.push_back(code);
    s.classMasks.push_back(1);
    std::vector<int> sum(kDims, 0);
    int members = 0;
    // Taken from the running prototype count, not from the class number times 24, because a
    // skipped sample leaves a class shorter. Cluster c spans clusterStarts[c] up to
    // clusterStarts[c + 1].
    s.clusterStarts.push_back(static_cast<int32_t>(s.protoClass.size()));
    for (int i = 0; i < kSamplesPerClass; ++i) {
      uint8_t features[784];
      // Seeds depend on the glyph's place in glyphClasses(), not on code order: index 2, sample 5
      // gives 502005. They stay distinct between classes while there are at most 1000 samples
      // each.
      const auto ink = mhw_test::drawSample(classes[index], 500000 + static_cast<uint32_t>(index * 1000 + i));
      if (!mhw_test::sampleFeatures(ink, features)) continue;
      int8_t y[784];
      MhwProjectFeatures(&projection, features, y);
      // Must precede the push to protoClass, whose size is still this prototype's own index.
      s.members.push_back(static_cast<uint16_t>(s.protoClass.size()));
      s.protoClass.push_back(static_cast<uint16_t>(cls));
      s.plainProtos.insert(s.plainProtos.end(), y, y + kDims);
      for (int k = 0; k < kDims; ++k) sum[k] += y[k];
      ++members;
    }
    // Integer mean, cut toward zero: -50 over 24 members gives -2. With no members the divisor 1
    // leaves a zero centre.
    for (int k = 0; k < kDims; ++k) s.plainCentres.push_back(static_cast<int8_t>(sum[k] / std::max(members, 1)));
    s.clusterMasks.push_back(1);
    ++cls;
  }
  // Closing bound, which gives the last cluster an end.
  s.clusterStarts.push_back(static_cast<int32_t>(s.protoClass.size()));
  return s;
}

}  // namespace

const hmc::ContainerBlocks& testContainerBlocks() {
  // Built on the first call and shared afterwards, so the references handed out stay valid for
  // later tests.
  static const hmc::ContainerBlocks blocks = [] {
    hmc::ContainerBlocks b;
    b.library = mhw::writeRecogLibrary(glyphLibrary());
    b.gmm = hmc::writeGmmBlock(flatGmm());
    b.relation = mhw::writeRelationModel(fitRelationModel(1000, 120));
    b.dbn = mhw::writeDbn(unsureDbn());
    return b;
  }();
  return blocks;
}

const std::vector<uint32_t>& testContainer() {
  static const std::vector<uint32_t> image = hmc::writeContainer(testContainerBlocks());
  return image;
}

// The top left of the glyph's box lands on (x, y) and size is its height. An unknown code gives
// empty ink, without an end marker even when close is set.
std::vector<uint16_t> glyphInk(uint16_t code, uint32_t seed, int x, int y, int size, bool close) {
  const auto& classes = mhw_test::glyphClasses();
  const auto glyph = std::find_if(classes.begin(), classes.end(), [code](const auto& g) { return g.code == code; });
  std::vector<uint16_t> out;
  if (glyph == classes.end()) return out;
  // drawSample places a glyph of 150-350 units around (300, 300); it is moved and scaled here.
  const std::vector<MHW_INK_POINT> ink = mhw_test::drawSample(*glyph, seed);
  int minX = 0xFFFF, minY = 0xFFFF, maxY = 0;
  for (const MHW_INK_POINT& p : ink)
    if (p.x != 0xFFFF) {
      minX = std::min<int>(minX, p.x);
      minY = std::min<int>(minY, p.y);
      maxY = std::max<int>(maxY, p.y);
    }
  // One factor for both axes keeps the proportions: a glyph 200 high at size 100 gives 0.5, so a
  // point 60 right of minX lands at x + 30. The floor of 1 avoids dividing by zero for a flat
  // stroke.
  const double f = static_cast<double>(size) / std::max(1, maxY - minY);
  for (const MHW_INK_POINT& p : ink) {
    if (p.x == 0xFFFF) {
      // The sample's own end marker is dropped, so several glyphs can be joined into one ink;
      // close puts it back after the last.
      if (p.y == 0xFFFF) break;
      out.push_back(0xFFFF);
      out.push_back(0);
      continue;
    }
    out.push_back(static_cast<uint16_t>(x + std::lround((p.x - minX) * f)));
    out.push_back(static_cast<uint16_t>(y + std::lround((p.y - minY) * f)));
  }
  if (close) {
    out.push_back(0xFFFF);
    out.push_back(0xFFFF);
  }
  return out;
}

std::vector<int32_t> javaInk(const std::vector<uint16_t>& ink) {
  std::vector<int32_t> out;
  // Testing i + 1 keeps empty input from wrapping around and ignores an unpaired last unit.
  for (size_t i = 0; i + 1 < ink.size(); i += 2) {
    if (ink[i] == 0xFFFF) {
      // Markers need translating because plain widening would turn 0xFFFF into 65535, not -1. A
      // stroke end becomes (-1, 0) and the ink's end (-1, -1).
      out.push_back(-1);
      out.push_back(ink[i + 1] == 0xFFFF ? -1 : 0);
      continue;
    }
    out.push_back(ink[i]);
    out.push_back(ink[i + 1]);
  }
  return out;
}

}  // namespace hmc_test
