// Characters written by people on tablets: the isolated digits, capitals, small letters and signs of
// the UNIPEN collection (kept outside the repository; the tools take its folder as an argument),
// turned into the ink the model tools take.
//
// A tablet leaves its mark on the ink: its resolution (a character may be 18 units across or 550), its
// sampling (every 10 ms, or every so many units of travel), repeated points while the pen rests, and
// its y axis pointing up. None of that may reach a model, or it learns the site instead of the
// character. So every record goes through the same steps, whatever its site: y flipped, repeated
// points dropped, the character fitted into the glyph-space box its class takes in the glyph library
// (a capital 0..1, a small letter its x-height, a dot a dot), the path resampled at a fixed step and
// smoothed enough to hide its own digitizer grid, strokes too short to be lines made taps; then the
// pen of a writer of the ink tools draws it again (`retime`: speed slowing at corners, the writer's
// sampling rate, tremor), exactly as synthetic ink is drawn.
//
// Validation is by whole sites: the three sites of `kRealValidationSites` (all four categories, three
// kinds of device) are never trained on; the other fifteen are the training sites.
#ifndef TOOLS_INK_REAL_CHARS_H
#define TOOLS_INK_REAL_CHARS_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/ink/glyph_library.h"
#include "tools/ink/ink_types.h"
#include "tools/ink/synthesizer.h"
#include "tools/ink/writer.h"

namespace ink {

// The release's categories: 1a digits, 1b capitals, 1c small letters, 1d signs and punctuation.
enum class RealCategory : uint8_t { Digit, Upper, Lower, Symbol };
constexpr int kRealCategoryCount = 4;
// "digits", "upper", "lower", "symbols".
const char* realCategoryName(RealCategory category);

// The validation sites: a high-resolution tablet sampled in time (characters about 420 units across),
// a coarse one (about 55) and a very coarse one sampled nearly evenly in space (about 18); together
// they hold every category.
constexpr int kRealValidationSites[] = {7, 8, 18};
bool isRealValidationSite(int site);

enum class RealSplit : uint8_t { Train, Validation, All };
// "real-train", "real-validation"; false for anything else.
bool parseRealSplit(const std::string& name, RealSplit* split);
// A page tool's style words real-train and real-validation: the split of the hands and the font style
// whose writers draw the rest of the page (train writers with training fonts, held-out writers with
// validation fonts); false for any other word.
bool parseRealPageStyle(const std::string& name, RealSplit* split, Style* style);

// The class a release label stands for: the recognizer's code of the character, or 0 where the
// recognizers have no such class (the double quote, '^', '_', '`'). The release writes the double
// quote and the backslash escaped (\" and \\).
uint16_t realLabelCode(const std::string& label);

struct RealChar {
  uint16_t code;
  RealCategory category;
  uint8_t site;        // 1-18
  uint32_t writer;     // index into RealCharSet::writers
  bool markedGood;     // the release marks the segment good ("OK"); else it says nothing
  // The strokes as written, y pointing down, repeated points dropped, scaled so that the longer side
  // of the character's box is 1, its top left at (0, 0). A stroke of one point is a tap.
  std::vector<Stroke> strokes;
  float width, height;  // the box, in those units
  float unit;           // one digitizer unit in those units
  uint32_t recorded;    // points as recorded, repeated ones included
};

struct RealCharSet {
  std::vector<RealChar> chars;
  std::vector<std::string> writers;  // "S07-W0012": the site and source file of the release
  // Records read, and those left out for a label no class stands for or for having no point.
  long records = 0, unmappedLabel = 0, empty = 0;
};

// Reads unipen_1a ... unipen_1d.jsonl.gz of the folder, keeping the characters of the split's sites.
// Fails, with the reason, when a file is missing or a line is not a record.
std::optional<RealCharSet> readRealChars(const std::string& dir, RealSplit split, std::string* error);

// The folder the tools read the collection from when none is given: $INK_UNIPEN_DIR, else the
// shared data beside the repository (`fallback`, as the build knows it).
std::string realCharsDir(const std::string& fallback);
// A tool's `--unipen=<dir>`, wherever it stands among the arguments: taken out of them (the others
// keep their order) and made $INK_UNIPEN_DIR. Returns the arguments left.
int takeUnipenArgument(int argc, char** argv);
// A tool's switch (`--neat`), wherever it stands after the program's name: every copy taken out of the
// arguments (the others keep their order, argv[0] stays) and argc lowered; true when it was there.
bool takeFlag(int& argc, char** argv, const char* flag);

// Where a class lives in glyph space (capital 0..1, y down): the mean box of the library's range
// allographs of the class, at least a dot's size either way.
struct ClassBox {
  float minX, minY, maxX, maxY;
};
ClassBox classBox(const GlyphLibrary& library, uint16_t code);

// The character as a glyph of its class: centred on the class box and sized to its height (to its
// width for flat classes such as - = ~; the other side at most twice the box's), resampled every
// 0.01 glyph heights, smoothed along the path by at least 0.012 glyph heights and by 0.7 of a
// digitizer unit (which hides the grid of coarse tablets), and strokes within 0.025 made taps at
// their middle.
Glyph realGlyph(const RealChar& real, const ClassBox& box);

// The characters of a set by class and by writer, for drawing a class by one writer.
class RealCharIndex {
 public:
  // Indexes into set.chars held by the index, ascending.
  struct Indexes {
    const uint32_t* first = nullptr;
    const uint32_t* last = nullptr;
    const uint32_t* begin() const { return first; }
    const uint32_t* end() const { return last; }
    size_t size() const { return static_cast<size_t>(last - first); }
    bool empty() const { return first == last; }
    uint32_t operator[](size_t i) const { return first[i]; }
  };

  explicit RealCharIndex(const RealCharSet& set);
  // Indexes into set.chars of the class's characters (empty when none).
  const std::vector<uint32_t>& ofClass(uint16_t code) const;
  // Indexes of the characters one writer wrote of the class (empty when none); valid while the index is.
  Indexes ofWriter(uint32_t writer, uint16_t code) const;
  // The writers of a site who wrote in the category, in ascending order.
  std::vector<uint32_t> writersOf(int site, RealCategory category) const;

 private:
  const RealCharSet* set_;
  std::vector<std::vector<uint32_t>> byClass_;  // by code, sparse up to the largest code
  std::vector<std::vector<uint32_t>> byWriter_;  // in the set's order
  std::vector<std::vector<uint32_t>> byWriterClass_;  // each writer's by code, then the set's order
};

// A real hand for one formula or page: one writer of one site per category. The collection's writers
// each wrote part of their category (a few digits, a dozen letters), so for each category the hand
// is, among the site's writers, one who wrote the most of the classes `wanted` (the formula's), drawn
// from the seed among equals. `writer[c]` is -1 where the site has no writer of the category.
struct RealHand {
  int site = 0;
  int32_t writer[kRealCategoryCount] = {-1, -1, -1, -1};
};
RealHand drawRealHand(const RealCharIndex& index, const std::vector<int>& sites, uint64_t seed,
                      const std::vector<uint16_t>& wanted = {});

// A split's characters, ready to draw hands and their glyphs from, and the class boxes of the library
// their glyphs are placed in (worked out once at load: the boxes never change).
struct RealHands {
  RealCharSet set;
  std::unique_ptr<RealCharIndex> index;
  std::vector<int> sites;  // the sites the split holds, ascending
  std::vector<ClassBox> boxes;  // by code, for every class the set holds (sparse up to the largest)
};
std::unique_ptr<RealHands> loadRealHands(const std::string& dir, RealSplit split, const GlyphLibrary& library,
                                         std::string* error);
// A page tool's style word: for real-train and real-validation, the hands of the style's sites read from
// realCharsDir (the build's folder of the collection as the fallback) into *hands, placed in the
// library's class boxes; for any other word, *hands left null. False, with the reason, when the hands
// cannot be read.
bool loadRealHandsForStyle(const std::string& styleName, const GlyphLibrary& library,
                           std::unique_ptr<RealHands>* hands, std::string* error);

// The hand's glyph of a class where the hand's writer of its category wrote it: one of the writer's
// characters of the class (picked by `pick`) as realGlyph places it in the class box of the library the
// hands were loaded for.
std::optional<Glyph> handGlyph(const RealHands& hands, const RealHand& hand, uint16_t code, uint64_t pick);

// The category the release files a class under; false for a class the release does not have.
bool realCategoryOf(uint16_t code, RealCategory* category);

}  // namespace ink

#endif  // TOOLS_INK_REAL_CHARS_H
