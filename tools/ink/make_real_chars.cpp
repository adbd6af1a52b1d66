// ink_real_chars: what the real writers' characters hold, and whether their tablets still show.
//
//   ink_real_chars summary <unipen dir>
//       characters per site and category, the validation sites marked, and the labels left out; then
//       each site's tablet: the median of its characters' size (longer side, digitizer units), of
//       their points as recorded, of the share of repeated points and of the spread of step lengths
//       (standard deviation over mean: low where the tablet samples evenly in space)
//   ink_real_chars sites <unipen dir> [category] [per site] [seed]
//       can a simple classifier tell the sites apart from how the ink is sampled? Seven sampling
//       features (points, step length and its spread, repeated points, steps on the digitizer's
//       axes and diagonals, turning between steps, the ink's size in device units) of `per site`
//       characters of each site with that many in the category (default lower, 300), first as the
//       tablets recorded them, then as the model tools draw them (normalised and retimed); a
//       7-nearest-neighbour vote with the writers split into five folds (no writer on both sides)
//   ink_real_chars sheet <unipen dir> <out.png> [split] [count] [seed]
//       a review sheet: characters as the model tools draw them (coloured from green to red along
//       each stroke), with their class; made in a scratch folder, never committed (it shows the
//       collection's ink)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "canvas.h"
#include "tools/ink/font_readers.h"
#include "tools/ink/glyph_library.h"
#include "tools/ink/real_chars.h"
#include "tools/ink/rng.h"
#include "tools/ink/writer.h"

namespace {

using ink::RealCategory;

int usage() {
  std::fprintf(stderr,
               "usage: ink_real_chars summary <unipen dir>\n"
               "       ink_real_chars sites <unipen dir> [digits|upper|lower|symbols] [per site] [seed]\n"
               "       ink_real_chars sheet <unipen dir> <out.png> [real-train|real-validation] [count] [seed]\n");
  return 2;
}

bool parseCategory(const std::string& name, RealCategory* out) {
  for (int c = 0; c < ink::kRealCategoryCount; ++c)
    if (name == ink::realCategoryName(static_cast<RealCategory>(c))) return *out = static_cast<RealCategory>(c), true;
  return false;
}

std::optional<ink::RealCharSet> read(const char* dir, ink::RealSplit split) {
  std::string error;
  auto set = ink::readRealChars(dir, split, &error);
  if (!set) std::fprintf(stderr, "%s\n", error.c_str());
  return set;
}

std::optional<ink::GlyphLibrary> library() {
  std::string error;
  auto lib = ink::GlyphLibrary::load(ink::defaultFontPaths(), &error);
  if (!lib) std::fprintf(stderr, "glyph library: %s\n", error.c_str());
  return lib;
}

int summary(const char* dir) {
  const auto set = read(dir, ink::RealSplit::All);
  if (!set) return 1;
  std::map<int, std::array<long, ink::kRealCategoryCount>> bySite;
  std::array<long, ink::kRealCategoryCount> train{}, validation{};
  for (const ink::RealChar& c : set->chars) {
    bySite[c.site][static_cast<size_t>(c.category)]++;
    (ink::isRealValidationSite(c.site) ? validation : train)[static_cast<size_t>(c.category)]++;
  }
  std::printf("site        digits    upper    lower  symbols\n");
  for (const auto& [site, n] : bySite)
    std::printf("S%02d%s %8ld %8ld %8ld %8ld\n", site, ink::isRealValidationSite(site) ? " (val)" : "      ", n[0], n[1],
                n[2], n[3]);
  std::printf("train      %8ld %8ld %8ld %8ld\nvalidation %8ld %8ld %8ld %8ld\n", train[0], train[1], train[2], train[3],
              validation[0], validation[1], validation[2], validation[3]);
  std::printf("%ld records, %zu kept, %ld with a label no class stands for, %ld without points; %zu writers\n",
              set->records, set->chars.size(), set->unmappedLabel, set->empty, set->writers.size());
  // The tablets, from each site's characters.
  std::map<int, std::array<std::vector<double>, 4>> tablet;
  for (const ink::RealChar& c : set->chars) {
    auto& t = tablet[c.site];
    long kept = 0;
    double sum = 0, squares = 0;
    for (const ink::Stroke& s : c.strokes) {
      kept += static_cast<long>(s.size());
      for (size_t i = 1; i < s.size(); ++i) {
        const double d = std::hypot(s[i].x - s[i - 1].x, s[i].y - s[i - 1].y);
        sum += d, squares += d * d;
      }
    }
    const long steps = kept - static_cast<long>(c.strokes.size());
    t[0].push_back(1.0 / c.unit);
    t[1].push_back(c.recorded);
    t[2].push_back(1.0 - static_cast<double>(kept) / c.recorded);
    if (steps > 1 && sum > 0) {
      const double mean = sum / steps;
      t[3].push_back(std::sqrt(std::max(0.0, squares / steps - mean * mean)) / mean);
    }
  }
  auto median = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  std::printf("site        size   points  repeated  step spread\n");
  for (const auto& [site, t] : tablet)
    std::printf("S%02d%s %6.0f %8.0f %8.1f %% %8.2f\n", site, ink::isRealValidationSite(site) ? " (val)" : "      ",
                median(t[0]), median(t[1]), 100.0 * median(t[2]), median(t[3]));
  return 0;
}

// --- Sampling features -------------------------------------------------------------------------------

constexpr int kFeatures = 7;
using Features = std::array<double, kFeatures>;

// Sampling features of ink in integer device units: log point count, mean step over the ink's size,
// the steps' coefficient of variation, the share of repeated points, the share of steps along the
// axes or diagonals, the mean turn between steps, log size.
Features samplingFeatures(const std::vector<std::vector<std::pair<int, int>>>& strokes) {
  int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
  long points = 0;
  for (const auto& s : strokes)
    for (auto [x, y] : s) minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y), ++points;
  const double size = std::max({maxX - minX, maxY - minY, 1});
  std::vector<double> steps;
  long repeated = 0, onGrid = 0, turns = 0;
  double turning = 0;
  for (const auto& s : strokes) {
    double lastAngle = 0;
    bool haveLast = false;
    for (size_t i = 1; i < s.size(); ++i) {
      const int dx = s[i].first - s[i - 1].first, dy = s[i].second - s[i - 1].second;
      steps.push_back(std::hypot(dx, dy));
      if (dx == 0 && dy == 0) {
        ++repeated;
        continue;
      }
      onGrid += dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy);
      const double angle = std::atan2(dy, dx);
      if (haveLast) {
        double d = std::fabs(angle - lastAngle);
        if (d > M_PI) d = 2 * M_PI - d;
        turning += d, ++turns;
      }
      lastAngle = angle, haveLast = true;
    }
  }
  double mean = 0, var = 0;
  for (double d : steps) mean += d;
  mean = steps.empty() ? 0 : mean / static_cast<double>(steps.size());
  for (double d : steps) var += (d - mean) * (d - mean);
  var = steps.empty() ? 0 : var / static_cast<double>(steps.size());
  const double n = std::max<double>(1, static_cast<double>(steps.size()));
  const double moving = std::max<double>(1, static_cast<double>(steps.size()) - static_cast<double>(repeated));
  return {std::log(static_cast<double>(points)), mean / size, mean > 0 ? std::sqrt(var) / mean : 0, repeated / n,
          onGrid / moving, turns ? turning / turns : 0, std::log(size)};
}

// The share of samples whose site wins a 7-nearest-neighbour vote among samples of writers of the
// other folds, features standardised.
double neighbourAccuracy(const std::vector<Features>& x, const std::vector<int>& site, const std::vector<int>& fold) {
  std::vector<Features> z = x;
  for (int f = 0; f < kFeatures; ++f) {
    double mean = 0, var = 0;
    for (const Features& v : x) mean += v[f];
    mean /= static_cast<double>(x.size());
    for (const Features& v : x) var += (v[f] - mean) * (v[f] - mean);
    const double sd = std::sqrt(var / static_cast<double>(x.size())) + 1e-12;
    for (Features& v : z) v[f] = (v[f] - mean) / sd;
  }
  long right = 0;
  std::vector<std::pair<double, int>> near;
  for (size_t i = 0; i < z.size(); ++i) {
    near.clear();
    for (size_t j = 0; j < z.size(); ++j) {
      if (fold[j] == fold[i]) continue;
      double d = 0;
      for (int f = 0; f < kFeatures; ++f) d += (z[i][f] - z[j][f]) * (z[i][f] - z[j][f]);
      near.push_back({d, site[j]});
    }
    const size_t k = std::min<size_t>(7, near.size());
    std::partial_sort(near.begin(), near.begin() + static_cast<long>(k), near.end());
    std::map<int, int> votes;
    for (size_t m = 0; m < k; ++m) votes[near[m].second]++;
    int best = -1, bestVotes = -1;
    for (const auto& [s, v] : votes)
      if (v > bestVotes || (v == bestVotes && near[0].second == s)) best = s, bestVotes = v;
    right += best == site[i];
  }
  return static_cast<double>(right) / static_cast<double>(z.size());
}

// A character in its class box drawn again where `where` says by a train writer's pen, the pen and
// its timing drawn from rng.
ink::Ink drawnByATrainPen(const ink::RealChar& c, const ink::GlyphLibrary& lib, const ink::Placement& where, ink::Rng& rng) {
  const ink::Writer pen = ink::drawWriter(ink::Style::WriterTrain, rng.next());
  return ink::retime(ink::realGlyph(c, ink::classBox(lib, c.code)), pen, where, rng.next());
}

// A character as the model tools draw it: its class box, a train writer's pen, a capital 128-511
// units tall (as the character samples are).
ink::Ink drawnAsTheToolsDo(const ink::RealChar& c, const ink::GlyphLibrary& lib, uint64_t seed, float* height) {
  ink::Rng rng(seed);
  ink::Placement where;
  where.height = rng.uniform(128.0f, 511.0f);
  where.x0 = rng.uniform(50.0f, 400.0f);
  where.y0 = rng.uniform(50.0f, 400.0f);
  if (height != nullptr) *height = where.height;
  return drawnByATrainPen(c, lib, where, rng);
}

int sites(int argc, char** argv) {
  RealCategory category = RealCategory::Lower;
  if (argc > 3 && !parseCategory(argv[3], &category)) return usage();
  const size_t perSite = argc > 4 ? std::stoul(argv[4]) : 300;
  const uint64_t seed = argc > 5 ? std::stoull(argv[5]) : 1;
  const auto set = read(argv[2], ink::RealSplit::All);
  const auto lib = library();
  if (!set || !lib) return 1;
  std::map<int, std::vector<uint32_t>> bySite;
  for (uint32_t i = 0; i < set->chars.size(); ++i)
    if (set->chars[i].category == category) bySite[set->chars[i].site].push_back(i);
  std::vector<Features> raw, drawn;
  std::vector<int> site, fold;
  ink::Rng rng(seed);
  std::printf("sites with %zu %s or more:", perSite, ink::realCategoryName(category));
  for (auto& [s, members] : bySite) {
    if (members.size() < perSite) continue;
    std::printf(" S%02d", s);
    // An even draw of the site's characters.
    for (size_t k = members.size() - 1; k > 0; --k) std::swap(members[k], members[rng.below(static_cast<uint32_t>(k + 1))]);
    for (size_t k = 0; k < perSite; ++k) {
      const ink::RealChar& c = set->chars[members[k]];
      // As recorded: back to digitizer units.
      std::vector<std::vector<std::pair<int, int>>> recorded, tools;
      for (const ink::Stroke& st : c.strokes) {
        recorded.emplace_back();
        for (const ink::Point& p : st)
          recorded.back().push_back({static_cast<int>(std::lround(p.x / c.unit)), static_cast<int>(std::lround(p.y / c.unit))});
      }
      for (const auto& st : drawnAsTheToolsDo(c, *lib, ink::sampleSeed(seed, members[k]), nullptr).strokes) {
        tools.emplace_back();
        for (const ink::InkPoint& p : st) tools.back().push_back({p.x, p.y});
      }
      raw.push_back(samplingFeatures(recorded));
      drawn.push_back(samplingFeatures(tools));
      site.push_back(s);
      fold.push_back(static_cast<int>(ink::mix64(c.writer + 1) % 5));
    }
  }
  const size_t count = std::set<int>(site.begin(), site.end()).size();
  std::printf("\n%zu sites, %zu characters; chance %.1f %%\n", count, site.size(), 100.0 / static_cast<double>(count));
  std::printf("sites told apart from sampling, as recorded: %.1f %%\n", 100.0 * neighbourAccuracy(raw, site, fold));
  std::printf("sites told apart from sampling, as drawn for the models: %.1f %%\n",
              100.0 * neighbourAccuracy(drawn, site, fold));
  // Each feature alone, as drawn: which one still carries the site.
  std::printf("one feature alone, as recorded / as drawn:");
  static const char* kNames[kFeatures] = {"points", "step", "step spread", "repeated", "on grid", "turning", "size"};
  for (int f = 0; f < kFeatures; ++f) {
    std::vector<Features> a(raw.size()), b(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) a[i].fill(0), b[i].fill(0), a[i][0] = raw[i][f], b[i][0] = drawn[i][f];
    std::printf(" %s %.1f / %.1f %%;", kNames[f], 100.0 * neighbourAccuracy(a, site, fold),
                100.0 * neighbourAccuracy(b, site, fold));
  }
  std::printf("\n");
  return 0;
}

int sheet(int argc, char** argv) {
  if (argc < 4) return usage();
  ink::RealSplit split = ink::RealSplit::Validation;
  if (argc > 4 && !ink::parseRealSplit(argv[4], &split)) return usage();
  const int count = argc > 5 ? std::atoi(argv[5]) : 120;
  const uint64_t seed = argc > 6 ? std::stoull(argv[6]) : 1;
  const auto set = read(argv[2], split);
  const auto lib = library();
  if (!set || !lib || set->chars.empty()) return 1;
  constexpr int kCell = 110, kColumns = 12;
  const int rows = (count + kColumns - 1) / kColumns;
  ink::Canvas canvas(kCell * kColumns, kCell * rows);
  const auto font = ink::readJhf(ink::defaultHersheyDir() + "/futural.jhf");
  ink::Rng rng(seed);
  for (int k = 0; k < count; ++k) {
    const uint32_t i = rng.below(static_cast<uint32_t>(set->chars.size()));
    const ink::RealChar& c = set->chars[i];
    ink::Rng r(ink::sampleSeed(seed, i));
    const ink::Ink drawn = drawnByATrainPen(c, *lib, ink::Placement{0.0f, 0.0f, 60.0f}, r);
    const int ox = (k % kColumns) * kCell + 25, oy = (k / kColumns) * kCell + 25;
    for (const auto& st : drawn.strokes) {
      for (size_t j = 0; j < st.size(); ++j) {
        const float t = st.size() > 1 ? static_cast<float>(j) / static_cast<float>(st.size() - 1) : 0.0f;
        const ink::Rgb colour{static_cast<uint8_t>(255 * t), static_cast<uint8_t>(160 * (1 - t)), 0};
        const ink::Point p{static_cast<float>(ox + st[j].x), static_cast<float>(oy + st[j].y)};
        if (j == 0) canvas.dot(p, 2, colour);
        else canvas.line({static_cast<float>(ox + st[j - 1].x), static_cast<float>(oy + st[j - 1].y)}, p, colour);
      }
    }
    if (font) canvas.text(*font, {static_cast<float>(ox - 20), static_cast<float>(oy - 20)}, 10,
                          std::string(1, static_cast<char>(c.code)), {0, 0, 200});
  }
  if (!canvas.writePng(argv[3])) {
    std::fprintf(stderr, "cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string command = argv[1];
  if (command == "summary") return summary(argv[2]);
  if (command == "sites") return sites(argc, argv);
  if (command == "sheet") return sheet(argc, argv);
  return usage();
}
