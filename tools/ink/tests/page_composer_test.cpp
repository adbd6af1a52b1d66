// Composed pages from the committed hanzi subset, the installed fonts and the committed formula
// layouts: stroke budget, page bounds, time order, and truth that agrees with itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "tools/ink/font_readers.h"
#include "tools/ink/page_composer.h"
#include "test_library.h"

namespace ink {
namespace {

const PageSources& sources() {
  static const GlyphLibrary& lib = testLibrary();
  static const PageSources src = [] {
    PageSources s;
    std::string error;
    EXPECT_TRUE(loadPageSources(lib, INK_HANZI_DIR, defaultLffPath(), 1000, &s, &error)) << error;
    std::ifstream in(INK_FORMULA_DIR "/held-out-layouts.txt");
    for (const auto& [id, leaves] : readLayouts(in)) {
      const GeneratedFormula f = generateFormula(FormulaFamily::HeldOut, std::stoull(id.substr(2)));
      std::vector<LayoutBox> boxes;
      if (placeSymbols(f.tree, leaves, &boxes, &error)) s.formulas.push_back({f.truth, boxes});
    }
    return s;
  }();
  return src;
}

// The stroke budget, the page's bounds, time order, and truth that agrees with itself.
void expectConsistent(const Page& page, std::set<PageItem>* items) {
  ASSERT_GE(page.strokes.size(), 150u);
  ASSERT_LE(page.strokes.size(), 400u);
  uint32_t lastEnd = 0;
  for (const PageStroke& s : page.strokes) {
    ASSERT_FALSE(s.points.empty());
    for (const InkPoint& p : s.points) ASSERT_TRUE(p.x < page.width && p.y < page.height);
    EXPECT_GT(s.startMs, lastEnd);
    lastEnd = s.startMs + static_cast<uint32_t>(s.sampleMs * static_cast<float>(s.points.size()));
    ASSERT_GE(s.symbol, 0);
    ASSERT_LT(static_cast<size_t>(s.symbol), page.symbols.size());
    const PageSymbol& sym = page.symbols[static_cast<size_t>(s.symbol)];
    EXPECT_EQ(s.text, isTextItem(sym.item));
    EXPECT_EQ(s.line, sym.line);
    EXPECT_EQ(s.line >= 0, s.text);
  }
  // Symbols cover the strokes one after another.
  int next = 0;
  for (const PageSymbol& sym : page.symbols) {
    items->insert(sym.item);
    ASSERT_EQ(sym.firstStroke, next);
    ASSERT_GT(sym.strokeCount, 0);
    for (int k = 0; k < sym.strokeCount; ++k)
      ASSERT_EQ(page.strokes[static_cast<size_t>(sym.firstStroke + k)].symbol, &sym - page.symbols.data());
    next += sym.strokeCount;
    if (sym.item == PageItem::Hangul) {
      EXPECT_GE(sym.code, 0xAC00u);
      EXPECT_LE(sym.code, 0xD7A3u);
    }
    // Drawings carry no code, but a doodled star or heart its class.
    if (!isTextItem(sym.item)) { EXPECT_TRUE(sym.code == 0 || (sym.item == PageItem::Doodle && (sym.code == 0x2606 || sym.code == 0x2661))); }
  }
  EXPECT_EQ(next, static_cast<int>(page.strokes.size()));
}

TEST(PageComposer, PagesKeepTheirBudgetBoundsTimeOrderAndTruth) {
  ASSERT_EQ(sources().han.size(), 24u);
  ASSERT_FALSE(sources().lffCjk.empty());
  std::set<PageItem> items;
  for (Style style : {Style::Train, Style::HeldOut}) {
    PageOptions options;
    options.style = style;
    for (uint64_t seed = 0; seed < 30; ++seed) {
      SCOPED_TRACE(seed);
      expectConsistent(composePage(sources(), options, seed), &items);
    }
  }
  // Over these pages every kind of text and drawing occurs.
  for (PageItem item : {PageItem::Han, PageItem::Kana, PageItem::Hangul, PageItem::Latin, PageItem::Digit,
                        PageItem::FinderSymbol, PageItem::FormulaSymbol, PageItem::Shape, PageItem::Arrow,
                        PageItem::Connector, PageItem::Underline, PageItem::Circle, PageItem::Table, PageItem::Plot,
                        PageItem::Curve})
    EXPECT_TRUE(items.count(item)) << pageItemName(item);
}

// Notes pages as people fill them: 15-40 % of the strokes drawings of every kind, in the lower half of
// the page as well as the upper, drawn by one writer.
TEST(PageComposer, NotesPagesHoldDrawingsOfEveryKindOnTheWholePage) {
  std::set<PageItem> items;
  int inRange = 0, bothHalves = 0, pages = 0;
  long drawing = 0, strokes = 0;
  for (Style style : {Style::WriterTrain, Style::WriterHeldOut}) {
    const PageOptions options = notesPageOptions(style);
    for (uint64_t seed = 0; seed < 40; ++seed) {
      SCOPED_TRACE(seed);
      const Page page = composePage(sources(), options, seed);
      expectConsistent(page, &items);
      EXPECT_EQ(writerRange(page.writer), style == Style::WriterTrain ? WriterRange::Train : WriterRange::HeldOut);
      int pageDrawing = 0;
      bool top = false, bottom = false;
      for (const PageStroke& s : page.strokes) {
        if (s.text) continue;
        ++pageDrawing;
        (s.points[0].y < page.height / 2 ? top : bottom) = true;
      }
      const double share = static_cast<double>(pageDrawing) / static_cast<double>(page.strokes.size());
      inRange += share >= 0.15 && share <= 0.40;
      bothHalves += top && bottom;
      drawing += pageDrawing;
      strokes += static_cast<long>(page.strokes.size());
      ++pages;
    }
  }
  EXPECT_GE(inRange, pages * 9 / 10);
  EXPECT_GE(bothHalves, pages * 9 / 10);
  EXPECT_GT(static_cast<double>(drawing) / static_cast<double>(strokes), 0.15);
  for (int k = static_cast<int>(PageItem::Shape); k < kPageItemCount; ++k) {
    const auto item = static_cast<PageItem>(k);
    // Free curves are the text-first pages'; markers and crossings only marked-up pages'.
    const bool notesKind = item != PageItem::Curve && item != PageItem::Marker && item != PageItem::Crossing;
    EXPECT_EQ(items.count(item) > 0, notesKind) << pageItemName(item);
  }
}

struct Box {
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
  void add(const Page& page, int first, int count) {
    for (int k = first; k < first + count; ++k)
      for (const InkPoint& p : page.strokes[static_cast<size_t>(k)].points) {
        left = std::min(left, float(p.x));
        right = std::max(right, float(p.x));
        top = std::min(top, float(p.y));
        bottom = std::max(bottom, float(p.y));
      }
  }
  float cx() const { return (left + right) / 2; }
  float cy() const { return (top + bottom) / 2; }
};

// Marked-up pages keep the truth whole and hold what they promise: marks drawn inside a line round or
// under the word just written, small plot markers, drawings across text lines, Latin words in one
// stroke, and more of the drawings than the same pages without them would have beside their words.
TEST(PageComposer, MarkedUpPagesHoldMarksInsideLinesMarkersCrossingsAndJoinedWords) {
  std::set<PageItem> items;
  long ringsInLine = 0, underlinesInLine = 0, joined = 0, crossings = 0, markers = 0;
  for (Style style : {Style::WriterTrain, Style::WriterHeldOut}) {
    PageOptions options = notesPageOptions(style);
    options.markedUp = true;
    for (uint64_t seed = 0; seed < 40; ++seed) {
      SCOPED_TRACE(seed);
      const Page page = composePage(sources(), options, seed);
      expectConsistent(page, &items);
      EXPECT_EQ(writerRange(page.writer), style == Style::WriterTrain ? WriterRange::Train : WriterRange::HeldOut);
      std::vector<Box> lineBoxes;
      for (const PageSymbol& sym : page.symbols)
        if (sym.line >= 0) {
          if (lineBoxes.size() <= static_cast<size_t>(sym.line)) lineBoxes.resize(static_cast<size_t>(sym.line) + 1);
          lineBoxes[static_cast<size_t>(sym.line)].add(page, sym.firstStroke, sym.strokeCount);
        }
      for (size_t i = 0; i < page.symbols.size(); ++i) {
        const PageSymbol& sym = page.symbols[i];
        Box box;
        box.add(page, sym.firstStroke, sym.strokeCount);
        if (sym.joined) {
          EXPECT_EQ(sym.item, PageItem::Latin);
          ++joined;
        }
        if (sym.item == PageItem::Marker) {
          EXPECT_LT(std::max(box.right - box.left, box.bottom - box.top), 45.0f) << "a marker is small";
          ++markers;
        }
        if (sym.item == PageItem::Crossing) {
          // It spans lines: at least two text lines' centres lie within its height.
          int crossed = 0;
          for (const Box& line : lineBoxes)
            crossed += line.right > box.left && line.left < box.right && line.cy() > box.top && line.cy() < box.bottom;
          EXPECT_GE(crossed, 1);
          crossings += crossed >= 2;
        }
        // A mark between two symbols of one line, drawn right after the word before it.
        if (i == 0 || i + 1 == page.symbols.size()) continue;
        const PageSymbol &before = page.symbols[i - 1], &after = page.symbols[i + 1];
        if (before.line < 0 || before.line != after.line || before.item == PageItem::FormulaSymbol) continue;
        Box word;
        word.add(page, before.firstStroke, before.strokeCount);
        if (sym.item == PageItem::Circle) {
          EXPECT_TRUE(word.cx() > box.left && word.cx() < box.right && word.cy() > box.top && word.cy() < box.bottom)
              << "a ring or box round the character before it";
          ++ringsInLine;
        }
        if (sym.item == PageItem::Underline) {
          EXPECT_GT(box.cy(), word.cy()) << "an underline under the character before it";
          EXPECT_TRUE(box.right > word.left && box.left < word.right);
          ++underlinesInLine;
        }
      }
    }
  }
  EXPECT_GT(ringsInLine, 20);
  EXPECT_GT(underlinesInLine, 20);
  EXPECT_GT(joined, 50);
  EXPECT_GT(crossings, 5);
  EXPECT_GT(markers, 100);
  for (PageItem item : {PageItem::Marker, PageItem::Crossing, PageItem::Flow, PageItem::Circle, PageItem::Underline})
    EXPECT_TRUE(items.count(item)) << pageItemName(item);
}

TEST(PageComposer, AFixedSeedGivesTheSamePage) {
  const Page a = composePage(sources(), {}, 5), b = composePage(sources(), {}, 5), c = composePage(sources(), {}, 6);
  ASSERT_EQ(a.strokes.size(), b.strokes.size());
  for (size_t k = 0; k < a.strokes.size(); ++k) {
    ASSERT_EQ(a.strokes[k].points.size(), b.strokes[k].points.size());
    EXPECT_EQ(a.strokes[k].points.back().x, b.strokes[k].points.back().x);
    EXPECT_EQ(a.strokes[k].startMs, b.strokes[k].startMs);
  }
  EXPECT_TRUE(a.strokes.size() != c.strokes.size() || a.strokes[0].points[0].x != c.strokes[0].points[0].x);
}

// With real characters, a writer-style page's Latin letters and digits are a real hand's where it
// wrote them (marked so, and no library allograph went into them); the page stays whole. Skipped without the
// shared collection.
TEST(PageComposer, RealHandsWriteTheLatinText) {
  if (!std::filesystem::exists(realCharsDir(INK_UNIPEN_DIR) + "/unipen_1a.jsonl.gz"))
    GTEST_SKIP() << "the real writers' characters are not at " << realCharsDir(INK_UNIPEN_DIR);
  std::string error;
  const auto hands = loadRealHands(realCharsDir(INK_UNIPEN_DIR), RealSplit::Validation, *sources().library, &error);
  ASSERT_NE(hands, nullptr) << error;
  PageSources withHands = sources();
  withHands.real = hands.get();
  long latin[2] = {}, real[2] = {};
  for (int withReal = 0; withReal < 2; ++withReal) {
    for (uint64_t seed = 1; seed <= 3; ++seed) {
      PageOptions o = notesPageOptions(Style::WriterHeldOut);
      const Page page = composePage(withReal ? withHands : sources(), o, seed);
      std::set<PageItem> items;
      expectConsistent(page, &items);
      for (const PageSymbol& s : page.symbols) {
        if (s.item != PageItem::Latin && s.item != PageItem::Digit) continue;
        ++latin[withReal];
        real[withReal] += s.real;
        if (s.real) { EXPECT_TRUE(s.allographs.empty()); }
      }
    }
  }
  ASSERT_GT(latin[0], 20);
  ASSERT_GT(latin[1], 20);
  EXPECT_EQ(real[0], 0);
  EXPECT_GT(static_cast<double>(real[1]) / static_cast<double>(latin[1]), 0.5);
}

}  // namespace
}  // namespace ink
