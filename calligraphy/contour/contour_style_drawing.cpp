// Style set-up and the per-stroke copy of the contour engine's outlines.
#include "contour/contour_style_drawing.h"

#include <cmath>
#include <new>
#include <vector>

#include "contour/width_curve_fitting.h"
#include "engine/contour_style_path.h"
#include "engine/coordinate.h"
#include "engine/engine_block.h"
#include "engine/scratch_heap.h"

namespace {

constexpr float kPenAngle = 1.2566371f;  // 2 pi / 5, the orientation model's pen angle
constexpr uint16_t kLoopSeparator = 0xEEEE;

void circleBrush(Polygon& brush) {
  brush.count = 16;
  brush.center = {0.0f, 0.0f, 0.0f, 0.0f};
  // Vertex 0 at the single-precision angle 2 pi, then 15 pi / 8 down to pi / 8.
  brush.vertices[0] = {1.0f, 1.7484556e-07f, 0.0f, 0.0f};
  for (int k = 1; k < 16; ++k) {
    const float angle = float(16 - k) * 0.125f * 3.1415927f;
    brush.vertices[k] = {float(std::cos(double(angle))), float(std::sin(double(angle))), 0.0f, 0.0f};
  }
}

// The fitter works in 16 bits, so an outline's coordinates come back as their low 16 bits (those
// from 32,768 up as negatives). Taken back to the value nearest the stroke's first point, a point
// is stored by the engine's rule for computed coordinates, a negative value becoming 0, and kept
// below the marker value: an outline reaching past the canvas edge is cut there instead of
// wrapping round to the far side, and no point reads as a marker.
uint16_t storedCoordinate(int value, int reference) {
  const int nearest = reference + int(int16_t(uint16_t(uint32_t(value - reference) & 0xFFFFu)));
  return CbeStoreCoordinate(nearest < kCbMarkerX ? nearest : kCbMarkerX - 1);
}

}  // namespace

bool SetUpContourStyle(ContourStyleSetup& setup, int styleId, uint16_t p4, uint16_t p5, int pixelDensity) {
  if (styleId < 34 || styleId > 38) return false;
  circleBrush(setup.brush);
  const float w = float(p4 * 0.01 * pixelDensity);
  const float wc = w < 2.0f ? 2.0f : (w > 50.0f ? 50.0f : w);
  const float minimum = w * (0.7f - float(p5) * 0.6f / 100.0f);
  const float maximum = w * (1.5f + float(p5) * 2.5f / 100.0f);
  struct Row {
    int tangentType, enableK;
    CContourCreator::E_HeadTailModel_Style model;
    int fontStyle;
    float paramB;
  };
  static const Row rows[] = {
      {1, 0, CContourCreator::CIRCLE_HEAD_TAIL, 101, 4.0f}, {2, 0, CContourCreator::PLANE_HEAD_TAIL, 102, 10.0f},
      {2, 0, CContourCreator::CIRCLE_HEAD_TAIL, 103, 10.0f}, {1, 1, CContourCreator::CIRCLE_HEAD_TAIL, 104, 10.0f},
      {2, 1, CContourCreator::PLANE_HEAD_TAIL, 105, 10.0f},
  };
  const Row& row = rows[styleId - 34];
  g_TangentCalType = row.tangentType;
  g_enableK = row.enableK;
  if (styleId <= 35) {
    auto* model = new (std::nothrow) COrientToWidthCalulator;
    if (model == nullptr) return false;
    model->defaultWidth = w;
    model->nibAngle = kPenAngle;
    model->minWidth = minimum;
    model->maxWidth = maximum;
    setup.width.reset(model);
  } else if (styleId == 36) {
    auto* model = new (std::nothrow) CSpeedToWidthCalulator;
    if (model == nullptr) return false;
    model->defaultWidth = wc;
    model->storedA = w;
    model->storedB = 2.0f * w;
    setup.width.reset(model);
  } else {
    auto* model = new (std::nothrow) CConstantWidthCalulator;
    if (model == nullptr) return false;
    model->defaultWidth = wc;
    setup.width.reset(model);
  }
  setup.creator.reset(new (std::nothrow) CContourCreator(&setup.brush, setup.width.get(), row.model, row.fontStyle));
  if (setup.creator == nullptr) return false;
  setup.creator->SetParameters(40, row.paramB, 100);
  setup.creator->SetPixelDensity(pixelDensity);
  return true;
}

int DrawContourStyle(const uint16_t* points, int count, uint16_t styleId, uint16_t p4, uint16_t p5, uint16_t* out,
                     int* outBytes, size_t capacityBytes) {
  if (styleId < 34 || styleId > 38) return 1;
  const size_t room = capacityBytes / 2;  // u16 values, the list's end (two) included
  size_t J = 0;
  auto finish = [&]() {
    out[J++] = kCbMarkerX;
    out[J++] = kCbListEndY;
    *outBytes = int(2 * J);
    return 0;
  };
  // First in, last out: once the set-up and the stroke buffer are gone, what this call's work
  // lists hold beyond the kept limit goes back.
  struct TrimOnReturn {
    ~TrimOnReturn() { TrimContourScratch(); }
  } trimOnReturn;
  ContourStyleSetup setup;
  ScratchVector<ssTagPOINT> stroke;
  // A heap that cannot hold the set-up or a stroke's work gives the list of the strokes drawn so
  // far: the caller always receives a well-formed list.
  try {
    if (!SetUpContourStyle(setup, styleId, p4, p5, CbeGetPixelDensity())) return finish();
    stroke.reserve(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
      const uint16_t x = points[2 * i], y = points[2 * i + 1];
      if (x != kCbMarkerX) {
        stroke.push_back({int(x), int(y), 0.0f, 0.0f});
        continue;
      }
      if (y == kCbListEndY || stroke.empty()) continue;
      Outpoint contour;
      setup.creator->GetContour(stroke.data(), int(stroke.size()), float(p5), contour, false);
      const ssTagPOINT first = stroke.front();
      stroke.clear();
      if (J + 2 * size_t(contour.outputCount) + 2 + 2 > room) break;  // this stroke and later ones
      for (int k = 0; k < contour.outputCount; ++k) {
        const ssTagPOINT& p = contour.outputPoints.data[k];
        const bool loopEnd = p.x == kNoPointCoord || p.y == kNoPointCoord;
        out[J++] = loopEnd ? kCbMarkerX : storedCoordinate(p.x, first.x);
        out[J++] = loopEnd ? kLoopSeparator : storedCoordinate(p.y, first.y);
      }
      out[J++] = kCbMarkerX;
      out[J++] = kCbStrokeEndY;
    }
  } catch (const std::bad_alloc&) {
  }
  return finish();
}

void InstallContourStylePath() { CbSetContourStylePath(&DrawContourStyle); }
