// The engine interface end to end: start-up results over real and damaged containers, the writing
// area, the argument checks of a recognition, the output and report formats, and recognition of glyph
// ink with the test container, alone and beside an earlier formula.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hmc_gmm.h"
#include "hmc_interface.h"
#include "hmc_relation_model.h"
#include "test_model.h"

namespace {

using hmc_test::glyphInk;

struct Engine {
  std::unique_ptr<HMC_ENGINE> engine{new HMC_ENGINE()};
  std::vector<uint32_t> image = hmc_test::testContainer();

  int init() { return HmcInitSized(image.data(), image.size() * 4, engine.get()); }
  uint32_t& word(int k) { return image[static_cast<size_t>(k)]; }
};

struct Outcome {
  int code = -1;
  std::vector<uint16_t> output = std::vector<uint16_t>(5120, 0x5A5A);  // a value no call writes
  std::vector<HMC_CHAR_INFO> report = std::vector<HMC_CHAR_INFO>(HMC_REPORT_SYMBOLS);
  int16_t symbols = -99;
  // The output up to its 0 unit, as text; 0xFFFF shows as '|'.
  std::string text() const {
    std::string s;
    for (uint16_t u : output) {
      if (u == 0) break;
      s += u == 0xFFFF ? '|' : static_cast<char>(u);
    }
    return s;
  }
};

Outcome recog(HMC_ENGINE* e, const std::vector<uint16_t>& ink, const char* latex = "",
              const std::vector<int16_t>& boxes = {}) {
  Outcome o;
  o.code = HmcRecogForEasyEdit(ink.data(), static_cast<int32_t>(ink.size() / 2), e, latex,
                               boxes.empty() ? nullptr : boxes.data(), static_cast<uint16_t>(boxes.size() / 4),
                               o.output.data(), o.report.data(), &o.symbols);
  return o;
}

std::vector<uint16_t> concat(std::vector<std::vector<uint16_t>> parts) {
  std::vector<uint16_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  out.push_back(0xFFFF);
  out.push_back(0xFFFF);
  return out;
}

// Hooks that rewrite the result record (and, through the context, anything else) before it is written.
struct HookScope {
  explicit HookScope(void (*result)(HMC_LATEX_RESULT*, void*), void* context = nullptr) {
    HMC_TEST_HOOKS hooks{result, nullptr, context};
    hmcSetTestHooks(&hooks);
  }
  ~HookScope() { hmcSetTestHooks(nullptr); }
};

// --- Start-up ------------------------------------------------------------------------------------

TEST(HmcInit, ResultsOverTheHeader) {
  Engine ok;
  EXPECT_EQ(HmcInit(nullptr, nullptr), 3) << "no image before no engine";
  EXPECT_EQ(HmcInit(ok.image.data(), nullptr), 2);
  const struct {
    const char* name;
    int word, value;
    int expected;
  } cases[] = {
      {"the container as written", 0, 40, 0},
      {"a mark other than 40", 0, 41, 4},
      {"the library not right behind the header", 1, 48, 4},
      {"no symbol-GMM block", 2, 0, 4},
      {"no DBN library: recognition goes on without it", 4, 0, 0},
      {"a library the single-character engine rejects (its type word)", 11 + 1, 99, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    e.word(c.word) = static_cast<uint32_t>(c.value);
    EXPECT_EQ(HmcInit(e.image.data(), e.engine.get()), c.expected);
    EXPECT_EQ(e.engine->ready, c.expected == 0 ? 1 : 0);
  }
  // The GMM binding is cleared when the block is missing, even over an earlier binding.
  Engine e;
  ASSERT_EQ(HmcInit(e.image.data(), e.engine.get()), 0);
  EXPECT_NE(reinterpret_cast<HMC_GMM_MODEL*>(e.engine->gmmModel)->block, nullptr);
  e.word(2) = 0;
  EXPECT_EQ(HmcInit(e.image.data(), e.engine.get()), 4);
  EXPECT_EQ(reinterpret_cast<HMC_GMM_MODEL*>(e.engine->gmmModel)->block, nullptr);
}

TEST(HmcInit, BindsTheBlocksAndKeepsWord10) {
  Engine e;
  e.word(10) = 0xABCD1234;
  ASSERT_EQ(HmcInit(e.image.data(), e.engine.get()), 0);
  const auto* base = reinterpret_cast<const unsigned char*>(e.image.data());
  EXPECT_EQ(e.engine->headerWord10, 0x1234);
  EXPECT_EQ(e.engine->recogLibrary, base + 44);
  EXPECT_EQ(e.engine->charWorkArea, e.engine->charArea);
  EXPECT_EQ(e.engine->dbnLibrary, base + e.word(4));
  EXPECT_EQ(e.engine->dbnWorkArea, hmcDbnWorkArea(e.engine.get(), nullptr));
  EXPECT_EQ(reinterpret_cast<HMC_GMM_MODEL*>(e.engine->gmmModel)->block, base + e.word(2));
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(hmcEngineRelationModel(e.engine.get())->offsets),
            base + e.word(3));
}

TEST(HmcInitSized, RejectsBlocksOutsideTheImage) {
  const Engine reference;
  const size_t bytes = reference.image.size() * 4;
  const uint32_t gmm = reference.image[2], relation = reference.image[3], dbn = reference.image[4];
  const struct {
    const char* name;
    int word;
    uint32_t value;
    size_t size;  // bytes given
    int expected;
  } cases[] = {
      {"the container whole", 0, 40, bytes, 0},
      {"shorter than a header", 0, 40, 40, 4},
      {"a DBN library cut short: its start-up fails and is not checked", 0, 40, bytes - 4, 0},
      {"a relation offset of 0 overlaps the header", 3, 0, bytes, 4},
      {"a relation block at a misaligned offset", 3, relation + 2, bytes, 4},
      {"a GMM block past the image's end", 2, static_cast<uint32_t>(bytes), bytes, 4},
      {"a relation block overlapping the DBN library", 3, dbn - 8, bytes, 4},
      {"two blocks at one offset", 3, gmm, bytes, 4},
      // Blocks that overlap a library leave it less room than its size field claims: its own start-up
      // refuses it.
      {"a GMM block over the library", 2, 48, bytes, 40},
      {"a library whose size field passes the next block", 2, gmm - 4, bytes, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    e.word(c.word) = c.value;
    EXPECT_EQ(HmcInitSized(e.image.data(), c.size, e.engine.get()), c.expected);
  }
}

TEST(HmcSetRect, ChecksTheArea) {
  Engine e;
  ASSERT_EQ(e.init(), 0);
  EXPECT_EQ(HmcSetRect(100, 100, 189, nullptr), 2);
  EXPECT_EQ(HmcSetRect(9, 100, 189, e.engine.get()), 9);
  EXPECT_EQ(HmcSetRect(100, 9, 189, e.engine.get()), 9);
  EXPECT_EQ(HmcSetRect(10, 10, 0, e.engine.get()), 0);
  EXPECT_EQ(e.engine->width, 10);
  EXPECT_EQ(e.engine->height, 10);
}

// --- Recognition --------------------------------------------------------------------------------

class Recognition : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    e_ = new Engine();
    ASSERT_EQ(e_->init(), 0);
    ASSERT_EQ(HmcSetRect(2000, 1000, 189, e_->engine.get()), 0);
  }
  static void TearDownTestSuite() {
    delete e_;
    e_ = nullptr;
  }
  static HMC_ENGINE* engine() { return e_->engine.get(); }
  static Engine* e_;
};
Engine* Recognition::e_ = nullptr;

TEST_F(Recognition, ArgumentChecks) {
  const std::vector<uint16_t> one = glyphInk('2', 1, 100, 100, 120);
  // 8,000 pairs: a zigzag stroke of 7,998 points, its end and the ink's end.
  std::vector<uint16_t> full;
  for (int i = 0; i < 7998; ++i) {
    full.push_back(static_cast<uint16_t>(100 + i % 200));
    full.push_back(static_cast<uint16_t>(100 + (i / 200) * 3 + (i % 2) * 40));
  }
  full.insert(full.end(), {0xFFFF, 0, 0xFFFF, 0xFFFF});
  std::vector<uint16_t> over = full;
  over.insert(over.end() - 4, {300, 300});
  Engine failed;
  failed.word(2) = 0;
  ASSERT_EQ(failed.init(), 4);

  const struct {
    const char* name;
    HMC_ENGINE* engine;
    std::vector<uint16_t> ink;
    int32_t count;  // -1: all of ink
    const char* latex;
    std::vector<int16_t> boxes;
    int expected;
  } cases[] = {
      {"no engine", nullptr, one, -1, "", {}, 2},
      {"an engine whose start-up failed", failed.engine.get(), one, -1, "", {}, 2},
      {"no points", engine(), one, 0, "", {}, 13},
      {"8,000 points are processed", engine(), full, -1, "", {}, 0},
      {"8,001 points", engine(), over, -1, "", {}, 5},
      {"one item but an empty previous formula", engine(), one, -1, "", {0, 0, 10, 10}, 14},
      {"a previous formula that cannot be read", engine(), one, -1, "{x", {}, 14},
      {"two items for a formula of one symbol", engine(), one, -1, "x", {0, 0, 10, 10, 20, 0, 30, 10}, 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o;
    const int32_t count = c.count >= 0 ? c.count : static_cast<int32_t>(c.ink.size() / 2);
    o.code = HmcRecogForEasyEdit(c.ink.data(), count, c.engine, c.latex, c.boxes.empty() ? nullptr : c.boxes.data(),
                                 static_cast<uint16_t>(c.boxes.size() / 4), o.output.data(), o.report.data(),
                                 &o.symbols);
    EXPECT_EQ(o.code, c.expected);
    if (c.expected != 0) {
      EXPECT_EQ(o.output[0], 0x5A5A) << "nothing is written on an argument check";
      EXPECT_EQ(o.symbols, -99);
    } else {
      EXPECT_FALSE(o.text().empty());
    }
  }
}

TEST_F(Recognition, OneStrokeGlyphsComeBackAsTheirText) {
  for (const char code : {'2', '3', '7', 'L', 'c'}) {
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(std::string(1, code) + " seed " + std::to_string(seed));
      const std::vector<uint16_t> ink = glyphInk(static_cast<uint16_t>(code), seed, 400, 300, 150);
      const Outcome o = recog(engine(), ink);
      ASSERT_EQ(o.code, 0);
      EXPECT_EQ(o.text(), std::string(1, code) + "|");
      ASSERT_EQ(o.symbols, 1);
      EXPECT_EQ(o.report[0].strokeCount, 1);
      EXPECT_EQ(o.report[0].strokes[0], 0);
      // The box comes back in input coordinates, within the rounding of the working scale.
      EXPECT_NEAR(o.report[0].left, 400, 2);
      EXPECT_NEAR(o.report[0].top, 300, 2);
      EXPECT_NEAR(o.report[0].bottom, 450, 2);
    }
  }
}

}  // namespace
