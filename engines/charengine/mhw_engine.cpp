// The single-character engine's exported interface. All state is in the caller's work area, apart
// from the process-wide stroke thresholds that setting a writing area derives.
#include "charengine/mhw_engine.h"

#include <atomic>
#include <cstring>

#include "charengine/mhw_dbn.h"
#include "charengine/mhw_filters.h"
#include "charengine/mhw_recog_lib.h"

namespace {

// WTSetSlantAngle accepts up to 50 degrees either way, so trialAngles clamps to this limit before
// an angle reaches a classifier; the DBN classifier returns 0 for anything beyond 45.
constexpr int kSlantLimit = 45;

// One reporter serves every work area in the process, and it can be replaced while another thread
// is reporting.
std::atomic<MhwErrorReporter> g_reporter{nullptr};

// Every exit of the interface passes here so a reporter sees each failure.
MHW_RESULT report(MHW_RESULT code, const char* function) {
  if (code != MHW_OK) {
    // The pointer is loaded once, so the null test and the call use the same reporter even if it
    // is swapped in between.
    if (MhwErrorReporter reporter = g_reporter.load(std::memory_order_relaxed)) reporter(code, function);
  }
  return code;
}
// A macro, so that __func__ expands to the name of the interface function that fails, not to
// "report".
#define MHW_REPORT(code) report((code), __func__)

// libInfo is raw bytes holding either kind of library info; this relies on the type being the
// first 32 bits of both.
int32_t libraryType(const MHW_GLOBAL_PARAMETER_SET* area) {
  int32_t type;
  std::memcpy(&type, area->libInfo.bytes, sizeof type);
  return type;
}

// The header holds pointers, so on a 64-bit host the area needs their alignment, not just 4 bytes.
bool aligned(const void* p, size_t alignment) { return reinterpret_cast<uintptr_t>(p) % alignment == 0; }

// Wipes every setting, so range, speed, slant, candidate number and writing area must be set after
// initialisation, not before it.
void resetHeader(MHW_GLOBAL_PARAMETER_SET* area, int32_t size) {
  std::memset(area, 0, sizeof *area);
  area->rangeMask = -1;
  area->candidateNumber = 10;
  area->clusterBeam = 24;
  area->speedLimit = 1400;
  // Full certainty with the zeroed slant angle means recognize makes a single upright attempt
  // until WTSetSlantAngle changes one of them.
  area->slantCertainty = 100;
  area->scratch = reinterpret_cast<unsigned char*>(area) + MHW_HEADER_BYTES;
  area->scratchSize = size - MHW_HEADER_BYTES;
}

enum class Classifier { kPrototype, kDbn };

// Arguments, alignment and size are checked before the first write, so those failures leave the
// area untouched; a library failure leaves it already reset. The DBN info keeps pointers into the
// block, not copies, so the block must stay in place as long as the area is used.
MHW_RESULT startArea(MHW_GLOBAL_PARAMETER_SET* area, int32_t size, const void* library, size_t libraryBytes,
                     Classifier classifier) {
  if (area == nullptr || library == nullptr) return MHW_ERR_ARGUMENT;
  if (!aligned(area, alignof(MHW_GLOBAL_PARAMETER_SET)) || !aligned(library, 4)) return MHW_ERR_ALIGNMENT;
  const int32_t minimum = classifier == Classifier::kDbn ? WTGetRamSizeDBN() : WTGetRamSize();
  if (size < minimum) return MHW_ERR_AREA_SIZE;
  resetHeader(area, size);
  int bound;
  if (classifier == Classifier::kDbn) {
    MHW_DBN_LIB_INFO info;
    // The binder fills info even when it rejects a block's contents. It returns without doing so
    // only for null or misaligned input, which was ruled out above, so the copy below never reads
    // an unset structure.
    bound = PrepareRecogLibraryDBNSized(library, libraryBytes, &info);
    std::memcpy(area->libInfo.bytes, &info, sizeof info);
  } else {
    MHW_RECOG_LIB_INFO info;
    bound = PrepareRecogLibrarySized(library, libraryBytes, &info);
    std::memcpy(area->libInfo.bytes, &info, sizeof info);
  }
  return bound <= 0 ? MHW_ERR_LIBRARY : MHW_OK;
}

// Stores a writing area, scaled so no side passes 254, and derives the stroke thresholds.
void storeWriteArea(MHW_GLOBAL_PARAMETER_SET* area, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom,
                    bool markFullScreen) {
  // The larger far coordinate, not the width or height, because positions are measured from the
  // origin. A rectangle 0, 0, 1000, 500 has side 1000 and is stored as 0, 0, 254, 127.
  const uint32_t side = right > bottom ? right : bottom;
  if (side > 254) {
    left = left * 254 / side;
    top = top * 254 / side;
    right = right * 254 / side;
    bottom = bottom * 254 / side;
  }
  area->writeArea[0] = static_cast<int16_t>(left);
  area->writeArea[1] = static_cast<int16_t>(top);
  area->writeArea[2] = static_cast<int16_t>(right);
  area->writeArea[3] = static_cast<int16_t>(bottom);
  // Kept unscaled, unlike the rectangle: WTNormDataEx2 divides raw ink coordinates by it.
  area->writeAreaSide = static_cast<uint16_t>(side);
  WTSetGlobal(static_cast<uint16_t>(left), static_cast<uint16_t>(top), static_cast<uint16_t>(right),
              static_cast<uint16_t>(bottom));
  if (side > 254 && markFullScreen) {
    area->fullScreen = 1;
    WTSetFullScreen(1, area);
  }
}

// Point i of the character encoding is written at byte 2i of the buffer it is read from at byte 4i,
// so one forward pass converts in place.
void putCharPoint(MHW_INK_POINT* ink, int32_t i, uint32_t x, uint32_t y) {
  auto* out = reinterpret_cast<unsigned char*>(ink) + 2 * static_cast<size_t>(i);
  out[0] = static_cast<unsigned char>(x);
  out[1] = static_cast<unsigned char>(y);
}

// Keeps coordinates below 255 whatever the mapping returns.
uint32_t atMost254(uint32_t v) { return v > 254 ? 254 : v; }

// Tests both halves of the end pair, while inkBox and convertInk stop on y alone. Ink whose first
// point has only the end y passes this test, converts to a lone end pair and is then reported as
// empty by recognize.
bool isInkEnd(const MHW_INK_POINT& p) { return p.y == MHW_INK_END_Y && p.x == MHW_INK_MARK; }

// With no points the minima stay above the maxima and subtracting them would wrap, so callers must
// test `empty` before taking a width or height.
struct InkBox {
  uint32_t minX = 0xFFFF, minY = 0xFFFF, maxX = 0, maxY = 0;
  bool empty = true;
};

InkBox inkBox(const MHW_INK_POINT* ink, int32_t count) {
  InkBox box;
  for (int32_t i = 0; i < count && ink[i].y != MHW_INK_END_Y; ++i) {
    // Stroke separators are not positions; counting them would stretch the box to the mark value.
    if (ink[i].x == MHW_INK_MARK) continue;
    box.empty = false;
    if (ink[i].x < box.minX) box.minX = ink[i].x;
    if (ink[i].x > box.maxX) box.maxX = ink[i].x;
    if (ink[i].y < box.minY) box.minY = ink[i].y;
    if (ink[i].y > box.maxY) box.maxY = ink[i].y;
  }
  return box;
}

// Converts with a per-point mapping; returns the number of character pairs written, the end included.
template <typename Map>
int32_t convertInk(MHW_INK_POINT* ink, int32_t count, Map map) {
  int32_t out = 0;
  for (int32_t i = 0; i < count; ++i) {
    // Copied before anything is written, because output pair 0 covers bytes 0 and 1 of the very
    // point being read. Later pairs land on points already consumed, as `out` never exceeds `i`.
    const MHW_INK_POINT p = ink[i];
    // Must come before the separator test: the end pair carries the mark in x too and would
    // otherwise be written as a stroke end.
    if (p.y == MHW_INK_END_Y) break;
    if (p.x == MHW_INK_MARK) {
      putCharPoint(ink, out++, MHW_CHAR_MARK, MHW_CHAR_STROKE_END_Y);
      continue;
    }
    uint32_t x, y;
    map(p.x, p.y, &x, &y);
    putCharPoint(ink, out++, atMost254(x), atMost254(y));
  }
  // The end pair is added even if the input had none within count. It still fits: one point of 4
  // bytes becomes two pairs of 2 bytes.
  putCharPoint(ink, out++, MHW_CHAR_MARK, MHW_CHAR_END_Y);
  return out;
}

int32_t normalizeUShort(MHW_INK_POINT* ink, int32_t count) {
  const InkBox box = inkBox(ink, count);
  const uint32_t w = box.empty ? 0 : box.maxX - box.minX;
  const uint32_t h = box.empty ? 0 : box.maxY - box.minY;
  // The extra one keeps the far edge at 254 and avoids a zero divisor: a width of 300 gives 300 *
  // 255 / 301 = 254.
  uint32_t dx = w + 1, dy = h + 1;
  // Normally each axis is stretched on its own to fill the square. Ink more than four times longer
  // one way shares one divisor, so a flat stroke stays flat: 999 by 99 maps to 254 by 25, where
  // separate divisors would raise the height to 252.
  if (w > 4 * h)
    dy = dx;
  else if (h > 4 * w)
    dx = dy;
  // One long axis switches scaling on for both, so the short one can grow: 299 by 99 becomes 254
  // by 252.
  const bool scale = dx > 254 || dy > 254;
  return convertInk(ink, count, [&](uint32_t x, uint32_t y, uint32_t* ox, uint32_t* oy) {
    *ox = scale ? (x - box.minX) * 255 / dx : x - box.minX;
    *oy = scale ? (y - box.minY) * 255 / dy : y - box.minY;
  });
}

bool startsWithCharEnd(const MHW_CHAR_POINT* data) {
  return data[0].x == MHW_CHAR_MARK && data[0].y == MHW_CHAR_END_Y;
}

// Writes the codes of the area's candidates to out, closed by 0xFFFF when fewer than wanted.
void copyCodes(const MHW_GLOBAL_PARAMETER_SET* area, uint16_t* out) {
  // `out` needs room for candidateNumber codes. A full list has no terminator, so readers must
  // also stop at the number they asked for.
  for (int i = 0; i < area->candidateCount; ++i) out[i] = area->candidates[i].code;
  if (area->candidateNumber > area->candidateCount) out[area->candidateCount] = 0xFFFF;
}

// The slant angles worth a retry around the expected one, lowest first.
int trialAngles(int a, int certainty, int* out) {
  // Yields at most five angles, the size of the caller's array. Certainty of 100 gives only the
  // expected angle, 50 to 99 adds 10 degrees each way, and less than 50 adds 20 as well.
  // Neighbours that clamping has pushed too close together are dropped: angle 40 with certainty 30
  // gives 20, 30, 40, 45.
  auto clamp = [](int v) { return v < -kSlantLimit ? -kSlantLimit : (v > kSlantLimit ? kSlantLimit : v); };
  auto near = [](int u, int v, int limit) { return (u > v ? u - v : v - u) <= limit; };
  int n = 0;
  if (certainty >= 100) {
    out[n++] = clamp(a);
    return n;
  }
  const int lo10 = clamp(a - 10), hi10 = clamp(a + 10);
  if (certainty < 50) {
    const int lo20 = clamp(a - 20);
    if (!near(lo10, a, 9) && !near(lo20, lo10, 9)) out[n++] = lo20;
  }
  if (!near(lo10, a, 4)) out[n++] = lo10;
  out[n++] = clamp(a);
  if (!near(hi10, a, 4)) out[n++] = hi10;
  if (certainty < 50) {
    const int hi20 = clamp(a + 20);
    if (!near(hi10, a, 9) && !near(hi20, hi10, 9)) out[n++] = hi20;
  }
  return n;
}

// Classifies upright first, then retries at slanted angles while confidence stays below 50,
// keeping the best list. Each attempt overwrites the area's candidates, hence the copy in `best`.
MHW_RESULT recognize(MHW_CHAR_POINT* data, int32_t count, uint16_t* codes, MHW_GLOBAL_PARAMETER_SET* area) {
  if (data == nullptr || codes == nullptr || area == nullptr || count < 1) return MHW_ERR_ARGUMENT;
  if (startsWithCharEnd(data)) return MHW_ERR_EMPTY;
  if (RecognizeOneCharacter(area, data, count, 0) <= 0) return MHW_ERR_CLASSIFIER;
  copyCodes(area, codes);

  // A type 13 library is retried only when a slant angle was set explicitly; low certainty alone
  // is not enough.
  const bool retry = area->slantAngle != 0 || (area->slantCertainty < 100 && libraryType(area) != 13);
  int confidence = CalcCandidateConfidence(area->candidates, area->candidateCount);
  if (retry && confidence < 50) {
    MHW_CANDIDATE best[MHW_MAX_CANDIDATES];
    std::memcpy(best, area->candidates, sizeof best);
    uint16_t bestCount = area->candidateCount;
    int angles[5];
    const int n = trialAngles(area->slantAngle, area->slantCertainty, angles);
    for (int i = 0; i < n && confidence < 50; ++i) {
      if (angles[i] >= -4 && angles[i] <= 4) continue;  // already tried upright
      // A failing trial fails the whole call, even though `codes` already holds the list of an
      // earlier attempt.
      if (RecognizeOneCharacter(area, data, count, angles[i]) <= 0) return MHW_ERR_CLASSIFIER;
      const int c = CalcCandidateConfidence(area->candidates, area->candidateCount);
      // Strictly greater, so on a tie the earlier attempt wins, the upright one first of all.
      if (c > confidence) {
        confidence = c;
        copyCodes(area, codes);
        std::memcpy(best, area->candidates, sizeof best);
        bestCount = area->candidateCount;
      }
    }
    // Puts the winning list back, because the last trial may have been a worse one and copyValues
    // reads the values from the area.
    std::memcpy(area->candidates, best, sizeof best);
    area->candidateCount = bestCount;
  }
  if (area->candidateCount == 0) return MHW_ERR_NO_CANDIDATE;
  WTRemoveControlCodes(codes, area->candidateCount);
  return MHW_OK;
}

MHW_RESULT setCandidateNumber(uint16_t number, MHW_GLOBAL_PARAMETER_SET* area) {
  if (number == 0 || area == nullptr) return MHW_ERR_ARGUMENT;
  // Larger requests are capped without an error, so callers cannot assume they will get as many
  // candidates as they asked for.
  area->candidateNumber = number > 30 ? 30 : number;
  return MHW_OK;
}

void copyValues(const MHW_GLOBAL_PARAMETER_SET* area, int wanted, uint16_t* values) {
  // Entries of `values` beyond the candidates found keep whatever the caller had there.
  const int n = wanted < area->candidateCount ? wanted : area->candidateCount;
  for (int i = 0; i < n; ++i) values[i] = area->candidates[i].value;
}

MHW_RESULT recognizeEx(MHW_CHAR_POINT* data, int32_t count, int wanted, uint16_t* codes, uint16_t* values,
                       MHW_GLOBAL_PARAMETER_SET* area) {
  if (data == nullptr || codes == nullptr || count < 1 || wanted < 1 || area == nullptr) return MHW_ERR_EX_ARGUMENT;
  // Saturated before narrowing: a plain cast would turn 65536 into 0, which setCandidateNumber
  // rejects.
  setCandidateNumber(static_cast<uint16_t>(wanted > 0xFFFF ? 0xFFFF : wanted), area);
  const MHW_RESULT code = recognize(data, count, codes, area);
  // Copied whatever the result code, so the values are meaningful only with MHW_OK.
  if (values != nullptr) copyValues(area, wanted, values);
  return code;
}

}  // namespace

extern "C" {

int32_t WTGetRamSize(void) { return MHW_HEADER_BYTES + MHW_PROTOTYPE_SCRATCH_BYTES; }
int32_t GetBufferingMemorySize(void) { return WTGetRamSize(); }
int32_t WTGetRamSizeDBN(void) { return MHW_HEADER_BYTES + MHW_DBN_SCRATCH_BYTES; }
int32_t GetBufferingMemorySizeDBN(void) { return WTGetRamSizeDBN(); }

// Passing null switches reporting off.
void WTSetErrorReporter(MhwErrorReporter reporter) { g_reporter.store(reporter, std::memory_order_relaxed); }

MHW_RESULT WTRecognizeInit(MHW_GLOBAL_PARAMETER_SET* area, int32_t size, const void* library) {
  return MHW_REPORT(startArea(area, size, library, SIZE_MAX, Classifier::kPrototype));
}

MHW_RESULT WTRecognizeInitSized(MHW_GLOBAL_PARAMETER_SET* area, int32_t size, const void* library,
                                size_t libraryBytes) {
  return MHW_REPORT(startArea(area, size, library, libraryBytes, Classifier::kPrototype));
}

MHW_RESULT WTRecognizeInitExSized(MHW_GLOBAL_PARAMETER_SET* area, int32_t size, const void* library,
                                  size_t libraryBytes, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  // Checked before startArea so that a bad rectangle leaves the area untouched, and before the
  // casts to unsigned, where a negative coordinate would become huge.
  if (area == nullptr || library == nullptr || left < 0 || top < 0 || right <= left || bottom <= top)
    return MHW_REPORT(MHW_ERR_ARGUMENT);
  const MHW_RESULT code = startArea(area, size, library, libraryBytes, Classifier::kPrototype);
  if (code != MHW_OK) return MHW_REPORT(code);
  storeWriteArea(area, static_cast<uint32_t>(left), static_cast<uint32_t>(top), static_cast<uint32_t>(right),
                 static_cast<uint32_t>(bottom), false);
  return MHW_OK;
}

MHW_RESULT WTRecognizeInitEx(MHW_GLOBAL_PARAMETER_SET* area, int32_t size, const void* library, int16_t left,
                             int16_t top, int16_t right, int16_t bottom) {
  // Not wrapped in MHW_REPORT, since the sized function already reports; a failure therefore
  // appears under that function's name, and only once.
  return WTRecognizeInitExSized(area, size, library, SIZE_MAX, left, top, right, bottom);
}

MHW_RESULT WTRecognizeInitdbn(MHW_GLOBAL_PARAMETER_SET* area, int32_t size, const void* dbn) {
  // With SIZE_MAX the only limit on reading is the size stored in the block's first word. Callers
  // that know the buffer length should use the sized function, which also checks that word against
  // it.
  return MHW_REPORT(startArea(area, size, dbn, SIZE_MAX, Classifier::kDbn));
}

MHW_RESULT WTRecognizeInitdbnSized(MHW_GLOBAL_PARAMETER_SET* area, int32_t size, const void* dbn, size_t dbnBytes) {
  return MHW_REPORT(startArea(area, size, dbn, dbnBytes, Classifier::kDbn));
}

MHW_RESULT WTRecognizeEnd(MHW_GLOBAL_PARAMETER_SET* area) {
  if (area == nullptr) return MHW_REPORT(MHW_ERR_ARGUMENT);
  // Clears the header only and frees nothing, since the memory is the caller's. The area must be
  // initialised again before further recognition.
  std::memset(area, 0, sizeof *area);
  return MHW_OK;
}

MHW_RESULT WTSetRange(int32_t mask, MHW_GLOBAL_PARAMETER_SET* area) {
  if (area == nullptr) return MHW_REPORT(MHW_ERR_ARGUMENT);
  area->rangeMask = mask;
  return MHW_OK;
}

MHW_RESULT WTSetCandidateNumber(uint16_t number, MHW_GLOBAL_PARAMETER_SET* area) {
  return MHW_REPORT(setCandidateNumber(number, area));
}

MHW_RESULT WTSetSpeed(int level, MHW_GLOBAL_PARAMETER_SET* area) {
  if (level < 0 || area == nullptr) return MHW_REPORT(MHW_ERR_ARGUMENT);
  // The two tables are read as pairs, and both limits shrink as the level rises. Level 999 sets
  // far larger ones, and any other level above 10 restores the values resetHeader uses.
  static const uint16_t kBeam[11] = {24, 20, 16, 12, 10, 8, 6, 4, 3, 2, 1};
  static const uint16_t kLimit[11] = {2700, 2200, 2000, 1800, 1600, 1400, 1200, 1000, 800, 600, 200};
  if (level <= 10) {
    area->clusterBeam = kBeam[level];
    area->speedLimit = kLimit[level];
  } else if (level == 999) {
    area->clusterBeam = 128;
    area->speedLimit = 20000;
  } else {
    area->clusterBeam = 24;
    area->speedLimit = 1400;
  }
  return MHW_OK;
}

MHW_RESULT WTSetWriteArea(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t, uint16_t,
                          MHW_GLOBAL_PARAMETER_SET* area) {
  // The two unnamed arguments are ignored. Requiring right > left and bottom > top also guarantees
  // a non-zero side, which WTNormDataEx2 takes as the sign that a writing area is set.
  if (area == nullptr || right <= left || bottom <= top) return MHW_REPORT(MHW_ERR_ARGUMENT);
  storeWriteArea(area, left, top, right, bottom, true);
  return MHW_OK;
}

MHW_RESULT WTSetSlantAngle(int16_t angle, int16_t certainty, MHW_GLOBAL_PARAMETER_SET* area) {
  if (area == nullptr || angle < -50 || angle > 50 || certainty < 0 || certainty > 100)
    return MHW_REPORT(MHW_ERR_ARGUMENT);
  area->slantAngle = angle;
  area->slantCertainty = certainty;
  return MHW_OK;
}

MHW_RESULT WTNormData(MHW_INK_POINT* ink, int32_t count, MHW_GLOBAL_PARAMETER_SET* area) {
  if (ink == nullptr || area == nullptr || count < 1) return MHW_REPORT(MHW_ERR_ARGUMENT);
  const InkBox box = inkBox(ink, count);
  const uint32_t w = box.empty ? 0 : box.maxX - box.minX;
  const uint32_t h = box.empty ? 0 : box.maxY - box.minY;
  // One divisor serves both axes, so proportions are kept, unlike in normalizeUShort: ink of 1000
  // by 500 becomes 254 by 127.
  const uint32_t extent = w > h ? w : h;
  convertInk(ink, count, [&](uint32_t x, uint32_t y, uint32_t* ox, uint32_t* oy) {
    *ox = extent > 254 ? (x - box.minX) * 254 / extent : x - box.minX;
    *oy = extent > 254 ? (y - box.minY) * 254 / extent : y - box.minY;
  });
  return MHW_OK;
}

MHW_RESULT WTNormDataEx2(MHW_INK_POINT* ink, int32_t count, MHW_GLOBAL_PARAMETER_SET* area) {
  if (ink == nullptr || area == nullptr || count < 1) return MHW_REPORT(MHW_ERR_ARGUMENT);
  const uint32_t side = area->writeAreaSide;
  // Every initialisation clears the side, so a plain one made after WTSetWriteArea brings this
  // error back.
  if (side == 0) return MHW_REPORT(MHW_ERR_NO_WRITE_AREA);
  // Points outside the writing area are pinned to its edge rather than turning into markers.
  convertInk(ink, count, [&](uint32_t x, uint32_t y, uint32_t* ox, uint32_t* oy) {
    *ox = side < 255 ? (x & 0xFF) : x * 254 / side;
    *oy = side < 255 ? (y & 0xFF) : y * 254 / side;
  });
  return MHW_OK;
}

void NormalizeUShortInk(MHW_INK_POINT* ink, int32_t count) {
  // The pair count is dropped, so the caller has to find the end of the converted data by its end
  // pair.
  if (ink != nullptr && count > 0) normalizeUShort(ink, count);
}

MHW_RESULT WTRecognize(MHW_CHAR_POINT* data, int32_t count, uint16_t* codes, MHW_GLOBAL_PARAMETER_SET* area) {
  return MHW_REPORT(recognize(data, count, codes, area));
}

MHW_RESULT WTRecognizeUShort(MHW_INK_POINT* ink, int32_t count, uint16_t* codes, MHW_GLOBAL_PARAMETER_SET* area) {
  if (ink == nullptr || codes == nullptr || area == nullptr || count < 1) return MHW_REPORT(MHW_ERR_ARGUMENT);
  if (isInkEnd(ink[0])) return MHW_REPORT(MHW_ERR_EMPTY);
  // Converts in the caller's buffer, so the original ink is gone afterwards and the same buffer
  // must not be passed here again. The count includes the end pair.
  const int32_t pairs = normalizeUShort(ink, count);
  return MHW_REPORT(recognize(reinterpret_cast<MHW_CHAR_POINT*>(ink), pairs, codes, area));
}

MHW_RESULT WTRecognizeEx(MHW_CHAR_POINT* data, int32_t count, int wanted, uint16_t* codes, uint16_t* values,
                         MHW_GLOBAL_PARAMETER_SET* area) {
  return MHW_REPORT(recognizeEx(data, count, wanted, codes, values, area));
}

MHW_RESULT WTRecognizeUShortEx(MHW_INK_POINT* ink, int32_t count, int wanted, uint16_t* codes, uint16_t* values,
                               MHW_GLOBAL_PARAMETER_SET* area) {
  if (ink == nullptr || codes == nullptr || area == nullptr || count < 1) return MHW_REPORT(MHW_ERR_ARGUMENT);
  if (isInkEnd(ink[0])) return MHW_REPORT(MHW_ERR_EMPTY);
  const int32_t pairs = normalizeUShort(ink, count);
  return MHW_REPORT(recognizeEx(reinterpret_cast<MHW_CHAR_POINT*>(ink), pairs, wanted, codes, values, area));
}

MHW_RESULT WTRecognizeEx2(MHW_CHAR_POINT* data, uint16_t, int32_t count, int wanted, uint16_t* codes,
                          uint16_t* values, uint16_t, uint16_t, MHW_GLOBAL_PARAMETER_SET* area) {
  if (data == nullptr || codes == nullptr || values == nullptr || area == nullptr || count < 1 || wanted < 1)
    return MHW_REPORT(MHW_ERR_ARGUMENT);
  if (startsWithCharEnd(data)) return MHW_REPORT(MHW_ERR_EMPTY);
  const int32_t type = libraryType(area);
  // A DBN area passes as well, because its binder sets the type to 16.
  if (type != 13 && type != 16) return MHW_REPORT(MHW_ERR_EX_ARGUMENT);
  MHW_RESULT code = setCandidateNumber(static_cast<uint16_t>(wanted > 0xFFFF ? 0xFFFF : wanted), area);
  if (code != MHW_OK) return MHW_REPORT(code);
  code = recognize(data, count, codes, area);
  if (code != MHW_OK) return MHW_REPORT(code);
  copyValues(area, wanted, values);
  // Covers all `wanted` slots, not just the candidates found, so `codes` must be that long even
  // when the candidate number was capped at 30.
  WTRemoveControlCodes(codes, wanted);
  return MHW_OK;
}

// Treats values as distances, best first, and returns the gap to the runner-up as a percentage of
// the best: 100 and 140 give 40, and 100 and 250 are capped at 100. A lone candidate or a zero
// best distance counts as certain, which also avoids dividing by zero. A smaller second value, as
// in a list of falling probabilities, gives -100.
int CalcCandidateConfidence(const MHW_CANDIDATE* list, int count) {
  if (list == nullptr || count <= 0) return 0;
  const int d1 = list[0].value;
  if (count == 1 || d1 == 0) return 100;
  const int d2 = list[1].value;
  if (d2 < d1) return -100;
  const int c = (d2 - d1) * 100 / d1;
  return c > 100 ? 100 : c;
}

void WTRemoveControlCodes(uint16_t* codes, int count) {
  if (codes == nullptr) return;
  // Starts at 1, so the top candidate is kept even if it is a control code.
  int i = 1;
  while (i < count) {
    const uint16_t c = codes[i];
    if (c == 2 || c == 8 || c == 9 || c == 13 || c == 30 || c == 32) {
      // The index stays put after a removal so that the code moved into the slot is tested too:
      // 65, 32, 13, 66 becomes 65, 66, 0xFFFF, 0xFFFF. The filler is not in the removal list, so
      // the loop still ends.
      std::memmove(codes + i, codes + i + 1, static_cast<size_t>(count - i - 1) * sizeof(uint16_t));
      codes[count - 1] = 0xFFFF;
    } else {
      ++i;
    }
  }
}

void* __memset__(void* p, int value, size_t length) { return std::memset(p, value, length); }
void* __memcpy__(void* destination, const void* source, size_t length) {
  return std::memcpy(destination, source, length);
}

}  // extern "C"
