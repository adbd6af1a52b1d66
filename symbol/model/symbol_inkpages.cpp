// Synthetic pages as detector pairs, and page scoring.
#include "symbol/model/symbol_inkpages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/ink/font_readers.h"
#include "symbol/model/symbol_model_data.h"

namespace symbol_training {
namespace {

// Turns composed ink pages into the flat x, y values the detector reads, and scores its reports
// against the symbols each page records. A caller loads the sources once, composes pages from them
// by seed, runs a detection over pagePairs and hands the page with the reports to a Score, which
// adds up over pages. A report matches only on the symbol's exact stroke range. Expected and found
// counts are filed under the same way names, so the two numbers of each pair can be compared.
constexpr std::uint16_t kMark = 0xFFFF;

// The index is shared by kReportedCodes, kReportedNames and Score's expected and found arrays.
// Codes outside the list, such as the asterisk 0x002A, give -1.
int reportedIndex(std::uint32_t code) {
  for (int i = 0; i < 5; ++i)
    if (kReportedCodes[i] == code) return i;
  return -1;
}

}  // namespace

// The class is the position in kClassCodes, so 0x2606 gives 5.
int classOfCode(std::uint32_t code) {
  for (int c = 0; c < HWR::SymbolModel::kClasses; ++c)
    if (symbol_model::kClassCodes[c] == code) return c;
  return -1;
}

// Strokes {(1,2),(3,4)} and {(5,6)} become 1,2, 3,4, FFFF,0, 5,6, FFFF,FFFF. A stroke without
// points still adds its end pair, which keeps the stroke count equal to the input's.
std::vector<std::uint16_t> inkPairs(const std::vector<std::vector<ink::InkPoint>>& strokes) {
  std::vector<std::uint16_t> pairs;
  for (const auto& s : strokes) {
    for (const ink::InkPoint& p : s) pairs.insert(pairs.end(), {p.x, p.y});
    pairs.insert(pairs.end(), {kMark, 0});
  }
  // Only the y of the last end changes, from 0 to 0xFFFF. An empty list has no last value to
  // change and stays empty.
  if (!pairs.empty()) pairs.back() = kMark;
  return pairs;
}

std::vector<std::uint16_t> pagePairs(const ink::Page& page) {
  std::vector<std::vector<ink::InkPoint>> strokes;
  strokes.reserve(page.strokes.size());
  for (const ink::PageStroke& s : page.strokes) strokes.push_back(s.points);
  return inkPairs(strokes);
}

// The order matters: the library goes into `out` first because the hands and the page sources are
// both loaded against it. On false, `out` may already hold the earlier parts.
bool loadSources(const std::string& hanziDir, Sources* out, std::string* error, const std::string& styleName) {
  auto library = ink::GlyphLibrary::load(ink::defaultFontPaths(), error);
  if (!library) return false;
  out->library = std::make_unique<ink::GlyphLibrary>(std::move(*library));
  if (!ink::loadRealHandsForStyle(styleName, *out->library, &out->hands, error)) return false;
  // A borrowed pointer: the hands must stay in `out` as long as its pages are used.
  out->pages.real = out->hands.get();
  return ink::loadPageSources(*out->library, hanziDir, ink::defaultLffPath(), 3000, &out->pages, error);
}

ink::Page makePage(const Sources& sources, ink::Style style, float symbolRate, std::uint64_t seed,
                   const ink::SymbolVariety* variety) {
  ink::PageOptions options = ink::byWriters(style) ? ink::notesPageOptions(style) : ink::PageOptions{};
  // Set for both branches, since the plain PageOptions are built without the style.
  options.style = style;
  options.finderSymbols = symbolRate;
  options.symbolVariety = variety;
  return ink::composePage(sources.pages, options, seed);
}

namespace {

// Same order as kReportedCodes; these names also start the keys of Score's ways and drawn maps.
const char* const kReportedNames[5] = {"?", "star", "heart", "smile", "U+233E"};

// The drawing way of a symbol: its allograph's label, a real hand, or where the page does not say, the
// style's.
std::string wayOf(const ink::PageSymbol& s, const ink::GlyphLibrary* library, int reported) {
  std::string way = s.real ? "a real hand" : "range-style form";
  // A label is used only when the page records exactly one allograph. The library must be the one
  // the page was composed from, because the recorded code and index are looked up in it directly.
  if (library != nullptr && s.allographs.size() == 1) {
    const ink::GlyphClass* c = library->find(s.allographs[0].code);
    const ink::AllographSpec& spec = *c->allographs[s.allographs[0].allograph].spec;
    way = spec.label[0] != '\0' ? spec.label : std::string("range-style form ") + std::to_string(s.allographs[0].allograph);
  }
  return std::string(kReportedNames[reported]) + ": " + way;
}

}  // namespace

std::string symbolWay(const ink::PageSymbol& s, const ink::GlyphLibrary* library) {
  const int r = reportedIndex(s.code);
  return r < 0 ? std::string() : wayOf(s, library, r);
}

std::string drawnWay(const ink::PageSymbol& s, const ink::Page& page) {
  const int r = reportedIndex(s.code);
  if (r < 0 || s.strokeCount <= 0) return std::string();
  std::string way = std::string(kReportedNames[r]) + ": " + std::to_string(s.strokeCount) +
                    (s.strokeCount == 1 ? " stroke" : " strokes");
  const auto& strokes = page.strokes;
  if (s.code == 0x003F) {
    // With one stroke there is no order of hook and dot to tell.
    if (s.strokeCount < 2) return way;
    // The hook is the taller of the first two strokes.
    auto height = [&](int i) {
      int lo = 1 << 30, hi = -1;
      for (const ink::InkPoint& p : strokes[static_cast<std::size_t>(i)].points) lo = std::min<int>(lo, p.y), hi = std::max<int>(hi, p.y);
      return hi - lo;
    };
    // Equal heights count as hook first.
    return way + (height(s.firstStroke) >= height(s.firstStroke + 1) ? ", hook first" : ", dot first");
  }
  // The longest stroke's turn: twice its signed area as a closed path, positive clockwise on the
  // page (y down).
  std::size_t longest = static_cast<std::size_t>(s.firstStroke);
  // Starting below zero lets a single-point stroke of length 0 be chosen; on equal lengths the
  // earlier stroke stays.
  double longestLength = -1.0;
  for (int i = s.firstStroke; i < s.firstStroke + s.strokeCount; ++i) {
    const auto& pts = strokes[static_cast<std::size_t>(i)].points;
    double length = 0.0;
    for (std::size_t k = 1; k < pts.size(); ++k) length += std::hypot(double(pts[k].x) - pts[k - 1].x, double(pts[k].y) - pts[k - 1].y);
    if (length > longestLength) longestLength = length, longest = static_cast<std::size_t>(i);
  }
  const auto& pts = strokes[longest].points;
  double twice = 0.0;
  for (std::size_t k = 0; k < pts.size(); ++k) {
    const ink::InkPoint& a = pts[k];
    // The modulo joins the last point back to the first, closing the path.
    const ink::InkPoint& b = pts[(k + 1) % pts.size()];
    // For (0,0), (1,0), (1,1), right and then down on the page, the terms are 0, 1 and 0, so the
    // sum is 1 and the turn clockwise.
    twice += double(a.x) * b.y - double(b.x) * a.y;
  }
  // A zero sum, as from a single point or a straight line, reads as anticlockwise.
  return way + (twice > 0 ? ", clockwise" : ", anticlockwise");
}

// First counts what the page holds, then judges each report against all its symbols. Doodles have
// their own totals and stay out of the expected and found counts.
void Score::add(const ink::Page& page, const std::vector<HWR::SFinderSymbol>& reports, const ink::GlyphLibrary* library) {
  ++pages;
  for (const ink::PageSymbol& s : page.symbols) {
    const int r = reportedIndex(s.code);
    if (s.item == ink::PageItem::FinderSymbol && r >= 0) {
      ++expected[r];
      ++ways[wayOf(s, library, r)].first;
      ++drawn[drawnWay(s, page)].first;
    }
    if (s.item == ink::PageItem::Doodle && r >= 0) ++doodles;
  }
  for (const HWR::SFinderSymbol& f : reports) {
    bool matched = false;
    for (const ink::PageSymbol& s : page.symbols) {
      if (s.firstStroke != f.firstStroke || s.strokeCount != f.strokeCount) continue;
      if (s.item == ink::PageItem::Doodle && s.code == f.code) {
        ++doodlesFound;
        matched = true;
      }
      if (s.item != ink::PageItem::FinderSymbol) continue;
      const int r = reportedIndex(s.code);
      if (s.code == f.code && r >= 0) {
        ++found[r];
        ++ways[wayOf(s, library, r)].second;
        ++drawn[drawnWay(s, page)].second;
        matched = true;
      } else if (s.code == 0x002A && f.code == 0x2606) {
        // Kept apart from the false reports, though the code differs from the symbol's.
        ++asteriskStars;
        matched = true;
      }
    }
    if (!matched) {
      ++falseReports;
      ++falseCodes[f.code];
      const int first = f.firstStroke, end = f.firstStroke + f.strokeCount;
      for (const ink::PageSymbol& s : page.symbols) {
        const bool symbol = s.item == ink::PageItem::FinderSymbol || s.item == ink::PageItem::Doodle;
        // Both ranges are half-open. A report on strokes 4 to 6 has end 7: it overlaps a symbol
        // starting at 6, but not one starting at 7.
        if (symbol && s.firstStroke < end && first < s.firstStroke + s.strokeCount) {
          ++falseOverSymbols;
          // One shared symbol is enough; a report is counted here once however many it touches.
          break;
        }
      }
    }
  }
}

int Score::allExpected() const {
  int n = 0;
  for (int e : expected) n += e;
  return n;
}

int Score::allFound() const {
  int n = 0;
  for (int f : found) n += f;
  return n;
}

std::string Score::summary() const {
  const char* const* names = kReportedNames;
  std::string s;
  char line[200];
  for (int i = 0; i < 5; ++i) {
    // A symbol that no page held prints 0.0 % instead of dividing by zero.
    std::snprintf(line, sizeof line, "%s %d/%d (%.1f %%)  ", names[i], found[i], expected[i],
                  expected[i] ? 100.0 * found[i] / expected[i] : 0.0);
    s += line;
  }
  // The last figure is a rate per 100 pages: 3 false reports on 200 pages print 1.50.
  std::snprintf(line, sizeof line,
                "| all %d/%d (%.1f %%) | asterisks as stars %d | doodled stars and hearts reported %d/%d | false reports %d on %d pages (%.2f per 100)",
                allFound(), allExpected(), allExpected() ? 100.0 * allFound() / allExpected() : 0.0, asteriskStars,
                doodlesFound, doodles, falseReports, pages, pages ? 100.0 * falseReports / pages : 0.0);
  return s + line;
}

}  // namespace symbol_training
