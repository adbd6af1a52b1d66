// The contour styles 34 to 38 drawn by the contour engine: per style, the brush, the width model,
// the head and tail model and the creator's tuning; per stroke of the beautify call's point list,
// the creator's outline, copied into the call's output list. The drawing installs itself into
// the calligraphy engine's contour-style bridge.
#ifndef CALLIGRAPHY_CONTOUR_CONTOUR_STYLE_DRAWING_H
#define CALLIGRAPHY_CONTOUR_CONTOUR_STYLE_DRAWING_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "calligraphy/contour/contour_records.h"
#include "calligraphy/contour/width_calculator.h"

// Everything one contour-style call sets up; the creator points at the brush and the width model.
struct ContourStyleSetup {
  Polygon brush{};
  std::unique_ptr<CWidthCalulator> width;
  std::unique_ptr<CContourCreator> creator;
  ContourStyleSetup() = default;
  ContourStyleSetup(const ContourStyleSetup&) = delete;
  ContourStyleSetup& operator=(const ContourStyleSetup&) = delete;
};

// Sets up style styleId with pen width p4 (hundredths of a pixel density) and width variation
// p5 (0..100), also setting the fitter's tangent type and curvature weighting. False for a style
// outside 34..38, or when the heap cannot give the width model or the creator.
bool SetUpContourStyle(ContourStyleSetup& setup, int styleId, uint16_t p4, uint16_t p5, int pixelDensity);

// The contour drawing of the bridge: each stroke of points (count pairs; (0xFFFF, 0) ends a stroke,
// (0xFFFF, 0xFFFF) is passed over) becomes its outline's control points, (0xFFFF, 0xEEEE) for each
// loop's end, then (0xFFFF, 0); (0xFFFF, 0xFFFF) ends the list; outline coordinates past the canvas
// edges are cut at 0 and 65,534. Strokes whose output would not fit in capacityBytes (with the
// list's end) are left out with all later ones; so is a stroke the heap cannot be found for. Returns 0, or 1 for a style outside 34..38 (nothing written).
int DrawContourStyle(const uint16_t* points, int count, uint16_t styleId, uint16_t p4, uint16_t p5, uint16_t* out,
                     int* outBytes, size_t capacityBytes);

// Makes the calligraphy engine's contour styles draw with DrawContourStyle.
void InstallContourStylePath();

#endif  // CALLIGRAPHY_CONTOUR_CONTOUR_STYLE_DRAWING_H
