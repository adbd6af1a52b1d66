// The reader of real writers' characters and their normalisation.
#include "tools/ink/real_chars.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "tools/ink/rng.h"

namespace ink {
namespace {

// --- A small reader of the records' JSON ------------------------------------------------------------

// The values a record holds: strings, integers and arrays of them, in objects.
struct Json {
  // The kind says which of the fields below holds the value. An empty array parses as Array with
  // no items, even where coordinates were expected, because only a first digit or minus sign makes
  // it Numbers.
  enum Kind { Null, String, Number, Array, Numbers, Object } kind = Null;
  std::string text;
  double number = 0;
  std::vector<Json> items;
  std::vector<double> numbers;  // an array of numbers only (the coordinates), kept flat
  std::vector<std::pair<std::string, Json>> members;
  // Searches in file order, so the first of two equal keys wins. The pointer goes into this
  // object's own storage and lasts only as long as the object does, unchanged.
  const Json* member(const char* key) const {
    for (const auto& [k, v] : members)
      if (k == key) return &v;
    return nullptr;
  }
};

// A recursive descent over one string, with at_ as the single cursor that every method moves
// forward. After a method returns false, the cursor and the output may be half advanced, so the
// whole result must be dropped. Output is appended to, so parse needs a fresh Json.
class JsonParser {
 public:
  explicit JsonParser(const std::string& s) : s_(s) {}
  bool parse(Json* out) {
    if (!value(out, 0)) return false;
    space();
    // Anything but white space after the value makes the line invalid, so two records run together
    // on one line are refused.
    return at_ == s_.size();
  }

 private:
  void space() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\r' || s_[at_] == '\n')) ++at_;
  }
  bool literal(const char* word) {
    const size_t n = std::strlen(word);
    if (s_.compare(at_, n, word) != 0) return false;
    at_ += n;
    return true;
  }
  bool string(std::string* out) {
    if (at_ >= s_.size() || s_[at_] != '"') return false;
    ++at_;
    while (at_ < s_.size() && s_[at_] != '"') {
      char c = s_[at_++];
      if (c == '\\') {
        if (at_ >= s_.size()) return false;
        c = s_[at_++];
        switch (c) {
          case 'n': c = '\n'; break;
          case 't': c = '\t'; break;
          case 'r': c = '\r'; break;
          case 'b': c = '\b'; break;
          case 'f': c = '\f'; break;
          case 'u': {
            if (at_ + 4 > s_.size()) return false;
            const unsigned long u = std::strtoul(s_.substr(at_, 4).c_str(), nullptr, 16);
            at_ += 4;
            // The records' texts are ASCII; anything else is kept as UTF-8 of the basic plane.
            if (u < 0x80) {
              c = static_cast<char>(u);
            } else if (u < 0x800) {
              out->push_back(static_cast<char>(0xC0 | (u >> 6)));
              c = static_cast<char>(0x80 | (u & 0x3F));
            } else {
              out->push_back(static_cast<char>(0xE0 | (u >> 12)));
              out->push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
              c = static_cast<char>(0x80 | (u & 0x3F));
            }
            break;
          }
          default: break;  // \" \\ \/ stand for themselves
        }
      }
      out->push_back(c);
    }
    if (at_ >= s_.size()) return false;
    ++at_;
    return true;
  }
  bool value(Json* out, int depth) {
    // Each nested array or object costs a level of recursion, so this bound keeps a deeply
    // bracketed line from using up the stack.
    if (depth > 16) return false;  // the records nest three deep
    space();
    if (at_ >= s_.size()) return false;
    const char c = s_[at_];
    if (c == '"') {
      out->kind = Json::String;
      return string(&out->text);
    }
    if (c == '[') {
      // An array that starts with a number holds numbers only: the coordinates, read straight into
      // one vector (most of a record).
      size_t first = at_ + 1;
      while (first < s_.size() && (s_[first] == ' ' || s_[first] == '\t')) ++first;
      // For [[1,2],[3,4]] the outer array fails this test and goes on to the general branch, while
      // both inner ones pass it. Once here there is no way back: a string after the first number
      // fails the parse.
      if (first < s_.size() && (s_[first] == '-' || (s_[first] >= '0' && s_[first] <= '9'))) {
        out->kind = Json::Numbers;
        at_ = first;
        for (;;) {
          double v = 0;
          if (!number(&v)) return false;
          out->numbers.push_back(v);
          space();
          if (at_ >= s_.size()) return false;
          const char next = s_[at_++];
          if (next == ']') return true;
          if (next != ',') return false;
          space();
        }
      }
    }
    if (c == '[' || c == '{') {
      const bool object = c == '{';
      out->kind = object ? Json::Object : Json::Array;
      ++at_;
      space();
      if (at_ < s_.size() && s_[at_] == (object ? '}' : ']')) return ++at_, true;
      for (;;) {
        space();
        if (object) {
          std::string key;
          if (!string(&key)) return false;
          space();
          if (at_ >= s_.size() || s_[at_++] != ':') return false;
          out->members.emplace_back(std::move(key), Json{});
          // The reference to back() stays valid through the recursion, since the nested call fills
          // the child's own vectors and does not touch this one.
          if (!value(&out->members.back().second, depth + 1)) return false;
        } else {
          out->items.emplace_back();
          if (!value(&out->items.back(), depth + 1)) return false;
        }
        space();
        if (at_ >= s_.size()) return false;
        const char next = s_[at_++];
        if (next == (object ? '}' : ']')) return true;
        if (next != ',') return false;
      }
    }
    if (literal("null")) return true;
    // Both words become a Number whose value stays 0, so true and false cannot be told apart
    // afterwards. They are accepted so that a record with such a field still parses.
    if (literal("true") || literal("false")) return out->kind = Json::Number, true;
    out->kind = Json::Number;
    return number(&out->number);
  }
  bool number(double* v) {
    char* end = nullptr;
    *v = std::strtod(s_.c_str() + at_, &end);
    // When strtod reads nothing, end stays at the start. This is also where an unknown word ends
    // up, since value() tries a number last.
    if (end == s_.c_str() + at_) return false;
    at_ = static_cast<size_t>(end - s_.c_str());
    // An overflowing number such as 1e999 comes back from strtod as infinity, and strtod also
    // reads the words inf and nan; all of these are refused here.
    return std::isfinite(*v);
  }

  // Held by reference, so the string must outlive the parser and stay unchanged while it runs.
  const std::string& s_;
  size_t at_ = 0;
};

// Lines of a gzip file.
class GzLines {
 public:
  explicit GzLines(const std::string& path) : file_(gzopen(path.c_str(), "rb")) {}
  ~GzLines() {
    if (file_ != nullptr) gzclose(file_);
  }
  GzLines(const GzLines&) = delete;
  GzLines& operator=(const GzLines&) = delete;
  bool ok() const { return file_ != nullptr; }
  // A line longer than the buffer arrives in several pieces, which are joined until one ends in a
  // newline. A last line without a newline is still returned. False means the end of the data or a
  // read error, which failed() tells apart, and ok() must have been true before the first call.
  bool next(std::string* line) {
    line->clear();
    char buf[65536];
    while (gzgets(file_, buf, sizeof buf) != nullptr) {
      line->append(buf);
      if (!line->empty() && line->back() == '\n') {
        line->pop_back();
        return true;
      }
    }
    return !line->empty();
  }
  bool failed() {
    int code = Z_OK;
    gzerror(file_, &code);
    return code != Z_OK && code != Z_STREAM_END;
  }

 private:
  gzFile file_;
};

constexpr const char* kCategoryFiles[kRealCategoryCount] = {"1a", "1b", "1c", "1d"};

// The signs of the release's fourth category that the recognizers have a class for.
constexpr char kSigns[] = "!#$%&'()*+,-./:;<=>?@[\\]{|}~";

float dist(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The two failures are treated differently by readRealChars: a record without a point is counted
// and passed over, while a malformed one ends the whole read with an error.
enum class Strokes { Read, NoPoint, Malformed };

// A record's strokes to a RealChar: y down, repeated points dropped, longer side 1.
Strokes normalise(const Json& strokes, RealChar* out) {
  std::vector<std::vector<Point>> raw;
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (const Json& s : strokes.items) {
    if (s.kind != Json::Array || s.items.size() != 2) return Strokes::Malformed;
    // A stroke without points is an empty array either way.
    const Json& xs = s.items[0];
    const Json& ys = s.items[1];
    // Either list may be empty and so have kind Array rather than Numbers. The size comparison
    // below still refuses an empty list paired with a filled one.
    const bool emptyX = xs.kind == Json::Array && xs.items.empty(), emptyY = ys.kind == Json::Array && ys.items.empty();
    if ((xs.kind != Json::Numbers && !emptyX) || (ys.kind != Json::Numbers && !emptyY) ||
        xs.numbers.size() != ys.numbers.size())
      return Strokes::Malformed;
    std::vector<Point> stroke;
    // Counts the points as recorded, before repeated ones are dropped, and includes strokes that
    // turn out empty.
    out->recorded += static_cast<uint32_t>(xs.numbers.size());
    for (size_t i = 0; i < xs.numbers.size(); ++i) {
      // Digitizer units: integers well inside what a float holds exactly.
      if (std::fabs(xs.numbers[i]) > 1e7 || std::fabs(ys.numbers[i]) > 1e7) return Strokes::Malformed;
      // The tablet's y axis points up; glyph space's points down.
      const Point p{static_cast<float>(xs.numbers[i]), -static_cast<float>(ys.numbers[i])};
      // Only a point equal to the one just before it is dropped; a pen that comes back to an
      // earlier place keeps that point.
      if (!stroke.empty() && stroke.back().x == p.x && stroke.back().y == p.y) continue;
      stroke.push_back(p);
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    if (!stroke.empty()) raw.push_back(std::move(stroke));
  }
  if (raw.empty()) return Strokes::NoPoint;
  // The floor of one unit keeps a single dot from dividing by zero; its width and height come out
  // 0. With x from 100 to 300 and y from 50 to 150, side is 200, so width is 1, height 0.5 and
  // unit 0.005, and the point at y = 150 lands at 0, the top.
  const float side = std::max({maxX - minX, maxY - minY, 1.0f});
  out->strokes.clear();
  for (const auto& s : raw) {
    Stroke t;
    for (const Point& p : s) t.push_back({(p.x - minX) / side, (p.y - minY) / side});
    out->strokes.push_back(std::move(t));
  }
  out->width = (maxX - minX) / side;
  out->height = (maxY - minY) / side;
  out->unit = 1.0f / side;
  return Strokes::Read;
}

// A path resampled every `step` along its length (its ends kept).
Stroke resample(const Stroke& s, float step) {
  Stroke out{s.front()};
  // The distance already walked since the last sample, taken over from segment to segment so that
  // corners don't upset the spacing. With step 1 and points at 0, 0.6 and 1.5 on a line, the first
  // segment yields nothing and carries 0.6; the second places a sample 0.4 in, at 1.0, and carries
  // 0.5.
  float carried = 0.0f;
  for (size_t i = 1; i < s.size(); ++i) {
    const float d = dist(s[i - 1], s[i]);
    if (d <= 0.0f) continue;
    float at = step - carried;
    while (at <= d) {
      const float f = at / d;
      out.push_back({s[i - 1].x + (s[i].x - s[i - 1].x) * f, s[i - 1].y + (s[i].y - s[i - 1].y) * f});
      at += step;
    }
    carried = d - (at - step);
  }
  // The true end is added only when it lies more than a quarter step from the last sample;
  // otherwise it replaces that sample, so no tiny last segment remains. In the example above the
  // gap is 0.5, so 1.5 is added.
  if (dist(out.back(), s.back()) > 0.25f * step) out.push_back(s.back());
  else out.back() = s.back();
  return out;
}

// Gaussian smoothing along an evenly resampled path. Near the ends the window shrinks to what lies
// on both sides, so the ends stay where the pen put them.
Stroke smooth(const Stroke& s, float sigmaPoints) {
  const int n = static_cast<int>(s.size());
  // The Gaussian is cut off at 2.5 sigma. A sigma of 2 points reaches 5 neighbours to each side
  // and needs 6 weights, as both sides share them.
  const int reach = static_cast<int>(std::ceil(2.5f * sigmaPoints));
  if (n < 3 || reach < 1) return s;
  std::vector<float> weights(static_cast<size_t>(reach) + 1);
  for (int k = 0; k <= reach; ++k) weights[static_cast<size_t>(k)] = std::exp(-0.5f * (k * k) / (sigmaPoints * sigmaPoints));
  Stroke out(s.size());
  for (int i = 0; i < n; ++i) {
    // The window stays symmetric: r is 0 at the first and last points, which are copied as they
    // are, then 1, 2 and so on up to reach. A window cut off on one side only would pull the ends
    // inwards. Dividing by w makes up for the weights left out.
    const int r = std::min({reach, i, n - 1 - i});
    float x = 0, y = 0, w = 0;
    for (int k = -r; k <= r; ++k) {
      const float wk = weights[static_cast<size_t>(std::abs(k))];
      x += wk * s[static_cast<size_t>(i + k)].x, y += wk * s[static_cast<size_t>(i + k)].y, w += wk;
    }
    out[static_cast<size_t>(i)] = {x / w, y / w};
  }
  return out;
}

}  // namespace

const char* realCategoryName(RealCategory category) {
  switch (category) {
    case RealCategory::Digit: return "digits";
    case RealCategory::Upper: return "upper";
    case RealCategory::Lower: return "lower";
    case RealCategory::Symbol: return "symbols";
  }
  return "?";
}

bool isRealValidationSite(int site) {
  return std::find(std::begin(kRealValidationSites), std::end(kRealValidationSites), site) != std::end(kRealValidationSites);
}

bool parseRealSplit(const std::string& name, RealSplit* split) {
  // The split is written only for a known name, so on false the caller's value is unchanged.
  if (name == "real-train") return *split = RealSplit::Train, true;
  if (name == "real-validation") return *split = RealSplit::Validation, true;
  return false;
}

bool parseRealPageStyle(const std::string& name, RealSplit* split, Style* style) {
  if (!parseRealSplit(name, split)) return false;
  *style = *split == RealSplit::Validation ? Style::FontValidation : Style::FontTrain;
  return true;
}

uint16_t realLabelCode(const std::string& label) {
  // This label is two backslash characters after the JSON escapes are undone. It has to be tested
  // before the length check, which would refuse it.
  if (label == "\\\\") return '\\';
  if (label.size() != 1) return 0;  // the escaped double quote among them: no class
  const char c = label[0];
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return static_cast<uint16_t>(c);
  // strchr also finds the terminating zero of kSigns, so a label that is a lone NUL must be
  // excluded by hand. A result of 0 means no class, and readRealChars counts such records as
  // unmapped.
  return std::strchr(kSigns, c) != nullptr && c != '\0' ? static_cast<uint16_t>(c) : 0;
}

bool realCategoryOf(uint16_t code, RealCategory* category) {
  if (code >= '0' && code <= '9') return *category = RealCategory::Digit, true;
  if (code >= 'A' && code <= 'Z') return *category = RealCategory::Upper, true;
  if (code >= 'a' && code <= 'z') return *category = RealCategory::Lower, true;
  if (code > 0 && code < 0x80 && std::strchr(kSigns, static_cast<char>(code)) != nullptr)
    return *category = RealCategory::Symbol, true;
  return false;
}

std::string realCharsDir(const std::string& fallback) {
  // A set but empty variable counts as unset, so passing --unipen= with nothing after it brings
  // back the fallback.
  const char* env = std::getenv("INK_UNIPEN_DIR");
  return env != nullptr && *env != '\0' ? std::string(env) : fallback;
}

// Removes the argument by closing up argv in place and returns the new count, which the caller
// must use from then on. The directory travels through the environment to realCharsDir, so this
// has to run before the characters are loaded. If the argument is given twice, the last one wins.
int takeUnipenArgument(int argc, char** argv) {
  int kept = 0;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--unipen=", 9) == 0) setenv("INK_UNIPEN_DIR", argv[i] + 9, 1);
    else argv[kept++] = argv[i];
  }
  return kept;
}

bool takeFlag(int& argc, char** argv, const char* flag) {
  bool seen = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], flag) == 0) seen = true;
    else argv[kept++] = argv[i];
  }
  // kept starts at 1 to leave the program name alone, so with an argc of 0 it would be too large
  // without this minimum.
  argc = std::min(argc, kept);
  return seen;
}

std::optional<RealCharSet> readRealChars(const std::string& dir, RealSplit split, std::string* error) {
  RealCharSet set;
  // Shared by the four files, so a writer name gets one number wherever it appears.
  std::map<std::string, uint32_t> writerIds;
  for (int c = 0; c < kRealCategoryCount; ++c) {
    const std::string path = dir + "/unipen_" + kCategoryFiles[c] + ".jsonl.gz";
    GzLines lines(path);
    if (!lines.ok()) {
      *error = "cannot open " + path;
      return std::nullopt;
    }
    std::string line;
    long number = 0;
    while (lines.next(&line)) {
      ++number;
      if (line.empty()) continue;
      // The other split's records are skipped unparsed (their site is read where the record has it).
      if (split != RealSplit::All) {
        // The search text is nine characters long, so the digits start at at + 9, and the length
        // test makes sure that two characters are there. A record spaced differently isn't found
        // here and takes the slower way through the parser, where the split is checked again.
        const size_t at = line.find("\"site\":\"S");
        if (at != std::string::npos && at + 11 < line.size()) {
          const int siteNumber = std::atoi(line.c_str() + at + 9);
          // The two sides differ exactly when the record belongs to the other split: for Train, a
          // validation site gives true != false and is skipped. A number of 0 means the digits
          // couldn't be read, and the full parse then reports the record.
          if (siteNumber > 0 && isRealValidationSite(siteNumber) != (split == RealSplit::Validation)) {
            ++set.records;
            continue;
          }
        }
      }
      Json record;
      const Json *label = nullptr, *site = nullptr, *writer = nullptr, *strokes = nullptr, *quality = nullptr;
      if (JsonParser(line).parse(&record) && record.kind == Json::Object) {
        label = record.member("label"), site = record.member("site"), writer = record.member("writer");
        strokes = record.member("strokes"), quality = record.member("quality");
      }
      if (label == nullptr || site == nullptr || writer == nullptr || strokes == nullptr ||
          label->kind != Json::String || site->kind != Json::String || writer->kind != Json::String ||
          strokes->kind != Json::Array || site->text.size() != 3 || site->text[0] != 'S') {
        *error = path + ":" + std::to_string(number) + ": not a character record";
        return std::nullopt;
      }
      const int siteNumber = std::atoi(site->text.c_str() + 1);
      if (siteNumber < 1 || siteNumber > 99) {
        *error = path + ":" + std::to_string(number) + ": bad site " + site->text;
        return std::nullopt;
      }
      // Skipped records were counted above and the rest are counted here, so records covers both
      // splits whichever one is asked for.
      ++set.records;
      if (split != RealSplit::All && isRealValidationSite(siteNumber) != (split == RealSplit::Validation)) continue;
      RealChar rc{};
      rc.code = realLabelCode(label->text);
      if (rc.code == 0) {
        ++set.unmappedLabel;
        continue;
      }
      const Strokes read = normalise(*strokes, &rc);
      if (read == Strokes::Malformed) {
        *error = path + ":" + std::to_string(number) + ": strokes not as [[x...], [y...]] of numbers";
        return std::nullopt;
      }
      if (read == Strokes::NoPoint) {
        ++set.empty;
        continue;
      }
      // The category comes from the file the record stands in, not from its label.
      rc.category = static_cast<RealCategory>(c);
      rc.site = static_cast<uint8_t>(siteNumber);
      rc.markedGood = quality != nullptr && quality->kind == Json::String && quality->text == "OK";
      // The size is taken before the name is added, so a new writer's number is its position in
      // set.writers. Numbers are given only once a character is kept, which means that every
      // listed writer has at least one.
      auto [it, fresh] = writerIds.emplace(writer->text, static_cast<uint32_t>(set.writers.size()));
      if (fresh) set.writers.push_back(writer->text);
      rc.writer = it->second;
      set.chars.push_back(std::move(rc));
    }
    if (lines.failed()) {
      *error = path + ": damaged gzip stream";
      return std::nullopt;
    }
  }
  return set;
}

ClassBox classBox(const GlyphLibrary& library, uint16_t code) {
  constexpr float kDot = 0.06f;  // the least extent: a dot as a pen leaves it
  ClassBox sum{0, 0, 0, 0};
  int count = 0;
  if (const GlyphClass* c = library.find(code)) {
    for (const Allograph& a : c->allographs) {
      if (!a.forRanges()) continue;
      float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
      for (const Stroke& s : a.glyph.strokes)
        for (const Point& p : s) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
      // An allograph without points leaves the extremes crossed over and must not enter the
      // average.
      if (minX > maxX) continue;
      sum.minX += minX, sum.minY += minY, sum.maxX += maxX, sum.maxY += maxY;
      ++count;
    }
  }
  if (count == 0) return {0.0f, 0.0f, 0.7f, 1.0f};  // a capital's box
  ClassBox b{sum.minX / count, sum.minY / count, sum.maxX / count, sum.maxY / count};
  for (auto [lo, hi] : {std::pair<float*, float*>{&b.minX, &b.maxX}, {&b.minY, &b.maxY}}) {
    // A flat or upright stroke has no extent in one direction, which would make realGlyph's scale
    // 0. It is widened about its middle: a bar at y = 0.5 gets the range 0.47 to 0.53.
    if (*hi - *lo < kDot) {
      const float mid = (*lo + *hi) / 2;
      *lo = mid - kDot / 2, *hi = mid + kDot / 2;
    }
  }
  return b;
}

Glyph realGlyph(const RealChar& real, const ClassBox& box) {
  constexpr float kStep = 0.01f, kLeastSigma = 0.012f, kGridSigma = 0.7f, kTap = 0.025f;
  // Letters, digits and most signs are sized by their height (people keep to the line's heights and
  // write wide or narrow); flat signs (- = ~) by their width. Neither side may come out more than
  // twice the box's (a full stop written as a short dash stays a small mark).
  const float boxW = box.maxX - box.minX, boxH = box.maxY - box.minY;
  const float byHeight = boxH / std::max(real.height, 1e-6f), byWidth = boxW / std::max(real.width, 1e-6f);
  // For a box 0.6 wide and 1 high and a character of width 1 and height 0.5, byHeight is 2 and
  // byWidth 0.6. The box is tall, so the scale is min(2, 1.2) = 1.2, and the glyph comes out 1.2
  // wide and 0.6 high.
  const float scale = boxH >= 0.5f * boxW ? std::min(byHeight, 2.0f * byWidth) : std::min(byWidth, 2.0f * byHeight);
  const float dx = (box.minX + box.maxX) / 2 - real.width * scale / 2;
  const float dy = (box.minY + box.maxY) / 2 - real.height * scale / 2;
  // real.unit * scale is the size of one digitizer step in the placed glyph, so coarsely recorded
  // characters are smoothed more, to hide the staircase of their grid. The least sigma applies to
  // finely recorded ones.
  const float sigma = std::max(kLeastSigma, kGridSigma * real.unit * scale);
  Glyph g;
  for (const Stroke& s : real.strokes) {
    Stroke placed;
    for (const Point& p : s) placed.push_back({dx + p.x * scale, dy + p.y * scale});
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (size_t i = 0; i < placed.size(); ++i) {
      minX = std::min(minX, placed[i].x), maxX = std::max(maxX, placed[i].x);
      minY = std::min(minY, placed[i].y), maxY = std::max(maxY, placed[i].y);
    }
    // A stroke this small becomes a single point at its middle. This also keeps one-point strokes
    // away from resampling.
    if (placed.size() < 2 || std::hypot(maxX - minX, maxY - minY) < kTap) {
      g.strokes.push_back({{(minX + maxX) / 2, (minY + maxY) / 2}});
      continue;
    }
    g.strokes.push_back(smooth(resample(placed, kStep), sigma / kStep));
  }
  // The sides are those of the class's box and not of the ink, so a character written wide may
  // reach past them.
  g.left = box.minX;
  g.right = box.maxX;
  return g;
}

// Keeps a pointer to the set and positions in its chars, so the set must outlive the index and
// neither move nor change.
RealCharIndex::RealCharIndex(const RealCharSet& set) : set_(&set) {
  byWriter_.resize(set.writers.size());
  for (uint32_t i = 0; i < set.chars.size(); ++i) {
    const RealChar& c = set.chars[i];
    if (byClass_.size() <= c.code) byClass_.resize(c.code + 1u);
    byClass_[c.code].push_back(i);
    byWriter_[c.writer].push_back(i);
  }
  byWriterClass_ = byWriter_;
  // Sorting by code puts each writer's characters of one class side by side, so ofWriter can find
  // them by binary search and return a plain range. The stable sort keeps them in reading order
  // within a class, so a given pick leads to the same character.
  for (std::vector<uint32_t>& mine : byWriterClass_)
    std::stable_sort(mine.begin(), mine.end(), [&set](uint32_t a, uint32_t b) { return set.chars[a].code < set.chars[b].code; });
}

const std::vector<uint32_t>& RealCharIndex::ofClass(uint16_t code) const {
  static const std::vector<uint32_t> kNone;
  return code < byClass_.size() ? byClass_[code] : kNone;
}

RealCharIndex::Indexes RealCharIndex::ofWriter(uint32_t writer, uint16_t code) const {
  if (writer >= byWriterClass_.size()) return {};
  const std::vector<uint32_t>& mine = byWriterClass_[writer];
  const auto lower = std::lower_bound(mine.begin(), mine.end(), code,
                                      [this](uint32_t i, uint16_t c) { return set_->chars[i].code < c; });
  const auto upper = std::upper_bound(lower, mine.end(), code,
                                      [this](uint16_t c, uint32_t i) { return c < set_->chars[i].code; });
  return {mine.data() + (lower - mine.begin()), mine.data() + (upper - mine.begin())};
}

std::vector<uint32_t> RealCharIndex::writersOf(int site, RealCategory category) const {
  std::vector<uint32_t> out;
  for (uint32_t w = 0; w < byWriter_.size(); ++w) {
    if (byWriter_[w].empty()) continue;
    // byWriter_ is in reading order, so the first character read decides the site and category
    // under which a writer is listed.
    const RealChar& first = set_->chars[byWriter_[w].front()];
    if (first.site == site && first.category == category) out.push_back(w);
  }
  return out;
}

RealHand drawRealHand(const RealCharIndex& index, const std::vector<int>& sites, uint64_t seed,
                      const std::vector<uint16_t>& wanted) {
  Rng rng(seed);
  RealHand hand;
  if (sites.empty()) return hand;
  hand.site = sites[rng.below(static_cast<uint32_t>(sites.size()))];
  std::vector<uint16_t> classes = wanted;
  std::sort(classes.begin(), classes.end());
  // Without this, a class wanted twice would count twice for the writers who wrote it.
  classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
  for (int c = 0; c < kRealCategoryCount; ++c) {
    std::vector<uint32_t> best;
    int most = -1;
    for (uint32_t w : index.writersOf(hand.site, static_cast<RealCategory>(c))) {
      int wrote = 0;
      for (uint16_t code : classes) wrote += !index.ofWriter(w, code).empty();
      // A better count empties the list before the writer is added below; an equal one joins it.
      // Starting from -1 lets the first writer in even with a count of 0, so with nothing wanted
      // all the site's writers of the category tie and one is drawn from among them.
      if (wrote > most) most = wrote, best.clear();
      if (wrote == most) best.push_back(w);
    }
    if (!best.empty()) hand.writer[c] = static_cast<int32_t>(best[rng.below(static_cast<uint32_t>(best.size()))]);
  }
  return hand;
}

std::unique_ptr<RealHands> loadRealHands(const std::string& dir, RealSplit split, const GlyphLibrary& library,
                                         std::string* error) {
  auto set = readRealChars(dir, split, error);
  if (!set) return nullptr;
  auto hands = std::make_unique<RealHands>();
  hands->set = std::move(*set);
  // The index must be built from the set in its final place, after the move above. It stays valid
  // when the unique_ptr is handed on, because the RealHands object itself doesn't move.
  hands->index = std::make_unique<RealCharIndex>(hands->set);
  // An ordered set gives the sites without repeats and in rising order, so the site a seed draws
  // doesn't depend on the order of the records.
  std::set<int> sites;
  for (const RealChar& c : hands->set.chars) {
    sites.insert(c.site);
    if (hands->boxes.size() <= c.code) hands->boxes.resize(c.code + 1u, ClassBox{0, 0, 0, 0});
  }
  hands->sites.assign(sites.begin(), sites.end());
  for (size_t code = 0; code < hands->boxes.size(); ++code)
    if (!hands->index->ofClass(static_cast<uint16_t>(code)).empty())
      hands->boxes[code] = classBox(library, static_cast<uint16_t>(code));
  return hands;
}

bool loadRealHandsForStyle(const std::string& styleName, const GlyphLibrary& library,
                           std::unique_ptr<RealHands>* hands, std::string* error) {
  hands->reset();
  RealSplit split;
  Style style;
  // A style that doesn't name real characters is no error: the result is true with hands left
  // null, so callers must test the pointer as well.
  if (!parseRealPageStyle(styleName, &split, &style)) return true;
  *hands = loadRealHands(realCharsDir(INK_UNIPEN_DIR), split, library, error);
  return *hands != nullptr;
}

std::optional<Glyph> handGlyph(const RealHands& hands, const RealHand& hand, uint16_t code, uint64_t pick) {
  RealCategory category;
  if (!realCategoryOf(code, &category)) return std::nullopt;
  const int32_t writer = hand.writer[static_cast<int>(category)];
  if (writer < 0) return std::nullopt;
  const RealCharIndex::Indexes mine = hands.index->ofWriter(static_cast<uint32_t>(writer), code);
  if (mine.empty()) return std::nullopt;
  // pick may be any number, as the remainder chooses among the writer's samples: with 3 samples, a
  // pick of 7 takes the one at index 1. The box exists because loadRealHands made one for each
  // class that has a character.
  return realGlyph(hands.set.chars[mine[pick % mine.size()]], hands.boxes[code]);
}

}  // namespace ink
