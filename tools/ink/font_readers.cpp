// Readers of Hershey .jhf, LibreCAD .lff and hanzi-writer-data medians.
#include "tools/ink/font_readers.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace ink {

std::string defaultHersheyDir() { return "/usr/share/hershey-fonts"; }
std::string defaultLffPath() { return "/usr/share/librecad/fonts/unicode.lff"; }

bool isReservedFont(const std::string& path) {
  std::string lower;
  for (char c : path) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The npm package of Hershey text, wherever it was unpacked.
  if (lower.find("hersheytext") != std::string::npos) return true;
  const size_t slash = lower.find_last_of('/');
  std::string name = lower.substr(slash == std::string::npos ? 0 : slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  for (const char* reserved : {"scripts", "scriptc", "cursive", "kst32b", "azomix", "azomix_i"})
    if (name == reserved) return true;
  // Handwriting families kept out, by the start of their file name with separators dropped: the
  // packages' subset files ("caveat-latin-400-normal.woff2"), a download ("IndieFlower-Regular.ttf"),
  // a family name (the outline reader checks the one inside the file too).
  std::string squeezed;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c))) squeezed += c;
  for (const char* family : {"caveat", "kalam", "patrickhand", "indieflower", "gochihand", "shadowsintolight",
                             "homemadeapple", "reeniebeanie"})
    if (squeezed.rfind(family, 0) == 0) return true;
  // The npm packages' folders, for files whose names do not say their family.
  for (const char* folder : {"@fontsource/caveat", "@fontsource/caveat-brush", "@fontsource/kalam", "@fontsource/patrick-hand",
                             "@fontsource/indie-flower", "@fontsource/gochi-hand", "@fontsource/shadows-into-light",
                             "@fontsource/homemade-apple", "@fontsource/reenie-beanie"}) {
    const size_t at = lower.find(folder);
    if (at != std::string::npos) {
      const size_t end = at + std::string(folder).size();
      if (end == lower.size() || lower[end] == '/') return true;
    }
  }
  return false;
}

namespace {

std::optional<std::string> slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

std::optional<std::vector<Glyph>> readJhf(const std::string& path) {
  if (isReservedFont(path)) return std::nullopt;
  const auto text = slurp(path);
  if (!text) return std::nullopt;
  const std::string& s = *text;
  std::vector<Glyph> glyphs;
  size_t pos = 0;
  // A record is a 5-column number, a 3-column pair count and that many coordinate pairs; long
  // records may continue on the next line, so line breaks inside the pairs are skipped.
  auto nextChar = [&](char& c) {
    while (pos < s.size() && (s[pos] == '\n' || s[pos] == '\r')) ++pos;
    if (pos >= s.size()) return false;
    c = s[pos++];
    return true;
  };
  while (true) {
    while (pos < s.size() && (s[pos] == '\n' || s[pos] == '\r')) ++pos;
    if (pos >= s.size()) break;
    if (pos + 8 > s.size()) return std::nullopt;
    const std::string countText = s.substr(pos + 5, 3);
    char* end = nullptr;
    const long count = std::strtol(countText.c_str(), &end, 10);
    if (end == countText.c_str() || count < 1) return std::nullopt;
    pos += 8;
    Glyph glyph;
    Stroke current;
    for (long i = 0; i < count; ++i) {
      char a = 0, b = 0;
      if (!nextChar(a) || !nextChar(b)) return std::nullopt;
      if (i == 0) {
        glyph.left = static_cast<float>(a - 'R');
        glyph.right = static_cast<float>(b - 'R');
        continue;
      }
      if (a == ' ' && b == 'R') {  // pen up
        if (!current.empty()) glyph.strokes.push_back(std::move(current));
        current.clear();
        continue;
      }
      current.push_back({static_cast<float>(a - 'R'), static_cast<float>(b - 'R')});
    }
    if (!current.empty()) glyph.strokes.push_back(std::move(current));
    glyphs.push_back(std::move(glyph));
    // Anything after the pairs on the record's line is not part of the format.
    while (pos < s.size() && s[pos] != '\n') ++pos;
  }
  return glyphs;
}

namespace {

// Appends the arc from a to b with the given bulge (tangent of a quarter of the swept angle,
// positive counter-clockwise with y up), without a, ending exactly at b.
void appendArc(Stroke& out, Point a, Point b, float bulge) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double chord = std::hypot(dx, dy);
  if (chord == 0.0 || bulge == 0.0f) {
    out.push_back(b);
    return;
  }
  const double sweep = 4.0 * std::atan(static_cast<double>(bulge));
  const double radius = chord / (2.0 * std::sin(sweep / 2.0));  // signed like the bulge
  const double toCentre = radius * std::cos(sweep / 2.0);
  const double cx = (a.x + b.x) / 2.0 - dy / chord * toCentre;
  const double cy = (a.y + b.y) / 2.0 + dx / chord * toCentre;
  const double start = std::atan2(a.y - cy, a.x - cx);
  const double r = std::fabs(radius);
  const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (3.14159265358979 / 12.0))));
  for (int i = 1; i < steps; ++i) {
    const double t = start + sweep * i / steps;
    out.push_back({static_cast<float>(cx + r * std::cos(t)), static_cast<float>(cy + r * std::sin(t))});
  }
  out.push_back(b);
}

bool parseLffPath(const std::string& line, Stroke& out) {
  std::stringstream vertices(line);
  std::string vertex;
  while (std::getline(vertices, vertex, ';')) {
    std::stringstream fields(vertex);
    std::string field;
    std::vector<std::string> parts;
    while (std::getline(fields, field, ',')) parts.push_back(field);
    // The installed unicode.lff has a vertex with one number ("8.,1.41;8.;7.19,-1.41"): such a
    // slip is dropped rather than losing the whole font.
    if (parts.size() < 2) continue;
    char* end = nullptr;
    const float x = std::strtof(parts[0].c_str(), &end);
    if (end == parts[0].c_str()) continue;
    const float y = std::strtof(parts[1].c_str(), &end);
    if (end == parts[1].c_str()) continue;
    float bulge = 0.0f;
    if (parts.size() >= 3 && !parts[2].empty() && parts[2][0] == 'A') {
      bulge = std::strtof(parts[2].c_str() + 1, nullptr);
    }
    if (out.empty() || bulge == 0.0f) {
      out.push_back({x, y});
    } else {
      appendArc(out, out.back(), {x, y}, bulge);
    }
  }
  return !out.empty();
}

}  // namespace

std::optional<std::map<uint32_t, Glyph>> readLff(const std::string& path) {
  if (isReservedFont(path)) return std::nullopt;
  std::ifstream in(path);
  if (!in) return std::nullopt;
  struct Raw {
    std::vector<Stroke> strokes;
    std::vector<uint32_t> references;
  };
  std::map<uint32_t, Raw> raw;
  Raw* current = nullptr;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      const size_t close = line.find(']');
      if (close == std::string::npos) return std::nullopt;
      std::string code = line.substr(1, close - 1);
      if (!code.empty() && code[0] == '#') code.erase(0, 1);
      char* end = nullptr;
      const unsigned long value = std::strtoul(code.c_str(), &end, 16);
      if (end == code.c_str() || *end != '\0') return std::nullopt;
      current = &raw[static_cast<uint32_t>(value)];
      continue;
    }
    if (current == nullptr) return std::nullopt;
    if (line[0] == 'C') {
      current->references.push_back(static_cast<uint32_t>(std::strtoul(line.c_str() + 1, nullptr, 16)));
      continue;
    }
    Stroke stroke;
    if (parseLffPath(line, stroke)) current->strokes.push_back(std::move(stroke));
  }
  // References pull in another glyph's paths first (a base letter, then its accent); a reference
  // loop or a missing glyph contributes nothing.
  std::map<uint32_t, Glyph> glyphs;
  std::function<void(uint32_t, std::vector<Stroke>&, std::set<uint32_t>&)> expand =
      [&](uint32_t code, std::vector<Stroke>& out, std::set<uint32_t>& active) {
        const auto it = raw.find(code);
        if (it == raw.end() || !active.insert(code).second) return;
        for (uint32_t ref : it->second.references) expand(ref, out, active);
        out.insert(out.end(), it->second.strokes.begin(), it->second.strokes.end());
        active.erase(code);
      };
  for (const auto& [code, entry] : raw) {
    Glyph glyph;
    std::set<uint32_t> active;
    expand(code, glyph.strokes, active);
    float lo = 0.0f, hi = 0.0f;
    bool first = true;
    for (const Stroke& s : glyph.strokes) {
      for (const Point& p : s) {
        lo = first ? p.x : std::min(lo, p.x);
        hi = first ? p.x : std::max(hi, p.x);
        first = false;
      }
    }
    glyph.left = lo;
    glyph.right = hi;
    glyphs.emplace(code, std::move(glyph));
  }
  return glyphs;
}

std::optional<Glyph> readHanziMedians(const std::string& jsonPath) {
  const auto text = slurp(jsonPath);
  if (!text) return std::nullopt;
  const std::string& s = *text;
  size_t pos = s.find("\"medians\"");
  if (pos == std::string::npos) return std::nullopt;
  pos = s.find('[', pos);
  if (pos == std::string::npos) return std::nullopt;
  // The value is [[[x, y], ...], ...]: track the bracket depth and read numbers at depth 3.
  Glyph glyph;
  int depth = 0;
  std::vector<float> numbers;
  for (; pos < s.size(); ++pos) {
    const char c = s[pos];
    if (c == '[') {
      ++depth;
      if (depth == 2) glyph.strokes.emplace_back();
      if (depth == 3) numbers.clear();
    } else if (c == ']') {
      if (depth == 3) {
        if (numbers.size() != 2) return std::nullopt;
        glyph.strokes.back().push_back({numbers[0], numbers[1]});
      }
      if (depth == 2 && glyph.strokes.back().empty()) return std::nullopt;
      if (--depth == 0) break;
    } else if (depth == 3 && (c == '-' || std::isdigit(static_cast<unsigned char>(c)))) {
      char* end = nullptr;
      numbers.push_back(std::strtof(s.c_str() + pos, &end));
      pos = static_cast<size_t>(end - s.c_str()) - 1;
    } else if (depth < 1 || depth > 3 || !(c == ',' || std::isspace(static_cast<unsigned char>(c)))) {
      return std::nullopt;
    }
  }
  if (depth != 0 || glyph.strokes.empty()) return std::nullopt;
  glyph.left = 0.0f;
  glyph.right = 1024.0f;
  return glyph;
}

Glyph hanziToGlyphSpace(const Glyph& medians) {
  Glyph out;
  for (const Stroke& s : medians.strokes) {
    Stroke t;
    for (const Point& p : s) t.push_back({p.x / 1024.0f, (900.0f - p.y) / 1024.0f});
    out.strokes.push_back(std::move(t));
  }
  out.left = 0.0f;
  out.right = 1.0f;
  return out;
}

}  // namespace ink
