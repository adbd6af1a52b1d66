// CbBeautifyTraj and the calligraphy redraw of a trajectory. The redraw keeps the pool discipline
// of the beautify call: the work list is given back before segmentation, and the three buffers of
// the outline stage are given back on every path.
#include "trajectory.h"

#include <cstring>

#include "calligraphy/engine/beautify.h"
#include "caoshu.h"
#include "curve_fit.h"
#include "outer_outline.h"
#include "pen_simulation.h"
#include "point_utils.h"
#include "pool_scratch.h"
#include "preprocess.h"
#include "segment_analysis.h"
#include "calligraphy/engine/segment_joints.h"
#include "segmentation.h"
#include "calligraphy/engine/style_database.h"
#include "style_transforms.h"

namespace {

constexpr unsigned kWorkListBytes = 262144;
// Half the beautify call's room for the segment outlines.
constexpr unsigned kSegmentOutlineBytes = 327680;

void* takeFilled(CbePoolScratch* pool, unsigned bytes) {
  void* p = pool->take(bytes);
  if (p != nullptr) std::memset(p, 0xFF, bytes);
  return p;
}

// The factor that enlarges a little word about the canvas origin to about six pixel densities,
// or 0 where the word stays as it is: a word without extent has no factor, and one whose
// enlarged coordinates would pass 65,534 would wrap round the 16-bit range (and could read as
// a marker).
double littleWordScale(const uint16_t* points, int pointCount, int density) {
  stBoundBoxCbe box;
  ComputeBoundBox(&box, points, 2 * pointCount);
  const uint16_t extent = static_cast<uint16_t>(
      box.maxX - box.minX > box.maxY - box.minY ? box.maxX - box.minX : box.maxY - box.minY);
  if (extent == 0) return 0.0;
  const double s = 6.0 * density / extent;
  if (box.maxX * s >= 65535.0 || box.maxY * s >= 65535.0) return 0.0;
  return s;
}

}  // namespace

uint16_t SimulateHTH(uint16_t* points, int pointCount, int, int, stGlobalRamCbe* block, uint16_t* out,
                     int* outBytes) {
  if (block == nullptr) return kCbNoBlock;
  const stStyleParamCbe* records = CbeStyleRecords(block);
  if (records == nullptr) return kCbNoBlock;  // nothing to read the style from
  if (pointCount < 0) pointCount = 0;
  const stSettingsCbe& settings = block->settings;
  const uint16_t* p = records[0].p;
  const uint16_t style = block->style.currentStyle;
  const int density = settings.pixelDensity;
  if (settings.beautifyMode == 2) {
    return static_cast<uint16_t>(FitCurveEx(out, outBytes, 100.0f, points, pointCount, kCbResultBytes));
  }

  CbePoolScratch workPool;
  auto* work = static_cast<uint16_t*>(takeFilled(&workPool, kWorkListBytes));
  if (work == nullptr) return kCbPoolExhausted;
  const int little = IsLittleStrokeWord(points, 2 * pointCount);
  double s = 0.0;
  uint16_t w = p[4];
  if (little == 1 && settings.beautifyMode == 0) s = littleWordScale(points, pointCount, density);
  if (s > 0.0) {
    for (int i = 0; i < pointCount; ++i) {
      if (points[2 * i] == kCbMarkerX) continue;
      points[2 * i] = static_cast<uint16_t>(points[2 * i] * s);
      points[2 * i + 1] = static_cast<uint16_t>(points[2 * i + 1] * s);
    }
    // Half the enlarged pen; at least 1, as the beautify call keeps it.
    const double widened = p[4] * 0.5 * s;
    w = widened < 65536.0 ? static_cast<uint16_t>(widened) : 0xFFFF;
    if (w == 0) w = 1;
  }

  uint16_t count = 0;
  uint16_t result = CbePreProc(points, static_cast<unsigned>(pointCount), static_cast<unsigned>(density),
                               work, &count);
  if (result != 0) return result;
  block->style.pointCountAfterPreprocess = count;
  uint16_t* transformed = block->points;
  if ((result = TransformParamQB(work, count, p[2], transformed, &count)) != 0) return result;
  block->style.pointCountAfterQingBi = count;
  if ((result = TransformParamSTR(transformed, count, 0, work, &count)) != 0) return result;
  if ((result = TransformParamCS(work, count, p[0], p[1], p[3], transformed, &count)) != 0) return result;
  workPool.giveBack();

  int segmentCount = 0;
  if ((result = static_cast<uint16_t>(DivideStroke(transformed, count, block->segments, &segmentCount,
                                                   w / 3.0))) != 0) {
    return result;
  }
  if (segmentCount <= 0) return kCbNoSegment;
  if (segmentCount > static_cast<int>(kCbSegmentCapacity)) return kCbTooManySegments;
  block->style.resultMarker = static_cast<int16_t>(segmentCount);
  stStrokeSegmentCbe* segments = block->segments;
  double average = 0.0;
  if ((result = static_cast<uint16_t>(SmoothSegment(segments, segmentCount))) != 0 ||
      (result = static_cast<uint16_t>(AnalyzeSegment(segments, segmentCount, &average))) != 0 ||
      (result = static_cast<uint16_t>(AdjustSegmentType(segments, segmentCount))) != 0 ||
      (result = TransformParamYY(segments, segmentCount, average, p[5], style)) != 0) {
    return result;
  }
  CbeSetLastSegments(block, segments);

  size_t written = 0;
  const uint16_t drawn = CbeDrawSegmentOutlines(segments, segmentCount, w, style, CalJointContour,
                                                kSegmentOutlineBytes, out, kCbResultBytes, &written);
  if (drawn == kCbPoolExhausted) return drawn;
  if (s > 0.0) {
    const double inverse = 1.0 / s;
    for (size_t v = 0; v + 1 < written; v += 2) {
      if (out[v] == kCbMarkerX) continue;
      out[v] = static_cast<uint16_t>(out[v] * inverse);
      out[v + 1] = static_cast<uint16_t>(out[v + 1] * inverse);
    }
  }
  *outBytes = static_cast<int>(2 * written + 4);
  return drawn;
}

uint16_t CbBeautifyTraj(uint16_t* points, int pointCount, int type, int size, int flag,
                        stGlobalRamCbe* block, uint16_t* out, int* outBytes) {
  // Every simulation keeps its state in the block.
  if (block == nullptr) return kCbNoBlock;
  // The pen tip's room comes in outBytes; the calligraphy redraw writes into the full result room.
  const int room = *outBytes;
  uint16_t result = 0;
  bool outlineList = true;
  switch (type) {
    case kCbTrajPen:
      result = static_cast<uint16_t>(SimulatePen(points, pointCount, size, flag, block, out, outBytes));
      outlineList = false;
      break;
    case kCbTrajWritingBrush:
      result = static_cast<uint16_t>(SimulateWritingBrush(points, pointCount, size, flag, block, out, outBytes));
      outlineList = false;
      break;
    case kCbTrajCrayon:
      result = static_cast<uint16_t>(SimulateCrayon(points, pointCount, size, flag, block, out, outBytes));
      outlineList = false;
      break;
    case kCbTrajPenTip:
      result = static_cast<uint16_t>(SimulatePenTip(points, pointCount, size, flag, block, out, outBytes));
      break;
    case kCbTrajCalligraphy:
      result = SimulateHTH(points, pointCount, size, flag, block, out, outBytes);
      break;
    case kCbTrajZenBrush:
      result = static_cast<uint16_t>(SimulateZenBrush(points, pointCount, size, flag, block, out, outBytes));
      outlineList = false;
      break;
    default:
      out[0] = kCbMarkerX;
      out[1] = kCbListEndY;
      *outBytes = 4;
      return 0;
  }
  // The outer outline is drawn round outline lists only: the pen, brush, crayon and bristle
  // outputs have no outlines (and no end marker) to walk.
  if (outlineList && result == 0 && (block->settings.outContourFlag || block->style.currentStyle == 31)) {
    const size_t capacity = type == kCbTrajCalligraphy ? kCbResultBytes : static_cast<size_t>(room > 0 ? room : 0);
    CbAnalyzeDengJuOutline(block, out, outBytes, capacity);
  }
  return result;
}
