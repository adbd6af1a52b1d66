// The beautify pipeline.
#include "calligraphy/engine/beautify.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "caoshu.h"
#include "contour_dispatch.h"
#include "calligraphy/engine/contour_style_path.h"
#include "curve_fit.h"
#include "calligraphy/engine/mem_pool.h"
#include "outer_outline.h"
#include "pool_scratch.h"
#include "point_utils.h"
#include "preprocess.h"
#include "segment_analysis.h"
#include "calligraphy/engine/segment_joints.h"
#include "segmentation.h"
#include "calligraphy/engine/style_database.h"
#include "style_transforms.h"

namespace {

// Turns a list of handwritten points into closed outlines of cubics in the caller's buffer. The
// main path tunes the style parameters, cleans and transforms the points, divides them into
// segments, draws a contour for each segment and welds the contours together. Tiny marks,
// beautifyMode 2 and styles 34 to 38 leave that path early. Work lists come from a shared memory
// pool, while transformed points, segments and status fields stay in the caller's block. Scaled
// writing is mapped back after the outlines are drawn, so the stages in between work in scaled
// coordinates.
constexpr unsigned kWorkListBytes = 262144;
constexpr unsigned kJointBytes = 160;
constexpr unsigned kSegmentOutlineBytes = 655360;
// At 16 bytes for a cubic this gives 2048 entries, the stack limit passed to the weld.
constexpr unsigned kPendingStackBytes = 32768;
// A segment's outline is kept only up to this many cubics.
constexpr uint16_t kMaxKeptCubics = 10;
// Scaled writing is moved to this corner, clear of the canvas edge.
constexpr int kScaledOrigin = 2048;

// Styles in this range skip the dot test, the scaling and the segment stages of
// CbeBeautifyHwrInto.
bool isContourStyle(int style) { return style >= 34 && style <= 38; }

// Pool blocks of one call, all given back together.
using PoolTakings = CbePoolScratch;

// Only reports what the pool still holds; it frees nothing and the call goes on.
void leakMessage(const char* when) {
  const uint32_t used = cb_check_mempool_point();
  if (used != 0) std::printf("beautifyHwr %s, memory pool leaked! %d byte", when, static_cast<int>(used));
}

}  // namespace

// Adds one segment's cubics and then its end marker. With no cubics, or too little room, the
// marker is still written, so the list keeps one marker per segment in segment order.
void CbeAppendSegmentOutline(uint16_t* entries, size_t* used, size_t room, const uint16_t* cubics,
                             int count, int segmentsAfter) {
  // Counted in 16-bit values: the cubics, this marker and a marker for each later segment. With 3
  // cubics and 2 segments after, that is 24 + 2 + 4 = 30, so a long outline cannot use up the
  // space of later markers.
  const size_t need = 8 * static_cast<size_t>(count) + 2 + 2 * static_cast<size_t>(segmentsAfter);
  if (count > 0 && *used + need <= room) {
    std::memcpy(entries + *used, cubics, 16 * static_cast<size_t>(count));
    *used += 8 * static_cast<size_t>(count);
  }
  // No room test here: the caller must provide at least two values for each segment.
  entries[(*used)++] = kCbMarkerX;
  entries[(*used)++] = kCbStrokeEndY;
}

// Works in two passes: the contours of all segments are collected in entries, then welded into
// out. When the pool is exhausted it returns before setting *written, so the caller must not read
// it then. capacityBytes must be at least 4, because the end marker's two values are subtracted
// from an unsigned size.
uint16_t CbeDrawSegmentOutlines(stStrokeSegmentCbe* segments, int segmentCount, uint16_t width,
                                uint16_t style, CbeJointBuilder builder, unsigned segmentOutlineBytes,
                                uint16_t* out, size_t capacityBytes, size_t* written) {
  CbePoolScratch pool;
  auto* joint = static_cast<stPointCbe*>(pool.take(kJointBytes));
  auto* entries = static_cast<uint16_t*>(pool.take(segmentOutlineBytes));
  auto* stack = static_cast<stPointCbe*>(pool.take(kPendingStackBytes));
  if (joint == nullptr || entries == nullptr || stack == nullptr) return kCbPoolExhausted;
  std::memset(joint, 0xFF, kJointBytes);
  std::memset(entries, 0xFF, segmentOutlineBytes);
  std::memset(stack, 0xFF, kPendingStackBytes);
  size_t used = 0;
  for (int i = 0; i < segmentCount; ++i) {
    uint16_t cubics[kCbMaxSegmentCubics * 8];
    uint16_t n = 0;
    // A failed contour, or one with more than 10 cubics, counts as empty; its segment still gets a
    // marker below.
    const bool kept = CalContour(&segments[i], width, cubics, &n, style) == 0 && n <= kMaxKeptCubics;
    CbeAppendSegmentOutline(entries, &used, segmentOutlineBytes / 2, cubics, kept ? n : 0,
                            segmentCount - 1 - i);
  }
  // Two values of the output stay free for the end marker.
  const size_t room = capacityBytes / 2 - 2;
  *written = 0;
  const int welded = CbeWeldSegmentOutlines(entries, used, segments, segmentCount, builder, width / 3.0,
                                            joint, stack, kPendingStackBytes / 16, out, room, written);
  // The end marker is stored even when the weld fails, so a partial list is terminated too.
  // *written does not count these two values; the caller adds their 4 bytes.
  out[*written] = kCbMarkerX;
  out[*written + 1] = kCbListEndY;
  return welded == 0 ? kCbOk : kCbListFull;
}

// Level 0 switches the distortion off, 1 weakens it, 3 strengthens it up to fixed caps, 4 uses
// those caps directly, and other levels pass the style's own values on. At level 3, p0 = 5, p1 = 3
// and p3 = 10 give 6, 5 and 14: the first sum, 7, is capped.
CbeDistortTuning CbeTuneByDistortLevel(int level, uint16_t p0, uint16_t p1, uint16_t p3, int slant) {
  switch (level) {
    case 0: return {0, 0, 0, 0};
    case 1:
      // The tests keep the unsigned subtraction from wrapping below zero: p0 = 1 gives 0, p0 = 2
      // gives 1. The slant is dropped at this level.
      return {uint16_t(p0 >= 2 ? p0 - 1 : 0), uint16_t(p1 >= 2 ? p1 - 1 : 0),
              uint16_t(p3 > 2 ? p3 - 2 : 0), 0};
    case 3: {
      const uint16_t a = uint16_t(p0 + 2), b = uint16_t(p1 + 2), c = uint16_t(p3 + 4);
      return {uint16_t(a < 6 ? a : 6), uint16_t(b < 8 ? b : 8), uint16_t(c < 20 ? c : 20), slant};
    }
    case 4: return {6, 8, 20, slant};
    default: return {p0, p1, p3, slant};
  }
}

// The buffer has no size argument here, so out must hold kCbResultBytes bytes.
uint16_t CbBeautifyHwr(uint16_t* points, int pointCount, stGlobalRamCbe* block, uint16_t* out,
                       int* outBytes) {
  return CbeBeautifyHwrInto(points, pointCount, block, out, outBytes, kCbResultBytes);
}

// Runs the whole pipeline. The points array is also a work area: when scaling applies, its
// coordinates are overwritten in place and not restored.
uint16_t CbeBeautifyHwrInto(uint16_t* points, int pointCount, stGlobalRamCbe* block, uint16_t* out,
                            int* outBytes, size_t capacityBytes) {
  if (block == nullptr) return kCbNoBlock;
  leakMessage("begin");
  const stStyleParamCbe* records = CbeStyleRecords(block);
  if (records == nullptr) return kCbNoBlock;  // nothing to read the style from
  if (pointCount < 0) pointCount = 0;
  const stSettingsCbe& settings = block->settings;
  const uint16_t* p = records[0].p;
  uint16_t p4 = p[4];
  const uint16_t p2 = p[2], p5 = p[5];
  const uint16_t style = block->style.currentStyle;
  const int density = settings.pixelDensity;

  // This mode fits curves to the raw points and needs none of the style tuning, scaling or segment
  // data below.
  if (settings.beautifyMode == 2) {
    return static_cast<uint16_t>(FitCurveEx(out, outBytes, 100.0f, points, pointCount, capacityBytes));
  }
  const CbeDistortTuning tuned = CbeTuneByDistortLevel(settings.distortLevel, p[0], p[1], p[3],
                                                       settings.slantDir);
  stBoundBoxCbe box;
  // The length is in 16-bit values, two for each point.
  ComputeBoundBox(&box, points, 2 * pointCount);
  const int extentX = int(box.maxX) - box.minX, extentY = int(box.maxY) - box.minY;
  const bool contour = isContourStyle(style);
  if (!contour) {
    // Writing no larger than half the pen width in both directions becomes a circle. With p4 = 9
    // the limit is 4: a 4 by 4 box is a dot, a 5 by 1 box is not.
    const int dot = p4 / 2;
    if (extentX <= dot && extentY <= dot) {
      block->style.resultMarker = 4;
      return static_cast<uint16_t>(CreateCircleContour(out, outBytes, dot, points, pointCount, capacityBytes));
    }
  }
  const int little = settings.littleStrokeFlag ? IsLittleStrokeWord(points, 2 * pointCount) : 0;

  // Little words, and writing at a reference size, are drawn at about six pixel densities.
  double s = 1.0;
  bool scaled = false;
  if (!contour) {
    int e = 0;
    // A little word is measured by its longer side, while mode 1 takes the size from the settings.
    if (little == 1 && settings.beautifyMode == 0) {
      e = extentX > extentY ? extentX : extentY;
    } else if (settings.beautifyMode == 1 && settings.referenceSizeFlag == 1) {
      e = settings.referenceSize;
    }
    // A size of 0 or 1 leaves the writing unscaled, which also keeps the division below away from
    // zero.
    if (e > 1) {
      // With density 10 and e = 30 the factor is 60 / 30 = 2.
      s = 6.0 * density / e;
      scaled = true;
      for (int i = 0; i < pointCount; ++i) {
        uint16_t& x = points[2 * i];
        uint16_t& y = points[2 * i + 1];
        // Marker pairs must stay as they are, or later stages would lose the stroke ends.
        if (x == kCbMarkerX) continue;
        // With minX = 100 and s = 2, x = 130 becomes 30 * 2 + 2048 = 2108.
        x = static_cast<uint16_t>(static_cast<int64_t>(uint16_t(x - box.minX) * s) + kScaledOrigin);
        y = static_cast<uint16_t>(static_cast<int64_t>(uint16_t(y - box.minY) * s) + kScaledOrigin);
      }
      if (little == 1 && settings.beautifyMode == 0) {
        // For little words the pen width follows the scale, so p4 = 12 at s = 0.5 becomes 6.
        // Scaling to a reference size leaves p4 alone.
        const double widened = p4 * s;
        // Converting a double beyond the 16-bit range directly would be undefined, so it is
        // wrapped with fmod first.
        p4 = widened < 65536.0 ? static_cast<uint16_t>(widened) : static_cast<uint16_t>(std::fmod(widened, 65536.0));
        if (p4 == 0) p4 = 1;
      }
    }
  }

  PoolTakings pool;
  auto* work = static_cast<uint16_t*>(pool.take(kWorkListBytes));
  if (work == nullptr) return kCbPoolExhausted;
  uint16_t* transformed = block->points;
  uint16_t count = 0;
  uint16_t result = 0;
  // These styles take the points as they came, without preprocessing.
  if (style > 33) {
    // The work list holds 65,536 pairs; a longer input would not fit.
    if (pointCount > static_cast<int>(kCbPointListPairs)) return kCbListFull;
    std::memcpy(work, points, 4 * static_cast<size_t>(pointCount));
    count = static_cast<uint16_t>(pointCount);
  } else {
    result = little ? CbePreProc4LittleStroke(points, pointCount, density, work, &count)
                    : CbePreProc_New(points, pointCount, density, work, &count);
    if (result != 0) return result;
  }
  block->style.pointCountAfterPreprocess = count;
  // The two lists alternate as input and output: work to transformed, back to work, then to
  // transformed again. Adding or dropping a step changes which list holds the final points.
  if ((result = TransformParamQB(work, count, p2, transformed, &count)) != 0) return result;
  block->style.pointCountAfterQingBi = count;
  if ((result = TransformParamSTR(transformed, count, tuned.slant, work, &count)) != 0) return result;
  if ((result = TransformParamCS(work, count, tuned.p0, tuned.p1, tuned.p3, transformed, &count)) != 0) {
    return result;
  }
  // Contour styles are drawn straight from the transformed points, so no segments are made.
  if (contour) {
    CbBeautifyHwr_CCE(transformed, count, style, p4, p5, out, outBytes, capacityBytes);
    // The blocks must go back before the check, or this call's own work list would be reported as
    // a leak.
    pool.giveBack();
    block->style.resultMarker = 1;
    leakMessage("end");
    return kCbOk;
  }

  int segmentCount = 0;
  // The tolerance is a third of the pen width, for example 4.0 for p4 = 12.
  const float tolerance = p4 / 3.0f;
  if ((result = static_cast<uint16_t>(DivideStroke(transformed, count, block->segments, &segmentCount,
                                                   tolerance))) != 0) {
    return result;
  }
  if (segmentCount <= 0) return kCbNoSegment;
  block->style.resultMarker = static_cast<int16_t>(segmentCount);
  stStrokeSegmentCbe* segments = block->segments;
  double average = 0.0;
  // The chain runs from left to right and stops at the first failure. AnalyzeSegment must come
  // before TransformParamYY, which takes the average it computes.
  if ((result = static_cast<uint16_t>(SmoothSegment(segments, segmentCount))) != 0 ||
      (result = static_cast<uint16_t>(AnalyzeSegment(segments, segmentCount, &average))) != 0 ||
      (result = static_cast<uint16_t>(AdjustSegmentType(segments, segmentCount))) != 0 ||
      (result = TransformParamYY(segments, segmentCount, average, p5, style)) != 0) {
    return result;
  }
  CbeSetLastSegments(block, segments);

  size_t written = 0;
  const uint16_t drawn = CbeDrawSegmentOutlines(segments, segmentCount, p4, style, CalJointContour_new,
                                                kSegmentOutlineBytes, out, capacityBytes, &written);
  // Here written holds no result, so the call ends. A full list goes on instead: the part that
  // fitted is still finished and returned with its error code.
  if (drawn == kCbPoolExhausted) return drawn;
  pool.giveBack();
  *outBytes = static_cast<int>(2 * written + 4);

  // This pass reads and rewrites out while it is still in scaled coordinates, before the mapping
  // below.
  if (settings.outContourFlag || style == 31) {
    CbAnalyzeDengJuOutline(block, out, outBytes, capacityBytes);
  }
  const bool undo = scaled && ((little == 1 && settings.beautifyMode == 0) ||
                               (settings.beautifyMode == 1 && settings.referenceSizeFlag == 1));
  if (undo && std::fabs(s - 1.0) > static_cast<double>(0.0001f)) {
    const double inverse = 1.0 / s;
    for (int v = 0; v + 1 < *outBytes / 2; v += 2) {
      // Skips segment markers and the end marker, whose values are not coordinates.
      if (out[v] == kCbMarkerX) continue;
      // Values left of or above the corner are held at 0, so 2000 maps to the box edge. With s = 2
      // and minX = 100, 2108 gives 60 * 0.5 + 100 = 130.
      const int x = out[v] < kScaledOrigin ? 0 : out[v] - kScaledOrigin;
      const int y = out[v + 1] < kScaledOrigin ? 0 : out[v + 1] - kScaledOrigin;
      out[v] = static_cast<uint16_t>(static_cast<int64_t>(x * inverse) + box.minX);
      out[v + 1] = static_cast<uint16_t>(static_cast<int64_t>(y * inverse) + box.minY);
    }
  }
  leakMessage("end");
  return drawn;
}
