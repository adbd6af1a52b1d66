// The trained tables compiled into the library: they are the committed file, they keep every sum in
// 32 bits, the classifier decides with them as it should on symbols drawn at test time, and whole
// detections on fixed-seed pages find the symbols without reporting text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "symbol/hwr/global_preproc.h"
#include "symbol/hwr/scr_interface.h"
#include "symbol/hwr/scr_recog.h"
#include "symbol/hwr/sfinder_stages.h"
#include "tools/ink/rng.h"
#include "symbol/model/symbol_model_data.h"
#include "support/recognizer_work.h"
#include "symbol/model/symbol_training.h"

namespace {

using HWR::MHW_PDS_RECOG_RST;
using HWR::SymbolModel;
using symbol_model::SymbolModelData;
using namespace symbol_training;

enum { kAsterisk, kQuestion, kAt, kSmallO, kCircleJot, kStar, kSmile, kHeart };

const Sources& sources() {
  static const Sources* s = [] {
    auto* out = new Sources;
    std::string error;
    EXPECT_TRUE(loadSources(INK_HANZI_DIR, out, &error)) << error;
    return out;
  }();
  return *s;
}

const SymbolModelData& committed() {
  static const SymbolModelData m = [] {
    SymbolModelData out;
    std::string error;
    EXPECT_TRUE(symbol_model::readTables(SYMBOL_TABLES_FILE, &out, &error)) << error;
    return out;
  }();
  return m;
}

// A drawn sample of class c as the detector hands a window to the classifier.
std::vector<unsigned char> sample(int c, std::uint64_t seed) {
  const ink::GlyphClass* glyphClass = sources().library->find(symbol_model::kClassCodes[c]);
  EXPECT_NE(glyphClass, nullptr);
  ink::Placement where;
  where.height = 60.0f + static_cast<float>(seed % 5) * 20.0f;
  const std::vector<std::uint16_t> pairs =
      inkPairs(sources().library->sample(*glyphClass, ink::Style::HeldOut, where, ink::sampleSeed(85, seed)).strokes);
  const int count = static_cast<int>(pairs.size() / 2);
  std::vector<unsigned char> points(2 * (count + 1));
  int n = 0;
  EXPECT_EQ(HWR::GlobalPreproc::ResizePntData(pairs.data(), static_cast<short>(count), points.data(), &n), 0);
  points.resize(2 * n);
  return points;
}

int classify(const SymbolModel* model, std::vector<unsigned char> points, MHW_PDS_RECOG_RST* result,
             RecognizerWork* work) {
  const short n = static_cast<short>(points.size() / 2);
  return model == nullptr ? HWR::SCRRecog::RecognizeOneSymbolForCJK(work->area(), points.data(), n, 0, result, 0)
                          : HWR::SCRRecog::RecognizeWithModel(*model, work->area(), points.data(), n, 0, result, 0);
}

TEST(SymbolModelTest, TheCompiledTablesAreTheCommittedFile) {
  const SymbolModelData& file = committed();
  const SymbolModel& embedded = HWR::EmbeddedSymbolModel();
  EXPECT_FALSE(HWR::EmbeddedSymbolModelIsPlaceholder());
  EXPECT_EQ(0, std::memcmp(embedded.classCodes, file.classCodes.data(), 2 * file.classCodes.size()));
  EXPECT_EQ(0, std::memcmp(embedded.protoClass, file.protoClass.data(), 2 * file.protoClass.size()));
  EXPECT_EQ(0, std::memcmp(embedded.prototypes, file.prototypes.data(), file.prototypes.size()));
  EXPECT_EQ(0, std::memcmp(embedded.matrix, file.matrix.data(), 2 * file.matrix.size()));
  EXPECT_EQ(0, std::memcmp(embedded.bias, file.bias.data(), 4 * file.bias.size()));
  EXPECT_EQ(0, std::memcmp(embedded.maxDistance, file.maxDistance.data(), 4 * file.maxDistance.size()));
  EXPECT_EQ(0, std::memcmp(embedded.weights, file.weights.data(), 4 * file.weights.size()));
  // The eight codes, then the header words: feature size, reduced size, prototype block, prototypes.
  for (int c = 0; c < SymbolModel::kClasses; ++c) EXPECT_EQ(embedded.classCodes[c], symbol_model::kClassCodes[c]);
  const std::uint16_t header[] = {784, 80, 10504, 128};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(embedded.classCodes[SymbolModel::kClasses + i], header[i]);
  // Sixteen prototypes per class, in class order.
  for (int p = 0; p < SymbolModel::kPrototypes; ++p) EXPECT_EQ(embedded.protoClass[p], p / 16);
}

TEST(SymbolModelTest, TheTablesFileRoundTripsAndOnlyItsExactSizeIsRead) {
  std::ostringstream written;
  symbol_model::writeTables(committed(), written);
  std::ifstream in(SYMBOL_TABLES_FILE, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written.str(), file);
  // A file one byte short or one byte long is refused.
  const std::string path = testing::TempDir() + "symbol_tables_sized.bin";
  for (const std::string& bytes : {file.substr(0, file.size() - 1), file + '\0'}) {
    std::ofstream(path, std::ios::binary) << bytes;
    SymbolModelData out;
    std::string error;
    EXPECT_FALSE(symbol_model::readTables(path, &out, &error)) << bytes.size();
    EXPECT_NE(error.find("not a symbol tables file"), std::string::npos);
  }
  std::remove(path.c_str());
}

TEST(SymbolModelTest, EverySumStaysWithin32Bits) {
  // Features are bytes, so a row's worst sum is 255 times the sum of its magnitudes; the transform
  // adds its rounding half (16384) and the verification its bias.
  const SymbolModel& m = HWR::EmbeddedSymbolModel();
  const std::int64_t limit = std::numeric_limits<std::int32_t>::max();
  for (int r = 0; r < SymbolModel::kReduced; ++r) {
    std::int64_t sum = 16384;
    for (int j = 0; j < SymbolModel::kFeatures; ++j) sum += 255 * std::int64_t(std::abs(m.matrix[r * 784 + j]));
    EXPECT_LE(sum, limit) << "transform row " << r;
  }
  for (int c = 0; c < SymbolModel::kClasses; ++c) {
    std::int64_t sum = std::abs(std::int64_t(m.bias[c]));
    for (int j = 0; j < SymbolModel::kFeatures; ++j) sum += 255 * std::abs(std::int64_t(m.weights[c * 784 + j]));
    EXPECT_LE(sum, limit) << "verification row " << c;
  }
}

TEST(SymbolModelTest, DrawnSymbolsAreClassifiedAndDecided) {
  // Held-out ink (wider variation, allographs the training never drew). Every call passes the model
  // check; @ and o are never found, even with no distance limit; a found asterisk comes back as a star.
  SymbolModelData unlimited = committed();
  for (std::int32_t& d : unlimited.maxDistance) d = std::numeric_limits<std::int32_t>::max();
  const SymbolModel unlimitedView = unlimited.view();
  constexpr int kSamples = 25;
  int best[8] = {}, found[8] = {}, reported[8] = {};
  for (int c = 0; c < SymbolModel::kClasses; ++c) {
    for (int k = 0; k < kSamples; ++k) {
      SCOPED_TRACE(testing::Message() << "class " << c << " sample " << k);
      RecognizerWork work;
      MHW_PDS_RECOG_RST result{};
      const std::vector<unsigned char> points = sample(c, static_cast<std::uint64_t>(c * 1000 + k));
      ASSERT_EQ(classify(nullptr, points, &result, &work), 100);
      const std::uint16_t rankedFirst = work.area()->ranked[0].code;
      best[c] += rankedFirst == symbol_model::kClassCodes[c];
      found[c] += rankedFirst == symbol_model::kClassCodes[c] && result.count == 1;
      reported[c] += result.count == 1;
      if (rankedFirst == 0x0040 || rankedFirst == 0x006F) {
        EXPECT_EQ(result.count, 0);
        MHW_PDS_RECOG_RST any{};
        ASSERT_EQ(classify(&unlimitedView, points, &any, &work), 100);
        EXPECT_EQ(any.count, 0);
      }
      if (rankedFirst == 0x002A && result.count == 1) {
        EXPECT_EQ(result.code, 0x2606);
      }
      if (result.count == 1) {
        EXPECT_EQ(result.code, rankedFirst == 0x002A ? 0x2606 : rankedFirst);
      }
    }
    std::printf("class %04X: best %d of %d, found %d\n", symbol_model::kClassCodes[c], best[c], kSamples, found[c]);
  }
  // Floors a few samples under what these seeds give. An @ is a loop round a small inner stroke, as
  // U+233E is: a few come nearest to the ring's prototypes, and the ring's verification refuses them,
  // so that a drawn @ or o is never reported as any symbol.
  for (int c = 0; c < SymbolModel::kClasses; ++c) EXPECT_GE(best[c], kSamples - (c == kAt ? 10 : 5)) << "class " << c;
  EXPECT_EQ(reported[kAt] + reported[kSmallO], 0);
  EXPECT_GE(found[kAsterisk], 10);
  for (int c : {kQuestion, kCircleJot, kStar, kSmile, kHeart}) EXPECT_GE(found[c], 10) << "class " << c;
}

TEST(SymbolModelTest, AQuestionMarkBeyondItsAcceptedDistanceIsNotFound) {
  // A question mark found with the compiled tables, judged again with its class's accepted distance
  // at its own distance (still found) and one below it (not found, though still ranked first).
  for (std::uint64_t k = 0; k < 20; ++k) {
    RecognizerWork work;
    MHW_PDS_RECOG_RST result{};
    const std::vector<unsigned char> points = sample(kQuestion, 1000 + k);
    ASSERT_EQ(classify(nullptr, points, &result, &work), 100);
    if (result.count != 1) continue;
    ASSERT_EQ(result.code, 0x003F);
    SymbolModelData tables = committed();
    tables.maxDistance[kQuestion] = result.distance;
    const SymbolModel at = tables.view();
    MHW_PDS_RECOG_RST again{};
    ASSERT_EQ(classify(&at, points, &again, &work), 100);
    EXPECT_EQ(again.count, 1);
    tables.maxDistance[kQuestion] = result.distance - 1;
    ASSERT_EQ(classify(&at, points, &again, &work), 100);
    EXPECT_EQ(again.code, 0x003F);
    EXPECT_EQ(again.count, 0);
    return;
  }
  FAIL() << "no question mark found among 20 drawn ones";
}

// Twice the signed area of a stroke's points taken as a closed path: positive when it turns
// clockwise on the page (y points down).
long long signedArea(const std::vector<ink::InkPoint>& stroke) {
  long long twice = 0;
  for (std::size_t i = 0; i < stroke.size(); ++i) {
    const ink::InkPoint& a = stroke[i];
    const ink::InkPoint& b = stroke[(i + 1) % stroke.size()];
    twice += static_cast<long long>(a.x) * b.y - static_cast<long long>(b.x) * a.y;
  }
  return twice;
}

TEST(SymbolModelTest, ACircleWithARingIsFoundDrawnEitherWayRound) {
  // The same drawn U+233E twice, alone as the detection sees it: every stroke turned counter-clockwise,
  // then every stroke turned clockwise (its points reversed). People draw both; both are found.
  const ink::GlyphClass* ring = sources().library->find(0x233E);
  ASSERT_NE(ring, nullptr);
  constexpr int kSamples = 12;
  int found[2] = {};
  for (int k = 0; k < kSamples; ++k) {
    const ink::Ink ink = sources().library->sample(*ring, ink::Style::Train, ink::Placement{}, ink::sampleSeed(2330, k));
    for (int clockwise = 0; clockwise < 2; ++clockwise) {
      std::vector<std::vector<ink::InkPoint>> strokes = ink.strokes;
      for (auto& stroke : strokes)
        if ((signedArea(stroke) > 0) != (clockwise == 1)) std::reverse(stroke.begin(), stroke.end());
      for (const HWR::SFinderSymbol& r : detect(inkPairs(strokes), nullptr))
        found[clockwise] += r.code == 0x233E && r.firstStroke == 0 && r.strokeCount == static_cast<int>(strokes.size());
    }
  }
  std::printf("U+233E found counter-clockwise %d, clockwise %d of %d\n", found[0], found[1], kSamples);
  EXPECT_GE(found[0], kSamples - 2);
  EXPECT_GE(found[1], kSamples - 2);
}

TEST(SymbolModelTest, TheRecordedJoiningRulesClearExactlyTheGapsInsideCandidates) {
  // The figures name the rule that joined a symbol with its neighbours; the rules the stage records
  // must clear exactly the gaps inside its candidates, on notes pages dense with drawings as on text
  // pages.
  const ink::SymbolVariety variety = ink::peopleSymbolVariety();
  for (ink::Style style : {ink::Style::HeldOut, ink::Style::WriterHeldOut}) {
    for (std::uint64_t k = 0; k < 6; ++k) {
      const ink::Page page = makePage(sources(), style, 0.1f, ink::sampleSeed(8503, k), &variety);
      const std::vector<std::uint16_t> pairs = pagePairs(page);
      std::vector<HWR::SFinderStroke> strokes;
      const int n = std::min(static_cast<int>(pairs.size() / 2), HWR::SFindSymForCJK::kMaxPairs);
      ASSERT_EQ(HWR::sfinder::BuildStrokeTable(pairs.data(), n, strokes), 0);
      std::vector<char> joins;
      std::vector<bool> boundary(strokes.size() - 1, false);
      for (const HWR::SFinderCandidate& c : HWR::sfinder::PreSegment(strokes, &joins))
        if (c.firstStroke > 0) boundary[static_cast<std::size_t>(c.firstStroke - 1)] = true;
      int joined = 0;
      for (std::size_t g = 0; g < boundary.size(); ++g) {
        EXPECT_EQ(joins[g] == 0, boundary[g]) << "page " << k << " gap " << g;
        joined += joins[g] != 0;
      }
      EXPECT_GT(joined, 0);
    }
  }
}

TEST(SymbolModelTest, FixedSeedPagesWithTheCompiledTables) {
  // Held-out-style pages made now: symbol pages (a finder symbol or look-alike for one character in
  // ten) and text-only pages. Floors a few points under the figures these seeds give.
  Score symbols, text;
  for (std::uint64_t k = 0; k < 24; ++k) {
    const ink::Page page = makePage(sources(), ink::Style::HeldOut, 0.1f, ink::sampleSeed(8501, k));
    symbols.add(page, detect(pagePairs(page), nullptr));
    const ink::Page plain = makePage(sources(), ink::Style::HeldOut, 0.0f, ink::sampleSeed(8502, k));
    text.add(plain, detect(pagePairs(plain), nullptr));
  }
  std::printf("symbol pages: %s\ntext-only pages: %d false reports on %d pages\n", symbols.summary().c_str(),
              text.falseReports, text.pages);
  ASSERT_GT(symbols.allExpected(), 50);
  EXPECT_GE(100 * symbols.allFound(), 82 * symbols.allExpected());
  EXPECT_LE(symbols.falseReports, 2);
  EXPECT_EQ(text.falseReports, 0);
}

}  // namespace
