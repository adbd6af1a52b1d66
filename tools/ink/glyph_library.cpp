// Building the glyph library from its table: reading the sources, cleaning the fonts' quirks,
// putting strokes in the direction people draw them and applying each allograph's edits.
#include "tools/ink/glyph_library.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "tools/ink/font_readers.h"
#include "tools/ink/handwriting_fonts.h"
#include "glyph_cleaning.h"
#include "math/core/hmc_code_stroke.inc"
#include "tools/ink/rng.h"

namespace ink {
namespace {

// Turns the rows of the allograph table into strokes in one common space, a capital letter 1 tall
// with y down, and draws ink from them. Each class is made once; a composition or word first makes
// the classes of its parts, so building is recursive and remembers its results. Sampling then
// picks an allograph by one of two routes, by style for the range styles or by an invented
// writer's habits, and hands the glyph to synthesize. The picks depend only on their arguments, so
// the same seed gives the same form again.
constexpr uint8_t kBoth = kRangeStyles | kWriterStyles;
// The macros turn the rows of both .def files into specs that differ in weight, styles and
// held-out flag. Row order within a code matters: it numbers the allographs, settles which range
// row is held out and gives the aK and wK edits their meaning.
const AllographSpec kSpecs[] = {
#define ALLOGRAPH(code, source, ref, edits, checked) {code, Source::source, ref, edits, checked, 1.0f, kBoth, false, ""},
#define WEIGHTED_ALLOGRAPH(code, source, ref, edits, checked, weight) \
  {code, Source::source, ref, edits, checked, weight, kBoth, false, ""},
#define WRITER_ALLOGRAPH(code, source, ref, edits, checked, label) \
  {code, Source::source, ref, edits, checked, 1.0f, kWriterStyles, false, label},
#define WRITER_HELD_OUT(code, source, ref, edits, checked, label) \
  {code, Source::source, ref, edits, checked, 1.0f, kWriterStyles, true, label},
#include "glyph_library.def"
#include "glyph_library_writers.def"
#undef WRITER_HELD_OUT
#undef WRITER_ALLOGRAPH
#undef WEIGHTED_ALLOGRAPH
#undef ALLOGRAPH
};

// Must keep the shape of the rows in HMC_CODE_STROKE_ROWS; only the code is used here.
struct CodeStrokeRow {
  uint16_t code, counts[6];
};
constexpr CodeStrokeRow kRecognizerCodes[] = {HMC_CODE_STROKE_ROWS};
// The symbol finder's classes that the math recognizer lacks.
constexpr uint16_t kFinderCodes[] = {0x233E, 0x2606, 0x263A, 0x2661};
// Initial consonants (19) and vowels (21) of modern Hangul, as compatibility jamo.
constexpr uint16_t kJamo[] = {0x3131, 0x3132, 0x3134, 0x3137, 0x3138, 0x3139, 0x3141, 0x3142, 0x3143, 0x3145,
                              0x3146, 0x3147, 0x3148, 0x3149, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E, 0x314F,
                              0x3150, 0x3151, 0x3152, 0x3153, 0x3154, 0x3155, 0x3156, 0x3157, 0x3158, 0x3159,
                              0x315A, 0x315B, 0x315C, 0x315D, 0x315E, 0x315F, 0x3160, 0x3161, 0x3162, 0x3163};

// Starts inside out, so the first point added sets all four sides, and empty() holds until then.
struct Box {
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  void add(Point p) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  bool empty() const { return minX > maxX; }
};

Box boxOf(const std::vector<Stroke>& strokes) {
  Box b;
  for (const Stroke& s : strokes) {
    for (const Point& p : s) b.add(p);
  }
  return b;
}

// An arc "@cx,cy,rx,ry,from,to": the ellipse's points from angle `from` to `to` (degrees; y down, so
// growing angles run clockwise on the page, -90 is the top), every 15 degrees at most, both ends
// included.
bool appendArc(const std::string& text, Stroke& s) {
  float v[6];
  const char* p = text.c_str() + 1;
  // The first five numbers must end at a comma and the sixth at the end of the text, so five or
  // seven numbers are refused.
  for (int k = 0; k < 6; ++k) {
    char* end = nullptr;
    v[k] = std::strtof(p, &end);
    if (end == p || (k < 5 && *end != ',') || (k == 5 && *end != '\0')) return false;
    p = end + 1;
  }
  const float sweep = v[5] - v[4];
  // A sweep of 90 degrees takes 6 steps and 7 points, one of 100 takes 7 steps and 8 points. A
  // sweep of zero still takes one step, giving the same point twice.
  const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / 15.0f)));
  for (int i = 0; i <= steps; ++i) {
    const float a = (v[4] + sweep * static_cast<float>(i) / static_cast<float>(steps)) * 3.14159265f / 180.0f;
    s.push_back({v[0] + v[2] * std::cos(a), v[1] + v[3] * std::sin(a)});
  }
  return true;
}

// Semicolons part strokes and blanks part points; arcs and "x,y" points may mix in one stroke.
// "0,0 1,1;0,1 1,0" gives two strokes of two points. A stroke without points fails the whole path,
// though a single semicolon at the very end does no harm.
std::optional<std::vector<Stroke>> parsePath(const std::string& text) {
  std::vector<Stroke> strokes;
  std::stringstream in(text);
  std::string strokeText;
  while (std::getline(in, strokeText, ';')) {
    std::stringstream points(strokeText);
    std::string point;
    Stroke s;
    while (points >> point) {
      if (point[0] == '@') {
        if (!appendArc(point, s)) return std::nullopt;
        continue;
      }
      const size_t comma = point.find(',');
      if (comma == std::string::npos) return std::nullopt;
      char* end = nullptr;
      const float x = std::strtof(point.c_str(), &end);
      // The first number has to stop exactly at the comma and the second at the end, so "1,2,3" or
      // stray letters are refused.
      if (end != point.c_str() + comma) return std::nullopt;
      const float y = std::strtof(point.c_str() + comma + 1, &end);
      if (*end != '\0') return std::nullopt;
      s.push_back({x, y});
    }
    if (s.empty()) return std::nullopt;
    strokes.push_back(std::move(s));
  }
  if (strokes.empty()) return std::nullopt;
  return strokes;
}

// Expects well-formed UTF-8. The lead byte tells how many bytes follow: C3 97 has one, giving 3 <<
// 6 | 0x17 = 0xD7. A sequence cut off at the end yields a value from the bytes there are.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    uint32_t v = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < s.size(); ++k) v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(v);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// Makes the classes of one library. Fonts and finished classes are kept in maps, so each is made
// once and pointers to them stay valid while the recursion adds more. As build adds to byCode_, a
// Builder serves for one build.
class Builder {
 public:
  explicit Builder(const FontPaths& paths) : paths_(paths) {}

  // Gives the classes in the order of libraryCodes. The first failure ends it, and out may then
  // hold the classes before it.
  bool build(std::vector<GlyphClass>& out, std::string* error) {
    // All rows must be in before the first resolve, since a part may name any code.
    for (const AllographSpec& spec : kSpecs) byCode_[spec.code].push_back(&spec);
    for (uint16_t code : libraryCodes()) {
      const GlyphClass* c = resolve(code);
      if (c == nullptr) {
        if (error) *error = error_;
        return false;
      }
      out.push_back(*c);
    }
    return true;
  }

 private:
  // Returns the finished class, making it and through make the classes of its parts if need be;
  // null means that error_ holds the reason.
  const GlyphClass* resolve(uint16_t code) {
    const auto done = resolved_.find(code);
    if (done != resolved_.end()) return &done->second;
    // A code met again while still being made is a composition that contains itself, which would
    // recurse without end. Codes left here after a failure do not matter, as build stops then.
    if (!active_.insert(code).second) return fail(code, "refers to itself");
    const auto specs = byCode_.find(code);
    if (specs == byCode_.end()) return fail(code, "has no allograph");
    GlyphClass c{code, {}};
    // The range set's last of three or more is held out (for every style).
    size_t rangeCount = 0, lastRange = 0;
    // Counted ahead of the loop that makes the glyphs, because the held-out row is known only once
    // all rows have been seen.
    for (size_t i = 0; i < specs->second.size(); ++i)
      if (specs->second[i]->styles & kRangeStyles) ++rangeCount, lastRange = i;
    for (size_t i = 0; i < specs->second.size(); ++i) {
      const AllographSpec* spec = specs->second[i];
      auto strokes = make(*spec);
      if (!strokes) return nullptr;
      // With range rows at 0, 1 and 2 and writer rows after them, row 2 is held out; with two
      // range rows, none is.
      const bool heldOut = rangeCount >= 3 && i == lastRange;
      // librecad_ describes the row made last, so it has to be read here, before the next call of
      // make.
      c.allographs.push_back({spec, Glyph{std::move(*strokes), 0.0f, 0.0f}, heldOut, heldOut || spec->writerHeldOut, librecad_});
      Box b = boxOf(c.allographs.back().glyph.strokes);
      c.allographs.back().glyph.left = b.minX;
      c.allographs.back().glyph.right = b.maxX;
    }
    active_.erase(code);
    return &resolved_.emplace(code, std::move(c)).first->second;
  }

  // Returns a null pointer so that a failing line can be a single return, also with ",
  // std::nullopt" or ", false" behind it. The first message is kept, as that is the one nearest
  // the cause.
  std::nullptr_t fail(uint16_t code, const std::string& why) {
    std::ostringstream s;
    s << "class 0x" << std::hex << code << ": " << why;
    if (error_.empty()) error_ = s.str();
    return nullptr;
  }

  // A font that cannot be read is kept as an empty list, so it is tried once and gives null from
  // then on.
  const std::vector<Glyph>* hershey(const std::string& file) {
    auto it = hershey_.find(file);
    if (it == hershey_.end()) {
      auto glyphs = readJhf(paths_.hersheyDir + "/" + file + ".jhf");
      it = hershey_.emplace(file, glyphs ? std::move(*glyphs) : std::vector<Glyph>{}).first;
    }
    return it->second.empty() ? nullptr : &it->second;
  }

  const std::map<uint32_t, Glyph>* lff() {
    if (!lffLoaded_) {
      // Set before reading, so a failed read is not repeated for each class.
      lffLoaded_ = true;
      if (auto glyphs = readLff(paths_.lffPath)) lff_ = std::move(*glyphs);
    }
    return lff_.empty() ? nullptr : &lff_;
  }

  // The bottom and top of the font's 'H' in its own units, y up; make scales the font by them.
  struct LffFont {
    std::map<uint32_t, Glyph> glyphs;
    float base = 0.0f, top = 0.0f;
  };
  // A LibreCAD font of the directory unicode.lff is in; null when it cannot be read or has no 'H'.
  const LffFont* otherLff(const std::string& file) {
    auto it = otherLff_.find(file);
    if (it == otherLff_.end()) {
      LffFont font;
      // Takes "fonts" from "fonts/unicode.lff", and the current directory when the path has no
      // slash.
      const size_t slash = paths_.lffPath.find_last_of('/');
      const std::string dir = slash == std::string::npos ? "." : paths_.lffPath.substr(0, slash);
      if (auto glyphs = readLff(dir + "/" + file + ".lff")) {
        const auto h = glyphs->find('H');
        if (h != glyphs->end() && !h->second.strokes.empty()) {
          font.base = 1e30f, font.top = -1e30f;
          for (const Stroke& s : h->second.strokes)
            for (const Point& p : s) font.base = std::min(font.base, p.y), font.top = std::max(font.top, p.y);
          // make divides by this height, so a font whose 'H' has none keeps no glyphs and counts
          // as unreadable.
          if (font.top > font.base) font.glyphs = std::move(*glyphs);
        }
      }
      it = otherLff_.emplace(file, std::move(font)).first;
    }
    return it->second.glyphs.empty() ? nullptr : &it->second;
  }

  // Which allograph of a part a composition or word takes: K of the range set ("aK", clamped to its
  // last; "ah" the last, the held-out one where the part has one) or K of the writer-only rows ("wK").
  struct PartRef {
    bool writerRows = false;
    size_t index = 0;
  };
  // Without such an edit the first range row is taken, and the last one given wins; other edits
  // are passed over. "r0 a2" gives index 2 of the range rows. "ah" is tested first, as it would
  // otherwise read as a0.
  static PartRef partAllograph(const std::string& edits) {
    std::stringstream in(edits);
    std::string e;
    PartRef ref;
    while (in >> e) {
      if (e == "ah") {
        ref = {false, SIZE_MAX};
      } else if (e[0] == 'a' || e[0] == 'w') {
        ref = {e[0] == 'w', static_cast<size_t>(std::strtoul(e.c_str() + 1, nullptr, 10))};
      }
    }
    return ref;
  }
  // An index too high is clamped for range rows but fails for writer rows: a5 of three gives the
  // third. The code is that of the composition, for the message. It also sets partLibrecad_, which
  // the caller must read before the next part.
  const Glyph* partGlyph(const GlyphClass& c, PartRef ref, uint16_t code) {
    std::vector<const Allograph*> set;
    for (const Allograph& a : c.allographs)
      if (ref.writerRows ? !a.forRanges() : a.forRanges()) set.push_back(&a);
    if (set.empty() || (ref.writerRows && ref.index >= set.size())) return fail(code, "no such part allograph");
    partLibrecad_ = set[std::min(ref.index, set.size() - 1)]->librecad;
    return &set[std::min(ref.index, set.size() - 1)]->glyph;
  }

  // Makes one row's strokes in glyph space: read or compose them, set the pen directions of font
  // paths, then apply the edits. It returns nothing on failure, with error_ set.
  std::optional<std::vector<Stroke>> make(const AllographSpec& spec) {
    std::vector<Stroke> strokes;
    // Whether it is made from LibreCAD: parts are resolved (and made) on the way, so this is kept
    // here and handed on at the end.
    bool librecad = spec.source == Source::Lff;
    const std::string ref = spec.ref;
    bool fromFont = false;
    switch (spec.source) {
      case Source::Hershey: {
        const size_t colon = ref.find(':');
        const std::vector<Glyph>* font = colon == std::string::npos ? nullptr : hershey(ref.substr(0, colon));
        if (font == nullptr) return fail(spec.code, "Hershey font of '" + ref + "' not readable"), std::nullopt;
        const unsigned long ch = std::strtoul(ref.c_str() + colon + 1, nullptr, 16);
        // Jhf glyphs are listed from character 32 on, so hex 41 is entry 33. The first test keeps
        // the unsigned subtraction from wrapping round.
        if (ch < 32 || ch - 32 >= font->size()) return fail(spec.code, "no glyph " + ref), std::nullopt;
        const Glyph& g = (*font)[ch - 32];
        // Hershey's roman capitals span y -12 to 9: 21 units are one glyph height.
        for (const Stroke& s : g.strokes) {
          // Moves the glyph's left side to x 0 and its baseline to y 1: y 9 gives (9 + 12) / 21 =
          // 1.
          Stroke t;
          for (const Point& p : s) t.push_back({(p.x - g.left) / 21.0f, (p.y + 12.0f) / 21.0f});
          strokes.push_back(std::move(t));
        }
        // Comes after the scaling, since its thresholds are in glyph heights.
        cleanFontStrokes(strokes);
        fromFont = true;
        break;
      }
      case Source::Lff: {
        // "XXXX" (or empty: the class code) in unicode.lff, "file:XXXX" in another LibreCAD font
        // beside it.
        const size_t colon = ref.find(':');
        const std::string file = colon == std::string::npos ? std::string() : ref.substr(0, colon);
        const std::string cpText = colon == std::string::npos ? ref : ref.substr(colon + 1);
        // Without a code point in the reference, the class code is looked up in the font.
        const uint32_t cp = cpText.empty() ? spec.code : static_cast<uint32_t>(std::strtoul(cpText.c_str(), nullptr, 16));
        if (file.empty()) {
          const auto* font = lff();
          if (font == nullptr) return fail(spec.code, "unicode.lff not readable"), std::nullopt;
          const auto it = font->find(cp);
          if (it == font->end()) return fail(spec.code, "not in unicode.lff"), std::nullopt;
          // LibreCAD capitals are 9 units tall on the baseline, y up.
          for (const Stroke& s : it->second.strokes) {
            // Flips the page: font y 9 becomes 0 and the baseline 1. Here x keeps the font's own
            // origin instead of starting at the glyph's left.
            Stroke t;
            for (const Point& p : s) t.push_back({p.x / 9.0f, (9.0f - p.y) / 9.0f});
            strokes.push_back(std::move(t));
          }
        } else {
          const LffFont* font = otherLff(file);
          if (font == nullptr) return fail(spec.code, "LibreCAD font '" + file + "' not readable"), std::nullopt;
          const auto it = font->glyphs.find(cp);
          if (it == font->glyphs.end() || it->second.strokes.empty())
            return fail(spec.code, "not in " + file + ".lff"), std::nullopt;
          // Fonts put their baseline and cap height where they like: their 'H' sets both.
          const float cap = font->top - font->base;
          // With an 'H' from -2 to 12 the height is 14, and a point at y 5 lands at (12 - 5) / 14
          // = 0.5.
          for (const Stroke& s : it->second.strokes) {
            Stroke t;
            for (const Point& p : s) t.push_back({(p.x - it->second.left) / cap, (font->top - p.y) / cap});
            strokes.push_back(std::move(t));
          }
        }
        // Joining has to come before cleaning: a short piece of a split path would otherwise pass
        // for a dot and shrink to a single point, which is not joined any more.
        joinSplitPaths(strokes);
        cleanFontStrokes(strokes);
        fromFont = true;
        break;
      }
      case Source::Drawn: {
        // fromFont stays false for drawn paths, so they keep the direction in which they are
        // written.
        auto parsed = parsePath(ref);
        if (!parsed) return fail(spec.code, "bad path"), std::nullopt;
        strokes = std::move(*parsed);
        break;
      }
      case Source::Composed: {
        // One choice holds for all parts of the composition; it cannot differ from part to part.
        const PartRef which = partAllograph(spec.edits);
        std::stringstream parts(ref);
        std::string part;
        while (std::getline(parts, part, '+')) {
          // A part of blanks only is erased whole here, so it fails as empty below.
          part.erase(0, part.find_first_not_of(' '));
          part.erase(part.find_last_not_of(' ') + 1);
          if (part.empty()) return fail(spec.code, "empty part"), std::nullopt;
          if (part[0] == '~' || part[0] == '=') {
            auto parsed = parsePath(part.substr(1));
            if (!parsed) return fail(spec.code, "bad part path"), std::nullopt;
            // A path after "~" is measured in the box of the parts before it, one after "=" in
            // glyph space, so the order of the parts matters. The box is taken once, before any of
            // the path's own strokes join.
            const Box b = boxOf(strokes);
            for (Stroke& s : *parsed) {
              for (Point& p : s) {
                if (part[0] == '~' && !b.empty()) {
                  // In a box from x 0.2 to 0.8, x 0 gives 0.2 and x 1 gives 0.8; values outside 0
                  // to 1 fall outside the box. With no part before it, the path is taken as it
                  // stands.
                  p = {b.minX + p.x * (b.maxX - b.minX), b.minY + p.y * (b.maxY - b.minY)};
                }
              }
              strokes.push_back(std::move(s));
            }
            continue;
          }
          // Reading hex stops at the "@", so the whole part can be passed.
          const uint16_t code = static_cast<uint16_t>(std::strtoul(part.c_str(), nullptr, 16));
          // Scale in x and y, then shift in x and y. Fields left out keep these values: "@0.5"
          // halves the width and changes nothing else.
          float t[4] = {1.0f, 1.0f, 0.0f, 0.0f};
          const size_t at = part.find('@');
          if (at != std::string::npos) {
            std::stringstream nums(part.substr(at + 1));
            std::string n;
            for (int k = 0; k < 4 && std::getline(nums, n, ','); ++k) t[k] = std::strtof(n.c_str(), nullptr);
          }
          const GlyphClass* c = resolve(code);
          if (c == nullptr) return std::nullopt;
          const Glyph* part = partGlyph(*c, which, spec.code);
          if (part == nullptr) return std::nullopt;
          const Glyph& g = *part;
          // Has to follow partGlyph directly: resolving the next part can run make again and
          // overwrite partLibrecad_.
          librecad = librecad || partLibrecad_;
          for (const Stroke& s : g.strokes) {
            // Scaled about the origin first and shifted after: x 1 with scale 0.5 and shift 0.25
            // gives 0.75.
            Stroke u;
            for (const Point& p : s) u.push_back({p.x * t[0] + t[2], p.y * t[1] + t[3]});
            strokes.push_back(std::move(u));
          }
        }
        break;
      }
      case Source::Word: {
        const PartRef which = partAllograph(spec.edits);
        float x = 0.0f;
        for (uint32_t letter : decodeUtf8(ref)) {
          const GlyphClass* c = resolve(static_cast<uint16_t>(letter));
          if (c == nullptr) return std::nullopt;
          const Glyph* part = partGlyph(*c, which, spec.code);
          if (part == nullptr) return std::nullopt;
          const Glyph& g = *part;
          librecad = librecad || partLibrecad_;
          for (const Stroke& s : g.strokes) {
            Stroke u;
            // Brings the letter's left edge to the pen position x, wherever its glyph starts.
            for (const Point& p : s) u.push_back({p.x - g.left + x, p.y});
            strokes.push_back(std::move(u));
          }
          // A letter as thin as a single upright line counts as 0.1 wide, so it still moves the
          // pen by 0.25.
          x += std::max(g.right - g.left, 0.1f) + 0.15f;  // letters a little apart, as written
        }
        break;
      }
    }
    // Runs before the edits, so their reversals apply to the directions found here. Parts of
    // compositions had this done when they were made, and an "n" in the edits leaves the font's
    // directions alone.
    if (fromFont && std::string(spec.edits).find('n') == std::string::npos) humanDirections(strokes);
    if (!applyEdits(spec, strokes)) return std::nullopt;
    // Checked after the edits, since they can delete the last stroke.
    if (strokes.empty()) return fail(spec.code, std::string(spec.ref) + " has no strokes"), std::nullopt;
    // Set at the very end, because making the parts has overwritten it on the way.
    librecad_ = librecad;
    return strokes;
  }

  // Applies the edits from left to right, each to the list the one before it left: "d0 d0" removes
  // the first two strokes. Any bad edit fails the class.
  bool applyEdits(const AllographSpec& spec, std::vector<Stroke>& strokes) {
    std::stringstream in(spec.edits);
    std::string e;
    while (in >> e) {
      // An edit without a number reads as 0 and so means the first stroke.
      const size_t k = static_cast<size_t>(std::strtoul(e.c_str() + 1, nullptr, 10));
      switch (e[0]) {
        // These are read elsewhere, by partAllograph and make, and change nothing here.
        case 'a':
        case 'w':
        case 'n':
          break;
        case 'r':
          if (k >= strokes.size()) return fail(spec.code, "edit " + e + " out of range"), false;
          std::reverse(strokes[k].begin(), strokes[k].end());
          break;
        case 'd':
          if (k >= strokes.size()) return fail(spec.code, "edit " + e + " out of range"), false;
          strokes.erase(strokes.begin() + static_cast<long>(k));
          break;
        case 'j':
          if (k + 1 >= strokes.size()) return fail(spec.code, "edit " + e + " out of range"), false;
          // The next stroke's points go on the end of this one, without a check that the ends
          // meet: a gap becomes a straight line. "j0" on three strokes leaves two.
          strokes[k].insert(strokes[k].end(), strokes[k + 1].begin(), strokes[k + 1].end());
          strokes.erase(strokes.begin() + static_cast<long>(k) + 1);
          break;
        case 'o': {
          // "o2,0,1" puts the third stroke first. Each stroke must be named exactly once, so a
          // reordering can neither lose nor double one.
          std::vector<Stroke> reordered;
          std::set<size_t> seen;
          std::stringstream list(e.substr(1));
          std::string n;
          while (std::getline(list, n, ',')) {
            const size_t i = static_cast<size_t>(std::strtoul(n.c_str(), nullptr, 10));
            if (i >= strokes.size() || !seen.insert(i).second) return fail(spec.code, "bad order " + e), false;
            reordered.push_back(strokes[i]);
          }
          if (reordered.size() != strokes.size()) return fail(spec.code, "order " + e + " incomplete"), false;
          strokes = std::move(reordered);
          break;
        }
        default:
          return fail(spec.code, "unknown edit " + e), false;
      }
    }
    return true;
  }

  FontPaths paths_;
  // Rows of each code in table order, as pointers into kSpecs.
  std::map<uint16_t, std::vector<const AllographSpec*>> byCode_;
  // A map, so the pointers resolve gives out survive later insertions.
  std::map<uint16_t, GlyphClass> resolved_;
  // Codes whose making has begun but not ended.
  std::set<uint16_t> active_;
  std::map<std::string, std::vector<Glyph>> hershey_;
  std::map<uint32_t, Glyph> lff_;
  bool lffLoaded_ = false;
  std::map<std::string, LffFont> otherLff_;
  bool librecad_ = false, partLibrecad_ = false;  // of the allograph being made, and of its last part
  std::string error_;
};

}  // namespace

const std::vector<AllographSpec>& allographSpecs() {
  static const std::vector<AllographSpec> specs(std::begin(kSpecs), std::end(kSpecs));
  return specs;
}

const std::vector<uint16_t>& libraryCodes() {
  static const std::vector<uint16_t> codes = [] {
    std::vector<uint16_t> out;
    for (const CodeStrokeRow& row : kRecognizerCodes) out.push_back(row.code);
    out.insert(out.end(), std::begin(kFinderCodes), std::end(kFinderCodes));
    std::sort(out.begin(), out.end());
    // Added after the sort, so the jamo stay together at the end and the list as a whole must not
    // be taken as sorted.
    out.insert(out.end(), std::begin(kJamo), std::end(kJamo));
    return out;
  }();
  return codes;
}

FontPaths defaultFontPaths() { return {defaultHersheyDir(), defaultLffPath()}; }

std::optional<GlyphLibrary> GlyphLibrary::load(const FontPaths& paths, std::string* error) {
  GlyphLibrary library;
  Builder builder(paths);
  if (!builder.build(library.classes_, error)) return std::nullopt;
  return library;
}

// Works on a copy. Held-out flags stay as they were set for the full library, but allograph
// indices move up where one is removed, so they do not carry over between the two libraries.
GlyphLibrary GlyphLibrary::withoutLibrecad() const {
  GlyphLibrary out = *this;
  for (GlyphClass& c : out.classes_) {
    std::vector<Allograph> kept;
    for (const Allograph& a : c.allographs)
      if (!a.librecad) kept.push_back(a);
    // A class needs a form the range styles draw and one writers draw.
    bool ranges = false, writers = false;
    for (const Allograph& a : kept) ranges = ranges || (a.forRanges() && !a.heldOut), writers = writers || (a.forWriters() && !a.writerHeldOut);
    // Otherwise the class keeps all its allographs, LibreCAD ones too; without a usable form,
    // picking would have nothing to choose from.
    if (ranges && writers) c.allographs = std::move(kept);
  }
  return out;
}

// Searches from the front and gives null for a code that has no class.
const GlyphClass* GlyphLibrary::find(uint16_t code) const {
  for (const GlyphClass& c : classes_) {
    if (c.code == code) return &c;
  }
  return nullptr;
}

// For writer styles the seed first invents a writer; the other styles pick an allograph and
// synthesize it directly.
Ink GlyphLibrary::sample(const GlyphClass& glyphClass, Style style, const Placement& where, uint64_t seed,
                         size_t* allographIndex) const {
  if (byWriters(style)) {
    std::vector<AllographUse> uses;
    Ink ink = sample(glyphClass, drawWriter(style, seed), where, mix64(seed ^ 0x3A17E5ull), &uses);
    // A word reports one use per letter and a font glyph reports none; in both cases the index
    // given is 0.
    if (allographIndex) *allographIndex = uses.size() == 1 ? uses[0].allograph : 0;
    return ink;
  }
  // The local variable hides the method's name, hence the qualified call.
  const size_t pick = GlyphLibrary::pick(glyphClass, style, seed);
  if (allographIndex) *allographIndex = pick;
  // The seed is mixed with its own constant, so the shaping does not repeat the draws that made
  // the pick.
  return synthesize(glyphClass.allographs[pick].glyph, style, where, mix64(seed ^ 0x5EEDull));
}

size_t GlyphLibrary::pick(const GlyphClass& glyphClass, Style style, uint64_t seed) {
  // Uses the same writer and the same mixed seed as sample, so both arrive at the same pick.
  if (byWriters(style)) return pick(glyphClass, drawWriter(style, seed), mix64(seed ^ 0x3A17E5ull));
  Rng rng(seed);
  std::vector<size_t> usable, heldOut;
  for (size_t i = 0; i < glyphClass.allographs.size(); ++i) {
    if (!glyphClass.allographs[i].forRanges()) continue;
    (glyphClass.allographs[i].heldOut ? heldOut : usable).push_back(i);
  }
  // Equal weights draw as a uniform index, so classes without weights keep the ink of their seeds.
  bool weighted = false;
  float total = 0.0f;
  for (size_t i : usable) {
    const float w = glyphClass.allographs[i].spec->weight;
    weighted = weighted || w != glyphClass.allographs[usable[0]].spec->weight;
    total += w;
  }
  // Needs at least one range allograph that is not held out. In the weighted draw this last one
  // also stands when rounding keeps u from dropping below zero.
  size_t pick = usable.back();
  if (!weighted) {
    pick = usable[rng.below(static_cast<uint32_t>(usable.size()))];
  } else {
    // With weights 1 and 3 and a draw of 0.5, u is 2, then 1, then -2, which picks the second.
    float u = static_cast<float>(rng.unit()) * total;
    for (size_t i : usable) {
      u -= glyphClass.allographs[i].spec->weight;
      if (u < 0.0f) {
        pick = i;
        break;
      }
    }
  }
  // The coin is tossed only for this style and only where a form is held out, and it comes after
  // the ordinary draw, which it replaces half the time.
  if (style == Style::HeldOut && !heldOut.empty() && rng.chance(0.5f)) pick = heldOut[0];
  return pick;
}

namespace {

// One of the allographs by their weights, u uniform in [0, 1).
size_t weightedPick(const GlyphClass& c, const std::vector<size_t>& among, double u) {
  double total = 0.0;
  for (size_t i : among) total += c.allographs[i].spec->weight;
  double at = u * total;
  for (size_t i : among) {
    at -= c.allographs[i].spec->weight;
    if (at < 0.0) return i;
  }
  // Reached when rounding leaves the rest at zero or just above; the list must not be empty.
  return among.back();
}

// The top 53 bits times 2 to the power -53: as fine as a double can hold and always below 1.
double unitOf(uint64_t bits) { return static_cast<double>(bits >> 11) * (1.0 / 9007199254740992.0); }

// One row from another source makes it an ordinary class, whose allographs are then picked whole.
bool isWordClass(const GlyphClass& c) {
  for (const Allograph& a : c.allographs)
    if (a.spec->source != Source::Word) return false;
  return !c.allographs.empty();
}

}  // namespace

// Picks the writer's habitual form most readily and another now and then. Held-out forms are open
// only to held-out writers.
size_t GlyphLibrary::pick(const GlyphClass& glyphClass, const Writer& writer, uint64_t seed) {
  std::vector<size_t> allowed, heldOut;
  for (size_t i = 0; i < glyphClass.allographs.size(); ++i) {
    const Allograph& a = glyphClass.allographs[i];
    if (!a.forWriters() || (a.writerHeldOut && !writer.heldOut)) continue;
    allowed.push_back(i);
    if (a.writerHeldOut) heldOut.push_back(i);
  }
  // The writer's own form of the class, the same on every page.
  const uint64_t habit = mix64(writer.habits ^ (0xC1A55ull * (glyphClass.code + 1u)));
  // A held-out writer settles on a held-out form in about half the classes that have one. The
  // constants 3 and 4 make this draw and the next independent.
  const std::vector<size_t>& preferredAmong = !heldOut.empty() && unitOf(mix64(habit ^ 3)) < 0.5 ? heldOut : allowed;
  const size_t preferred = weightedPick(glyphClass, preferredAmong, unitOf(mix64(habit ^ 4)));
  Rng rng(mix64(seed ^ 0x9A1C5ull));
  if (rng.chance(writer.consistency)) return preferred;
  // This draw may land on the preferred form again: with consistency 0.8 and two forms of equal
  // weight, the habitual one comes up 0.9 of the time.
  return weightedPick(glyphClass, allowed, rng.unit());
}

// Adds to uses, if given, one entry for each library allograph taken, without clearing it first.
Glyph GlyphLibrary::writerGlyph(const GlyphClass& glyphClass, const Writer& writer, uint64_t seed,
                                std::vector<AllographUse>* uses) const {
  // A font writer draws the font's glyph where the font has the class (no library allograph used).
  if (writer.font >= 0) {
    // Where the font lacks the class, the writer falls back on the library's forms.
    if (auto g = handwritingFontGlyph(writer.font, glyphClass.code)) return *g;
  }
  if (!isWordClass(glyphClass)) {
    const size_t k = pick(glyphClass, writer, seed);
    if (uses) uses->push_back({glyphClass.code, static_cast<uint16_t>(k)});
    return glyphClass.allographs[k].glyph;
  }
  // A word in the writer's own letters, a little apart as the writer spaces them.
  Glyph out;
  // Between 0.09 and 0.21, drawn from the habits, so a writer spaces all words alike.
  const float gap = 0.15f * static_cast<float>(0.6 + 0.8 * unitOf(mix64(writer.habits ^ 0x5BACEull)));
  float x = 0.0f;
  uint64_t k = 0;
  // Only the spelling of the first row is used; its edits and ready-made strokes play no part, as
  // each letter is picked anew for the writer.
  for (uint32_t letter : decodeUtf8(glyphClass.allographs[0].spec->ref)) {
    const GlyphClass* c = find(static_cast<uint16_t>(letter));
    // A letter without a class is left out and takes no space.
    if (c == nullptr) continue;
    // The counter gives each letter its own seed, so the same letter twice in a word may take
    // different forms.
    const Glyph g = writerGlyph(*c, writer, mix64(seed ^ (++k * 0x9E3779B97F4A7C15ull)), uses);
    for (const Stroke& s : g.strokes) {
      Stroke u;
      for (const Point& p : s) u.push_back({p.x - g.left + x, p.y});
      out.strokes.push_back(std::move(u));
    }
    x += std::max(g.right - g.left, 0.1f) + gap;
  }
  out.left = 0.0f;
  // Takes off the gap after the last letter; a word with no letters gets width 0 instead of a
  // negative one.
  out.right = std::max(0.0f, x - gap);
  return out;
}

Ink GlyphLibrary::sample(const GlyphClass& glyphClass, const Writer& writer, const Placement& where, uint64_t seed,
                         std::vector<AllographUse>* uses) const {
  const Glyph g = writerGlyph(glyphClass, writer, seed, uses);
  // The class code goes along here, which the style route does not pass.
  return synthesize(g, writer, where, mix64(seed ^ 0x5EEDull), glyphClass.code);
}

}  // namespace ink
