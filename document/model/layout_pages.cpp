/*
 * Composes ink pages, runs the layout classifier on them and scores its answer against what the
 * composer knows. loadSources and then addRealHands prepare the material page() draws from;
 * analyse() and truth() each turn the same page into per-stroke labels and groups, and
 * Figures::add compares the two and accumulates counts for report(). A stroke's index on the page
 * is the key throughout: strokes go to the classifier in page order, and the ids it returns are
 * used as indexes into the truth.
 */
#include "document/model/layout_pages.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "tools/ink/font_readers.h"
#include "tools/ink/formula_layout.h"
#include "tools/ink/rng.h"

namespace layout_pages {

// The glyph library has to be loaded first because the page sources are built with it. An empty
// formulaLayouts adds no formulas, while a path that cannot be opened fails the whole load with a
// null result.
std::unique_ptr<Sources> loadSources(const std::string& hanziDir, const std::string& formulaLayouts,
                                     std::string* error) {
  auto sources = std::make_unique<Sources>();
  sources->library = ink::GlyphLibrary::load(ink::defaultFontPaths(), error);
  if (!sources->library) return nullptr;
  if (!ink::loadPageSources(*sources->library, hanziDir, ink::defaultLffPath(), 3000, &sources->pages, error))
    return nullptr;
  if (!formulaLayouts.empty()) {
    std::ifstream in(formulaLayouts);
    if (!in) {
      *error = "cannot read " + formulaLayouts;
      return nullptr;
    }
    for (const ink::LaidOutFormula& f : ink::readLaidOutFormulas(in))
      sources->pages.formulas.push_back({f.formula.truth, f.boxes});
  }
  return sources;
}

namespace {

DLA::Stroke toStroke(const ink::PageStroke& s) {
  std::vector<float> x, y;
  for (const ink::InkPoint& p : s.points) {
    x.push_back(p.x);
    y.push_back(p.y);
  }
  DLA::Stroke stroke;
  stroke.addXY(x.data(), y.data(), static_cast<unsigned>(x.size()));
  return stroke;
}

}  // namespace

// Fails for an unknown name and for a known style that is not ready; only the second case prints
// its reason here. *seedStream is set on every path, so the caller can mix it in without a test.
bool parsePageStyle(const std::string& name, ink::Style* style, uint64_t* seedStream) {
  *seedStream = 0;
  ink::RealSplit real;
  // Validation pages use the style of writer-train and differ by seed alone. The constant changes
  // only the upper 32 bits: seed 5 becomes 0x7776616C00000005.
  if (name == "writer-validation") {
    *style = ink::Style::WriterTrain;
    *seedStream = 0x7776616C00000000ull;
    return true;
  }
  // The parsed split is not used here; addRealHands is given the style name itself.
  if (!ink::parseRealPageStyle(name, &real, style) && !ink::parseStyle(name, style)) return false;
  // A font style (the real styles are font styles too) without its fonts would draw the library's
  // forms under the font style's name.
  std::string error;
  if (!ink::styleReady(*style, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  return true;
}

// sources->hands owns the hands and pages.real is a plain pointer to them, so it is set again
// after each load, failed or not, and must follow every change of hands.
bool addRealHands(const std::string& styleName, Sources* sources, std::string* error) {
  const bool read = ink::loadRealHandsForStyle(styleName, *sources->library, &sources->hands, error);
  sources->pages.real = sources->hands.get();
  return read;
}

// The style is assigned after the options are chosen, so it holds for both the notes options and
// the default ones.
ink::Page page(const Sources& sources, ink::Style style, uint64_t seed, uint64_t index, bool neat) {
  ink::PageOptions options = ink::byWriters(style) ? ink::notesPageOptions(style) : ink::PageOptions{};
  options.style = style;
  options.markedUp = !neat;
  return ink::composePage(sources.pages, options, ink::sampleSeed(seed, index));
}

// Converts strokes as analyse does and keeps their page order, but runs no classifier.
void store(const ink::Page& page, Core::StrokeStorage& storage) {
  for (const ink::PageStroke& s : page.strokes) storage.addStroke(toStroke(s));
}

// Builds parallel vectors with one entry per stroke. Drawing strokes get line -1, whatever line
// the page gives them.
Truth truth(const ink::Page& page) {
  Truth t;
  for (size_t i = 0; i < page.strokes.size(); ++i) {
    const ink::PageStroke& s = page.strokes[i];
    t.text.push_back(s.text);
    t.line.push_back(s.text ? s.line : -1);
    t.item.push_back(page.symbols[static_cast<size_t>(s.symbol)].item);
    t.joined.push_back(page.symbols[static_cast<size_t>(s.symbol)].joined);
    t.continues.push_back(i > 0 && s.text && t.text[i - 1] && t.line[i - 1] == s.line);
  }
  return t;
}

std::vector<std::vector<int>> truthGroups(const Truth& truth) {
  std::vector<std::vector<int>> groups;
  for (size_t i = 0; i < truth.text.size(); ++i) {
    if (!truth.text[i]) continue;
    // The empty test keeps back() valid if the first text stroke is marked as continuing.
    if (!truth.continues[i] || groups.empty()) groups.emplace_back();
    groups.back().push_back(static_cast<int>(i));
  }
  return groups;
}

// Returns false when the analysis fails or its tree lacks the expected shape; *out may then be
// partly filled. The reset keeps strokes of the previous page from shifting the ids of this one.
bool analyse(DLA::DLAClassifier& classifier, const ink::Page& page, Result* out) {
  classifier.reset(true);
  for (const ink::PageStroke& s : page.strokes) classifier.addStroke(toStroke(s));
  if (classifier.analyze(false) != 0) return false;
  const DLA::Group* root = classifier.getResult();
  const int n = static_cast<int>(page.strokes.size());
  // The first child must be the non-text group and each later child a text group. Only the later
  // ones are walked, so a stroke found in none of them stays non-text.
  if (!root || root->getChildCount() < 1 || root->getChild(0)->getLabel() == DLA::Group::GT_TEXT) return false;
  out->text.assign(page.strokes.size(), false);
  out->groups.clear();
  for (int c = 1; c < root->getChildCount(); ++c) {
    const DLA::Group* g = root->getChild(c);
    if (g->getLabel() != DLA::Group::GT_TEXT) return false;
    out->groups.emplace_back();
    for (int k = 0; k < g->getStrokeCount(); ++k) {
      const int id = g->getStroke(k);
      if (id < 0 || id >= n) return false;
      out->text[static_cast<size_t>(id)] = true;
      out->groups.back().push_back(id);
    }
  }
  return true;
}

// Adds one page to the running counts. Both arguments must describe the same page, since
// result.text is indexed by the truth's stroke numbers.
void Figures::add(const Truth& truth, const Result& result) {
  for (size_t i = 0; i < truth.text.size(); ++i) {
    const bool ok = truth.text[i] == result.text[i];
    ++strokes;
    right += ok;
    // A negative item turns into a huge unsigned value, so the one comparison below rejects both
    // ends. Such strokes still count in the totals above.
    const auto kind = static_cast<size_t>(truth.item[i]);
    if (kind < static_cast<size_t>(ink::kPageItemCount)) {
      ++kindStrokes[kind];
      kindErrors[kind] += !ok;
    }
  }
  for (size_t i = 0; i < truth.joined.size(); ++i)
    if (truth.joined[i]) {
      ++joinedStrokes;
      joinedErrors += !result.text[i];
    }
  const auto expected = truthGroups(truth);
  // Groups match as sequences, so a made group must hold the same strokes in the same ascending
  // order.
  const std::set<std::vector<int>> made(result.groups.begin(), result.groups.end());
  groups += static_cast<long>(expected.size());
  found += static_cast<long>(result.groups.size());
  std::vector<int> groupOf(truth.text.size(), -1);
  for (size_t g = 0; g < result.groups.size(); ++g)
    for (int id : result.groups[g]) groupOf[static_cast<size_t>(id)] = static_cast<int>(g);
  for (const auto& g : expected) {
    const ink::PageItem first = truth.item[static_cast<size_t>(g[0])];
    // The first stroke decides the script of the group, and the ranges rest on the order of the
    // PageItem values: moving an item past Hangul or Digit changes the row it is reported in.
    const int script = first <= ink::PageItem::Hangul ? 0 : (first <= ink::PageItem::Digit ? 1 : 2);
    ++scriptGroups[script];
    if (made.count(g) > 0) {
      ++matched;
      ++scriptMatched[script];
      continue;
    }
    bool textBroken = false, drawingJoined = false;
    for (int i : g) {
      textBroken = textBroken || !result.text[static_cast<size_t>(i)];
      const int m = groupOf[static_cast<size_t>(i)];
      if (m < 0) continue;
      for (int j : result.groups[static_cast<size_t>(m)]) drawingJoined = drawingJoined || !truth.text[static_cast<size_t>(j)];
    }
    // Each missed group counts under one cause, tested in this order, so the three counts add up
    // to groups - matched. If {0, 1, 2} came back as {0, 1} and {2}, all of it text, the miss is a
    // continuation error.
    ++(textBroken ? missedByText : drawingJoined ? missedByDrawing : missedByContinuation);
  }
  std::map<int, std::vector<int>> lineStrokes;
  for (size_t i = 0; i < truth.text.size(); ++i)
    if (truth.text[i]) lineStrokes[truth.line[i]].push_back(static_cast<int>(i));
  for (const auto& [line, ids] : lineStrokes) {
    ++lines;
    // The indexes ascend, so a line is one run when its span equals its count: 4, 5, 6 spans 3 for
    // 3 strokes, while 4, 5, 9 spans 6.
    linesOneRun += ids.back() - ids.front() + 1 == static_cast<int>(ids.size());
    linesWhole += made.count(ids) > 0;
  }
}

std::string Figures::report() const {
  // snprintf cuts a line at 159 characters, newline included, so a longer format needs a larger
  // buffer.
  char line[160];
  std::string out;
  std::snprintf(line, sizeof line, "strokes %ld, text/non-text right %.4f; ground-truth groups %ld, matched exactly %.4f; groups made %ld\n",
                strokes, accuracy(), groups, groupRecall(), found);
  out += line;
  // Text strokes called text and drawing strokes called non-text, apart.
  long text = 0, textWrong = 0, drawing = 0, drawingWrong = 0;
  for (int k = 0; k < ink::kPageItemCount; ++k) {
    const bool isText = ink::isTextItem(static_cast<ink::PageItem>(k));
    (isText ? text : drawing) += kindStrokes[k];
    (isText ? textWrong : drawingWrong) += kindErrors[k];
  }
  std::snprintf(line, sizeof line, "text strokes called text %.4f of %ld; drawing strokes called non-text %.4f of %ld\n",
                text ? 1.0 - double(textWrong) / double(text) : 0.0, text, drawing ? 1.0 - double(drawingWrong) / double(drawing) : 0.0,
                drawing);
  out += line;
  for (int k = 0; k < ink::kPageItemCount; ++k) {
    if (!kindStrokes[k]) continue;
    std::snprintf(line, sizeof line, "  %-14s %7ld strokes, %6ld wrong (%.4f)\n", ink::pageItemName(static_cast<ink::PageItem>(k)),
                  kindStrokes[k], kindErrors[k], double(kindErrors[k]) / double(kindStrokes[k]));
    out += line;
  }
  // An empty class reports 0 instead of dividing by zero.
  auto share = [](long part, long whole) { return whole ? double(part) / double(whole) : 0.0; };
  if (joinedStrokes) {
    std::snprintf(line, sizeof line, "  Latin words in one stroke: %ld strokes, %ld wrong (%.4f)\n", joinedStrokes, joinedErrors,
                  share(joinedErrors, joinedStrokes));
    out += line;
  }
  static const char* const scripts[3] = {"CJK", "Latin and digits", "formulas and symbols"};
  for (int k = 0; k < 3; ++k) {
    if (!scriptGroups[k]) continue;
    std::snprintf(line, sizeof line, "groups of %s lines matched exactly %.4f of %ld\n", scripts[k], share(scriptMatched[k], scriptGroups[k]),
                  scriptGroups[k]);
    out += line;
  }
  std::snprintf(line, sizeof line, "groups missed %ld: a stroke of the group called non-text %ld, a drawing stroke called text in it %ld, continuation %ld\n",
                groups - matched, missedByText, missedByDrawing, missedByContinuation);
  out += line;
  std::snprintf(line, sizeof line, "whole text lines %ld: grouped whole %.4f; written in one run %.4f (the most grouping can reach)\n", lines,
                share(linesWhole, lines), share(linesOneRun, lines));
  out += line;
  return out;
}

}  // namespace layout_pages
