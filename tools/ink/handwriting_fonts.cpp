// The handwriting fonts, their split and the cache of their traced glyphs.
#include "tools/ink/handwriting_fonts.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

namespace ink {
namespace {

// Bumped whenever the tracing changes what it makes, so that stale caches are traced again.
constexpr int kTraceVersion = 2;

// What the review of the contact sheets took out of a font: the small letters of faces that draw
// capitals there, the copperplate capitals of ornate scripts (no one writes those in notes).
constexpr const char* kSmallLetters = "abcdefghijklmnopqrstuvwxyz";
constexpr const char* kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The family must be a string literal, because the path is glued together by the compiler:
// NPM("delius") becomes "npm:@fontsource/delius/files/delius-latin-400-normal.woff2". The "npm:"
// mark is taken off again by fontFilePath, which puts the package directory in its place.
#define NPM(family) "npm:@fontsource/" family "/files/" family "-latin-400-normal.woff2"

// A font's position here is the index the functions below take and return, so new rows go at the
// end. An empty greek column means that one file serves every code. The dropped column takes
// effect in trace, before the cache is written, and the cache's name does not hold it; after an
// edit to that column, fonts already cached change only with a new kTraceVersion.
const std::vector<HandwritingFont> kFonts = {
    // name, package, file, greek, split, dropped
    {"architects-daughter", "@fontsource/architects-daughter", NPM("architects-daughter"), "", FontSplit::Train, ""},
    {"covered-by-your-grace", "@fontsource/covered-by-your-grace", NPM("covered-by-your-grace"), "", FontSplit::Train, ""},
    {"dancing-script", "@fontsource/dancing-script", NPM("dancing-script"), "", FontSplit::Train, ""},
    {"gloria-hallelujah", "@fontsource/gloria-hallelujah", NPM("gloria-hallelujah"), "", FontSplit::Train, ""},
    {"permanent-marker", "@fontsource/permanent-marker", NPM("permanent-marker"), "", FontSplit::Train, kSmallLetters},
    {"rock-salt", "@fontsource/rock-salt", NPM("rock-salt"), "", FontSplit::Train, ""},
    {"sue-ellen-francisco", "@fontsource/sue-ellen-francisco", NPM("sue-ellen-francisco"), "", FontSplit::Train, ""},
    {"swanky-and-moo-moo", "@fontsource/swanky-and-moo-moo", NPM("swanky-and-moo-moo"), "", FontSplit::Train, ""},
    {"delius", "@fontsource/delius", NPM("delius"), "", FontSplit::Train, ""},
    {"mansalva", "@fontsource/mansalva", NPM("mansalva"), "npm:@fontsource/mansalva/files/mansalva-greek-400-normal.woff2",
     FontSplit::Train, ""},
    {"neucha", "@fontsource/neucha", NPM("neucha"), "", FontSplit::Train, ""},
    {"short-stack", "@fontsource/short-stack", NPM("short-stack"), "", FontSplit::Train, ""},
    {"annie-use-your-telescope", "@fontsource/annie-use-your-telescope", NPM("annie-use-your-telescope"), "", FontSplit::Train, ""},
    {"comic-neue", "@fontsource/comic-neue", NPM("comic-neue"), "", FontSplit::Train, ""},
    {"nanum-brush-script", "@fontsource/nanum-brush-script", NPM("nanum-brush-script"), "", FontSplit::Train, ""},
    {"nanum-pen-script", "@fontsource/nanum-pen-script", NPM("nanum-pen-script"), "", FontSplit::Train, ""},
    {"yellowtail", "@fontsource/yellowtail", NPM("yellowtail"), "", FontSplit::Train, ""},
    {"sacramento", "@fontsource/sacramento", NPM("sacramento"), "", FontSplit::Train, ""},
    {"satisfy", "@fontsource/satisfy", NPM("satisfy"), "", FontSplit::Train, ""},
    {"great-vibes", "@fontsource/great-vibes", NPM("great-vibes"), "", FontSplit::Train, kCapitals},
    {"pacifico", "@fontsource/pacifico", NPM("pacifico"), "", FontSplit::Train, ""},
    {"cookie", "@fontsource/cookie", NPM("cookie"), "", FontSplit::Train, ""},
    {"courgette", "@fontsource/courgette", NPM("courgette"), "", FontSplit::Train, ""},
    {"kaushan-script", "@fontsource/kaushan-script", NPM("kaushan-script"), "", FontSplit::Train, ""},
    {"itim", "@fontsource/itim", NPM("itim"), "", FontSplit::Train, ""},
    {"sriracha", "@fontsource/sriracha", NPM("sriracha"), "", FontSplit::Train, ""},
    {"oooh-baby", "@fontsource/oooh-baby", NPM("oooh-baby"), "", FontSplit::Train, ""},
    {"ms-madi", "@fontsource/ms-madi", NPM("ms-madi"), "", FontSplit::Train, kCapitals},
    {"dkg-handwriting", "fonts-dkg-handwriting", "/usr/share/fonts/truetype/fifthhorseman/dkg.ttf", "", FontSplit::Train, ""},
    {"because-we-build", "fonts-bwht", "/usr/share/fonts/opentype/bwht/BecauseWeBuild-Regular.otf", "", FontSplit::Train, ""},
    {"because-we-connect", "fonts-bwht", "/usr/share/fonts/opentype/bwht/BecauseWeConnect-Regular.otf", "", FontSplit::Train, ""},
    {"because-we-mentor", "fonts-bwht", "/usr/share/fonts/opentype/bwht/BecauseWeMentor-Regular.otf", "", FontSplit::Train, ""},
    {"because-we-organize", "fonts-bwht", "/usr/share/fonts/opentype/bwht/BecauseWeOrganize-Regular.otf", "", FontSplit::Train, ""},
    {"ecolier-court", "fonts-ecolier-court", "/usr/share/fonts/truetype/ecolier-court/Ecolier-court.ttf", "", FontSplit::Train, "W"},
    {"kristi", "fonts-kristi", "/usr/share/fonts/truetype/kristi/Kristi.ttf", "", FontSplit::Train, ""},
    {"gfs-gazis", "fonts-gfs-gazis", "/usr/share/fonts/opentype/gazis/GFSGazis.otf", "", FontSplit::Train, ""},
    {"rufscript", "fonts-rufscript", "/usr/share/fonts/truetype/rufscript/Rufscript010.ttf", "", FontSplit::Train, ""},
    {"steve-hand", "fonts-sjfonts", "/usr/share/fonts/truetype/sjfonts/SteveHand.ttf", "", FontSplit::Train, ""},
    {"delphine", "fonts-sjfonts", "/usr/share/fonts/truetype/sjfonts/Delphine.ttf", "", FontSplit::Train, ""},
    {"tomson-talks", "fonts-tomsontalks", "/usr/share/fonts/truetype/tomsontalks/TomsonTalks.ttf", "", FontSplit::Train, ""},
    {"humor-sans", "fonts-humor-sans", "/usr/share/fonts/truetype/humor-sans/Humor-Sans.ttf", "", FontSplit::Train, kSmallLetters},
    // Validation: other fonts, print and cursive, from both sources.
    {"handlee", "@fontsource/handlee", NPM("handlee"), "", FontSplit::Validation, ""},
    {"schoolbell", "@fontsource/schoolbell", NPM("schoolbell"), "", FontSplit::Validation, ""},
    {"cedarville-cursive", "@fontsource/cedarville-cursive", NPM("cedarville-cursive"), "", FontSplit::Validation, ""},
    {"the-girl-next-door", "@fontsource/the-girl-next-door", NPM("the-girl-next-door"), "", FontSplit::Validation, ""},
    {"marck-script", "@fontsource/marck-script", NPM("marck-script"), "", FontSplit::Validation, ""},
    {"breip", "fonts-breip", "/usr/share/fonts/truetype/breip/Breip.ttf", "", FontSplit::Validation, ""},
    {"because-we-learn", "fonts-bwht", "/usr/share/fonts/opentype/bwht/BecauseWeLearn-Regular.otf", "", FontSplit::Validation, ""},
    // More training fonts, drawn only by the math character dumps' font-train-more split. They come
    // after the others so that every earlier font keeps its index (a writer's font is its index).
    // The review took out what the tracing lost or a writer would not write: P's bowl (gaegu, mali,
    // borel), the bowls of 9 b q (playwrite-de-grund), the a of the faces whose a came out as a
    // hook, the undotted i j of zen-kurenaido, copperplate capitals, borel's lead-in small letters
    // (its i read as y), glyphs that read as another class (zeyada's 8 as B, give-you-glory's n as N
    // and its 6 as c, over-the-rainbow's x as p, the q of three faces as 8 or S).
    {"nothing-you-could-do", "@fontsource/nothing-you-could-do", NPM("nothing-you-could-do"), "", FontSplit::TrainMore, "q"},
    {"waiting-for-the-sunrise", "@fontsource/waiting-for-the-sunrise", NPM("waiting-for-the-sunrise"), "", FontSplit::TrainMore, "a<"},
    {"zeyada", "@fontsource/zeyada", NPM("zeyada"), "", FontSplit::TrainMore, "f8Q"},
    {"la-belle-aurore", "@fontsource/la-belle-aurore", NPM("la-belle-aurore"), "", FontSplit::TrainMore, "ABCDEFGHIJKLMNOPQRSTUVWXYZq"},
    {"over-the-rainbow", "@fontsource/over-the-rainbow", NPM("over-the-rainbow"), "", FontSplit::TrainMore, "xX"},
    {"loved-by-the-king", "@fontsource/loved-by-the-king", NPM("loved-by-the-king"), "", FontSplit::TrainMore, "2"},
    {"give-you-glory", "@fontsource/give-you-glory", NPM("give-you-glory"), "", FontSplit::TrainMore, "67gnq>"},
    {"dawning-of-a-new-day", "@fontsource/dawning-of-a-new-day", NPM("dawning-of-a-new-day"), "", FontSplit::TrainMore, kCapitals},
    {"just-me-again-down-here", "@fontsource/just-me-again-down-here", NPM("just-me-again-down-here"), "", FontSplit::TrainMore, ""},
    {"mali", "@fontsource/mali", NPM("mali"), "", FontSplit::TrainMore, "P"},
    {"pangolin", "@fontsource/pangolin", NPM("pangolin"), "", FontSplit::TrainMore, ""},
    {"gamja-flower", "@fontsource/gamja-flower", NPM("gamja-flower"), "", FontSplit::TrainMore, ""},
    {"hi-melody", "@fontsource/hi-melody", NPM("hi-melody"), "", FontSplit::TrainMore, ""},
    {"single-day", "@fontsource/single-day", NPM("single-day"), "", FontSplit::TrainMore, ""},
    {"grape-nuts", "@fontsource/grape-nuts", NPM("grape-nuts"), "", FontSplit::TrainMore, ""},
    {"beth-ellen", "@fontsource/beth-ellen", NPM("beth-ellen"), "", FontSplit::TrainMore, kCapitals},
    {"square-peg", "@fontsource/square-peg", NPM("square-peg"), "", FontSplit::TrainMore, ""},
    {"dekko", "@fontsource/dekko", NPM("dekko"), "", FontSplit::TrainMore, ""},
    {"mynerve", "@fontsource/mynerve", NPM("mynerve"), "", FontSplit::TrainMore, "q"},
    {"edu-sa-beginner", "@fontsource/edu-sa-beginner", NPM("edu-sa-beginner"), "", FontSplit::TrainMore, ""},
    {"edu-nsw-act-foundation", "@fontsource/edu-nsw-act-foundation", NPM("edu-nsw-act-foundation"), "", FontSplit::TrainMore, ""},
    {"edu-qld-beginner", "@fontsource/edu-qld-beginner", NPM("edu-qld-beginner"), "", FontSplit::TrainMore, ""},
    {"edu-tas-beginner", "@fontsource/edu-tas-beginner", NPM("edu-tas-beginner"), "", FontSplit::TrainMore, ""},
    {"edu-vic-wa-nt-beginner", "@fontsource/edu-vic-wa-nt-beginner", NPM("edu-vic-wa-nt-beginner"), "", FontSplit::TrainMore, "p"},
    {"playwrite-de-grund", "@fontsource/playwrite-de-grund", NPM("playwrite-de-grund"), "", FontSplit::TrainMore, "9bq"},
    {"playwrite-us-trad", "@fontsource/playwrite-us-trad", NPM("playwrite-us-trad"), "", FontSplit::TrainMore, kCapitals},
    {"klee-one", "@fontsource/klee-one", NPM("klee-one"), "", FontSplit::TrainMore, ""},
    {"playpen-sans", "@fontsource/playpen-sans", NPM("playpen-sans"), "", FontSplit::TrainMore, ""},
    {"shantell-sans", "@fontsource/shantell-sans", NPM("shantell-sans"), "", FontSplit::TrainMore, ""},
    {"gaegu", "@fontsource/gaegu", NPM("gaegu"), "", FontSplit::TrainMore, "P"},
    {"poor-story", "@fontsource/poor-story", NPM("poor-story"), "", FontSplit::TrainMore, ""},
    {"chilanka", "@fontsource/chilanka", NPM("chilanka"), "", FontSplit::TrainMore, ""},
    {"comic-relief", "@fontsource/comic-relief", NPM("comic-relief"), "", FontSplit::TrainMore, ""},
    {"yomogi", "@fontsource/yomogi", NPM("yomogi"), "", FontSplit::TrainMore, ""},
    {"zen-kurenaido", "@fontsource/zen-kurenaido", NPM("zen-kurenaido"), "", FontSplit::TrainMore, "aij"},
    {"bad-script", "@fontsource/bad-script", NPM("bad-script"), "", FontSplit::TrainMore, ""},
    {"delicious-handrawn", "@fontsource/delicious-handrawn", NPM("delicious-handrawn"), "", FontSplit::TrainMore, "a"},
    {"kavivanar", "@fontsource/kavivanar", NPM("kavivanar"), "", FontSplit::TrainMore, ""},
    {"balsamiq-sans", "@fontsource/balsamiq-sans", NPM("balsamiq-sans"), "", FontSplit::TrainMore, ""},
    {"borel", "@fontsource/borel", NPM("borel"), "", FontSplit::TrainMore, "abcdefghijklmnopqrstuvwxyzP"},
};

#undef NPM

// A variable that is set but empty counts as unset, so an empty INK_FONT_CACHE cannot turn into a
// path at the root.
std::string envOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::string(v) : fallback;
}

// Turns a row's dropped letters into code points. The count of continuation bytes comes from the
// lead byte, whose length bits are then masked off: for C3 A9, more is 1, C3 & 1F gives 3, and (3
// << 6) | 29 gives E9.
std::vector<uint32_t> decodeUtf8(const char* s) {
  std::vector<uint32_t> out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p;) {
    uint32_t c = *p++;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (more) c &= (0x3Fu >> more);
    // Stops at the first byte that is not a continuation byte. The closing zero is such a byte, so
    // a sequence cut short at the end of the string does not read past it.
    for (; more > 0 && (*p & 0xC0) == 0x80; --more) c = (c << 6) | (*p++ & 0x3Fu);
    out.push_back(c);
  }
  return out;
}

// The cache file's name holds the font's size and time, so a changed font is traced again.
std::string cachePath(const HandwritingFont& font) {
  std::string stamp;
  for (bool greek : {false, true}) {
    if (greek && font.greek[0] == '\0') continue;
    struct stat st {};
    // The empty string is the sign for a font that is not installed; handwritingFontStrokes tests
    // for it before it looks for a cache. One missing file of a font with two is enough.
    if (stat(fontFilePath(font, greek).c_str(), &st) != 0) return "";
    stamp += "-" + std::to_string(st.st_size) + "-" + std::to_string(static_cast<long long>(st.st_mtime));
  }
  // A delius file of 1000 bytes with time 2000 gives "delius-1000-2000-v2.strokes". A font with a
  // greek file has a second size and time before the version, so a change to either file leads to
  // a new name.
  return fontCacheDir() + "/" + font.name + stamp + "-v" + std::to_string(kTraceVersion) + ".strokes";
}

// The cache's text: a header line, then per glyph its code, stroke count and advance, and a line of
// x y pairs per stroke. Floats are written at the stream's default precision, so that reading the
// text back is what every later run sees of the font.
bool parseCache(std::istream& in, FontStrokes* out) {
  std::string line;
  if (!std::getline(in, line) || line.rfind("ink-font-strokes ", 0) != 0) return false;
  // 17 is the length of "ink-font-strokes " with its space; the rest of the line is the family,
  // which may hold spaces itself.
  out->family = line.substr(17);
  while (std::getline(in, line)) {
    std::istringstream head(line);
    uint32_t code = 0;
    size_t strokes = 0;
    float right = 0;
    // A line that does not start with three numbers, even a blank one, makes the whole text
    // unreadable, and the caller then traces the font again instead of using a part of it.
    if (!(head >> code >> strokes >> right)) return false;
    Glyph g;
    g.right = right;
    for (size_t k = 0; k < strokes; ++k) {
      // The stroke count is the only thing that tells stroke lines from the next glyph's head
      // line, since both are plain numbers. A count that is off by one would make a head line read
      // as points.
      if (!std::getline(in, line)) return false;
      std::istringstream pts(line);
      Stroke s;
      Point p;
      while (pts >> p.x >> p.y) s.push_back(p);
      // A stroke without points is refused. cacheText would write one as a blank line, so a traced
      // glyph that held one would fail the read-back in handwritingFontStrokes.
      if (s.empty()) return false;
      g.strokes.push_back(std::move(s));
    }
    out->glyphs.emplace(code, std::move(g));
  }
  // A header with no glyphs after it counts as unreadable, so neither an empty cache nor a trace
  // that found nothing passes for a font.
  return !out->glyphs.empty();
}

// Writes what parseCache reads, so the two must change together, along with kTraceVersion. At the
// default six significant digits 0.123456789 is stored as 0.123457. A glyph of code 65 with two
// strokes takes three lines: "65 2" and its advance, then one line per stroke.
std::string cacheText(const FontStrokes& f) {
  std::ostringstream out;
  out << "ink-font-strokes " << f.family << "\n";
  for (const auto& [code, g] : f.glyphs) {
    out << code << ' ' << g.strokes.size() << ' ' << g.right << "\n";
    for (const Stroke& s : g.strokes) {
      for (size_t i = 0; i < s.size(); ++i) out << (i ? " " : "") << s[i].x << ' ' << s[i].y;
      out << "\n";
    }
  }
  return out.str();
}

// Reports no failure: the caller already holds the text and goes on with it, and a later run that
// finds no cache traces the font again.
void writeCache(const std::string& path, const std::string& text) {
  const std::string dir = fontCacheDir();
  // Makes each parent in turn, as mkdir creates one level at a time: "/tmp/a" gives "/tmp", then
  // "/tmp/a". Starting at 1 skips the leading slash. Results are ignored because directories that
  // already exist fail here too; a real failure shows when the file is opened.
  for (size_t i = 1; i <= dir.size(); ++i)
    if (i == dir.size() || dir[i] == '/') mkdir(dir.substr(0, i).c_str(), 0755);
  // The temporary file lies beside its target because rename works only within one file system.
  // The address of the text differs between threads that write at the same moment in one process.
  const std::string temp = path + ".tmp" + std::to_string(reinterpret_cast<uintptr_t>(&text));
  {
    // The inner block closes the stream, and so flushes it, before the rename gives the file its
    // final name.
    std::ofstream out(temp);
    out << text;
    if (!out) return;
  }
  std::rename(temp.c_str(), path.c_str());  // whole or not at all, whoever traces at the same time
}

// Reads the font's outlines into strokes, without looking at the cache. Either file failing fails
// the whole font, with the reason left in error, so a font is never kept with only its Latin half.
std::optional<FontStrokes> trace(const HandwritingFont& font, std::string* error) {
  std::vector<uint32_t> latin, greek;
  // With a greek file, codes below 0x80 go to the main file and all others to the greek one: 0x61
  // to the first, 0x3B1 to the second. Without one, the main file is asked for everything.
  for (uint32_t c : fontInkCodes()) (c < 0x80 || font.greek[0] == '\0' ? latin : greek).push_back(c);
  auto strokes = readFontStrokes(fontFilePath(font), latin, error);
  if (!strokes) return std::nullopt;
  if (font.greek[0] != '\0') {
    auto more = readFontStrokes(fontFilePath(font, true), greek, error);
    if (!more) return std::nullopt;
    strokes->glyphs.insert(more->glyphs.begin(), more->glyphs.end());
  }
  // Erasing a code the font does not have does nothing, so a dropped list may name more letters
  // than the font draws.
  for (uint32_t c : decodeUtf8(font.dropped)) strokes->glyphs.erase(c);
  return strokes;
}

// The state of one font in this process. Once the flag has run, either strokes is set, or it is
// null and error says why.
struct Slot {
  std::once_flag once;
  std::unique_ptr<FontStrokes> strokes;
  std::string error;
};

// The index must already be checked against kFonts. The vector gets its full size at once and
// cannot grow, since a once_flag can be neither copied nor moved; references to slots therefore
// stay good. The static's own initialization is thread-safe.
Slot& slotOf(int index) {
  static std::vector<Slot> slots(kFonts.size());
  return slots[static_cast<size_t>(index)];
}

}  // namespace

const std::vector<HandwritingFont>& handwritingFonts() { return kFonts; }

// The indexes come out ascending and refer to the whole table, not to a position within the split.
std::vector<int> fontsOf(FontSplit split) {
  std::vector<int> out;
  for (size_t i = 0; i < kFonts.size(); ++i)
    if (kFonts[i].split == split) out.push_back(static_cast<int>(i));
  return out;
}

std::string fontNpmDir() { return envOr("INK_FONT_NPM", INK_FONT_NPM_DIR); }

// INK_FONT_CACHE names the directory itself, while the fallbacks get "/ink-fonts" added:
// XDG_CACHE_HOME=/c gives "/c/ink-fonts", HOME=/h alone gives "/h/.cache/ink-fonts", and with none
// of them set it is "/tmp/.cache/ink-fonts".
std::string fontCacheDir() {
  return envOr("INK_FONT_CACHE", envOr("XDG_CACHE_HOME", envOr("HOME", "/tmp") + "/.cache") + "/ink-fonts");
}

// Paths without the "npm:" mark are used as they stand. Callers ask for the greek file only after
// checking that the font has one, since an empty column would give an empty path.
std::string fontFilePath(const HandwritingFont& font, bool greek) {
  const std::string file = greek ? font.greek : font.file;
  return file.rfind("npm:", 0) == 0 ? fontNpmDir() + "/" + file.substr(4) : file;
}

// Loads a font on first use, from its cache if that reads, else by tracing. The returned strokes
// belong to the slot and are shared by all callers, who must not free them.
const FontStrokes* handwritingFontStrokes(int index, std::string* error) {
  if (index < 0 || static_cast<size_t>(index) >= kFonts.size()) {
    if (error) *error = "no font " + std::to_string(index);
    return nullptr;
  }
  Slot& slot = slotOf(index);
  // Threads that ask for the same font wait here for the one that loads it, while different fonts
  // load side by side. A failure that returns also uses up the flag, so a font installed later is
  // found only by a new process.
  std::call_once(slot.once, [&] {
    const HandwritingFont& font = kFonts[static_cast<size_t>(index)];
    const std::string cache = cachePath(font);
    if (cache.empty()) {
      slot.error = fontFilePath(font) + ": not installed (scripts/setup-training installs " + font.package + ")";
      return;
    }
    FontStrokes read;
    std::ifstream in(cache);
    // Parsing goes into a local object, so a cache that breaks off midway leaves the slot empty
    // and falls through to tracing.
    if (in && parseCache(in, &read)) {
      slot.strokes = std::make_unique<FontStrokes>(std::move(read));
      return;
    }
    auto traced = trace(font, &slot.error);
    if (!traced) return;
    // The run that traces uses the font as the cache keeps it, so that its ink is the ink of every
    // later run (the cache's text rounds the traced floats).
    const std::string text = cacheText(*traced);
    writeCache(cache, text);
    std::istringstream stored(text);
    // A failed parse of the cache file may have left glyphs in here, and emplace in parseCache
    // keeps an entry that already exists, so the old ones would win over the fresh trace.
    read = FontStrokes{};
    if (!parseCache(stored, &read)) {
      slot.error = font.name + std::string(": traced glyphs do not read back");
      return;
    }
    slot.strokes = std::make_unique<FontStrokes>(std::move(read));
  });
  // The reason is copied from the slot on every call, so callers that come after the failed load
  // get it as well.
  if (!slot.strokes && error) *error = slot.error;
  return slot.strokes.get();
}

// Loads every font of the split as it checks, so the first call may trace them all and take long;
// later calls find the slots filled. It stops at the first failure, and error names only that one.
bool handwritingFontsReady(FontSplit split, std::string* error) {
  for (int i : fontsOf(split))
    if (handwritingFontStrokes(i, error) == nullptr) return false;
  return true;
}

// Gives a copy the caller may change. A font that cannot be loaded and a code that the font lacks
// or had dropped both come back as nullopt; handwritingFontsReady, called first, tells the two
// apart.
std::optional<Glyph> handwritingFontGlyph(int index, uint32_t code) {
  const FontStrokes* f = handwritingFontStrokes(index);
  if (f == nullptr) return std::nullopt;
  const auto it = f->glyphs.find(code);
  if (it == f->glyphs.end()) return std::nullopt;
  return it->second;
}

}  // namespace ink
