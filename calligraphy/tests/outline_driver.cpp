// Stages of the engine up to the outline list.
#include "outline_driver.h"

#include "caoshu.h"
#include "contour_dispatch.h"
#include "outer_outline.h"
#include "preprocess.h"
#include "segment_analysis.h"
#include "calligraphy/engine/segment_joints.h"
#include "segmentation.h"
#include "style_transforms.h"

namespace {

// The pipeline keeps a segment's outline only up to 10 cubics.
constexpr uint16_t kMaxKeptCubics = 10;
// Output room of the Java layer's buffer, in u16 values.
constexpr size_t kOutputValues = 1048576 / 2;

}  // namespace

DriverStyle DefaultStyle25() { return DriverStyle{}; }

DriverStyle DefaultStyle18() {
  DriverStyle s;
  s.styleId = 18;
  s.p5 = 25;
  return s;
}

// Runs each stage on the output of the one before and returns at the first non-zero result,
// leaving it in stage with the list empty and byteCount 0. The point list alternates between work
// and block->points, ending in the latter for DivideStroke.
DriverResult DriveToOutlines(stGlobalRamCbe* block, const Handwriting& hw, const DriverStyle& style) {
  DriverResult r;
  block->style.currentStyle = style.styleId;
  const int density = block->settings.pixelDensity;
  std::vector<uint16_t> work(65536 * 2);
  uint16_t* transformed = block->points;
  uint16_t n = 0;
  // The || chain stops at the first failure, so later calls don't overwrite r.stage.
  if ((r.stage = CbePreProc_New(hw.list.data(), static_cast<unsigned>(hw.pairCount()), density,
                                work.data(), &n)) != 0 ||
      (r.stage = TransformParamQB(work.data(), n, style.p2, transformed, &n)) != 0 ||
      (r.stage = TransformParamSTR(transformed, n, 0, work.data(), &n)) != 0 ||
      (r.stage = TransformParamCS(work.data(), n, 0, 0, 0, transformed, &n)) != 0) {
    return r;
  }
  int count = 0;
  if ((r.stage = DivideStroke(transformed, n, block->segments, &count, style.p4 / 3.0f)) != 0) {
    return r;
  }
  stStrokeSegmentCbe* s = block->segments;
  double average = 0.0;
  if ((r.stage = SmoothSegment(s, count)) != 0 || (r.stage = AnalyzeSegment(s, count, &average)) != 0 ||
      (r.stage = AdjustSegmentType(s, count)) != 0 ||
      (r.stage = TransformParamYY(s, count, average, style.p5, style.styleId)) != 0) {
    return r;
  }
  r.segmentCount = count;

  std::vector<uint16_t> entries;
  for (int i = 0; i < count; ++i) {
    uint16_t cubics[kCbMaxSegmentCubics * 8];
    uint16_t cubicCount = 0;
    r.flagsBefore.push_back(s[i].flags);
    const int result = CalContour(&s[i], style.p4, cubics, &cubicCount, style.styleId);
    r.cubicCounts.push_back(result == 0 ? cubicCount : 0);
    // A segment that fails or has more than 10 cubics adds only its marker, so entries still holds
    // one (0xFFFF, 0) per segment, in segment order.
    if (result == 0 && cubicCount <= kMaxKeptCubics) {
      entries.insert(entries.end(), cubics, cubics + 8 * cubicCount);
    }
    entries.push_back(0xFFFF);
    entries.push_back(0);
  }
  std::vector<stPointCbe> stack(2048);
  stPointCbe joint[2];
  r.list.assign(kOutputValues, 0xFFFF);
  size_t used = 0;
  // Two values of room are held back for the end marker written below. The result goes to
  // weldResult and not to stage, so callers check both.
  r.weldResult = CbeWeldSegmentOutlines(entries.data(), entries.size(), s, count, CalJointContour_new,
                                        style.p4 / 3.0, joint, stack.data(), int(stack.size()),
                                        r.list.data(), r.list.size() - 2, &used);
  r.list[used] = 0xFFFF;
  r.list[used + 1] = 0xFFFF;
  // Two bytes a value plus four for the end marker: 34 values used give 72 bytes, and the list is
  // cut to 36 values.
  r.byteCount = int(2 * used + 4);
  // The outer pass works in place and updates byteCount, so it must run while the list still has
  // its full size.
  if (style.outer) {
    r.stage = CbAnalyzeDengJuOutline(block, r.list.data(), &r.byteCount, r.list.size() * 2);
  }
  r.list.resize(r.byteCount / 2);
  return r;
}
