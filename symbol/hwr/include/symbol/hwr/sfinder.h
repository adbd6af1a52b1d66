// Special-symbol detection: finds a few symbols (question mark, white star, white heart, U+233E, white
// smiling face) drawn among the handwritten characters of a page and reports each one with its box,
// its code and the range of strokes it is made of.
//
// The detection builds a stroke table, groups neighbouring strokes into candidates, measures how wavy
// each stroke is, and slides a window of consecutive candidates along the page; each window passes
// cheap geometric tests before the eight-class classifier is asked, and a star or heart answer is
// confirmed by shape tests of its own.
//
// Counts and pair indexes are kept in signed 16 bits: a page holds at most kMaxPairs pairs.
#ifndef SYMBOL_HWR_SFINDER_H
#define SYMBOL_HWR_SFINDER_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "symbol/hwr/scr_recog.h"
#include "symbol/hwr/symbol_model.h"

namespace HWR {

// One stroke of the page. The shape field holds the direction code, later the wave count.
struct SFinderStroke {
  std::int32_t minX, maxX, minY, maxY;
  std::int16_t height, width;  // extent + 1
  std::int32_t centreX, centreY;
  std::int32_t meanX, meanY;
  std::int16_t firstPair;  // pair index of the first point
  std::int16_t pointCount;
  std::int32_t firstX, firstY, lastX, lastY;
  std::int16_t shape;
};

// A run of consecutive strokes.
struct SFinderCandidate {
  std::int32_t minX, maxX, minY, maxY;
  std::int16_t strokeCount;
  std::int32_t height, width;  // extent + 1
  std::int32_t meanX, meanY;   // point-weighted; unset when the candidate has no point
  std::int16_t pointCount;
  std::int16_t firstStroke;
};

// One symbol found, 24 bytes.
struct SFinderSymbol {
  std::uint16_t minX, maxX, minY, maxY;
  std::uint16_t unused1;
  std::uint16_t code;
  std::uint16_t firstStroke;
  std::uint16_t strokeCount;
  std::uint8_t unused2[8];
};
static_assert(sizeof(SFinderSymbol) == 24, "the found-symbol record is 24 bytes");

// What a test or a training tool can observe or replace in one detection.
struct SFinderHooks {
  // The classifier's tables; the compiled-in model when null.
  const SymbolModel* model = nullptr;
  // Called after every classification of a window: its character points, their pair count, the
  // classifier's return value and result, and the window's strokes.
  void (*onWindow)(void* context, const unsigned char* points, int count, int status,
                   const MHW_PDS_RECOG_RST& result, int firstStroke, int strokeCount) = nullptr;
  void* context = nullptr;
  // When set, counts the window extensions the detection looks at, tested or not.
  long* extensions = nullptr;
};

class SFindSymForCJK {
 public:
  static constexpr int kMaxStrokes = 2048;
  static constexpr int kMaxCandidates = 512;
  static constexpr int kMaxSymbols = 32;
  static constexpr int kMaxPairs = 32767;
  // Error codes of the detection.
  static constexpr int kTooManyStrokes = 1;
  static constexpr int kClassifierFailed = 1;
  static constexpr int kEmptyStroke = 1004;
  static constexpr int kTooManyCandidates = 1302;

  // Detects the symbols among pairs (x, y) ink pairs. results has room for kMaxSymbols records; the
  // symbols found are appended after the *resultCount records already there (0 for a page of its
  // own); work is the classifier's work area of size bytes; characters receives the window under
  // test in character points (2 * (pairs + 1) bytes suffice). 0 when the detection ran to its end,
  // otherwise an error code; symbols found before an error stay.
  static int hcrDectectSpecialSymbol_CJK(const unsigned short* points, int pairs, char* results,
                                         unsigned short* resultCount, char* work, int size,
                                         unsigned char* characters, const SFinderHooks* hooks = nullptr);
};

// A run of whole strokes of a page that one detection reads: its first pair and pair count, and the
// page's index of its first stroke and its stroke count.
struct SFinderRun {
  std::size_t firstPair, pairs;
  std::size_t firstStroke, strokes;
};

// The runs a page of pairs pairs is searched in: as many whole strokes as one detection reads
// (kMaxPairs pairs, kMaxStrokes strokes) each, in order; the whole page when it is within both (its
// points after the last stroke end included). A stroke longer than a run belongs to none. Runs end
// where a symbol's first stroke would no longer fit its 16-bit field.
std::vector<SFinderRun> PageRuns(const unsigned short* points, std::size_t pairs);

class SFinderInterface {
 public:
  // count is the number of 16-bit values stored; every complete pair is read (at most kMaxPairs).
  // Always 0: the detection's own code is not passed on.
  static int HwrRecogSymbol(const unsigned short* points, unsigned short count, char* results,
                            unsigned short* resultCount, char* work, int size, unsigned char* characters);
  // A page of any length, as a handle stores it (valueCount 16-bit values). One detection reads at
  // most kMaxPairs pairs and kMaxStrokes strokes, so a longer page is cut at stroke ends into runs
  // that each detection reads whole, searched in turn into the same results (kMaxSymbols in all); a
  // symbol's first stroke counts from the page's first stroke. A page within both limits is one
  // run: the detection HwrRecogSymbol makes. A stroke too long for a run is passed over, and a
  // symbol whose strokes a cut divides is not seen. hooks as for hcrDectectSpecialSymbol_CJK, with
  // the window's first stroke counted from the page's first. Always 0, as HwrRecogSymbol.
  static int HwrRecogSymbolPage(const unsigned short* values, std::size_t valueCount, char* results,
                                unsigned short* resultCount, char* work, int size, unsigned char* characters,
                                const SFinderHooks* hooks = nullptr);
  // The classifier tables the detections of HwrRecogSymbol use: a test seam through which tests run
  // the whole library on models they build. Null restores the compiled-in model.
  static void SetModelForTesting(const SymbolModel* model);
};

}  // namespace HWR

#endif  // SYMBOL_HWR_SFINDER_H
