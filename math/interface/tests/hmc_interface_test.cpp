// The engine interface end to end: start-up results over real and damaged containers, the writing
// area, the argument checks of a recognition, the output and report formats, and recognition of glyph
// ink with the test container, alone and beside an earlier formula.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "math/core/hmc_gmm.h"
#include "math/interface/hmc_interface.h"
#include "math/analysis/hmc_relation_model.h"
#include "math/interface/testing/test_model.h"

namespace {

using hmc_test::glyphInk;

// Pairs an engine block with its own copy of the container, so a test can damage one word without
// touching the shared image. The two must live together, because start-up binds pointers into the
// image.
struct Engine {
  // The parentheses zero-fill the block, which HmcInit expects of its caller.
  std::unique_ptr<HMC_ENGINE> engine{new HMC_ENGINE()};
  std::vector<uint32_t> image = hmc_test::testContainer();

  int init() { return HmcInitSized(image.data(), image.size() * 4, engine.get()); }
  // Word 0 is the mark, 1 to 4 are the library, GMM, relation and DBN offsets, 10 is the last
  // header word, and the library's words start at 11.
  uint32_t& word(int k) { return image[static_cast<size_t>(k)]; }
};

// The fill values show whether a call wrote anything: output, code and symbols keep them when it
// did not. The output holds 5120 units, more than the 4105 a caller must provide.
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

// The point count takes in the end marks, as each is a pair of its own. Every four box values make
// one item, and a fresh formula passes a null box pointer.
Outcome recog(HMC_ENGINE* e, const std::vector<uint16_t>& ink, const char* latex = "",
              const std::vector<int16_t>& boxes = {}) {
  Outcome o;
  o.code = HmcRecogForEasyEdit(ink.data(), static_cast<int32_t>(ink.size() / 2), e, latex,
                               boxes.empty() ? nullptr : boxes.data(), static_cast<uint16_t>(boxes.size() / 4),
                               o.output.data(), o.report.data(), &o.symbols);
  return o;
}

// The parts must have closed strokes but no ink end of their own, as glyphInk gives them with
// close false; the one ink end is added here.
std::vector<uint16_t> concat(std::vector<std::vector<uint16_t>> parts) {
  std::vector<uint16_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  out.push_back(0xFFFF);
  out.push_back(0xFFFF);
  return out;
}

// Hooks that rewrite the result record (and, through the context, anything else) before it is written.
struct HookScope {
  // hmcSetTestHooks copies the struct, so the local may go away, but whatever context points to
  // must outlive the scope. The hooks are process-wide, so scopes must not be nested: the inner
  // one would remove the outer one's hooks too.
  explicit HookScope(void (*result)(HMC_LATEX_RESULT*, void*), void* context = nullptr) {
    HMC_TEST_HOOKS hooks{result, nullptr, context};
    hmcSetTestHooks(&hooks);
  }
  ~HookScope() { hmcSetTestHooks(nullptr); }
};

// --- Start-up ------------------------------------------------------------------------------------

TEST(HmcInit, ResultsOverTheHeader) {
  // Each row overwrites a single word of an intact container, so the expected code comes from that
  // word alone.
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
    // The ready flag is cleared at the start and set only after the last model is bound, so every
    // failure must leave 0.
    EXPECT_EQ(e.engine->ready, c.expected == 0 ? 1 : 0);
  }
  // The GMM binding is cleared when the block is missing, even over an earlier binding.
  Engine e;
  // The same block is started twice: first with a good image to create a binding, then without a
  // GMM offset, to see that the old binding does not survive the failure.
  ASSERT_EQ(HmcInit(e.image.data(), e.engine.get()), 0);
  EXPECT_NE(reinterpret_cast<HMC_GMM_MODEL*>(e.engine->gmmModel)->block, nullptr);
  e.word(2) = 0;
  EXPECT_EQ(HmcInit(e.image.data(), e.engine.get()), 4);
  EXPECT_EQ(reinterpret_cast<HMC_GMM_MODEL*>(e.engine->gmmModel)->block, nullptr);
}

// Start-up uses the image in place, so each bound pointer must equal the image's base plus the
// header offset.
TEST(HmcInit, BindsTheBlocksAndKeepsWord10) {
  Engine e;
  e.word(10) = 0xABCD1234;
  ASSERT_EQ(HmcInit(e.image.data(), e.engine.get()), 0);
  const auto* base = reinterpret_cast<const unsigned char*>(e.image.data());
  // Only the low 16 bits of the word are kept: 0xABCD1234 becomes 0x1234.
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
  // An undamaged container supplies the real offsets from which the damaged ones are derived.
  const Engine reference;
  const size_t bytes = reference.image.size() * 4;
  const uint32_t gmm = reference.image[2], relation = reference.image[3], dbn = reference.image[4];
  // The size column is only what the call is told; the image itself stays whole. Code 4 comes from
  // the offset checks, while 40 comes from the library's own start-up after those checks have
  // passed. With the GMM block at 48, for instance, the library is left 48 - 44 = 4 bytes.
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

// The missing engine is reported before the area is looked at. 10 is the smallest side accepted,
// and a density of 0 passes because the value is not used.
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
  // One started engine serves the whole suite. The tests can share it because each request clears
  // the hypotheses, strokes and expression tree before working on them.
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
  // The points run in rows of 200, each row 3 units lower, with odd points 40 units further down:
  // point 201 is at x = 101, y = 100 + 3 + 40 = 143.
  for (int i = 0; i < 7998; ++i) {
    full.push_back(static_cast<uint16_t>(100 + i % 200));
    full.push_back(static_cast<uint16_t>(100 + (i / 200) * 3 + (i % 2) * 40));
  }
  full.insert(full.end(), {0xFFFF, 0, 0xFFFF, 0xFFFF});
  std::vector<uint16_t> over = full;
  // The last four units are the stroke's end and the ink's end, so the extra point falls inside
  // the stroke and makes 8,001 pairs.
  over.insert(over.end() - 4, {300, 300});
  // With a size given, a GMM offset of 0 is refused by the offset checks, which leaves a block
  // that exists but is not ready.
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
    // A count of 0 is passed on as it stands, so the row without points still hands over real ink.
    const int32_t count = c.count >= 0 ? c.count : static_cast<int32_t>(c.ink.size() / 2);
    o.code = HmcRecogForEasyEdit(c.ink.data(), count, c.engine, c.latex, c.boxes.empty() ? nullptr : c.boxes.data(),
                                 static_cast<uint16_t>(c.boxes.size() / 4), o.output.data(), o.report.data(),
                                 &o.symbols);
    EXPECT_EQ(o.code, c.expected);
    if (c.expected != 0) {
      // The argument checks return before the output or the symbol count is touched. Later
      // failures differ: they put a 0 in the first output unit.
      EXPECT_EQ(o.output[0], 0x5A5A) << "nothing is written on an argument check";
      EXPECT_EQ(o.symbols, -99);
    } else {
      EXPECT_FALSE(o.text().empty());
    }
  }
}

// Three seeds per glyph give three drawings of it, so a match does not hang on one particular
// shape.
TEST_F(Recognition, OneStrokeGlyphsComeBackAsTheirText) {
  for (const char code : {'2', '3', '7', 'L', 'c'}) {
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(std::string(1, code) + " seed " + std::to_string(seed));
      const std::vector<uint16_t> ink = glyphInk(static_cast<uint16_t>(code), seed, 400, 300, 150);
      const Outcome o = recog(engine(), ink);
      ASSERT_EQ(o.code, 0);
      EXPECT_EQ(o.text(), std::string(1, code) + "|");
      // The box and stroke checks below read the first record, so they need exactly one symbol.
      ASSERT_EQ(o.symbols, 1);
      EXPECT_EQ(o.report[0].strokeCount, 1);
      EXPECT_EQ(o.report[0].strokes[0], 0);
      // The box comes back in input coordinates, within the rounding of the working scale.
      EXPECT_NEAR(o.report[0].left, 400, 2);
      EXPECT_NEAR(o.report[0].top, 300, 2);
      // The glyph starts at y = 300 and is 150 high, so its bottom is near 450. The right edge is
      // left unchecked, since the size given fixes only the height.
      EXPECT_NEAR(o.report[0].bottom, 450, 2);
    }
  }
}

}  // namespace

namespace {

// The strokes of ink, each with its end mark.
std::vector<std::vector<uint16_t>> strokesOf(const std::vector<uint16_t>& ink) {
  // The list starts with one open, empty stroke, and each end mark opens the next one. After the
  // last mark an empty stroke is left over, which the pop at the end removes; ink must therefore
  // close its last stroke, or that stroke would be dropped.
  std::vector<std::vector<uint16_t>> out(1);
  for (size_t i = 0; i + 1 < ink.size(); i += 2) {
    if (ink[i] == 0xFFFF && ink[i + 1] == 0xFFFF) break;
    out.back().push_back(ink[i]);
    out.back().push_back(ink[i + 1]);
    // The mark has already been appended, so it stays with the stroke it closes and concat can
    // join the pieces as they are.
    if (ink[i] == 0xFFFF) out.emplace_back();
  }
  out.pop_back();
  return out;
}

// Meant for ASCII text: where char is signed, a byte above 127 would widen to 0xFFxx. The Latin-1
// row below therefore spells out its expected units as numbers.
std::vector<uint16_t> units(const std::string& s) { return std::vector<uint16_t>(s.begin(), s.end()); }

struct Rewrite {
  std::vector<std::string> latex;  // written whole, 512 bytes at most, without a zero when 512
  // Kept apart from the list's length because it is written to the record as it stands; 0 stands
  // for no candidate.
  int count;
};

void rewrite(HMC_LATEX_RESULT* r, void* context) {
  const auto* w = static_cast<const Rewrite*>(context);
  // The copies below bring no terminator, so the cleared record supplies it for any text shorter
  // than 512 bytes.
  std::memset(r->latex, 0, sizeof r->latex);
  for (size_t k = 0; k < w->latex.size(); ++k)
    std::memcpy(r->latex[k], w->latex[k].data(), std::min<size_t>(w->latex[k].size(), 512));
  r->count = static_cast<int16_t>(w->count);
}

TEST_F(Recognition, CandidatesOfTheResultRecord) {
  const std::vector<uint16_t> ink = glyphInk('2', 1, 100, 100, 120);
  // 511 characters leave room for one terminating zero in a 512-byte row, while 512 leave none. In
  // the second case only the length limit stops the copy from running on into the next row's "z".
  const std::string x511(511, 'x'), y512(512, 'y');
  const std::vector<uint16_t> mark = {0xFFFF};
  // Builds the expected units, adding the single 0 that ends the whole list.
  const auto join = [](std::vector<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    out.push_back(0);
    return out;
  };
  const struct {
    const char* name;
    Rewrite w;
    int code;
    std::vector<uint16_t> output;  // up to and with its 0
  } cases[] = {
      {"three candidates, each closed by U+FFFF", {{"a", "b", "c"}, 3}, 0,
       join({units("a"), mark, units("b"), mark, units("c"), mark})},
      {"511 characters are copied whole", {{x511}, 1}, 0, join({units(x511), mark})},
      {"a candidate filling all 512 bytes gives 512 units", {{y512, "z"}, 2}, 0,
       join({units(y512), mark, units("z"), mark})},
      {"bytes are Latin-1", {{"\xE9\xB5"}, 1}, 0, join({{0xE9, 0xB5}, mark})},
      {"no candidate for a fresh formula", {{}, 0}, 1, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cast only fits the void pointer of the hook; rewrite reads the context as const.
    const HookScope hooks(rewrite, const_cast<Rewrite*>(&c.w));
    const Outcome o = recog(engine(), ink);
    EXPECT_EQ(o.code, c.code);
    // Only the units up to and including the closing 0 are compared; what lies behind it is not
    // part of the result.
    EXPECT_EQ(std::vector<uint16_t>(o.output.begin(), o.output.begin() + static_cast<long>(c.output.size())),
              c.output);
    if (c.code != 0) {
      // A failed request also empties the first hypothesis, so nothing of the ink's segmentation
      // is left there to be read as a result.
      EXPECT_EQ(engine()->hypotheses[0].symbolCount, 0);
    }
  }
}

TEST_F(Recognition, ReportNamesStrokesByWritingOrder) {
  // 2 + 3 with the plus's upright written last: preprocessing puts it beside the crossbar, so the
  // plus is made of strokes 1 and 2 of the reordered array, which were written as strokes 1 and 3.
  const auto plus = strokesOf(glyphInk('+', 2, 300, 330, 90));
  // The ink below uses plus[0] and plus[1], so the glyph has to come apart into exactly two
  // strokes.
  ASSERT_EQ(plus.size(), 2u);
  const std::vector<uint16_t> ink =
      concat({glyphInk('2', 1, 100, 300, 150, false), plus[0], glyphInk('3', 1, 500, 300, 150, false), plus[1]});
  const Outcome o = recog(engine(), ink);
  ASSERT_EQ(o.code, 0);
  EXPECT_EQ(o.text(), "2+3|");
  ASSERT_EQ(o.symbols, 3);
  // In writing order the 2 is stroke 0, the plus's first stroke 1, the 3 stroke 2 and the plus's
  // second stroke 3, hence {1, 3} for the middle symbol.
  const std::vector<std::vector<int>> strokes = {{0}, {1, 3}, {2}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const HMC_CHAR_INFO& r = o.report[static_cast<size_t>(i)];
    EXPECT_EQ(std::vector<int>(r.strokes, r.strokes + r.strokeCount), strokes[static_cast<size_t>(i)]);
  }
  EXPECT_NEAR(o.report[1].left, 300, 2);
  EXPECT_NEAR(o.report[1].top, 330, 2);
  // The right edge cancels out, so this checks that the 3's left edge is within 2 of 500.
  EXPECT_NEAR(o.report[2].right, 500 + (o.report[2].right - o.report[2].left), 2);
}

// The hypothesis reported becomes one symbol over every stroke, as a merge of many strokes leaves it.
void mergeAll(HMC_LATEX_RESULT* r, void* context) {
  // The hook runs after the analysis and before the report is built, so a change to the engine's
  // hypothesis shows in the report. The context must be the engine that handles the request.
  auto* e = static_cast<HMC_ENGINE*>(context);
  HMC_SEG_HYPOTHESIS& h = e->hypotheses[r->hypothesisIndex[0]];
  h.symbolCount = 1;
  h.symbols[0].firstStroke = 0;
  // Strokes 0 to 24 are the 25 strokes of the test's ink, five more than a record can hold.
  h.symbols[0].lastStroke = 24;
  h.symbols[0].outputIndex = 0;
}

TEST_F(Recognition, ReportKeepsTwentyStrokesOfALargerSymbol) {
  std::vector<std::vector<uint16_t>> parts;
  // The glyphs stand 40 units apart, from x = 60 to x = 60 + 40 x 24 = 1020.
  for (int k = 0; k < 25; ++k) parts.push_back(glyphInk('1', static_cast<uint32_t>(k + 1), 60 + 40 * k, 200, 100, false));
  const HookScope hooks(mergeAll, engine());
  const Outcome o = recog(engine(), concat(parts));
  ASSERT_EQ(o.code, 0);
  ASSERT_EQ(o.symbols, 1);
  EXPECT_EQ(o.report[0].strokeCount, 20);
  // The expected numbers come from the engine's stroke array, since the report keeps the first
  // strokes in that array's order and gives each one's writing number.
  for (int k = 0; k < 20; ++k) EXPECT_EQ(o.report[0].strokes[k], engine()->strokes[k].strokeNumber) << k;
  // The box still covers all 25 strokes.
  int right = 0;
  for (const auto& p : parts)
    for (size_t i = 0; i + 1 < p.size(); i += 2)
      if (p[i] != 0xFFFF) right = std::max<int>(right, p[i]);
  // The rightmost ink point belongs to the strokes beyond the twentieth, so a box built only from
  // the listed strokes would fall short of it.
  EXPECT_NEAR(o.report[0].right, right, 2);
  EXPECT_NEAR(o.report[0].left, 60, 2);
}

TEST_F(Recognition, CoordinatesAboveTheSignedRangeAreClamped) {
  // A point at x = 60,000 must act as one at 32,767 rather than wrap to a negative stroke coordinate.
  std::vector<uint16_t> base = glyphInk('7', 3, 32000, 300, 150);
  // Both inks get one extra point at the same place in the stroke, at x = 60,000 and at x =
  // 32,767. If clamping works, the engine sees identical input.
  std::vector<uint16_t> far = base, edge = base;
  const auto insertAt = far.end() - 4;  // before the stroke's end mark
  far.insert(insertAt, {60000, 320});
  edge.insert(edge.end() - 4, {32767, 320});
  const Outcome a = recog(engine(), far), b = recog(engine(), edge);
  ASSERT_EQ(a.code, 0);
  // The whole buffers are compared, including the fill behind the closing 0.
  EXPECT_EQ(a.output, b.output);
  ASSERT_EQ(a.symbols, b.symbols);
  EXPECT_EQ(a.report[0].right, 32767);
  EXPECT_EQ(std::memcmp(a.report.data(), b.report.data(), sizeof(HMC_CHAR_INFO) * static_cast<size_t>(a.symbols)), 0);
}

// Puts the edges in the order left, top, right, bottom that itemBoxes expects, so a reported
// symbol can be handed back as an item.
std::vector<int16_t> boxOf(const HMC_CHAR_INFO& r) { return {r.left, r.top, r.right, r.bottom}; }

// The first request supplies the box that the second hands back with the text "2", as a caller
// extending a formula would do.
TEST_F(Recognition, EasyEditAddsInkBesideAnEarlierFormula) {
  const Outcome first = recog(engine(), glyphInk('2', 4, 100, 300, 150));
  ASSERT_EQ(first.text(), "2|");
  const std::vector<int16_t> item = boxOf(first.report[0]);
  const Outcome second = recog(engine(), glyphInk('3', 4, 320, 300, 150), "2", item);
  ASSERT_EQ(second.code, 0);
  EXPECT_EQ(second.text(), "23|");
  ASSERT_EQ(second.symbols, 2);
  // The earlier symbol keeps its box and has no strokes of this request.
  EXPECT_EQ(second.report[0].strokeCount, 0);
  // The box passes through the working scale and back, so it may come back up to 2 units off.
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(boxOf(second.report[0])[static_cast<size_t>(k)], item[static_cast<size_t>(k)], 2) << k;
  EXPECT_EQ(second.report[1].strokeCount, 1);
  // Stroke numbers start again at 0 with each request, and the earlier formula's symbol takes none
  // of them.
  EXPECT_EQ(second.report[1].strokes[0], 0);
}

// One stroke drawn right to left through the middle of a box: the erase gesture.
std::vector<uint16_t> scratchOver(const std::vector<int16_t>& box) {
  const int y = (box[1] + box[3]) / 2;
  std::vector<uint16_t> ink;
  // The stroke starts 5 units right of the box and runs to at most 5 left of it in steps of 4. For
  // a box from 320 to 400 that is x = 405 down to 317.
  for (int x = box[2] + 5; x >= box[0] - 5; x -= 4) {
    ink.push_back(static_cast<uint16_t>(x));
    // Neighbouring points differ by one unit in y, because x / 4 drops by 1 at each step and so
    // switches between odd and even.
    ink.push_back(static_cast<uint16_t>(y + (x / 4) % 2));
  }
  ink.insert(ink.end(), {0xFFFF, 0, 0xFFFF, 0xFFFF});
  return ink;
}

// Builds "23" in two requests, then scratches out the 3, and finally scratches out the only item
// of a formula.
TEST_F(Recognition, EraseGestureRemovesItems) {
  const Outcome first = recog(engine(), glyphInk('2', 4, 100, 300, 150));
  const Outcome second = recog(engine(), glyphInk('3', 4, 320, 300, 150), "2", boxOf(first.report[0]));
  ASSERT_EQ(second.text(), "23|");
  std::vector<int16_t> items = boxOf(second.report[0]);
  const std::vector<int16_t> three = boxOf(second.report[1]);
  // The boxes must follow the order of the symbols in the LaTeX text: the 2 first, then the 3.
  items.insert(items.end(), three.begin(), three.end());

  const Outcome erased = recog(engine(), scratchOver(three), "23", items);
  EXPECT_EQ(erased.code, 0);
  EXPECT_EQ(erased.text(), "2|");
  ASSERT_EQ(erased.symbols, 1);
  // The remaining 2 comes from the earlier formula, and the erasing stroke is not reported as part
  // of it.
  EXPECT_EQ(erased.report[0].strokeCount, 0);
  // Erasing the only item leaves no formula: an empty candidate list, and still success.
  const Outcome none = recog(engine(), scratchOver(boxOf(first.report[0])), "2", boxOf(first.report[0]));
  EXPECT_EQ(none.code, 0);
  // A lone mark followed by 0 tells an emptied formula from a failure. With no candidate and no
  // item removed, the call returns 1 and writes just the 0.
  EXPECT_EQ(none.output[0], 0xFFFF);
  EXPECT_EQ(none.output[1], 0);
}

}  // namespace
