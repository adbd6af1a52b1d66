// Whole detections on generated pages with a model built from the drawn symbols: the symbols come back
// in writing order with the stroke numbers they were drawn with.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "symbol/hwr/scr_engine.h"
#include "symbol/hwr/sfinder.h"
#include "symbol/tests/support/symbol_pages.h"

namespace {

using HWR::SFinderSymbol;
using HWR::SFindSymForCJK;
using namespace symbol_pages;

// Runs the symbol finder over whole generated pages and checks its reports against the symbols
// that were drawn. The trained model is built once, on first use, and shared by the tests that
// detect. A page goes from strokes to coordinate pairs through ink, then either into one detection
// (detect) or through the call that works in runs (detectInRuns), and results are compared by code
// and stroke range. Two tests also look at PageRuns directly, because a symbol split between two
// runs cannot be expected back.
const symbol_model::SymbolModelData& model() {
  static const symbol_model::SymbolModelData m = trainedModel();
  return m;
}

std::vector<SFinderSymbol> detect(const Page& page) {
  const std::vector<std::uint16_t> pairs = ink(page.strokes);
  const HWR::SymbolModel view = model().view();
  HWR::SFinderHooks hooks;
  // The hooks hold only a pointer to view, so view has to live until the detection returns.
  hooks.model = &view;
  // Allocated as 32-bit words so that the area is aligned for more than bytes; the call wants the
  // size in bytes, hence the * 4 below.
  std::vector<std::uint32_t> work(HWR::SCRMemory::GetBufferingMemorySize() / 4);
  std::vector<unsigned char> characters(2 * pairs.size() + 8);
  SFinderSymbol found[SFindSymForCJK::kMaxSymbols];
  unsigned short count = 0;
  EXPECT_EQ(SFindSymForCJK::hcrDectectSpecialSymbol_CJK(pairs.data(), static_cast<int>(pairs.size() / 2),
                                                        reinterpret_cast<char*>(found), &count,
                                                        reinterpret_cast<char*>(work.data()),
                                                        static_cast<int>(work.size() * 4), characters.data(), &hooks),
            0);
  return std::vector<SFinderSymbol>(found, found + count);
}

TEST(SFinderPagesTest, SymbolsComeBackWithTheirStrokes) {
  int expected = 0, matched = 0, extra = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    const Page page = makePage(seed, 36, true);
    const std::vector<SFinderSymbol> found = detect(page);
    // One pass is enough because both lists run by first stroke. Expected symbols that start
    // before the reported one are passed over as missed: they lower matched and leave extra alone.
    std::size_t next = 0;
    for (const SFinderSymbol& s : found) {
      // In order: each found symbol is the next expected one, or one that is not expected at all.
      while (next < page.symbols.size() && page.symbols[next].firstStroke < s.firstStroke) ++next;
      if (next < page.symbols.size() && page.symbols[next].firstStroke == s.firstStroke &&
          page.symbols[next].code == s.code && page.symbols[next].strokeCount == s.strokeCount) {
        ++matched;
        ++next;
      } else {
        // A report with the right start but the wrong code or stroke count lands here too, and
        // next stays put, so a later report can still match that symbol.
        ++extra;
        std::printf("seed %u: unexpected %04X at strokes %d..%d\n", seed, s.code, s.firstStroke,
                    s.firstStroke + s.strokeCount - 1);
      }
    }
    expected += static_cast<int>(page.symbols.size());
  }
  std::printf("symbols found with their exact strokes: %d of %d; other reports: %d\n", matched, expected, extra);
  // Without this floor the equality below would also hold for pages with hardly a symbol on them.
  // Other reports are printed but not tested.
  EXPECT_GT(expected, 80);
  EXPECT_EQ(matched, expected);
}

// A page through HwrRecogSymbolPage, as the library's handle searches it.
std::vector<SFinderSymbol> detectInRuns(const std::vector<std::uint16_t>& pairs) {
  const HWR::SymbolModel view = model().view();
  HWR::SFinderHooks hooks;
  hooks.model = &view;
  std::vector<std::uint32_t> work(HWR::SCRMemory::GetBufferingMemorySize() / 4);
  // Sized by the longest run and not by the page, which may be far longer.
  std::vector<unsigned char> characters(2 * (SFindSymForCJK::kMaxPairs + 1));
  SFinderSymbol found[SFindSymForCJK::kMaxSymbols];
  unsigned short count = 0;
  // The length passed here counts 16-bit values, where detect passes pairs, half as many.
  EXPECT_EQ(HWR::SFinderInterface::HwrRecogSymbolPage(pairs.data(), pairs.size(), reinterpret_cast<char*>(found),
                                                      &count, reinterpret_cast<char*>(work.data()),
                                                      static_cast<int>(work.size() * 4), characters.data(), &hooks),
            0);
  return std::vector<SFinderSymbol>(found, found + count);
}

bool same(const SFinderSymbol& a, const SFinderSymbol& b) {
  return a.code == b.code && a.firstStroke == b.firstStroke && a.strokeCount == b.strokeCount && a.minX == b.minX &&
         a.maxX == b.maxX && a.minY == b.minY && a.maxY == b.maxY;
}

TEST(SFinderPagesTest, APageOneDetectionReadsIsOneRun) {
  for (std::uint32_t seed = 1; seed <= 5; ++seed) {
    const Page page = makePage(seed, 36, true);
    const std::vector<std::uint16_t> pairs = ink(page.strokes);
    const std::vector<HWR::SFinderRun> runs = HWR::PageRuns(pairs.data(), pairs.size() / 2);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].pairs, pairs.size() / 2);
    const std::vector<SFinderSymbol> whole = detect(page), inRuns = detectInRuns(pairs);
    ASSERT_EQ(inRuns.size(), whole.size());
    for (std::size_t k = 0; k < whole.size(); ++k) EXPECT_TRUE(same(inRuns[k], whole[k])) << seed << " " << k;
  }
}

TEST(SFinderPagesTest, LongPagesAreCutIntoRunsOfWholeStrokes) {
  // Plan: strokes of 3 points each; runs stop at 2,048 strokes, and a stroke of 40,000 points belongs
  // to no run (the strokes after it start the next one, their page indexes going on past it).
  std::vector<std::uint16_t> pairs;
  const auto stroke = [&pairs](int points) {
    // Coordinates stay below 60 and 27, so no point can be taken for an end pair, whose x is
    // 0xFFFF.
    for (int i = 0; i < points; ++i) pairs.insert(pairs.end(), {std::uint16_t(10 + i % 50), std::uint16_t(20 + i % 7)});
    pairs.insert(pairs.end(), {0xFFFF, 0});
  };
  // 3,000 strokes of 4 pairs, end pair included, make 12,000 pairs. That is under the pair limit,
  // so the stroke count makes the first cut: 2,048 strokes, then 952.
  for (int i = 0; i < 3000; ++i) stroke(3);
  stroke(40000);
  for (int i = 0; i < 10; ++i) stroke(3);
  pairs.back() = 0xFFFF;
  const std::vector<HWR::SFinderRun> runs = HWR::PageRuns(pairs.data(), pairs.size() / 2);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].firstStroke, 0u);
  EXPECT_EQ(runs[0].strokes, std::size_t(SFindSymForCJK::kMaxStrokes));
  EXPECT_EQ(runs[1].firstStroke, std::size_t(SFindSymForCJK::kMaxStrokes));
  EXPECT_EQ(runs[1].strokes, 3000u - SFindSymForCJK::kMaxStrokes);
  // Strokes 0 to 2999 are short and 3000 is the long one, so the next run begins at 3001.
  EXPECT_EQ(runs[2].firstStroke, 3001u);
  EXPECT_EQ(runs[2].strokes, 10u);
  for (const HWR::SFinderRun& r : runs) {
    EXPECT_LE(r.pairs, std::size_t(SFindSymForCJK::kMaxPairs));
    EXPECT_EQ(pairs[2 * (r.firstPair + r.pairs - 1)], 0xFFFF) << "a run ends with a stroke's end";
  }
  // A cut by stroke count drops nothing: the first run holds 2,048 * 4 = 8,192 pairs and the
  // second starts at pair 8,192.
  EXPECT_EQ(runs[1].firstPair, runs[0].firstPair + runs[0].pairs);
}

TEST(SFinderPagesTest, SymbolsPastWhatOneDetectionReadsAreFoundWithThePagesStrokeNumbers) {
  // Plan: pages without symbols until the ink passes 32,767 pairs twice over, then a page with
  // symbols: its symbols that lie wholly in one run come back, their strokes counted from the
  // long page's first.
  std::vector<Stroke> strokes;
  std::size_t pairCount = 0;
  for (std::uint32_t seed = 2000; pairCount < 2 * SFindSymForCJK::kMaxPairs; ++seed) {
    for (const Stroke& s : makePage(seed, 36, false).strokes) {
      strokes.push_back(s);
      // The extra one is the stroke's end pair, which takes up room in a run as well.
      pairCount += s.size() + 1;
    }
  }
  const int offset = static_cast<int>(strokes.size());
  const Page last = makePage(7, 36, true);
  strokes.insert(strokes.end(), last.strokes.begin(), last.strokes.end());
  const std::vector<std::uint16_t> pairs = ink(strokes);
  const std::vector<HWR::SFinderRun> runs = HWR::PageRuns(pairs.data(), pairs.size() / 2);
  // More than twice the pair limit cannot fit into two runs.
  ASSERT_GE(runs.size(), 3u);
  const std::vector<SFinderSymbol> found = detectInRuns(pairs);
  int expected = 0, matched = 0;
  for (const Expected& e : last.symbols) {
    const std::size_t first = static_cast<std::size_t>(offset + e.firstStroke);
    bool inOneRun = false;
    // For a run of strokes 0 to 2047, a symbol of 2 strokes at 2046 ends at 2048 and counts as
    // inside; one of 4 strokes would end at 2050 and is left out.
    for (const HWR::SFinderRun& r : runs)
      inOneRun |= first >= r.firstStroke && first + e.strokeCount <= r.firstStroke + r.strokes;
    if (!inOneRun) continue;
    ++expected;
    // There is no break after a match, so a symbol reported twice pushes matched past expected and
    // fails the test.
    for (const SFinderSymbol& s : found)
      if (s.firstStroke == first && s.code == e.code && s.strokeCount == e.strokeCount) ++matched;
  }
  EXPECT_GT(expected, 0);
  EXPECT_EQ(matched, expected);
}

TEST(SFinderPagesTest, PagesWithoutSymbols) {
  int reports = 0, pages = 0;
  for (std::uint32_t seed = 1000; seed < 1100; ++seed, ++pages) reports += static_cast<int>(detect(makePage(seed, 36, false)).size());
  std::printf("pages without symbols: %d reports on %d pages\n", reports, pages);
  // The limit is one false report for every ten pages, so 10 for these 100.
  EXPECT_LE(reports, pages / 10);
}

}  // namespace
