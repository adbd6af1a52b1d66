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

const symbol_model::SymbolModelData& model() {
  static const symbol_model::SymbolModelData m = trainedModel();
  return m;
}

std::vector<SFinderSymbol> detect(const Page& page) {
  const std::vector<std::uint16_t> pairs = ink(page.strokes);
  const HWR::SymbolModel view = model().view();
  HWR::SFinderHooks hooks;
  hooks.model = &view;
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
    std::size_t next = 0;
    for (const SFinderSymbol& s : found) {
      // In order: each found symbol is the next expected one, or one that is not expected at all.
      while (next < page.symbols.size() && page.symbols[next].firstStroke < s.firstStroke) ++next;
      if (next < page.symbols.size() && page.symbols[next].firstStroke == s.firstStroke &&
          page.symbols[next].code == s.code && page.symbols[next].strokeCount == s.strokeCount) {
        ++matched;
        ++next;
      } else {
        ++extra;
        std::printf("seed %u: unexpected %04X at strokes %d..%d\n", seed, s.code, s.firstStroke,
                    s.firstStroke + s.strokeCount - 1);
      }
    }
    expected += static_cast<int>(page.symbols.size());
  }
  std::printf("symbols found with their exact strokes: %d of %d; other reports: %d\n", matched, expected, extra);
  EXPECT_GT(expected, 80);
  EXPECT_EQ(matched, expected);
}

TEST(SFinderPagesTest, PagesWithoutSymbols) {
  int reports = 0, pages = 0;
  for (std::uint32_t seed = 1000; seed < 1100; ++seed, ++pages) reports += static_cast<int>(detect(makePage(seed, 36, false)).size());
  std::printf("pages without symbols: %d reports on %d pages\n", reports, pages);
  EXPECT_LE(reports, pages / 10);
}

}  // namespace
