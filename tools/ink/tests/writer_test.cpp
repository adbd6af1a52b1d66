// Writers: the two ranges and the cells that tell them apart, the habits a writer keeps from sample to
// sample, the writer's pen (sampling rate), and the allographs writers choose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <fstream>

#include "tools/ink/font_readers.h"
#include "tools/ink/formula_ink.h"
#include "tools/ink/glyph_library.h"
#include "tools/ink/page_composer.h"
#include "tools/ink/rng.h"
#include "tools/ink/synthesizer.h"
#include "test_library.h"
#include "tools/ink/writer.h"

namespace ink {
namespace {

TEST(WriterRanges, TrainAndHeldOutWritersLiveInDisjointCells) {
  // Plan: slant, width, loopiness and rate bins; the shell of slant and width is held out, inside it
  // the parity of the four bins decides. Neighbouring cells differ in range.
  struct Row {
    const char* name;
    float slant, width, loopiness, rate;
    WriterRange range;
  };
  const Row rows[] = {
      {"bins 3,3,0,0: even", 0.10f, 0.99f, 0.10f, 70.0f, WriterRange::Train},
      {"one loopiness bin up: odd", 0.10f, 0.99f, 0.30f, 70.0f, WriterRange::HeldOut},
      {"one rate bin up: odd", 0.10f, 0.99f, 0.10f, 100.0f, WriterRange::HeldOut},
      {"both up: even again", 0.10f, 0.99f, 0.30f, 100.0f, WriterRange::Train},
      {"slant beyond the train range", 0.45f, 0.99f, 0.10f, 70.0f, WriterRange::HeldOut},
      {"very narrow writing", 0.10f, 0.68f, 0.30f, 100.0f, WriterRange::HeldOut},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Writer w{};
    w.slant = row.slant, w.width = row.width, w.loopiness = row.loopiness, w.sampleRate = row.rate;
    EXPECT_EQ(writerRange(w), row.range);
  }
}

TEST(WriterRanges, DrawnWritersKeepToTheirRangeAndShareEachTraitsValues) {
  std::set<int> slants[2], rates[2], loops[2];
  for (uint64_t seed = 0; seed < 20000; ++seed) {
    for (Style style : {Style::WriterTrain, Style::WriterHeldOut}) {
      const Writer w = drawWriter(style, seed);
      const int r = style == Style::WriterTrain ? 0 : 1;
      ASSERT_EQ(writerRange(w), r == 0 ? WriterRange::Train : WriterRange::HeldOut) << seed;
      ASSERT_EQ(w.heldOut, r == 1);
      ASSERT_TRUE(w.sampleRate >= 60.0f && w.sampleRate <= 240.0f) << w.sampleRate;
      ASSERT_TRUE(w.layout.scriptRaise >= 0.25f && w.layout.scriptRaise <= 0.6f);
      ASSERT_TRUE(w.layout.scriptSize >= 0.5f && w.layout.scriptSize <= 0.9f);
      slants[r].insert(static_cast<int>(std::floor(w.slant * 20)));
      rates[r].insert(static_cast<int>(w.sampleRate / 30));
      loops[r].insert(static_cast<int>(w.loopiness * 4));
    }
  }
  // Held-out writers are new combinations, not new values: every train value occurs among them,
  // and they reach further.
  EXPECT_TRUE(std::includes(slants[1].begin(), slants[1].end(), slants[0].begin(), slants[0].end()));
  EXPECT_GT(slants[1].size(), slants[0].size());
  EXPECT_EQ(rates[0], rates[1]);
  EXPECT_EQ(loops[0], loops[1]);
}

// A straight bar, a tap and an L: enough for the pen's time course.
Glyph penTestGlyph() {
  Glyph g;
  g.strokes.push_back({{0.0f, 0.5f}, {1.0f, 0.5f}});
  g.strokes.push_back({{0.5f, 0.9f}});
  g.strokes.push_back({{0.2f, 0.0f}, {0.2f, 1.0f}, {0.9f, 1.0f}});
  return g;
}

TEST(WriterInk, IsValidAndFixedBySeedForManyWriters) {
  const Glyph g = penTestGlyph();
  for (uint64_t seed = 0; seed < 400; ++seed) {
    const Writer w = drawWriter(seed % 2 ? Style::WriterHeldOut : Style::WriterTrain, seed);
    const Ink a = synthesize(g, w, {120.0f, 80.0f, 300.0f}, seed, 'L');
    const Ink b = synthesize(g, w, {120.0f, 80.0f, 300.0f}, seed, 'L');
    ASSERT_FALSE(a.strokes.empty());
    ASSERT_LE(a.strokes.size(), 5u);  // three strokes, a split may add one each at most twice
    ASSERT_EQ(a.strokes.size(), b.strokes.size());
    for (size_t k = 0; k < a.strokes.size(); ++k) {
      ASSERT_FALSE(a.strokes[k].empty());
      ASSERT_EQ(a.strokes[k].size(), b.strokes[k].size());
      for (size_t i = 0; i < a.strokes[k].size(); ++i) {
        ASSERT_NE(a.strokes[k][i].x, 0xFFFF);
        ASSERT_NE(a.strokes[k][i].y, 0xFFFF);
        ASSERT_EQ(a.strokes[k][i].x, b.strokes[k][i].x);
        ASSERT_EQ(a.strokes[k][i].y, b.strokes[k][i].y);
      }
    }
  }
}

TEST(WriterInk, PointsComeAtTheWritersRate) {
  // One writer, its digitizer switched from 60 to 240 points a second: the bar takes as long to draw,
  // so it gets about four times the points.
  Glyph bar;
  bar.strokes.push_back({{0.0f, 0.5f}, {2.0f, 0.5f}});
  Writer w = drawWriter(Style::WriterTrain, 7);
  w.split = w.joinApart = w.leadIn = w.leadOut = w.endHook = 0.0f;
  double points[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    w.sampleRate = k == 0 ? 60.0f : 240.0f;
    for (uint64_t seed = 0; seed < 50; ++seed) points[k] += synthesize(bar, w, {0, 0, 200.0f}, seed).strokes[0].size();
  }
  EXPECT_NEAR(points[1] / points[0], 4.0, 0.6);
}

TEST(WriterInk, AWriterKeepsAClasssStrokeOrderWritersDiffer) {
  // '+' as a bar then a stem: which comes first, per writer, over 40 samples each.
  Glyph plus;
  plus.strokes.push_back({{0.1f, 0.5f}, {0.9f, 0.5f}});
  plus.strokes.push_back({{0.5f, 0.1f}, {0.5f, 0.9f}});
  int barFirstWriters = 0, stemFirstWriters = 0;
  for (uint64_t writer = 0; writer < 60; ++writer) {
    const Writer w = drawWriter(Style::WriterTrain, writer);
    int barFirst = 0, counted = 0;
    for (uint64_t seed = 0; seed < 40; ++seed) {
      const Ink ink = synthesize(plus, w, {0, 0, 200.0f}, seed, '+');
      if (ink.strokes.size() != 2) continue;  // drawn in one go
      const auto& s = ink.strokes[0];
      barFirst += std::abs(s.back().x - s.front().x) > std::abs(s.back().y - s.front().y);
      ++counted;
    }
    if (counted < 20) continue;
    const double share = static_cast<double>(barFirst) / counted;
    EXPECT_TRUE(share >= 0.85 || share <= 0.15) << "writer " << writer << ": " << share;
    (share >= 0.5 ? barFirstWriters : stemFirstWriters) += 1;
  }
  EXPECT_GT(barFirstWriters, 0);
  EXPECT_GT(stemFirstWriters, 0);
}

TEST(WriterAllographs, TrainWritersNeverPickHeldOutFormsAndWritersHaveTheirOwn) {
  const GlyphLibrary& lib = testLibrary();
  size_t heldOutPicked = 0, consistentClasses = 0, classesSeen = 0;
  for (uint64_t writer = 0; writer < 30; ++writer) {
    const Writer train = drawWriter(Style::WriterTrain, writer), held = drawWriter(Style::WriterHeldOut, writer);
    for (const GlyphClass& c : lib.classes()) {
      std::map<size_t, int> picks;
      for (uint64_t seed = 0; seed < 12; ++seed) {
        const size_t k = GlyphLibrary::pick(c, train, seed);
        ASSERT_LT(k, c.allographs.size());
        ASSERT_TRUE(c.allographs[k].forWriters());
        ASSERT_FALSE(c.allographs[k].writerHeldOut) << std::hex << c.code;
        ++picks[k];
        heldOutPicked += c.allographs[GlyphLibrary::pick(c, held, seed)].writerHeldOut;
      }
      if (c.allographs.size() < 4) continue;
      ++classesSeen;
      int most = 0;
      for (const auto& [k, n] : picks) most = std::max(most, n);
      consistentClasses += most >= 8;  // the writer's own form, most of the time
    }
  }
  EXPECT_GT(heldOutPicked, 0u);
  EXPECT_GT(consistentClasses, classesSeen * 8 / 10) << consistentClasses << " of " << classesSeen;
}

TEST(WriterAllographs, AWordIsTheWritersOwnLetters) {
  const GlyphLibrary& lib = testLibrary();
  const GlyphClass* sin = lib.find(0x4E01);
  ASSERT_NE(sin, nullptr);
  for (uint64_t writer = 0; writer < 20; ++writer) {
    const Writer w = drawWriter(Style::WriterTrain, writer);
    std::vector<AllographUse> uses;
    const Glyph g = lib.writerGlyph(*sin, w, writer, &uses);
    ASSERT_EQ(uses.size(), 3u);
    size_t strokes = 0;
    const char* letters = "sin";
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(uses[k].code, letters[k]);
      strokes += lib.find(uses[k].code)->allographs[uses[k].allograph].glyph.strokes.size();
    }
    EXPECT_EQ(g.strokes.size(), strokes);
    EXPECT_LT(g.strokes.front().front().x, g.strokes.back().front().x);
  }
}

// The training set never meets a held-out writer or a held-out form, by construction: 10,000 samples
// of the writer-train style (characters, formulas, notes pages), each made by a writer of the train
// range that drew no form held out; the same count of held-out samples shows the check can fail.
TEST(WriterRanges, HeldOutWritersAndFormsNeverReachTrainingSamples) {
  const GlyphLibrary& lib = testLibrary();
  auto heldOutForms = [&](const std::vector<AllographUse>& uses) {
    int n = 0;
    for (const AllographUse& u : uses) n += lib.find(u.code)->allographs[u.allograph].writerHeldOut;
    return n;
  };
  PageSources pages;
  std::string error;
  ASSERT_TRUE(loadPageSources(lib, INK_HANZI_DIR, defaultLffPath(), 1000, &pages, &error)) << error;
  std::vector<LaidOutFormula> formulas;
  for (const char* file : {"/school-layouts.txt", "/held-out-layouts.txt"}) {
    std::ifstream in(std::string(INK_FORMULA_DIR) + file);
    for (LaidOutFormula& f : readLaidOutFormulas(in)) formulas.push_back(std::move(f));
  }
  for (const LaidOutFormula& f : formulas) pages.formulas.push_back({f.formula.truth, f.boxes});
  ASSERT_GT(formulas.size(), 300u);
  for (Style style : {Style::WriterTrain, Style::WriterHeldOut}) {
    SCOPED_TRACE(styleName(style));
    const WriterRange range = style == Style::WriterTrain ? WriterRange::Train : WriterRange::HeldOut;
    long samples = 0, heldOut = 0, writersOutOfRange = 0;
    for (uint64_t i = 0; i < 6000; ++i, ++samples) {
      const GlyphClass& c = lib.classes()[i % lib.classes().size()];
      const Writer w = drawWriter(style, sampleSeed(95, i));
      std::vector<AllographUse> uses;
      lib.sample(c, w, {100, 100, 200}, i, &uses);
      writersOutOfRange += writerRange(w) != range;
      heldOut += heldOutForms(uses);
    }
    for (uint64_t i = 0; i < 3800; ++i, ++samples) {
      const LaidOutFormula& f = formulas[i % formulas.size()];
      FormulaInk ink;
      ASSERT_TRUE(drawFormula(lib, f.formula.truth, f.boxes, style, sampleSeed(96, i), &ink));
      writersOutOfRange += writerRange(ink.writer) != range;
      for (const auto& uses : ink.symbolAllographs) heldOut += heldOutForms(uses);
    }
    for (uint64_t i = 0; i < 200; ++i, ++samples) {
      const Page page = composePage(pages, notesPageOptions(style), sampleSeed(97, i));
      writersOutOfRange += writerRange(page.writer) != range;
      for (const PageSymbol& s : page.symbols) heldOut += heldOutForms(s.allographs);
    }
    EXPECT_EQ(samples, 10000);
    EXPECT_EQ(writersOutOfRange, 0);
    if (style == Style::WriterTrain)
      EXPECT_EQ(heldOut, 0);
    else
      EXPECT_GT(heldOut, 1000);
  }
}

}  // namespace
}  // namespace ink
