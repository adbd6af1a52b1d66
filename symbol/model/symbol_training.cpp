// Synthetic ink through the library's own preprocessing and detection, and page scoring.
#include "symbol_training.h"

#include <cstdio>
#include <cstring>

#include "font_readers.h"
#include "hwr/global_preproc.h"
#include "hwr/scr_engine.h"
#include "symbol_model_data.h"

namespace symbol_training {
namespace {

constexpr std::uint16_t kMark = 0xFFFF;
// The classifier's buffer: the work area less its header; normalisation and features get what lies
// past the features (see scr_recog.cpp).
constexpr long kBufferBytes = HWR::SCRMemory::kWorkAreaBytes - HWR::kHeaderBytes;
constexpr long kScratchBytes = kBufferBytes - 3112;

void onWindow(void* context, const unsigned char* points, int count, int, const HWR::MHW_PDS_RECOG_RST&,
              int firstStroke, int strokeCount) {
  (*static_cast<const WindowRecorder*>(context))(points, count, firstStroke, strokeCount);
}

int reportedIndex(std::uint32_t code) {
  for (int i = 0; i < 5; ++i)
    if (kReportedCodes[i] == code) return i;
  return -1;
}

}  // namespace

int classOfCode(std::uint32_t code) {
  for (int c = 0; c < HWR::SymbolModel::kClasses; ++c)
    if (symbol_model::kClassCodes[c] == code) return c;
  return -1;
}

std::vector<std::uint16_t> inkPairs(const std::vector<std::vector<ink::InkPoint>>& strokes) {
  std::vector<std::uint16_t> pairs;
  for (const auto& s : strokes) {
    for (const ink::InkPoint& p : s) pairs.insert(pairs.end(), {p.x, p.y});
    pairs.insert(pairs.end(), {kMark, 0});
  }
  if (!pairs.empty()) pairs.back() = kMark;
  return pairs;
}

std::vector<std::uint16_t> pagePairs(const ink::Page& page) {
  std::vector<std::vector<ink::InkPoint>> strokes;
  strokes.reserve(page.strokes.size());
  for (const ink::PageStroke& s : page.strokes) strokes.push_back(s.points);
  return inkPairs(strokes);
}

bool characterFeatures(const unsigned char* points, int count, Features* out) {
  std::vector<unsigned char> x(MHW_MAX_POINTS), y(MHW_MAX_POINTS), copy(points, points + 2 * count);
  std::vector<std::uint32_t> scratch(kScratchBytes / 4 + 1);
  MHW_ONLINE_CHAR_DATA character{};
  character.x = x.data();
  character.y = y.data();
  auto* work = reinterpret_cast<unsigned char*>(scratch.data());
  return HWR::SCRPreproc::NormalizeOnlineCharacter(copy.data(), static_cast<short>(count), 0, &character, work,
                                                   kScratchBytes) >= 1 &&
         HWR::SCRFeature::ExtractCharacterFeatures(&character, out->data(), work, kScratchBytes) >= 1;
}

bool windowFeatures(const std::uint16_t* pairs, int count, Features* out) {
  if (count < 1 || count >= HWR::SFindSymForCJK::kMaxPairs) return false;
  std::vector<unsigned char> points(2 * (count + 1));
  int n = 0;
  if (HWR::GlobalPreproc::ResizePntData(pairs, static_cast<short>(count), points.data(), &n) != 0) return false;
  return characterFeatures(points.data(), n, out);
}

bool loadSources(const std::string& hanziDir, Sources* out, std::string* error) {
  auto library = ink::GlyphLibrary::load(ink::defaultFontPaths(), error);
  if (!library) return false;
  out->library = std::make_unique<ink::GlyphLibrary>(std::move(*library));
  return ink::loadPageSources(*out->library, hanziDir, ink::defaultLffPath(), 3000, &out->pages, error);
}

ink::Page makePage(const Sources& sources, ink::Style style, float symbolRate, std::uint64_t seed) {
  ink::PageOptions options;
  options.style = style;
  options.finderSymbols = symbolRate;
  return ink::composePage(sources.pages, options, seed);
}

std::vector<HWR::SFinderSymbol> detect(const std::vector<std::uint16_t>& pairs, const HWR::SymbolModel* model,
                                       const WindowRecorder& recorder) {
  HWR::SFinderHooks hooks;
  hooks.model = model;
  if (recorder) {
    hooks.onWindow = onWindow;
    hooks.context = const_cast<WindowRecorder*>(&recorder);
  }
  std::vector<std::uint32_t> work(HWR::SCRMemory::GetBufferingMemorySize() / 4 + 1);
  std::vector<unsigned char> characters(2 * pairs.size() + 8);
  HWR::SFinderSymbol found[HWR::SFindSymForCJK::kMaxSymbols];
  unsigned short count = 0;
  const int pairCount = static_cast<int>(std::min<std::size_t>(pairs.size() / 2, HWR::SFindSymForCJK::kMaxPairs));
  HWR::SFindSymForCJK::hcrDectectSpecialSymbol_CJK(pairs.data(), pairCount, reinterpret_cast<char*>(found), &count,
                                                   reinterpret_cast<char*>(work.data()),
                                                   static_cast<int>(work.size() * 4), characters.data(), &hooks);
  return std::vector<HWR::SFinderSymbol>(found, found + count);
}

void Score::add(const ink::Page& page, const std::vector<HWR::SFinderSymbol>& reports) {
  ++pages;
  for (const ink::PageSymbol& s : page.symbols) {
    const int r = reportedIndex(s.code);
    if (s.item == ink::PageItem::FinderSymbol && r >= 0) ++expected[r];
  }
  for (const HWR::SFinderSymbol& f : reports) {
    bool matched = false;
    for (const ink::PageSymbol& s : page.symbols) {
      if (s.item != ink::PageItem::FinderSymbol || s.firstStroke != f.firstStroke || s.strokeCount != f.strokeCount)
        continue;
      if (s.code == f.code && reportedIndex(s.code) >= 0) {
        ++found[reportedIndex(s.code)];
        matched = true;
      } else if (s.code == 0x002A && f.code == 0x2606) {
        ++asteriskStars;
        matched = true;
      }
    }
    if (!matched) ++falseReports;
  }
}

std::string Score::summary() const {
  static const char* const names[5] = {"?", "star", "heart", "smile", "U+233E"};
  std::string s;
  char line[160];
  int allExpected = 0, allFound = 0;
  for (int i = 0; i < 5; ++i) {
    std::snprintf(line, sizeof line, "%s %d/%d (%.1f %%)  ", names[i], found[i], expected[i],
                  expected[i] ? 100.0 * found[i] / expected[i] : 0.0);
    s += line;
    allExpected += expected[i], allFound += found[i];
  }
  std::snprintf(line, sizeof line, "| all %d/%d (%.1f %%) | asterisks as stars %d | false reports %d on %d pages (%.2f per 100)",
                allFound, allExpected, allExpected ? 100.0 * allFound / allExpected : 0.0, asteriskStars, falseReports,
                pages, pages ? 100.0 * falseReports / pages : 0.0);
  return s + line;
}

}  // namespace symbol_training
